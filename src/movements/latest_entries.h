#pragma once

#include "registers/paged_list.h"

#include <QString>

#include <functional>

class Tdm;

// The latest-entries browser without its window: the finished movements as
// a paged list, and the soft delete.
namespace UltimosLancamentos {

// The paged list of the movements whose exit is recorded, newest first.
const PagedList::Especificacao& movimentos();

// The confirmation's text: "CONFIRMA A EXCLUSÃO DO MOVIMENTO Nº 000042 ?".
QString perguntaExclusao(int idMovimento);

enum class Exclusao {
    SemPermissao, // nothing changed
    Confirmada,   // committed
    Desistiu,     // rolled back: nothing changed, not even DT_UPDATE
};

// The soft delete: the update runs on MySQL1 and is held uncommitted while
// `confirma` asks; Yes commits, No rolls it back. A failing update is
// rolled back and raised before anything is asked.
Exclusao excluiMovimento(Tdm& dm, bool podeExcluir, int idMovimento, const std::function<bool(const QString&)>& confirma);

} // namespace UltimosLancamentos
