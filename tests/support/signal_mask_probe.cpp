/*
 * Saves the thread's signal mask before blockTerminationSignals() and restores it on destruction;
 * also writes a Python script that dumps its own blocked-signal mask and arguments to a report
 * file, and parses that report.
 */
#include "support/signal_mask_probe.h"
#include "support/event_wait.h"

#include "core/termination_mask.h"

#include <QDir>
#include <QFile>

#include <pthread.h>

TerminationSignalsBlockedHere::TerminationSignalsBlockedHere()
{
    // Emptied first so m_before holds a defined set even if the query fails.
    sigemptyset(&m_before);
    ::pthread_sigmask(SIG_SETMASK, nullptr, &m_before);
    blockTerminationSignals();
}

TerminationSignalsBlockedHere::~TerminationSignalsBlockedHere()
{
    ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr);
}

QString maskReportingTool(const QString& folder, const QString& report)
{
    const QString path = QDir(folder).filePath(QStringLiteral("mascara.py"));
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return QString();
    // The report goes to a .tmp name and is renamed, so reportedMask never opens it half written
    // once it exists.
    script.write(QStringLiteral("#!/usr/bin/env python3\n"
                                "import os, sys\n"
                                "mask = [l.split()[1] for l in open('/proc/self/status') if l.startswith('SigBlk:')][0]\n"
                                "open('%1.tmp', 'w').write('\\n'.join([mask] + sys.argv[1:]))\n"
                                "os.rename('%1.tmp', '%1')\n")
                     .arg(report)
                     .toUtf8());
    script.close();
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

ReportedMask reportedMask(const QString& report)
{
    QFile file(report);
    waitUntil([&] { return file.exists(); });
    ReportedMask mask;
    if (!file.open(QIODevice::ReadOnly))
        return mask;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    bool ok = false;
    const qulonglong bits = lines.first().trimmed().toULongLong(&ok, 16);
    mask.arguments = lines.mid(1);
    mask.reported = ok;
    // SigBlk is hexadecimal with bit n-1 standing for signal n; for SIGTERM, 15 on Linux, that is
    // bit 14, value 0x4000.
    mask.term = bits & (1ull << (SIGTERM - 1));
    mask.interrupt = bits & (1ull << (SIGINT - 1));
    return mask;
}
