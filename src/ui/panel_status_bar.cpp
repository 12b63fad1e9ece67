/*
 * Draws a row of panels from left to right out of a list of text, width and optional draw
 * callback. Each setter checks the index and repaints. For a bad index, the getters return an
 * empty text or a zero width. panelRect sums the widths to its left, and paintEvent draws each
 * visible panel in its rect. A double-click reports only the x, so callers find the panel with
 * panelAt.
 */
#include "ui/panel_status_bar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

PanelStatusBar::PanelStatusBar(int panelCount, QWidget* parent)
    : QWidget(parent)
    , m_panels(panelCount)
{
    // Stretches across its parent's width but keeps the height that sizeHint gives.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString PanelStatusBar::panelText(int panel) const
{
    return m_panels.value(panel).text;
}

void PanelStatusBar::setPanelText(int panel, const QString& text)
{
    if (panel < 0 || panel >= m_panels.size())
        return;
    m_panels[panel].text = text;
    update();
}

int PanelStatusBar::panelWidth(int panel) const
{
    return m_panels.value(panel).width;
}

void PanelStatusBar::setPanelWidth(int panel, int width)
{
    if (panel < 0 || panel >= m_panels.size())
        return;
    // Negative widths become 0, and paintEvent then skips the panel.
    m_panels[panel].width = qMax(0, width);
    update();
}

int PanelStatusBar::textWidth(const QString& text) const
{
    return fontMetrics().horizontalAdvance(text);
}

void PanelStatusBar::fitPanelToText(int panel, int margin)
{
    setPanelWidth(panel, textWidth(panelText(panel)) + margin);
}

void PanelStatusBar::setOwnerDrawn(int panel, DrawPanel draw)
{
    if (panel < 0 || panel >= m_panels.size())
        return;
    m_panels[panel].draw = std::move(draw);
    update();
}

QList<int> PanelStatusBar::panelWidths() const
{
    QList<int> widths;
    for (const Panel& p : m_panels)
        widths.append(p.width);
    return widths;
}

QRect PanelStatusBar::panelRect(int panel) const
{
    int left = 0;
    for (int i = 0; i < panel && i < m_panels.size(); ++i)
        left += m_panels[i].width;
    // A panel past the end gets a zero-width rect placed at the total width of all panels.
    return QRect(left, 0, panelWidth(panel), height());
}

int PanelStatusBar::panelAt(const QList<int>& widths, int x)
{
    if (widths.isEmpty())
        return -1;
    int sum = 0;
    for (int i = 0; i < widths.size() - 1; ++i) {
        sum += widths[i];
        // With widths 100, 50 and 80, x 100 gives 0 because a boundary belongs to the left panel;
        // x 101 gives 1 and x 500 gives 2. Any x up to 100, negatives included, gives 0.
        if (sum >= x)
            return i;
    }
    return static_cast<int>(widths.size()) - 1;
}

QSize PanelStatusBar::sizeHint() const
{
    return QSize(400, fontMetrics().height() + 8);
}

void PanelStatusBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    for (int i = 0; i < m_panels.size(); ++i) {
        const QRect r = panelRect(i);
        if (r.width() <= 0)
            continue;
        if (m_panels[i].draw) {
            painter.save();
            m_panels[i].draw(painter, r);
            painter.restore();
            continue;
        }
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawLine(r.topRight() + QPoint(-1, 2), r.bottomRight() + QPoint(-1, -2));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(r.adjusted(4, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                         m_panels[i].text);
    }
}

void PanelStatusBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit doubleClicked(qRound(event->position().x()));
}
