/*
 * Tests a station's first run: the first-run panel of the main window, and how the first run
 * refuses a database or registers the station. SetUp points the station INI at a fresh temporary
 * folder, sets COMPUTERNAME with surrounding spaces and creates the data module that the global
 * `dm` points at; TearDown puts all three back. Each test then either types host and file into the
 * panel and clicks btn_Iniciar, or calls primeira_execucao directly. It then checks the INI keys,
 * the rows of UNIDADE_ESTACAO and the state in estado_tela.
 */
#include "core/ini_keys.h"
#include "core/station_ini.h"
#include "core/station_settings.h"
#include "core/u_dm.h"
#include "db/attachment.h"
#include "db/error.h"
#include "db/query.h"
#include "shell/fmmenu_firstrun.h"
#include "shell/sync_runner.h"
#include "shell/u_fmmenu.h"
#include "support/event_wait.h"
#include "support/main_window_support.h"
#include "support/recording_prompts.h"
#include "ui/opener.h"
#include "web/station_device.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// A station whose INI file has no identity yet, and a prepared database it
// may be tied to.
class FirstRun : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        // The INI lives in the test's own empty folder, so the station starts with no identity
        // keys at all.
        setStationIniPath(m_dir.filePath(QStringLiteral("vortqlx.ini")));
        m_hadName = qEnvironmentVariableIsSet("COMPUTERNAME");
        m_name = qEnvironmentVariable("COMPUTERNAME");
        // The spaces around the name must not reach the INI or the table: the tests expect
        // "PATIO-BALANCA-01" trimmed.
        qputenv("COMPUTERNAME", "  PATIO-BALANCA-01 ");
        // The data module is created only after the INI path is set, so it reads the empty INI;
        // estado_tela 0 is the first-run state every test starts from.
        tdm = std::make_unique<Tdm>();
        dm = tdm.get();
        tdm->DataModuleCreate();
        ASSERT_EQ(estado_tela, 0);
    }
    void TearDown() override
    {
        // Clears any sync runner a test installed, so it cannot run in a later test.
        setSyncRunner(nullptr);
        // The global pointer is cleared before the module it points at is destroyed.
        dm = nullptr;
        tdm.reset();
        if (m_hadName)
            qputenv("COMPUTERNAME", m_name.toLocal8Bit());
        else
            qunsetenv("COMPUTERNAME");
        setStationIniPath(QString());
        DatabaseTest::TearDown();
    }

    // "<nada>" as the default tells a missing key apart from a key written with an empty value.
    QString ini(const IniKey& key) { return readStationIni(key, QStringLiteral("<nada>")); }
    int stationRows() { return db->scalar(QStringLiteral("SELECT COUNT(*) FROM UNIDADE_ESTACAO")).toInt(); }
    // A refused first run must leave all six identity keys unwritten and add no station row.
    void expectNothingWritten()
    {
        for (const IniKey& key : {IniKeys::HostDB, IniKeys::PathDB, IniKeys::ID_UNIDADE_ESTACAO,
                                  IniKeys::CD_KEY_UNIDADE_ESTACAO, IniKeys::NM_ESTACAO, IniKeys::ID_DISPOSITIVO})
            EXPECT_EQ(ini(key), QStringLiteral("<nada>")) << key.key;
        EXPECT_EQ(stationRows(), 0);
    }

    void expectFirstRunPanel();

    std::unique_ptr<Tdm> tdm;
    QTemporaryDir m_dir;
    bool m_hadName = false;
    QString m_name;
};

// Without the key, or with the key and no value: the station is not configured.
TEST_F(FirstRun, StationWithoutIdentityShowsTheFirstRunPanel)
{
    for (const bool keyPresent : {false, true}) {
        SCOPED_TRACE(keyPresent ? "ID_UNIDADE_ESTACAO=" : "no ID_UNIDADE_ESTACAO");
        // The second pass writes the key with no value, then rebuilds the data module so that it
        // reads the INI again; an empty ID_UNIDADE_ESTACAO must count as unconfigured, just as a
        // missing one does.
        if (keyPresent) {
            writeStationIni(IniKeys::ID_UNIDADE_ESTACAO, QString());
            dm = nullptr;
            tdm.reset();
            tdm = std::make_unique<Tdm>();
            dm = tdm.get();
            tdm->DataModuleCreate();
            ASSERT_EQ(estado_tela, 0);
        }
        expectFirstRunPanel();
    }
}

