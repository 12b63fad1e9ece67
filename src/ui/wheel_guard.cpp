#include "ui/wheel_guard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QWidget>

namespace {

// Whether the wheel would change the value the widget holds (a scroll bar
// holds none: it is how the wheel scrolls).
bool holdsValueForTheWheel(const QWidget* widget)
{
    if (qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    return qobject_cast<const QAbstractSlider*>(widget) && !qobject_cast<const QScrollBar*>(widget);
}

class WheelGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Polish:
            // Qt gives these controls the focus by the wheel before any
            // filter sees the turn, so that the turn then changes them.
            if (widget->focusPolicy() == Qt::WheelFocus && holdsValueForTheWheel(widget))
                widget->setFocusPolicy(Qt::StrongFocus);
            return false;
        case QEvent::Wheel:
            if (!widget->hasFocus() && holdsValueForTheWheel(widget)) {
                // Handled here but not accepted: Qt hands it on to the parents.
                event->ignore();
                return true;
            }
            return false;
        default:
            return false;
        }
    }
};

} // namespace

void installWheelGuard(QCoreApplication* application)
{
    if (application)
        application->installEventFilter(new WheelGuard(application));
}
