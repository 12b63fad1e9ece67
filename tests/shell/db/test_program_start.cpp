/*
 * Tests startProgram against a station database and its INI file. A configured station gets its
 * main window, and passwords stored as typed are hashed. A failed backup from the last exit is
 * reported only once. An INI number key that does not parse ends the program with code 1. An end
 * requested while the main window is still being built ends the start without a window. ProgramEnd
 * is a singleton shared by all tests, and RecordingPrompts collects each message and error shown
 * during one start.
 */
#include "core/program_end.h"
#include "core/ini_keys.h"
#include "core/password_hash.h"
#include "core/station_ini.h"
#include "core/station_settings.h"
#include "core/u_dm.h"
#include "core/vinfo.h"
#include "shell/backup.h"
#include "shell/program_start.h"
#include "shell/u_fmmenu.h"
#include "support/main_window_support.h"
#include "support/recording_prompts.h"
#include "ui/opener.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// True if any top-level widget is a TfMMenu or the fMMenu global is still set; used to prove that
// a failed start left no main window.
bool anyMainWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<TfMMenu*>(w))
            return true;
    return fMMenu != nullptr;
}

class ProgramStartTest : public StationWebTest {
protected:
    // Clears ProgramEnd before the base setup so an end requested in an earlier test cannot cut
    // this start short.
    void SetUp() override
    {
        ProgramEnd::instance().clear();
        StationWebTest::SetUp();
    }
    void TearDown() override
    {
        ProgramEnd::instance().clear();
        StationWebTest::TearDown();
    }
};

TEST_F(ProgramStartTest, AConfiguredStationGetsItsWindow)
{
    RecordingPrompts shown;
    ProgramStart start = startProgram(*tdm);
    ASSERT_TRUE(start.window);
    EXPECT_EQ(start.exitCode, 0);
    EXPECT_TRUE(shown.messages.isEmpty());
    EXPECT_EQ(estado_tela, 1);
}

// The passwords the database kept as typed are hashes before the login
// panel shows.
TEST_F(ProgramStartTest, PasswordsKeptAsTypedAreHashedBeforeTheLogin)
{
    // Checks the password is plain first, so the hash checked afterwards can only have come from
    // this start.
    ASSERT_EQ(db->scalar(QStringLiteral("SELECT DS_SENHA FROM USUARIO WHERE ID_USUARIO_UNIDADE = 1")), QStringLiteral("demo123"));
    RecordingPrompts shown;
    ProgramStart start = startProgram(*tdm);
    ASSERT_TRUE(start.window);
    const QString stored = db->scalar(QStringLiteral("SELECT DS_SENHA FROM USUARIO WHERE ID_USUARIO_UNIDADE = 1"));
    EXPECT_TRUE(isPasswordHash(stored)) << stored.toStdString();
    EXPECT_TRUE(passwordMatches(stored, QStringLiteral("demo123")));
}

// The backup of the last exit ran after the program had ended and failed:
// the start tells of it, with the end of its log, once.
TEST_F(ProgramStartTest, ABackupThatFailedAfterTheLastExitIsToldAtStart)
{
    QString folder = readStationIni(IniKeys::KeepPath, QString());
    if (folder.isEmpty())
        folder = pasta_backup_padrao();
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString log = QDir(folder).filePath(QStringLiteral("log_202405101742.txt"));
    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::WriteOnly));
    logFile.write("gbak: ERROR:Unable to open database\ngbak:Exiting before completion due to errors\n");
    logFile.close();
    // The status file's first line is the backup's exit code, which the message must quote as
    // "código 1". Its second line is the log path, which the message must name along with the
    // log's first line.
    QFile status(arquivo_situacao_backup(folder));
    ASSERT_TRUE(status.open(QIODevice::WriteOnly));
    status.write(QStringLiteral("1\n%1\n").arg(log).toUtf8());
    status.close();

    // Starts twice on the same status file; the second start must show no error, so the first
    // start has to record that the failure was already reported.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        RecordingPrompts shown;
        ProgramStart started = startProgram(*tdm);
        ASSERT_TRUE(started.window);
        if (start == 1) {
            ASSERT_EQ(shown.errors.size(), 1);
            EXPECT_TRUE(shown.errors[0].startsWith(QStringLiteral("O último backup da base de dados falhou (código 1).")))
                << shown.errors[0].toStdString();
            EXPECT_TRUE(shown.errors[0].contains(log));
            EXPECT_TRUE(shown.errors[0].contains(QStringLiteral("gbak: ERROR:Unable to open database")));
        } else {
            EXPECT_TRUE(shown.errors.isEmpty()) << "told once";
        }
    }
}