void FirstRun::expectFirstRunPanel()
{
    // Besides the panels and menus shown, the window's title, minimum size and status bar panel
    // widths are pinned to fixed values.
    auto w = makeMainWindow();
    EXPECT_TRUE(shownIn(w->pn_First));
    EXPECT_TRUE(w->pn_First->isEnabled());
    EXPECT_TRUE(shownIn(w->mnu_first));
    EXPECT_FALSE(shownIn(w->mnu_start));
    EXPECT_FALSE(shownIn(w->mnu_logado));
    EXPECT_FALSE(shownIn(w->pn_Signin));
    EXPECT_FALSE(shownIn(w->pn_Cars));
    EXPECT_FALSE(shownIn(w->pn_tb_left));
    EXPECT_TRUE(w->ed_HOST->isEnabled());
    EXPECT_TRUE(w->ed_HOST->text().isEmpty());
    EXPECT_TRUE(w->StatusBar1->panelText(4).isEmpty());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("QLEX"));
    EXPECT_EQ(w->minimumSize(), QSize(971, 550));
    EXPECT_EQ(w->StatusBar1->panelText(0), QStringLiteral("Versão " QLX_VERSION));
    EXPECT_EQ(w->StatusBar1->panelWidth(4), 180);
    EXPECT_EQ(w->StatusBar1->panelWidth(5), 0);
    EXPECT_EQ(w->StatusBar1->panelWidth(6), 0);

    // Ctrl is not watched before the station is set up.
    w->FormKeyDown(Qt::Key_Control);
    EXPECT_FALSE(w->ctrlHeld());
}

TEST_F(FirstRun, RefusalsWriteNothing)
{
    auto w = makeMainWindow();
    struct Case {
        QString host;
        QString file;
        const char* message;
    };
    // A file name of spaces only counts as empty, and an existing host with a file that does not
    // exist is refused as invalid.
    const Case cases[] = {
        {db->host(), QStringLiteral("   "), "INFORME O ARQUIVO PARA A BASE DE DADOS"},
        {db->host(), db->path() + QStringLiteral(".nao-existe"), "ERRO: ARQUIVO INVÁLIDO"},
    };
    // All cases use one window, which also checks that the panel stays usable after each refusal.
    for (const Case& c : cases) {
        w->ed_HOST->setText(c.host);
        w->ed_DATABASEFILE->setText(c.file);
        w->btn_Iniciar->click();
        EXPECT_EQ(w->lbl_msg->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(estado_tela, 0);
        EXPECT_TRUE(shownIn(w->pn_First)) << "the panel stays for a new attempt";
    }
    expectNothingWritten();

    // A prepared database without the station's identity.
    db->exec(QStringLiteral("DELETE FROM PARAMETRO WHERE ID_PARAMETRO = 'pCD_KEY_UNIDADE_ESTACAO'"));
    // With host and file both valid, the refusal comes only from the parameter row deleted just
    // above.
    w->ed_HOST->setText(db->host());
    w->ed_DATABASEFILE->setText(db->path());
    w->btn_Iniciar->click();
    EXPECT_EQ(w->lbl_msg->text(),
              QStringLiteral("ERRO! A base de dados não traz a identificação da estação (pCD_KEY_UNIDADE_ESTACAO)"));
    expectNothingWritten();
}

TEST_F(FirstRun, DatabaseOfAnotherUnitWritesNothing)
{
    // The identity names unit 13; the database belongs to unit 12.
    const IdentitySource otherUnit = [](Tdm& dm) {
        IdentidadeEstacao id = le_identidade_estacao(dm);
        id.idUnidade = 13;
        return id;
    };
    // The identity source replaces the unit read from the database, so the database and the
    // identity disagree about which unit they belong to.
    const PrimeiraExecucao r = primeira_execucao(*tdm, db->host(), db->path(), otherUnit);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, QStringLiteral("ERRO: Base de dados inválida"));
    expectNothingWritten();
}

