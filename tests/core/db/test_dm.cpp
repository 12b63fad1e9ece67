/*
 * Exercises Tdm against a demo database through the StationTest fixture, which supplies db for
 * direct SQL and tdm for the data module. The tests cover parameter and permission lookups with
 * caller defaults, silence when the database is unreachable, brackets ending units of work, and
 * reuse or replacement of the waiting attachment. They also cover the idle-close time read from
 * the station INI, the first run's database check, password failure, and upserts with returned
 * keys. Tests that change the INI call DataModuleCreate again so that the data module rereads it.
 * The DataModuleCreate fixture tests start-up with only a temporary INI file and no database.
 */
#include "core/timings.h"
#include "core/dm_bracket.h"
#include "core/ini_keys.h"
#include "core/param_keys.h"
#include "core/station_ini.h"
#include "core/station_settings.h"
#include "core/u_dm.h"
#include "support/isql.h"
#include "support/recording_prompts.h"
#include "support/test_database.h"
#include "unit_id_work.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using DataModule = StationTest;

// 301 characters, one more than the 300 the lookup test's message names.
const QString kLongValue = QString(301, u'x');

// The id the server gives the data module's attachment, read in a unit of work.
qint64 attachmentId(Tdm& tdm)
{
    // The return value is read before the bracket's destructor runs, so the id belongs to the
    // attachment that did the unit of work.
    DmBracket bracket(tdm);
    tdm.MySQL1.setSql(QStringLiteral("SELECT CURRENT_CONNECTION AS ID FROM RDB$DATABASE;"));
    tdm.MySQL1.open();
    return tdm.MySQL1.fieldByName(QStringLiteral("ID")).asInteger();
}

// Runs the event loop until the data module has let its idle attachment go;
// bounded, so that a fault cannot hang the run.
bool idleAttachmentClosed(Tdm& tdm)
{
    QTimer limit;
    limit.setSingleShot(true);
    // 30000 ms is the upper bound. The timer's own timeout event also wakes the WaitForMoreEvents
    // call below, so the loop ends even when nothing else arrives.
    limit.start(30000);
    while (tdm.Conn.attached() && limit.isActive())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return !tdm.Conn.attached();
}

