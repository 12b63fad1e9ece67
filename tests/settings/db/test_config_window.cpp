/*
 * Drives the settings window TfConfigQLX against a test database, the station INI file and a
 * scripted web service. The tests cover loading, the page chosen on opening, and what "Aplicar"
 * writes. open() copies the main window's sequence: construct, carrega_dados, selecionaNo, then
 * reset aplicou and set carregou, so only later edits count. An apply writes the INI keys and the
 * PARAMETRO e-mail rows locally, then posts the items marked changed to cadParam.php; the reply
 * decides the PARAMETRO_UNI and PARAMETRO_USR rows and any upload. The helpers ini(), param(),
 * uni(), senha(), requests() and sentItems() read the results back. The failure tests check that
 * validation refuses before anything is written and that a failed apply leaves items marked for
 * the next one.
 */
#include "core/timings.h"
#include "core/password_hash.h"
#include "core/station_ini.h"
#include "core/station_settings.h"
#include "settings/config_load.h"
#include "settings/config_ini.h"
#include "settings/config_items.h"
#include "settings/u_fconfigqlx.h"
#include "settings/u_ftrocasenha.h"
#include "shell/u_fmmenu.h"
#include "support/config_fixture.h"
#include "support/main_window_support.h"
#include "support/recording_prompts.h"
#include "support/test_images.h"
#include "ui/opener.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// The settings endpoint; requests() and sentItems() filter the recorded web calls by it.
const QString kCadParam = QStringLiteral("/ws/cadParam.php");

class ConfigQLX : public ConfigStationTest {
protected:
    void SetUp() override
    {
        ConfigStationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // m_files receives the image files the tests pick and the folders they choose.
        ASSERT_TRUE(m_files.isValid());
    }

    void TearDown() override
    {
        // The window is destroyed before the base fixture's own teardown runs.
        window.reset();
        ConfigStationTest::TearDown();
    }

    // Opens the window as the main window does: load, page, flags.
    void open(int page = 0)
    {
        window = std::make_unique<TfConfigQLX>(kUsuario);
        window->carrega_dados();
        window->selecionaNo(page);
        // The flags are set after loading and page selection, as the main window does, so filling
        // the widgets is not taken as an applied change.
        window->aplicou = false;
        window->carregou = true;
        window->show();
    }

    template <typename T>
    T* child(const char* name)
    {
        // A missing object name fails the test and names the widget, but the caller still gets
        // null.
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // Runs one statement whose parameter :V takes the value, on a connection of its own.
    void execWith(const QString& sql, const std::function<void(fb::Param&)>& value)
    {
        // A separate connection and transaction, committed before returning, so the window's own
        // reads see the row.
        fb::Attachment a;
        a.setParams(db->params());
        fb::Transaction tr(a);
        fb::Query q(a, tr);
        q.setSql(sql);
        // The callback binds :V, so blobs and long texts go in as parameters rather than inside
        // the SQL text.
        value(q.paramByName(QStringLiteral("V")));
        q.execSql();
        tr.commit();
    }

    QString message() { return child<QLabel>("lbl_msg")->text(); }
    bool aplicarEnabled() { return child<QPushButton>("btn_Aplicar")->isEnabled(); }
    void aplicar() { child<QPushButton>("btn_Aplicar")->click(); }

    void pick(const char* box, const QString& path)
    {
        prompts.answerFile(path);
        QLabel* label = child<QLabel>(box);
        const QPointF at(3, 3);
        // A left-button release on the label starts the pick; answerFile has preset the path that
        // the file prompt returns.
        QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(label, &release);
    }

    QString ini(const char* section, const char* key)
    {
        // "(none)" as the default tells a missing key apart from a key written empty.
        return IniFile(iniPath()).readString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("(none)"));
    }

    QString param(const char* key)
    {
        return db->scalar(QStringLiteral("SELECT DS_PARAMETRO FROM PARAMETRO WHERE ID_PARAMETRO = '%1'").arg(QString::fromLatin1(key)));
    }

    QString uni(const char* key)
    {
        return db->scalar(
            QStringLiteral("SELECT DS_PARAMETRO_UNI FROM PARAMETRO_UNI WHERE OP_PARAMETRO_UNI = '%1'").arg(QString::fromLatin1(key)));
    }

    QString senha(int user)
    {
        return db->scalar(QStringLiteral("SELECT DS_SENHA FROM USUARIO WHERE ID_USUARIO_UNIDADE = %1").arg(user));
    }

    // An image item stored under its fixed name, its file both in the
    // unit's row and in the unit's folder of the file server.
    void expectImageLanded(const char* key, const char* fileName, const QByteArray& bytes)
    {
        const QString name = QString::fromLatin1(fileName);
        // 00012 is the folder of unit 12 on the file server; the bytes stored there must equal the
        // picked file.
        EXPECT_EQ(onFileServer(QStringLiteral("00012/") + name), bytes) << fileName;
        EXPECT_EQ(uni(key), name);
        fb::Attachment a;
        a.setParams(db->params());
        fb::Transaction tr(a);
        fb::Query q(a, tr);
        q.setSql(QStringLiteral("SELECT OP_HAS_FILE, FL_PARAMETRO_FILE FROM PARAMETRO_UNI WHERE OP_PARAMETRO_UNI = :K"));
        q.paramByName(QStringLiteral("K")).setText(QString::fromLatin1(key));
        q.open();
        ASSERT_FALSE(q.eof()) << key;
        // OP_HAS_FILE 1 marks a row whose file was uploaded, and the blob keeps the same bytes
        // locally.
        EXPECT_EQ(q.field(0).asInteger(), 1) << key;
        EXPECT_EQ(q.field(1).asBlob(), bytes) << key;
    }

    // The PARAMETROS the web service received, one list per request.
    std::vector<nlohmann::json> sentItems()
    {
        std::vector<nlohmann::json> out;
        // Each recorded body is JSON text; only its PARAMETROS array is kept, in request order.
        for (const auto& r : requests(kCadParam))
            out.push_back(nlohmann::json::parse(r["body"].get<std::string>())["PARAMETROS"]);
        return out;
    }

    // User 1 is the logged user; the fixture's data holds this user's e-mail, name and password.
    static constexpr int kUsuario = 1;
    RecordingPrompts prompts;
    std::unique_ptr<TfConfigQLX> window;
    QTemporaryDir m_files;
};

// ---------------------------------------------------------------- loading

