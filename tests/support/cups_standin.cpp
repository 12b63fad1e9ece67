/*
 * Runs a private CUPS server for the test process through a shell script and drives its queues
 * through the CUPS library. `shared()` makes the single instance, which starts the server on first
 * use. The constructor records a failure when the server does not start or when CUPS_SERVER names
 * a different socket. Queue operations and job listings then go to the default connection, which
 * follows CUPS_SERVER. The destructor stops the server and removes its folder, but only if it
 * started.
 */
#include "support/cups_standin.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <cups/cups.h>

#include <algorithm>
#include <cstdlib>

#include <unistd.h>

QString CupsStandIn::folder()
{
    // The process id in the name keeps test processes running side by side on separate servers.
    return QDir::tempPath() + QStringLiteral("/qlx-cups-%1").arg(::getpid());
}

QString CupsStandIn::socket()
{
    return folder() + QStringLiteral("/cups.sock");
}

void CupsStandIn::nameInEnvironment()
{
    ::setenv("CUPS_SERVER", socket().toLocal8Bit().constData(), 1);
}

CupsStandIn& CupsStandIn::shared()
{
    // A function-local static: made on the first call, destroyed at process exit.
    static CupsStandIn server;
    return server;
}

bool CupsStandIn::script(const char* command, QString* output) const
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Passes this process's id to the script in QLX_CUPS_OWNER_PID.
    env.insert(QStringLiteral("QLX_CUPS_OWNER_PID"), QString::number(::getpid()));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/bin/bash"),
            {QStringLiteral(QLX_SOURCE_DIR "/scripts/cups-server.sh"), QString::fromLatin1(command), folder()});
    // Success needs a finish within 30 s, a normal exit and exit code 0; a timeout counts as
    // failure.
    const bool ok = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (output)
        *output = QString::fromLocal8Bit(p.readAll()) + p.errorString();
    return ok;
}

CupsStandIn::CupsStandIn()
{
    QString output;
    if (!script("start", &output)) {
        m_failure = QStringLiteral("scripts/cups-server.sh start failed: ") + output;
        return;
    }
    m_started = true;
    // `nameInEnvironment()` must already have run; otherwise the library calls here would reach
    // another server.
    if (qEnvironmentVariable("CUPS_SERVER") != socket())
        m_failure = QStringLiteral("CUPS_SERVER does not name this process's server: ")
            + qEnvironmentVariable("CUPS_SERVER");
}

CupsStandIn::~CupsStandIn()
{
    if (!m_started)
        return;
    // The result is ignored; the folder is removed either way.
    script("stop", nullptr);
    QDir(folder()).removeRecursively();
}

bool CupsStandIn::printerOperation(ipp_op_t op, const char* fila)
{
    ipp_t* pedido = ippNewRequest(op);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0, "/printers/%s", fila);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // The response is freed at once; only the status from `cupsLastError()` is used.
    ippDelete(cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/admin/"));
    // Any status up to IPP_STATUS_OK_CONFLICTING (the successful-ok range) counts as success.
    return cupsLastError() <= IPP_STATUS_OK_CONFLICTING;
}

bool CupsStandIn::setAccepting(const char* fila, bool aceitar)
{
    return printerOperation(aceitar ? IPP_OP_CUPS_ACCEPT_JOBS : IPP_OP_CUPS_REJECT_JOBS, fila);
}

bool CupsStandIn::setPaused(const char* fila, bool pausar)
{
    return printerOperation(pausar ? IPP_OP_PAUSE_PRINTER : IPP_OP_RESUME_PRINTER, fila);
}

bool CupsStandIn::cancel(const char* fila, int job)
{
    // The 0 asks to cancel the job without purging it.
    return cupsCancelJob2(CUPS_HTTP_DEFAULT, fila, job, 0) == IPP_STATUS_OK;
}

QList<CupsStandIn::Job> CupsStandIn::jobs(const char* fila) const
{
    cups_job_t* lista = nullptr;
    // CUPS_WHICHJOBS_ALL includes completed jobs; the 0 asks for every user's jobs, not only this
    // user's.
    const int n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &lista, fila, 0, CUPS_WHICHJOBS_ALL);
    QList<Job> todos;
    for (int i = 0; i < n; ++i)
        todos.append({lista[i].id, QString::fromUtf8(lista[i].title), lista[i].state});
    cupsFreeJobs(n, lista);
    // Sorting by id gives the order the jobs were sent.
    std::sort(todos.begin(), todos.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
    return todos;
}