TEST_F(DataModule, LookupsGiveTheValueOrTheCallersDefault)
{
    // UPDATE OR INSERT ... MATCHING lets a rerun on the same database update the row instead of
    // failing on a duplicate key.
    db->exec(QStringLiteral("UPDATE OR INSERT INTO PARAMETRO (ID_PARAMETRO, DS_PARAMETRO) VALUES ('pLONGO', '%1') "
                            "MATCHING (ID_PARAMETRO)").arg(kLongValue));
    db->exec(QStringLiteral("UPDATE OR INSERT INTO PARAMETRO (ID_PARAMETRO, DS_PARAMETRO) VALUES ('pNULO', NULL) "
                            "MATCHING (ID_PARAMETRO)"));
    db->exec(QStringLiteral("UPDATE OR INSERT INTO PARAMETRO_USR (ID_PARAMETRO_USR, ID_USUARIO_UNIDADE, "
                            "OP_PARAMETRO_USR, DS_PARAMETRO_USR) VALUES (9001, 77, 'op_ValAuto', '1') "
                            "MATCHING (ID_PARAMETRO_USR)"));
    // Catches any message the data module would show; the test ends by checking that nothing was
    // caught.
    RecordingPrompts shown;

    EXPECT_EQ(tdm->veire_parametro(ParamKey::pID_UNIDADE, QStringLiteral("0")), QStringLiteral("12"));
    EXPECT_EQ(tdm->veire_parametro(QStringLiteral("pNAO_EXISTE"), QStringLiteral("padrão")), QStringLiteral("padrão"));
    EXPECT_EQ(tdm->veire_parametro(QStringLiteral("pLONGO"), QStringLiteral("d")), QStringLiteral("d"))
        << "a value over 300 characters cannot pass the cast";
    // pNULO's Null value reads as an empty text rather than the default "d".
    EXPECT_EQ(tdm->veire_parametro(QStringLiteral("pNULO"), QStringLiteral("d")), QString())
        << "a Null value reads as an empty text";
    // User 77 has a row holding '1'. User 78 has none, so the key's own default "2" comes back.
    // The other key has no row for 77 and gives its default "0".
    EXPECT_EQ(tdm->veire_parametro_usr(77, ParamUsrDefault::serviceEditorMoneyMode), QStringLiteral("1"));
    EXPECT_EQ(tdm->veire_parametro_usr(78, ParamUsrDefault::serviceEditorMoneyMode), QStringLiteral("2"));
    EXPECT_EQ(tdm->veire_parametro_usr(77, ParamUsrDefault::movementMoneyMode), QStringLiteral("0"));
    // The expected value is computed from the database with the same fallback text, so the check
    // holds whether or not the nmLic row exists.
    EXPECT_EQ(tdm->veire_parametro_uni(ParamUniDefault::firmNameOnTicket),
              db->scalar(QStringLiteral("SELECT COALESCE((SELECT DS_PARAMETRO_UNI FROM PARAMETRO_UNI "
                                        "WHERE OP_PARAMETRO_UNI = 'nmLic'), 'Nome da Empresa') FROM RDB$DATABASE")));
    EXPECT_EQ(tdm->veire_parametro_uni(QStringLiteral("semChave"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_FALSE(tdm->Conn.connected()) << "every lookup closes its bracket";
    EXPECT_TRUE(shown.messages.isEmpty());
}

TEST_F(DataModule, PermissionNeedsItsRow)
{
    const QString user = db->scalar(QStringLiteral("SELECT FIRST 1 ID_USUARIO_UNIDADE FROM USUARIO_PERMISSAO "
                                                   "WHERE ID_PERMISSAO = 9"));
    ASSERT_FALSE(user.isEmpty()) << "the demo yard grants permission 9 to a user";
    EXPECT_TRUE(tdm->veire_permissao_usr(user.toInt(), Permission::deleteMovements));
    // Permission 4242 has no row, and user 0 has no rows at all; both give false.
    EXPECT_FALSE(tdm->veire_permissao_usr(user.toInt(), 4242));
    EXPECT_FALSE(tdm->veire_permissao_usr(0, Permission::deleteMovements));
}

TEST_F(DataModule, UnreachableDatabaseGivesDefaultsSilently)
{
    fb::ConnectParams p = tdm->Conn.params();
    // The path gets a suffix so that no file is found, making every lookup fail to connect.
    p.path += QStringLiteral(".sumiu");
    tdm->Conn.setParams(p);
    RecordingPrompts shown;
    EXPECT_EQ(tdm->veire_parametro(ParamKey::pID_UNIDADE, QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(tdm->veire_parametro_uni(QStringLiteral("nmLic"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(tdm->veire_parametro_usr(1, QStringLiteral("op_ValAuto"), QStringLiteral("2")), QStringLiteral("2"));
    EXPECT_FALSE(tdm->veire_permissao_usr(1, 9));
    EXPECT_TRUE(shown.messages.isEmpty());
}

TEST_F(DataModule, InnerBracketClosesTheOuterOneAndTheNextStatementReconnects)
{
    // A connection is opened outside any bracket, with MySQL1 left open on it.
    tdm->conectaire();
    tdm->MySQL1.setSql(QStringLiteral("SELECT ID_PARAMETRO FROM PARAMETRO ORDER BY ID_PARAMETRO;"));
    tdm->MySQL1.open();
    ASSERT_TRUE(tdm->MySQL1.isOpen());

    // The lookup's own bracket closes the outer connection, and the outer query with it.
    tdm->veire_parametro(ParamKey::pNM_UNIDADE, QString());
    EXPECT_FALSE(tdm->Conn.connected());
    EXPECT_FALSE(tdm->MySQL1.isOpen()) << "the outer routine's open query was closed by the inner bracket";

    tdm->MySQL2.setSql(QStringLiteral("SELECT COUNT(*) AS N FROM PARAMETRO;"));
    // Opening a statement on the closed connection connects again by itself.
    tdm->MySQL2.open();
    EXPECT_TRUE(tdm->Conn.connected());
    EXPECT_GT(tdm->MySQL2.fieldByName(QStringLiteral("N")).asInteger(), 0);
    tdm->desconectaire();
    tdm->desconectaire(); // already closed: nothing happens
    EXPECT_FALSE(tdm->Conn.connected());
}

TEST_F(DataModule, DisconnectEndsTheUnitOfWorkAndTheNextOneReusesTheAttachment)
{
    const qint64 first = attachmentId(*tdm);
    tdm->conectaire();
    // Inserted on MySQL2 and never committed; desconectaire must roll it back.
    tdm->MySQL2.setSql(QStringLiteral("INSERT INTO PARAMETRO (ID_PARAMETRO, DS_PARAMETRO) VALUES ('pSEM_COMMIT', 'x');"));
    tdm->MySQL2.execSql();
    tdm->MySQL3.setSql(QStringLiteral("SELECT ID_PARAMETRO FROM PARAMETRO;"));
    tdm->MySQL3.open();
    tdm->desconectaire();

    EXPECT_FALSE(tdm->Conn.connected());
    EXPECT_TRUE(tdm->Conn.attached());
    EXPECT_FALSE(tdm->tr2.active());
    EXPECT_FALSE(tdm->MySQL3.isOpen());
    // Counted through db's own connection, so only committed rows are visible to it.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM PARAMETRO WHERE ID_PARAMETRO = 'pSEM_COMMIT'")),
              QStringLiteral("0"))
        << "the write that was not committed is gone";
    EXPECT_EQ(tdm->veire_parametro(QStringLiteral("pSEM_COMMIT"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_FALSE(tdm->tr5.active());
    // Same id: the attachment waited between the units of work instead of being replaced.
    EXPECT_EQ(attachmentId(*tdm), first);
}

TEST_F(DataModule, AttachmentEndedByTheServerIsReplacedWithoutAnError)
{
    // The three ways work reaches the database. The first two come from unit_id_work.h; the third
    // runs a bare statement and ends it with desconectaire.
    const UnitIdWork cases[] = {
        {"a lookup", lookUpUnitId},
        {"a unit of work", readUnitIdInABracket},
        {"a statement outside any bracket",
         [](Tdm& t) {
             t.MySQL3.setSql(QStringLiteral("SELECT DS_PARAMETRO FROM PARAMETRO WHERE ID_PARAMETRO = 'pID_UNIDADE';"));
             t.MySQL3.open();
             const QString value = t.MySQL3.field(0).asString();
             t.desconectaire();
             return value;
         }},
    };
    RecordingPrompts shown;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 before = attachmentId(*tdm);
        tdm->veire_parametro(ParamKey::pNM_UNIDADE, QString()); // the lookups' transaction waits with it
        // What a server restart does to the attachment, without restarting the shared server.
        db->exec(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(before));
        QString value;
        // The work must neither throw nor show anything; it answers the demo unit id "12" on a
        // fresh attachment.
        EXPECT_NO_THROW(value = c.work(*tdm));
        EXPECT_EQ(value, QStringLiteral("12"));
        EXPECT_NE(attachmentId(*tdm), before);
    }
    EXPECT_TRUE(shown.messages.isEmpty());
    EXPECT_TRUE(shown.errors.isEmpty());
}

TEST_F(DataModule, IdleAttachmentClosesAndAnotherProgramOpensTheDatabase)
{
    // 200 ms of idle time; DataModuleCreate rereads the INI so the new value takes effect.
    writeStationIni(IniKeys::IdleCloseMs, QStringLiteral("200"));
    tdm->DataModuleCreate();
    EXPECT_EQ(tdm->veire_parametro(ParamKey::pID_UNIDADE, QStringLiteral("0")), QStringLiteral("12"));
    EXPECT_TRUE(tdm->Conn.attached()) << "the attachment waits for the next unit of work";
    ASSERT_TRUE(idleAttachmentClosed(*tdm));

    QString others;
    // isql is a separate program. CURRENT_CONNECTION leaves out its own attachment, and
    // MON$SYSTEM_FLAG = 0 leaves out the engine's own attachments.
    ASSERT_NO_THROW(others = runIsql(*db, QStringLiteral("SELECT COUNT(*) AS OUTROS FROM MON$ATTACHMENTS WHERE "
                                                          "MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND "
                                                          "MON$SYSTEM_FLAG = 0;\n")));
    // simplified() joins the column name, its rule of '=' signs and the value into one line, so a
    // count of zero ends in "= 0".
    EXPECT_TRUE(others.simplified().endsWith(QStringLiteral("= 0")))
        << "no attachment of this program is left";

    // After the idle close, the next lookup attaches again and reads the same value.
    EXPECT_EQ(tdm->veire_parametro(ParamKey::pID_UNIDADE, QStringLiteral("0")), QStringLiteral("12"));
}

// The lookups' transaction waits with the idle attachment and is taken up
// again; reading committed data, it sees another station's later commit.
TEST_F(DataModule, LookupOnTheWaitingAttachmentSeesWhatAnotherConnectionCommitted)
{
    const qint64 first = attachmentId(*tdm);
    EXPECT_EQ(tdm->veire_parametro(ParamKey::pID_UNIDADE, QStringLiteral("0")), QStringLiteral("12"));
    // Committed through db's own connection while the lookups' transaction waits.
    db->exec(QStringLiteral("UPDATE PARAMETRO SET DS_PARAMETRO = '34' WHERE ID_PARAMETRO = 'pID_UNIDADE'"));
    EXPECT_EQ(tdm->veire_parametro(ParamKey::pID_UNIDADE, QStringLiteral("0")), QStringLiteral("34"));
    EXPECT_EQ(attachmentId(*tdm), first) << "the lookups ran on the attachment that waited";
}

// A program started while the attachment is open (the standin, gbak, a
// viewer) must not keep the database file: once the data module lets the
// attachment go, it attaches again while that program still runs.
TEST_F(DataModule, AProgramStartedWhileAttachedLeavesTheDatabaseFileAlone)
{
    QProcess other;
    qint64 before = 0;
    {
        DmBracket bracket(*tdm);
        tdm->MySQL1.setSql(QStringLiteral("SELECT CURRENT_CONNECTION AS ID FROM RDB$DATABASE;"));
        tdm->MySQL1.open();
        before = tdm->MySQL1.fieldByName(QStringLiteral("ID")).asInteger();
        // A child started while the bracket holds the attachment is what could inherit the
        // database file's descriptor.
        other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        ASSERT_TRUE(other.waitForStarted());
    }

    // Canonical so that it compares equal to the resolved targets of the /proc/<pid>/fd links on
    // Linux.
    const QString file = QFileInfo(db->path()).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(other.processId()));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        EXPECT_NE(fd.symLinkTarget().toStdString(), file.toStdString()) << "the other program holds the database file";

    RecordingPrompts shown;
    tdm->DataModuleCreate(); // points the connection at the database anew
    EXPECT_FALSE(tdm->terminationRequested());
    EXPECT_TRUE(shown.messages.isEmpty()) << shown.messages.join(u'|').toStdString();
    EXPECT_EQ(tdm->veire_parametro(ParamKey::pID_UNIDADE, QStringLiteral("0")), QStringLiteral("12"));
    // Checked in MON$ATTACHMENTS: the earlier attachment must really have ended on the server.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = %1").arg(before)),
              QStringLiteral("0"))
        << "the old attachment is gone, not only forgotten";
    // The 60-second sleep is ended here rather than waited out.
    other.kill();
    other.waitForFinished();
}

TEST_F(DataModule, IdleTimeIsASettingAndZeroClosesWithEachUnitOfWork)
{
    // With 0, each unit of work releases the attachment as soon as it ends.
    writeStationIni(IniKeys::IdleCloseMs, QStringLiteral("0"));
    tdm->DataModuleCreate();
    EXPECT_EQ(tdm->veire_parametro(ParamKey::pID_UNIDADE, QStringLiteral("0")), QStringLiteral("12"));
    EXPECT_FALSE(tdm->Conn.attached());

    // Like every number of the file, one that is not a number is refused
    // naming its file, section and key.
    writeStationIni(IniKeys::IdleCloseMs, QStringLiteral("logo"));
    // DataModuleCreate must throw IniConversionError; reaching the next line means the text was
    // taken as a number.
    try {
        tdm->DataModuleCreate();
        ADD_FAILURE() << "\"logo\" was taken for a number";
    } catch (const IniConversionError& e) {
        EXPECT_EQ(e.place().file, stationIniPath());
        EXPECT_EQ(e.place().section, QStringLiteral("Database"));
        EXPECT_EQ(e.place().key, QStringLiteral("IdleCloseMs"));
        EXPECT_TRUE(e.describe().contains(QStringLiteral("IdleCloseMs"))) << e.describe().toStdString();
    }
}

// The demo database's unit id is 12. Asking for 13 gives 2 (another unit's database), a bad path
// gives 1, and 12 gives 0 and writes HostDB and PathDB. A non-numeric id gives 1, and a missing
// row gives 2.
TEST_F(DataModule, DatabaseCheckOfTheFirstRun)
{
    QTemporaryDir iniDir;
    // The INI path points into a temporary directory, so whether the check wrote the file can be
    // tested.
    setStationIniPath(iniDir.filePath(QStringLiteral("first.ini")));
    const QString file = iniDir.filePath(QStringLiteral("first.ini"));

    EXPECT_EQ(tdm->conectou_database_ini(db->host(), db->path(), 13), 2);
    EXPECT_FALSE(QFile::exists(file)) << "another unit's database leaves the INI file alone";
    EXPECT_EQ(tdm->Conn.params().path, db->path()) << "the connection stays pointed at it";
    EXPECT_FALSE(tdm->Conn.connected());

    EXPECT_EQ(tdm->conectou_database_ini(db->host(), db->path() + QStringLiteral(".x"), 12), 1);
    EXPECT_FALSE(QFile::exists(file));

    EXPECT_EQ(tdm->conectou_database_ini(db->host(), db->path(), 12), 0);
    EXPECT_EQ(readStationIni(IniKeys::HostDB), db->host());
    EXPECT_EQ(readStationIni(IniKeys::PathDB), db->path());
    EXPECT_FALSE(tdm->Conn.connected());

    db->exec(QStringLiteral("UPDATE PARAMETRO SET DS_PARAMETRO = 'doze' WHERE ID_PARAMETRO = 'pID_UNIDADE'"));
    EXPECT_EQ(tdm->conectou_database_ini(db->host(), db->path(), 12), 1) << "a unit id that is not a number";
    db->exec(QStringLiteral("DELETE FROM PARAMETRO WHERE ID_PARAMETRO = 'pID_UNIDADE'"));
    EXPECT_EQ(tdm->conectou_database_ini(db->host(), db->path(), 12), 2) << "no unit row: another unit";
}

// The password of the station file is the one the engine checks: a wrong
// one fails the start-up connection and the first run's database check.
TEST_F(DataModule, WrongPassDBFailsTheConnection)
{
    writeStationIni(IniKeys::PassDB, QStringLiteral("senha-errada"));
    Tdm started;
    RecordingPrompts shown;
    started.DataModuleCreate();
    EXPECT_EQ(started.Conn.params().password, QStringLiteral("senha-errada"));
    // An empty host means the embedded engine, which does not check passwords, so the rest of the
    // test would not hold there.
    if (db->host().isEmpty())
        GTEST_SKIP() << "the embedded engine opens the file without checking a password";

    EXPECT_TRUE(started.terminationRequested());
    EXPECT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(tdm->conectou_database_ini(db->host(), db->path(), 12), 1);

    // Restores the key's default password, which is the one the server accepts.
    writeStationIni(IniKeys::PassDB, QString::fromUtf8(IniKeys::PassDB.defaultValue));
    EXPECT_EQ(tdm->conectou_database_ini(db->host(), db->path(), 12), 0) << "the right one connects again";
}

TEST_F(DataModule, RegisterRowsAreUpsertedAndMovementsGetTheirKeys)
{
    // Both passes use ID 900, so the second must update the first row, leaving one row with the
    // second name.
    for (const char* name : {"Primeiro Nome", "Segundo Nome"}) {
        tdm->MySQL2.setSql(QStringLiteral(
            "UPDATE OR INSERT INTO CLASS_CARGA (ID_CLASS_CARGA, DS_CLASS_CARGA, OP_STATUS, DT_ADD, DT_UPDATE) "
            "VALUES (:ID, :DS, 1, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP) MATCHING (ID_CLASS_CARGA);"));
        tdm->MySQL2.paramByName(QStringLiteral("ID")).setInteger(900);
        tdm->MySQL2.paramByName(QStringLiteral("DS")).setText(QString::fromUtf8(name));
        tdm->MySQL2.execSql();
        tdm->tr2.commit();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) || ':' || MAX(DS_CLASS_CARGA) FROM CLASS_CARGA "
                                        "WHERE ID_CLASS_CARGA = 900")),
              QStringLiteral("1:Segundo Nome"));

    // RETURNING gives the key the insert assigned; the flags are left to the table.
    tdm->MySQL3.setSql(QStringLiteral("INSERT INTO SYNC_PATH (ID_UNIDADE_ESTACAO, OP_SENTIDO, NR_PASSADA, "
                                      "DT_MOVIMENTO, HR_FROM, HR_TO) VALUES (1, 1, 1, CURRENT_DATE, "
                                      "CURRENT_TIMESTAMP, CURRENT_TIMESTAMP) RETURNING ID_SYNC_PATH;"));
    tdm->MySQL3.execSql();
    const qint64 step = tdm->MySQL3.fieldByName(QStringLiteral("ID_SYNC_PATH")).asInteger();
    tdm->tr3.commit();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT OP_ATIVO || '/' || OP_EFETIVADO FROM SYNC_PATH WHERE ID_SYNC_PATH = %1")
                             .arg(step)),
              QStringLiteral("1/0"))
        << "a step inserted without its flags is pending";
    tdm->desconectaire();
}

// A fixture with no database. It points the station INI at a temporary directory and sets the
// global dm to its own Tdm; TearDown clears both so later tests see neither.
class DataModuleCreate : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        setStationIniPath(m_dir.filePath(QStringLiteral("vortqlx.ini")));
        dm = &tdm;
    }
    void TearDown() override
    {
        dm = nullptr;
        setStationIniPath(QString());
    }

    QTemporaryDir m_dir;
    Tdm tdm;
    RecordingPrompts shown;
};