TEST_F(ConfigQLX, OpeningMarksNothingAndLeavesAplicarDisabled)
{
    // The station values are written before open(), so the widgets must reflect them once loaded.
    IniFile station(iniPath());
    station.writeString(QStringLiteral("Preferences"), QStringLiteral("syncOnQuit"), QStringLiteral("1"));
    station.writeString(QStringLiteral("BalConfig"), QStringLiteral("modoLanMov"), QStringLiteral("1"));
    station.writeString(QStringLiteral("BalConfig"), QStringLiteral("idxBalanca"), QStringLiteral("2"));
    station.writeString(QStringLiteral("BalConfig"), QStringLiteral("edp_idModule"), QStringLiteral("192.168.0.50"));
    // The row exists before loading, so its edit must show the host.
    db->exec(QStringLiteral("UPDATE OR INSERT INTO PARAMETRO (ID_PARAMETRO, DS_PARAMETRO) VALUES ('sorSMTPhost', "
                            "'smtp.demo.vort') MATCHING (ID_PARAMETRO)"));
    open();

    // Filling the widgets from stored values must not mark any item; a marked item would enable
    // Aplicar on opening.
    EXPECT_FALSE(anyItemChanged(window->itens()));
    EXPECT_FALSE(aplicarEnabled());
    EXPECT_FALSE(child<QCheckBox>("cb_syncOnStart")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("cb_syncOnQuit")->isChecked());
    EXPECT_TRUE(child<QCheckBox>("cb_OP_PRINTAR_PESO")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("cb_OP_PRINTAR_CLASS")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("rb_bal_aut")->isChecked());
    EXPECT_TRUE(child<QRadioButton>("rb_opml_2")->isChecked());
    // idxBalanca 2 selects the model shown as balToledo.
    EXPECT_EQ(child<QComboBox>("cmbBalanca")->currentText(), QStringLiteral("balToledo"));
    EXPECT_EQ(child<QLineEdit>("edp_idModule")->text(), QStringLiteral("192.168.0.50"));
    EXPECT_EQ(child<QLabel>("lbl_usr_email")->text(), QStringLiteral("operador@demo.vort"));
    EXPECT_EQ(child<QLabel>("lbl_usr_nome")->text(), QStringLiteral("Operador Demo"));
    EXPECT_FALSE(child<QCheckBox>("cb_opValAutoCD")->isChecked()); // no op_ValAuto row: "2"
    EXPECT_EQ(child<QLineEdit>("ed_nmLic")->text(), QStringLiteral("Vort Demo Gestão de Resíduos Ltda"));
    EXPECT_EQ(child<QLineEdit>("ed_end3Lic")->text(), QStringLiteral("Campinas/SP"));
    EXPECT_EQ(child<QLineEdit>("ed_url1Lic")->text(), QString());
    EXPECT_EQ(child<QLineEdit>("edp_sorSMTPhost")->text(), QStringLiteral("smtp.demo.vort"));
    EXPECT_EQ(child<QLineEdit>("edp_sorTO")->text(), QString());
    // The password item holds the plain value stored in user 1's row.
    EXPECT_EQ(window->itens()[ConfigItem::DS_SENHA].value, QStringLiteral("demo123"));
}

TEST_F(ConfigQLX, OutOfRangeScaleAndUnknownPrinterFallBack)
{
    IniFile station(iniPath());
    // Index 50 lies past the 39 models and "x" is no number; both must fall back rather than fail
    // the opening.
    station.writeString(QStringLiteral("BalConfig"), QStringLiteral("idxBalanca"), QStringLiteral("50"));
    station.writeString(QStringLiteral("BalConfig"), QStringLiteral("modoBalLei"), QStringLiteral("x"));
    // A printer name that is not in the list leaves the first entry selected, which previews on
    // screen.
    station.writeString(QStringLiteral("Parametros"), QStringLiteral("NM_PRINTER_CUPOM"), QStringLiteral("Impressora que saiu"));
    open(TfConfigQLX::noBalanca);

    auto* modelos = child<QComboBox>("cmbBalanca");
    EXPECT_EQ(modelos->count(), 39);
    EXPECT_EQ(modelos->currentIndex(), 0);
    EXPECT_EQ(modelos->currentText(), QStringLiteral("balNenhum"));
    EXPECT_TRUE(child<QRadioButton>("rb_opml_2")->isChecked()); // a bad value reads as the default, 1
    auto* printers = child<QComboBox>("cb_NM_PRINTER_CUPOM");
    EXPECT_EQ(printers->itemText(0), QStringLiteral("Visualizar na tela"));
    EXPECT_EQ(printers->currentIndex(), 0);
    // open(noBalanca) put the scale page in front.
    EXPECT_EQ(child<QStackedWidget>("pc1")->currentWidget()->objectName(), QStringLiteral("ts_balanca"));
}

TEST_F(ConfigQLX, StoredModeZeroTicksCasasDecimais)
{
    // A stored 0 ticks the box; the test above shows that a missing row reads as 2, unticked.
    db->exec(QStringLiteral("INSERT INTO PARAMETRO_USR (ID_PARAMETRO_USR, ID_USUARIO_UNIDADE, OP_PARAMETRO_USR, "
                            "DS_PARAMETRO_USR) VALUES (90, 1, 'op_ValAuto', '0')"));
    open();
    EXPECT_TRUE(child<QCheckBox>("cb_opValAutoCD")->isChecked());
}

TEST_F(ConfigQLX, BlankKeepPathBecomesTheDefaultFolderAndExists)
{
    open();
    // The default is a bak folder beside the INI file: an INI at /x/st.ini gives /x/bak.
    const QString expected = QDir(QFileInfo(iniPath()).absolutePath()).filePath(QStringLiteral("bak"));
    EXPECT_EQ(child<QLineEdit>("ed_KeepPath")->text(), expected);
    EXPECT_TRUE(QDir(expected).exists());
    // Loading both creates the folder and writes its path to the INI.
    EXPECT_EQ(ini("Backup", "KeepPath"), expected);
}

TEST_F(ConfigQLX, BackupFolderThatCannotBeMadeIsReportedNotShownOrStored)
{
    const QString expected = QDir(QFileInfo(iniPath()).absolutePath()).filePath(QStringLiteral("bak"));
    QDir(expected).removeRecursively();
    // A plain file at the folder's path makes creating the folder fail, which is the case under
    // test.
    QFile blocker(expected);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    open();

    EXPECT_EQ(message(), QStringLiteral("ERRO: Não foi possível criar a pasta de backup \"%1\"").arg(expected));
    EXPECT_FALSE(child<QLabel>("lbl_msg")->isHidden());
    // The path is neither shown nor stored, and Aplicar stays disabled.
    EXPECT_EQ(child<QLineEdit>("ed_KeepPath")->text(), QString());
    EXPECT_EQ(ini("Backup", "KeepPath"), QStringLiteral("(none)"));
    EXPECT_FALSE(aplicarEnabled());
    // Removing the blocking file lets later tests create the folder.
    QFile::remove(expected);
}

TEST_F(ConfigQLX, FlagThatIsNoNumberStopsTheOpening)
{
    IniFile(iniPath()).writeString(QStringLiteral("Preferences"), QStringLiteral("verNVini"), QStringLiteral("sim"));
    window = std::make_unique<TfConfigQLX>(kUsuario);
    // Unlike modoBalLei in the scale test, this flag has no fallback: carrega_dados throws, and
    // the window is never shown.
    EXPECT_THROW(window->carrega_dados(), IniConversionError);
}

TEST_F(ConfigQLX, StoredImagesAreShown)
{
    const QByteArray logo = TestImages::encode("png", 130, 60);
    // Only logoLic_S is stored, so only the first image label gets a pixmap, 130x60, decoded from
    // the blob.
    execWith(QStringLiteral("INSERT INTO PARAMETRO_UNI (ID_PARAMETRO_UNI, OP_PARAMETRO_UNI, DS_PARAMETRO_UNI, OP_HAS_FILE, "
                            "FL_PARAMETRO_FILE) VALUES (77, 'logoLic_S', 'logoLic_S.png', 1, :V)"),
             [&](fb::Param& p) { p.setBlob(logo); });

    open(TfConfigQLX::noImagens);
    EXPECT_EQ(child<QLabel>("img_logolic_mod1")->pixmap().size(), QSize(130, 60));
    EXPECT_TRUE(child<QLabel>("img_logolic_mod2")->pixmap().isNull());
}

// ---------------------------------------------------------------- the opener's table

