#pragma once

#include <QString>

// A printer queue as the print system sees it (CUPS, which Qt prints
// through). Qt's painter begins and ends well on a queue that refuses jobs,
// so whether a print reached the queue is asked of the print system itself:
// the queue's accepting state before printing, and after it the state of
// the job the print made.
class PrintQueue {
public:
    // Notes the newest job of this user on the queue ("name" or
    // "name/instance"), so that the job a print makes next is told apart
    // from the ones before it.
    explicit PrintQueue(const QString& nome);

    // The queue exists and accepts jobs (its printer-is-accepting-jobs).
    bool aceitaTrabalhos() const;

    // After a print titled `titulo`: a job of this user newer than the ones
    // noted, with that title, is on the queue and was neither aborted nor
    // cancelled. A submission the queue refused made no job.
    bool trabalhoAceito(const QString& titulo) const;

private:
    QString m_nome;
    QString m_instancia;
    int m_ultimo = 0;
};
