#include "core/ini_keys.h"
#include "core/station_ini.h"
#include "support/event_wait.h"
#include "support/standin_fixture.h"
#include "support/sync_day_data.h"
#include "support/test_database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>

namespace {

// The real program, started on a test database and its own INI file on the
// offscreen platform, with a user's hands loaded into it (tests/hands): they
// log in when asked to, answer message boxes and write down what they saw.
// The test process itself holds no attachment, so the program may open an
// embedded database file.
class RealProgram : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QFile::exists(QStringLiteral(QLX_PROGRAM))) << "build the vortqlx target first";
        QDir(m_dir.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(dir(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        configureStation(iniPath(), *db);
        setStationIniPath(QString());

        // A backup tool that only notes that it ran, and with what.
        QFile script(tool());
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                         .arg(dir(QStringLiteral("gbak-rodou.txt")))
                         .toUtf8());
        script.close();
        QFile::setPermissions(tool(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        ini().writeString(QStringLiteral("Backup"), QStringLiteral("ExecPath"), tool());
    }
    void TearDown() override
    {
        if (m_program && m_program->state() != QProcess::NotRunning) {
            m_program->kill();
            m_program->waitForFinished(30000);
        }
        DatabaseTest::TearDown();
    }

    QString dir(const QString& name) const { return m_dir.filePath(name); }
    QString iniPath() const { return dir(QStringLiteral("vortqlx.ini")); }
    QString tool() const { return dir(QStringLiteral("gbak-grava")); }
    IniFile ini() const { return IniFile(iniPath()); }

    // Starts the program; with an e-mail, the hands log in with it.
    void start(const QString& email = QString(), const QString& senha = QString())
    {
        m_program = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Its own lock folder: the program runs alone there whatever else runs.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir(QStringLiteral("run")));
        env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QLX_TEST_HANDS));
        // The hands come before the sanitizer's runtime in the library list.
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0:verify_asan_link_order=0"));
        env.insert(QStringLiteral("QLX_HANDS_LOG"), dir(QStringLiteral("maos.txt")));
        env.insert(QStringLiteral("QLX_HANDS_EMAIL"), email);
        env.insert(QStringLiteral("QLX_HANDS_SENHA"), senha);
        m_program->setProcessEnvironment(env);
        m_program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program->start(m_programPath, {QStringLiteral("--ini"), iniPath()});
        ASSERT_TRUE(m_program->waitForStarted(30000));
    }

    QStringList seen() const
    {
        QFile log(dir(QStringLiteral("maos.txt")));
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Waits (bounded: a start under the sanitizers takes a while) until the
    // hands saw the line, or the program ended.
    bool waitToSee(const QString& line)
    {
        for (int i = 0; i < 1200; ++i) {
            if (seen().contains(line))
                return true;
            if (m_program->waitForFinished(50))
                return seen().contains(line);
        }
        return false;
    }

    // Whether the backup tool was started (it runs detached: bounded wait).
    bool backupStarted()
    {
        const QString ran = dir(QStringLiteral("gbak-rodou.txt"));
        return waitUntil([&] { return QFile::exists(ran); });
    }

    std::unique_ptr<QProcess> m_program;
    QString m_programPath = QStringLiteral(QLX_PROGRAM);

private:
    QTemporaryDir m_dir;
};

