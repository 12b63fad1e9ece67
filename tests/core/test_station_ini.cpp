#include "core/ini_keys.h"
#include "core/station_ini.h"
#include "core/station_settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <functional>

namespace {

class StationIniTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        setStationIniPath(path());
    }
    void TearDown() override { setStationIniPath(QString()); }

    QString path() const { return m_dir.filePath(QStringLiteral("vortqlx.ini")); }

    void writeRaw(const QString& text) const
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    QString readRaw() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(StationIniTest, MissingFileReadsAsEmptyAndTheFirstWriteCreatesIt)
{
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(readStationIni(IniKeys::syncOnStart), QStringLiteral("0"));
    EXPECT_EQ(readStationIni(IniKeys::ID_UNIDADE_ESTACAO_orEmpty), QString());
    EXPECT_FALSE(QFile::exists(path())) << "reading must not create the file";

    writeStationIni(IniKeys::FirstAccess, QStringLiteral("1"));
    EXPECT_EQ(readRaw(), QStringLiteral("[Preferences]\nFirstAccess=1\n"));
}

TEST_F(StationIniTest, NamesIgnoreCaseAndValuesStayAsWritten)
{
    writeRaw(QStringLiteral("; station file\n[database]\nhostdb = 10.0.0.5\nPATHDB=C:\\Dados\\YARD.FDB\n\n"
                            "[Preferences]\nsyncOnStart=1\n"));
    EXPECT_EQ(readStationIni(IniKeys::HostDB), QStringLiteral("10.0.0.5"));
    EXPECT_EQ(readStationIni(IniKeys::PathDB), QStringLiteral("C:\\Dados\\YARD.FDB"));

    // Writing a key spelt otherwise replaces it in place; comments and other sections survive.
    IniFile(path()).writeString(QStringLiteral("DATABASE"), QStringLiteral("HOSTDB"), QStringLiteral("srv=1;x"));
    writeStationIni(IniKeys::PathDB, QStringLiteral("/dados/pátio.fdb"));
    writeStationIni(IniKeys::PassDB, QStringLiteral("s3nha"));
    EXPECT_EQ(readRaw(), QStringLiteral("; station file\n[database]\nHOSTDB=srv=1;x\nPathDB=/dados/pátio.fdb\n"
                                        "PassDB=s3nha\n\n[Preferences]\nsyncOnStart=1\n"));
    EXPECT_EQ(readStationIni(IniKeys::HostDB), QStringLiteral("srv=1;x"));
    EXPECT_EQ(readStationIni(IniKeys::PathDB), QStringLiteral("/dados/pátio.fdb"));
}

TEST_F(StationIniTest, GeometryKeyMissingAloneTakesItsOwnDefault)
{
    writeRaw(QStringLiteral("[Preferences]\nMainForm_Top=40\nMainForm_Left=30\nMainForm_Height=700\n"));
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
    EXPECT_TRUE(readStationFlag(IniKeys::OP_PRINTAR_CLASS));
    EXPECT_TRUE(readStationFlag(IniKeys::OP_PRINTAR_PESO));
    EXPECT_FALSE(readStationFlag(IniKeys::syncOnStart)); // missing: its default "0"

    EXPECT_THROW(readStationFlag(IniKeys::syncOnQuit), IniConversionError);
    EXPECT_THROW(readStationFlag(IniKeys::verNVini), IniConversionError); // present but empty
    IniFile ini(path());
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
    const Case cases[] = {
        {"flag", [] { readStationFlag(IniKeys::syncOnQuit); }, "sim", "Preferences", "syncOnQuit"},
        {"geometry", [] { readStationInteger(IniKeys::MainForm_Width, 1262); }, "largo", "Preferences", "MainForm_Width"},
        {"station id", [] { readStationInteger(IniKeys::ID_UNIDADE_ESTACAO); }, "abc", "InfoDispositivo",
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
            if (!*c.section) {
                EXPECT_EQ(e.describe(), message);
                continue;
            }
            EXPECT_EQ(e.place().file, path());
            EXPECT_EQ(e.describe(), message + QStringLiteral("\rArquivo: ") + path() + QStringLiteral("\rSeção: ")
                                        + QString::fromUtf8(c.section) + QStringLiteral("\rChave: ")
                                        + QString::fromUtf8(c.key));
        }
    }
}

TEST_F(StationIniTest, NewKeyGoesIntoItsSectionBeforeTheBlankLines)
{
    writeRaw(QStringLiteral("[InfoDispositivo]\nID_UNIDADE_ESTACAO=3\n\n[Sobre]\nvAtual=01000000\n"));
    writeStationIni(IniKeys::NM_ESTACAO, QStringLiteral("BALANCA-01"));
    EXPECT_EQ(readRaw(), QStringLiteral("[InfoDispositivo]\nID_UNIDADE_ESTACAO=3\nNM_ESTACAO=BALANCA-01\n\n"
                                        "[Sobre]\nvAtual=01000000\n"));
}

TEST(StationIniPath, ExecutablePathWithIniUnlessPointedElsewhere)
{
    setStationIniPath(QString());
    ::unsetenv("QLX_INI");
    EXPECT_TRUE(stationIniPath().endsWith(QStringLiteral("/test_core.ini"))) << stationIniPath().toStdString();
    ::setenv("QLX_INI", "/tmp/other.ini", 1);
    EXPECT_EQ(stationIniPath(), QStringLiteral("/tmp/other.ini"));
    setStationIniPath(QStringLiteral("/tmp/option.ini"));
    EXPECT_EQ(stationIniPath(), QStringLiteral("/tmp/option.ini"));
    setStationIniPath(QString());
    ::unsetenv("QLX_INI");
}

} // namespace
