#include "web/station_device.h"

#include <QFile>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace {

const QString kUnreadable = QStringLiteral("*err*");

// Copy with the rules of the classic string routine: positions count from 1,
// a start before the text begins at its first character, and the count stops
// at the text's end.
QString copyFrom(const QString& text, qsizetype start, qsizetype count)
{
    if (start < 1)
        start = 1;
    if (start > text.size())
        return {};
    return text.mid(start - 1, count);
}

// FNV-1a: spreads the whole identity over 32 bits.
quint32 fold(const QByteArray& bytes)
{
    quint32 hash = 2166136261u;
    for (const char c : bytes) {
        hash ^= static_cast<quint8>(c);
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

std::optional<quint32> machineSerial(const QString& machineIdFile)
{
    QFile file(machineIdFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray identity = file.read(4096).trimmed();
    if (identity.isEmpty())
        return std::nullopt;
    return fold(identity);
}

QString deviceIdFromSerial(quint32 serial)
{
    const QString digits = QString::number(serial);
    const qsizetype n = digits.size();
    return copyFrom(digits, n - 2, 3) + u'.' + copyFrom(digits, 1, 3) + u'.' + copyFrom(digits, n - 4, 3);
}

QString deviceIdFromFile(const QString& machineIdFile)
{
    const std::optional<quint32> serial = machineSerial(machineIdFile);
    return serial ? deviceIdFromSerial(*serial) : kUnreadable;
}

QString deviceIdFromFiles(const QStringList& machineIdFiles)
{
    for (const QString& path : machineIdFiles) {
        if (const std::optional<quint32> serial = machineSerial(path))
            return deviceIdFromSerial(*serial);
    }
    return kUnreadable;
}

QString id_dispositivo()
{
    // systemd's file first; an image built without it (or with it emptied,
    // as images do so that each clone gets its own) may still have D-Bus's.
    return deviceIdFromFiles({QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")});
}

bool tem_internet()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    bool connected = false;
    for (const ifaddrs* a = list; a && !connected; a = a->ifa_next) {
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        const bool up = (a->ifa_flags & IFF_UP) && (a->ifa_flags & IFF_RUNNING);
        const int family = a->ifa_addr->sa_family;
        connected = up && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return connected;
}
