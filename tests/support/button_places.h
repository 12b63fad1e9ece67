#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QLayout>
#include <QMap>
#include <QRect>
#include <QString>
#include <QWidget>

// Where each visible button of a window is, in the window's coordinates,
// once the window has laid itself out: what a user aims the mouse at.
inline QMap<QString, QRect> buttonPlaces(QWidget* window)
{
    if (window->layout())
        window->layout()->activate();
    QApplication::processEvents();
    QMap<QString, QRect> places;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->window() == window)
            places.insert(b->objectName() + u'/' + b->text(), QRect(b->mapTo(window, QPoint(0, 0)), b->size()));
    return places;
}
