#pragma once

#include <QList>
#include <QString>

namespace fb {
class Query;
}

// The pieces the register stores share when they mirror an accepted reply
// into the local rows.

// The link between a vehicle and a client under the reply's id, written
// from the vehicle editor and from the client editor alike: :IDVCCF, :IDVC
// and :IDCF.
const QString& sqlVinculoVeiculoCliente();

// The prune of a record's child rows: those of the parent bound to
// `parametroPai` whose `colunaId` is not in `ids` (every one of them when
// `ids` is empty). The ids are integers read from the reply, so the list is
// digits and commas whatever the reply held.
QString sqlPodaFilhos(const char* tabela, const char* colunaPai, const char* parametroPai, const char* colunaId,
                      const QList<int>& ids);

// An optional text: trimmed, NULL when nothing is left.
void textoOuNulo(fb::Query& q, const char* parametro, const QString& valor);
