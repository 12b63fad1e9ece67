#include "sync/updater.h"

#include "support/signal_mask_probe.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The program keeps SIGTERM and SIGINT blocked from the start of main; the
// updater it leaves running must get them back, or a logout could not end it.
TEST(UpdaterStart, TheUpdaterGetsTheTerminationSignalsTheProgramKeepsBlocked)
{
    const TerminationSignalsBlockedHere blocked;
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    setUpdaterFolder(folder.path());
    const QString report = folder.filePath(QStringLiteral("mascara.txt"));
    ASSERT_TRUE(QFile::rename(maskReportingTool(folder.path(), report), caminho_atualizador()));

    EXPECT_TRUE(inicia_atualizador());
    const ReportedMask mask = reportedMask(report);
    setUpdaterFolder(QString());

    ASSERT_TRUE(mask.reported);
    EXPECT_FALSE(mask.term);
    EXPECT_FALSE(mask.interrupt);
}
