/*
 * Tests the station INI reader and writer against a temporary file. It covers a missing file,
 * names matched in any case, in-place updates that keep comments and other sections, and flag and
 * integer reading whose errors name the file, section and key. It also covers encodings mixed line
 * by line, refusal of values that hold a line break, and files or folders whose modes block
 * reading or saving. StationIniTest points the station path at a file in its own temporary folder
 * before each test and clears it afterwards, so each test sees only its own file. The permission
 * tests run their work through asOrdinaryUser, because root ignores file modes, and skip when that
 * cannot be arranged.
 */
#include "core/ini_keys.h"
#include "core/station_ini.h"
#include "core/station_settings.h"
#include "db/win1252.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs work as an ordinary user and gives back the text it returns. File
// modes do not stop root, so under root the work runs in a child process that
// has become "nobody"; nothing when that is not possible here.
std::optional<QString> asOrdinaryUser(const std::function<QString()>& work)
{
    // Exceptions from work become text, so under root a throw in the child still reaches the
    // parent through the pipe as a result the expectations can print.
    const auto guarded = [&]() -> QString {
        try {
            return work();
        } catch (const std::exception& e) {
            return QStringLiteral("unexpected exception: ") + QString::fromUtf8(e.what());
        }
    };
    // A process that is not root already meets file modes, so the work runs here in this process
    // with no child.
    if (::getuid() != 0)
        return guarded();
    // The child's text comes back through a pipe: the child keeps the write end and the parent
    // keeps the read end.
    int fds[2];
    if (::pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = ::fork();
    if (pid < 0)
        return std::nullopt;
    // In the child, supplementary groups are dropped first, then the group, then the user, because
    // once setuid has run the process can no longer change its group. Any failure ends the child
    // with 3, which the parent turns into no result.
    if (pid == 0) {
        ::close(fds[0]);
        constexpr uid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            ::_exit(3);
        const QByteArray text = guarded().toUtf8();
        // A short write counts as a failure and exits with 4, so the parent never takes half a
        // text for an answer.
        const bool written = ::write(fds[1], text.constData(), static_cast<size_t>(text.size())) == text.size();
        ::_exit(written ? 0 : 4);
    }
    ::close(fds[1]);
    QByteArray text;
    char buffer[4096];
    // Reads until the child's end closes when it exits; the parent closed its own copy of the
    // write end just above, and without that read would never see end of file.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that could not change user or write its text, or that was killed, gives nothing, and
    // the callers skip rather than judge a partial result.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return QString::fromUtf8(text);
}

// What a write of one key gives: "written", or the IniFileError's message.
QString writeOutcome(const IniKey& key, const QString& value)
{
    // Only IniFileError is turned into its message; any other exception propagates to the test.
    try {
        writeStationIni(key, value);
        return QStringLiteral("written");
    } catch (const IniFileError& e) {
        return QString::fromUtf8(e.what());
    }
}

// Texts compared as std::string, which a failed expectation prints as text.
std::string text(const QString& s)
{
    return s.toStdString();
}

class StationIniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Every station-ini call in the test then works on this temporary file. The empty path set
        // in TearDown returns later tests to the default lookup checked in StationIniPath.
        setStationIniPath(path());
    }
    void TearDown() override { setStationIniPath(QString()); }

    QString path() const { return m_dir.filePath(QStringLiteral("vortqlx.ini")); }
    QString folder() const { return m_dir.path(); }

    // Replaces whatever the file held with the text as UTF-8; if the open fails, ASSERT fails the
    // test and leaves only this helper.
    void writeRaw(const QString& text) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    QString readRaw() const
    {
        QFile f(path());
        // A missing or unopenable file reads as empty text here, which is unlike the code under
        // test.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(StationIniTest, MissingFileReadsAsEmptyAndTheFirstWriteCreatesIt)
{
    EXPECT_FALSE(QFile::exists(path()));
    // A missing key gives its default from IniKeys: "0" for syncOnStart and empty text for the
    // orEmpty key.
    EXPECT_EQ(readStationIni(IniKeys::syncOnStart), QStringLiteral("0"));
    EXPECT_EQ(readStationIni(IniKeys::ID_UNIDADE_ESTACAO_orEmpty), QString());
    EXPECT_FALSE(QFile::exists(path())) << "reading must not create the file";

    // The first write creates the file holding only the section and the key, ending in a newline.
    writeStationIni(IniKeys::FirstAccess, QStringLiteral("1"));
    EXPECT_EQ(readRaw(), QStringLiteral("[Preferences]\nFirstAccess=1\n"));
}

TEST_F(StationIniTest, NamesIgnoreCaseAndValuesStayAsWritten)
{
    writeRaw(QStringLiteral("; station file\n[database]\nhostdb = 10.0.0.5\nPATHDB=C:\\Dados\\YARD.FDB\n\n"
                            "[Preferences]\nsyncOnStart=1\n"));
    // hostdb and PATHDB match HostDB and PathDB in any case, and the spaces around "=" are not
    // part of the value.
    EXPECT_EQ(readStationIni(IniKeys::HostDB), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(readStationIni(IniKeys::PathDB), QStringLiteral("C:\\Dados\\YARD.FDB"));

    // Writing a key spelt otherwise replaces it in place; comments and other sections survive.
    IniFile(path()).writeString(QStringLiteral("DATABASE"), QStringLiteral("HOSTDB"), QStringLiteral("srv=1;x"));
    writeStationIni(IniKeys::PathDB, QStringLiteral("/dados/pátio.fdb"));
    writeStationIni(IniKeys::PassDB, QStringLiteral("s3nha"));
    // Each replaced line takes the spelling of the key that wrote it, while the header keeps
    // "[database]". PassDB was absent, so it goes at the end of that section ahead of its blank
    // line. A value holding "=" and ";" is kept whole.
    EXPECT_EQ(readRaw(), QStringLiteral("; station file\n[database]\nHOSTDB=srv=1;x\nPathDB=/dados/pátio.fdb\n"
                                        "PassDB=s3nha\n\n[Preferences]\nsyncOnStart=1\n"));
    EXPECT_EQ(readStationIni(IniKeys::HostDB), QStringLiteral("srv=1;x"));
    EXPECT_EQ(readStationIni(IniKeys::PathDB), QStringLiteral("/dados/pátio.fdb"));
}

TEST_F(StationIniTest, GeometryKeyMissingAloneTakesItsOwnDefault)
{
    writeRaw(QStringLiteral("[Preferences]\nMainForm_Top=40\nMainForm_Left=30\nMainForm_Height=700\n"));
    // Each key is read on its own: only the missing Width falls back to the 1262 passed here, and
    // the three present keys keep their values.
    EXPECT_EQ(readStationInteger(IniKeys::MainForm_Top, 5), 40);
    EXPECT_EQ(readStationInteger(IniKeys::MainForm_Left, 2), 30);
    EXPECT_EQ(readStationInteger(IniKeys::MainForm_Width, 1262), 1262);
    EXPECT_EQ(readStationInteger(IniKeys::MainForm_Height, 720), 700);
}

TEST_F(StationIniTest, FlagsAndNumbers)
{
    writeRaw(QStringLiteral("[Parametros]\nOP_PRINTAR_CLASS=01\nOP_PRINTAR_PESO=2\n"
                            "[Preferences]\nsyncOnQuit=sim\nverNVini=\n[BalConfig]\nidxBalanca=x7\nmodoLanMov=1\n"));
    // The value is kept as written: the ticket's exact "1" test sees "01", a numeric flag reader sees on.
    EXPECT_EQ(readStationIni(IniKeys::OP_PRINTAR_CLASS), QStringLiteral("01"));
    // "01" and "2" both count as on, so the flag is read as a number rather than compared with the
    // text "1".
    EXPECT_TRUE(readStationFlag(IniKeys::OP_PRINTAR_CLASS));
    EXPECT_TRUE(readStationFlag(IniKeys::OP_PRINTAR_PESO));
    EXPECT_FALSE(readStationFlag(IniKeys::syncOnStart)); // missing: its default "0"

    // Neither "sim" nor an empty value falls back to the default; both raise rather than pass for
    // off.
    EXPECT_THROW(readStationFlag(IniKeys::syncOnQuit), IniConversionError);
    EXPECT_THROW(readStationFlag(IniKeys::verNVini), IniConversionError); // present but empty
    IniFile ini(path());
    // modoLanMov is present, so its 1 wins over the default 0; modoBalLei is absent, so the
    // default 1 comes back.
    EXPECT_EQ(ini.readInteger(QStringLiteral("BalConfig"), QStringLiteral("modoLanMov"), 0), 1);
    EXPECT_EQ(ini.readInteger(QStringLiteral("BalConfig"), QStringLiteral("modoBalLei"), 1), 1);
    try {
        ini.readInteger(QStringLiteral("BalConfig"), QStringLiteral("idxBalanca"), 0);
        FAIL() << "a non-numeric value must raise";
    } catch (const IniConversionError& e) {
        EXPECT_STREQ(e.what(), "\"x7\" is an invalid integer");
    }
}

TEST_F(StationIniTest, ConversionErrorsNameTheFileSectionAndKey)
{
    writeRaw(QStringLiteral("[Preferences]\nsyncOnQuit=sim\nMainForm_Width=largo\n"
                            "[InfoDispositivo]\nID_UNIDADE_ESTACAO=abc\n[BalConfig]\nidxBalanca=x7\n"));
    struct Case {
        const char* name;
        std::function<void()> read;
        const char* text;
        const char* section; // empty: the reader knows no place
        const char* key;
    };
    // All five readers share one message text; all but IniFile::toInteger, which sees only the
    // text, also carry where the value came from.
    const Case cases[] = {
        {"flag", [] { readStationFlag(IniKeys::syncOnQuit); }, "sim", "Preferences", "syncOnQuit"},
        {"geometry", [] { readStationInteger(IniKeys::MainForm_Width, 1262); }, "largo", "Preferences", "MainForm_Width"},
        {"station id", [] { readStationId(); }, "abc", "InfoDispositivo",
         "ID_UNIDADE_ESTACAO"},
        {"file reader",
         [this] { IniFile(path()).readInteger(QStringLiteral("BalConfig"), QStringLiteral("idxBalanca"), 0); }, "x7",
         "BalConfig", "idxBalanca"},
        {"bare text", [] { IniFile::toInteger(QStringLiteral("x7")); }, "x7", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.read();
            ADD_FAILURE() << "a value that is not a number must raise";
        } catch (const IniConversionError& e) {
            const QString message = QStringLiteral("\"%1\" is an invalid integer").arg(QString::fromUtf8(c.text));
            EXPECT_EQ(QString::fromUtf8(e.what()), message) << "the platform's own words";
            // A bare conversion has no place, so describe() is just the message.
            if (!*c.section) {
                EXPECT_EQ(e.describe(), message);
                continue;
            }
            EXPECT_EQ(e.place().file, path());
            // With a place, describe() appends the file, the section and the key, each after a
            // carriage return and its Portuguese label.
            EXPECT_EQ(e.describe(), message + QStringLiteral("\rArquivo: ") + path() + QStringLiteral("\rSeção: ")
                                        + QString::fromUtf8(c.section) + QStringLiteral("\rChave: ")
                                        + QString::fromUtf8(c.key));
        }
    }
}

TEST_F(StationIniTest, NewKeyGoesIntoItsSectionBeforeTheBlankLines)
{
    writeRaw(QStringLiteral("[InfoDispositivo]\nID_UNIDADE_ESTACAO=3\n\n[Sobre]\nvAtual=01000000\n"));
    // NM_ESTACAO is absent, so it goes after the last key of [InfoDispositivo], ahead of the blank
    // line that separates it from [Sobre].
    writeStationIni(IniKeys::NM_ESTACAO, QStringLiteral("BALANCA-01"));
    EXPECT_EQ(readRaw(), QStringLiteral("[InfoDispositivo]\nID_UNIDADE_ESTACAO=3\nNM_ESTACAO=BALANCA-01\n\n"
                                        "[Sobre]\nvAtual=01000000\n"));
}

// A file saved as Windows-1252 (by hand, or by an older tool on the station)
// keeps its accented texts through reading and the next write. A UTF-8 file
// with a byte-order mark or Windows line ends reads as it stands.
TEST_F(StationIniTest, FileInWindows1252KeepsItsTextsThroughTheNextWrite)
{
    struct Case {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"windows-1252", QByteArray("[InfoDispositivo]\r\nNM_ESTACAO=BALAN\xC7" "A P\xC1TIO \x80 1\r\n"
                                    "ID_UNIDADE_ESTACAO=3\r\n")},
        {"utf-8 with a byte-order mark", QByteArray("\xEF\xBB\xBF[InfoDispositivo]\r\nNM_ESTACAO=BALAN\xC3\x87"
                                                    "A P\xC3\x81TIO \xE2\x82\xAC 1\r\nID_UNIDADE_ESTACAO=3\r\n")},
    };
    const QString nome = QStringLiteral("BALANÇA PÁTIO € 1");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            QFile f(path());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.bytes);
        }
        EXPECT_EQ(text(readStationIni(IniKeys::NM_ESTACAO)), text(nome));
        EXPECT_EQ(readStationIni(IniKeys::ID_UNIDADE_ESTACAO), QStringLiteral("3"));

        // After any write the whole file reads back as UTF-8 with plain "\n" line ends, and the
        // new key comes last in its section.
        writeStationIni(IniKeys::ID_DISPOSITIVO, QStringLiteral("dispositivo-01"));
        EXPECT_EQ(text(readRaw()), text(QStringLiteral("[InfoDispositivo]\nNM_ESTACAO=%1\nID_UNIDADE_ESTACAO=3\n"
                                                       "ID_DISPOSITIVO=dispositivo-01\n").arg(nome)));
        // Read once more after the write, the name is unchanged.
        EXPECT_EQ(text(readStationIni(IniKeys::NM_ESTACAO)), text(nome));
    }
}