TEST_F(FirstRun, AStationIdBelongsToOneDevice)
{
    struct Case {
        const char* name;
        QString registeredDevice; // the row already in UNIDADE_ESTACAO for station 1
        bool ok;
    };
    // One row already holds station 1: under another device the first run is refused, and under
    // this device's id it succeeds again.
    const Case cases[] = {
        {"another workstation registered station 1", QStringLiteral("outro-computador-0001"), false},
        {"this device runs its first run again", id_dispositivo(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from an empty table, so the row count checked below comes only from
        // this case.
        db->exec(QStringLiteral("DELETE FROM UNIDADE_ESTACAO"));
        db->exec(QStringLiteral("INSERT INTO UNIDADE_ESTACAO (ID_UNIDADE_ESTACAO, ID_MODULO, NM_ESTACAO, ID_DISPOSITIVO) "
                                "VALUES (1, 4, 'BALANCA-ANTIGA', '%1')")
                     .arg(c.registeredDevice));
        const PrimeiraExecucao r = primeira_execucao(*tdm, db->host(), db->path());
        EXPECT_EQ(r.ok, c.ok);
        // On refusal the other device's row stays as it was; on a rerun the existing row is
        // reused, not duplicated.
        EXPECT_EQ(stationRows(), 1) << "one row per station and device";
        if (!c.ok) {
            EXPECT_EQ(r.mensagem, QStringLiteral("ERRO: A ESTAÇÃO 1 JÁ ESTÁ REGISTRADA NESTA BASE POR OUTRO DISPOSITIVO"));
            EXPECT_EQ(ini(IniKeys::ID_UNIDADE_ESTACAO), QStringLiteral("<nada>"));
            EXPECT_EQ(ini(IniKeys::ID_DISPOSITIVO), QStringLiteral("<nada>"));
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID_DISPOSITIVO FROM UNIDADE_ESTACAO")), c.registeredDevice);
            continue;
        }
        EXPECT_TRUE(r.mensagem.isEmpty()) << r.mensagem.toStdString();
        EXPECT_EQ(ini(IniKeys::ID_UNIDADE_ESTACAO), QStringLiteral("1"));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT NM_ESTACAO || '|' || ID_DISPOSITIVO FROM UNIDADE_ESTACAO")),
                  QStringLiteral("PATIO-BALANCA-01|") + id_dispositivo());
    }
}

// The table itself refuses a second device under a station id, whoever writes.
TEST_F(FirstRun, TheTableHoldsOneRowPerStationId)
{
    // This bypasses primeira_execucao and writes straight to the table, so the duplicate key error
    // must come from the table itself.
    db->exec(QStringLiteral("INSERT INTO UNIDADE_ESTACAO (ID_UNIDADE_ESTACAO, ID_MODULO, NM_ESTACAO, ID_DISPOSITIVO) "
                            "VALUES (1, 4, 'BALANCA-A', 'computador-a')"));
    try {
        db->exec(QStringLiteral("INSERT INTO UNIDADE_ESTACAO (ID_UNIDADE_ESTACAO, ID_MODULO, NM_ESTACAO, ID_DISPOSITIVO) "
                                "VALUES (1, 4, 'BALANCA-B', 'computador-b')"));
        ADD_FAILURE() << "a second row under station 1 was stored";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.isDuplicateKey()) << e.what();
    }
    EXPECT_EQ(stationRows(), 1);
}

