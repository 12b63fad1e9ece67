#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The database connection speaks WIN1252; the program speaks UTF-16 QString.
// Characters WIN1252 cannot hold are stored as "?", never an error.
namespace fb {

QByteArray toWin1252(const QString& text);
QString fromWin1252(const QByteArray& bytes);
QString fromWin1252(const char* data, qsizetype size);

// Text that is UTF-8 or else WIN1252: accented WIN1252 text is practically
// never valid UTF-8, so bytes that are valid UTF-8 are read as such and any
// others as WIN1252.
QString fromUtf8OrWin1252(QByteArrayView bytes);

} // namespace fb
