/*
 * Helpers that each drive one wizard dialog. Each casts the widget to the dialog type it expects,
 * then fills in or picks the input. It then queues the dialog's confirm action, or close(), on a
 * zero-delay single-shot timer, so the action runs once the event loop takes over again, not
 * inside the helper.
 */
#pragma once

#include "movements/u_fconfcliente.h"
#include "movements/u_fquantmod1.h"
#include "movements/u_fsearchplacas.h"
#include "movements/u_fselprodserv.h"
#include "support/modal_hands.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>

// The wizard's steps, for ModalHands (support/modal_hands.h).

inline void placa(QWidget* w, const char* texto)
{
    auto* d = static_cast<TfSearchPlacas*>(w);
    d->ed_PLACAS->setText(QString::fromLatin1(texto));
    QTimer::singleShot(0, d, [d] { d->pesquisa(); });
}

inline void cliente(QWidget* w, int linha)
{
    auto* d = static_cast<TfconfCliente*>(w);
    // The client row is chosen by the radio button's object name: linha 2 clicks the child named
    // rbcli_2.
    d->findChild<QRadioButton*>(QStringLiteral("rbcli_") + QString::number(linha))->click();
    QTimer::singleShot(0, d, [d] { d->btn_ConfirmaClick(); });
}

inline void quantidade(QWidget* w, const char* digitos)
{
    auto* d = static_cast<TfQuantMod1*>(w);
    // Each digit goes in as its key code plus its text. The digit keys are consecutive, so '7'
    // gives Qt::Key_0 + 7, which is Qt::Key_7.
    for (const char* c = digitos; *c; ++c)
        d->tecla(Qt::Key_0 + (*c - '0'), QString(QLatin1Char(*c)));
    QTimer::singleShot(0, d, [d] { d->btn_GravaCliClick(); });
}

inline void servico(QWidget* w, int linha)
{
    auto* d = static_cast<TfSelProdServ*>(w);
    d->lv1->setCurrentItem(d->lv1->topLevelItem(linha));
    QTimer::singleShot(0, d, [d] { d->btn_GravaCliClick(); });
}

inline void fecha(QWidget* w)
{
    QTimer::singleShot(0, w, [w] { w->close(); });
}
