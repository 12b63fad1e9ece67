/*
 * Turns a day's JSON rows into database writes. Column rules convert each row position into a
 * typed parameter. The SQL builders produce upsert and prune statements, and DayRows runs them on
 * the data module's download query and its transaction. Upsert first fits texts to the station's
 * columns, then picks a plain upsert or a version-guarded merge by whether DT_UPDATE is among the
 * values. Child lists are upserted under their parent and return the ids sent, which the caller
 * passes to the prune builders.
 */
#include "sync/day_rows.h"

#include "core/composition_shares.h"
#include "core/u_dm.h"
#include "db/win1252.h"
#include "sync/sync_values.h"
#include "web/web_reply.h"

#include <QStringList>

using nlohmann::ordered_json;

// Ids are cut into runs of kMaxIdsPorLista: 3001 ids give three lists of 1500, 1500 and 1, joined
// by AND. No ids give an empty string, which both prune builders avoid by checking for empty
// first.
QString condicaoNotIn(const char* chave, const QList<qint64>& ids)
{
    QStringList partes;
    for (qsizetype inicio = 0; inicio < ids.size(); inicio += kMaxIdsPorLista) {
        QStringList numeros;
        for (qsizetype i = inicio; i < ids.size() && i < inicio + kMaxIdsPorLista; ++i)
            numeros.append(QString::number(ids[i]));
        partes.append(QStringLiteral("(%1 NOT IN (%2))").arg(QLatin1String(chave), numeros.join(QStringLiteral(", "))));
    }
    return partes.join(QStringLiteral(" AND "));
}

// With ids empty no NOT IN is appended, so every child row of the :IDPAI parent is deleted. With
// ids {4, 9}, only the children whose key is neither 4 nor 9 go.
QString sqlPoda(const char* tabela, const char* colunaPai, const char* chave, const QList<qint64>& ids)
{
    QString sql = QStringLiteral("DELETE FROM %1 WHERE (%2 = :IDPAI)").arg(QLatin1String(tabela), QLatin1String(colunaPai));
    if (!ids.isEmpty())
        sql += QStringLiteral(" AND ") + condicaoNotIn(chave, ids);
    return sql + QLatin1Char(';');
}

QString sqlPodaMovimento(const char* tabela, const char* chaveWeb, const QList<qint64>& ids)
{
    // This parenthesis is closed only by the final ");". With ids the condition becomes
    // ((ID_MOVTOCAR_L = :IDPAI) AND ((NOT IN ...) OR (key IS NULL))), so rows without a web key
    // are removed too, since NOT IN alone never matches a null.
    QString sql = QStringLiteral("DELETE FROM %1 WHERE ((ID_MOVTOCAR_L = :IDPAI) ").arg(QLatin1String(tabela));
    if (!ids.isEmpty())
        sql += QStringLiteral("AND ((%1) OR (%2 IS NULL))").arg(condicaoNotIn(chaveWeb, ids), QLatin1String(chaveWeb));
    return sql + QStringLiteral(");");
}

