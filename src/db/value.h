#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <variant>

namespace fb {

// One parameter or column value. Text blobs read back as text, other blobs as bytes.
using Value = std::variant<std::monostate, qint64, double, QString, QDate, QTime, QDateTime, QByteArray>;

// Reading a value as the type a caller wants. Conversions follow what a
// reader of a query row expects: numbers from their text, text from numbers
// and dates ("yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss", "hh:mm:ss"); Null reads as
// 0, an empty text, a null date or empty bytes. A text that is not a number
// where a number is wanted raises fb::Error.
class Field {
public:
    Field() = default;
    Field(QString name, Value value)
        : m_name(std::move(name))
        , m_value(std::move(value))
    {
    }

    const QString& name() const { return m_name; }
    const Value& value() const { return m_value; }
    bool isNull() const { return std::holds_alternative<std::monostate>(m_value); }

    QString asString() const;
    qint64 asInteger() const;
    double asFloat() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    QTime asTime() const;
    QByteArray asBlob() const;

private:
    QString m_name;
    Value m_value;
};

} // namespace fb
