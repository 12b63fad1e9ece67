#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

// A status bar of fixed panels laid side by side from the left, each with
// its own width and text, as the main window's status bar has them; a panel
// may be drawn by its owner instead of showing its text. A double-click
// reports the mouse position, and panelAt finds the panel under it.
class PanelStatusBar : public QWidget {
    Q_OBJECT

public:
    using DrawPanel = std::function<void(QPainter& painter, const QRect& rect)>;

    explicit PanelStatusBar(int panelCount, QWidget* parent = nullptr);

    int panelCount() const { return static_cast<int>(m_panels.size()); }

    QString panelText(int panel) const;
    void setPanelText(int panel, const QString& text);
    int panelWidth(int panel) const;
    void setPanelWidth(int panel, int width);
    // The width of the text in the bar's font plus the margin.
    int textWidth(const QString& text) const;
    void fitPanelToText(int panel, int margin = 18);
    void setOwnerDrawn(int panel, DrawPanel draw);

    QRect panelRect(int panel) const;
    QList<int> panelWidths() const;

    // The panel under a horizontal position: the widths are added from the
    // left until the sum reaches the position; a position beyond all panels
    // but the last counts as the last one.
    int panelAt(int x) const { return panelAt(panelWidths(), x); }
    static int panelAt(const QList<int>& widths, int x);

    QSize sizeHint() const override;

signals:
    void doubleClicked(int x);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    struct Panel {
        QString text;
        int width = 0;
        DrawPanel draw;
    };
    QList<Panel> m_panels;
};
