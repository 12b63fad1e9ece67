/*
 * Opens each register window with a fixed or demo record, shows it and writes its image as a PNG
 * for viewing outside the tests. The two lists load their first page and then click btn_show_ina.
 * The class and vehicle editors are given literal JSON in txt_json_reg before load_info. The
 * client editor gets a document read from the local database while a DmBracket is held. Every
 * picture goes through save, which fails the test if the grab or the file write fails.
 */
#include "registers/u_fcadclasscarg.h"
#include "registers/u_fcadclasscargs.h"
#include "registers/clifor.h"
#include "registers/u_fcadclim2.h"
#include "registers/u_fcadclis.h"
#include "registers/u_fcadveiculocli.h"
#include "core/dm_bracket.h"
#include "web/web_transport.h"
#include "support/screenshots.h"
#include "support/test_database.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Pictures of two lists on the demo yard, of the load-class editor off line
// and of the vehicle and client editors: classes.png, clients.png,
// class_editor.png, vehicle_editor.png and client_editor.png in the test
// pictures' folder (support/screenshots.h).
class RegisterScreenshots : public StationTest {
protected:
    // show followed by processEvents lets layout and painting run before grab, so the pixmap holds
    // the finished window. The ASSERTs here only return from save, not from the test, but they
    // still mark the test failed.
    static void save(QWidget& w, const char* name)
    {
        w.show();
        QApplication::processEvents();
        const QPixmap shot = w.grab();
        ASSERT_FALSE(shot.isNull());
        // For example, name "classes" becomes classes.png inside screenshotFolder().
        const QString file = QDir(screenshotFolder()).filePath(QString::fromUtf8(name) + QStringLiteral(".png"));
        ASSERT_TRUE(shot.save(file)) << file.toStdString();
        EXPECT_TRUE(QFile::exists(file));
    }
};

TEST_F(RegisterScreenshots, ListsAndEditor)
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
        // load_info reads txt_json_reg, so the document has to be in place before it runs.
        w.txt_json_reg = QStringLiteral(
            R"({"ID_CLASS_CARGA":3,"DS_CLASS_CARGA":"Classe B - Plásticos e papéis","OP_STATUS":1,"OP_OFFLINE":1})");
        w.load_info();
        save(w, "class_editor");
    }
    {
        TfCadVeiculoCli w;
        w.setWindowTitle(QStringLiteral("EDITAR VEÍCULO"));
        // modo_tela is set before load_info, like txt_json_reg, so the load sees it. VEICS lists
        // the two clients linked to vehicle 5.
        w.modo_tela = 1;
        w.txt_json_reg = QStringLiteral(
            R"({"ID_VEICULOCLI":5,"DS_PLACAS":"MNO-9012","ID_VEICULOCLI_CATEG":1,"ID_VEICULOCLI_CLASS":5,)"
            R"("NM_VEICULOCLI_MARCA":"Ford","NM_VEICULOCLI_MODELO":"Cargo 1719","DS_COR":"Azul",)"
            R"("NM_MOTORISTA":"Antônio Carlos Mendes","NR_ANOFAB":"2016","NR_ANOMOD":"2016",)"
            R"("DS_OBSERVACOES":"Caçamba de 5 m³.","OP_STATUS":1,"OP_OFFLINE":0,"VEICS":[)"
            R"({"ID_VEICULOCLI_CLIFOR":5,"ID_CLIFOR":5,"NM_CLIFOR":"Caçambas São Jorge Transportes Ltda"},)"
            R"({"ID_VEICULOCLI_CLIFOR":6,"ID_CLIFOR":4,"NM_CLIFOR":"Construtora Horizonte Azul Ltda"}]})");
        w.load_info();
        save(w, "vehicle_editor");
    }
    {
        // A demo client as the list opens it on line: its document, editable.
        nlohmann::ordered_json doc;
        {
            // The bracket lives only in this block, so it is released before the editor is built
            // and the picture is taken.
            DmBracket bracket(*dm);
            doc = fonteCliente().documentoLocal(*dm, 2);
        }
        doc["OP_OFFLINE"] = 0;
        TfCadCliM2 w;
        w.setWindowTitle(QStringLiteral("EDITAR CADASTRO CLIENTE/FORNECEDOR"));
        // jsonText turns the ordered document, including the changed OP_OFFLINE, into the text
        // that load_info parses.
        w.txt_json_reg = QString::fromStdString(jsonText(doc));
        w.modo_tela = 1;
        w.load_info();
        save(w, "client_editor");
    }
}

} // namespace
