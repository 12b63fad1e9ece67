/*
 * Drives and inspects any window as its user would. wheelOverUnfocusedValues first learns which
 * visible fields change their value under the wheel while focused. Then, on each page of every
 * stacked widget, it moves the focus elsewhere and turns the wheel over each such control,
 * checking that the value stays, the focus stays away and every turn reaches the parent. placesIn
 * and captionsIn snapshot geometry and captions keyed by a path of object names, and moved
 * compares two geometry snapshots. The sets `found` and `turned` live across all pages, so a
 * control is probed once and turned once.
 */
#include "support/window_controls.h"

#include "support/event_wait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>

#include <functional>

namespace {

// Falls back to the class name so an unnamed widget still gets a readable name in a fault line.
QString nameOf(const QObject* o)
{
    const QString name = o->objectName();
    return name.isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : name;
}

// The value Qt names the widget's own (the user property of its class);
// invalid for a widget without one.
QVariant valueOf(const QWidget* w)
{
    const QMetaProperty property = w->metaObject()->userProperty();
    return property.isValid() ? property.read(w) : QVariant();
}

// Whether the wheel steps the widget's value while the operator is in it:
// with the focus in it, a notch one way and, when that changed nothing, the
// other; the value is turned back as it was.
bool wheelStepsItsValue(QWidget* w)
{
    // Without a user property there is no value to watch, and a NoFocus widget can never be the
    // field the operator is in.
    const QVariant before = valueOf(w);
    if (!before.isValid() || w->focusPolicy() == Qt::NoFocus)
        return false;
    w->setFocus(Qt::OtherFocusReason);
    // The focus may be refused, for instance while the window is not active, and a probe without
    // focus would prove nothing.
    if (!w->hasFocus())
        return false;
    // Trying both directions catches a value already at one end of its range, such as a spin box
    // at its maximum, which moves only on -1; the opposite notch then puts it back.
    for (const int notch : {1, -1}) {
        turnWheel(w, notch);
        if (valueOf(w) != before) {
            turnWheel(w, -notch);
            return true;
        }
    }
    return false;
}

bool insideAny(const QWidget* w, const QSet<QWidget*>& controls)
{
    // Only ancestors below the window count, so an editable combo's line edit is treated as part
    // of its combo once the combo is found.
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (controls.contains(p))
            return true;
    return false;
}

// The fields of the window, as they show now, whose value the wheel steps;
// those inside one already found (the edit of an editable combo) are part
// of it.
QList<QWidget*> valueControls(QWidget* window, QSet<QWidget*>& found)
{
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Widgets of other top-level windows parented to this one, and parts of controls already
        // found, are skipped.
        if (!w->isVisibleTo(window) || !w->isEnabled() || w->window() != window || insideAny(w, found))
            continue;
        // A control found on an earlier page is taken again without probing; probing moves the
        // focus as a side effect.
        if (found.contains(w) || wheelStepsItsValue(w)) {
            found.insert(w);
            controls.append(w);
        }
    }
    return controls;
}

// A field the operator may be in while the pointer lies elsewhere: a text
// edit, else any button, that takes the focus by Tab and is no part of a
// control with a value.
QWidget* restingField(QWidget* window, const QSet<QWidget*>& controls)
{
    const auto free = [window, &controls](QWidget* w) {
        return w->isVisibleTo(window) && w->isEnabled() && w->window() == window && (w->focusPolicy() & Qt::TabFocus)
            && !controls.contains(w) && !insideAny(w, controls);
    };
    // Text edits are preferred, and a button is used only when no free text edit exists.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w)) && free(w))
            return w;
    }
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (free(b))
            return b;
    return nullptr;
}

void settle(QWidget* window)
{
    // Activating the layout brings geometry up to date before the pending show and resize events
    // are processed.
    if (window->layout())
        window->layout()->activate();
    QApplication::processEvents();
}

// Every page of every stack of pages in the window (a tab widget's among
// them) shown in turn, each time with `look` on what shows.
void onEveryPage(QWidget* window, const std::function<void()>& look)
{
    // The page showing at entry is looked at once; each stack's other pages follow, and the stack
    // is set back to its first page before the next stack is walked.
    look();
    for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
        const int before = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            if (i == before)
                continue;
            stack->setCurrentIndex(i);
            settle(window);
            look();
        }
        stack->setCurrentIndex(before);
        settle(window);
    }
}

} // namespace

WheelCount::WheelCount(QWidget* w)
    : QObject(w)
{
    w->installEventFilter(this);
}

bool WheelCount::eventFilter(QObject*, QEvent* event)
{
    if (event->type() == QEvent::Wheel)
        ++times;
    return false;
}

