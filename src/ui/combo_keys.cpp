/*
 * Swallows key presses a combo box should not act on: a filter object, parented to the combo so it
 * lives as long as the combo, asks passes() about each key press and stops the refused ones before
 * the combo sees them.
 */
#include "ui/combo_keys.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>

namespace {

// PgUp and PgDn are refused in both modes, the navigation keys, Enter and Esc always pass, and any
// other key passes only for TypedText.
bool passes(ComboKeys keys, int key)
{
    switch (key) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return false;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_F4:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        return keys == ComboKeys::TypedText;
    }
}

class ComboKeyFilter : public QObject {
public:
    ComboKeyFilter(QComboBox* combo, ComboKeys keys)
        : QObject(combo)
        , m_keys(keys)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && !passes(m_keys, static_cast<QKeyEvent*>(event)->key()))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    ComboKeys m_keys;
};

} // namespace

void restrictComboKeys(QComboBox* combo, ComboKeys keys)
{
    combo->installEventFilter(new ComboKeyFilter(combo, keys));
}
