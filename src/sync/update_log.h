#pragma once

#include <QList>
#include <QString>

class Tdm;

// The runs of the synchronisation log LOGPROC as the update-log viewer lists
// them: the 50 highest ids, newest first.
struct dadosLog {
    int id = 0;      // ID_LOGPROC
    QString texto;   // DS_LOGPROC: the run's log lines
    QString legenda; // DT_LOGPROC as "dd/mm/yyyy  hh:nn"
};

inline constexpr int kLogsNoVisor = 50;

QList<dadosLog> le_logs(Tdm& dm);
