#include "sync/updater.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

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
    return QProcess::startDetached(caminho_atualizador(), QStringList());
}