// SIGTERM (a desktop logout) and SIGINT (Ctrl+C in the terminal) end the
// program as its close box does: a logged user's synchronisation on exit
// still reaches the database (the yard is read again afterwards), the backup
// is started, the window's geometry is written, and the program ends with
// code 0.
TEST_F(RealProgram, TerminateSignalsEndTheProgramInOrder)
{
    struct Case {
        const char* name;
        int signal;
        bool loggedIn;
    };
    const Case cases[] = {
        {"SIGTERM on the yard", SIGTERM, true},
        {"SIGINT on the yard", SIGINT, true},
        {"SIGTERM on the login screen", SIGTERM, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dir(QStringLiteral("maos.txt")));
        QFile::remove(dir(QStringLiteral("gbak-rodou.txt")));
        ini().writeString(QStringLiteral("Preferences"), QStringLiteral("MainForm_Width"), QString());
        ini().writeString(QStringLiteral("Preferences"), QStringLiteral("syncOnQuit"), QStringLiteral("1"));
        if (c.loggedIn)
            start(QStringLiteral("operador@demo.vort"), QStringLiteral("demo123"));
        else
            start();
        ASSERT_TRUE(waitToSee(c.loggedIn ? QStringLiteral("logado") : QStringLiteral("login")))
            << seen().join(u'|').toStdString();

        ::kill(static_cast<pid_t>(m_program->processId()), c.signal);
        ASSERT_TRUE(m_program->waitForFinished(30000)) << "the program did not end";
        EXPECT_EQ(m_program->exitStatus(), QProcess::NormalExit) << "ended by itself, not by the signal";
        EXPECT_EQ(m_program->exitCode(), 0);
        EXPECT_EQ(backupStarted(), c.loggedIn);
        EXPECT_FALSE(ini().readString(QStringLiteral("Preferences"), QStringLiteral("MainForm_Width"), QString()).isEmpty())
            << "the window was closed and wrote its geometry";
        for (const QString& line : seen())
            EXPECT_FALSE(line.startsWith(QStringLiteral("caixa:"))) << line.toStdString();
    }
}

// The program's own start guards the wheel: in the movement window of the
// first vehicle in the yard, with the operator in the driver's field, the
// wheel over the service and the entry date changes neither, nor takes the
// operator out of the field.
TEST_F(RealProgram, TheWheelChangesNoValueTheOperatorIsNotIn)
{
    qputenv("QLX_HANDS_WHEEL", "1");
    start(QStringLiteral("operador@demo.vort"), QStringLiteral("demo123"));
    qunsetenv("QLX_HANDS_WHEEL");
    ASSERT_TRUE(waitToSee(QStringLiteral("roda: fim"))) << seen().join(u'|').toStdString();
    QStringList turned;
    for (const QString& line : seen())
        if (line.startsWith(QStringLiteral("roda: ")) && line != QStringLiteral("roda: fim"))
            turned.append(line);
    ASSERT_EQ(turned.size(), 2) << seen().join(u'|').toStdString();
    for (const QString& line : turned) {
        SCOPED_TRACE(line.toStdString());
        const QString control = line.section(u' ', 1, 1);
        const QString values = line.section(u' ', 2).section(QStringLiteral(", foco em "), 0, 0);
        EXPECT_EQ(values.section(QStringLiteral(" -> "), 0, 0), values.section(QStringLiteral(" -> "), 1))
            << "the wheel changed " << control.toStdString();
        EXPECT_TRUE(line.endsWith(QStringLiteral(", foco em ed_MOTORISTA")));
    }
    ::kill(static_cast<pid_t>(m_program->processId()), SIGTERM);
    ASSERT_TRUE(m_program->waitForFinished(30000)) << "the program did not end";
    for (const QString& line : seen())
        EXPECT_FALSE(line.startsWith(QStringLiteral("caixa:"))) << line.toStdString();
}

