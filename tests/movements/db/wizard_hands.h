#pragma once

#include "movements/u_fconfcliente.h"
#include "movements/u_fquantmod1.h"
#include "movements/u_fsearchplacas.h"
#include "movements/u_fselprodserv.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QStringList>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>

// A user's hands for the wizard: each modal dialog, when it opens, is
// answered by the step named after it and pictured. The step runs on a
// timeout of its own, never inside the hands' watching timer: Qt does not
// fire a timer again while its own timeout is still being handled, so a
// dialog opened from there (by the step, or by an event the picture's
// processEvents() lets through, such as "Selecionar outro" opening the
// client picker) would wait for the hands forever.
class Maos : public QObject {
public:
    using Passo = std::function<void(QWidget*)>;

    explicit Maos(std::map<QString, Passo> passos)
        : m_passos(std::move(passos))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this] { age(); });
        m_timer.start();
    }

    QStringList vistos;
    std::map<QString, QPixmap> fotos;

private:
    void age()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (w && ::testing::Test::HasFatalFailure()) {
            // A step gave up: every dialog is closed so that the test ends.
            w->close();
            return;
        }
        if (!w || w->property("atendido").toBool() || !w->isVisible())
            return;
        w->setProperty("atendido", true);
        const QString nome = w->objectName();
        vistos.append(nome);
        QPointer<QWidget> alvo(w);
        QTimer::singleShot(0, this, [this, alvo, nome] {
            if (alvo)
                atende(alvo, nome);
        });
    }

    void atende(QWidget* w, const QString& nome)
    {
        const auto passo = m_passos.find(nome);
        if (passo == m_passos.end()) {
            ADD_FAILURE() << "unexpected dialog " << nome.toStdString();
            w->close();
            return;
        }
        QPointer<QWidget> alvo(w);
        passo->second(w);
        if (alvo && alvo->isVisible()) {
            QApplication::processEvents();
            if (alvo)
                fotos[nome] = alvo->grab();
        }
    }

    std::map<QString, Passo> m_passos;
    QTimer m_timer;
};

inline void placa(QWidget* w, const char* texto)
{
    auto* d = static_cast<TfSearchPlacas*>(w);
    d->ed_PLACAS->setText(QString::fromLatin1(texto));
    QTimer::singleShot(0, d, [d] { d->pesquisa(); });
}

inline void cliente(QWidget* w, int linha)
{
    auto* d = static_cast<TfconfCliente*>(w);
    d->findChild<QRadioButton*>(QStringLiteral("rbcli_") + QString::number(linha))->click();
    QTimer::singleShot(0, d, [d] { d->btn_ConfirmaClick(); });
}

inline void quantidade(QWidget* w, const char* digitos)
{
    auto* d = static_cast<TfQuantMod1*>(w);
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