TEST_F(ConfigQLX, OpensThroughTheMainWindowsTableOnTheAskedPage)
{
    registerConfigQLXWindow();
    id_usuario_logado = kUsuario;
    struct Case {
        int page;
        const char* shown;
    };
    // Page 150 is out of range and falls back to the general page; pages 1 and 5 open the user and
    // e-mail pages.
    for (const Case& c : {Case{1, "ts_usuario"}, Case{0, "ts_geral"}, Case{150, "ts_geral"}, Case{5, "ts_email"}}) {
        std::unique_ptr<OpenedWindow> opened = createWindow(QlxWindow::Configuracoes, nullptr);
        ASSERT_NE(opened, nullptr);
        OpenRequest request;
        request.page = c.page;
        opened->load(request);
        // load then clearChanged, as the main window does, so changed() reports only later edits.
        opened->clearChanged();
        auto* config = qobject_cast<TfConfigQLX*>(opened->dialog());
        ASSERT_NE(config, nullptr);
        EXPECT_TRUE(config->carregou);
        EXPECT_FALSE(opened->changed());
        EXPECT_EQ(config->findChild<QStackedWidget*>(QStringLiteral("pc1"))->currentWidget()->objectName(),
                  QString::fromLatin1(c.shown))
            << c.page;
        EXPECT_EQ(config->findChild<QLabel*>(QStringLiteral("lbl_usr_email"))->text(), QStringLiteral("operador@demo.vort"));
    }
    // Undone here because this test registers the window and sets the logged user itself.
    id_usuario_logado = 0;
    unregisterWindow(QlxWindow::Configuracoes);
}

// ---------------------------------------------------------------- applying

TEST_F(ConfigQLX, ApplyWithoutTrackedChangesWritesIniAndEmailAndSendsNothing)
{
    open();
    // These edits touch only INI-backed and e-mail widgets: they enable Aplicar but mark no
    // tracked item.
    child<QCheckBox>("cb_syncOnStart")->setChecked(true);
    child<QCheckBox>("cb_OP_PRINTAR_CLASS")->setChecked(true);
    child<QComboBox>("cmbBalanca")->setCurrentIndex(5);
    child<QRadioButton>("rb_bal_aut")->setChecked(true);
    // The blanks are trimmed before storing, so "  4001 " is written as 4001.
    child<QLineEdit>("edp_idPort")->setText(QStringLiteral("  4001 "));
    const char* emailKeys[] = {"sorSMTPhost", "sorSMTPPort", "sorREM", "sorPASS", "sorREMShow", "sorTO", "sorCC", "sorSUBJ"};
    // The address keys take addresses, the port a port; every value is typed
    // with blanks around it.
    const auto valor = [](const char* key) {
        const QString k = QString::fromLatin1(key);
        const bool endereco = k == QLatin1String("sorREM") || k == QLatin1String("sorTO") || k == QLatin1String("sorCC");
        if (k == QLatin1String("sorSMTPPort"))
            return QStringLiteral("587");
        return endereco ? k.toLower() + QStringLiteral("@demo.vort") : QStringLiteral("valor de ") + k;
    };
    for (const char* key : emailKeys)
        child<QLineEdit>(QStringLiteral("edp_%1").arg(QString::fromLatin1(key)).toLatin1().constData())
            ->setText(u' ' + valor(key) + u' ');
    child<QPlainTextEdit>("mmp_sorBODY")->setPlainText(QStringLiteral("<p>Segue o período {PERIODO}</p>"));
    ASSERT_TRUE(aplicarEnabled());
    EXPECT_FALSE(anyItemChanged(window->itens()));

    aplicar();

    EXPECT_EQ(message(), QStringLiteral("ALTERAÇÕES EFETIVADAS COM SUCESSO"));
    EXPECT_FALSE(aplicarEnabled());
    EXPECT_TRUE(window->aplicou);
    // With no tracked item changed, the apply neither probes connectivity at / nor posts to
    // cadParam.php.
    EXPECT_TRUE(requests(kCadParam).empty());
    EXPECT_TRUE(requests(QStringLiteral("/")).empty()) << "no probe either";
    EXPECT_EQ(ini("Preferences", "syncOnStart"), QStringLiteral("1"));
    // Every INI key is written, including unticked boxes as 0 and the default printer entry.
    EXPECT_EQ(ini("Preferences", "syncOnQuit"), QStringLiteral("0"));
    EXPECT_EQ(ini("Preferences", "verNVini"), QStringLiteral("0"));
    EXPECT_EQ(ini("Parametros", "NM_PRINTER_CUPOM"), QStringLiteral("Visualizar na tela"));
    EXPECT_EQ(ini("Parametros", "OP_PRINTAR_CLASS"), QStringLiteral("1"));
    EXPECT_EQ(ini("Parametros", "OP_PRINTAR_PESO"), QStringLiteral("1"));
    EXPECT_EQ(ini("BalConfig", "idxBalanca"), QStringLiteral("5"));
    EXPECT_EQ(ini("BalConfig", "modoLanMov"), QStringLiteral("1"));
    // The automatic scale reading radio stores modoBalLei 1.
    EXPECT_EQ(ini("BalConfig", "modoBalLei"), QStringLiteral("1"));
    EXPECT_EQ(ini("BalConfig", "edp_idPort"), QStringLiteral("4001"));
    // An untouched empty edit is still written, empty rather than absent.
    EXPECT_EQ(ini("BalConfig", "edp_idModule"), QString());
    for (const char* key : emailKeys)
        EXPECT_EQ(param(key), valor(key)) << key;
    EXPECT_EQ(param("sorBODY"), QStringLiteral("<p>Segue o período {PERIODO}</p>"));
}

TEST_F(ConfigQLX, LongEmailBodyLoadsWholeAndSurvivesAnApply)
{
    QString body;
    // The body grows paragraph by paragraph to at least 3500 characters, still under
    // EmailParams::kMaxLength.
    while (body.size() < 3500)
        body += QStringLiteral("<p>Relatório do período {PERIODO}: movimentação de caçambas.</p>\n");
    execWith(QStringLiteral("UPDATE OR INSERT INTO PARAMETRO (ID_PARAMETRO, DS_PARAMETRO) VALUES ('sorBODY', :V) "
                            "MATCHING (ID_PARAMETRO)"),
             [&](fb::Param& p) { p.setText(body); });

    open(TfConfigQLX::noEmail);
    EXPECT_EQ(child<QPlainTextEdit>("mmp_sorBODY")->toPlainText(), body);
    window->carregou = true;
    // An unrelated change enables Aplicar, so the loaded body is written back unchanged.
    child<QCheckBox>("cb_verNVini")->setChecked(true);
    aplicar();
    EXPECT_EQ(message(), QStringLiteral("ALTERAÇÕES EFETIVADAS COM SUCESSO"));
    // The body is stored trimmed, which drops the trailing newline of the last paragraph.
    EXPECT_EQ(param("sorBODY"), body.trimmed());
}