// SIGTERM while the start-up synchronisation waits for the service: the
// program reads it between two requests, ends the run at the next step
// boundary (the steps after it stay pending for the next start) and then
// ends in order, without a second run for syncOnQuit.
TEST_F(RealProgram, ATerminateSignalDuringASynchronisationEndsItAtTheNextStep)
{
    StandIn& standin = StandIn::instance();
    ASSERT_TRUE(standin.failure().isEmpty()) << standin.failure().toStdString();
    standin.applyTo(iniPath());
    standin.reset(true);
    // Nothing to send: the plan is the three download days.
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 0"));
    standin.seed(dayDataSeed(
        stateDays({QStringLiteral("2026-03-01"), QStringLiteral("2026-03-02"), QStringLiteral("2026-03-03")})));
    standin.script(QStringLiteral("/ws/refreshaDia_W2L.php"),
                   nlohmann::json::array({{{"kind", "normal"}, {"delay_ms", 1500}}}), true);
    ini().writeString(QStringLiteral("Preferences"), QStringLiteral("syncOnStart"), QStringLiteral("1"));
    ini().writeString(QStringLiteral("Preferences"), QStringLiteral("syncOnQuit"), QStringLiteral("1"));
    start();

    // The first day's request has reached the service, which answers late.
    bool pediu = false;
    for (int i = 0; i < 1200 && !pediu; ++i) {
        pediu = !standin.requests(QStringLiteral("/ws/refreshaDia_W2L.php")).empty();
        if (!pediu && m_program->waitForFinished(50))
            break;
    }
    ASSERT_TRUE(pediu) << "the start-up run never reached its first step: " << seen().join(u'|').toStdString();
    ::kill(static_cast<pid_t>(m_program->processId()), SIGTERM);
    ASSERT_TRUE(m_program->waitForFinished(30000)) << "the program did not end";
    EXPECT_EQ(m_program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program->exitCode(), 0);

    EXPECT_EQ(standin.requests(QStringLiteral("/ws/refreshaDia_W2L.php")).size(), 1u);
    EXPECT_EQ(standin.requests(QStringLiteral("/ws/lstDiasRefreshar2.php")).size(), 1u);
    EXPECT_EQ(planMarks(*db), QStringLiteral("100"));
    EXPECT_TRUE(latestRunLog(*db).contains(QStringLiteral("Interrompido: o programa foi encerrado.")));
    for (const QString& line : seen())
        EXPECT_FALSE(line.startsWith(QStringLiteral("caixa:"))) << line.toStdString();
    standin.reset(true);
}

// As a new user would: a station INI file with a number key that is not a
// number shows the conversion error, naming the file, section and key, and
// the program ends with a non-zero code instead of leaving a window behind.
TEST_F(RealProgram, ANumberKeyThatIsNotANumberShowsTheErrorAndEnds)
{
    ini().writeString(QStringLiteral("Preferences"), QStringLiteral("MainForm_Width"), QStringLiteral("largo"));
    start();
    ASSERT_TRUE(m_program->waitForFinished(60000)) << "the program did not end";
    EXPECT_EQ(m_program->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_program->exitCode(), 1);
    EXPECT_EQ(seen(), QStringList{QStringLiteral("caixa: \"largo\" is an invalid integer | Arquivo: %1 | Seção: "
                                                 "Preferences | Chave: MainForm_Width")
                                      .arg(iniPath())});
}

// A terminate signal while a box of the start waits for an answer (nobody at
// the screen) ends the program, whichever box it is; the main window never
// shows.
TEST_F(RealProgram, ATerminateSignalEndsTheProgramWhileAStartUpBoxIsUp)
{
    struct Case {
        const char* name;
        std::function<void()> prepare;
        const char* box; // the start of the box's text
        int exitCode;
    };
    const Case cases[] = {
        {"a number key that is not a number",
         [&] { ini().writeString(QStringLiteral("Preferences"), QStringLiteral("MainForm_Width"), QStringLiteral("largo")); },
         "caixa: \"largo\" is an invalid integer", 1},
        {"the database that does not answer",
         [&] { ini().writeString(QStringLiteral("Database"), QStringLiteral("PathDB"), dir(QStringLiteral("nada.fdb"))); },
         "caixa: Não foi encontrada base de dados", 0},
        {"the last backup that failed",
         [&] {
             ini().writeString(QStringLiteral("Backup"), QStringLiteral("KeepPath"), dir(QString()));
             QFile situacao(dir(QStringLiteral("backup_situacao.txt")));
             ASSERT_TRUE(situacao.open(QIODevice::WriteOnly));
             situacao.write(QByteArray("1\n") + dir(QStringLiteral("nada.log")).toUtf8() + "\n");
         },
         "caixa: O último backup da base de dados falhou", 0},
    };
    qputenv("QLX_HANDS_BOXES", "leave");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(dir(QStringLiteral("maos.txt")));
        QFile::remove(iniPath());
        configureStation(iniPath(), *db);
        c.prepare();
        start();
        bool boxUp = false;
        for (int i = 0; i < 1200 && !boxUp; ++i) {
            for (const QString& line : seen())
                boxUp = boxUp || line.startsWith(QString::fromUtf8(c.box));
            if (!boxUp && m_program->waitForFinished(50))
                break;
        }
        ASSERT_TRUE(boxUp) << seen().join(u'|').toStdString();

        ::kill(static_cast<pid_t>(m_program->processId()), SIGTERM);
        EXPECT_TRUE(m_program->waitForFinished(30000)) << "the program did not end";
        EXPECT_EQ(m_program->exitStatus(), QProcess::NormalExit) << "ended by itself, not by the signal";
        EXPECT_EQ(m_program->exitCode(), c.exitCode);
        EXPECT_FALSE(seen().contains(QStringLiteral("login"))) << "the main window never showed";
        if (m_program->state() != QProcess::NotRunning) {
            m_program->kill();
            m_program->waitForFinished(30000);
        }
    }
    qunsetenv("QLX_HANDS_BOXES");
}

