/*
 * Converts a Field's variant value to the type a caller asks for, dispatching on the held
 * alternative with std::visit and a set of lambdas. The numeric readers take a stored number
 * directly and otherwise parse the asString() form, so asString() is the shared path for text.
 * asDate and asTime go through asDateTime(). A failed conversion throws fb::Error naming the
 * field.
 */
#include "db/value.h"

#include "db/error.h"
#include "db/timestamp.h"

namespace fb {
namespace {

// Merges the lambdas' call operators into one visitor, so each alternative of Value selects its
// own lambda.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};

const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("hh:mm:ss");
const QString kDateTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

Error conversionError(const QString& name, const QString& what)
{
    return Error(QStringLiteral("Field \"%1\": %2").arg(name, what));
}

} // namespace

QString Field::asString() const
{
    return std::visit(Overloaded{
                          [](std::monostate) { return QString(); },
                          [](qint64 v) { return QString::number(v); },
                          [](double v) { return QString::number(v, 'g', 15); },
                          [](const QString& v) { return v; },
                          [](const QDate& v) { return v.toString(kDateFormat); },
                          [](const QTime& v) { return v.toString(kTimeFormat); },
                          [](const QDateTime& v) { return v.toString(kDateTimeFormat); },
                          [](const QByteArray& v) { return QString::fromLatin1(v); },
                      },
                      m_value);
}

qint64 Field::asInteger() const
{
    if (isNull())
        return 0;
    if (const auto* v = std::get_if<qint64>(&m_value))
        return *v;
    // Truncates toward zero: 2.9 reads as 2 and -2.9 as -2.
    if (const auto* v = std::get_if<double>(&m_value))
        return static_cast<qint64>(*v);
    bool ok = false;
    // Text, dates and bytes are parsed from their string form: " 42 " reads as 42, while "4.2"
    // fails and throws.
    const qint64 v = asString().trimmed().toLongLong(&ok);
    if (!ok)
        throw conversionError(m_name, QStringLiteral("\"%1\" is an invalid integer").arg(asString()));
    return v;
}

double Field::asFloat() const
{
    if (isNull())
        return 0.0;
    if (const auto* v = std::get_if<double>(&m_value))
        return *v;
    if (const auto* v = std::get_if<qint64>(&m_value))
        return static_cast<double>(*v);
    bool ok = false;
    const double v = asString().trimmed().toDouble(&ok);
    if (!ok)
        throw conversionError(m_name, QStringLiteral("\"%1\" is an invalid float").arg(asString()));
    return v;
}

QDateTime Field::asDateTime() const
{
    return std::visit(Overloaded{
                          [](const QDateTime& v) { return v; },
                          [](const QDate& v) { return timestamp(v, QTime(0, 0)); },
                          [](const QTime& v) { return timestamp(QDate(1899, 12, 30), v); },
                          [this](const QString& v) {
                              const QString t = v.trimmed();
                              // A text with a blank must be a full timestamp; without one it must
                              // be a bare yyyy-MM-dd date, taken at midnight, so a time-only text
                              // such as "10:30:00" throws.
                              const QDateTime dt = t.contains(u' ')
                                                       ? timestampFromText(t)
                                                       : timestamp(QDate::fromString(t, kDateFormat), QTime(0, 0));
                              if (!dt.isValid())
                                  throw conversionError(m_name, QStringLiteral("\"%1\" is not a valid date and time").arg(v));
                              return dt;
                          },
                          [this](const auto&) -> QDateTime {
                              if (isNull())
                                  return QDateTime();
                              throw conversionError(m_name, QStringLiteral("not a date and time"));
                          },
                      },
                      m_value);
}

QDate Field::asDate() const
{
    // Null gives a null QDate; otherwise the date part of asDateTime(), which throws for numbers
    // and bytes.
    return isNull() ? QDate() : asDateTime().date();
}

QTime Field::asTime() const
{
    if (const auto* v = std::get_if<QTime>(&m_value))
        return *v;
    return isNull() ? QTime() : asDateTime().time();
}

QByteArray Field::asBlob() const
{
    if (const auto* v = std::get_if<QByteArray>(&m_value))
        return *v;
    if (isNull())
        return QByteArray();
    // Text and other values become the UTF-8 bytes of their asString() form.
    return asString().toUtf8();
}

} // namespace fb