TEST_F(DataModuleCreate, UnconfiguredStationTriesNoConnection)
{
    // With FirstAccess at 0, the station counts as unconfigured, so the bad PathDB is never tried.
    writeStationIni(IniKeys::FirstAccess, QStringLiteral("0"));
    writeStationIni(IniKeys::PathDB, QStringLiteral("/nao/existe.fdb"));
    estado_tela = 2;
    tdm.DataModuleCreate();
    EXPECT_EQ(estado_tela, 0);
    // The probe timer gets its interval but is not started.
    EXPECT_EQ(tdm.tmr_chkweb.interval(), timings().probeWaitMs);
    EXPECT_FALSE(tdm.tmr_chkweb.isActive());
    EXPECT_EQ(readStationIni(IniKeys::FirstAccess), QStringLiteral("1"));
    EXPECT_TRUE(shown.messages.isEmpty());
    EXPECT_FALSE(tdm.terminationRequested());
    EXPECT_TRUE(tdm.Conn.params().path.isEmpty()) << "no connection was set up";
}

TEST_F(DataModuleCreate, MissingDatabaseShowsItsMessageAndAsksToEnd)
{
    writeStationIni(IniKeys::ID_UNIDADE_ESTACAO, QStringLiteral("1"));
    // A missing file in the temporary directory makes the database open fail at start-up.
    writeStationIni(IniKeys::PathDB, m_dir.filePath(QStringLiteral("nao-existe.fdb")));
    bool asked = false;
    QObject::connect(&tdm, &Tdm::terminateRequested, [&] { asked = true; });
    tdm.DataModuleCreate();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(tdm.terminationRequested());
    EXPECT_EQ(estado_tela, 1);
    // The message uses \r as its line breaks.
    EXPECT_EQ(shown.messages,
              QStringList{QStringLiteral("Não foi encontrada base de dados \rPor favor, verifique a conexão com a "
                                         "rede local.\r\rSe necessário, contate o administrador do sistema.")});
    EXPECT_FALSE(tdm.Conn.connected());
}

} // namespace
