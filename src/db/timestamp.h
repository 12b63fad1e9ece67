#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

namespace fb {

// A database timestamp carries no zone: it is the date and the time on the
// wall as written. In a QDateTime it is held as UTC, where every date and
// time exists and no hour happens twice; a local QDateTime would be invalid
// inside a daylight-saving gap (America/Sao_Paulo had no 00:00-00:59 on
// 2018-11-04) and ambiguous in the hour repeated when summer time ends.
// Every timestamp read from a statement comes back so; compare and step
// them only with others of their kind.
inline QDateTime timestamp(const QDate& date, const QTime& time)
{
    return QDateTime(date, time, Qt::UTC);
}

// "yyyy-MM-dd HH:mm:ss", with or without a fraction of a second (".9",
// ".1234": up to nine digits, kept to the millisecond, the finer digits
// dropped), read as a zone-less timestamp, date and time apart; invalid
// when the text is not one (an hour outside 00-23 included).
QDateTime timestampFromText(const QString& text);

// The station's clock now, as the zone-less wall-clock value a statement
// binds for "now"; its date() is the station's today.
inline QDateTime timestampNow()
{
    const QDateTime local = QDateTime::currentDateTime();
    return timestamp(local.date(), local.time());
}

} // namespace fb
