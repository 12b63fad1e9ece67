/*
 * Checks how the device id is formed: from a serial number into three dotted groups of digits,
 * from a machine-identity file into that serial, and from a list of such files where the first
 * that yields an identity wins. A file that is missing, empty, only a line break or a space, or a
 * folder yields none, and then the id is *err*. This machine's own id is checked against its
 * system machine-id files.
 */
#include "web/station_device.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& content)
{
    // The path is returned even when opening fails; EXPECT_TRUE records the failure without
    // stopping the test.
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return f.fileName();
}

TEST(DeviceId, FormedFromChosenDigitPositions)
{
    // For ten digits the groups are the last three, the first three and the sixth to eighth, so
    // 1234567890 gives 890, 123 and 678; shorter serials are held to the forms listed.
    const struct {
        quint32 serial;
        const char* id;
    } cases[] = {
        {1234567890u, "890.123.678"}, {4294967295u, "295.429.672"}, {12345u, "345.123.123"},
        {100000u, "000.100.000"},     {1234u, "234.123.123"},       {7u, "7.7.7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deviceIdFromSerial(c.serial), QString::fromUtf8(c.id)) << c.serial;
}

TEST(DeviceId, ThisMachineIsStableAndWellFormed)
{
    const QString id = id_dispositivo();
    // Two calls must agree, so the id depends only on the machine.
    EXPECT_EQ(id, id_dispositivo());
    const QStringList files{QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")};
    EXPECT_EQ(id, deviceIdFromFiles(files));
    // When neither system file yields a serial the id must be *err*; otherwise it must be three
    // groups of three digits.
    const bool identityReadable
        = machineSerial(files[0]).has_value() || machineSerial(files[1]).has_value();
    if (identityReadable)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{3}\\.\\d{3}\\.\\d{3}$")).match(id).hasMatch()) << id.toStdString();
    else
        EXPECT_EQ(id, QStringLiteral("*err*"));
}

TEST(DeviceId, FollowsTheMachineIdentityAndFailsWithoutIt)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString& name, const QByteArray& content) { return writeFile(dir, name, content); };
    const QString a = write(QStringLiteral("a"), "3d1219c7c4c5404aaa1f6d2a48adfda4\n");
    // The same identity with and without its trailing line break must give one id.
    const QString sameAsA = write(QStringLiteral("b"), "3d1219c7c4c5404aaa1f6d2a48adfda4");
    const QString other = write(QStringLiteral("c"), "0f5e7c2b9a8d4e61b3c2a1f0e9d8c7b6\n");
    // A file of only a line break holds no identity, just like a missing file.
    const QString empty = write(QStringLiteral("d"), "\n");

    EXPECT_EQ(deviceIdFromFile(a), deviceIdFromFile(sameAsA));
    EXPECT_NE(deviceIdFromFile(a), deviceIdFromFile(other));
    EXPECT_EQ(deviceIdFromFile(empty), QStringLiteral("*err*"));
    EXPECT_EQ(deviceIdFromFile(dir.filePath(QStringLiteral("missing"))), QStringLiteral("*err*"));
}

TEST(DeviceId, SecondFileServesWhenTheFirstHoldsNoIdentity)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&](const QString& name, const QByteArray& content) { return writeFile(dir, name, content); };
    const QString first = write(QStringLiteral("first"), "3d1219c7c4c5404aaa1f6d2a48adfda4\n");
    const QString second = write(QStringLiteral("second"), "0f5e7c2b9a8d4e61b3c2a1f0e9d8c7b6\n");
    const QString empty = write(QStringLiteral("empty"), "");
    const QString blank = write(QStringLiteral("blank"), " \n");
    const QString missing = dir.filePath(QStringLiteral("missing"));
    // A folder exists on disk but cannot be read as a file, so the second file serves as it does
    // for a missing one.
    const QString folder = dir.path(); // exists, but no file to read
    ASSERT_NE(deviceIdFromFile(first), deviceIdFromFile(second));

    // Expected ids come from deviceIdFromFile itself, so the cases hold whatever the identities
    // turn into.
    const struct {
        const char* name;
        QStringList files;
        QString id;
    } cases[] = {
        {"first holds one", {first, second}, deviceIdFromFile(first)},
        {"first missing", {missing, second}, deviceIdFromFile(second)},
        {"first empty", {empty, second}, deviceIdFromFile(second)},
        {"first only a line break", {blank, second}, deviceIdFromFile(second)},
        {"first a folder", {folder, second}, deviceIdFromFile(second)},
        {"both empty", {empty, blank}, QStringLiteral("*err*")},
        {"none given", {}, QStringLiteral("*err*")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(deviceIdFromFiles(c.files), c.id) << c.name;
}

} // namespace