// The start-up check finds another version and opens the version window;
// "Atualizar agora!" starts the updater that lies beside the executable (a
// copy of the program in a folder of the test's own, so the updater can be
// put beside it) with no arguments, and the program ends with code 0 before
// its main window is ever used. Without the updater the user is told, and
// the program ends all the same.
TEST_F(RealProgram, TheUpdaterIsStartedBesideTheProgramAndTheProgramEnds)
{
    StandIn& standin = StandIn::instance();
    ASSERT_TRUE(standin.failure().isEmpty()) << standin.failure().toStdString();
    standin.applyTo(iniPath());
    standin.reset(true);
    standin.seed({{"versoes", {{{"id_modulo", 4}, {"versao_atual", "99000000"}}}}});
    ini().writeString(QStringLiteral("Preferences"), QStringLiteral("verNVini"), QStringLiteral("1"));

    QDir(dir(QString())).mkpath(QStringLiteral("prog"));
    m_programPath = dir(QStringLiteral("prog/vortqlx"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QLX_PROGRAM), m_programPath));
    QFile::setPermissions(m_programPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString updater = dir(QStringLiteral("prog/VORTQLX_UPDATE.exe"));
    const QString ran = dir(QStringLiteral("atualizador-rodou.txt"));

    for (const bool present : {true, false}) {
        SCOPED_TRACE(present ? "updater present" : "updater missing");
        QFile::remove(dir(QStringLiteral("maos.txt")));
        QFile::remove(ran);
        QFile::remove(updater);
        if (present) {
            QFile script(updater);
            ASSERT_TRUE(script.open(QIODevice::WriteOnly));
            script.write(QStringLiteral("#!/bin/sh\necho \"$# $0\" > '%1.tmp'\nmv '%1.tmp' '%1'\n").arg(ran).toUtf8());
            script.close();
            QFile::setPermissions(updater, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        qputenv("QLX_HANDS_UPDATE", "1");
        start();
        qunsetenv("QLX_HANDS_UPDATE");
        ASSERT_TRUE(m_program->waitForFinished(60000)) << "the program did not end: " << seen().join(u'|').toStdString();
        EXPECT_EQ(m_program->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_program->exitCode(), 0);

        QStringList expected{QStringLiteral("versão: Há uma nova versão disponível.")};
        if (!present)
            expected.append(QStringLiteral("caixa: Houve um erro na atualizaçãoo. Por favor, tente novamente mais "
                                           "tarde. |  | Se persistir o problema, entre em contato com o desenvolvedor."));
        EXPECT_EQ(seen(), expected) << "the login screen never showed";
        if (present) {
            waitUntil([&] { return QFile::exists(ran); });
            QFile note(ran);
            ASSERT_TRUE(note.open(QIODevice::ReadOnly)) << "the updater was not started";
            EXPECT_EQ(QString::fromUtf8(note.readAll()).trimmed(), QStringLiteral("0 ") + updater)
                << "by its absolute path, with no arguments";
        } else {
            EXPECT_FALSE(QFile::exists(ran));
        }
    }
    standin.reset(true);
}

} // namespace

