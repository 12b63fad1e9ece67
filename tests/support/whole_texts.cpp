#include "support/whole_texts.h"

#include "ui/column_width.h"
#include "ui/window_title.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace {

QString nameOf(const QWidget* w)
{
    const QString name = w->objectName();
    return name.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : name;
}

int advance(const QFont& font, const QString& text)
{
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

bool rowHidden(const QAbstractItemView& view, int row)
{
    if (const auto* tree = qobject_cast<const QTreeView*>(&view))
        return tree->isRowHidden(row, view.rootIndex());
    if (const auto* table = qobject_cast<const QTableView*>(&view))
        return table->isRowHidden(row);
    return false;
}

bool columnHidden(const QAbstractItemView& view, int column)
{
    if (const auto* tree = qobject_cast<const QTreeView*>(&view))
        return tree->isColumnHidden(column);
    if (const auto* table = qobject_cast<const QTableView*>(&view))
        return table->isColumnHidden(column);
    return false;
}

// The cells of one view, as its delegate draws them: the text inside the
// cell's rectangle less the style's text margin on each side and the room
// of a decoration.
void checkView(const QString& where, QAbstractItemView& view, QStringList& faults)
{
    const QAbstractItemModel* model = view.model();
    if (!model)
        return;
    const QModelIndex root = view.rootIndex();
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    const int viewportWidth = view.viewport()->width();
    const int rows = model->rowCount(root);
    for (int c = 0; c < model->columnCount(root); ++c) {
        if (columnHidden(view, c))
            continue;
        bool placeChecked = false;
        for (int r = 0; r < rows; ++r) {
            if (rowHidden(view, r))
                continue;
            const QModelIndex index = model->index(r, c, root);
            const QString text = index.data(Qt::DisplayRole).toString();
            const QString trimmed = text.trimmed();
            QRect cell = view.visualRect(index);
            const bool grid = qobject_cast<const QTableView*>(&view) || qobject_cast<const QTreeView*>(&view);
            // A list's item is as wide as its text: what shows of it is what
            // the list's width leaves.
            if (!grid)
                cell.setRight(std::min(cell.right(), viewportWidth - 1));
            if (grid && !placeChecked) {
                placeChecked = true;
                if (cell.left() < 0 || cell.right() >= viewportWidth)
                    faults << QStringLiteral("%1: column %2 (\"%3\") lies outside the list's width (%4..%5 of %6)")
                                  .arg(where)
                                  .arg(c)
                                  .arg(model->headerData(c, Qt::Horizontal).toString())
                                  .arg(cell.left())
                                  .arg(cell.right())
                                  .arg(viewportWidth);
            }
            if (trimmed.isEmpty())
                continue;
            QFont font = view.font();
            const QVariant fontData = index.data(Qt::FontRole);
            if (fontData.isValid())
                font = qvariant_cast<QFont>(fontData);
            int room = cell.width() - 2 * margin;
            if (!index.data(Qt::DecorationRole).isNull())
                room -= view.iconSize().isValid() ? view.iconSize().width() + 2 * margin
                                                  : view.style()->pixelMetric(QStyle::PM_SmallIconSize) + 2 * margin;
            const int needed = advance(font, text);
            if (needed <= room)
                continue;
            if (isNumberText(trimmed)) {
                faults << QStringLiteral("%1: the number \"%2\" (row %3, column %4) needs %5 px, its cell has %6")
                              .arg(where, trimmed)
                              .arg(r)
                              .arg(c)
                              .arg(needed)
                              .arg(room);
            } else if (view.textElideMode() != Qt::ElideRight) {
                faults << QStringLiteral("%1: \"%2\" (row %3, column %4) is cut without \"…\"").arg(where, trimmed).arg(r).arg(c);
            } else if (index.data(Qt::ToolTipRole).toString().trimmed() != trimmed) {
                faults << QStringLiteral("%1: \"%2\" (row %3, column %4) ends in \"…\" with no whole tooltip")
                              .arg(where, trimmed)
                              .arg(r)
                              .arg(c);
            }
        }
    }
}

void checkMessageLine(QWidget* window, QLabel* label, QStringList& faults)
{
    if (!label->isVisibleTo(window) || label->text().isEmpty())
        return;
    const QString where = nameOf(window) + QStringLiteral(" ") + nameOf(label);
    const QRect inWindow(label->mapTo(window, QPoint(0, 0)), label->size());
    if (inWindow.width() <= 0 || inWindow.left() < 0 || inWindow.right() >= window->width() || inWindow.top() < 0
        || inWindow.bottom() >= window->height()) {
        faults << QStringLiteral("%1: the message \"%2\" lies outside the window (%3,%4 %5x%6 in %7x%8)")
                      .arg(where, label->text())
                      .arg(inWindow.x())
                      .arg(inWindow.y())
                      .arg(inWindow.width())
                      .arg(inWindow.height())
                      .arg(window->width())
                      .arg(window->height());
        return;
    }
    if (QWidget* parent = label->parentWidget()) {
        for (QWidget* sibling : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (sibling != label && sibling->isVisibleTo(window) && sibling->geometry().intersects(label->geometry()))
                faults << QStringLiteral("%1: the message lies under %2").arg(where, nameOf(sibling));
        }
    }
    const QRect contents = label->contentsRect();
    const int room = contents.width() - 2 * label->margin() - std::max(label->indent(), 0);
    if (advance(label->font(), label->text()) <= room)
        return;
    if (!label->wordWrap()) {
        faults << QStringLiteral("%1: the message \"%2\" needs %3 px on one line, the line has %4")
                      .arg(where, label->text())
                      .arg(advance(label->font(), label->text()))
                      .arg(room);
        return;
    }
    const int needed = label->heightForWidth(label->width());
    if (label->height() < needed)
        faults << QStringLiteral("%1: the message \"%2\" needs %3 px of height wrapped, the line has %4")
                      .arg(where, label->text())
                      .arg(needed)
                      .arg(label->height());
}

} // namespace

QStringList cutTexts(QWidget* window)
{
    QStringList faults;
    const QString name = nameOf(window);
    if (!window->windowTitle().isEmpty() && window->width() < titleBarWidth(*window))
        faults << QStringLiteral("%1: the caption \"%2\" needs %3 px, the window is %4 px wide")
                      .arg(name, window->windowTitle())
                      .arg(titleBarWidth(*window))
                      .arg(window->width());
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        if (!view->isVisibleTo(window) || qobject_cast<QHeaderView*>(view))
            continue;
        checkView(name + u' ' + nameOf(view), *view, faults);
    }
    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
        if (!combo->isVisibleTo(window) || combo->count() == 0 || !window->isVisible())
            continue;
        combo->showPopup();
        checkView(name + u' ' + nameOf(combo), *combo->view(), faults);
        combo->hidePopup();
    }
    for (QLabel* label : window->findChildren<QLabel*>(QStringLiteral("lbl_msg")))
        checkMessageLine(window, label, faults);
    return faults;
}

QString describe(const QStringList& faults)
{
    return faults.join(u'\n');
}
