#include "sync/updater.h"

#include "core/termination_mask.h"

#include <QCoreApplication>
#include <QDir>

namespace {

QString& pastaDeTeste()
{
    static QString pasta;
    return pasta;
}

} // namespace

QString pasta_atualizador()
{
    return pastaDeTeste().isEmpty() ? QCoreApplication::applicationDirPath() : pastaDeTeste();
}

void setUpdaterFolder(const QString& folder)
{
    pastaDeTeste() = folder;
}

QString caminho_atualizador()
{
    return QDir(pasta_atualizador()).absoluteFilePath(QLatin1String(kUpdaterName));
}

bool inicia_atualizador()
{
    // Not QProcess::startDetached: the updater must get SIGTERM and SIGINT,
    // which this program keeps blocked, back like any other program.
    return startDetachedProcess(caminho_atualizador(), QStringList(), QProcessEnvironment::systemEnvironment(), nullptr)
        .has_value();
}
