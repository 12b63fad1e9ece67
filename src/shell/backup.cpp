#include "shell/backup.h"

#include "core/ini_keys.h"
#include "core/station_ini.h"
#include "core/station_settings.h"
#include "core/termination_mask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <stdexcept>

namespace {

const QString kDatabaseUser = QStringLiteral("SYSDBA");

[[noreturn]] void falha(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

} // namespace

BackupSettings le_configuracao_backup()
{
    IniFile ini(stationIniPath());
    auto read = [&](const IniKey& key) {
        return ini.readString(QString::fromUtf8(key.section), QString::fromUtf8(key.key), QString());
    };
    auto write = [&](const IniKey& key, const QString& value) {
        ini.writeString(QString::fromUtf8(key.section), QString::fromUtf8(key.key), value);
    };

    BackupSettings s;
    s.tool = read(IniKeys::ExecPath);
    if (s.tool.isEmpty()) {
        s.tool = QString::fromUtf8(kDefaultGbakPath);
        write(IniKeys::ExecPath, s.tool);
    }

    s.folder = read(IniKeys::KeepPath);
    if (s.folder.isEmpty()) {
        s.folder = pasta_backup_padrao();
        if (!QDir().mkpath(s.folder))
            falha(QStringLiteral("Não foi possível criar a pasta \"%1\"").arg(s.folder));
        write(IniKeys::KeepPath, s.folder);
    }

    const QString keep = read(IniKeys::NumBakKeep);
    if (keep.isEmpty()) {
        s.keep = kDefaultBackupsKept;
        write(IniKeys::NumBakKeep, QString::number(kDefaultBackupsKept));
    } else {
        s.keep = IniFile::toInteger(keep);
        // A negative count would delete nothing sensible; refuse it like a non-number.
        if (s.keep < 0)
            falha(QStringLiteral("\"%1\" is an invalid integer").arg(keep));
    }

    const QString host = read(IniKeys::HostDB);
    const QString path = read(IniKeys::PathDB);
    s.database = host.isEmpty() ? path : host + u':' + path;
    return s;
}

QStringList rotaciona_arquivos(const QString& folder, const QString& pattern, int keep)
{
    const QStringList names = QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
    QStringList deleted;
    const qsizetype excess = names.size() - keep;
    for (qsizetype i = 0; i < excess; ++i)
        if (QFile::remove(QDir(folder).filePath(names[i])))
            deleted.append(names[i]);
    return deleted;
}

BackupFiles nomes_backup(const QString& folder, const QDateTime& moment)
{
    const QDir dir(folder);
    BackupFiles files;
    const QString stamp = moment.toString(QStringLiteral("yyyyMMddhhmm"));
    for (int n = 0;; ++n) {
        files.stamp = n == 0 ? stamp : QStringLiteral("%1_%2").arg(stamp).arg(n, 2, 10, QChar(u'0'));
        files.backupFile = dir.filePath(QStringLiteral("VORTDB_%1.fbk").arg(files.stamp));
        files.logFile = dir.filePath(QStringLiteral("log_%1.txt").arg(files.stamp));
        if (!QFileInfo::exists(files.backupFile) && !QFileInfo::exists(files.logFile))
            return files;
    }
}

QStringList argumentos_gbak(const BackupFiles& files, const QString& database)
{
    return {QStringLiteral("-b"), QStringLiteral("-g"), QStringLiteral("-v"), QStringLiteral("-y"), files.logFile,
            QStringLiteral("-user"), kDatabaseUser, database, files.backupFile};
}

BackupStarted gera_backup(const QDateTime& moment)
{
    const BackupSettings s = le_configuracao_backup();
    BackupStarted started;
    started.deleted = rotaciona_arquivos(s.folder, QStringLiteral("VORTDB_*.fbk"), s.keep);
    started.deleted += rotaciona_arquivos(s.folder, QStringLiteral("log_*.txt"), s.keep);
    started.files = nomes_backup(s.folder, moment);
    started.program = s.tool;
    started.arguments = argumentos_gbak(started.files, s.database);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_PASSWORD"), readStationIni(IniKeys::PassDB));
    QString why;
    const std::optional<qint64> pid = startDetachedProcess(started.program, started.arguments, env, &why);
    if (!pid)
        falha(QStringLiteral("Não foi possível iniciar \"%1\": %2").arg(started.program, why));
    started.pid = *pid;
    return started;
}
