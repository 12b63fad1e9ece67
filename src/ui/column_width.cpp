#include "ui/column_width.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace {

// A cell's width for a text, in the view's font: the delegate lays a text
// out in fractional pixels and rounds up, and draws it inside the style's
// focus-frame margin and one pixel on each side; the grid line takes the
// column's last pixel.
class CellWidth {
public:
    explicit CellWidth(const QAbstractItemView& view)
        : m_metrics(view.font())
    {
        const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
        const auto* table = qobject_cast<const QTableView*>(&view);
        m_padding = 2 * margin + (table && table->showGrid() ? 1 : 0);
        // An icon beside the text takes its own width and the same margins.
        const int icon = view.iconSize().isValid() ? view.iconSize().width()
                                                   : view.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &view);
        m_iconRoom = icon + 2 * margin;
    }

    int operator()(const QString& text) const
    {
        return static_cast<int>(std::ceil(m_metrics.horizontalAdvance(text))) + m_padding;
    }

    // A cell of the view: its text and, when it has one, its icon.
    int operator()(const QModelIndex& index) const
    {
        const int text = (*this)(index.data(Qt::DisplayRole).toString());
        return index.data(Qt::DecorationRole).isNull() ? text : text + m_iconRoom;
    }

private:
    QFontMetricsF m_metrics;
    int m_padding = 0;
    int m_iconRoom = 0;
};

} // namespace

int columnWidthFor(const QAbstractItemView& view, const QStringList& texts)
{
    const CellWidth cellWidth(view);
    int width = cellWidth(QString());
    for (const QString& t : texts)
        width = std::max(width, cellWidth(t));
    return width;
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

QString withWidestFigures(const QFontMetrics& metrics, const QString& text)
{
    const QChar figure = widestCharacter(metrics, u"0123456789");
    QString widest = text;
    for (QChar& c : widest) {
        if (c.isDigit())
            c = figure;
    }
    return widest;
}

bool isNumberText(QStringView text)
{
    bool figure = false;
    for (QChar c : text) {
        if (c.isDigit())
            figure = true;
        else if (!QStringView(u" .,/-():+").contains(c))
            return false;
    }
    return figure;
}

namespace {

QHeaderView* columnHeader(QAbstractItemView& view)
{
    if (auto* table = qobject_cast<QTableView*>(&view))
        return table->horizontalHeader();
    if (auto* tree = qobject_cast<QTreeView*>(&view))
        return tree->header();
    return nullptr;
}

// The width the view's rows have: inside its frame, beside a row header, and
// beside the vertical scroll bar whenever one may come.
int roomForColumns(QAbstractItemView& view)
{
    int room = view.width() - 2 * view.frameWidth();
    if (auto* table = qobject_cast<QTableView*>(&view); table && !table->verticalHeader()->isHidden())
        room -= table->verticalHeader()->width();
    if (view.verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        room -= view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view.verticalScrollBar());
    return room;
}

constexpr int kMinimumTextColumn = 24;

} // namespace

void fitColumns(QAbstractItemView& view, const QList<int>& designed, int textColumn)
{
    QHeaderView* header = columnHeader(view);
    QAbstractItemModel* model = view.model();
    if (!header || !model)
        return;
    view.setTextElideMode(Qt::ElideRight);
    const CellWidth cellWidth(view);
    const QModelIndex root = view.rootIndex();
    const int columns = model->columnCount(root);
    const int rows = model->rowCount(root);
    QList<int> widths(columns, 0);
    // Each cell measured once; kept for the columns of words, whose cut
    // texts get their tooltips.
    QList<QList<int>> wordWidths(columns);
    int others = 0;
    int textNeeds = 0;
    for (int c = 0; c < columns; ++c) {
        if (header->isSectionHidden(c))
            continue;
        QList<int> cells;
        cells.reserve(rows);
        bool words = false;
        int needs = cellWidth(QString());
        for (int r = 0; r < rows; ++r) {
            const QModelIndex index = model->index(r, c, root);
            const QString text = index.data(Qt::DisplayRole).toString();
            cells.append(cellWidth(index));
            needs = std::max(needs, cells.last());
            const QString trimmed = text.trimmed();
            if (!trimmed.isEmpty() && !isNumberText(trimmed))
                words = true;
        }
        if (words)
            wordWidths[c] = std::move(cells);
        const int base = c < designed.size() ? designed[c] : header->sectionSize(c);
        if (c == textColumn) {
            widths[c] = base;
            textNeeds = needs;
        } else {
            // Numbers, and the short texts beside them (a plate), whole.
            widths[c] = std::max(base, needs);
            others += widths[c];
        }
    }
    if (textColumn >= 0 && textColumn < columns && !header->isSectionHidden(textColumn)) {
        const int room = roomForColumns(view) - others;
        widths[textColumn] = std::max(kMinimumTextColumn, std::min(std::max(widths[textColumn], textNeeds), room));
    }
    for (int c = 0; c < columns; ++c) {
        if (header->isSectionHidden(c))
            continue;
        if (header->sectionSize(c) != widths[c])
            header->resizeSection(c, widths[c]);
        const QList<int>& cells = wordWidths[c];
        for (int r = 0; r < cells.size(); ++r) {
            const QModelIndex index = model->index(r, c, root);
            const QVariant tip =
                cells[r] > widths[c] ? QVariant(index.data(Qt::DisplayRole).toString().trimmed()) : QVariant();
            if (index.data(Qt::ToolTipRole) != tip)
                model->setData(index, tip, Qt::ToolTipRole);
        }
    }
}
