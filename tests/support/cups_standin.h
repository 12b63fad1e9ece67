#pragma once

#include <QList>
#include <QString>

#include <cups/ipp.h>

// The tests' own CUPS server (scripts/cups-server.sh): its configuration,
// spool, logs and socket in a folder of its own, two queues that print into
// /dev/null. Every test process names that socket in CUPS_SERVER before
// anything else (test_main.cpp), so no test, printing or not, reaches the
// machine's print system; the server itself starts on first use and ends
// with the process.
class CupsStandIn {
public:
    // Accepts jobs; the server's default queue.
    static constexpr char kAceita[] = "cupom";
    // Refuses jobs.
    static constexpr char kRecusa[] = "cupom-recusa";

    // This process's server socket, whether the server runs or not.
    static QString socket();
    // Names the socket in CUPS_SERVER; called by main() before any print.
    static void nameInEnvironment();

    static CupsStandIn& shared();

    // Empty when the server runs; otherwise why it does not.
    const QString& failure() const { return m_failure; }

    // From now on the queue accepts jobs, or refuses them (cupsaccept,
    // cupsreject); false when the server would not.
    bool setAccepting(const char* fila, bool aceitar);
    // The queue holds the jobs it takes instead of printing them, or prints
    // again (cupsdisable, cupsenable).
    bool setPaused(const char* fila, bool pausar);
    bool cancel(const char* fila, int job);

    struct Job {
        int id = 0;
        QString title;
        ipp_jstate_t state = IPP_JSTATE_PENDING;
    };
    // Every job the queue was sent, finished ones included, oldest first.
    QList<Job> jobs(const char* fila) const;

    ~CupsStandIn();
    CupsStandIn(const CupsStandIn&) = delete;
    CupsStandIn& operator=(const CupsStandIn&) = delete;

private:
    CupsStandIn();
    static QString folder();
    bool script(const char* command, QString* output) const;
    static bool printerOperation(ipp_op_t op, const char* fila);

    QString m_failure;
    bool m_started = false;
};
