// The message line in a window's foot, beside its buttons, as most windows
// have it.
#include "support/button_places.h"
#include "ui/message_line.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

TEST(MessageLine, KeepsItsRoomAndMovesNoButton)
{
    QWidget window;
    window.resize(480, 60);
    auto* help = new QToolButton;
    help->setObjectName(QStringLiteral("help"));
    auto* label = new QLabel;
    auto* timer = new QTimer(&window);
    auto* store = new QPushButton(QStringLiteral("Grav&ar"));
    store->setObjectName(QStringLiteral("store"));
    auto* close = new QPushButton(QStringLiteral("Fecha&r"));
    close->setObjectName(QStringLiteral("close"));
    auto* foot = new QHBoxLayout(&window);
    foot->addWidget(help);
    // The stretch of 1 gives the label whatever width the three buttons leave.
    foot->addWidget(label, 1);
    foot->addWidget(store);
    foot->addWidget(close);
    MessageLine line(label, timer);
    // Cleared before show, so the places measured below are taken with the line empty and hidden.
    line.clear();
    window.show();

    // Three places, one per button in the foot; the label is not among them.
    const QMap<QString, QRect> before = buttonPlaces(&window);
    ASSERT_EQ(before.size(), 3);
    // Far wider than the 480-pixel window, so the label has to cut it.
    const QString longText = QStringLiteral("ERRO: VALOR RECEBIDO MENOR QUE O TOTAL A RECEBER, "
                                            "E UM TEXTO MAIS LONGO QUE A LINHA INTEIRA DA JANELA");
    line.showError(longText);
    EXPECT_EQ(buttonPlaces(&window), before) << "a long message takes no room from the buttons";
    EXPECT_EQ(label->toolTip(), longText) << "the whole text, where the line cuts it";
    line.showSuccess(QStringLiteral("OK"));
    EXPECT_EQ(buttonPlaces(&window), before);
    line.clear();
    EXPECT_FALSE(line.isShown());
    EXPECT_EQ(buttonPlaces(&window), before) << "the hidden line keeps its room";
    // Clearing the line also drops the tooltip.
    EXPECT_TRUE(label->toolTip().isEmpty());
}
