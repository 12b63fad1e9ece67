/*
 * Parses a "yyyy-MM-dd HH:mm:ss[.fraction]" text by splitting it at the first blank. It reads the
 * date and the clock separately, then builds the result through timestamp(), so the value is held
 * as UTC.
 */
#include "db/timestamp.h"

namespace fb {

QDateTime timestampFromText(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    if (blank < 0)
        return QDateTime();
    const QDate day = QDate::fromString(t.left(blank), QStringLiteral("yyyy-MM-dd"));
    QString clock = t.mid(blank + 1).trimmed();
    int msec = 0;
    if (const qsizetype dot = clock.indexOf(u'.'); dot >= 0) {
        const QString fraction = clock.mid(dot + 1);
        if (fraction.isEmpty() || fraction.size() > 9)
            return QDateTime();
        for (const QChar c : fraction)
            if (c < u'0' || c > u'9')
                return QDateTime();
        // The fraction must be 1 to 9 digits; ".5" pads to "500" (500 ms) and ".123456" keeps
        // "123", dropping the finer digits.
        msec = fraction.left(3).leftJustified(3, u'0').toInt();
        clock.truncate(dot);
    }
    const QTime time = QTime::fromString(clock, QStringLiteral("HH:mm:ss"));
    // Checked apart: a QDateTime made of an invalid time would stand for
    // midnight without a word.
    return day.isValid() && time.isValid() ? timestamp(day, time.addMSecs(msec)) : QDateTime();
}

} // namespace fb