// A file of ours (UTF-8) edited in a Windows-1252 editor: each line keeps
// its texts through a read and the next write, the editor's lines as
// Windows-1252, the others as UTF-8, also the bytes Windows-1252 leaves
// unassigned (the second bytes of "Á", "Í", "Ï", "Ð", "Ý" in UTF-8).
TEST_F(StationIniTest, EachLineKeepsItsTextsWhateverTheOtherLinesAre)
{
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[InfoDispositivo]\r\n"
                "NM_ESTACAO=Raz\xC3\xA3o \xC3\x81\xC3\x8D\xC3\x8F\xC3\x90\xC3\x9D\r\n"
                "CD_KEY_UNIDADE_ESTACAO=BALAN\xC7" "A \xC1\xCD\xCF\xD0\xDD\r\n"
                "ID_DISPOSITIVO=\xC3\x81 \x81\x8D\x8F\x90\x9D \xC7\r\n");
    }
    const QByteArray editorsBytes("\xC3\x81 \x81\x8D\x8F\x90\x9D \xC7");
    // Run both before and after a write of another key, so each line must read the same way both
    // times.
    const auto expectTexts = [&] {
        EXPECT_EQ(text(readStationIni(IniKeys::NM_ESTACAO)), text(QStringLiteral("Razão ÁÍÏÐÝ")));
        EXPECT_EQ(text(readStationIni(IniKeys::CD_KEY_UNIDADE_ESTACAO)), text(QStringLiteral("BALANÇA ÁÍÏÐÝ")));
        const QString editors = readStationIni(IniKeys::ID_DISPOSITIVO);
        EXPECT_EQ(text(editors), text(QStringLiteral("Ã\u0081 \u0081\u008D\u008F\u0090\u009D Ç")));
        // Going back through fb::toWin1252 gives the editor's exact bytes, unassigned ones
        // included, so that line was read as Windows-1252.
        EXPECT_EQ(fb::toWin1252(editors), editorsBytes) << "every byte keeps its meaning";
    };
    expectTexts();
    writeStationIni(IniKeys::ID_UNIDADE_ESTACAO, QStringLiteral("3"));
    expectTexts();
    QFile f(path());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The decoder keeps its state over the whole file, so hasError reports any sequence anywhere
    // in it that is not valid UTF-8.
    QStringDecoder utf8(QStringConverter::Utf8);
    const QString written = utf8(f.readAll());
    EXPECT_FALSE(utf8.hasError()) << "written back as UTF-8";
    EXPECT_TRUE(written.contains(QStringLiteral("Razão ÁÍÏÐÝ"))) << text(written);
}

