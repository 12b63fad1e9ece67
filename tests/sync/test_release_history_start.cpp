#include "sync/release_history.h"

#include "core/station_ini.h"
#include "support/signal_mask_probe.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The browser the release-history page opens in outlives the program's
// click: like gbak and the updater, it must get SIGTERM and SIGINT back, or
// a logout could not end it.
TEST(ReleaseHistoryStart, TheDesktopsOpenerGetsTheTerminationSignalsAndThePage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ini = dir.filePath(QStringLiteral("vortqlx.ini"));
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[WebService]\nUrlBase=https://ws.patio.test:8443/ws/\n");
    }
    setStationIniPath(ini);
    const QString report = dir.filePath(QStringLiteral("mascara.txt"));
    ASSERT_TRUE(QFile::rename(maskReportingTool(dir.path(), report), dir.filePath(QStringLiteral("xdg-open"))));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.path()) + ':' + path);
    bool opened = false;
    {
        const TerminationSignalsBlockedHere blocked;
        opened = abre_historico();
    }
    qputenv("PATH", path);
    setStationIniPath(QString());
    const ReportedMask mask = reportedMask(report);
    EXPECT_TRUE(opened);
    ASSERT_TRUE(mask.reported) << "the desktop's opener was started";
    EXPECT_FALSE(mask.term);
    EXPECT_FALSE(mask.interrupt);
    // The page at the root of the web service's host, nothing else.
    EXPECT_EQ(mask.arguments, QStringList{QStringLiteral("https://ws.patio.test:8443/vhistory.php?md=4")});
}
