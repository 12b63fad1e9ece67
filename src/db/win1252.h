#pragma once

#include <QByteArray>
#include <QString>

// The database connection speaks WIN1252; the program speaks UTF-16 QString.
// Characters WIN1252 cannot hold are stored as "?", never an error.
namespace fb {

QByteArray toWin1252(const QString& text);
QString fromWin1252(const QByteArray& bytes);
QString fromWin1252(const char* data, qsizetype size);

} // namespace fb
