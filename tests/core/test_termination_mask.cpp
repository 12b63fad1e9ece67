/*
 * Checks that programs started while SIGTERM and SIGINT are blocked here get both signals
 * unblocked when started through deliverTerminationSignalsToChild or startDetachedProcess, while a
 * plain QProcess start keeps them blocked. A TerminationSignalsBlockedHere object holds the block
 * for the whole test. Each case starts the mask-reporting tool in its own temporary directory, and
 * the tool's report file is then read back. A second test checks that a detached start of a
 * missing program gives no value and a reason.
 */
#include "core/termination_mask.h"
#include "support/signal_mask_probe.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// With SIGTERM and SIGINT blocked in the program, a program it starts, by
// either way, still gets both.
TEST(TerminationMask, ProgramsStartedFromHereGetTheTerminationSignals)
{
    // The start callback gets the tool's path and runs it; only the mask the tool reports is
    // judged afterwards.
    struct Case {
        const char* name;
        bool unblocked; // false: the plain start the other cases must differ from
        std::function<void(const QString& tool)> start;
    };
    const Case cases[] = {
        {"a plain QProcess start inherits the mask", false,
         [](const QString& tool) {
             QProcess p;
             p.start(tool, {});
             // Waiting for the tool to finish before the report is read.
             EXPECT_TRUE(p.waitForFinished(30000));
         }},
        {"a QProcess start through deliverTerminationSignalsToChild", true,
         [](const QString& tool) {
             QProcess p;
             // Applied to p before start, so this start is the one it affects.
             deliverTerminationSignalsToChild(p);
             p.start(tool, {});
             EXPECT_TRUE(p.waitForFinished(30000));
         }},
        {"startDetachedProcess", true,
         [](const QString& tool) {
             QString why;
             // An option and an argument with a blank in it are passed, so the tool also runs when
             // arguments need quoting.
             const auto pid = startDetachedProcess(tool, {QStringLiteral("-b"), QStringLiteral("com espaço")},
                                                   QProcessEnvironment::systemEnvironment(), &why);
             EXPECT_TRUE(pid.has_value()) << why.toStdString();
         }},
    };
    // This object is kept alive across every case, so each start happens with both signals
    // blocked.
    const TerminationSignalsBlockedHere blocked;
    ASSERT_TRUE(terminationSignalsBlocked());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString report = dir.filePath(QStringLiteral("mascara.txt"));
        c.start(maskReportingTool(dir.path(), report));
        const ReportedMask mask = reportedMask(report);
        ASSERT_TRUE(mask.reported);
        // A true field means the signal is still blocked in the child: true for the plain start,
        // false for the other two.
        EXPECT_EQ(mask.term, !c.unblocked);
        EXPECT_EQ(mask.interrupt, !c.unblocked);
    }
    // After all three starts, the test's own process still has both signals blocked.
    EXPECT_TRUE(terminationSignalsBlocked()) << "the caller's own mask is left alone";
}

TEST(TerminationMask, ADetachedProgramThatCannotStartGivesTheReason)
{
    QString why;
    // The program is missing and the environment is empty, so there should be no pid and why
    // should be set.
    EXPECT_FALSE(startDetachedProcess(QStringLiteral("/nao-existe/gbak"), {}, QProcessEnvironment(), &why));
    EXPECT_FALSE(why.isEmpty());
}

} // namespace
