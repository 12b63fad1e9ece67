#include "ui/column_width.h"

#include <QFontMetrics>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <cmath>

int columnWidthFor(const QAbstractItemView& view, const QStringList& texts)
{
    // The delegate lays a text out in fractional pixels and rounds up.
    const QFontMetricsF metrics(view.font());
    int text = 0;
    for (const QString& t : texts)
        text = std::max(text, static_cast<int>(std::ceil(metrics.horizontalAdvance(t))));
    // The item delegate draws a cell's text inside this margin on each side
    // (the style's focus-frame margin and one pixel); the grid line takes
    // the column's last pixel.
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    const auto* table = qobject_cast<const QTableView*>(&view);
    return text + 2 * margin + (table && table->showGrid() ? 1 : 0);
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
