#pragma once

#include <QString>
#include <QStringList>

namespace fb {

// A statement written with named parameters (":NAME") rewritten to the
// positional "?" form the server takes. names[i] is the parameter of position
// i, upper-cased; one name may occupy several positions.
struct PositionalSql {
    QString sql;
    QStringList names;
};

// Skips quoted strings, quoted identifiers and comments, so a colon inside
// them is left alone.
PositionalSql toPositional(const QString& sql);

} // namespace fb
