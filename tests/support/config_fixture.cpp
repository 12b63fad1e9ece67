#include "support/config_fixture.h"

#include <QDir>
#include <QFile>

void ConfigStationTest::SetUp()
{
    StationWebTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    // kUnit 12 gives "00012": five digits, zero-padded.
    const QString folder = QStringLiteral("%1").arg(kUnit, 5, 10, QLatin1Char('0'));
    QDir root(standin().ftpRoot());
    // The folder is removed and then made again, so files from an earlier test never remain.
    QDir(root.filePath(folder)).removeRecursively();
    ASSERT_TRUE(root.mkpath(folder));
}

QByteArray ConfigStationTest::onFileServer(const QString& path) const
{
    QFile f(StandIn::instance().ftpRoot() + u'/' + path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ConfigStationTest::goOffline()
{
    // The script on "/" answers every request by closing the connection.
    StandIn::instance().script(QStringLiteral("/"), {{{"kind", "close"}}}, true);
}
