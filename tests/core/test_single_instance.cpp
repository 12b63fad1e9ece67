#include "core/single_instance.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const QString kProgram = QStringLiteral(QLX_BINARY_DIR "/src/vortqlx");

// The program's lock lives in the runtime folder of the user; each test uses
// a folder of its own so that a demo running on the machine is not touched.
class SingleInstance : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_runtime.isValid());
        QFile::setPermissions(m_runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_saved = qEnvironmentVariable("XDG_RUNTIME_DIR");
        m_had = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", m_runtime.path().toLocal8Bit());
    }
    void TearDown() override
    {
        if (m_had)
            qputenv("XDG_RUNTIME_DIR", m_saved.toLocal8Bit());
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    // The program on a station that is not configured: it shows its
    // first-run panel and waits.
    QProcess* startProgram(const QString& ini)
    {
        auto* p = new QProcess;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        p->setProcessEnvironment(env);
        p->start(kProgram, {QStringLiteral("--ini"), ini});
        return p;
    }

    QTemporaryDir m_runtime;
    QString m_saved;
    bool m_had = false;
};

// No window, but one line on standard error that tells a person at a
// terminal why nothing opened.
TEST_F(SingleInstance, SecondProcessEndsAtOnceWithCodeOneAndOneLineOnStandardError)
{
    ASSERT_TRUE(QFile::exists(kProgram)) << "build the vortqlx target first";
    SingleInstanceLock first(QStringLiteral("vortqlx"));
    ASSERT_EQ(first.state(), SingleInstanceLock::State::Held);

    std::unique_ptr<QProcess> second(startProgram(m_runtime.filePath(QStringLiteral("station.ini"))));
    ASSERT_TRUE(second->waitForFinished(60000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 1);
    EXPECT_TRUE(second->readAllStandardOutput().isEmpty());
    EXPECT_EQ(QString::fromUtf8(second->readAllStandardError()), QStringLiteral("já em execução\n"));
    EXPECT_FALSE(QFile::exists(m_runtime.filePath(QStringLiteral("station.ini"))))
        << "the second process touched nothing, not even the INI file";
    EXPECT_EQ(first.state(), SingleInstanceLock::State::Held) << "the first keeps its lock";
    EXPECT_EQ(SingleInstanceLock(QStringLiteral("vortqlx")).state(), SingleInstanceLock::State::HeldElsewhere);
}

TEST_F(SingleInstance, LockOfAKilledProcessIsReleasedByTheKernel)
{
    ASSERT_TRUE(QFile::exists(kProgram)) << "build the vortqlx target first";
    std::unique_ptr<QProcess> program(startProgram(m_runtime.filePath(QStringLiteral("station.ini"))));
    ASSERT_TRUE(program->waitForStarted(30000));
    // Wait (bounded) until the program holds its lock: its INI file appears
    // once the data module ran, long after the lock was taken.
    bool running = false;
    for (int i = 0; i < 600 && !running; ++i) {
        running = SingleInstanceLock(QStringLiteral("vortqlx")).state() == SingleInstanceLock::State::HeldElsewhere;
        if (!running)
            program->waitForFinished(100);
    }
    ASSERT_TRUE(running) << "the program never took its lock";
    EXPECT_TRUE(ja_em_execucao(QStringLiteral("vortqlx")));

    program->kill();
    ASSERT_TRUE(program->waitForFinished(30000));
    SingleInstanceLock after(QStringLiteral("vortqlx"));
    EXPECT_EQ(after.state(), SingleInstanceLock::State::Held) << "a killed instance blocks nothing";
}

TEST_F(SingleInstance, NamesDoNotShareALock)
{
    EXPECT_FALSE(ja_em_execucao(QStringLiteral("programa-a")));
    EXPECT_TRUE(ja_em_execucao(QStringLiteral("programa-a"))) << "this process holds it; another attempt finds it taken";
    EXPECT_EQ(SingleInstanceLock(QStringLiteral("programa-b")).state(), SingleInstanceLock::State::Held);
    EXPECT_TRUE(singleInstanceLockPath(QStringLiteral("programa-a")).startsWith(m_runtime.path()));
}

} // namespace
