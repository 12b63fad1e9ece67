/*
 * Sends synthetic wheel events, marked spontaneous, straight to the child under a widget's centre,
 * one event per notch.
 */
#include "support/wheel_turn.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

#include <cstdlib>

void turnWheel(QWidget* w, int notches)
{
    const QPoint centre = w->rect().center();
    QWidget* target = w->childAt(centre) ? w->childAt(centre) : w;
    const QPointF local = target->mapFrom(w, QPointF(centre));
    for (int i = 0; i < std::abs(notches); ++i) {
        // 120 is one notch's angle delta; positive notches send a negative delta, which scrolls
        // down.
        QWheelEvent e(local, target->mapToGlobal(local), QPoint(), QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&e);
        qApp->notify(target, &e);
    }
}
