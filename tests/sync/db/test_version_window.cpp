/*
 * Tests the window that asks the web service for the current version of module 4 and compares it
 * with the installed one. Each test seeds or scripts standin() for the version path, then opens a
 * TfUpdateV through open(). open() shows the window and runs one event pass, so its first
 * activation sends the query; the test then checks the labels, buttons, estado() and the recorded
 * requests. Boxes land in shown and URLs the window would open land in opened. The update button
 * runs a shell script that placeUpdater() writes into a temporary folder, and updaterNote() polls
 * for the note it leaves. ProgramEnd is one shared instance, cleared before and after each test so
 * an end request from one test never reaches the next.
 */
#include "core/program_end.h"
#include "core/vinfo.h"
#include "support/event_wait.h"
#include "support/recording_prompts.h"
#include "support/screenshots.h"
#include "sync/release_history.h"
#include "sync/u_fupdatev.h"
#include "sync/updater.h"
#include "sync_fixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using nlohmann::json;

namespace {

// The path the window posts its version query to; versionRequests() filters the recorded requests
// by it, and the scripted cases target it.
const QString kInfoVersion = QStringLiteral("/ws/infoVersion.php");

// The version window on a configured station (the demo unit 12, station 1)
// against the stand-in web service, its boxes answered by the test, the
// release-history page recorded instead of opened and the updater looked for
// in a folder of the test's own.
class VersionWindowTest : public SyncTest {
protected:
    void SetUp() override
    {
        // The base fixture runs first; if it skipped the test or failed fatally, nothing below is
        // set up and TearDown still resets everything.
        SyncTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // ASSERT in SetUp ends the test here, since without a temporary folder placeUpdater and
        // marker would have nowhere valid to write.
        ASSERT_TRUE(m_updaterDir.isValid());
        // Points the updater lookup at the temporary folder, so the script placeUpdater writes
        // under caminho_atualizador() lands where the update button looks.
        setUpdaterFolder(m_updaterDir.path());
        // Recording the URL replaces opening it, and returning true reports the open as done;
        // HistoryOpensTheReleasePageAndEscCloses reads opened afterwards.
        setUrlOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
        // The Update tests check requested() and exitCode(), so any end request left behind by an
        // earlier test must be cleared first.
        ProgramEnd::instance().clear();
    }
    void TearDown() override
    {
        // Opener and folder go back to their defaults so later tests in the process are
        // unaffected; the temporary folder itself is removed when the fixture is destroyed.
        setUrlOpener(nullptr);
        setUpdaterFolder(QString());
        ProgramEnd::instance().clear();
        SyncTest::TearDown();
    }

    void setCurrentVersion(const QString& versao)
    {
        // One versoes row for module 4; its versao_atual is compared with the installed version.
        // Passing versao_compacta() yields Atual, and any other eight-digit text yields
        // NovaVersao.
        standin().seed({{"versoes", {{{"id_modulo", 4}, {"versao_atual", versao.toStdString()}}}}});
    }

    // The window as its opener shows it: it asks at its first activation.
    std::unique_ptr<TfUpdateV> open()
    {
        // The window reads the unit's parameters through the fixture's tdm. show() plus one
        // processEvents() pass triggers the activation that sends the query, so the reply is
        // already applied when open() returns.
        auto w = std::make_unique<TfUpdateV>(*tdm);
        w->show();
        QApplication::processEvents();
        return w;
    }

    json versionRequests() { return standin().requests(kInfoVersion); }