QString sqlUpsert(const char* tabela, const std::vector<const char*>& colunas, const char* chave)
{
    QStringList nomes;
    QStringList params;
    for (const char* c : colunas) {
        nomes.append(QLatin1String(c));
        params.append(QLatin1Char(':') + QLatin1String(c));
    }
    // Every column is bound as a parameter of its own name, which is how vinculaEExecuta later
    // sets each value by the column's name.
    return QStringLiteral("UPDATE OR INSERT INTO %1 (%2) VALUES (%3) MATCHING (%4);")
        .arg(QLatin1String(tabela), nomes.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")), QLatin1String(chave));
}

QString sqlUpsertSeNaoMaisNovo(const char* tabela, const std::vector<const char*>& colunas, const char* chave)
{
    QStringList atribuicoes;
    QStringList nomes;
    QStringList params;
    for (const char* c : colunas) {
        const QLatin1String nome(c);
        nomes.append(nome);
        params.append(QLatin1Char(':') + nome);
        // The key is left out of the SET list because the ON clause matches on it; it still goes
        // into the INSERT column list.
        if (nome != QLatin1String(chave))
            atribuicoes.append(nome + QStringLiteral(" = :") + nome);
    }
    // A matched row is updated only when its DT_UPDATE is null or not later than the one brought,
    // so an equal version is rewritten. A newer stored row fits no branch, the statement changes
    // no row, and upsert reports false.
    return QStringLiteral("MERGE INTO %1 USING RDB$DATABASE ON (%1.%2 = :%2) WHEN MATCHED AND ((%1.DT_UPDATE IS NULL) OR "
                          "(%1.DT_UPDATE <= :DT_UPDATE)) THEN UPDATE SET %3 WHEN NOT MATCHED THEN INSERT (%4) VALUES (%5);")
        .arg(QLatin1String(tabela), QLatin1String(chave), atribuicoes.join(QStringLiteral(", ")),
             nomes.join(QStringLiteral(", ")), params.join(QStringLiteral(", ")));
}

const ordered_json& posicao(const ordered_json& linha, int p)
{
    if (!linha.is_array())
        throw SyncValueError(QStringLiteral("%1 is not a row").arg(shortJson(linha)));
    // Throws instead of indexing out of range, so a short or non-array row becomes a
    // SyncValueError that states its length.
    if (p < 0 || static_cast<size_t>(p) >= linha.size())
        throw SyncValueError(QStringLiteral("Row of %1 positions has no position %2").arg(linha.size()).arg(p));
    return linha[static_cast<size_t>(p)];
}

namespace {

bool vazio(const ordered_json& v, QString& texto)
{
    // Leaves the trimmed text in texto for the caller: a blank value counts as empty, and a
    // non-blank one can reuse the trimmed form.
    texto = syncText(v).trimmed();
    return texto.isEmpty();
}

} // namespace

static fb::Param valorSemNome(const ordered_json& linha, const Coluna& coluna)
{
    const ordered_json& v = posicao(linha, coluna.posicao);
    fb::Param p;
    QString texto;
    switch (coluna.valor) {
    case Valor::Inteiro:
        p.setInteger(strictInteger(v));
        break;
    case Valor::InteiroTexto:
        p.setInteger(strictInteger(syncText(v).trimmed()));
        break;
    case Valor::InteiroTextoNulo:
        if (vazio(v, texto))
            p.setNull();
        else
            p.setInteger(strictInteger(texto));
        break;
    case Valor::Texto:
        p.setText(syncText(v));
        break;
    case Valor::TextoNulo:
        // A blank value becomes null, but a non-blank one is stored untrimmed, unlike
        // TextoAparadoNulo below, which keeps the trimmed text.
        if (vazio(v, texto))
            p.setNull();
        else
            p.setText(syncText(v));
        break;
    case Valor::TextoAparadoNulo:
        if (vazio(v, texto))
            p.setNull();
        else
            p.setText(texto);
        break;
    case Valor::DataHora:
        p.setDateTime(syncDateTime(syncText(v)));
        break;
    case Valor::DataHoraNula:
        if (vazio(v, texto))
            p.setNull();
        else
            p.setDateTime(syncDateTime(texto));
        break;
    case Valor::Data:
        p.setDate(syncDate(syncText(v)));
        break;
    case Valor::DataNula:
        if (vazio(v, texto))
            p.setNull();
        else
            p.setDate(syncDate(texto));
        break;
    case Valor::Hora:
        p.setTime(syncTime(syncText(v)));
        break;
    case Valor::Decimal:
        p.setDouble(syncDecimal(v));
        break;
    case Valor::Participacao: {
        // A damaged or hostile share, which no percentage stands for, is
        // refused as a value that does not convert.
        const double parte = syncDecimal(v);
        if (!participacaoValida(parte))
            throw SyncValueError(QStringLiteral("%1 is not a share between 0 and 1").arg(shortJson(v)));
        p.setDouble(parte);
        break;
    }
    }
    return p;
}

fb::Param valorDaColuna(const ordered_json& linha, const Coluna& coluna)
{
    // The value's own message names no column: the run log should.
    try {
        return valorSemNome(linha, coluna);
    } catch (const SyncValueError& e) {
        throw SyncValueError(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(e.what()), QLatin1String(coluna.nome)));
    }
}