// An address with a blank or a line break inside is refused at the apply,
// typed or pasted, and nothing is written. A paste reaches a one-line edit
// on one line, its breaks and tabs turned into blanks, which the check of
// the address then refuses.
TEST_F(ConfigQLX, AnAddressWithABlankOrALineBreakIsRefused)
{
    const struct {
        const char* name;
        const char* edit;
        QString text;
        QString shown;
        bool pasted;
        const char* message;
    } cases[] = {
        {"recipient with a blank", "edp_sorTO", QStringLiteral("joao silva@demo.vort"),
         QStringLiteral("joao silva@demo.vort"), false,
         "ERRO: \"Destinatário padrão\" não é um endereço de email válido. Nada foi gravado."},
        {"copy with a line break, pasted", "edp_sorCC", QStringLiteral("copia@demo.vort\r\nBcc: outro@demo.vort"),
         QStringLiteral("copia@demo.vort Bcc: outro@demo.vort"), true,
         "ERRO: \"Enviar cópia para\" não é um endereço de email válido. Nada foi gravado."},
        {"sender with a tab", "edp_sorREM", QStringLiteral("patio@demo.vort\tx"),
         QStringLiteral("patio@demo.vort x"), true,
         "ERRO: \"Conta email (remetente)\" não é um endereço de email válido. Nada foi gravado."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The window is opened again on each pass, so the refused edit of the previous case does
        // not carry over.
        open(5);
        // A valid change beside the bad one: sorSMTPhost staying empty shows that the whole apply
        // wrote nothing.
        child<QLineEdit>("edp_sorSMTPhost")->setText(QStringLiteral("smtp.novo.vort"));
        QLineEdit* edit = child<QLineEdit>(c.edit);
        edit->setFocus();
        edit->selectAll();
        if (c.pasted)
            pasteText(edit, c.text);
        else
            typeText(edit, c.text);
        ASSERT_EQ(edit->text(), c.shown);
        aplicar();
        EXPECT_EQ(message(), QString::fromUtf8(c.message));
        EXPECT_EQ(param("sorSMTPhost"), QString());
        // c.edit + 4 skips the "edp_" prefix to give the parameter key, e.g. edp_sorTO gives
        // sorTO.
        EXPECT_EQ(param(c.edit + 4), QString());
        EXPECT_TRUE(aplicarEnabled());
    }
    // A plain address goes through.
    child<QLineEdit>("edp_sorREM")->setText(QStringLiteral("patio@demo.vort"));
    aplicar();
    EXPECT_EQ(message(), QStringLiteral("ALTERAÇÕES EFETIVADAS COM SUCESSO"));
    EXPECT_EQ(param("sorREM"), QStringLiteral("patio@demo.vort"));
}

// A port that no connection can use is refused at the apply, named by its
// caption, and nothing is written: neither the INI file nor the e-mail
// settings. A port left blank is one not set (a serial scale has none).
TEST_F(ConfigQLX, APortThatIsNoPortIsRefusedAndNothingIsWritten)
{
    const QString porta = QStringLiteral("ERRO: \"Porta\" deve ser um número de 1 a 65535. Nada foi gravado.");
    const QString port = QStringLiteral("ERRO: \"Port\" deve ser um número de 1 a 65535. Nada foi gravado.");
    const struct {
        const char* name;
        const char* host;
        const char* smtp;
        const char* scale;
        QString message; // empty: applied
    } cases[] = {
        {"letters", "127.0.0.1", "abc", "", porta},
        {"zero", "127.0.0.1", "0", "", porta},
        {"past the last port", "127.0.0.1", "65536", "", porta},
        {"a sign", "127.0.0.1", "+25", "", porta},
        {"a port without a server", "", "x25", "", porta},
        {"the scale's, letters", "", "", "com1", port},
        {"the scale's, past the last port", "", "", "70000", port},
        {"no ports", "127.0.0.1", "", "", QString()},
        {"both ports right", "127.0.0.1", " 2525 ", "4001", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(TfConfigQLX::noEmail);
        child<QCheckBox>("cb_syncOnStart")->setChecked(true);
        // Each edit is cleared with select-all and Delete, then typed, as an operator would.
        for (const auto& [edit, text] : {std::pair{"edp_sorSMTPhost", c.host}, std::pair{"edp_sorSMTPPort", c.smtp},
                                         std::pair{"edp_idPort", c.scale}}) {
            QLineEdit* e = child<QLineEdit>(edit);
            e->setFocus();
            e->selectAll();
            pressKey(e, Qt::Key_Delete);
            typeText(e, QString::fromLatin1(text));
        }
        aplicar();
        // An empty expected message means the apply must succeed.
        if (c.message.isEmpty()) {
            EXPECT_EQ(message(), QStringLiteral("ALTERAÇÕES EFETIVADAS COM SUCESSO"));
            // The SMTP port is stored trimmed (" 2525 " gives 2525); the scale port is compared as
            // typed.
            EXPECT_EQ(param("sorSMTPPort"), QString::fromLatin1(c.smtp).trimmed());
            EXPECT_EQ(ini("BalConfig", "edp_idPort"), QString::fromLatin1(c.scale));
            continue;
        }
        EXPECT_EQ(message(), c.message);
        EXPECT_EQ(child<QLabel>("lbl_msg")->palette().color(QPalette::WindowText), QColor(Qt::red));
        EXPECT_TRUE(aplicarEnabled());
        // syncOnStart was ticked, so its absence from the INI shows the check ran before any INI
        // write.
        EXPECT_EQ(ini("Preferences", "syncOnStart"), QStringLiteral("(none)")) << "the INI file untouched";
        EXPECT_EQ(param("sorSMTPhost"), QString()) << "the e-mail settings untouched";
        EXPECT_EQ(param("sorSMTPPort"), QString());
    }
}

TEST_F(ConfigQLX, EmailTextsMatchTheColumnTheyGoTo)
{
    // The limit the window checks must equal the declared character length of DS_PARAMETRO;
    // otherwise a body could pass the check and still fail in the database.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF "
                                        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                        "WHERE RF.RDB$RELATION_NAME = 'PARAMETRO' AND RF.RDB$FIELD_NAME = 'DS_PARAMETRO'")),
              QString::number(EmailParams::kMaxLength));
}

TEST_F(ConfigQLX, EmailBodyTooLongStopsTheApplyBeforeAnythingIsWritten)
{
    open();
    child<QCheckBox>("cb_syncOnStart")->setChecked(true);
    child<QLineEdit>("edp_sorSMTPhost")->setText(QStringLiteral("smtp.novo.vort"));
    child<QLineEdit>("ed_nmLic")->setText(QStringLiteral("Firma Nova"));
    // Two-byte characters: the check counts characters, not bytes, so kMaxLength + 1 of them give
    // the 4001 in the message.
    child<QPlainTextEdit>("mmp_sorBODY")->setPlainText(QString(EmailParams::kMaxLength + 1, u'é'));

    aplicar();

    EXPECT_EQ(message(), QStringLiteral("ERRO: \"Corpo do email\" tem 4001 caracteres; o máximo é 4000. Nada foi gravado."));
    EXPECT_EQ(child<QLabel>("lbl_msg")->palette().color(QPalette::WindowText), QColor(Qt::red));
    // The refusal shows in lbl_msg only, not in an error box.
    EXPECT_TRUE(prompts.errors.isEmpty());
    EXPECT_EQ(ini("Preferences", "syncOnStart"), QStringLiteral("(none)"));
    EXPECT_EQ(param("sorSMTPhost"), QString());
    EXPECT_EQ(param("sorBODY"), QString());
    EXPECT_TRUE(requests(kCadParam).empty());
    // nmLic stays marked and Aplicar stays enabled, so the same edits can be applied again.
    EXPECT_TRUE(window->itens()[ConfigItem::nmLic].changed);
    EXPECT_TRUE(aplicarEnabled());

    // Cut to the column's size, the same apply goes through.
    child<QPlainTextEdit>("mmp_sorBODY")->setPlainText(QString(EmailParams::kMaxLength, u'é'));
    aplicar();
    EXPECT_EQ(message(), QStringLiteral("ALTERAÇÕES EFETIVADAS COM SUCESSO"));
    EXPECT_EQ(param("sorBODY"), QString(EmailParams::kMaxLength, u'é'));
    EXPECT_EQ(ini("Preferences", "syncOnStart"), QStringLiteral("1"));
}