// Each of the 256 bytes reads as a character that writes back as that byte;
// text of several lines (an engine's message quoting a value in WIN1252 and a
// file name in UTF-8) is read line by line.
TEST(Win1252, EveryByteKeepsItsMeaningAndEachLineItsEncoding)
{
    QByteArray every;
    // Every byte value from 0 to 255 once, in order.
    for (int b = 0; b < 256; ++b)
        every.append(static_cast<char>(b));
    const QString read = fb::fromWin1252(every);
    // No byte turns into the replacement character, the unassigned ones included.
    EXPECT_FALSE(read.contains(QChar(QChar::ReplacementCharacter)));
    EXPECT_EQ(fb::toWin1252(read), every);
    // Characters whose codes equal the unassigned bytes also write back as those bytes when given
    // directly.
    EXPECT_EQ(fb::toWin1252(QStringLiteral("\u0081\u008D\u008F\u0090\u009D")), QByteArray("\x81\x8D\x8F\x90\x9D"));

    // A line that is not valid UTF-8 is read as Windows-1252, while the next line, which is valid,
    // is read as UTF-8.
    EXPECT_EQ(text(fb::fromUtf8OrWin1252("conversion error from string \"S\xC3O PAULO\"\n"
                                         "file /dados/balan\xC3\xA7" "a.fdb\n")),
              text(QStringLiteral("conversion error from string \"SÃO PAULO\"\nfile /dados/balança.fdb\n")));
}

