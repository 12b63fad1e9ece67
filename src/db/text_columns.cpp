#include "db/text_columns.h"

#include "db/query.h"

namespace fb {

namespace {

QString keyOf(const QString& table, const QString& column)
{
    return table.trimmed().toUpper() + QLatin1Char('.') + column.trimmed().toUpper();
}

} // namespace

TextColumns TextColumns::read(Query& query)
{
    // Field types 14 and 37 are CHAR and VARCHAR; their character length is
    // what the column holds in any character set.
    query.setSql(QStringLiteral(
        "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), COALESCE(F.RDB$CHARACTER_LENGTH, "
        "F.RDB$FIELD_LENGTH) FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "WHERE F.RDB$FIELD_TYPE IN (14, 37) AND COALESCE(RF.RDB$SYSTEM_FLAG, 0) = 0;"));
    query.open();
    TextColumns columns;
    for (; !query.eof(); query.next())
        columns.m_lengths.insert(keyOf(query.field(0).asString(), query.field(1).asString()),
                                 static_cast<int>(query.field(2).asInteger()));
    query.close();
    return columns;
}

int TextColumns::length(const QString& table, const QString& column) const
{
    return m_lengths.value(keyOf(table, column), 0);
}

} // namespace fb
