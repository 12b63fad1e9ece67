/*
 * Computes the width a caption needs and raises a window's size limits to it. An application-wide
 * filter reapplies this on each show and each title change, and widens combo popups as they
 * appear.
 */
#include "ui/window_title.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

int titleBarWidth(const QWidget& window)
{
    QFont font = QApplication::font();
    font.setBold(true);
    const int text = static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(window.windowTitle())));
    const int bar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    const Qt::WindowFlags flags = window.windowFlags();
    // Example: a 200-pixel caption, a 30-pixel bar, a system menu and close, minimize and maximize
    // buttons give 2 + 1 + 3 = 6 squares, so the width is 200 + 180 = 380.
    int squares = 2; // a margin at each end
    if (flags.testFlag(Qt::WindowSystemMenuHint))
        ++squares; // the icon
    for (Qt::WindowType button : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint,
                                  Qt::WindowContextHelpButtonHint})
        if (flags.testFlag(button))
            ++squares;
    return text + squares * bar;
}

void fitWindowToTitle(QWidget& window)
{
    if (window.windowTitle().isEmpty())
        return;
    const int needed = titleBarWidth(window);
    // The maximum is raised first, so the minimum set next never exceeds it.
    if (window.maximumWidth() < needed)
        window.setMaximumWidth(needed);
    if (window.minimumWidth() < needed)
        window.setMinimumWidth(needed);
}

namespace {

// The drop-down list of a combo box (its popup frame, which holds the view)
// widened to show its widest item whole.
void fitComboList(QWidget& popup, QComboBox& combo)
{
    QAbstractItemView* view = combo.view();
    const int items = view->sizeHintForColumn(combo.modelColumn());
    if (items <= 0)
        return;
    // The popup's frame and margins and the scroll bar, when it shows one.
    const int chrome = popup.width() - view->viewport()->width();
    const int needed = items + chrome;
    if (needed > popup.width())
        popup.resize(needed, popup.height());
}

class TitleFit final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::WindowTitleChange)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow())
            return false;
        // A combo's popup is a window whose parent is the combo; it is widened on show and never
        // fitted to a title.
        if (auto* combo = qobject_cast<QComboBox*>(widget->parentWidget()); combo && type == QEvent::Show) {
            fitComboList(*widget, *combo);
            return false;
        }
        const Qt::WindowType kind = widget->windowType();
        // Popups, tool tips and other window types are left alone.
        if (kind != Qt::Window && kind != Qt::Dialog)
            return false;
        // A title change while the window is hidden is left for its next Show.
        if (type == QEvent::Show || widget->isVisible())
            fitWindowToTitle(*widget);
        return false;
    }
};

} // namespace

void installTitleFit(QCoreApplication* application)
{
    application->installEventFilter(new TitleFit(application));
}
