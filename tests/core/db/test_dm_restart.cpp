// A server restarted while the data module's attachment waits between two
// units of work: the next one finds it dead and replaces it without an
// error. The restart happens on a private server of the test's own (its own
// configuration, port and security database), never on the shared one.
#include "core/ini_keys.h"
#include "core/station_ini.h"
#include "core/u_dm.h"
#include "support/loopback.h"
#include "support/recording_prompts.h"
#include "support/test_database.h"
#include "unit_id_work.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <unistd.h>

namespace {

// Each test runs its own Firebird server on an unused port, with its home in a temporary
// directory, and points a station INI at it. TearDown stops the server only if SetUp started it.
class PrivateServerRestart : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Needs the server setup and root; otherwise the test is skipped rather than failed.
        if (qEnvironmentVariableIsEmpty("QLX_TEST_DB_HOST"))
            GTEST_SKIP() << "the server run restarts a server of its own";
        if (::getuid() != 0)
            GTEST_SKIP() << "starting a Firebird server as user firebird needs root";
        ASSERT_TRUE(m_home.isValid() && m_iniDir.isValid());
        m_port = QString::number(unusedPort());
        ASSERT_EQ(runScript(QStringLiteral("tests/scripts/private_firebird_home.sh"), {m_home.path(), m_port}), 0);
        ASSERT_EQ(server("start"), 0);
        m_started = true;
        // The test database is made only after the private server has started.
        m_db = std::make_unique<TestDatabase>();

        const QString iniPath = m_iniDir.filePath(QStringLiteral("station.ini"));
        setStationIniPath(iniPath);
        IniFile ini(iniPath);
        ini.writeString(IniKeys::HostDB.section, IniKeys::HostDB.key, QStringLiteral("127.0.0.1/") + m_port);
        ini.writeString(IniKeys::PathDB.section, IniKeys::PathDB.key, m_db->path());
        ini.writeString(IniKeys::ID_UNIDADE_ESTACAO.section, IniKeys::ID_UNIDADE_ESTACAO.key, QStringLiteral("1"));
        // The attachment waits through the restart, however long that takes.
        ini.writeString(IniKeys::IdleCloseMs.section, IniKeys::IdleCloseMs.key, QStringLiteral("600000"));
    }

    void TearDown() override
    {
        setStationIniPath(QString());
        if (m_started)
            server("stop");
    }

    // Passes the private home and port to the shared server script through the environment;
    // returns the script's exit code.
    int server(const char* command)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QLX_FB_HOME"), m_home.path());
        env.insert(QStringLiteral("QLX_FB_PORT"), m_port);
        return runScript(QStringLiteral("scripts/firebird-server.sh"), {QString::fromLatin1(command)}, env);
    }

    std::unique_ptr<TestDatabase> m_db;

private:
    // Runs a script relative to QLX_SOURCE_DIR. It gives -1 if the script does not finish within
    // 120 s or ends abnormally, else its exit code.
    static int runScript(const QString& script, const QStringList& args,
                         const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        QProcess p;
        p.setProcessEnvironment(env);
        // Script output goes straight to the test's own output.
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral("bash"), QStringList{QStringLiteral(QLX_SOURCE_DIR "/") + script} + args);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
            return -1;
        return p.exitCode();
    }

    QTemporaryDir m_home;
    QTemporaryDir m_iniDir;
    QString m_port;
    bool m_started = false;
};

TEST_F(PrivateServerRestart, WorkAfterARestartAnswersWithoutAnError)
{
    const UnitIdWork cases[] = {
        {"a lookup", lookUpUnitId},
        {"a unit of work", readUnitIdInABracket},
    };
    RecordingPrompts shown;
    Tdm tdm;
    tdm.DataModuleCreate();
    ASSERT_FALSE(tdm.terminationRequested());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first run leaves the attachment waiting, which the restart below then kills.
        ASSERT_EQ(c.work(tdm), QStringLiteral("12"));
        ASSERT_TRUE(tdm.Conn.attached()) << "the attachment waits for the next unit of work";
        ASSERT_EQ(server("stop"), 0);
        ASSERT_EQ(server("start"), 0);
        QString value;
        // After the restart the waiting attachment is dead; the work must replace it without
        // throwing or prompting.
        EXPECT_NO_THROW(value = c.work(tdm));
        EXPECT_EQ(value, QStringLiteral("12"));
    }
    EXPECT_TRUE(shown.messages.isEmpty());
    EXPECT_TRUE(shown.errors.isEmpty());
}

} // namespace
