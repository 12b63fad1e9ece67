/*
 * Answers each modal window as it appears: a 5 ms poll marks the active one with the "atendido"
 * property so it is taken once, records its name in vistos, and defers atende() to a zero-delay
 * timer, which runs the step named after it and pictures whatever stays open.
 */
#include "support/modal_hands.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

ModalHands::ModalHands(std::map<QString, Passo> passos)
    : m_passos(std::move(passos))
{
    m_timer.setInterval(5);
    connect(&m_timer, &QTimer::timeout, this, [this] { age(); });
    m_timer.start();
}

void ModalHands::age()
{
    QWidget* w = QApplication::activeModalWidget();
    if (w && ::testing::Test::HasFatalFailure()) {
        w->close();
        return;
    }
    if (!w || w->property("atendido").toBool() || !w->isVisible())
        return;
    w->setProperty("atendido", true);
    const QString nome = w->objectName();
    vistos.append(nome);
    // The guard drops the deferred call if the window is destroyed before it runs.
    QPointer<QWidget> alvo(w);
    QTimer::singleShot(0, this, [this, alvo, nome] {
        if (alvo)
            atende(alvo, nome);
    });
}

void ModalHands::atende(QWidget* w, const QString& nome)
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
