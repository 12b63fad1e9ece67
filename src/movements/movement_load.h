#pragma once

#include "movements/movement_types.h"

#include <QString>

#include <stdexcept>

class Tdm;

// A movement that cannot be shown as it is: not found, or its client,
// vehicle or service row is missing. The window shows the message instead
// of empty fields that a store would write back.
class MovimentoIncompleto : public std::runtime_error {
public:
    explicit MovimentoIncompleto(const QString& mensagem)
        : std::runtime_error(mensagem.toStdString())
    {
    }
    QString mensagem() const { return QString::fromStdString(what()); }
};

// Reads one movement for the window inside one connection bracket: the
// services of the client's price table, the movement with its client and
// vehicle, the load classes, its receipts and its composition. A stored
// service, load class or payment form that is no longer offered comes with
// the lists, marked inactive, so that the window shows what was stored.
MovimentoCarregado carregaMovimento(Tdm& dm, qint64 idMovimento);

// The statements it runs, in order, for a caller that runs them bare (the
// benchmark); each takes :IDMOV.
QStringList sqlCarregaMovimento();

// Whether the movement is deleted (OP_STATUS 0), as the database holds it
// now: a list read earlier may still offer it. No opener shows a deleted
// movement for editing; each says kMovimentoExcluido instead.
bool movimentoExcluido(Tdm& dm, qint64 idMovimento);
inline constexpr char kMovimentoExcluido[] = "ERRO! ESTE MOVIMENTO FOI EXCLUÍDO";
