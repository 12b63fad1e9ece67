#pragma once

#include <QString>
#include <QStringList>

#include <csignal>

// Blocks SIGTERM and SIGINT in the test's thread for its lifetime, as the
// program has them from the start of main, and restores the mask after.
class TerminationSignalsBlockedHere {
public:
    TerminationSignalsBlockedHere();
    ~TerminationSignalsBlockedHere();
    TerminationSignalsBlockedHere(const TerminationSignalsBlockedHere&) = delete;
    TerminationSignalsBlockedHere& operator=(const TerminationSignalsBlockedHere&) = delete;

private:
    sigset_t m_before;
};

// Writes an executable script into folder that writes the signals blocked in
// its own process (the SigBlk line of /proc/self/status, in hexadecimal),
// then each argument it was given on a line of its own, into report. Python,
// because a POSIX shell may clear the mask it was started with. Returns the
// script's path.
QString maskReportingTool(const QString& folder, const QString& report);

// The mask the tool wrote, read as soon as it exists (bounded wait); which
// of SIGTERM and SIGINT it blocks and the arguments it was started with, or
// nothing when no report came.
struct ReportedMask {
    bool reported = false;
    bool term = false;
    bool interrupt = false;
    QStringList arguments;
};
ReportedMask reportedMask(const QString& report);
