/*
 * Tests the station backup: reading its settings from the station INI file and writing defaults
 * back, rotating old backup and log files by name, naming the files for a moment, starting the
 * tool detached with the password in its environment, and reporting at the next start a backup
 * that failed. Each test gets its own temporary directory holding the INI file. SetUp points the
 * station settings at that file and TearDown clears the path, so tests share no state. Where the
 * tool must run, a small shell script takes its place and records what it received into files the
 * test reads back after a bounded wait.
 */
#include "core/backup_folder.h"
#include "core/ini_keys.h"
#include "core/station_ini.h"
#include "core/station_settings.h"
#include "shell/backup.h"
#include "support/event_wait.h"
#include "support/signal_mask_probe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A station INI file of its own and a backup tool that only writes down how
// it was started: its arguments, one per line, and the password it found in
// its environment.
class Backup : public ::testing::Test {
protected:
    // With an empty host and a file path, the database setting is the path alone. Tests that need
    // a host, another tool or another folder overwrite these keys before calling into the backup
    // code. If the directory is invalid, the ASSERT ends SetUp before the INI path is set.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        setStationIniPath(m_dir.filePath(QStringLiteral("vortqlx.ini")));
        writeStationIni(IniKeys::HostDB, QString());
        writeStationIni(IniKeys::PathDB, QStringLiteral("/dados/patio.fdb"));
    }
    // The temporary directory is removed with the fixture, so the path is cleared to keep any
    // later code from reading or writing an INI file that is gone.
    void TearDown() override { setStationIniPath(QString()); }

    QString dir(const QString& name) const { return m_dir.filePath(name); }

    // The recording tool; returns its path.
    QString recordingTool()
    {
        const QString path = dir(QStringLiteral("gbak-grava"));
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        // The arguments go one per line and the password goes with no newline, each into a .tmp
        // file that is then renamed. args.txt is renamed last, so once it exists both files are
        // complete. That is why recordedArguments waits only for args.txt, and recordedPassword
        // does not wait at all.
        script.write(QStringLiteral("#!/bin/sh\n"
                                    "out='%1'\n"
                                    "printf '%s\\n' \"$@\" > \"$out/args.tmp\"\n"
                                    "printf '%s' \"$ISC_PASSWORD\" > \"$out/senha.tmp\"\n"
                                    "mv \"$out/senha.tmp\" \"$out/senha.txt\"\n"
                                    "mv \"$out/args.tmp\" \"$out/args.txt\"\n")
                         .arg(m_dir.path())
                         .toUtf8());
        script.close();
        // Without the owner's execute bit the script could not be started as a program, and the
        // backup call would report a tool that cannot start.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    // What the tool wrote once it ran (it runs detached: wait for it, bounded).
    QStringList recordedArguments()
    {
        QFile args(dir(QStringLiteral("args.txt")));
        // The result of the bounded wait is not checked. If the file never appears, the open below
        // fails and an empty list comes back, so the caller's comparison fails instead of hanging.
        waitUntil([&] { return args.exists(); });
        if (!args.open(QIODevice::ReadOnly))
            return {};
        // SkipEmptyParts drops the empty piece after the script's last newline. It would also drop
        // an argument that was itself empty.
        return QString::fromUtf8(args.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QString recordedPassword()
    {
        // No wait is needed here as long as recordedArguments ran first, because senha.txt is
        // renamed into place before args.txt.
        QFile f(dir(QStringLiteral("senha.txt")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Opening for writing creates an empty file, which QFile closes when it goes out of scope. A
    // failed ASSERT returns only from this helper, not from the test.
    void touch(const QString& folder, const QString& name)
    {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QStringList files(const QString& folder, const QString& pattern) const
    {
        // Sorting by name matters because every rotation check compares against the listing's
        // order and expects name order to be age order.
        return QDir(folder).entryList({pattern}, QDir::Files, QDir::Name);
    }

    QTemporaryDir m_dir;
};

TEST_F(Backup, FirstExitWritesTheDefaultsBackAndCreatesTheFolderBesideTheIniFile)
{
    // The INI file holds only a host and a path, so every backup value comes from its default.
    // Each default is written back, and the folder bak next to the INI file is created.
    const BackupSettings s = le_configuracao_backup();
    EXPECT_EQ(s.tool, QStringLiteral("/usr/bin/gbak"));
    EXPECT_EQ(s.folder, dir(QStringLiteral("bak")));
    EXPECT_EQ(s.keep, 10);
    EXPECT_TRUE(QDir(dir(QStringLiteral("bak"))).exists());
    EXPECT_EQ(readStationIni(IniKeys::ExecPath), QStringLiteral("/usr/bin/gbak"));
    EXPECT_EQ(readStationIni(IniKeys::KeepPath), dir(QStringLiteral("bak")));
    EXPECT_EQ(readStationIni(IniKeys::NumBakKeep, QString()), QStringLiteral("10"));
    EXPECT_EQ(s.database, QStringLiteral("/dados/patio.fdb")) << "without a host the file path alone";

    // A value the user set is used as it stands, and never overwritten.
    writeStationIni(IniKeys::KeepPath, dir(QStringLiteral("outra")));
    writeStationIni(IniKeys::NumBakKeep, QStringLiteral("3"));
    // Once a host is set, the database is given as host, a colon and the file path.
    writeStationIni(IniKeys::HostDB, QStringLiteral("servidor"));
    const BackupSettings set = le_configuracao_backup();
    EXPECT_EQ(set.folder, dir(QStringLiteral("outra")));
    EXPECT_FALSE(QDir(dir(QStringLiteral("outra"))).exists()) << "a folder the user set is not created";
    EXPECT_EQ(set.keep, 3);
    EXPECT_EQ(set.database, QStringLiteral("servidor:/dados/patio.fdb"));
    EXPECT_EQ(readStationIni(IniKeys::KeepPath), dir(QStringLiteral("outra")));
}

TEST_F(Backup, RotationKeepsTheNewestOnes)
{
    struct Case {
        int present;
        int keep;
        int deleted;
    };
    // Each case lists files present, files to keep and files deleted. For example, 12 backups with
    // keep 10 lose their 2 oldest, 9 with keep 10 lose none, and keep 0 removes all 3.
    const Case cases[] = {{12, 10, 2}, {10, 10, 0}, {9, 10, 0}, {3, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.present << " files, keep " << c.keep);
        QTemporaryDir folder;
        for (int i = 0; i < c.present; ++i) {
            // The month and day are zero-padded, so the names sort in the order they were made.
            // For example, i = 0 gives 202401100930, i = 12 gives 202401220930 and i = 28 gives
            // 202402100930.
            const QString stamp = QStringLiteral("2024%1%2").arg(1 + i / 28, 2, 10, QChar(u'0')).arg(10 + i % 28) + QStringLiteral("0930");
            touch(folder.path(), QStringLiteral("VORTDB_%1.fbk").arg(stamp));
            touch(folder.path(), QStringLiteral("log_%1.txt").arg(stamp));
        }
        // This name does not match VORTDB_*.fbk, so rotation must leave it in place.
        touch(folder.path(), QStringLiteral("outro.fbk"));
        const QStringList before = files(folder.path(), QStringLiteral("VORTDB_*.fbk"));
        const QStringList deleted = rotaciona_arquivos(folder.path(), QStringLiteral("VORTDB_*.fbk"), c.keep);
        // The deleted names are bare file names, in name order, so they compare directly with the
        // oldest entries of the earlier listing.
        EXPECT_EQ(deleted, before.mid(0, c.deleted)) << "the oldest go first";
        EXPECT_EQ(files(folder.path(), QStringLiteral("VORTDB_*.fbk")), before.mid(c.deleted));
        EXPECT_EQ(files(folder.path(), QStringLiteral("log_*.txt")).size(), c.present) << "each kind rotates alone";
        EXPECT_TRUE(QFile::exists(QDir(folder.path()).filePath(QStringLiteral("outro.fbk"))));
    }
}

TEST_F(Backup, StartsTheToolWithItsArgumentVectorAndThePasswordInItsEnvironment)
{
    writeStationIni(IniKeys::ExecPath, recordingTool());
    writeStationIni(IniKeys::HostDB, QStringLiteral("127.0.0.1"));
    const QString folder = dir(QStringLiteral("bak"));
    QDir().mkpath(folder);
    // Twelve older backups and logs, dated 1 to 12 March at 08:00, are more than the default of 10
    // to keep, so the start must also rotate.
    for (int day = 1; day <= 12; ++day) {
        const QString stamp = QStringLiteral("202403%1").arg(day, 2, 10, QChar(u'0')) + QStringLiteral("0800");
        touch(folder, QStringLiteral("VORTDB_%1.fbk").arg(stamp));
        touch(folder, QStringLiteral("log_%1.txt").arg(stamp));
    }

    // Names go down to the minute only, so 17:42:31 gives the stamp 202405101742.
    const QDateTime moment(QDate(2024, 5, 10), QTime(17, 42, 31));
    const BackupStarted started = gera_backup(moment);

    const QStringList expected = {
        QStringLiteral("-b"),
        QStringLiteral("-g"),
        QStringLiteral("-v"),
        QStringLiteral("-y"),
        folder + QStringLiteral("/log_202405101742.txt"),
        QStringLiteral("-user"),
        QStringLiteral("SYSDBA"),
        QStringLiteral("127.0.0.1:/dados/patio.fdb"),
        folder + QStringLiteral("/VORTDB_202405101742.fbk"),
    };
    EXPECT_EQ(started.arguments, expected);
    EXPECT_EQ(recordedArguments(), expected) << "what the started process received";
    // SetUp writes no password, so the tool must receive the default value of PassDB in its
    // environment.
    EXPECT_EQ(recordedPassword(), QString::fromUtf8(IniKeys::PassDB.defaultValue));
    for (const QString& a : started.arguments)
        EXPECT_FALSE(a.contains(QString::fromUtf8(IniKeys::PassDB.defaultValue))) << "no password on the command line";
    // With 12 of each kind and keep 10, the two oldest backups and then the two oldest logs are
    // deleted. The recording tool never writes the new backup file.
    EXPECT_EQ(started.deleted,
              (QStringList{QStringLiteral("VORTDB_202403010800.fbk"), QStringLiteral("VORTDB_202403020800.fbk"),
                           QStringLiteral("log_202403010800.txt"), QStringLiteral("log_202403020800.txt")}));
    EXPECT_EQ(files(folder, QStringLiteral("VORTDB_*.fbk")).size(), 10)
        << "ten older backups remain; the new one makes eleven";
}

// The program keeps SIGTERM and SIGINT blocked; the backup, which goes on
// after the program ended, must still end on them like any program.
TEST_F(Backup, TheToolGetsTheTerminationSignalsTheProgramKeepsBlocked)
{
    // While this object lives, the test holds SIGTERM and SIGINT blocked as the program does. The
    // reporting tool writes the signal mask it started with into the report file, and neither
    // signal may be in it.
    const TerminationSignalsBlockedHere blocked;
    const QString report = dir(QStringLiteral("mascara.txt"));
    writeStationIni(IniKeys::ExecPath, maskReportingTool(m_dir.path(), report));
    gera_backup();
    const ReportedMask mask = reportedMask(report);
    ASSERT_TRUE(mask.reported);
    EXPECT_FALSE(mask.term);
    EXPECT_FALSE(mask.interrupt);
}

TEST_F(Backup, SecondExitInTheSameMinuteGetsNamesOfItsOwn)
{
    QTemporaryDir folder;
    const QDateTime moment(QDate(2024, 5, 10), QTime(17, 42, 5));
    // At 17:42:05 the folder is empty, so the plain name for minute 42 is free.
    const BackupFiles first = nomes_backup(folder.path(), moment);
    EXPECT_TRUE(first.backupFile.endsWith(QStringLiteral("/VORTDB_202405101742.fbk")));
    touch(folder.path(), QStringLiteral("VORTDB_202405101742.fbk"));
    // Thirty seconds later it is still minute 42 and that name is taken, so the suffix _01 is
    // added. The backup and the log share it.
    const BackupFiles second = nomes_backup(folder.path(), moment.addSecs(30));
    EXPECT_TRUE(second.backupFile.endsWith(QStringLiteral("/VORTDB_202405101742_01.fbk")));
    EXPECT_TRUE(second.logFile.endsWith(QStringLiteral("/log_202405101742_01.txt")));
    touch(folder.path(), QStringLiteral("log_202405101742_01.txt")); // only the log this time
    // Only the _01 log exists, yet _02 is chosen, so a suffix counts as used when either file of
    // the pair exists.
    const BackupFiles third = nomes_backup(folder.path(), moment);
    EXPECT_TRUE(third.backupFile.endsWith(QStringLiteral("/VORTDB_202405101742_02.fbk")));
    touch(folder.path(), QStringLiteral("VORTDB_202405101742_01.fbk"));
    touch(folder.path(), QStringLiteral("VORTDB_202405101742_02.fbk"));
    touch(folder.path(), QStringLiteral("VORTDB_202405101743.fbk"));
    touch(folder.path(), QStringLiteral("VORTDB_202405101741.fbk"));
    // In code-point order '.' sorts before '_', so a minute's plain name comes before its _01 and
    // _02. Every name of minute 42 also sorts between those of minutes 41 and 43.
    EXPECT_EQ(files(folder.path(), QStringLiteral("VORTDB_*.fbk")),
              (QStringList{QStringLiteral("VORTDB_202405101741.fbk"), QStringLiteral("VORTDB_202405101742.fbk"),
                           QStringLiteral("VORTDB_202405101742_01.fbk"), QStringLiteral("VORTDB_202405101742_02.fbk"),
                           QStringLiteral("VORTDB_202405101743.fbk")}))
        << "name order stays time order, so rotation removes the oldest";
}

TEST_F(Backup, UnusableSettingsStopBeforeAnythingIsDeletedOrStarted)
{
    const QString folder = dir(QStringLiteral("bak"));
    QDir().mkpath(folder);
    for (int i = 0; i < 3; ++i)
        touch(folder, QStringLiteral("VORTDB_20240301080%1.fbk").arg(i));
    writeStationIni(IniKeys::ExecPath, recordingTool());
    // A keep value that is not a number, or that is negative, must throw. It must do so before
    // rotation deletes any of the three files and before the recording tool is started, which
    // would have left args.txt behind.
    for (const char* bad : {"dez", "-1"}) {
        writeStationIni(IniKeys::NumBakKeep, QString::fromUtf8(bad));
        EXPECT_THROW(gera_backup(), std::exception) << bad;
    }
    EXPECT_EQ(files(folder, QStringLiteral("VORTDB_*.fbk")).size(), 3);
    EXPECT_FALSE(QFile::exists(dir(QStringLiteral("args.txt"))));

    writeStationIni(IniKeys::NumBakKeep, QStringLiteral("10"));
    writeStationIni(IniKeys::ExecPath, dir(QStringLiteral("nao-existe/gbak")));
    // A try block is used instead of EXPECT_THROW so the message can be checked for the tool's
    // path.
    try {
        gera_backup();
        ADD_FAILURE() << "a tool that cannot start is an error";
    } catch (const std::exception& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("nao-existe/gbak")));
    }
}

// gbak runs after the program has ended: its exit status and log are kept,
// and the next start tells of a backup that failed, once.
TEST_F(Backup, AFailedBackupIsToldAtTheNextStartOnce)
{
    struct Case {
        const char* name;
        const char* script; // the tool; "$5" is its log file
        const char* told;   // a part of the message, or nothing told
    };
    // The failing tool writes two lines to its log and exits with 3. The message must then carry
    // the exit code, the log's path and the log's error line. The succeeding tool writes a log and
    // exits with 0, and nothing may be reported.
    const Case cases[] = {
        {"gbak failed", "printf 'gbak: ERROR:I/O error during open\\ngbak:Exiting before completion\\n' > \"$5\"; exit 3",
         "código 3"},
        {"gbak succeeded", "printf 'gbak:closing file, committing, and finishing\\n' > \"$5\"; exit 0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own tool, named from the case, for example gbak-gbak-failed.
        const QString tool = dir(QStringLiteral("gbak-%1").arg(QString::fromUtf8(c.name).replace(u' ', u'-')));
        QFile script(tool);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QByteArray("#!/bin/sh\n") + c.script + "\n");
        script.close();
        QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        writeStationIni(IniKeys::ExecPath, tool);

        const BackupStarted started = gera_backup();
        // The status file sits in the default folder bak, which the backup's default settings
        // create.
        const QString status = arquivo_situacao_backup(dir(QStringLiteral("bak")));
        // It runs detached: wait (bounded) until it ended and its status was written.
        auto ended = [&] {
            QFile f(status);
            // While the tool runs, the status file's first line starts with "em andamento". Any
            // other first line means the run has ended and its result was recorded.
            return f.open(QIODevice::ReadOnly) && !f.readLine().startsWith("em andamento");
        };
        // A failed ASSERT ends the whole test, so a later case never reads a status that was not
        // written.
        ASSERT_TRUE(waitUntil(ended));

        const std::optional<QString> told = backup_anterior_falhou();
        if (!c.told) {
            EXPECT_FALSE(told.has_value()) << told.value_or(QString()).toStdString();
        } else {
            ASSERT_TRUE(told.has_value());
            EXPECT_TRUE(told->contains(QString::fromUtf8(c.told))) << told->toStdString();
            EXPECT_TRUE(told->contains(started.files.logFile)) << told->toStdString();
            EXPECT_TRUE(told->contains(QStringLiteral("gbak: ERROR:I/O error during open"))) << told->toStdString();
            EXPECT_TRUE(QFile::exists(started.files.logFile)) << "the log stays";
        }
        // In both cases a second query reports nothing and the status file is gone, so a
        // successful run's status is cleared too.
        EXPECT_FALSE(backup_anterior_falhou().has_value()) << "told once";
        EXPECT_FALSE(QFile::exists(status));
    }
}

// A backup still running when the program starts again is not a failure.
TEST_F(Backup, ABackupStillRunningIsNotToldAsFailed)
{
    const QString folder = dir(QStringLiteral("bak"));
    QDir().mkpath(folder);
    writeStationIni(IniKeys::KeepPath, folder);
    QFile status(arquivo_situacao_backup(folder));
    ASSERT_TRUE(status.open(QIODevice::WriteOnly));
    // The status file records a run in progress: the marker line, then the log's path.
    status.write("em andamento\n/tmp/log_202405101742.txt\n");
    status.close();
    EXPECT_FALSE(backup_anterior_falhou().has_value());
    EXPECT_TRUE(QFile::exists(status.fileName())) << "asked again at the next start";
}

// A folder no file can be written into stops the backup before anything is
// deleted or started, with a message that names it.
TEST_F(Backup, AFolderThatCannotTakeAFileStopsTheBackup)
{
    writeStationIni(IniKeys::ExecPath, recordingTool());
    QFile plain(dir(QStringLiteral("um-arquivo")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The list holds three folders on virtual file systems, a folder that does not exist and a
    // plain file. None of them can take a backup file.
    const QString folders[] = {QStringLiteral("/proc"), QStringLiteral("/proc/sys"), QStringLiteral("/sys/kernel"),
                               dir(QStringLiteral("nao-existe")), plain.fileName()};
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        EXPECT_FALSE(problemaPastaBackup(folder).isEmpty());
        writeStationIni(IniKeys::KeepPath, folder);
        // The recording tool is set up, so any start would leave args.txt, which is checked after
        // the loop.
        try {
            gera_backup();
            ADD_FAILURE() << "a backup was started";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(folder)) << e.what();
        }
    }
    EXPECT_FALSE(QFile::exists(dir(QStringLiteral("args.txt"))));
    EXPECT_TRUE(emSistemaDeArquivosVirtual(QStringLiteral("/proc/kmsg")));
    // This is true even for a path below /proc that does not exist.
    EXPECT_TRUE(emSistemaDeArquivosVirtual(QStringLiteral("/proc/nao-existe/abc")));
    EXPECT_FALSE(emSistemaDeArquivosVirtual(m_dir.path()));
    EXPECT_TRUE(problemaPastaBackup(m_dir.path()).isEmpty());
}

} // namespace
