#pragma once

#include "db/attachment.h"
#include "db/query.h"
#include "db/text_columns.h"
#include "sync/download_catalogue.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Tdm;

// The most ids one "NOT IN (...)" list holds; a longer list is split into
// several lists joined by AND (the engine refuses more than 1500 in one).
inline constexpr int kMaxIdsPorLista = 1500;

// "KEY NOT IN (1, 2) AND KEY NOT IN (3)" for the ids, split as above; empty
// for no ids. The ids are integers, so nothing of the reply's text reaches
// the statement.
QString condicaoNotIn(const char* chave, const QList<qint64>& ids);

// "DELETE FROM T WHERE (PAI = :IDPAI) AND (KEY NOT IN (...));": the parent's
// child rows whose key was not sent; with no id sent, all of them.
QString sqlPoda(const char* tabela, const char* colunaPai, const char* chave, const QList<qint64>& ids);

// The same for a movement's children: also the rows without a web key.
QString sqlPodaMovimento(const char* tabela, const char* chaveWeb, const QList<qint64>& ids);

// "UPDATE OR INSERT INTO T (A, B) VALUES (:A, :B) MATCHING (KEY);"
QString sqlUpsert(const char* tabela, const std::vector<const char*>& colunas, const char* chave);

// The same for a row that carries its change time DT_UPDATE (among the
// columns): a stored row changed later than the one brought is left as it
// is, so that a day stored late (a step resumed, another station's reply
// that was under way) never puts an older version over a newer one.
QString sqlUpsertSeNaoMaisNovo(const char* tabela, const std::vector<const char*>& colunas, const char* chave);

using Valores = std::vector<std::pair<const char*, fb::Param>>;

// Position p of a row, which must be an array that long.
const nlohmann::ordered_json& posicao(const nlohmann::ordered_json& linha, int p);

// One value of a row by its column's rule.
fb::Param valorDaColuna(const nlohmann::ordered_json& linha, const Coluna& coluna);

// The statements of a day download, on the data module's download statement
// (MySQL6). None commits: a day is stored in one transaction, which the
// caller commits once the whole day is stored (gravaEmUmaTransacao), so
// that a day cut short leaves nothing of itself and is stored whole when
// its step runs again.
class DayRows {
public:
    explicit DayRows(Tdm& dm);

    // Stores the row by its key; false when the stored row is newer than the
    // one brought (columns with DT_UPDATE only), and then nothing changed.
    // Its texts are stored as the database can hold them (cabendo).
    bool upsert(const char* tabela, const Valores& valores, const char* chave);
    // The values of a row of the table as the station's database can hold
    // them. The service may keep a text its column here cannot: longer, or
    // with a character outside WIN1252. Refusing the row would fail the day
    // at every run from now on; the text is kept instead as the column takes
    // it, cut to its length, such a character written "?" as the connection
    // writes it, and the change is noted (ajustes) by table, key and column.
    Valores cabendo(const char* tabela, const char* chave, const Valores& valores);
    // The notes of the texts changed since esqueceAjustes, for the run's log.
    const QStringList& ajustes() const { return m_ajustes; }
    void esqueceAjustes() { m_ajustes.clear(); }
    // Runs a statement whose parameters are named as in valores.
    void executa(const QString& sql, const Valores& valores);
    // The same for a statement of a fixed text, which a day runs once a row:
    // it stays prepared for the rows that follow. The query gives the rows
    // changed to a caller that needs them (a server's round trip of its own).
    fb::Query& executaFixa(const QString& sql, const Valores& valores);
    // The statement of a fixed text, kept prepared, its parameters cleared.
    fb::Query& fixa(const QString& sql);
    fb::Query& query();
    fb::Transaction& transaction();

private:
    static fb::Query& vinculaEExecuta(fb::Query& q, const Valores& valores);
    // What a column of the station's database holds, 0 for no text column;
    // the catalogue's names are read once per table and column.
    int comprimento(const char* tabela, const char* coluna);

    Tdm& m_dm;
    std::map<QString, std::unique_ptr<fb::Query>> m_fixas;
    std::optional<fb::TextColumns> m_colunas;
    QHash<std::pair<const char*, const char*>, int> m_comprimentos;
    QStringList m_ajustes;
};

// The child lists of a parent row, each child upserted under the parent key
// (tipo.colunaPai := pai); the ids sent per child table, in catalogue order.
// A row without its children object (of another length) sends none.
std::vector<QList<qint64>> gravaListasFilhas(DayRows& rows, const TipoDado& tipo, const nlohmann::ordered_json& linha,
                                             const fb::Param& pai);
