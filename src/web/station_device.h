#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// What the workstation itself tells about it: its device identifier and
// whether it has a network connection at all.

// The device identifier, sent as "ID_ESTACAO" in every request envelope:
// three groups of three digits joined by "." (for example "890.123.678"),
// made from a 32-bit serial of this machine; "*err*" when the machine's
// identity cannot be read. The same on every call on the same machine.
QString id_dispositivo();

// The serial is derived from the machine identity (the systemd/D-Bus
// machine id), the nearest thing this platform has to the system volume's
// serial number: fixed at installation and unique per machine.
std::optional<quint32> machineSerial(const QString& machineIdFile);

// The identifier made from a serial's unsigned decimal text: its last three
// digits, its first three, and the three ending two places before its end.
// A serial of fewer than five digits gives shorter, overlapping groups.
QString deviceIdFromSerial(quint32 serial);

// The identifier of the machine whose identity lies in that file.
QString deviceIdFromFile(const QString& machineIdFile);

// The identifier from the first of the files that holds an identity: a file
// that is missing, unreadable or empty passes to the next; "*err*" when none
// holds one.
QString deviceIdFromFiles(const QStringList& machineIdFiles);

// True when the system has any network connection up besides loopback; no
// request is made.
bool tem_internet();
