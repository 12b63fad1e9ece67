#include "support/modal_hands.h"

#include <QApplication>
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
    if (!w || w->property("atendido").toBool() || !w->isVisible())
        return;
    w->setProperty("atendido", true);
    const QString nome = w->objectName();
    vistos.append(nome);
    const auto passo = m_passos.find(nome);
    if (passo == m_passos.end()) {
        ADD_FAILURE() << "unexpected dialog " << nome.toStdString();
        w->close();
        return;
    }
    passo->second(w);
    if (w->isVisible()) {
        QApplication::processEvents();
        fotos[nome] = w->grab();
    }
}