DayRows::DayRows(Tdm& dm)
    : m_dm(dm)
{
}

fb::Query& DayRows::query()
{
    return m_dm.MySQL6;
}

fb::Query& DayRows::fixa(const QString& sql)
{
    // Statements are cached by their full SQL text, each created on the download query's
    // transaction and kept prepared, so a text seen again reuses the same query object.
    std::unique_ptr<fb::Query>& q = m_fixas[sql];
    if (!q) {
        q = std::make_unique<fb::Query>(m_dm.Conn, transaction());
        q->setKeepPrepared(true);
    }
    q->setSql(sql);
    return *q;
}

fb::Query& DayRows::vinculaEExecuta(fb::Query& q, const Valores& valores)
{
    for (const auto& [nome, valor] : valores)
        q.paramByName(QLatin1String(nome)) = valor;
    q.execSql();
    return q;
}

void DayRows::executa(const QString& sql, const Valores& valores)
{
    fb::Query& q = query();
    q.setSql(sql);
    vinculaEExecuta(q, valores);
}

fb::Query& DayRows::executaFixa(const QString& sql, const Valores& valores)
{
    return vinculaEExecuta(fixa(sql), valores);
}

fb::Transaction& DayRows::transaction()
{
    return query().transaction();
}

int DayRows::comprimento(const char* tabela, const char* coluna)
{
    // Cached by the pointer pair, not the text, so equal names behind different pointers are
    // looked up once more. The table's text columns are read from the database only on the first
    // miss.
    const std::pair<const char*, const char*> nome{tabela, coluna};
    const auto lido = m_comprimentos.constFind(nome);
    if (lido != m_comprimentos.cend())
        return *lido;
    if (!m_colunas)
        m_colunas = fb::TextColumns::read(query());
    const int n = m_colunas->length(QLatin1String(tabela), QLatin1String(coluna));
    m_comprimentos.insert(nome, n);
    return n;
}

Valores DayRows::cabendo(const char* tabela, const char* chave, const Valores& valores)
{
    Valores cabem = valores;
    for (auto& [coluna, valor] : cabem) {
        const QString* texto = std::get_if<QString>(&valor.value());
        if (!texto)
            continue;
        const int cabe = comprimento(tabela, coluna);
        // A text that is all WIN1252 and fits, or whose column reports length 0, is kept
        // untouched.
        const bool fora = fb::firstOutsideWin1252(*texto) >= 0;
        if (!fora && (cabe == 0 || texto->size() <= cabe))
            continue;
        // The WIN1252 round trip happens before the length check, so the count is taken on the
        // converted text. With cabe 10 and a 12-character text, the text is cut to 10 and noted as
        // "12 caracteres, a coluna guarda 10".
        QString guardado = fora ? fb::fromWin1252(fb::toWin1252(*texto)) : *texto;
        QStringList motivos;
        if (fora)
            motivos.append(QStringLiteral("caractere fora do WIN1252 gravado como \"?\""));
        if (cabe > 0 && guardado.size() > cabe) {
            motivos.append(QStringLiteral("%1 caracteres, a coluna guarda %2").arg(guardado.size()).arg(cabe));
            guardado.truncate(cabe);
        }
        // The note names the row by its key value when the key is an integer among the values, and
        // shows "?" otherwise.
        QString linha = QStringLiteral("?");
        for (const auto& [nome, v] : valores)
            if (qstrcmp(nome, chave) == 0)
                if (const qint64* id = std::get_if<qint64>(&v.value()))
                    linha = QString::number(*id);
        m_ajustes.append(
            QStringLiteral("Texto ajustado ao gravar: %1 %2, %3 (%4)")
                .arg(QLatin1String(tabela), linha, QLatin1String(coluna), motivos.join(QStringLiteral("; "))));
        valor.setText(guardado);
    }
    return cabem;
}

