// Stations that share one database and synchronise at the same moments.

#include "core/dm_bracket.h"
#include "core/password_hash.h"
#include "core/station_ini.h"
#include "db/error.h"
#include "support/isql.h"
#include "sync/day_download.h"
#include "sync/day_rows.h"
#include "sync/movement_merge.h"
#include "sync/write_retry.h"
#include "sync_fixture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <future>
#include <thread>

using nlohmann::json;

namespace {

struct ChildTable {
    const char* table;
    const char* local;
    const char* web;
};
const ChildTable kChildren[] = {{"MOVTOCAR_CLASS", "ID_MOVTOCAR_CLASS_L", "ID_MOVTOCAR_CLASS_W"},
                                {"MOVTOCAR_PAGTO", "ID_MOVTOCAR_PAGTO_L", "ID_MOVTOCAR_PAGTO_W"},
                                {"MOVTOCAR_SERVCAR", "ID_MOVTOCAR_SERVCAR_L", "ID_MOVTOCAR_SERVCAR_W"}};

QString readSource(const char* path)
{
    QFile f(QStringLiteral(QLX_SOURCE_DIR "/") + QLatin1String(path));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

class ConcurrentSync : public SyncTest { };

// A user row of a day's reply, changed on 2026-03-01: the key, the password sent.
json usuario(int id, const char* senha)
{
    return json::array({0, QStringLiteral("u%1@demo.vort").arg(id).toStdString(), "", "Nome", senha, "KEY", 1,
                        "2026-03-01 08:00:00", "2026-03-01 08:00:00", id, {{"PERMS", json::array()}}});
}

// A child's web key is unique where it is set: a second row under the same
// key is refused as a race another writer won (and so tried again), while
// rows not uploaded yet (no key) are as many as there are.
TEST_F(ConcurrentSync, AChildWebKeyIsUniqueWhereSet)
{
    for (const ChildTable& c : kChildren) {
        SCOPED_TRACE(c.table);
        const QString insert = QStringLiteral("INSERT INTO %1 (%2, ID_MOVTOCAR_L) VALUES (%3, 1)").arg(QLatin1String(c.table), QLatin1String(c.web));
        db->exec(insert.arg(QStringLiteral("NULL")));
        db->exec(insert.arg(QStringLiteral("NULL")));
        db->exec(insert.arg(QStringLiteral("777")));
        DmBracket bracket(*tdm);
        fb::Query& q = tdm->MySQL1;
        q.setSql(insert.arg(QStringLiteral("777")));
        try {
            q.execSql();
            ADD_FAILURE() << "a second row under one web key was stored";
        } catch (const fb::Error& e) {
            EXPECT_TRUE(e.isConcurrencyConflict()) << e.what();
        }
        if (tdm->tr1.active())
            tdm->tr1.rollback();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 777").arg(QLatin1String(c.table), QLatin1String(c.web))), 1);
    }
}

// A database made before the web keys were unique: the upgrade keeps the
// first of a doubled child, makes the keys unique, and changes nothing when
// it runs again.
TEST_F(ConcurrentSync, TheUpgradeMakesAnOlderDatabasesChildWebKeysUnique)
{
    const QString upgrade = readSource("db/upgrade.sql");
    ASSERT_FALSE(upgrade.isEmpty());
    QString older;
    for (const ChildTable& c : kChildren)
        older += QStringLiteral("ALTER TABLE %1 DROP CONSTRAINT UQ_%1_W; COMMIT; CREATE INDEX IX_%1_W ON %1 (%2); COMMIT;\n"
                                "INSERT INTO %1 (%3, %2, ID_MOVTOCAR_L) VALUES (9001, 555, 1);\n"
                                "INSERT INTO %1 (%3, %2, ID_MOVTOCAR_L) VALUES (9002, 555, 1);\n"
                                "INSERT INTO %1 (%3, %2, ID_MOVTOCAR_L) VALUES (9003, NULL, 1);\n"
                                "INSERT INTO %1 (%3, %2, ID_MOVTOCAR_L) VALUES (9004, NULL, 1);\nCOMMIT;\n")
                     .arg(QLatin1String(c.table), QLatin1String(c.web), QLatin1String(c.local));
    // A database of its own that this program never opened: the embedded
    // engine lets one program at a time have the file.
    TestDatabase velha;
    runIsql(velha, older);
    runIsql(velha, upgrade);
    runIsql(velha, upgrade);
    for (const ChildTable& c : kChildren) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(velha.scalar(QStringLiteral("SELECT LIST(%1, ' ') FROM (SELECT %1 FROM %2 WHERE %1 >= 9001 ORDER BY 1)")
                                 .arg(QLatin1String(c.local), QLatin1String(c.table))),
                  QStringLiteral("9001 9003 9004"));
        EXPECT_EQ(velha.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_NAME = 'UQ_%1_W' AND "
                                       "RDB$CONSTRAINT_TYPE = 'UNIQUE'").arg(QLatin1String(c.table))),
                  QStringLiteral("1"));
        EXPECT_EQ(velha.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_%1_W'").arg(QLatin1String(c.table))),
                  QStringLiteral("0"));
    }
}