// A number key of the station INI file that is not a number: the error box
// names the file, the section and the key, and the program ends with a
// non-zero code instead of leaving a window that cannot be used or closed.
TEST_F(ProgramStartTest, ANumberKeyThatIsNotANumberEndsTheProgram)
{
    struct Case {
        const char* section;
        const char* key;
        const char* value;
        const char* good; // the value put back afterwards
    };
    // An empty good value writes the key back as an empty string rather than removing it.
    const Case cases[] = {
        {"InfoDispositivo", "ID_UNIDADE_ESTACAO", "abc", "1"},
        {"Preferences", "MainForm_Width", "largo", ""},
        {"Preferences", "MainForm_Top", "1O", ""},
        {"Controls", "FirstSync", "x", "1"},
        {"Preferences", "verNVini", "talvez", "0"},
        {"Preferences", "syncOnStart", "s", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QString section = QString::fromUtf8(c.section);
        const QString key = QString::fromUtf8(c.key);
        IniFile(iniPath()).writeString(section, key, QString::fromUtf8(c.value));
        RecordingPrompts shown;
        ProgramStart start = startProgram(*tdm);
        EXPECT_FALSE(start.window);
        EXPECT_EQ(start.exitCode, 1);
        // The parts of the message are joined with carriage returns, and the bad value is quoted
        // as it was typed.
        EXPECT_EQ(shown.errors, QStringList{QStringLiteral("\"%1\" is an invalid integer\rArquivo: %2\rSeção: %3\rChave: %4")
                                                .arg(QString::fromUtf8(c.value), iniPath(), section, key)});
        EXPECT_FALSE(anyMainWindow()) << "no half-built window is left";
        // Puts a valid value back so that the next case fails only on its own key.
        IniFile(iniPath()).writeString(section, key, QString::fromUtf8(c.good));
    }
}

// A window of the version check (the updater's) that asks the program to
// end while the main window is still being made.
class EndingVersionWindow final : public OpenedWindow {
public:
    explicit EndingVersionWindow(QWidget* owner)
        : m_dialog(owner)
    {
    }
    QDialog* dialog() override { return &m_dialog; }
    // The end is requested from a zero-delay timer, so it fires inside the dialog's running loop
    // while the start is still building the main window. The dialog is then rejected so that its
    // exec returns.
    void load(const OpenRequest&) override
    {
        QTimer::singleShot(0, &m_dialog, [this] {
            requestProgramEnd(0);
            m_dialog.reject();
        });
    }
    void clearChanged() override {}
    bool changed() const override { return false; }

private:
    QDialog m_dialog;
};

TEST_F(ProgramStartTest, AnEndAskedForWhileTheWindowIsMadeEndsTheProgram)
{
    // Turns on the version check at start-up, which this test expects to open the version window.
    IniFile(iniPath()).writeString(QStringLiteral("Preferences"), QStringLiteral("verNVini"), QStringLiteral("1"));
    standin().seed({{"versoes", {{{"id_modulo", 4}, {"versao_atual", "99000000"}}}}});
    int opened = 0;
    registerWindow(QlxWindow::VersaoUpdate, [&opened](QWidget* owner) -> std::unique_ptr<OpenedWindow> {
        ++opened;
        return std::make_unique<EndingVersionWindow>(owner);
    });
    RecordingPrompts shown;
    ProgramStart start = startProgram(*tdm);
    // Unregistered straight after the start so later tests do not get a window that ends the
    // program.
    unregisterWindow(QlxWindow::VersaoUpdate);
    EXPECT_EQ(opened, 1) << "the start-up version check opened the version window";
    EXPECT_FALSE(start.window) << "the loop is not started";
    // Zero, because the window asked for the end with requestProgramEnd(0), and no error or
    // message was shown.
    EXPECT_EQ(start.exitCode, 0);
    EXPECT_TRUE(shown.messages.isEmpty());
}

} // namespace
