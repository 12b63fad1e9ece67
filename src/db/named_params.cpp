/*
 * Rewrites ":NAME" parameters to "?" in one left-to-right scan, copying quoted runs and comments
 * through unchanged and recording each name, upper-cased, in the order of its position; for
 * example "WHERE ID = :id" becomes "WHERE ID = ?" with names ["ID"].
 */
#include "db/named_params.h"

namespace fb {
namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNamePart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Index just past a quoted run that starts at i with the quote character q;
// a doubled quote inside stays inside.
qsizetype skipQuoted(const QString& s, qsizetype i, QChar q)
{
    ++i;
    while (i < s.size()) {
        if (s[i] == q) {
            // A doubled quote, as in 'it''s', is an escaped quote, so the run goes on past both
            // characters.
            if (i + 1 < s.size() && s[i + 1] == q) {
                i += 2;
                continue;
            }
            return i + 1;
        }
        ++i;
    }
    // An unterminated quote runs to the end of the text, and the returned index is then s.size().
    return i;
}

} // namespace

PositionalSql toPositional(const QString& sql)
{
    PositionalSql out;
    out.sql.reserve(sql.size());
    qsizetype i = 0;
    while (i < sql.size()) {
        const QChar c = sql[i];
        qsizetype end = i;
        if (c == u'\'' || c == u'"') {
            end = skipQuoted(sql, i, c);
        } else if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
            // A line comment ends before its newline; the newline itself is copied by the next
            // pass of the loop.
            end = sql.indexOf(u'\n', i);
            end = end < 0 ? sql.size() : end;
        } else if (c == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') {
            end = sql.indexOf(QStringLiteral("*/"), i + 2);
            end = end < 0 ? sql.size() : end + 2;
        } else if (c == u':' && i + 1 < sql.size() && isNameStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < sql.size() && isNamePart(sql[j]))
                ++j;
            out.names.append(sql.mid(i + 1, j - i - 1).toUpper());
            out.sql.append(u'?');
            i = j;
            continue;
        } else {
            out.sql.append(c);
            ++i;
            continue;
        }
        // The quoted run or comment found above goes into the output verbatim, so a colon inside
        // it is never replaced.
        out.sql.append(sql.mid(i, end - i));
        i = end;
    }
    return out;
}

} // namespace fb