// Two stations merge the same new movement: the one whose insert comes
// second finds the origin taken, and its attempt made again finds the
// other's row and updates it instead of failing the step.
TEST_F(ConcurrentSync, TheWriterThatLosesARaceStoresItsRowOnTheNextAttempt)
{
    json linha = json::array({5, 77, 7077, 0, 3, 2, "Desta estação", "2026-03-01 10:00:00", "2026-03-01 10:40:00", "15000.5", "5000",
                              "10000.5", "", "Campinas/SP", "0", "", 1, 1, "", 1, "2026-03-01 10:00:00", "2026-03-01 10:40:00"});
    SyncRun run;
    NovasTentativas novas = novasTentativasDoRun(run);
    novas.espera = [](int) {};
    DmBracket bracket(*tdm);
    DayRows rows(*tdm);
    int tentativas = 0;
    gravaEmUmaTransacao(
        rows.transaction(),
        [&] {
            ++tentativas;
            const GemeoLocal gemeo = procuraGemeo(rows, 5, 77);
            if (tentativas == 1) {
                EXPECT_EQ(gemeo.idLocal, 0);
                // The other station stores the same movement between the lookup and the insert.
                db->exec(QStringLiteral("INSERT INTO MOVTOCAR (ID_UNIDADE_DATABASE, ID_MOVTOCAR_LPK, NM_MOTORISTA, OP_CHANGED_L, "
                                        "DT_UPDATE) VALUES (5, 77, 'Da outra estação', 0, '2026-03-01 10:40:00')"));
            }
            if (gemeo.idLocal == 0)
                insereMovimento(rows, linha);
            else
                EXPECT_TRUE(atualizaMovimento(rows, gemeo.idLocal, linha));
        },
        novas);
    EXPECT_EQ(tentativas, 2);
    EXPECT_EQ(run.log_sync, QStringLiteral("\rConflito de gravação com outra estação; tentativa 2"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LIST(NM_MOTORISTA) FROM MOVTOCAR WHERE ID_UNIDADE_DATABASE = 5 AND ID_MOVTOCAR_LPK = 77")),
              QStringLiteral("Desta estação"));
}

// Another writer of the same database holds the state row 12 from its start
// until the day's write waits on that row (its statement on ESTADO is under
// way in the monitoring tables), calls meanwhile then, and commits. Two
// attachments of one process are enough for it, on the embedded engine too.
class OutroEscritor {
public:
    explicit OutroEscritor(const TestDatabase& db, std::function<void()> meanwhile = {})
        : m_thread([this, params = db.params(), meanwhile = std::move(meanwhile)] {
            fb::Attachment conexao;
            conexao.setParams(params);
            fb::Transaction escrita(conexao);
            fb::Query q(conexao, escrita);
            q.setSql(QStringLiteral("UPDATE ESTADO SET DS_ESTADO = 'OUTRO' WHERE ID_ESTADO = 12"));
            q.execSql();
            m_segurando.set_value();
            // Each look is a transaction of its own, which takes a fresh
            // picture of the monitoring tables.
            fb::Transaction olhar(conexao);
            fb::Query m(conexao, olhar);
            m.setSql(
                QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS S WHERE S.MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                               "AND S.MON$STATE = 1 AND S.MON$SQL_TEXT CONTAINING 'INTO ESTADO'"));
            const QDeadlineTimer prazo(30000);
            while (!esperou && !prazo.hasExpired()) {
                m.open();
                esperou = m.field(0).asInteger() > 0;
                olhar.commit();
                if (!esperou)
                    QThread::msleep(5);
            }
            if (esperou && meanwhile)
                meanwhile();
            escrita.commit();
            conexao.disconnect();
        })
    {
        m_segurando.get_future().wait();
    }
    ~OutroEscritor() { termina(); }

    void termina()
    {
        if (m_thread.joinable())
            m_thread.join();
    }

    std::atomic<bool> esperou{false};

private:
    std::promise<void> m_segurando;
    std::thread m_thread;
};