bool DayRows::upsert(const char* tabela, const Valores& valoresTrazidos, const char* chave)
{
    const Valores valores = cabendo(tabela, chave, valoresTrazidos);
    std::vector<const char*> colunas;
    colunas.reserve(valores.size());
    bool comDataDeAlteracao = false;
    for (const auto& v : valores) {
        colunas.push_back(v.first);
        comDataDeAlteracao = comDataDeAlteracao || QLatin1String(v.first) == QLatin1String("DT_UPDATE");
    }
    // Without DT_UPDATE among the columns, the plain upsert always writes and true is returned
    // unconditionally.
    if (!comDataDeAlteracao) {
        executaFixa(sqlUpsert(tabela, colunas, chave), valores);
        return true;
    }
    return executaFixa(sqlUpsertSeNaoMaisNovo(tabela, colunas, chave), valores).rowsAffected() > 0;
}

namespace {

const ordered_json* objetoDosFilhos(const TipoDado& tipo, const ordered_json& linha)
{
    // Children are recognised only when the catalogue gives a length with children, the row has
    // exactly that length and its last element is an object; any other row counts as having none.
    if (tipo.comprimentoComFilhos > 0 && linha.size() == static_cast<size_t>(tipo.comprimentoComFilhos) &&
        linha.back().is_object())
        return &linha.back();
    return nullptr;
}

} // namespace

std::vector<QList<qint64>> gravaListasFilhas(DayRows& rows, const TipoDado& tipo, const ordered_json& linha, const fb::Param& pai)
{
    const ordered_json* filhos = objetoDosFilhos(tipo, linha);
    std::vector<QList<qint64>> enviados(tipo.filhos.size());
    for (size_t f = 0; f < tipo.filhos.size(); ++f) {
        const TipoFilho& filho = tipo.filhos[f];
        // A missing or non-array child list is skipped and its sent-id list stays empty, which the
        // caller's prune turns into deleting all of that parent's children in this table.
        if (!filhos || !filhos->contains(filho.membro) || !(*filhos)[filho.membro].is_array())
            continue;
        for (const ordered_json& linhaFilho : (*filhos)[filho.membro]) {
            Valores v;
            qint64 chave = 0;
            if (filho.chaveFilho == ChaveFilho::ParTexto) {
                // A ParTexto key comes as one text "id;permission": "12;3" gives key 12 and
                // ID_PERMISSAO 3, while "12" or "12;3;4" is refused.
                const QStringList par = syncText(posicao(linhaFilho, 0)).split(QLatin1Char(';'));
                if (par.size() != 2)
                    throw SyncValueError(QStringLiteral("'%1' is not a pair of integers").arg(syncText(linhaFilho[0])));
                chave = strictInteger(par[0]);
                fb::Param id, permissao;
                id.setInteger(chave);
                permissao.setInteger(strictInteger(par[1]));
                v.emplace_back(filho.chave, id);
                v.emplace_back("ID_PERMISSAO", permissao);
            } else {
                for (const Coluna& c : filho.colunas)
                    v.emplace_back(c.nome, valorDaColuna(linhaFilho, c));
                // For other children, the key recorded for pruning is position 0 read as a strict
                // integer, whether or not a column also stores it.
                chave = strictInteger(posicao(linhaFilho, 0));
            }
            for (const ColunaFixa& fixa : filho.fixas) {
                fb::Param p;
                p.setInteger(fixa.valor);
                v.emplace_back(fixa.nome, p);
            }
            // The parent key goes in last, under the parent's column name, after the catalogue's
            // fixed values.
            v.emplace_back(tipo.colunaPai, pai);
            rows.upsert(filho.tabela, v, filho.chave);
            enviados[f].append(chave);
        }
    }
    return enviados;
}
