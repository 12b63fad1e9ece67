#include "core/ini_keys.h"
#include "core/station_ini.h"
#include "core/station_settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// What a write of one key gives: "written", or the IniFileError's message.
QString writeOutcome(const IniKey& key, const QString& value)
{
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

TEST_F(StationIniTest, NewKeyGoesIntoItsSectionBeforeTheBlankLines)
{
    writeRaw(QStringLiteral("[InfoDispositivo]\nID_UNIDADE_ESTACAO=3\n\n[Sobre]\nvAtual=01000000\n"));
    writeStationIni(IniKeys::NM_ESTACAO, QStringLiteral("BALANCA-01"));
    EXPECT_EQ(readRaw(), QStringLiteral("[InfoDispositivo]\nID_UNIDADE_ESTACAO=3\nNM_ESTACAO=BALANCA-01\n\n"
                                        "[Sobre]\nvAtual=01000000\n"));
}

TEST_F(StationIniTest, ValueWithALineBreakIsRefusedAndTheFileKept)
{
    const QString original = QStringLiteral("[InfoDispositivo]\nID_UNIDADE_ESTACAO=3\n");
    writeRaw(original);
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
        EXPECT_EQ(text(readRaw()), text(original));
    }
    EXPECT_EQ(readStationIni(IniKeys::ID_UNIDADE_ESTACAO), QStringLiteral("3"));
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
