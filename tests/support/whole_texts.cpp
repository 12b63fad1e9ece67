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
#include <QMap>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPersistentModelIndex>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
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

// A run of text a paint draws, in the painted widget's coordinates: where,
// what, in which font, and what the painter's clip leaves of it (the whole
// run when nothing clips it).
struct DrawnText {
    QRectF rect;
    QString text;
    QFont font;
    QRectF visible;
};

// What a paint of a widget draws, in the widget's coordinates: the
// pictures (icons) and the runs of text.
class DrawingRecorder final : public QPaintEngine {
public:
    DrawingRecorder()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    QList<QRectF> pictures;
    QList<DrawnText> texts;

    bool begin(QPaintDevice*) override
    {
        m_clipped = false;
        return true;
    }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        const QPaintEngine::DirtyFlags dirty = state.state();
        if (dirty & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
        if (dirty & QPaintEngine::DirtyClipEnabled)
            m_clipEnabled = state.isClipEnabled();
        // A clip comes in the coordinates of the transform it was set under.
        if (dirty & QPaintEngine::DirtyClipRegion)
            clipTo(state.clipOperation(), state.transform().mapRect(QRectF(state.clipRegion().boundingRect())));
        if (dirty & QPaintEngine::DirtyClipPath)
            clipTo(state.clipOperation(), state.transform().map(state.clipPath()).boundingRect());
    }

