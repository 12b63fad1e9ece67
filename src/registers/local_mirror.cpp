/*
 * Shared SQL text and parameter helpers for mirroring register replies into local tables. The link
 * statement is built once in a function-local static and handed out by reference. The prune text
 * is assembled per call from the ids the reply listed. Optional texts are bound as trimmed text or
 * NULL.
 */
#include "registers/local_mirror.h"

#include "db/query.h"

#include <QStringList>

const QString& sqlVinculoVeiculoCliente()
{
    // UPDATE OR INSERT ... MATCHING updates the row whose ID_VEICULOCLI_CLIFOR equals :IDVCCF when
    // one exists and inserts it otherwise, so writing the same link twice leaves one row.
    static const QString sql = QStringLiteral(
        "UPDATE OR INSERT INTO VEICULOCLI_CLIFOR (ID_VEICULOCLI_CLIFOR, ID_VEICULOCLI, ID_CLIFOR) VALUES "
        "(:IDVCCF, :IDVC, :IDCF) MATCHING (ID_VEICULOCLI_CLIFOR);");
    return sql;
}

QString sqlPodaFilhos(const char* tabela, const char* colunaPai, const char* parametroPai, const char* colunaId,
                      const QList<int>& ids)
{
    QString sql = QStringLiteral("DELETE FROM %1 WHERE %2 = :%3 ")
                      .arg(QLatin1String(tabela), QLatin1String(colunaPai), QLatin1String(parametroPai));
    if (!ids.isEmpty()) {
        QStringList textos;
        for (int id : ids)
            textos.append(QString::number(id));
        sql += QStringLiteral("AND %1 NOT IN (%2)").arg(QLatin1String(colunaId), textos.join(QStringLiteral(", ")));
    }
    return sql + u';';
}

void textoOuNulo(fb::Query& q, const char* parametro, const QString& valor)
{
    const QString limpo = valor.trimmed();
    if (limpo.isEmpty())
        q.paramByName(QLatin1String(parametro)).setNull();
    else
        q.paramByName(QLatin1String(parametro)).setText(limpo);
}
