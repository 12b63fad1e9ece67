#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The database connection speaks WIN1252; the program speaks UTF-16 QString.
// Characters WIN1252 cannot hold are stored as "?", never an error; each of
// the 256 bytes reads as a character that writes back as the same byte.
// A caller that must not let a text change that way asks first
// (firstOutsideWin1252).
namespace fb {

QByteArray toWin1252(const QString& text);

// Where the first character of the text that WIN1252 cannot hold begins (a
// character beyond the basic plane takes two places), -1 when it holds
// every one.
qsizetype firstOutsideWin1252(const QString& text);
QString fromWin1252(const QByteArray& bytes);
QString fromWin1252(const char* data, qsizetype size);

// Text that is UTF-8 or else WIN1252, line by line: accented WIN1252 text is
// practically never valid UTF-8, so a line that is valid UTF-8 is read as
// such and any other as WIN1252. One line an editor saved in WIN1252 leaves
// the UTF-8 lines around it as they are.
QString fromUtf8OrWin1252(QByteArrayView bytes);

} // namespace fb
