#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

// The database backup at the exit of a logged user: the settings of section
// "Backup" (empty keys get their defaults, written back), the rotation of
// old backups and logs, and the start of Firebird's gbak as a process of its
// own that the program does not wait for. The database password reaches gbak
// through its environment (ISC_PASSWORD), never on its command line. gbak's
// exit status is kept, with its log's path, in a file of the backup folder;
// the next start shows a backup that failed.

// On this platform the tool lives here.
inline constexpr char kDefaultGbakPath[] = "/usr/bin/gbak";
inline constexpr int kDefaultBackupsKept = 10;

struct BackupSettings {
    QString tool;     // ExecPath
    QString folder;   // KeepPath
    int keep = kDefaultBackupsKept; // NumBakKeep: older backups (and logs) kept
    QString database; // HostDB:PathDB, or PathDB alone when HostDB is empty
};

// Reads section Backup and the database keys. An empty ExecPath or KeepPath
// takes its default, which is written back; a default folder is created when
// missing (a folder the user set is used as it is). An empty NumBakKeep is
// written back as "10"; one that is not a whole number of zero or more raises
// an error, before anything is deleted or started.
BackupSettings le_configuracao_backup();

// Deletes the oldest files of the folder matching the pattern (oldest means
// first in name order, which the time stamp in the names makes so) so that
// `keep` of them remain; a file that cannot be deleted is skipped. Returns
// the names deleted.
QStringList rotaciona_arquivos(const QString& folder, const QString& pattern, int keep);

// The names of one backup: "VORTDB_" + stamp + ".fbk" and "log_" + stamp +
// ".txt" with the stamp "yyyyMMddhhmm" of the moment. When either name
// exists already (a second exit in the same minute), both get the suffix
// "_01", "_02"... of freeFileNames, which keeps them unique and after the
// earlier ones in name order.
struct BackupFiles {
    QString backupFile;
    QString logFile;
};
BackupFiles nomes_backup(const QString& folder, const QDateTime& moment);

// gbak's arguments: back up, no garbage collection, verbose, output to the
// log file, the user, the database and the backup file.
QStringList argumentos_gbak(const BackupFiles& files, const QString& database);

// What gera_backup started.
struct BackupStarted {
    QString program;
    QStringList arguments;
    BackupFiles files;
    QStringList deleted; // rotated away, backups then logs
    qint64 pid = 0;
};

// The whole backup: settings, rotation of backups and logs, and gbak started
// detached with the database password in its environment, under a shell that
// writes its exit status when it ends. Raises an error (with its message),
// before anything is deleted or started, when the settings are unusable, the
// folder is not one a file can be written into, or gbak cannot start.
BackupStarted gera_backup(const QDateTime& moment = QDateTime::currentDateTime());

// Where the last backup's status is kept: "backup_situacao.txt" in the
// backup folder. Its first line is "em andamento" while gbak runs, then
// gbak's exit status; the second is the log's path.
QString arquivo_situacao_backup(const QString& folder);

// At start: the message that tells of the last backup when it failed (its
// exit status, the log's path and its last lines), once; nothing when it
// succeeded, is still running or there is no record.
std::optional<QString> backup_anterior_falhou();
