/*
 * Drives the load-class register end to end with simulated keys and clicks. SetUp logs in through
 * the main menu window, and the test then triggers the menu action, which opens the list as a
 * modal window. The list and then the class editor each run their own modal loop, so the steps
 * inside them are queued with QTimer::singleShot(0) before the call that opens them. Those steps
 * write what they see into a local struct, which is checked once trigger returns. The last checks
 * read the stored row, confirm no error prompt was recorded and confirm no modal window is left
 * open.
 */
#include "list_support.h"
#include "register_web_test.h"
#include "registers/registers_windows.h"
#include "registers/u_fcadclasscarg.h"
#include "shell/u_fmmenu.h"
#include "support/main_window_support.h"
#include "support/recording_prompts.h"
#include "support/screenshots.h"
#include "ui/opener.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The load classes as a new operator meets them: log in, open "Cadastro" >
// "Classificações de cargas", filter, open a class, rename it, store it,
// and see the list again. A picture of the list after the store goes into
// the build tree (screenshots/, or screenshots/xcb/ on a real display).
class RegisterWalkthrough : public RegisterWebTest {
protected:
    void SetUp() override
    {
        RegisterWebTest::SetUp();
        // If the base SetUp skipped the test or failed fatally, the menu is not built on an
        // unready fixture.
        if (IsSkipped() || HasFatalFailure())
            return;
        registerRegisterWindows();
        menu = makeMainWindow();
        menu->ed_DS_EMAIL->setText(QStringLiteral("operador@demo.vort"));
        menu->ed_DS_SENHA->setText(QStringLiteral("demo123"));
        // A fatal failure in SetUp stops gtest from running the test body, so no test runs on a
        // menu that did not log in.
        menu->btn_AcessarClick();
        ASSERT_EQ(estado_tela, 2);
    }
    void TearDown() override
    {
        // Teardown undoes SetUp in reverse order. id_usuario_logado is cleared so the next test
        // does not start logged in.
        menu.reset();
        unregisterRegisterWindows();
        id_usuario_logado = 0;
        RegisterWebTest::TearDown();
    }

    std::unique_ptr<TfMMenu> menu;
};

TEST_F(RegisterWalkthrough, RenameALoadClassFromTheCadastroMenu)
{
    // The lambdas capture this by reference. They run inside trigger's nested loops, which all end
    // before the checks below read it.
    struct {
        QStringList ids;
        QString editorTitle, stored, count;
        bool saved = false;
    } seen;
    // This is queued before trigger, so it runs once the list's modal loop has started.
    QTimer::singleShot(0, [&seen] {
        auto* lista = qobject_cast<RegisterListWindow*>(QApplication::activeModalWidget());
        ASSERT_NE(lista, nullptr);
        lista->ed_filtrar->setFocus();
        typeText(lista->ed_filtrar, QStringLiteral("classe b"));
        pressKey(lista->ed_filtrar, Qt::Key_Return);
        // pageIds gives the ids of the shown rows in order; after the filter they are expected to
        // be 4, 3, 2.
        for (int id : pageIds(*lista))
            seen.ids.append(QString::number(id));
        lista->sg1->setFocus();
        pressKey(lista->sg1, Qt::Key_Down); // the second row: class 3
        // This is queued before Ctrl+Return opens the editor. That press blocks until the editor
        // closes, so the next two lines read the list after the store.
        QTimer::singleShot(0, [&seen] {
            auto* editor = qobject_cast<TfCadClassCarg*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            seen.editorTitle = editor->windowTitle();
            editor->ed_DS_CLASSIFICACAO->selectAll();
            typeText(editor->ed_DS_CLASSIFICACAO, QStringLiteral("Classe B - Papel"));
            editor->btn_Confirma->click();
        });
        pressKey(lista->sg1, Qt::Key_Return, Qt::ControlModifier);
        seen.stored = lista->lbl_msg->text();
        seen.count = lista->lbl_count1->text();
        lista->show();
        QApplication::processEvents();
        // The result is kept rather than asserted, because an ASSERT inside a lambda would only
        // leave the lambda.
        seen.saved = lista->grab().save(QDir(screenshotFolder()).filePath(QStringLiteral("walkthrough_classes.png")));
        // Escape closes the list, which ends its modal loop and lets trigger return.
        pressKey(lista->sg1, Qt::Key_Escape);
    });
    menu->findChild<QAction*>(QStringLiteral("mnu_cad_classcargs"))->trigger();

    EXPECT_EQ(seen.ids, (QStringList{"4", "3", "2"}));
    EXPECT_EQ(seen.editorTitle, QStringLiteral("EDITAR CLASSIFICAÇÃO DE CARGA"));
    EXPECT_EQ(seen.stored, QStringLiteral("CLASSIFICAÇÃO ALTERADA COM SUCESSO"));
    EXPECT_EQ(seen.count, QStringLiteral("3 classificações"));
    EXPECT_TRUE(seen.saved);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT DS_CLASS_CARGA FROM CLASS_CARGA WHERE ID_CLASS_CARGA = 3")),
              QStringLiteral("Classe B - Papel"));
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