TEST_F(ConfigQLX, FirmNameChangeSendsExactlyThatItem)
{
    open(TfConfigQLX::noDadosCadastrais);
    // The value is typed with blanks and sent trimmed.
    child<QLineEdit>("ed_nmLic")->setText(QStringLiteral("  Aterro Novo Ltda "));
    EXPECT_TRUE(window->itens()[ConfigItem::nmLic].changed);

    aplicar();

    EXPECT_EQ(message(), QStringLiteral("ALTERAÇÕES EFETIVADAS COM SUCESSO"));
    const auto sent = sentItems();
    ASSERT_EQ(sent.size(), 1u);
    // One request carrying only this item: OP_OWNER 0 for a unit item, OP_HAS_FILE 0 for text.
    EXPECT_EQ(sent[0], nlohmann::json::parse(
                           R"([{"OP_OWNER":0,"OP_PARAMETRO":"nmLic","DS_PARAMETRO":"Aterro Novo Ltda","OP_HAS_FILE":0}])"));
    const auto body = nlohmann::json::parse(requests(kCadParam)[0]["body"].get<std::string>());
    // The body also names unit 12, station 1 and the logged user.
    EXPECT_EQ(body["ID_UNIDADE"], 12);
    EXPECT_EQ(body["ID_UNIDADE_ESTACAO"], 1);
    EXPECT_EQ(body["ID_USUARIO_UNIDADE"], kUsuario);
    // The web service keeps it, and its id is the key of the local row.
    bool kept = false;
    for (const auto& row : standin().rows(QStringLiteral("parametros")))
        if (row["op_parametro"] == "nmLic") {
            EXPECT_EQ(row["ds_parametro"], "Aterro Novo Ltda");
            EXPECT_EQ(row["id_parametro"], 1);
            kept = true;
        }
    EXPECT_TRUE(kept);
    // LIST joins every matching row, so a single "1=..." shows one row keyed by the id the service
    // returned.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LIST(ID_PARAMETRO_UNI || '=' || DS_PARAMETRO_UNI) FROM PARAMETRO_UNI "
                                        "WHERE OP_PARAMETRO_UNI = 'nmLic'")),
              QStringLiteral("1=Aterro Novo Ltda"));
    EXPECT_FALSE(anyItemChanged(window->itens()));
    EXPECT_FALSE(aplicarEnabled());
}

// The demo yard's firm settings, changed one at a time as its user would:
// each change lands on its own row and leaves the others as they were, which
// holds only while the service numbers the settings as the database does.
TEST_F(ConfigQLX, EachDemoFirmSettingChangedInTurnKeepsTheOthers)
{
    // Reads each PARAMETRO_UNI row as key to "id=value", and fails the test when a key appears
    // twice.
    auto firmRows = [&] {
        std::map<QString, QString> rows;
        fb::Attachment a;
        a.setParams(db->params());
        fb::Transaction tr(a);
        fb::Query q(a, tr);
        q.setSql(QStringLiteral("SELECT ID_PARAMETRO_UNI, OP_PARAMETRO_UNI, DS_PARAMETRO_UNI FROM PARAMETRO_UNI"));
        q.open();
        for (; !q.eof(); q.next()) {
            const QString key = q.field(1).asString();
            EXPECT_EQ(rows.count(key), 0u) << "two rows of " << key.toStdString();
            rows[key] = QStringLiteral("%1=%2").arg(q.field(0).asInteger()).arg(q.field(2).asString());
        }
        return rows;
    };
    const std::map<QString, QString> before = firmRows();
    // The demo data has six firm rows, and the service holds the same id and value for each.
    ASSERT_EQ(before.size(), 6u);
    for (const auto& row : standin().rows(QStringLiteral("parametros")))
        EXPECT_EQ(QStringLiteral("%1=%2").arg(row["id_parametro"].get<int>()).arg(QString::fromStdString(row["ds_parametro"].get<std::string>())),
                  before.at(QString::fromStdString(row["op_parametro"].get<std::string>())));

    const struct {
        const char* key;
        QString value;
    } changes[] = {
        {"foneLic", QStringLiteral("(19) 3232-9999")},
        {"nmLic", QStringLiteral("Vort Demo Reciclagem Ltda")},
        {"end3Lic", QStringLiteral("Hortolândia/SP")},
        {"cnpjLic", QStringLiteral("11.444.777/0001-61")},
        {"end1Lic", QStringLiteral("Rua das Acácias, 50")},
        {"end2Lic", QStringLiteral("13184-000")},
    };
    std::map<QString, QString> expected = before;
    for (const auto& change : changes) {
        const QString key = QString::fromLatin1(change.key);
        open(TfConfigQLX::noDadosCadastrais);
        child<QLineEdit>(("ed_" + std::string(change.key)).c_str())->setText(change.value);
        aplicar();
        ASSERT_EQ(message(), QStringLiteral("ALTERAÇÕES EFETIVADAS COM SUCESSO")) << change.key;
        // Each change gets a fresh window, as an operator reopening the settings would.
        window.reset();
        // Only the changed key's value moves: the id before '=' stays and the text after it
        // becomes the new value.
        expected[key] = before.at(key).section(u'=', 0, 0) + u'=' + change.value;
        EXPECT_EQ(firmRows(), expected) << "after changing " << change.key;
    }
}

TEST_F(ConfigQLX, UntickingCasasDecimaisSendsModeTwo)
{
    db->exec(QStringLiteral("INSERT INTO PARAMETRO_USR (ID_PARAMETRO_USR, ID_USUARIO_UNIDADE, OP_PARAMETRO_USR, "
                            "DS_PARAMETRO_USR) VALUES (90, 1, 'op_ValAuto', '1')"));
    // Id 90 appears both locally and in the service, so the reply updates that row rather than
    // adding one.
    standin().seed({{"parametros",
                     nlohmann::json::array({{{"id_parametro", 90},
                                             {"id_unidade", kUnit},
                                             {"op_owner", 1},
                                             {"id_usuario_unidade", 1},
                                             {"op_parametro", "op_ValAuto"},
                                             {"ds_parametro", "1"}}})}});
    open(TfConfigQLX::noUsuario);
    auto* box = child<QCheckBox>("cb_opValAutoCD");
    ASSERT_TRUE(box->isChecked());
    box->click();
    aplicar();
    EXPECT_EQ(message(), QStringLiteral("ALTERAÇÕES EFETIVADAS COM SUCESSO"));
    const auto sent = sentItems();
    ASSERT_EQ(sent.size(), 1u);
    // Unticking sends 2, with OP_OWNER 1 for a user item.
    EXPECT_EQ(sent[0], nlohmann::json::parse(
                           R"([{"OP_OWNER":1,"OP_PARAMETRO":"op_ValAuto","DS_PARAMETRO":"2","OP_HAS_FILE":0}])"));
    // Still one row, id 90, now holding 2.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LIST(ID_PARAMETRO_USR || '=' || DS_PARAMETRO_USR) FROM PARAMETRO_USR "
                                        "WHERE ID_USUARIO_UNIDADE = 1 AND OP_PARAMETRO_USR = 'op_ValAuto'")),
              QStringLiteral("90=2"));
}

TEST_F(ConfigQLX, SignaturePickStoresTheBlobAndLandsOnTheFileServer)
{
    const QByteArray signature = TestImages::encode("jpeg", 190, 57);
    open(TfConfigQLX::noImagens);
    // The picked file's own name is dropped: the item is stored and sent as Signat_Aterr.jpg.
    pick("img_logolic_mod5", TestImages::write(m_files, QStringLiteral("minha assinatura.jpg"), signature));
    ASSERT_TRUE(window->itens()[ConfigItem::Signat_Aterr].changed);

    aplicar();

    EXPECT_EQ(message(), QStringLiteral("ALTERAÇÕES EFETIVADAS COM SUCESSO"));
    const auto sent = sentItems();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], nlohmann::json::parse(
                           R"([{"OP_OWNER":0,"OP_PARAMETRO":"Signat_Aterr","DS_PARAMETRO":"Signat_Aterr.jpg","OP_HAS_FILE":1}])"));
    expectImageLanded("Signat_Aterr", "Signat_Aterr.jpg", signature);
}

