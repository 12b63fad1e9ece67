/*
 * A QLayout that places its items at their size hints, in order, wrapping into rows or columns.
 * arrange() is the one walk over the items: heightForWidth() and minimumSize() call it only to
 * measure, and setGeometry() calls it to place each item. A vertical flow measures its width
 * against a height taken from outside the laid-out widget.
 */
#include "ui/flow_layout.h"

#include <QWidget>

FlowLayout::FlowLayout(Qt::Orientation flow, QWidget* parent, int spacing)
    : QLayout(parent)
    , m_flow(flow)
    , m_gap(spacing)
{
    setContentsMargins(2, 2, 2, 2);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items, so each one is taken out and deleted.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    m_items.append(item);
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false).height();
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

QSize FlowLayout::minimumSize() const
{
    if (m_flow == Qt::Vertical) {
        // Down then across: as wide as the columns the available height makes.
        const QWidget* box = parentWidget();
        // The height is that of the laid-out widget's parent; without one, the layout's own
        // geometry is used.
        const QWidget* viewport = box ? box->parentWidget() : nullptr;
        const int height = viewport ? viewport->height() : geometry().height();
        // A width of half QWIDGETSIZE_MAX never forces a wrap across, so only the height breaks
        // the items into columns.
        if (height > 0 && !m_items.isEmpty())
            return QSize(arrange(QRect(0, 0, QWIDGETSIZE_MAX / 2, height), false).width(),
                         minimumItemSize().height());
    }
    return minimumItemSize();
}

QSize FlowLayout::minimumItemSize() const
{
    QSize size;
    for (const QLayoutItem* item : m_items)
        size = size.expandedTo(item->sizeHint());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

QSize FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int lineExtent = 0; // height of the current row, or width of the current column
    int right = x;
    int bottom = y;
    for (QLayoutItem* item : m_items) {
        const QSize size = item->sizeHint();
        if (m_flow == Qt::Horizontal) {
            // An item wraps only when it is not first on its line, so an item wider than the area
            // still gets a line of its own. With the area spanning x 2 to 101, an item 30 wide at
            // x 80 gives 110 > 102, so it starts a new row.
            if (x > area.x() && x + size.width() > area.right() + 1) {
                x = area.x();
                y += lineExtent + m_gap;
                lineExtent = 0;
            }
        } else if (y > area.y() && y + size.height() > area.bottom() + 1) {
            y = area.y();
            x += lineExtent + m_gap;
            lineExtent = 0;
        }
        if (apply)
            item->setGeometry(QRect(QPoint(x, y), size));
        right = qMax(right, x + size.width());
        bottom = qMax(bottom, y + size.height());
        if (m_flow == Qt::Horizontal) {
            x += size.width() + m_gap;
            lineExtent = qMax(lineExtent, size.height());
        } else {
            y += size.height() + m_gap;
            lineExtent = qMax(lineExtent, size.width());
        }
    }
    const QMargins m = contentsMargins();
    // Measured from the rect's origin to the furthest item edge, plus the right and bottom
    // margins; the gap after the last item is not counted.
    return QSize(right - rect.x() + m.right(), bottom - rect.y() + m.bottom());
}
