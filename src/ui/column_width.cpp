#include "ui/column_width.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTreeView>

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
    const QModelIndex root = view.rootIndex();
    const int columns = model->columnCount(root);
    const int rows = model->rowCount(root);
    QList<int> widths(columns, 0);
    QList<bool> words(columns, false);
    int others = 0;
    int textNeeds = 0;
    for (int c = 0; c < columns; ++c) {
        if (header->isSectionHidden(c))
            continue;
        QStringList texts;
        for (int r = 0; r < rows; ++r) {
            const QString text = model->index(r, c, root).data(Qt::DisplayRole).toString();
            texts.append(text);
            const QString trimmed = text.trimmed();
            if (!trimmed.isEmpty() && !isNumberText(trimmed))
                words[c] = true;
        }
        const int base = c < designed.size() ? designed[c] : header->sectionSize(c);
        if (c == textColumn) {
            widths[c] = base;
            textNeeds = columnWidthFor(view, texts);
        } else {
            // Numbers, and the short texts beside them (a plate), whole.
            widths[c] = std::max(base, columnWidthFor(view, texts));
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
        if (!words[c])
            continue;
        for (int r = 0; r < rows; ++r) {
            const QModelIndex index = model->index(r, c, root);
            const QString text = index.data(Qt::DisplayRole).toString();
            const QVariant tip = columnWidthFor(view, {text}) > widths[c] ? QVariant(text.trimmed()) : QVariant();
            if (index.data(Qt::ToolTipRole) != tip)
                model->setData(index, tip, Qt::ToolTipRole);
        }
    }
}
