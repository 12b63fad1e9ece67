#pragma once

#include <QHash>
#include <QString>

namespace fb {

class Query;

// How many characters each CHAR and VARCHAR column of a database holds, as
// the database's own metadata says: what a program lets into a column then
// fits the database it works on, whatever script made it or made it later.
class TextColumns {
public:
    // Reads every text column of the database's own tables on the query
    // (its transaction), leaving the query closed.
    static TextColumns read(Query& query);

    // The characters the column holds; 0 when the table has no text column
    // of that name (a number, a blob, no such column).
    int length(const QString& table, const QString& column) const;

    bool isEmpty() const { return m_lengths.isEmpty(); }

private:
    QHash<QString, int> m_lengths; // by "TABLE.COLUMN"
};

} // namespace fb