// Another writer holds a row the day writes and commits once the day's write
// waits on it: the day's first attempt fails on that conflict, and its next
// attempt stores the whole day, without hashing or checking the day's
// passwords again.
TEST_F(ConcurrentSync, ADayThatMeetsAnotherWriterIsStoredByItsNextAttempt)
{
    OutroEscritor outroEscritor(*db);

    // A user this station holds a version older (one check) and a new one (one hash).
    const QString guardada = hashPassword(QStringLiteral("senha-1"));
    db->exec(
        QStringLiteral("INSERT INTO USUARIO (ID_USUARIO_UNIDADE, DS_EMAIL, DS_SENHA, CD_KEY, OP_STATUS, DT_UPDATE) "
                       "VALUES (801, 'u801@demo.vort', '%1', 'KEY', 1, '2026-02-01 08:00:00')")
            .arg(guardada));

    SyncRun run;
    const nlohmann::ordered_json e = {{"ID_ERRO", 0},
                                      {"USERS", json::array({usuario(801, "senha-1"), usuario(802, "senha-2")})},
                                      {"UFS", json::array({json::array({12, "AC", 1}), json::array({951, "NV", 2})})}};
    const qint64 operacoesAntes = slowPasswordOperations();
    {
        DmBracket bracket(*tdm);
        EXPECT_NO_THROW(gravaRetornoDoDia(run, *tdm, e, 12));
    }
    const qint64 operacoes = slowPasswordOperations() - operacoesAntes;
    outroEscritor.termina();

    EXPECT_TRUE(outroEscritor.esperou);
    EXPECT_TRUE(run.log_sync.contains(QStringLiteral("Conflito de gravação com outra estação; tentativa 2")))
        << run.log_sync.toStdString();
    EXPECT_EQ(run.contadores_sync[1], 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT LIST(DS_ESTADO, ' ') FROM (SELECT DS_ESTADO FROM ESTADO WHERE ID_ESTADO IN (12, 951) "
                                        "ORDER BY ID_ESTADO)")),
              QStringLiteral("AC NV"));
    EXPECT_EQ(operacoes, 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT DS_SENHA FROM USUARIO WHERE ID_USUARIO_UNIDADE = 801")), guardada);
    EXPECT_TRUE(passwordMatches(db->scalar(QStringLiteral("SELECT DS_SENHA FROM USUARIO WHERE ID_USUARIO_UNIDADE = 802")),
                                QStringLiteral("senha-2")));
}

// A day with users: every password is hashed before the day's write opens,
// so that when the write waits on another station's row, no hashing is left
// to do while the rows it wrote stay locked; the day is stored whole.
TEST_F(ConcurrentSync, TheDaysPasswordsAreAllWorkedOutBeforeItsWriteHoldsARow)
{
    constexpr int kUsuarios = 24;
    json usuarios = json::array();
    for (int i = 0; i < kUsuarios; ++i)
        usuarios.push_back(usuario(1100 + i, "senha-do-dia"));
    const nlohmann::ordered_json e = {
        {"ID_ERRO", 0}, {"USERS", usuarios}, {"UFS", json::array({json::array({12, "AC", 1})})}};
    const qint64 antes = slowPasswordOperations();
    std::atomic<qint64> quandoEsperou{-1};
    OutroEscritor outroEscritor(*db, [&] { quandoEsperou = slowPasswordOperations() - antes; });
    SyncRun run;
    {
        DmBracket bracket(*tdm);
        EXPECT_NO_THROW(gravaRetornoDoDia(run, *tdm, e, 12));
    }
    outroEscritor.termina();

    EXPECT_TRUE(outroEscritor.esperou);
    EXPECT_EQ(quandoEsperou, kUsuarios) << "hashes left to work out while the day's write held its rows";
    EXPECT_EQ(slowPasswordOperations() - antes, kUsuarios);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE ID_USUARIO_UNIDADE BETWEEN 1100 AND 1123 AND DS_SENHA "
                             "STARTING WITH '$argon2id$'")),
        kUsuarios);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT DS_ESTADO FROM ESTADO WHERE ID_ESTADO = 12")), QStringLiteral("AC"));
}

// The program of one station: the synchronisation tool of the build, run as
// a process of its own, as two stations' programs are.
struct Tool {
    explicit Tool(const QString& stationIni)
        : ini(stationIni)
    {
    }
    QString ini;
    QProcess process;

