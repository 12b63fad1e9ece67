/*
 * Converts the values of the synchronisation replies into Qt dates, times, integers, decimals and
 * texts, and writes dates and times back in the service's text. Each reader checks an anchored
 * pattern or a JSON type before converting and then checks the result. When either check fails it
 * throws SyncValueError naming the bad value. jsonInteger is shared by strictInteger and syncText.
 */
#include "sync/sync_values.h"

#include "db/timestamp.h"
#include "web/web_reply.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <optional>

using nlohmann::ordered_json;

namespace {

// A JSON integer as the reply gives it; one beyond 64 bits is refused.
// Nothing for any other value.
std::optional<qint64> jsonInteger(const ordered_json& value)
{
    if (!value.is_number_integer())
        return std::nullopt;
    if (const std::optional<qint64> v = integerNumber(value))
        return v;
    // A JSON integer that integerNumber cannot give is an error rather than a fallback to double,
    // so neither strictInteger nor syncText rounds a large key.
    throw SyncValueError(QStringLiteral("%1 is beyond a 64-bit integer").arg(shortJson(value)));
}

} // namespace

QDateTime syncDateTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}(\\.\\d{1,9})?$"));
    const QString trimmed = text.trimmed();
    QDateTime when;
    // The pattern runs first, so the timestamp parser only ever sees this one shape; on no match
    // `when` stays an invalid QDateTime and the check below throws.
    if (form.match(trimmed).hasMatch())
        when = fb::timestampFromText(trimmed);
    if (!when.isValid())
        throw SyncValueError(QStringLiteral("'%1' is not a valid date and time").arg(text));
    return when;
}

QDateTime syncDateTimeRoundedUp(const QString& text)
{
    const QDateTime when = syncDateTime(text);
    const QString trimmed = text.trimmed();
    // The first three digits after the dot are the milliseconds already read, so only digits from
    // the fourth on decide: ".9990" stays as read, ".9991" gains one millisecond.
    const qsizetype dot = trimmed.indexOf(u'.');
    if (dot < 0)
        return when;
    for (const QChar c : trimmed.mid(dot + 4))
        if (c != u'0')
            return when.addMSecs(1);
    return when;
}

QDate syncDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    const QString trimmed = text.trimmed();
    QDate day;
    if (form.match(trimmed).hasMatch())
        day = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        throw SyncValueError(QStringLiteral("'%1' is not a valid date").arg(text));
    return day;
}

QTime syncTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{2}:\\d{2}:\\d{2}$"));
    const QString trimmed = text.trimmed();
    QTime time;
    if (form.match(trimmed).hasMatch())
        time = QTime::fromString(trimmed, QStringLiteral("HH:mm:ss"));
    if (!time.isValid())
        throw SyncValueError(QStringLiteral("'%1' is not a valid time").arg(text));
    return time;
}

QString syncDateText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

QString syncDateTimeText(const QDateTime& when)
{
    QString text = when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Only a nonzero millisecond adds a fraction: 500 ms gives "500", chopped to "5", so ".5"; 40
    // ms gives "040", chopped to ".04".
    if (const int msec = when.time().msec(); msec != 0) {
        QString fraction = QStringLiteral("%1").arg(msec, 3, 10, QLatin1Char('0'));
        while (fraction.endsWith(u'0'))
            fraction.chop(1);
        text += QLatin1Char('.') + fraction;
    }
    return text;
}

QString syncTextOneSecondEarlier(const QString& text)
{
    const QString trimmed = text.trimmed();
    QDateTime when;
    // The first 19 characters are the date and time and whatever follows is kept as written, so a
    // midnight steps back to 23:59:59 of the day before.
    try {
        when = syncDateTime(trimmed);
    } catch (const SyncValueError&) {
        return text;
    }
    // Zone-less (UTC): a second back is a second back on every day.
    return when.addSecs(-1).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + trimmed.mid(19);
}

qint64 strictInteger(const QString& text)
{
    // Anchored at the very end: "$" would also match before a final line
    // break, and "1\n" is not an integer.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("-?\\d{1,19}")));
    // ok stays false when the pattern fails, so an empty text, blanks or a lone sign throw;
    // nineteen digits can still exceed qint64, and then toLongLong fails and the text is refused.
    bool ok = false;
    const qint64 v = digits.match(text).hasMatch() ? text.toLongLong(&ok) : 0;
    if (!ok)
        throw SyncValueError(
            QStringLiteral("%1 is not a valid integer").arg(shortJson(ordered_json(text.toStdString()))));
    return v;
}

qint64 strictInteger(const ordered_json& value)
{
    if (const std::optional<qint64> v = jsonInteger(value))
        return *v;
    if (value.is_string())
        return strictInteger(QString::fromStdString(value.get<std::string>()));
    throw SyncValueError(QStringLiteral("%1 is not a valid integer").arg(shortJson(value)));
}

double syncDecimal(const ordered_json& value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        QString text = QString::fromStdString(value.get<std::string>()).trimmed();
        // A comma becomes the decimal mark only when no dot is present: "1234,5" reads as 1234.5,
        // while a text holding a dot keeps its commas.
        if (!text.contains(QLatin1Char('.')))
            text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = QLocale::c().toDouble(text, &ok);
        // "nan" and "inf" read as numbers too; no price or weight is either.
        if (ok && std::isfinite(v))
            return v;
    }
    throw SyncValueError(QStringLiteral("%1 is not a valid floating point value").arg(shortJson(value)));
}

QString syncText(const ordered_json& value)
{
    // Integers are tested before other numbers so 42 gives "42", not a floating form; other
    // numbers keep 17 significant digits, enough to read back the same double.
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (const std::optional<qint64> v = jsonInteger(value))
        return QString::number(*v);
    if (value.is_number())
        return QString::number(value.get<double>(), 'g', 17);
    if (value.is_null())
        return QString();
    throw SyncValueError(QStringLiteral("%1 is not a text").arg(shortJson(value)));
}
