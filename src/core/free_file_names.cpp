/*
 * Tries one suffix per round on every name of the set and returns the first round where none of
 * the paths exists; freeFileName is the one-name case.
 */
#include "core/free_file_names.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString withSuffix(const QString& name, const QString& suffix)
{
    const qsizetype ponto = name.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0, or no dot, means no extension: "x.fbk" gives "x_01.fbk", ".cfg" gives
    // ".cfg_01".
    return ponto <= 0 ? name + suffix : name.left(ponto) + suffix + name.mid(ponto);
}

} // namespace

QStringList freeFileNames(const QString& folder, const QStringList& names)
{
    const QDir dir(folder);
    for (int n = 0;; ++n) {
        const QString suffix = n == 0 ? QString() : QStringLiteral("_%1").arg(n, 2, 10, QLatin1Char('0'));
        QStringList paths;
        bool livres = true;
        for (const QString& name : names) {
            paths.append(dir.filePath(withSuffix(name, suffix)));
            livres = livres && !QFileInfo::exists(paths.last());
        }
        if (livres)
            return paths;
    }
}

QString freeFileName(const QString& folder, const QString& name)
{
    return freeFileNames(folder, {name}).first();
}