// Two workstations run their first run on one database at the same moment:
// the other one's row is written but not yet committed when this one writes.
// This one waits for it and is then refused; the id is taken once.
TEST_F(FirstRun, TwoFirstRunsAtOnceTakeTheStationIdOnce)
{
    // A second connection with its own transaction plays the other workstation; its insert stays
    // uncommitted until the thread below commits it.
    fb::Attachment other;
    other.setParams(db->params());
    fb::Transaction otherTr(other);
    fb::Query otherInsert(other, otherTr);
    otherInsert.setSql(QStringLiteral("INSERT INTO UNIDADE_ESTACAO (ID_UNIDADE_ESTACAO, ID_MODULO, NM_ESTACAO, "
                                      "ID_DISPOSITIVO) VALUES (1, 4, 'BALANCA-VIZINHA', 'outro-computador-0002')"));
    otherInsert.execSql();

    // The other workstation commits once this one's write is waiting on its
    // row, or once this one is done (when nothing made it wait).
    std::atomic<bool> done{false};
    std::atomic<bool> sawWaiting{false};
    // The thread polls the monitoring table for a statement on another connection, in state 1,
    // whose text inserts into UNIDADE_ESTACAO; that is taken as this first run's write waiting on
    // the other row.
    std::thread otherCommits([&] {
        fb::Attachment monitor;
        monitor.setParams(db->params());
        while (!done) {
            // A new transaction for each poll, because Firebird's monitoring tables show one
            // snapshot per transaction.
            fb::Transaction tr(monitor);
            fb::Query q(monitor, tr);
            q.setSql(QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS S WHERE S.MON$STATE = 1 "
                                    "AND S.MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                    "AND S.MON$SQL_TEXT CONTAINING 'INTO UNIDADE_ESTACAO'"));
            q.open();
            const bool waiting = q.field(0).asInteger() > 0;
            q.close();
            tr.commit();
            if (waiting) {
                sawWaiting = true;
                break;
            }
            std::this_thread::yield();
        }
        // The commit happens on every exit from the loop, so the waiting write is always released
        // and the test cannot hang.
        otherTr.commit();
    });

    PrimeiraExecucao r;
    // If primeira_execucao throws, the thread is still stopped and joined before rethrowing;
    // destroying a joinable std::thread would call std::terminate.
    try {
        r = primeira_execucao(*tdm, db->host(), db->path());
    } catch (...) {
        done = true;
        otherCommits.join();
        throw;
    }
    done = true;
    otherCommits.join();

    // Without this the refusal could just come from reading an already committed row, and the
    // concurrent case would go untested.
    EXPECT_TRUE(sawWaiting) << "this first run's write never waited for the other's row";
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mensagem, QStringLiteral("ERRO: A ESTAÇÃO 1 JÁ ESTÁ REGISTRADA NESTA BASE POR OUTRO DISPOSITIVO"));
    EXPECT_EQ(stationRows(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID_DISPOSITIVO FROM UNIDADE_ESTACAO")),
              QStringLiteral("outro-computador-0002"));
    EXPECT_EQ(ini(IniKeys::ID_UNIDADE_ESTACAO), QStringLiteral("<nada>"));
}

TEST_F(FirstRun, RegistersTheStationThenShowsTheLogin)
{
    // The start-up refresh timer is left for the test to fire by hand, so the run after
    // registration happens only at fireTimer below.
    const TimersFiredByTheTest firedByTheTest{&Timings::startRefreshMs};
    int runs = 0;
    bool panelHiddenDuringRun = false;
    // The runner counts its runs and records whether the first-run panel was already hidden while
    // it ran.
    setSyncRunner([&](TfMMenu& owner) {
        ++runs;
        panelHiddenDuringRun = owner.pn_First->isHidden();
        return SyncOutcome{};
    });
    // syncOnStart is turned on so that the first synchronisation runs; the test expects it written
    // back as "0" afterwards.
    writeStationIni(IniKeys::syncOnStart, QStringLiteral("1"));
    auto w = makeMainWindow();
    // Spaces around host and file must be trimmed before they are written to the INI.
    w->ed_HOST->setText(QStringLiteral(" ") + db->host() + QStringLiteral(" "));
    w->ed_DATABASEFILE->setText(QStringLiteral("  ") + db->path());
    w->btn_Iniciar->click();

    EXPECT_TRUE(w->lbl_msg->text().isEmpty()) << w->lbl_msg->text().toStdString();
    EXPECT_EQ(runs, 1) << "the first synchronisation";
    EXPECT_TRUE(panelHiddenDuringRun);
    EXPECT_EQ(estado_tela, 1);
    EXPECT_EQ(ini(IniKeys::HostDB), db->host());
    EXPECT_EQ(ini(IniKeys::PathDB), db->path());
    EXPECT_EQ(ini(IniKeys::ID_UNIDADE_ESTACAO), QStringLiteral("1"));
    EXPECT_EQ(ini(IniKeys::CD_KEY_UNIDADE_ESTACAO), QStringLiteral("QLXDEMO12E1H8P5X3Z"));
    EXPECT_EQ(ini(IniKeys::NM_ESTACAO), QStringLiteral("PATIO-BALANCA-01"));
    EXPECT_EQ(ini(IniKeys::ID_DISPOSITIVO), id_dispositivo());
    EXPECT_EQ(ini(IniKeys::syncOnStart), QStringLiteral("0"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ID_UNIDADE_ESTACAO || '|' || ID_MODULO || '|' || NM_ESTACAO || '|' || "
                                        "ID_DISPOSITIVO FROM UNIDADE_ESTACAO")),
              QStringLiteral("1|4|PATIO-BALANCA-01|") + id_dispositivo());
    EXPECT_TRUE(shownIn(w->mnu_start));
    EXPECT_FALSE(shownIn(w->pn_First));
    EXPECT_FALSE(w->pn_First->isEnabled());
    // The login panel was asked for while syncOnStart was still on: it comes after the start-up run.
    EXPECT_TRUE(w->tmr_refreshaire->isActive());
    // Firing the timer brings the second run and then the login panel, with the status bar naming
    // the station as "00001-PATIO-BALANCA-01".
    fireTimer(w->tmr_refreshaire);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(shownIn(w->pn_Signin));
    EXPECT_EQ(w->StatusBar1->panelText(2), QStringLiteral("00001-PATIO-BALANCA-01"));
}

TEST_F(FirstRun, AFailureAfterTheFirstSynchronisationStillEndsOnTheLoginScreen)
{
    // The run asks for the version window, which cannot be made: the error
    // box shows it, and the station is configured all the same.
    FailingTestWindow versionWindow(QlxWindow::VersaoUpdate, "janela de versão indisponível");
    setSyncRunner([](TfMMenu&) { return SyncOutcome{true, true}; });
    // Records the error boxes shown, so the failure's message can be checked without a real
    // dialog.
    RecordingPrompts shown;
    auto w = makeMainWindow();
    w->ed_HOST->setText(db->host());
    w->ed_DATABASEFILE->setText(db->path());
    w->btn_Iniciar->click();
    // The error is shown once, yet estado_tela 1 and the login panel show that registration still
    // finished.
    EXPECT_EQ(shown.errors, QStringList{QStringLiteral("janela de versão indisponível")});
    EXPECT_EQ(estado_tela, 1);
    EXPECT_TRUE(shownIn(w->pn_Signin));
    EXPECT_TRUE(shownIn(w->mnu_start));
}

} // namespace