TEST_F(ConfigQLX, ImageChangedSincePickedIsRefusedBeforeTheWebServiceIsAsked)
{
    const QByteArray logo = TestImages::encode("jpeg", 480, 220);
    open(TfConfigQLX::noImagens);
    const QString path = TestImages::write(m_files, QStringLiteral("logo.jpg"), logo);
    pick("img_logolic_mod2", path);
    ASSERT_TRUE(window->itens()[ConfigItem::logoLic_L].changed);
    // Overwrites the picked file with a 480x221 image after the pick; the apply checks the file
    // again and refuses it.
    TestImages::write(m_files, QStringLiteral("logo.jpg"), TestImages::encode("jpeg", 480, 221));

    aplicar();

    EXPECT_EQ(message(), QStringLiteral("ERRO! Selecione um arquivo válido (JPG <1MB e 480x220 pixels)"));
    EXPECT_TRUE(requests(kCadParam).empty());
    // The refusal comes before both the connectivity probe and the post.
    EXPECT_TRUE(requests(QStringLiteral("/")).empty()) << "no probe either";
    EXPECT_TRUE(window->itens()[ConfigItem::logoLic_L].changed);
    EXPECT_TRUE(aplicarEnabled());
    EXPECT_EQ(uni("logoLic_L"), QString());

    // Put right again, the apply sends what it checked.
    TestImages::write(m_files, QStringLiteral("logo.jpg"), logo);
    aplicar();
    EXPECT_EQ(message(), QStringLiteral("ALTERAÇÕES EFETIVADAS COM SUCESSO"));
    expectImageLanded("logoLic_L", "logoLic_L.jpg", logo);
}

TEST_F(ConfigQLX, FileFlagOtherThanOneStoresTheRowWithoutUploading)
{
    const QByteArray signature = TestImages::encode("jpeg", 190, 57);
    open(TfConfigQLX::noImagens);
    pick("img_logolic_mod5", TestImages::write(m_files, QStringLiteral("a.jpg"), signature));
    // The reply gives id 9 and OP_HAS_FILE 2: the row and blob are stored under that id, but
    // nothing is uploaded.
    const std::string reply
        = R"([{"ID_ERRO":0,"DS_ERRO":"","PARAMETROS":[)"
          R"({"OP_OWNER":0,"ID_PARAMETRO":9,"OP_PARAMETRO":"Signat_Aterr","DS_PARAMETRO":"Signat_Aterr.jpg","OP_HAS_FILE":2,"ID_USUARIO_UNIDADE":1}]}])";
    standin().script(kCadParam, {{{"kind", "raw"}, {"text", reply}}});

    aplicar();

    EXPECT_EQ(message(), QStringLiteral("ALTERAÇÕES EFETIVADAS COM SUCESSO"));
    EXPECT_TRUE(QDir(standin().ftpRoot() + QStringLiteral("/00012")).entryList(QDir::Files).isEmpty())
        << "only OP_HAS_FILE 1 sends the file";
    EXPECT_EQ(uni("Signat_Aterr"), QStringLiteral("Signat_Aterr.jpg"));
    fb::Attachment a;
    a.setParams(db->params());
    fb::Transaction tr(a);
    fb::Query q(a, tr);
    q.setSql(QStringLiteral("SELECT OP_HAS_FILE, FL_PARAMETRO_FILE FROM PARAMETRO_UNI WHERE ID_PARAMETRO_UNI = 9"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).asInteger(), 2);
    EXPECT_EQ(q.field(1).asBlob(), signature);
    // The item counts as landed and is no longer marked.
    EXPECT_FALSE(window->itens()[ConfigItem::Signat_Aterr].changed);
}