    void start(const QStringList& args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (!env.contains(QStringLiteral("ASAN_OPTIONS")))
            env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:intercept_tls_get_addr=0"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(QLX_SYNC_RUN_TOOL), QStringList{args.first(), ini} + args.mid(1));
    }
    // Waits for the end: the exit status, the output in out.
    int finish(QString& out)
    {
        process.waitForFinished(-1);
        out = QString::fromUtf8(process.readAll());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    int run(const QStringList& args, QString& out)
    {
        start(args);
        return finish(out);
    }
};

// The INI file of a second station of the database the station file ini
// names, made in pasta; empty when it could not be made.
QString segundaEstacao(const QTemporaryDir& pasta, const QString& ini)
{
    const QString ini2 = pasta.filePath(QStringLiteral("station2.ini"));
    if (!QFile::copy(ini, ini2))
        return QString();
    IniFile(ini2).writeString(QStringLiteral("InfoDispositivo"), QStringLiteral("ID_UNIDADE_ESTACAO"),
                              QStringLiteral("2"));
    IniFile(ini2).writeString(QStringLiteral("InfoDispositivo"), QStringLiteral("NM_ESTACAO"),
                              QStringLiteral("BALANÇA 2"));
    return ini2;
}

// The station of the station file ini and a second one of its database,
// each run by the tool as its own program, and the stand-in's control port
// for the tool.
struct DuasEstacoes {
    DuasEstacoes(const QString& ini, int controlPort)
        : a(ini)
        , b(segundaEstacao(pasta, ini))
        , port(QString::number(controlPort))
    {
    }
    bool ok() const { return pasta.isValid() && !b.ini.isEmpty(); }

    QTemporaryDir pasta;
    Tool a;
    Tool b;
    QString port;
};

// Two stations on one server database synchronise at the same moments,
// round after round, with an operator's changes and new movements between
// the rounds: every run ends without failure (after the attempts another
// station's writes call for), nothing is doubled, nothing older is written
// over newer, and the service holds every change at its latest version.
TEST_F(ConcurrentSync, TwoStationsOnOneDatabaseSynchroniseAtOnceRoundAfterRound)
{
    if (db->host().isEmpty())
        GTEST_SKIP() << "stations share a database through the server";
    DuasEstacoes estacoes(iniPath(), standin().controlPort());
    ASSERT_TRUE(estacoes.ok());
    Tool& a = estacoes.a;
    Tool& b = estacoes.b;
    const QString& port = estacoes.port;
    QString out;
    ASSERT_EQ(a.run({QStringLiteral("seed"), port, QStringLiteral("60"), QStringLiteral("3")}, out), 0) << out.toStdString();
    int retried = 0;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(a.run({QStringLiteral("edit"), QString::number(round)}, out), 0) << out.toStdString();
        a.start({QStringLiteral("run")});
        b.start({QStringLiteral("run")});
        QString outA, outB;
        EXPECT_EQ(a.finish(outA), 0) << outA.toStdString();
        EXPECT_EQ(b.finish(outB), 0) << outB.toStdString();
        retried += static_cast<int>((outA + outB).count(QStringLiteral("Conflito de gravação")));
        EXPECT_EQ(a.run({QStringLiteral("check"), port}, out), 0) << out.toStdString();
    }
    RecordProperty("writes_tried_again", retried);
}

// Two stations on one server database start at the same moment on a day
// of many users (each hashes them all): both end without failure, and the
// database holds the day whole, each user once with the hash of the
// password sent. The run time of each station is printed.
// QLX_DOUBLE_RUN_USERS sets the users: 40 here, cheap enough for every
// run of the suite; the busiest day the stations meet has 200.
TEST_F(ConcurrentSync, TwoStationsStartedOnADayOfManyUsersBothEndWithoutFailure)
{
    if (db->host().isEmpty())
        GTEST_SKIP() << "stations share a database through the server";
    const int usuarios = qEnvironmentVariableIntValue("QLX_DOUBLE_RUN_USERS") > 0
        ? qEnvironmentVariableIntValue("QLX_DOUBLE_RUN_USERS")
        : 40;
    DuasEstacoes duas(iniPath(), standin().controlPort());
    ASSERT_TRUE(duas.ok());
    QString out;
    const QStringList semeia{QStringLiteral("seed"), duas.port, QStringLiteral("30"), QStringLiteral("1"),
                             QString::number(usuarios)};
    ASSERT_EQ(duas.a.run(semeia, out), 0) << out.toStdString();
    duas.a.start({QStringLiteral("run")});
    duas.b.start({QStringLiteral("run")});
    QString outA, outB;
    const int rcA = duas.a.finish(outA);
    const int rcB = duas.b.finish(outB);
    EXPECT_EQ(rcA, 0) << outA.toStdString();
    EXPECT_EQ(rcB, 0) << outB.toStdString();
    EXPECT_EQ(duas.a.run({QStringLiteral("check"), duas.port}, out), 0) << out.toStdString();
    static const QRegularExpression tempo(QStringLiteral("Tempo de execução: [^\n]*"));
    std::printf("%d usuários: estação 1 rc %d, %s; estação 2 rc %d, %s\n", usuarios, rcA,
                qPrintable(tempo.match(outA).captured()), rcB, qPrintable(tempo.match(outB).captured()));
}

} // namespace