TEST_F(StationIniTest, ValueWithALineBreakIsRefusedAndTheFileKept)
{
    const QString original = QStringLiteral("[InfoDispositivo]\nID_UNIDADE_ESTACAO=3\n");
    writeRaw(original);
    // A newline, a lone carriage return and a trailing CRLF each count as a line break; the first
    // also carries text shaped like a section header and a key.
    const QString values[] = {
        QStringLiteral("2026-01-01 00:00:00\n[InfoDispositivo]\nID_UNIDADE_ESTACAO=99"),
        QStringLiteral("2026-01-01\r00:00:00"),
        QStringLiteral("2026-01-01 00:00:00\r\n"),
    };
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        EXPECT_EQ(text(writeOutcome(IniKeys::pDT_LAST_UPDT, value)),
                  text(QStringLiteral("O valor de pDT_LAST_UPDT na seção [Controls] de \"%1\" tem uma quebra de linha "
                                      "e não foi gravado").arg(path())));
        // The refusal comes before any write: the file stays byte for byte as it was.
        EXPECT_EQ(text(readRaw()), text(original));
    }
    EXPECT_EQ(readStationIni(IniKeys::ID_UNIDADE_ESTACAO), QStringLiteral("3"));
}

// A file that is there but cannot be read must not pass for an empty one:
// the next write would put a file with that one key in its place, and the
// station would lose its identity.
TEST_F(StationIniTest, FileThatIsThereButCannotBeReadIsAnError)
{
    const QString identity = QStringLiteral("[InfoDispositivo]\nID_UNIDADE_ESTACAO=3\nCD_KEY_UNIDADE_ESTACAO=k\n");
    const QString unreadable = QStringLiteral("Não foi possível ler \"%1\"").arg(path());
    // A direct open and a write are both tried, and their outcomes are joined by "|" so that one
    // string can come back from the child in asOrdinaryUser.
    const auto attempt = [] {
        QString outcome;
        try {
            const IniFile ini(stationIniPath());
            outcome = QStringLiteral("read");
        } catch (const IniFileError& e) {
            outcome = QString::fromUtf8(e.what());
        }
        return outcome + u'|' + writeOutcome(IniKeys::FirstAccess, QStringLiteral("1"));
    };

    // A folder where the file should be: no user can read it.
    ASSERT_TRUE(QDir().mkpath(path()));
    // With a folder at the path, both the open and the write must refuse with the same "cannot
    // read" message.
    const QStringList byFolder = attempt().split(u'|');
    EXPECT_TRUE(byFolder.value(0).startsWith(unreadable)) << byFolder.value(0).toStdString();
    EXPECT_TRUE(byFolder.value(1).startsWith(unreadable)) << byFolder.value(1).toStdString();
    ASSERT_TRUE(QDir(path()).removeRecursively());

    // A file the station may write but not read, in a folder it may write.
    writeRaw(identity);
    // The file keeps only write bits and the folder is open to all, so the ordinary user could
    // make a new file there but cannot read the old one.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
    ASSERT_TRUE(QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                    | QFileDevice::ReadOther | QFileDevice::WriteOther
                                                    | QFileDevice::ExeOther));
    const std::optional<QString> byMode = asOrdinaryUser(attempt);
    // Read rights come back before any skip or check, so readRaw can see the file and the
    // temporary folder can be removed.
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    if (!byMode)
        GTEST_SKIP() << "cannot run as an ordinary user here";
    const QStringList outcomes = byMode->split(u'|');
    EXPECT_TRUE(outcomes.value(0).startsWith(unreadable)) << byMode->toStdString();
    EXPECT_TRUE(outcomes.value(1).startsWith(unreadable)) << byMode->toStdString();
    // The write was refused, so both identity keys are still in the file.
    EXPECT_EQ(text(readRaw()), text(identity));
}