    void drawPixmap(const QRectF& r, const QPixmap&, const QRectF&) override { pictures << m_transform.mapRect(r); }
    void drawImage(const QRectF& r, const QImage&, const QRectF&, Qt::ImageConversionFlags) override
    {
        pictures << m_transform.mapRect(r);
    }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QRectF rect = m_transform.mapRect(
            QRectF(p.x(), p.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
        texts << DrawnText{rect, item.text(), item.font(),
                           m_clipped && m_clipEnabled ? rect.intersected(m_clip) : rect};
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
    void clipTo(Qt::ClipOperation operation, const QRectF& rect)
    {
        if (operation == Qt::NoClip) {
            m_clipped = false;
        } else if (operation == Qt::IntersectClip && m_clipped) {
            m_clip = m_clip.intersected(rect);
        } else {
            m_clip = rect;
            m_clipped = true;
        }
    }

    QTransform m_transform;
    QRectF m_clip;
    bool m_clipped = false;
    bool m_clipEnabled = true;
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

// What the reader sees of the runs of a text, left to right: of each run
// the characters its painter's clip leaves whole; `cut` when the clip took
// any but blanks. A run the clip leaves nothing of (a row scrolled away) is
// not shown.
struct Shown {
    QString text;
    bool cut = false;
};

Shown shownOf(QList<DrawnText> runs)
{
    constexpr double slack = 0.5;
    std::sort(runs.begin(), runs.end(),
              [](const DrawnText& a, const DrawnText& b) { return a.rect.left() < b.rect.left(); });
    Shown shown;
    for (const DrawnText& run : runs) {
        if (run.visible.isEmpty())
            continue;
        if (run.visible.left() <= run.rect.left() + slack && run.visible.right() >= run.rect.right() - slack) {
            shown.text += run.text;
            continue;
        }
        const QFontMetricsF metrics(run.font);
        double x = run.rect.left();
        for (const QChar c : run.text) {
            const double w = metrics.horizontalAdvance(c);
            if (x >= run.visible.left() - slack && x + w <= run.visible.right() + slack)
                shown.text += c;
            else if (!c.isSpace()) // a blank the clip takes hides nothing
                shown.cut = true;
            x += w;
        }
    }
    return shown;
}

// The amounts in a text: figures grouped by "." with two decimals after ","
// ("999.999.999,99"), as a price follows a service's name.
QStringList amountsIn(const QString& text)
{
    static const QRegularExpression amount(QStringLiteral("(?<![0-9.,])[0-9]{1,3}(?:\\.[0-9]{3})*,[0-9]{2}(?![0-9])"));
    QStringList amounts;
    for (auto it = amount.globalMatch(text); it.hasNext();)
        amounts << it.next().captured();
    return amounts;
}

// An amount in a text is read whole wherever the text is shown, also when
// the text gives way ("…"): a price cut mid-digit reads as another price.
void checkAmounts(const QString& where, const QString& text, const QString& shown, QStringList& faults)
{
    for (const QString& amount : amountsIn(text)) {
        if (!shown.contains(amount))
            faults << QStringLiteral("%1: the amount %2 of \"%3\" is not whole, it shows \"%4\"")
                          .arg(where, amount, text.trimmed(), shown.trimmed());
    }
}

// What a view paints: no icon lies over the figures of a number; every
// amount of a cell's text is whole in what the cell shows; no text is cut
// by its cell's edge; and the texts of a column that differ read
// differently (a column too narrow for the names shows four services as
// "Entulho - Cami…"). The cells' own painting, whatever delegate draws them.
void checkDrawnCells(const QString& where, QAbstractItemView& view, QStringList& faults)
{
    if (!view.model() || view.viewport()->width() <= 0 || view.viewport()->height() <= 0)
        return;
    RecordingDevice device(*view.viewport());
    view.viewport()->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    const DrawingRecorder& drawn = device.recorder();
    QMap<QPersistentModelIndex, QList<DrawnText>> runsOf;
    for (const DrawnText& run : drawn.texts) {
        const QRectF& text = run.rect;
        const QModelIndex index = view.indexAt(text.center().toPoint());
        if (!index.isValid())
            continue;
        runsOf[index].append(run);
        if (!isNumberText(index.data(Qt::DisplayRole).toString().trimmed()))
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
    QMap<int, QMap<QString, QString>> readAs; // column: what a cell shows, the text it stands for
    for (auto it = runsOf.cbegin(); it != runsOf.cend(); ++it) {
        const QModelIndex index = it.key();
        const QString text = index.data(Qt::DisplayRole).toString().trimmed();
        const Shown shown = shownOf(it.value());
        const QString cell = QStringLiteral("%1 (row %2, column %3)").arg(where).arg(index.row()).arg(index.column());
        if (shown.cut)
            faults << QStringLiteral("%1: \"%2\" is cut at the cell's edge, it shows \"%3\"")
                          .arg(cell, text, shown.text.trimmed());
        checkAmounts(cell, text, shown.text, faults);
        const QString reads = shown.text.trimmed();
        if (reads == text)
            continue;
        QMap<QString, QString>& column = readAs[index.column()];
        if (column.contains(reads) && column[reads] != text)
            faults << QStringLiteral("%1: \"%2\" and \"%3\" both read \"%4\"").arg(cell, column[reads], text, reads);
        column.insert(reads, text);
    }
}

// The item a combo shows in its box is whole, or its name ends in "…" with
// every amount of it whole; nothing of it is cut at the box's edge. An
// editable combo's text is its edit's, which scrolls.
void checkComboBox(const QString& where, QComboBox& combo, QStringList& faults)
{
    if (combo.isEditable() || combo.currentText().trimmed().isEmpty())
        return;
    RecordingDevice device(combo);
    combo.render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    const Shown shown = shownOf(device.recorder().texts);
    if (shown.cut)
        faults << QStringLiteral("%1: the item \"%2\" is cut at the box's edge, it shows \"%3\"")
                      .arg(where, combo.currentText(), shown.text);
    checkAmounts(where, combo.currentText(), shown.text, faults);
}

// Whether a widget shows text it scrolls (an edit) or is measured by a
// check of its own (lists, combos, the message line).
bool checkedElsewhere(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        const bool scrolls = qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QScrollArea*>(w);
        if (scrolls || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
            || qobject_cast<const QAbstractSpinBox*>(w) || w->objectName() == QLatin1String("lbl_msg"))
            return true;
    }
    return false;
}

// Every caption the window draws (labels, buttons, check boxes, titles)
// lies whole inside the room its widget gives it: a caption cut at its
// widget's edge shows part of a word or of a number.
void checkCaptions(QWidget* window, QStringList& faults)
{
    RecordingDevice device(*window);
    window->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    for (const DrawnText& run : device.recorder().texts) {
        QWidget* widget = window->childAt(run.rect.center().toPoint());
        if (checkedElsewhere(widget, window))
            continue;
        const Shown shown = shownOf({run});
        if (shown.cut)
            faults << QStringLiteral("%1 %2: the caption \"%3\" is cut at its edge, it shows \"%4\"")
                          .arg(nameOf(window), widget ? nameOf(widget) : nameOf(window), run.text, shown.text);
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
        checkDrawnCells(name + u' ' + nameOf(view), *view, faults);
    }
    for (QComboBox* combo : window->findChildren<QComboBox*>()) {
        if (!combo->isVisibleTo(window) || combo->count() == 0 || !window->isVisible())
            continue;
        checkComboBox(name + u' ' + nameOf(combo), *combo, faults);
        combo->showPopup();
        checkView(name + u' ' + nameOf(combo), *combo->view(), faults);
        checkDrawnCells(name + u' ' + nameOf(combo) + QStringLiteral(" list"), *combo->view(), faults);
        combo->hidePopup();
    }
    for (QLabel* label : window->findChildren<QLabel*>(QStringLiteral("lbl_msg")))
        checkMessageLine(window, label, faults);
    if (window->isVisible())
        checkCaptions(window, faults);
    checkLineEdits(window, faults);
    return faults;
}

QString describe(const QStringList& faults)
{
    return faults.join(u'\n');
}
