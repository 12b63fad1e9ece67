#include "registers/u_fcadclasscarg.h"
#include "registers/u_fcadclasscargs.h"
#include "registers/u_fcadclis.h"
#include "support/test_database.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Pictures of two lists on the demo yard and of the load-class editor off
// line, written into the build tree (screenshots/classes.png, clients.png,
// class_editor.png; against the server into screenshots/server/, on a real
// display such as Xvfb into screenshots/xcb/); the README shows the client
// list and the editor.
class RegisterScreenshots : public StationTest {
protected:
    static QString folder()
    {
        QString path = QStringLiteral(QLX_BINARY_DIR "/screenshots");
        if (!qEnvironmentVariable("QLX_TEST_DB_HOST").isEmpty())
            path += QStringLiteral("/server");
        if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
            path += u'/' + QGuiApplication::platformName();
        QDir().mkpath(path);
        return path;
    }

    static void save(QWidget& w, const char* name)
    {
        w.show();
        QApplication::processEvents();
        const QPixmap shot = w.grab();
        ASSERT_FALSE(shot.isNull());
        const QString file = QDir(folder()).filePath(QString::fromUtf8(name) + QStringLiteral(".png"));
        ASSERT_TRUE(shot.save(file)) << file.toStdString();
        EXPECT_TRUE(QFile::exists(file));
    }
};

TEST_F(RegisterScreenshots, ClassesAndClients)
{
    {
        TfCadClassCargs w;
        w.setWindowTitle(QStringLiteral("CLASSIFICAÇÕES DE CARGAS"));
        w.load_sg1(0, 1, 1, false);
        w.btn_show_ina->click();
        save(w, "classes");
    }
    {
        TfCadClis w;
        w.setWindowTitle(QStringLiteral("CADASTRO DE CLIENTES"));
        w.load_sg1(0, 1, 1, false);
        w.btn_show_ina->click();
        w.sg1HeaderClick(1);
        save(w, "clients");
    }
    {
        TfCadClassCarg w;
        w.setWindowTitle(QStringLiteral("EDITAR CLASSIFICAÇÃO DE CARGA"));
        w.txt_json_reg = QStringLiteral(
            R"({"ID_CLASS_CARGA":3,"DS_CLASS_CARGA":"Classe B - Plásticos e papéis","OP_STATUS":1,"OP_OFFLINE":1})");
        w.load_info();
        save(w, "class_editor");
    }
}

} // namespace
