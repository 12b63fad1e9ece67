#pragma once

#include "movements/movement_types.h"

#include <QList>
#include <QString>

#include <stdexcept>

class Tdm;

// The keys of the rows after a store, row by row as the window holds them:
// a composition row set to 0 was deleted and counts as not stored again (0).
struct ChavesGravadas {
    QList<qint64> composicao;
    QList<qint64> recebimentos;
};

// A store that failed and was rolled back: which part failed and what the
// database said. Nothing of the movement was written.
class FalhaGravacao : public std::runtime_error {
public:
    FalhaGravacao(const QString& etapa, const QString& motivo)
        : std::runtime_error((etapa + QStringLiteral(": ") + motivo).toStdString())
        , m_etapa(etapa)
    {
    }
    const QString& etapa() const { return m_etapa; }
    QString mensagem() const { return QString::fromStdString(what()); }

private:
    QString m_etapa;
};

// Writes a checked movement (movement_check.h) back: the MOVTOCAR row with
// OP_CHANGED_L = 1 and DT_UPDATE now, its service row, the removed, changed
// and new composition rows and the removed, changed and new receipt rows,
// all in one transaction committed at the end. Any failure rolls it all
// back and raises FalhaGravacao; the caller's state is then untouched, so a
// second try writes the same again.
ChavesGravadas gravaMovimento(Tdm& dm, const MovimentoGravavel& movimento);

// "1, 2, 3": keys for an IN list, written from integers only.
QString listaDeChaves(const QList<qint64>& chaves);
