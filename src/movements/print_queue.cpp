/*
 * Tells whether a job sent to a CUPS queue was taken: the constructor records the highest id among
 * this user's jobs there, and trabalhoAceito looks only at jobs above that mark. A name
 * "queue/instance" is split; the instance is used only to ask whether the destination accepts
 * jobs.
 */
#include "movements/print_queue.h"

#include <QByteArray>

#include <cups/cups.h>

#include <cstring>
#include <memory>
#include <span>

namespace {

// This user's jobs on a queue, finished ones included; none when the
// print system cannot be asked.
class Trabalhos {
public:
    explicit Trabalhos(const QByteArray& fila)
    {
        // my_jobs 1 limits the list to this user's jobs; a negative count from a failed request
        // becomes no jobs.
        m_n = cupsGetJobs2(CUPS_HTTP_DEFAULT, &m_jobs, fila.constData(), 1, CUPS_WHICHJOBS_ALL);
        if (m_n < 0)
            m_n = 0;
    }
    ~Trabalhos() { cupsFreeJobs(m_n, m_jobs); }
    Trabalhos(const Trabalhos&) = delete;
    Trabalhos& operator=(const Trabalhos&) = delete;

    std::span<const cups_job_t> todos() const { return {m_jobs, static_cast<size_t>(m_n)}; }

private:
    cups_job_t* m_jobs = nullptr;
    int m_n = 0;
};

} // namespace

PrintQueue::PrintQueue(const QString& nome)
    : m_nome(nome.section(QLatin1Char('/'), 0, 0))
    , m_instancia(nome.section(QLatin1Char('/'), 1))
{
    const Trabalhos trabalhos(m_nome.toUtf8());
    for (const cups_job_t& j : trabalhos.todos())
        m_ultimo = qMax(m_ultimo, j.id);
}

bool PrintQueue::aceitaTrabalhos() const
{
    const QByteArray instancia = m_instancia.toUtf8();
    const std::unique_ptr<cups_dest_t, void (*)(cups_dest_t*)> fila(
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, m_nome.toUtf8().constData(),
                         instancia.isEmpty() ? nullptr : instancia.constData()),
        [](cups_dest_t* d) { cupsFreeDests(1, d); });
    if (!fila)
        return false;
    const char* aceita = cupsGetOption("printer-is-accepting-jobs", fila->num_options, fila->options);
    // A missing option counts as not accepting.
    return aceita && std::strcmp(aceita, "true") == 0;
}

bool PrintQueue::trabalhoAceito(const QString& titulo) const
{
    const Trabalhos trabalhos(m_nome.toUtf8());
    const cups_job_t* nosso = nullptr;
    for (const cups_job_t& j : trabalhos.todos())
        if (j.id > m_ultimo && (!nosso || j.id > nosso->id) && titulo == QString::fromUtf8(j.title))
            nosso = &j;
    return nosso && nosso->state != IPP_JSTATE_ABORTED && nosso->state != IPP_JSTATE_CANCELED;
}