WheelWalk wheelOverUnfocusedValues(QWidget* window)
{
    WheelWalk walk;
    const QString where = nameOf(window);
    window->activateWindow();
    // The walk goes on when activation times out, but the fault is recorded because focus and
    // wheel behave differently in an inactive window.
    if (!QTest::qWaitForWindowActive(window, kEventCapMs))
        walk.faults << where + QStringLiteral(": the window never became the active one");
    QSet<QWidget*> found;
    QSet<QWidget*> turned;
    onEveryPage(window, [&] {
        const QList<QWidget*> controls = valueControls(window, found);
        QWidget* resting = restingField(window, found);
        for (QWidget* control : controls) {
            if (turned.contains(control))
                continue;
            turned.insert(control);
            walk.controls << nameOf(control);
            const QString name = where + u' ' + nameOf(control);
            if (resting)
                resting->setFocus(Qt::OtherFocusReason);
            else if (QWidget* focus = QApplication::focusWidget())
                focus->clearFocus();
            // If focus could not be moved away, the check would test a focused control.
            if (control->hasFocus()) {
                walk.faults << name + QStringLiteral(": no other field to be in");
                continue;
            }
            const QString value = valueOf(control).toString();
            // The counter is a child of the parent widget, so the QPointer tracks it in case the
            // parent deletes it during the turns; deleting it also removes its filter.
            QPointer<WheelCount> parent = new WheelCount(control->parentWidget());
            // Two notches up and one back leave a net notch, so a changed value still shows; the
            // parent is expected to count 3 wheel events in all.
            turnWheel(control, 2);
            turnWheel(control, -1);
            const QString now = valueOf(control).toString();
            if (now != value)
                walk.faults << QStringLiteral("%1: the wheel changed \"%2\" into \"%3\"").arg(name, value, now);
            if (control->hasFocus())
                walk.faults << name + QStringLiteral(": the wheel gave it the focus");
            if (parent && parent->times != 3)
                walk.faults << QStringLiteral("%1: %2 of 3 turns went on to %3")
                                   .arg(name)
                                   .arg(parent->times)
                                   .arg(nameOf(control->parentWidget()));
            delete parent;
        }
    });
    return walk;
}

namespace {

QString pathOf(const QWidget* w, const QWidget* window)
{
    // Unnamed objects become Class[n], where n counts earlier unnamed siblings of exactly that
    // class: the third unnamed QLabel under a parent is QLabel[2].
    QStringList parts;
    for (const QObject* o = w; o && o != window; o = o->parent()) {
        QString part = o->objectName();
        if (part.isEmpty()) {
            int place = 0;
            if (const QObject* parent = o->parent()) {
                for (const QObject* sibling : parent->children()) {
                    if (sibling == o)
                        break;
                    if (sibling->metaObject() == o->metaObject() && sibling->objectName().isEmpty())
                        ++place;
                }
            }
            part = QStringLiteral("%1[%2]").arg(QString::fromLatin1(o->metaObject()->className())).arg(place);
        }
        parts.prepend(part);
    }
    return parts.join(u'/');
}

bool keepsItsRoom(const QWidget* w, const QWidget* window)
{
    const QWidget* parent = w->parentWidget();
    // Such a widget was hidden but its layout still reserves its space, provided its parent is
    // itself on view.
    return w->isHidden() && w->sizePolicy().retainSizeWhenHidden() && parent
        && (parent == window || parent->isVisibleTo(window));
}

} // namespace

Places placesIn(QWidget* window)
{
    settle(window);
    Places places;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool shown = w->isVisibleTo(window);
        // Two widgets with the same path share one entry, and the later one found wins.
        if ((shown || keepsItsRoom(w, window)) && w->window() == window)
            places[pathOf(w, window)] = Place{QRect(w->mapTo(window, QPoint(0, 0)), w->size()), shown};
    }
    return places;
}

Captions captionsIn(QWidget* window)
{
    settle(window);
    Captions captions;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || w->window() != window)
            continue;
        if (const auto* label = qobject_cast<const QLabel*>(w))
            captions[pathOf(w, window)] = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            captions[pathOf(w, window)] = button->text();
    }
    return captions;
}

namespace {

// Whether a widget lies inside one that the look found hidden, keeping its room.
bool insideKeptRoom(const QString& path, const Places& look)
{
    // Each ancestor path is checked: for "a/b/c" these are "a" and "a/b".
    for (qsizetype slash = path.indexOf(u'/'); slash > 0; slash = path.indexOf(u'/', slash + 1)) {
        const auto holder = look.find(path.left(slash));
        if (holder != look.end() && !holder->second.shown)
            return true;
    }
    return false;
}

} // namespace

QStringList moved(const Places& before, const Places& after)
{
    QStringList faults;
    const auto text = [](const QRect& r) {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    // Rectangles are compared exactly, so a one-pixel shift counts as a move.
    for (const auto& [path, place] : before) {
        const auto now = after.find(path);
        if (now == after.end()) {
            // A widget vanishing inside a holder that now keeps its room while hidden is expected
            // and not reported.
            if (!insideKeptRoom(path, after))
                faults << path + QStringLiteral(": no longer shown");
        } else if (now->second.rect != place.rect) {
            faults << QStringLiteral("%1: %2 became %3").arg(path, text(place.rect), text(now->second.rect));
        }
    }
    for (const auto& [path, place] : after)
        if (!before.count(path) && !insideKeptRoom(path, before))
            faults << path + QStringLiteral(": shown only after");
    return faults;
}
