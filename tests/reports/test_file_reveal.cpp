#include "reports/file_reveal.h"
#include "support/signal_mask_probe.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Without a file manager on the session bus the folder is opened by the
// desktop's opener, which gets the termination signals this program keeps
// blocked.
TEST(FileReveal, TheDesktopsOpenerGetsTheTerminationSignals)
{
    if (QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "a session bus answers: the file manager would be asked over it";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString report = dir.filePath(QStringLiteral("mascara.txt"));
    ASSERT_TRUE(QFile::rename(maskReportingTool(dir.path(), report), dir.filePath(QStringLiteral("xdg-open"))));
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(dir.path()) + ':' + path);
    {
        const TerminationSignalsBlockedHere blocked;
        showFileInFileManager(dir.filePath(QStringLiteral("relatorio.xls")));
    }
    qputenv("PATH", path);
    const ReportedMask mask = reportedMask(report);
    ASSERT_TRUE(mask.reported) << "the opener was started";
    EXPECT_FALSE(mask.term);
    EXPECT_FALSE(mask.interrupt);
}

} // namespace
