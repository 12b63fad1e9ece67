#include "core/backup_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <linux/magic.h>
#include <sys/vfs.h>

namespace {

// Filesystems of the kernel's own making. (/dev is devtmpfs, which reports
// itself as tmpfs, like /tmp: it is told apart by the write test only.)
constexpr unsigned long kVirtualFilesystems[] = {
    PROC_SUPER_MAGIC, SYSFS_MAGIC,   DEVPTS_SUPER_MAGIC, DEBUGFS_MAGIC,   TRACEFS_MAGIC,  SECURITYFS_MAGIC,
    CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC, PSTOREFS_MAGIC, BPF_FS_MAGIC, EFIVARFS_MAGIC, SELINUX_MAGIC,
    SMACK_MAGIC,      NSFS_MAGIC,    BINFMTFS_MAGIC,     0x65735543UL /* fusectl */,
};

} // namespace

bool emSistemaDeArquivosVirtual(const QString& path)
{
    // The nearest folder that exists answers for a path not made yet.
    QFileInfo at(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    while (!at.exists() && !at.isRoot())
        at = QFileInfo(at.absolutePath());
    struct statfs info {};
    if (::statfs(QFile::encodeName(at.absoluteFilePath()).constData(), &info) != 0)
        return false;
    const auto type = static_cast<unsigned long>(info.f_type);
    for (const unsigned long virtualType : kVirtualFilesystems)
        if (type == virtualType)
            return true;
    return false;
}

QString problemaPastaBackup(const QString& folder)
{
    if (emSistemaDeArquivosVirtual(folder))
        return QStringLiteral("A pasta de backup \"%1\" fica num sistema de arquivos do sistema operacional, "
                              "que não guarda arquivos")
            .arg(folder);
    const QFileInfo info(folder);
    if (!info.isDir())
        return QStringLiteral("A pasta de backup \"%1\" não existe").arg(folder);
    // Write permission bits say nothing for root and nothing of a read-only
    // mount: a file is written there and removed.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral("qlx-teste-XXXXXX")));
    if (!probe.open())
        return QStringLiteral("Não é possível gravar na pasta de backup \"%1\": %2").arg(folder, probe.errorString());
    return QString();
}
