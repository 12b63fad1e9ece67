#pragma once

#include "sync/sync_run.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

class Tdm;

// A class row of a movement's composition, by its local key, with the
// share the upload sent for it.
struct ParteEnviada {
    qint64 idClasseLocal = 0;
    double participacao = 0;
};

// What one upload step sends: the request, and for each movement in it the
// change time it was read with, in full (the database's own text of
// DT_UPDATE, fractions of a second included). A movement's upload mark is
// cleared only while that is still its change time: a change made while
// the request was under way (here or at another station on the same
// database) is then sent by a later step instead of being lost. The load
// composition goes as whole percentages, its shares rounded together; once
// the service took a movement, the station holds the shares as it sent them
// (partesEnviadas), as every other station of the unit will, again only
// while the change time is the one read. A movement whose composition has a
// share outside 0..1 is not sent at all (recusados: its log line) and keeps
// its mark.
struct EnvioDoDia {
    nlohmann::ordered_json corpo;
    QHash<qint64, QString> dtUpdateLido;
    QHash<qint64, QList<ParteEnviada>> partesEnviadas;
    QStringList recusados;
};

// Reads the day's finished movements waiting for upload, with their load
// classes, receipts and service rows, into the request (pass 0 only); in a
// connection bracket of its own, closed before anything is sent.
EnvioDoDia montaEnvioDoDia(Tdm& dm, int idUnidade, const QString& cdKeyUnidade, const QString& dia, int nrPassada);

// Stores the web keys of an accepted reply's first element and clears the
// marks, all in one transaction, tried again when another station's writes
// got in its way; raises on the first statement that fails, and then no key
// of the step is kept (the movements stay marked and are sent again).
void gravaChavesWeb(SyncRun& run, Tdm& dm, const nlohmann::ordered_json& e, const EnvioDoDia& envio);

// One upload step: builds the request, posts it and stores the keys. True
// when the step ended without failure; on failure run.falhou_sync is set,
// the log holds the reason and the step stays pending. The window texts are
// not used: the day of a movement is the day of its last change.
bool refresha_dia_L2W(SyncRun& run, Tdm& dm, int idUnidade, const QString& cdKeyUnidade, const QString& dia,
                      const QString& hrFrom, const QString& hrTo, int nrPassada);
