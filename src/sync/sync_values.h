#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <nlohmann/json.hpp>

#include <stdexcept>

// Reading the values of the synchronisation replies. Dates and times come as
// "yyyy-mm-dd hh:nn:ss" (a fraction of a second may follow), "yyyy-mm-dd"
// and "hh:nn:ss", decimals with a "." (a "," is taken as the decimal mark
// too, for a service that sends the Brazilian form): never the station's regional settings, so a station set
// to another locale reads the same values.

// A value of the reply that does not convert; the message says which.
class SyncValueError : public std::runtime_error {
public:
    explicit SyncValueError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

// A reply's date and time names no zone: it comes back zone-less (see
// fb::timestamp), valid on every day of every zone's calendar. The service
// may keep a fraction of a second ("2026-06-16 23:59:59.9"): it is read to
// the millisecond, the finer digits dropped.
QDateTime syncDateTime(const QString& text);
// The same, rounded up to the next millisecond when the text is finer: the
// end of a window that must still hold the instant the text names.
QDateTime syncDateTimeRoundedUp(const QString& text);
QDate syncDate(const QString& text);
QTime syncTime(const QString& text);

// The text forms the run writes back (SYNC_PATH windows, the request); a
// time with milliseconds has its fraction, without trailing zeros, as the
// service writes it.
QString syncDateText(const QDate& date);
QString syncDateTimeText(const QDateTime& when);

// A date and time of the service one second earlier, in the service's own
// text: its date and time stepped back a second, the fraction kept exactly
// as written ("2026-07-07 06:00:00.500" gives "2026-07-07 05:59:59.500"). A
// text that is no date and time comes back as it is.
QString syncTextOneSecondEarlier(const QString& text);

// An integer: a JSON integer, or a text of digits with an optional leading
// "-" and nothing else (no blanks, no separators): "12;13" and "1) OR (1=1"
// are refused. Keys that end up in a statement's text are read only so.
qint64 strictInteger(const nlohmann::ordered_json& value);
qint64 strictInteger(const QString& text);

// A decimal: a JSON number, or a text such as "1234.5" or "1234,5".
double syncDecimal(const nlohmann::ordered_json& value);

// A text position: a JSON string as it stands, a number as its decimal text.
QString syncText(const nlohmann::ordered_json& value);
