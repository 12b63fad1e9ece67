#include "db/timestamp.h"

namespace fb {

QDateTime timestampFromText(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    if (blank < 0)
        return QDateTime();
    const QDate day = QDate::fromString(t.left(blank), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(t.mid(blank + 1).trimmed(), QStringLiteral("HH:mm:ss"));
    // Checked apart: a QDateTime made of an invalid time would stand for
    // midnight without a word.
    return day.isValid() && time.isValid() ? timestamp(day, time) : QDateTime();
}

} // namespace fb
