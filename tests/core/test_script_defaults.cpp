// The scripts create and open databases with the program's own defaults.
#include "core/ini_keys.h"

#include <QFile>
#include <QProcess>
#include <QString>

#include <gtest/gtest.h>

namespace {

const char kDefaults[] = QLX_SOURCE_DIR "/scripts/defaults.sh";

// What a script sees after sourcing defaults.sh.
QString sourcedValue(const char* variable)
{
    QProcess bash;
    bash.start(QStringLiteral("/bin/bash"),
               {QStringLiteral("-c"), QStringLiteral(". \"$1\" && printf %s \"${!2}\""), QStringLiteral("bash"),
                QString::fromUtf8(kDefaults), QString::fromUtf8(variable)});
    if (!bash.waitForFinished(10000) || bash.exitCode() != 0)
        return QStringLiteral("<bash failed>");
    return QString::fromUtf8(bash.readAllStandardOutput());
}

TEST(ScriptDefaults, DatabasePasswordIsTheProgramsDefault)
{
    EXPECT_EQ(sourcedValue("QLX_DB_PASSWORD_DEFAULT"), QString::fromUtf8(IniKeys::PassDB.defaultValue));
}

// A reader who changes the password on a station follows this note to the INI key.
TEST(ScriptDefaults, NamesTheIniKeyTheProgramReads)
{
    QFile file(QString::fromUtf8(kDefaults));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    const QString named = QStringLiteral("section \"%1\", key \"%2\"")
                              .arg(QString::fromUtf8(IniKeys::PassDB.section), QString::fromUtf8(IniKeys::PassDB.key));
    EXPECT_TRUE(text.contains(named)) << "defaults.sh should name " << named.toStdString();
}

} // namespace
