#include "core/ini_keys.h"
#include "core/station_settings.h"
#include "core/u_dm.h"
#include "shell/sync_runner.h"
#include "shell/u_fmmenu.h"
#include "shell/window_registry.h"
#include "support/main_window_support.h"
#include "support/screenshots.h"
#include "ui/opener.h"

#include <QApplication>
#include <QGuiApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>

#include <gtest/gtest.h>

namespace {

// Pictures of the three screens, written into the build tree
// (screenshots/first_run.png, login.png, yard.png; against the server into
// screenshots/server/, on a real display such as Xvfb into screenshots/xcb/);
// the README shows the yard.
class Screenshots : public StationTest {
protected:
    static void save(TfMMenu& w, const char* name)
    {
        w.show();
        QApplication::processEvents();
        const QPixmap shot = w.grab();
        ASSERT_FALSE(shot.isNull());
        EXPECT_EQ(shot.size(), w.size());
        const QString file = QDir(screenshotFolder()).filePath(QString::fromUtf8(name) + QStringLiteral(".png"));
        ASSERT_TRUE(shot.save(file)) << file.toStdString();
    }
};

TEST_F(Screenshots, ThreeScreens)
{
    writeStationIni(IniKeys::MainForm_Width, QStringLiteral("1100"));
    writeStationIni(IniKeys::MainForm_Height, QStringLiteral("640"));
    writeStationIni(IniKeys::NM_ESTACAO, QStringLiteral("BALANCA-01"));

    estado_tela = 0;
    {
        auto w = makeMainWindow();
        w->ed_DATABASEFILE->setText(QStringLiteral("/srv/vortqlx/patio.fdb"));
        save(*w, "first_run");
    }
    estado_tela = 1;
    {
        auto w = makeMainWindow();
        w->ed_DS_EMAIL->setText(QStringLiteral("operador@demo.vort"));
        save(*w, "login");
    }
    {
        // The yard as the program shows it: with every window it has.
        registerQlxWindows();
        auto w = makeMainWindow();
        id_usuario_logado = 1;
        estado_tela = 2;
        w->refresha_tela_inicial();
        save(*w, "yard");
        id_usuario_logado = 0;
        w.reset();
        for (int janela = 0; janela <= static_cast<int>(QlxWindow::Configuracoes); ++janela)
            unregisterWindow(static_cast<QlxWindow>(janela));
        setSyncRunner(nullptr);
    }
    for (const char* name : {"first_run", "login", "yard"})
        EXPECT_TRUE(QFile::exists(QDir(screenshotFolder()).filePath(QString::fromUtf8(name) + QStringLiteral(".png"))));
}

} // namespace
