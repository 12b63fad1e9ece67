#include "ui/column_width.h"

#include <QFontMetrics>
#include <QStyle>
#include <QTableView>

#include <algorithm>

int columnWidthFor(const QTableView& view, const QStringList& texts)
{
    const QFontMetrics metrics(view.font());
    int text = 0;
    for (const QString& t : texts)
        text = std::max(text, metrics.horizontalAdvance(t));
    // The item delegate draws a cell's text inside this margin on each side
    // (the style's focus-frame margin and one pixel); the grid line takes
    // the column's last pixel.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return text + 2 * margin + (view.showGrid() ? 1 : 0);
}

QChar widestCharacter(const QFontMetrics& metrics, QStringView characters)
{
    QChar widest;
    int width = -1;
    for (QChar c : characters) {
        const int w = metrics.horizontalAdvance(c);
        if (w > width) {
            width = w;
            widest = c;
        }
    }
    return widest;
}
