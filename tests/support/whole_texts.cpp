#include "support/whole_texts.h"

#include "ui/column_width.h"
#include "ui/window_title.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTest>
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

// What a paint of a widget draws, as rectangles in the widget's
// coordinates: the pictures (icons) and the runs of text.
class DrawingRecorder final : public QPaintEngine {
public:
    DrawingRecorder()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    QList<QRectF> pictures;
    QList<QRectF> texts;

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }

    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { pictures << m_transform.mapRect(r); }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        pictures << m_transform.mapRect(r);
    }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        texts << m_transform.mapRect(QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawPoints(const QPointF*, int) override {}

private:
    QTransform m_transform;
};

// A device as large as the widget and with its resolution, so its texts
// are laid out as on screen, painted into the recorder.
class RecordingDevice final : public QPaintDevice {
public:
    explicit RecordingDevice(const QWidget& widget)
        : m_widget(widget)
    {
    }

    QPaintEngine* paintEngine() const override { return &m_recorder; }
    DrawingRecorder& recorder() { return m_recorder; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_widget.width();
        case PdmHeight:
            return m_widget.height();
        case PdmWidthMM:
            return m_widget.widthMM();
        case PdmHeightMM:
            return m_widget.heightMM();
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
            return m_widget.logicalDpiX();
        case PdmDpiY:
            return m_widget.logicalDpiY();
        case PdmPhysicalDpiX:
            return m_widget.physicalDpiX();
        case PdmPhysicalDpiY:
            return m_widget.physicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QWidget& m_widget;
    mutable DrawingRecorder m_recorder;
};

// The icons a view paints beside its texts: none lies over the figures of
// a number (the cells' own painting, whatever delegate draws them).
void checkIcons(const QString& where, QAbstractItemView& view, QStringList& faults)
{
    if (!view.model() || view.viewport()->width() <= 0 || view.viewport()->height() <= 0)
        return;
    RecordingDevice device(*view.viewport());
    view.viewport()->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    const DrawingRecorder& drawn = device.recorder();
    for (const QRectF& text : drawn.texts) {
        const QModelIndex index = view.indexAt(text.center().toPoint());
        if (!index.isValid() || !isNumberText(index.data(Qt::DisplayRole).toString().trimmed()))
            continue;
        for (const QRectF& picture : drawn.pictures) {
            // The text's box runs over its figures' advances: an icon
            // inside it sits on a figure.
            const QRectF over = picture.intersected(text);
            if (over.width() > 0 && over.height() > 0)
                faults << QStringLiteral("%1: an icon (%2..%3) covers the number \"%4\" (%5..%6, row %7, column %8)")
                              .arg(where)
                              .arg(picture.left())
                              .arg(picture.right())
                              .arg(index.data(Qt::DisplayRole).toString().trimmed())
                              .arg(text.left())
                              .arg(text.right())
                              .arg(index.row())
                              .arg(index.column());
        }
    }
}

// The name the key filter binding gives the object it hangs on its edit.
bool hasMask(const QLineEdit& edit)
{
    return edit.findChild<QObject*>(QStringLiteral("qlx_key_filter"), Qt::FindDirectChildrenOnly) != nullptr;
}

struct LineEditStyle : QLineEdit {
    using QLineEdit::initStyleOption;
};

// The width a line edit shows its text in, as it paints it: its contents
// less the text margins, the icons inside it and the edit's own margin of
// two pixels on each side.
int lineRoom(const QLineEdit& edit)
{
    QStyleOptionFrame option;
    (edit.*(&LineEditStyle::initStyleOption))(&option);
    QRect r = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    r = r.marginsRemoved(edit.textMargins());
    for (const QWidget* inside : edit.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!inside->isVisible())
            continue;
        if (inside->geometry().center().x() > edit.width() / 2)
            r.setRight(std::min(r.right(), inside->geometry().left() - 1));
        else
            r.setLeft(std::max(r.left(), inside->geometry().right() + 1));
    }
    return r.width() - 2 * 2;
}

// Every edit with a mask filled, as the operator fills it, with the largest
// value the mask takes: digits up to its end, a comma and two more; what the
// mask made of them, when a number, is whole in the edit, and the edit lies
// whole inside the widgets around it. The edit gets its own text back.
void checkLineEdits(QWidget* window, QStringList& faults)
{
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (!edit->isVisibleTo(window) || !edit->isEnabled() || edit->isReadOnly() || !hasMask(*edit))
            continue;
        // Inside every widget around it, side to side: a layout squeezed
        // below what its edits need lays them past its border.
        for (const QWidget* around = edit->parentWidget(); around && around != window->parentWidget();
             around = around->parentWidget()) {
            const QRect inside(edit->mapTo(around, QPoint(0, 0)), edit->size());
            if (inside.left() < 0 || inside.right() >= around->width()) {
                faults << QStringLiteral("%1 %2: the edit (%3..%4) lies past the side of %5 (0..%6)")
                              .arg(nameOf(window), nameOf(edit))
                              .arg(inside.left())
                              .arg(inside.right())
                              .arg(nameOf(around))
                              .arg(around->width() - 1);
                break;
            }
        }
        const QString own = edit->text();
        const int ownCursor = edit->cursorPosition();
        edit->clear();
        QFocusEvent entering(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &entering);
        QTest::keyClicks(edit, QString(20, u'9') + QStringLiteral(",99"));
        const QString text = edit->text();
        if (isNumberText(text.trimmed())) {
            const QFontMetrics metrics(edit->font());
            const int needed = std::max(0, -metrics.minLeftBearing())
                               + qRound(QFontMetricsF(edit->font()).horizontalAdvance(text)) + 1
                               + std::max(0, -metrics.minRightBearing());
            const int room = lineRoom(*edit);
            if (needed > room)
                faults << QStringLiteral("%1 %2: the number \"%3\" needs %4 px, the edit shows %5")
                              .arg(nameOf(window), nameOf(edit), text)
                              .arg(needed)
                              .arg(room);
        }
        edit->setText(own);
        edit->setCursorPosition(ownCursor);
    }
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
        checkIcons(name + u' ' + nameOf(view), *view, faults);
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
    checkLineEdits(window, faults);
    return faults;
}

QString describe(const QStringList& faults)
{
    return faults.join(u'\n');
}
