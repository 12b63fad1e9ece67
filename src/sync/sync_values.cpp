#include "sync/sync_values.h"

#include "db/timestamp.h"

#include <QLocale>
#include <QRegularExpression>

#include <limits>

using nlohmann::ordered_json;

namespace {

QString describe(const ordered_json& value)
{
    return QString::fromStdString(value.dump());
}

} // namespace

QDateTime syncDateTime(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    const QString trimmed = text.trimmed();
    QDateTime when;
    if (form.match(trimmed).hasMatch())
        when = fb::timestampFromText(trimmed);
    if (!when.isValid())
        throw SyncValueError(QStringLiteral("'%1' is not a valid date and time").arg(text));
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
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

qint64 strictInteger(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^-?\\d{1,18}$"));
    if (!digits.match(text).hasMatch())
        throw SyncValueError(QStringLiteral("'%1' is not a valid integer").arg(text));
    return text.toLongLong();
}

qint64 strictInteger(const ordered_json& value)
{
    // The parser keeps a number above 2^63 - 1 as unsigned; read as signed it
    // would come back negative (2^64 - 1 as -1).
    if (value.is_number_unsigned()) {
        if (value.get<quint64>() <= static_cast<quint64>(std::numeric_limits<qint64>::max()))
            return static_cast<qint64>(value.get<quint64>());
    } else if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    if (value.is_string())
        return strictInteger(QString::fromStdString(value.get<std::string>()));
    throw SyncValueError(QStringLiteral("%1 is not a valid integer").arg(describe(value)));
}

double syncDecimal(const ordered_json& value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        QString text = QString::fromStdString(value.get<std::string>()).trimmed();
        if (!text.contains(QLatin1Char('.')))
            text.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double v = QLocale::c().toDouble(text, &ok);
        if (ok)
            return v;
    }
    throw SyncValueError(QStringLiteral("%1 is not a valid floating point value").arg(describe(value)));
}

QString syncText(const ordered_json& value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    if (value.is_number())
        return QString::number(value.get<double>(), 'g', 17);
    if (value.is_null())
        return QString();
    throw SyncValueError(QStringLiteral("%1 is not a text").arg(describe(value)));
}
