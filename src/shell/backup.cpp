#include "shell/backup.h"

#include "core/backup_folder.h"
#include "core/free_file_names.h"
#include "core/ini_keys.h"
#include "core/station_ini.h"
#include "core/station_settings.h"
#include "core/termination_mask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <stdexcept>

namespace {

const QString kDatabaseUser = QStringLiteral("SYSDBA");

[[noreturn]] void falha(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// The first line of the status file while the tool runs.
constexpr char kEmAndamento[] = "em andamento";
// How many of the log's last lines the failure shows.
constexpr int kLinhasDoRegistro = 8;

void escreveSituacao(const QString& path, const QString& texto)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(texto.toUtf8()) < 0 || !file.commit())
        falha(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(path, file.errorString()));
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
    const QString stamp = moment.toString(QStringLiteral("yyyyMMddhhmm"));
    const QStringList paths = freeFileNames(
        folder, {QStringLiteral("VORTDB_%1.fbk").arg(stamp), QStringLiteral("log_%1.txt").arg(stamp)});
    return BackupFiles{paths[0], paths[1]};
}

QStringList argumentos_gbak(const BackupFiles& files, const QString& database)
{
    return {QStringLiteral("-b"), QStringLiteral("-g"), QStringLiteral("-v"), QStringLiteral("-y"), files.logFile,
            QStringLiteral("-user"), kDatabaseUser, database, files.backupFile};
}

QString arquivo_situacao_backup(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("backup_situacao.txt"));
}

BackupStarted gera_backup(const QDateTime& moment)
{
    const BackupSettings s = le_configuracao_backup();
    const QString problema = problemaPastaBackup(s.folder);
    if (!problema.isEmpty())
        falha(problema);
    // The tool is started by a shell that waits for it: a tool that is not
    // there must still be an error now, while the user sees it.
    const QString tool = s.tool.contains(u'/') ? s.tool : QStandardPaths::findExecutable(s.tool);
    if (tool.isEmpty() || !QFileInfo(tool).isExecutable() || QFileInfo(tool).isDir())
        falha(QStringLiteral("Não foi possível iniciar \"%1\": o programa não existe ou não é executável").arg(s.tool));

    BackupStarted started;
    started.deleted = rotaciona_arquivos(s.folder, QStringLiteral("VORTDB_*.fbk"), s.keep);
    started.deleted += rotaciona_arquivos(s.folder, QStringLiteral("log_*.txt"), s.keep);
    started.files = nomes_backup(s.folder, moment);
    started.program = s.tool;
    started.arguments = argumentos_gbak(started.files, s.database);

    // The program ends while the tool runs. A shell stays with the tool and
    // writes its exit status, with the log's path, where the next start
    // reads it; until then the file says the backup is under way. The
    // script is fixed text: paths and arguments reach it as its positional
    // parameters, never inside it.
    const QString situacao = arquivo_situacao_backup(s.folder);
    escreveSituacao(situacao, QStringLiteral("%1\n%2\n").arg(QLatin1String(kEmAndamento), started.files.logFile));
    static const QString kScript = QStringLiteral(
        "situacao=$1; log=$2; shift 2; \"$@\"; codigo=$?; "
        "printf '%s\\n%s\\n' \"$codigo\" \"$log\" > \"$situacao.tmp\" && mv -f \"$situacao.tmp\" \"$situacao\"");
    QStringList shellArguments{QStringLiteral("-c"), kScript, QStringLiteral("sh"), situacao, started.files.logFile,
                               tool};
    shellArguments += started.arguments;

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_PASSWORD"), readStationIni(IniKeys::PassDB));
    QString why;
    const std::optional<qint64> pid = startDetachedProcess(QStringLiteral("/bin/sh"), shellArguments, env, &why);
    if (!pid) {
        QFile::remove(situacao);
        falha(QStringLiteral("Não foi possível iniciar \"%1\": %2").arg(started.program, why));
    }
    started.pid = *pid;
    return started;
}

std::optional<QString> backup_anterior_falhou()
{
    QString folder = readStationIni(IniKeys::KeepPath, QString());
    if (folder.isEmpty())
        folder = pasta_backup_padrao();
    const QString situacao = arquivo_situacao_backup(folder);
    QFile file(situacao);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList linhas = QString::fromUtf8(file.readAll()).split(u'\n');
    file.close();
    const QString codigo = linhas.value(0).trimmed();
    const QString log = linhas.value(1);
    if (codigo == QLatin1String(kEmAndamento))
        return std::nullopt; // still running, or cut short: nothing known yet
    QFile::remove(situacao);
    if (codigo == QLatin1String("0"))
        return std::nullopt;

    QString texto = QStringLiteral("O último backup da base de dados falhou (código %1).").arg(codigo);
    QFile registro(log);
    if (registro.open(QIODevice::ReadOnly)) {
        // The end of the log says what went wrong; the whole of it stays in the file.
        const QStringList linhasDoLog = QString::fromLocal8Bit(registro.readAll()).trimmed().split(u'\n');
        const QStringList fim = linhasDoLog.mid(std::max<qsizetype>(0, linhasDoLog.size() - kLinhasDoRegistro));
        texto += QStringLiteral("\rRegistro: %1\r\r%2").arg(log, fim.join(u'\r'));
    } else {
        texto += QStringLiteral("\rO registro \"%1\" não foi gravado.").arg(log);
    }
    return texto;
}