    // A small program under the updater's name that notes its arguments.
    void placeUpdater()
    {
        // Valid only after SetUp has called setUpdaterFolder, which puts this path inside
        // m_updaterDir.
        QFile script(caminho_atualizador());
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script writes its argument count to a temporary file and then renames that file onto
        // the marker, so updaterNote never reads a half-written note; %1 is the marker path,
        // single-quoted for the shell.
        script.write(QStringLiteral("#!/bin/sh\necho \"$#\" > '%1.tmp'\nmv '%1.tmp' '%1'\n").arg(marker()).toUtf8());
        script.close();
        // Owner execute permission is needed because the window starts the file directly by its
        // path.
        QFile::setPermissions(caminho_atualizador(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString marker() const { return m_updaterDir.filePath(QStringLiteral("atualizador-rodou.txt")); }
    // The updater runs detached: a bounded wait for its note.
    QString updaterNote() const
    {
        // The wait is bounded; if the script never ran, the open below fails and the empty result
        // fails the test's comparison.
        waitUntil([this] { return QFile::exists(marker()); });
        QFile f(marker());
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readAll()).trimmed();
    }

    // Information boxes collect in messages and error boxes in errors, so a test can assert that
    // nothing popped up.
    RecordingPrompts shown;
    QList<QUrl> opened;

private:
    QTemporaryDir m_updaterDir;
};

bool isBold(const QLabel* l)
{
    return l->font().bold();
}

// The label's text colour: black for the same version, red for a new one.
QColor colorOf(const QLabel* l)
{
    return l->palette().color(QPalette::WindowText);
}

TEST_F(VersionWindowTest, TheSameVersionSaysSoAndOffersNothing)
{
    setCurrentVersion(versao_compacta());
    auto w = open();

    EXPECT_EQ(w->windowTitle(), QStringLiteral("PESQUISAR ATUALIZAÇÃO"));
    EXPECT_EQ(w->estado(), EstadoVersao::Atual);
    EXPECT_EQ(w->Label1->text(), QStringLiteral("A versão instalada é a mais recente."));
    EXPECT_EQ(w->Label2->text(), QStringLiteral("Versão instalada: "));
    // Label4 holds the installed version and Label5 the current one; both equal versao_exibida()
    // because the seeded reply is the installed compact version itself.
    EXPECT_EQ(w->Label4->text(), versao_exibida());
    EXPECT_EQ(w->Label5->text(), versao_exibida());
    EXPECT_TRUE(w->Label5->isVisible());
    EXPECT_EQ(colorOf(w->Label4), QColor(Qt::black));
    EXPECT_FALSE(isBold(w->Label5));
    EXPECT_FALSE(w->btn_Atualizar->isVisible());
    EXPECT_FALSE(w->btn_Atualizar->isEnabled());
    EXPECT_EQ(w->btn_Close->text(), QStringLiteral("fecha&r"));
    EXPECT_FALSE(w->lbl_alert->isVisible());
    EXPECT_TRUE(shown.messages.isEmpty());

    // The query: the unit's parameters, the station of the INI file, indented.
    const json sent = versionRequests();
    ASSERT_EQ(sent.size(), 1u);
    // The body is compared as text, so key order and two-space indentation are checked along with
    // the values.
    EXPECT_EQ(sent[0]["body"].get<std::string>(),
              "{\n"
              "  \"ID_LIC\": 12,\n"
              "  \"KEY_LIC\": \"QLXDEMO12U7K4M9P2X\",\n"
              "  \"ID_UNIDADE_ESTACAO\": 1,\n"
              "  \"ID_UNIDADE_DATABASE\": 1,\n"
              "  \"OP_FIRST_SYNC\": 0,\n"
              "  \"ID_MODULO\": 4\n"
              "}");

    // Activated again, the same window does not ask again.
    w->FormActivate();
    // Hiding and showing again fires a new activation; the count staying at one shows the query is
    // sent once per window, not once per activation.
    w->hide();
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(versionRequests().size(), 1u);
    // A new opening asks again.
    auto again = open();
    // A second window instance sends its own query, making two in total.
    EXPECT_EQ(versionRequests().size(), 2u);
}

TEST_F(VersionWindowTest, AnyOtherVersionNewerOrOlderIsOffered)
{
    struct Case {
        const char* reply;
        const char* shownAs;
    };
    // Each reply is displayed dotted without leading zeros, for example 01002010 as 1.2.10. Newer
    // and older replies alike are offered, since any difference from the installed version counts.
    const Case cases[] = {{"99000000", "99.0.0"}, {"01002010", "1.2.10"}, {"00000001", "0.0.1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        setCurrentVersion(QString::fromUtf8(c.reply));
        auto w = open();
        EXPECT_EQ(w->estado(), EstadoVersao::NovaVersao);
        EXPECT_EQ(w->Label1->text(), QStringLiteral("Há uma nova versão disponível."));
        EXPECT_EQ(w->Label3->text(), QStringLiteral("Versão atual:"));
        EXPECT_EQ(w->Label5->text(), QString::fromUtf8(c.shownAs));
        // Red on both version labels and bold on the current one mark the difference that the
        // same-version case leaves plain black and regular.
        EXPECT_EQ(colorOf(w->Label2), QColor(Qt::red));
        EXPECT_EQ(colorOf(w->Label4), QColor(Qt::red));
        EXPECT_TRUE(isBold(w->Label3));
        EXPECT_TRUE(isBold(w->Label5));
        EXPECT_TRUE(w->btn_Atualizar->isVisible());
        EXPECT_TRUE(w->btn_Atualizar->isEnabled());
        EXPECT_EQ(w->btn_Atualizar->text(), QStringLiteral("&Atualizar agora!"));
        EXPECT_EQ(w->btn_Close->text(), QStringLiteral("Atualiza&r depois"));
        EXPECT_FALSE(w->img_alert->isVisible());
    }
    EXPECT_TRUE(shown.messages.isEmpty());
}

TEST_F(VersionWindowTest, EmptyRefusedAndOffLineShowInTheStatusLine)
{
    struct Case {
        const char* name;
        json script; // for the version query, or for the probe when offLine
        bool offLine;
        EstadoVersao estado;
        const char* status;
        bool alert;
        const char* closeText;
    };
    // The refused case's ds_erro carries a backslash followed by n, which the status line must
    // show as a real line break. Only the empty reply leaves the alert hidden and keeps the
    // "fecha&r" close text.
    const Case cases[] = {
        {"empty",
         {{{"kind", "empty"}}},
         false,
         EstadoVersao::SemResposta,
         "Erro ao carregar informações",
         false,
         "fecha&r"},
        {"refused with \\n",
         {{{"kind", "error"}, {"id_erro", 2}, {"ds_erro", "Unidade não autorizada\\nProcure o suporte"}}},
         false,
         EstadoVersao::Recusada,
         "Unidade não autorizada\nProcure o suporte",
         true,
         "Atualiza&r depois"},
        {"off line",
         {{{"kind", "close"}}},
         true,
         EstadoVersao::SemConexao,
         "Falha ao pesquisar versão (sem conexão)",
         true,
         "Atualiza&r depois"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        standin().reset();
        // Off line, the script targets the probe at the root path, with the third argument set,
        // instead of the version path; the window then sees no connection and never posts the
        // query, hence zero requests below.
        standin().script(c.offLine ? QStringLiteral("/") : kInfoVersion, c.script, c.offLine);
        auto w = open();
        EXPECT_EQ(w->estado(), c.estado);
        EXPECT_EQ(w->Label1->text(), QString::fromUtf8(c.status));
        EXPECT_EQ(w->img_alert->isVisible(), c.alert);
        EXPECT_EQ(w->lbl_alert->isVisible(), c.alert);
        EXPECT_EQ(w->lbl_alert->text(), QStringLiteral("ERRO!"));
        EXPECT_EQ(w->btn_Close->text(), QString::fromUtf8(c.closeText));
        EXPECT_FALSE(w->btn_Atualizar->isVisible());
        EXPECT_FALSE(w->Label5->isVisible());
        // The release-history button is offered in every case except off line.
        EXPECT_EQ(w->btn_ver_histrelease->isVisible(), !c.offLine);
        EXPECT_EQ(w->btn_ver_histrelease->isEnabled(), !c.offLine);
        EXPECT_TRUE(w->isVisible()) << "the window stays open";
        EXPECT_EQ(versionRequests().size(), c.offLine ? 0u : 1u);
        // The root script is cleared so it cannot carry into the next case or later tests.
        standin().clearScript(QStringLiteral("/"));
    }
    EXPECT_TRUE(shown.messages.isEmpty());
}

// A reply that cannot be read is told in an error box; the window stays open
// as it was, checking, and nothing is offered.
TEST_F(VersionWindowTest, AReplyThatCannotBeReadIsReportedInABox)
{
    struct Case {
        const char* name;
        const char* text;
        const char* message;
    };
    // Each message is a fragment searched for in the box text: the missing key, the "[0]" index
    // when the reply is not an array of arrays, or the invalid version text quoted.
    const Case cases[] = {
        {"not JSON", "[[{\"ID_ERRO\": 0, \"VERSAO", "Erro ao carregar informações (json inválido)"},
        {"no version", "[[{\"ID_ERRO\": 0, \"DS_ERRO\": \"\"}]]", "VERSAO_ATUAL"},
        {"no ID_ERRO", "[[{\"DS_ERRO\": \"\", \"VERSAO_ATUAL\": \"01000000\"}]]", "ID_ERRO"},
        {"not nested", "{\"ID_ERRO\": 0, \"DS_ERRO\": \"\", \"VERSAO_ATUAL\": \"01000000\"}", "[0]"},
        {"dotted", "[[{\"ID_ERRO\": 0, \"DS_ERRO\": \"\", \"VERSAO_ATUAL\": \"1.2.3\"}]]",
         "Versão atual inválida na resposta: \"1.2.3\""},
        {"seven digits", "[[{\"ID_ERRO\": 0, \"DS_ERRO\": \"\", \"VERSAO_ATUAL\": \"0100000\"}]]",
         "Versão atual inválida na resposta: \"0100000\""},
        {"letters", "[[{\"ID_ERRO\": 0, \"DS_ERRO\": \"\", \"VERSAO_ATUAL\": \"01A00000\"}]]",
         "Versão atual inválida na resposta: \"01A00000\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shown.messages.clear();
        shown.errors.clear();
        standin().script(kInfoVersion, {{{"kind", "raw"}, {"text", c.text}}});
        auto w = open();
        // Exactly one error box per bad reply. The window stays in Verificando with nothing
        // offered, so a bad reply never looks like a result.
        ASSERT_EQ(shown.errors.size(), 1);
        EXPECT_NE(shown.errors[0].indexOf(QString::fromUtf8(c.message)), -1) << shown.errors[0].toStdString();
        EXPECT_EQ(w->estado(), EstadoVersao::Verificando);
        EXPECT_EQ(w->Label1->text(), QStringLiteral("Verificando atualizações disponíveis ..."));
        EXPECT_FALSE(w->Label5->isVisible());
        EXPECT_FALSE(w->btn_Atualizar->isVisible());
        EXPECT_FALSE(w->img_alert->isVisible());
        EXPECT_EQ(w->btn_Close->text(), QStringLiteral("Atualiza&r depois"));
        EXPECT_TRUE(w->isVisible());
    }
}

TEST_F(VersionWindowTest, AStationWithoutUnitRowsAsksWithThePlaceholders)
{
    // With these unit rows and the INI station key gone, the query falls back to fixed values:
    // 9999 for the licence and database ids, a fixed key text, and station 0.
    db->exec(QStringLiteral("DELETE FROM PARAMETRO WHERE ID_PARAMETRO IN ('pID_UNIDADE', 'pCD_KEY_UNIDADE', "
                            "'pID_UNIDADE_DATABASE')"));
    IniFile(iniPath()).deleteKey(QStringLiteral("InfoDispositivo"), QStringLiteral("ID_UNIDADE_ESTACAO"));
    setCurrentVersion(versao_compacta());
    auto w = open();
    const json sent = versionRequests();
    ASSERT_EQ(sent.size(), 1u);
    // Parsed here so that only values are compared, not formatting.
    const json body = json::parse(sent[0]["body"].get<std::string>());
    EXPECT_EQ(body["ID_LIC"], 9999);
    EXPECT_EQ(body["KEY_LIC"], "QWPLMN");
    EXPECT_EQ(body["ID_UNIDADE_DATABASE"], 9999);
    EXPECT_EQ(body["ID_UNIDADE_ESTACAO"], 0);
    EXPECT_EQ(w->estado(), EstadoVersao::Atual);
    EXPECT_TRUE(shown.messages.isEmpty());
}

// "Atualizar agora!" starts the program beside the executable, by its
// absolute path and with no arguments, and asks the program to end.
TEST_F(VersionWindowTest, UpdateStartsTheUpdaterAndEndsTheProgram)
{
    placeUpdater();
    setCurrentVersion(QStringLiteral("99000000"));
    auto w = open();
    ASSERT_TRUE(w->btn_Atualizar->isVisible());
    QTest::mouseClick(w->btn_Atualizar, Qt::LeftButton);

    // The note is the script's $#, so "0" means the updater got no arguments.
    EXPECT_EQ(updaterNote(), QStringLiteral("0")) << "started with no arguments";
    // The end goes through ProgramEnd with code 0; the tests read it back from there.
    EXPECT_TRUE(ProgramEnd::instance().requested());
    EXPECT_EQ(ProgramEnd::instance().exitCode(), 0);
    // After the click, neither the update nor the close button is left to press.
    EXPECT_FALSE(w->btn_Atualizar->isVisible());
    EXPECT_FALSE(w->btn_Close->isVisible());
    EXPECT_FALSE(w->btn_Close->isEnabled());
    EXPECT_TRUE(shown.messages.isEmpty());
}

TEST_F(VersionWindowTest, AMissingUpdaterIsToldAndTheProgramEndsAllTheSame)
{
    // placeUpdater is not called here, so the folder holds no updater to start.
    setCurrentVersion(QStringLiteral("00000001"));
    auto w = open();
    QTest::mouseClick(w->btn_Atualizar, Qt::LeftButton);

    // The failure comes as an information box in messages, not in errors, and the end is still
    // requested with code 0.
    EXPECT_EQ(shown.messages,
              QStringList{QStringLiteral("Houve um erro na atualizaçãoo. Por favor, tente novamente mais tarde.\n\n"
                                         "Se persistir o problema, entre em contato com o desenvolvedor.")});
    EXPECT_TRUE(ProgramEnd::instance().requested());
    EXPECT_EQ(ProgramEnd::instance().exitCode(), 0);
}

TEST_F(VersionWindowTest, HistoryOpensTheReleasePageAndEscCloses)
{
    setCurrentVersion(versao_compacta());
    auto w = open();
    EXPECT_EQ(w->btn_ver_histrelease->toolTip(),
              QStringLiteral(" Acessa a página web que mostra o histórico de atualizações "));
    QTest::mouseClick(w->btn_ver_histrelease, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    // The page is vhistory.php with md=4 at the root of the web service's host and port, built
    // from standin().wsPort().
    EXPECT_EQ(opened[0].toString(), QStringLiteral("https://127.0.0.1:%1/vhistory.php?md=4").arg(standin().wsPort()));

    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    // Equal minimum and maximum sizes mean the user cannot resize the window.
    EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "fixed size";
}

TEST_F(VersionWindowTest, Screenshot)
{
    setCurrentVersion(QStringLiteral("01002010"));
    auto w = open();
    // The "01002010" seed gives the new-version layout, the fullest one, for the picture.
    const QPixmap foto = w->grab();
    ASSERT_FALSE(foto.isNull());
    const QString arquivo = QDir(screenshotFolder()).filePath(QStringLiteral("version_window.png"));
    ASSERT_TRUE(foto.save(arquivo)) << arquivo.toStdString();
}

} // namespace
