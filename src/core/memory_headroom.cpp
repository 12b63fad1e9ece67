/*
 * Asks four sources how much memory is left and returns the smallest answer: the system's
 * available memory, the cgroup v2 limit, and the address-space and data rlimits. A source that
 * cannot be read, or has no limit, answers nothing and is left out.
 */
#include "core/memory_headroom.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <sys/resource.h>

#include <algorithm>

namespace {

// The value of a "Name:   1234 kB" line of a /proc file, in bytes.
std::optional<quint64> procKiB(const char* path, const QByteArray& name)
{
    QFile f(QString::fromLatin1(path));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.startsWith(name + ':'))
            continue;
        bool ok = false;
        // For "VmSize:   1234 kB" the text after the colon trims to "1234 kB", and its first word,
        // 1234, gives 1263616 bytes.
        const quint64 kib = line.mid(name.size() + 1).trimmed().split(' ').value(0).toULongLong(&ok);
        return ok ? std::optional<quint64>(kib * 1024) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<quint64> fileNumber(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const quint64 v = f.readAll().trimmed().toULongLong(&ok);
    return ok ? std::optional<quint64>(v) : std::nullopt;
}

// What a limit of resource leaves above the process's use of it.
std::optional<quint64> belowLimit(int resource, const QByteArray& usage)
{
    rlimit limit{};
    // An unlimited or unreadable limit gives nothing rather than a number, so it takes no part in
    // the minimum.
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::nullopt;
    const quint64 used = procKiB("/proc/self/status", usage).value_or(0);
    // Use already above the limit gives 0 instead of a wrapped unsigned difference.
    return limit.rlim_cur > used ? limit.rlim_cur - used : 0;
}

// What the process's cgroup (v2) leaves below its memory limit.
std::optional<quint64> belowCgroupLimit()
{
    QFile f(QStringLiteral("/proc/self/cgroup"));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : f.readAll().split('\n')) {
        if (!line.startsWith("0::"))
            continue;
        // The v2 line reads "0::/some/path", and the path after those three characters is taken
        // under /sys/fs/cgroup.
        const QString dir = QStringLiteral("/sys/fs/cgroup") + QString::fromUtf8(line.mid(3).trimmed());
        const std::optional<quint64> max = fileNumber(dir + QStringLiteral("/memory.max"));
        if (!max)
            return std::nullopt; // "max": no limit
        const quint64 used = fileNumber(dir + QStringLiteral("/memory.current")).value_or(0);
        return *max > used ? *max - used : 0;
    }
    return std::nullopt;
}

} // namespace

std::optional<quint64> memoryHeadroomBytes()
{
    std::optional<quint64> least;
    // Example: with 4 GiB available and 1 GiB left below the cgroup limit, the result is 1 GiB.
    for (const std::optional<quint64>& left : {procKiB("/proc/meminfo", "MemAvailable"), belowCgroupLimit(),
                                               belowLimit(RLIMIT_AS, "VmSize"), belowLimit(RLIMIT_DATA, "VmData")}) {
        if (left)
            least = least ? std::min(*least, *left) : *left;
    }
    return least;
}