// The safe save needs a new file beside the old one; where the folder refuses
// that, a file the station may write is written in place.
TEST_F(StationIniTest, WritableFileInAFolderThatIsNotIsWrittenInPlace)
{
    writeRaw(QStringLiteral("[InfoDispositivo]\nID_UNIDADE_ESTACAO=3\n"));
    // A second path in the same folder, where no file exists.
    const QString absent = folder() + QStringLiteral("/outra.ini");
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                                  | QFileDevice::WriteOther));
    // The folder loses its write bits, so no new file can be made beside the old one, while the
    // file itself stays writable by anyone.
    ASSERT_TRUE(QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                    | QFileDevice::ExeOther));
    const std::optional<QString> outcome = asOrdinaryUser([&] {
        const QString existing = writeOutcome(IniKeys::NM_ESTACAO, QStringLiteral("BALANCA-01"));
        // Under root this runs in the child and changes only the child's path; TearDown clears the
        // path in this process in any case.
        setStationIniPath(absent);
        const QString missing = writeOutcome(IniKeys::NM_ESTACAO, QStringLiteral("BALANCA-01"));
        return existing + u'|' + missing;
    });
    // Write rights on the folder come back so the temporary folder can be removed.
    ASSERT_TRUE(QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    if (!outcome)
        GTEST_SKIP() << "cannot run as an ordinary user here";
    const QStringList outcomes = outcome->split(u'|');
    EXPECT_EQ(text(outcomes.value(0)), "written");
    EXPECT_EQ(text(readRaw()), "[InfoDispositivo]\nID_UNIDADE_ESTACAO=3\nNM_ESTACAO=BALANCA-01\n");
    EXPECT_TRUE(outcomes.value(1).startsWith(QStringLiteral("Não foi possível gravar \"%1\"").arg(absent)))
        << "a file that is not there cannot be made in such a folder: " << outcomes.value(1).toStdString();
    // Neither the in-place write nor the refused one leaves another file in the folder.
    EXPECT_EQ(text(QDir(folder()).entryList(QDir::Files).join(u',')), "vortqlx.ini") << "no file left behind";
}

TEST(StationIniPath, ExecutablePathWithIniUnlessPointedElsewhere)
{
    // With no path set and no QLX_INI, the path is the test executable's own with ".ini". QLX_INI
    // then wins over that, and a path that is set wins over both.
    setStationIniPath(QString());
    ::unsetenv("QLX_INI");
    EXPECT_TRUE(stationIniPath().endsWith(QStringLiteral("/test_core.ini"))) << stationIniPath().toStdString();
    ::setenv("QLX_INI", "/tmp/other.ini", 1);
    EXPECT_EQ(stationIniPath(), QStringLiteral("/tmp/other.ini"));
    setStationIniPath(QStringLiteral("/tmp/option.ini"));
    EXPECT_EQ(stationIniPath(), QStringLiteral("/tmp/option.ini"));
    // Both are cleared so that later tests start from the default lookup.
    setStationIniPath(QString());
    ::unsetenv("QLX_INI");
}

} // namespace
