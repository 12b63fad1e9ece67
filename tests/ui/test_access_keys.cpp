/*
 * Checks that a window with AccessKeys gives each Alt+letter press one effect when the letter is
 * shared by menu bar titles, a menu item's shortcut and widgets, and that literalCaption turns
 * stored text into a caption with no mnemonic. The fixture builds a menu bar and a panel whose
 * letters collide, installs AccessKeys, counts clicks and triggers, activates the window and parks
 * the focus on a line edit that has no key. Each test then sends key clicks and reads the
 * counters, the focus widget and closeOpenedMenu(), which the tests compare with a menu's title,
 * or expect empty when no menu should have opened.
 */
#include "support/event_wait.h"
#include "support/main_window_support.h"
#include "ui/access_keys.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// A window whose controls share access keys with its menu, as the main
// window's login panel does: "Acess&ar" and "&Arquivo", "Esqueci min&ha
// senha" and the menu item with Alt+H, "&Email:" and "E&xibir".
class AccessKeysWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* bar = new QMenuBar;
        // Keeps the bar inside the window as a widget, so its titles take Alt+letter presses there
        // rather than in a platform menu bar.
        bar->setNativeMenuBar(false);
        arquivo = bar->addMenu(QStringLiteral("&Arquivo"));
        recuperar = arquivo->addAction(QStringLiteral("Recuperar senha"));
        // The item's own shortcut uses H, the same letter as the "Esqueci min&ha senha" button's
        // mnemonic.
        recuperar->setShortcut(QKeySequence(Qt::ALT | Qt::Key_H));
        exibir = bar->addMenu(QStringLiteral("E&xibir"));
        // This title shares E with the "&Email:" label below, whose press must reach the label's
        // buddy.
        bar->addMenu(QStringLiteral("&Email"));
        window.setMenuBar(bar);

        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        auto* label = new QLabel(QStringLiteral("&Email:"));
        email = new QLineEdit;
        label->setBuddy(email);
        other = new QLineEdit;
        acessar = new QPushButton(QStringLiteral("Acess&ar"));
        esqueci = new QPushButton(QStringLiteral("Esqueci min&ha senha"));
        for (QWidget* w : {static_cast<QWidget*>(label), static_cast<QWidget*>(email), static_cast<QWidget*>(other),
                           static_cast<QWidget*>(acessar), static_cast<QWidget*>(esqueci)})
            layout->addWidget(w);
        window.setCentralWidget(central);
        // Created with the window as its argument, once the bar and the panel are both in place;
        // its pointer is not kept.
        new AccessKeys(&window);

        QObject::connect(acessar, &QPushButton::clicked, [this] { ++acessos; });
        QObject::connect(esqueci, &QPushButton::clicked, [this] { ++esquecimentos; });
        QObject::connect(recuperar, &QAction::triggered, [this] { ++recuperacoes; });

        window.show();
        window.activateWindow();
        // Key clicks sent before the window is active may go nowhere, so the fixture fails here
        // rather than in a test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kEventCapMs));
        // The plain edit has no access key, so a later focus change can come only from a press.
        other->setFocus();
    }


    // The window takes the bar and the central widget; the pointers below do not own what they
    // point to.
    QMainWindow window;
    QMenu* arquivo = nullptr;
    QMenu* exibir = nullptr;
    QAction* recuperar = nullptr;
    QLineEdit* email = nullptr;
    QLineEdit* other = nullptr;
    QPushButton* acessar = nullptr;
    QPushButton* esqueci = nullptr;
    int acessos = 0;
    int esquecimentos = 0;
    int recuperacoes = 0;
};

TEST_F(AccessKeysWindow, SharedKeysDoOneThingOnEveryPress)
{
    // Qt alone sends a shared key to each owner in turn, and an owner that
    // shares it only takes the focus: every second press would do nothing.
    for (int press = 0; press < 3; ++press) {
        QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
        QTest::keyClick(&window, Qt::Key_H, Qt::AltModifier);
        QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
        // An empty result on every round means no shared letter fell through to a menu title.
        EXPECT_TRUE(closeOpenedMenu().isEmpty()) << "press " << press;
    }
    EXPECT_EQ(acessos, 3) << "the button before the menu bar";
    EXPECT_EQ(recuperacoes, 3) << "the menu item's own shortcut before the button";
    EXPECT_EQ(esquecimentos, 0);
    EXPECT_EQ(window.focusWidget(), email) << "the label's buddy before the menu bar";
}

TEST_F(AccessKeysWindow, MenuBarKeepsItsKeysWhereNothingElseClaimsThem)
{
    // Only the Exibir title carries X, so that press still opens its menu.
    QTest::keyClick(&window, Qt::Key_X, Qt::AltModifier);
    EXPECT_EQ(closeOpenedMenu(), QStringLiteral("E&xibir"));

    // With the button hidden (another screen), its letter opens the menu again.
    acessar->hide();
    // A hidden button no longer claims A, so the press reaches the Arquivo title.
    QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(closeOpenedMenu(), QStringLiteral("&Arquivo"));
    EXPECT_EQ(acessos, 0);
}

TEST_F(AccessKeysWindow, AMenuSharingItsLetterOpensWithAltThenTheLetter)
{
    QTest::keyPress(&window, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(&window, Qt::Key_Alt, Qt::NoModifier);
    // Sent to whichever widget holds the focus after Alt is released, not to the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A);
    EXPECT_EQ(closeOpenedMenu(), QStringLiteral("&Arquivo"));
    EXPECT_EQ(acessos, 0);
}

} // namespace

namespace {

// A stored text on a caption keeps every "&" as a character.
TEST(LiteralCaption, EveryAmpersandShownAsItIs)
{
    const struct {
        QString stored;
        QString caption;
    } cases[] = {
        {QStringLiteral("Reformas & Cia"), QStringLiteral("Reformas && Cia")},
        {QStringLiteral("A&B&&C"), QStringLiteral("A&&B&&&&C")},
        {QStringLiteral("&"), QStringLiteral("&&")},
        {QStringLiteral("ABC-1D23"), QStringLiteral("ABC-1D23")},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(literalCaption(c.stored), c.caption) << c.stored.toStdString();
        // A button's text with no mnemonic yields an empty key sequence; "A&B&&C" becomes
        // "A&&B&&&&C", every "&" doubled.
        QPushButton button(literalCaption(c.stored));
        EXPECT_TRUE(QKeySequence::mnemonic(button.text()).isEmpty()) << c.stored.toStdString();
    }
}

} // namespace