TEST_F(ConfigQLX, UserParameterRowOfAnotherUserIsRefused)
{
    open(TfConfigQLX::noUsuario);
    child<QCheckBox>("cb_opValAutoCD")->click();
    // The reply's row belongs to user 2 while user 1 is logged in: nothing is stored, and the item
    // stays marked.
    const std::string reply
        = R"([{"ID_ERRO":0,"DS_ERRO":"","PARAMETROS":[)"
          R"({"OP_OWNER":1,"ID_PARAMETRO":90,"OP_PARAMETRO":"op_ValAuto","DS_PARAMETRO":"1","OP_HAS_FILE":0,"ID_USUARIO_UNIDADE":2}]}])";
    standin().script(kCadParam, {{{"kind", "raw"}, {"text", reply}}});

    aplicar();

    EXPECT_EQ(message(), QStringLiteral("ERRO API WEB (parâmetro de outro usuário)"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM PARAMETRO_USR WHERE OP_PARAMETRO_USR = 'op_ValAuto'")),
              QStringLiteral("0"));
    EXPECT_TRUE(window->itens()[ConfigItem::op_ValAuto].changed);
}

// A reply the program cannot read, or a row the database refuses: the error
// box shows the failure, the window stays open with the items still marked,
// and what was written before the failing statement stays written.
struct BrokenReplyCase {
    const char* name;
    const char* scripted; // one scripted reply of cadParam.php, as JSON
    const char* errorHas; // a part of the error box's text
    // nmLic's value in PARAMETRO_UNI after the failed apply.
    const char* nmLicStored;
    // Whether nmLic is still marked as changed afterwards.
    bool nmLicStillMarked;
};

// Lets gtest print a case by its name rather than its raw bytes.
void PrintTo(const BrokenReplyCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConfigQLXBrokenReply : public ConfigQLX, public ::testing::WithParamInterface<BrokenReplyCase> {};

TEST_P(ConfigQLXBrokenReply, ErrorBoxAndWhatWasWrittenBeforeStays)
{
    const BrokenReplyCase& c = GetParam();
    open();
    // Two local writes (INI and PARAMETRO) and two tracked items, nmLic then cnpjLic, so each case
    // shows which writes happened before the failure.
    child<QCheckBox>("cb_syncOnQuit")->setChecked(true);
    child<QLineEdit>("edp_sorREM")->setText(QStringLiteral("patio@demo.vort"));
    child<QLineEdit>("ed_nmLic")->setText(QStringLiteral("Firma Nova"));
    child<QLineEdit>("ed_cnpjLic")->setText(QStringLiteral("12.345.678/0001-90"));
    // Only the first post follows this script; the retry at the end gets a normal reply.
    standin().script(kCadParam, nlohmann::json::array({nlohmann::json::parse(c.scripted)}));

    aplicar();

    ASSERT_EQ(prompts.errors.size(), 1) << prompts.errors.join(u'|').toStdString();
    EXPECT_TRUE(prompts.errors[0].contains(QString::fromUtf8(c.errorHas))) << prompts.errors[0].toStdString();
    EXPECT_FALSE(window->aplicou);
    EXPECT_TRUE(aplicarEnabled());
    EXPECT_EQ(ini("Preferences", "syncOnQuit"), QStringLiteral("1"));
    EXPECT_EQ(param("sorREM"), QStringLiteral("patio@demo.vort"));
    EXPECT_EQ(uni("nmLic"), QString::fromUtf8(c.nmLicStored));
    EXPECT_EQ(window->itens()[ConfigItem::nmLic].changed, c.nmLicStillMarked);
    // cnpjLic keeps its stored value and its mark in every case.
    EXPECT_EQ(uni("cnpjLic"), QStringLiteral("11.222.333/0001-81"));
    EXPECT_TRUE(window->itens()[ConfigItem::cnpjLic].changed);

    // The next apply sends what is still marked and succeeds.
    aplicar();
    EXPECT_EQ(message(), QStringLiteral("ALTERAÇÕES EFETIVADAS COM SUCESSO"));
    EXPECT_EQ(uni("nmLic"), QStringLiteral("Firma Nova"));
    EXPECT_EQ(uni("cnpjLic"), QStringLiteral("12.345.678/0001-90"));
}

// The first row is valid; the second carries 4001 characters, past the column's size, so its
// statement fails after nmLic has been stored.
const std::string kSecondRowTooLong
    = R"({"kind":"raw","text":"[{\"ID_ERRO\":0,\"DS_ERRO\":\"\",\"PARAMETROS\":[)"
      R"({\"OP_OWNER\":0,\"ID_PARAMETRO\":1,\"OP_PARAMETRO\":\"nmLic\",\"DS_PARAMETRO\":\"Firma Nova\",\"OP_HAS_FILE\":0,\"ID_USUARIO_UNIDADE\":1},)"
      R"({\"OP_OWNER\":0,\"ID_PARAMETRO\":2,\"OP_PARAMETRO\":\"cnpjLic\",\"DS_PARAMETRO\":\")"
    + std::string(4001, '9') + R"(\",\"OP_HAS_FILE\":0,\"ID_USUARIO_UNIDADE\":1}]}]"})";

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfigQLXBrokenReply,
    ::testing::Values(
        BrokenReplyCase{"invalid_json", R"({"kind":"invalid"})", "parse error", "Vort Demo Gestão de Resíduos Ltda", true},
        BrokenReplyCase{"no_parametros", R"({"kind":"error","id_erro":0,"ds_erro":""})",
                        R"(Path "PARAMETROS" invalid: element "PARAMETROS" not found.)",
                        "Vort Demo Gestão de Resíduos Ltda", true},
        BrokenReplyCase{"statement_fails_after_a_first_row", kSecondRowTooLong.c_str(), "truncation", "Firma Nova", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigQLX, OfflineKeepsTheWindowOpenWithIniWrittenAndItemsMarked)
{
    open();
    child<QCheckBox>("cb_syncOnQuit")->setChecked(true);
    child<QLineEdit>("edp_sorREM")->setText(QStringLiteral("patio@demo.vort"));
    child<QLineEdit>("ed_foneLic")->setText(QStringLiteral("(19) 99999-0000"));
    // The connectivity probe fails, after the INI and PARAMETRO writes and before any post to
    // cadParam.php.
    goOffline();

    // Ok applies first; when the apply fails it must not close the window.
    child<QPushButton>("btn_Ok")->click();

    EXPECT_EQ(message(), QStringLiteral("ERRO: Sem conexão web. Tente novamente"));
    EXPECT_EQ(child<QLabel>("lbl_msg")->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_FALSE(window->aplicou);
    EXPECT_TRUE(aplicarEnabled());
    EXPECT_TRUE(window->itens()[ConfigItem::foneLic].changed);
    EXPECT_TRUE(window->isVisible()) << "the window stays open";
    EXPECT_EQ(ini("Preferences", "syncOnQuit"), QStringLiteral("1"));
    EXPECT_EQ(param("sorREM"), QStringLiteral("patio@demo.vort"));
    EXPECT_TRUE(requests(kCadParam).empty());
    EXPECT_EQ(uni("foneLic"), QStringLiteral("(19) 3232-4545"));

    // Back on line, the same item goes again.
    standin().clearScript(QStringLiteral("/"));
    aplicar();
    EXPECT_EQ(message(), QStringLiteral("ALTERAÇÕES EFETIVADAS COM SUCESSO"));
    EXPECT_EQ(uni("foneLic"), QStringLiteral("(19) 99999-0000"));
}

TEST_F(ConfigQLX, RefusalOfTheWebServiceWritesNoRows)
{
    open();
    child<QLineEdit>("ed_nmLic")->setText(QStringLiteral("Outra Firma"));
    // An error reply shows ds_erro as given and writes no rows.
    standin().script(kCadParam, {{{"kind", "error"}, {"id_erro", 4}, {"ds_erro", "Parâmetro bloqueado"}}});
    aplicar();
    EXPECT_EQ(message(), QStringLiteral("Parâmetro bloqueado"));
    EXPECT_EQ(uni("nmLic"), QStringLiteral("Vort Demo Gestão de Resíduos Ltda"));
    EXPECT_TRUE(window->itens()[ConfigItem::nmLic].changed);
    EXPECT_FALSE(window->aplicou);

    // A reply scripted as "blanks" gets the generic message and also writes nothing.
    standin().script(kCadParam, {{{"kind", "blanks"}}});
    aplicar();
    EXPECT_EQ(message(), QStringLiteral("ERRO API WEB"));
    EXPECT_EQ(uni("nmLic"), QStringLiteral("Vort Demo Gestão de Resíduos Ltda"));
}

// A confirmed password change through the change-password dialog.
void changePasswordInDialog(const QString& atual, const QString& nova)
{
    // Queued before the click that opens the dialog modally, so it runs inside that dialog's loop.
    QTimer::singleShot(0, [atual, nova] {
        auto* dialog = qobject_cast<TfTrocaSenha*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ALTERAR MINHA SENHA"));
        dialog->ed_DS_SENHA_ATUAL->setText(atual);
        dialog->ed_DS_SENHA_NOVA->setText(nova);
        dialog->ed_DS_SENHA_NOVA_REPEAT->setText(nova);
        dialog->btn_GravaCli->click();
        // If confirming leaves the dialog open, rejecting it lets the modal call return, so the
        // test cannot hang.
        if (dialog->isVisible())
            dialog->reject();
    });
}

TEST_F(ConfigQLX, PasswordChangeThenAplicarUpdatesOnlyTheLoggedUsersHash)
{
    open(TfConfigQLX::noUsuario);
    // The new password is typed with blanks around it; it is sent trimmed.
    changePasswordInDialog(QStringLiteral("demo123"), QStringLiteral(" nova-Senha9 "));
    child<QPushButton>("btn_chanjapass")->click();

    EXPECT_TRUE(window->itens()[ConfigItem::DS_SENHA].changed);
    EXPECT_TRUE(aplicarEnabled());
    EXPECT_EQ(message(), QStringLiteral("Clique no botão \"Aplicar\" para efetivar a troca da senha"));
    // Timer1 first runs with passwordMessageMs to show the hint; once it fires, the label hides
    // and the timer returns to messageLineMs.
    EXPECT_EQ(child<QTimer>("Timer1")->interval(), timings().passwordMessageMs);
    fireTimer(child<QTimer>("Timer1"));
    EXPECT_TRUE(child<QLabel>("lbl_msg")->isHidden());
    EXPECT_EQ(child<QTimer>("Timer1")->interval(), timings().messageLineMs);
    EXPECT_EQ(senha(1), QStringLiteral("demo123")) << "nothing is stored before the apply";

    aplicar();

    EXPECT_EQ(message(), QStringLiteral("ALTERAÇÕES EFETIVADAS COM SUCESSO"));
    const auto sent = sentItems();
    ASSERT_EQ(sent.size(), 1u);
    // OP_OWNER 2 marks the password: the service gets the plain text, while the local row stores a
    // hash of it.
    EXPECT_EQ(sent[0], nlohmann::json::parse(
                           R"([{"OP_OWNER":2,"OP_PARAMETRO":"DS_SENHA","DS_PARAMETRO":"nova-Senha9","OP_HAS_FILE":0}])"));
    const QString stored = senha(1);
    EXPECT_TRUE(isPasswordHash(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("nova-Senha9")));
    EXPECT_TRUE(passwordMatches(stored, QStringLiteral("nova-Senha9")));
    // User 2's row is left untouched.
    EXPECT_EQ(senha(2), QStringLiteral("demo123"));
}

TEST_F(ConfigQLX, ConfirmedPasswordChangeThenFecharChangesNothing)
{
    open(TfConfigQLX::noUsuario);
    changePasswordInDialog(QStringLiteral("demo123"), QStringLiteral("outra"));
    child<QPushButton>("btn_chanjapass")->click();
    ASSERT_TRUE(window->itens()[ConfigItem::DS_SENHA].changed);
    // Closing rejects the dialog and drops the marked password change.
    child<QPushButton>("btn_close")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), int(QDialog::Rejected));
    EXPECT_EQ(senha(1), QStringLiteral("demo123"));
    EXPECT_TRUE(requests(kCadParam).empty());
}

TEST_F(ConfigQLX, PasswordRowOfAnotherUserIsRefusedAndNothingOfTheReplyIsWritten)
{
    open();
    child<QLineEdit>("ed_nmLic")->setText(QStringLiteral("Firma Trocada"));
    changePasswordInDialog(QStringLiteral("demo123"), QStringLiteral("nova"));
    child<QPushButton>("btn_chanjapass")->click();
    // The first row is valid and the second is a password for user 2; the whole reply is refused,
    // so the nmLic row is not written either.
    const std::string reply
        = R"([{"ID_ERRO":0,"DS_ERRO":"","PARAMETROS":[)"
          R"({"OP_OWNER":0,"ID_PARAMETRO":1,"OP_PARAMETRO":"nmLic","DS_PARAMETRO":"Firma Trocada","OP_HAS_FILE":0,"ID_USUARIO_UNIDADE":1},)"
          R"({"OP_OWNER":2,"ID_PARAMETRO":0,"OP_PARAMETRO":"DS_SENHA","DS_PARAMETRO":"nova","OP_HAS_FILE":0,"ID_USUARIO_UNIDADE":2}]}])";
    standin().script(kCadParam, {{{"kind", "raw"}, {"text", reply}}});

    aplicar();

    EXPECT_EQ(message(), QStringLiteral("ERRO API WEB (senha de outro usuário)"));
    EXPECT_EQ(senha(1), QStringLiteral("demo123"));
    EXPECT_EQ(senha(2), QStringLiteral("demo123"));
    EXPECT_EQ(uni("nmLic"), QStringLiteral("Vort Demo Gestão de Resíduos Ltda"));
    EXPECT_TRUE(window->itens()[ConfigItem::nmLic].changed);
    EXPECT_TRUE(window->itens()[ConfigItem::DS_SENHA].changed);
}

TEST_F(ConfigQLX, FileNameOtherThanTheItemsOwnFailsTheApply)
{
    open(TfConfigQLX::noImagens);
    pick("img_logolic_mod5", TestImages::write(m_files, QStringLiteral("a.jpg"), TestImages::encode("jpeg", 190, 57)));
    // DS_PARAMETRO carries a relative path rather than the item's own file name; the reply is
    // refused, and nothing is stored or uploaded anywhere under the file server's root.
    const std::string reply
        = R"([{"ID_ERRO":0,"DS_ERRO":"","PARAMETROS":[)"
          R"({"OP_OWNER":0,"ID_PARAMETRO":9,"OP_PARAMETRO":"Signat_Aterr","DS_PARAMETRO":"../../Signat_Aterr.jpg","OP_HAS_FILE":1,"ID_USUARIO_UNIDADE":1}]}])";
    standin().script(kCadParam, {{{"kind", "raw"}, {"text", reply}}});

    aplicar();

    EXPECT_EQ(message(), QStringLiteral("ERRO API WEB (arquivo inválido)"));
    EXPECT_EQ(uni("Signat_Aterr"), QString());
    EXPECT_TRUE(onFileServer(QStringLiteral("00012/Signat_Aterr.jpg")).isEmpty());
    EXPECT_TRUE(QDir(standin().ftpRoot()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(window->itens()[ConfigItem::Signat_Aterr].changed);
}

TEST_F(ConfigQLX, FailedUploadIsReportedAndTheNextApplySendsItAgain)
{
    const QByteArray logo = TestImages::encode("jpeg", 194, 70);
    open(TfConfigQLX::noImagens);
    pick("img_logolic_mod4", TestImages::write(m_files, QStringLiteral("logo.jpg"), logo));
    child<QLineEdit>("ed_end2Lic")->setText(QStringLiteral("13000-000"));
    // The file server refuses the login; the text item end2Lic still lands, because the refusal
    // comes at the upload.
    standin().refuseFtpLogin(true);

    child<QPushButton>("btn_Ok")->click();

    EXPECT_EQ(message(), QStringLiteral("ERRO UPLOAD ARQUIVO logoLic_Aterr.jpg: Dados de login inválidos. Contate o "
                                        "administrador do sistema"));
    EXPECT_TRUE(window->isVisible()) << "the window stays open";
    EXPECT_FALSE(window->aplicou);
    EXPECT_TRUE(aplicarEnabled());
    EXPECT_TRUE(window->itens()[ConfigItem::logoLic_Aterr].changed);
    EXPECT_FALSE(window->itens()[ConfigItem::end2Lic].changed) << "the text item landed";
    EXPECT_EQ(uni("end2Lic"), QStringLiteral("13000-000"));
    EXPECT_EQ(uni("logoLic_Aterr"), QString());

    standin().refuseFtpLogin(false);
    aplicar();

    EXPECT_EQ(message(), QStringLiteral("ALTERAÇÕES EFETIVADAS COM SUCESSO"));
    const auto sent = sentItems();
    // Two posts across both applies; the second carries only the image item left marked.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1], nlohmann::json::parse(
                           R"([{"OP_OWNER":0,"OP_PARAMETRO":"logoLic_Aterr","DS_PARAMETRO":"logoLic_Aterr.jpg","OP_HAS_FILE":1}])"));
    expectImageLanded("logoLic_Aterr", "logoLic_Aterr.jpg", logo);
    EXPECT_FALSE(anyItemChanged(window->itens()));
}

TEST_F(ConfigQLX, OkWithNothingPendingJustCloses)
{
    open();
    // Nothing is pending, so Ok accepts without any request.
    child<QPushButton>("btn_Ok")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), int(QDialog::Accepted));
    EXPECT_TRUE(requests(kCadParam).empty());
}

TEST_F(ConfigQLX, OkWithAPendingChangeAppliesAndCloses)
{
    open();
    child<QLineEdit>("ed_url1Lic")->setText(QStringLiteral("https://aterro.demo.vort"));
    // Ok applies the pending change, then accepts.
    child<QPushButton>("btn_Ok")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), int(QDialog::Accepted));
    EXPECT_TRUE(window->aplicou);
    EXPECT_EQ(uni("url1Lic"), QStringLiteral("https://aterro.demo.vort"));
}

TEST_F(ConfigQLX, ChoosingABackupFolderEnablesAplicarAndIsWritten)
{
    open();
    // The chooser answers with the temporary folder, which can take a file.
    prompts.answerFile(m_files.path());
    child<QToolButton>("btn_KeepPath")->click();
    EXPECT_EQ(child<QLineEdit>("ed_KeepPath")->text(), m_files.path());
    EXPECT_TRUE(aplicarEnabled());
    aplicar();
    EXPECT_EQ(ini("Backup", "KeepPath"), m_files.path());
}

// The backup runs at exit, where nobody reads why it failed: a folder no
// file can be written into is refused at "Aplicar", and a folder chooser
// never opens in a filesystem of the kernel's making (listing /proc can
// block for good).
TEST_F(ConfigQLX, ABackupFolderThatCannotTakeAFileIsRefusedAtAplicar)
{
    open();
    const QString before = ini("Backup", "KeepPath");
    // Two kernel filesystems and a folder that does not exist; each is refused with its path in
    // the message.
    const QString folders[] = {QStringLiteral("/proc"), QStringLiteral("/sys/kernel"),
                               m_files.filePath(QStringLiteral("nao-existe"))};
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        prompts.answerFile(folder);
        child<QToolButton>("btn_KeepPath")->click();
        ASSERT_EQ(child<QLineEdit>("ed_KeepPath")->text(), folder);
        aplicar();
        EXPECT_TRUE(message().contains(folder)) << message().toStdString();
        EXPECT_TRUE(aplicarEnabled()) << "nothing was applied";
        EXPECT_EQ(ini("Backup", "KeepPath"), before);

        // Opened again, the chooser starts in the default folder.
        prompts.answerFile(QString());
        child<QToolButton>("btn_KeepPath")->click();
        EXPECT_EQ(prompts.chooserFolders.last(), pasta_backup_padrao());
        EXPECT_EQ(child<QLineEdit>("ed_KeepPath")->text(), folder) << "a cancelled chooser changes nothing";
    }
}

} // namespace
