#include "sync/day_download.h"

#include "core/dm_bracket.h"
#include "core/password_hash.h"
#include "sync/day_rows.h"
#include "sync/movement_merge.h"
#include "sync/param_files.h"
#include "sync/sync_values.h"
#include "sync/write_retry.h"
#include "web/u_ftp.h"
#include "web/web_reply.h"
#include "web/web_settings.h"
#include "web/web_transport.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <map>
#include <vector>

using nlohmann::ordered_json;

namespace {

// A member name fit for a log line: printable, short.
QString nomeParaLog(const std::string& nome)
{
    QString texto = QString::fromUtf8(nome.data(), static_cast<qsizetype>(nome.size())).left(40);
    for (QChar& c : texto)
        if (!c.isPrint())
            c = QLatin1Char('?');
    return texto;
}

// The child rows of one parent, then every child table pruned to the ids
// sent (all of the parent's rows when none was sent).
void gravaFilhos(DayRows& rows, const TipoDado& tipo, const ordered_json& linha, const fb::Param& pai)
{
    const std::vector<QList<qint64>> enviados = gravaListasFilhas(rows, tipo, linha, pai);
    for (size_t f = 0; f < tipo.filhos.size(); ++f)
        rows.executa(sqlPoda(tipo.filhos[f].tabela, tipo.colunaPai, tipo.filhos[f].chave, enviados[f]), {{"IDPAI", pai}});
}

void gravaVinculoColaborador(DayRows& rows, const ordered_json& linha, const fb::Param& colab)
{
    const qint64 usuario = strictInteger(posicao(linha, 8));
    if (usuario == 0) {
        rows.executa(QStringLiteral("DELETE FROM COLAB_USUARIO WHERE ID_COLAB = :IDCOL;"), {{"IDCOL", colab}});
        return;
    }
    fb::Param u;
    u.setInteger(usuario);
    rows.executa(QStringLiteral("UPDATE OR INSERT INTO COLAB_USUARIO (ID_COLAB, ID_USUARIO_UNIDADE) VALUES (:IDCOL, :IDUU) "
                                "MATCHING(ID_COLAB);"),
                 {{"IDCOL", colab}, {"IDUU", u}});
}

Valores valoresDaLinha(const TipoDado& tipo, const ordered_json& linha)
{
    Valores v;
    for (const Coluna& c : tipo.colunas)
        v.emplace_back(c.nome, valorDaColuna(linha, c));
    return v;
}

// A parameter row of the unit: a file row brings its file from the unit's
// folder of the file server, into a private folder of this run only; a
// failed download leaves the stored row (and its earlier file) as it was.
void gravaParametroUni(SyncRun& run, DayRows& rows, const TipoDado& tipo, const ordered_json& linha, int idUnidade)
{
    Valores v = valoresDaLinha(tipo, linha);
    fb::Param arquivo;
    if (strictInteger(posicao(linha, 3)) == 1) {
        const QString nome = syncText(posicao(linha, 2));
        QTemporaryDir pasta;
        const QString local = pasta.filePath(QStringLiteral("arquivo"));
        try {
            if (!pasta.isValid())
                throw FtpError(QStringLiteral("Pasta temporária indisponível"));
            if (!nomeArquivoSeguro(nome))
                throw FtpError(QStringLiteral("Nome de arquivo inválido"));
            ftpDownload(conta_ftp(), idUnidade, nome, local);
        } catch (const std::exception&) {
            run.fail(QStringLiteral("ERRO DOWNLOAD ARQUIVO "));
        }
        // The window paints, but the user's clicks and keys wait for the end
        // of the run: an exit run here would take the attachment the step uses.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QFile f(local);
        if (!f.open(QIODevice::ReadOnly))
            throw SyncValueError(QStringLiteral("Cannot open file \"%1\"").arg(nome));
        arquivo.setBlob(f.readAll());
    }
    v.emplace_back("FL_PARAMETRO_FILE", arquivo);
    rows.upsert(tipo.tabela, v, tipo.chave);
}

fb::Param& valorDe(Valores& v, const char* coluna)
{
    for (auto& [nome, valor] : v)
        if (qstrcmp(nome, coluna) == 0)
            return valor;
    throw SyncValueError(QStringLiteral("No column %1").arg(QLatin1String(coluna)));
}

// A user's password is kept as the login keeps it, as its salted hash,
// never as sent. Hashing, and checking a hash, are slow by design and a day
// may bring many users: a row the station already holds at this version or
// a later one (a day asked again, a row at the midnight two windows share)
// keeps its stored hash untouched; a newer row keeps it while it still
// matches the password sent; only a new or changed password is hashed.
struct SenhaGuardada {
    QString valor;
    bool mesmaVersao = false; // stored at the version of the row brought, or a later one
};

SenhaGuardada senhaGuardada(DayRows& rows, Valores& v)
{
    fb::Query& q = rows.fixa(QStringLiteral("SELECT U.DS_SENHA, CASE WHEN U.DT_UPDATE >= :DT_UPDATE THEN 1 ELSE 0 END "
                                            "FROM USUARIO U WHERE U.ID_USUARIO_UNIDADE = :IDUU;"));
    q.paramByName(QStringLiteral("DT_UPDATE")) = valorDe(v, "DT_UPDATE");
    q.paramByName(QStringLiteral("IDUU")) = valorDe(v, "ID_USUARIO_UNIDADE");
    q.open();
    SenhaGuardada guardada;
    if (!q.eof()) {
        guardada.valor = q.field(0).asString();
        guardada.mesmaVersao = q.field(1).asInteger() == 1;
    }
    q.close();
    return guardada;
}

bool guardaSemCalcular(const SenhaGuardada& guardada)
{
    return isPasswordHash(guardada.valor) && guardada.mesmaVersao;
}

// The hashes and checks of the day's users, all worked out before the
// day's write transaction opens: they take long (a day of many users,
// seconds), and a transaction that waited on them would hold the rows it
// wrote locked against every other station meanwhile. What each user row
// finds stored is read first, the work runs side by side outside any
// write, and the write then takes it while the stored value is still the
// one read. A row that does not convert is left to the write, which fails
// on it in its place.
class SenhasDoDia {
public:
    SenhasDoDia(DayRows& rows, const ordered_json& e)
    {
        const TipoDado* tipo = tipoDoMembro("USERS");
        const auto usuarios = e.find("USERS");
        std::vector<const ordered_json*> linhas;
        QList<std::pair<QString, QString>> pares;
        if (tipo && usuarios != e.end() && usuarios->is_array()) {
            for (const ordered_json& linha : *usuarios) {
                try {
                    Valores v = valoresDaLinha(*tipo, linha);
                    const SenhaGuardada guardada = senhaGuardada(rows, v);
                    if (guardaSemCalcular(guardada))
                        continue;
                    linhas.push_back(&linha);
                    pares.append({guardada.valor, std::get<QString>(valorDe(v, "DS_SENHA").value())});
                } catch (const SyncValueError&) {
                }
            }
        }
        if (rows.transaction().active())
            rows.transaction().commit();
        const QList<QString> guardar = hashesKeptFor(pares);
        for (size_t i = 0; i < linhas.size(); ++i)
            calculadas_[linhas[i]] = {pares[static_cast<qsizetype>(i)].first, guardar[static_cast<qsizetype>(i)]};
    }

    // Inside the write: what was worked out stands while the stored value is
    // the one read then, and a new hash of the password sent stands over any
    // stored value. A user another station (or a login) wrote meanwhile is
    // worked out here, once: a next attempt of the day finds it done.
    QString guardar(const ordered_json& linha, const QString& armazenada, const QString& enviada)
    {
        auto calculada = calculadas_.find(&linha);
        if (calculada == calculadas_.end()
            || (calculada->second.lida != armazenada && calculada->second.guardar == calculada->second.lida))
            calculada =
                calculadas_.insert_or_assign(&linha, SenhaDaLinha{armazenada, hashKeptFor(armazenada, enviada)}).first;
        return calculada->second.guardar;
    }

private:
    // What DS_SENHA keeps for a user row, worked out from the value stored
    // when it was read.
    struct SenhaDaLinha {
        QString lida;
        QString guardar;
    };

    std::map<const ordered_json*, SenhaDaLinha> calculadas_;
};

void guardaSenhaComoHash(DayRows& rows, Valores& v, const ordered_json& linha, SenhasDoDia& senhas)
{
    fb::Param& senha = valorDe(v, "DS_SENHA");
    const SenhaGuardada agora = senhaGuardada(rows, v);
    senha.setText(guardaSemCalcular(agora) ? agora.valor
                                           : senhas.guardar(linha, agora.valor, std::get<QString>(senha.value())));
}

void gravaLinha(SyncRun& run, DayRows& rows, const TipoDado& tipo, const ordered_json& linha, int idUnidade,
                SenhasDoDia& senhas)
{
    switch (tipo.especial) {
    case Especial::Movimento:
        if (mesclaMovimento(rows, tipo, linha))
            ++run.contadores_sync[static_cast<size_t>(tipo.contador)];
        return;
    case Especial::ParametroUni:
        gravaParametroUni(run, rows, tipo, linha, idUnidade);
        ++run.contadores_sync[static_cast<size_t>(tipo.contador)];
        return;
    default:
        break;
    }
    Valores v = valoresDaLinha(tipo, linha);
    if (tipo.especial == Especial::Usuario)
        guardaSenhaComoHash(rows, v, linha, senhas);
    // A row kept for being newer keeps its children and links as they are.
    if (!rows.upsert(tipo.tabela, v, tipo.chave))
        return;
    const fb::Param chave = valorDaColuna(linha, Coluna{tipo.posicaoChave, tipo.chave, Valor::Inteiro});
    if (tipo.especial == Especial::Colaborador)
        gravaVinculoColaborador(rows, linha, chave);
    if (!tipo.filhos.empty())
        gravaFilhos(rows, tipo, linha, chave);
    ++run.contadores_sync[static_cast<size_t>(tipo.contador)];
}

} // namespace

void gravaRetornoDoDia(SyncRun& run, Tdm& dm, const ordered_json& e, int idUnidade)
{
    if (!e.is_object())
        throw SyncValueError(QStringLiteral("The reply's first element is not an object"));
    for (const auto& item : e.items()) {
        if (item.key() == "ID_ERRO" || item.key() == "DS_ERRO" || tipoDoMembro(item.key().c_str()))
            continue;
        run.appendLine(QStringLiteral("Membro desconhecido ignorado: ") + nomeParaLog(item.key()));
    }
    DayRows rows(dm);
    // An attempt that failed counted rows it did not keep.
    const auto contadoresAntes = run.contadores_sync;
    auto desconta = qScopeGuard([&] { run.contadores_sync = contadoresAntes; });
    SenhasDoDia senhas(rows, e);
    const auto grava = [&](const TipoDado& tipo) {
        if (!e.contains(tipo.membro))
            return;
        const ordered_json& lista = e[tipo.membro];
        if (!lista.is_array())
            throw SyncValueError(QStringLiteral("%1 is not a list of rows").arg(QLatin1String(tipo.membro)));
        for (const ordered_json& linha : lista)
            gravaLinha(run, rows, tipo, linha, idUnidade, senhas);
    };
    gravaEmUmaTransacao(
        rows.transaction(),
        [&] {
            run.contadores_sync = contadoresAntes;
            rows.esqueceAjustes();
            for (const TipoDado& tipo : catalogoDownload())
                grava(tipo);
        },
        novasTentativasDoRun(run));
    desconta.dismiss();
    for (const QString& ajuste : rows.ajustes())
        run.appendLine(ajuste);
}

bool refresha_dia_W2L(SyncRun& run, Tdm& dm, int idUnidade, const QString& cdKeyUnidade, const QString& dia,
                      const QString& hrFrom, const QString& hrTo, int nrPassada)
{
    if (run.falhou_sync)
        return false;
    try {
        ordered_json body;
        body["ID_UNIDADE"] = idUnidade;
        body["CD_KEY_UNIDADE"] = cdKeyUnidade.toStdString();
        body["DT_MOV"] = dia.toStdString();
        body["DT_MOV_FROM"] = hrFrom.toStdString();
        body["DT_MOV_TO"] = hrTo.toStdString();
        body["NR_PASS"] = nrPassada;
        const QString reply = postWs(wsUrl(WsEndpoint::refreshaDia_W2L), body);
        if (isEmptyReply(reply)) {
            run.fail(QStringLiteral("ERRO API WEB (retorno nulo)"));
        } else if (!isValidJson(reply)) {
            run.fail(QStringLiteral("ERRO API WEB (parse json)"));
        } else {
            const ordered_json root = parseReply(reply);
            const ordered_json& e = retorno_ws(root, ReplyAt::First);
            if (jsonInt(e, QStringLiteral("ID_ERRO")) != 0) {
                run.fail(QStringLiteral("ERRO API WEB"));
            } else {
                DmBracket bracket(dm);
                gravaRetornoDoDia(run, dm, e, idUnidade);
            }
        }
    } catch (const std::exception& e) {
        run.fail(QStringLiteral("ERRO [") + dia + QStringLiteral("]: ") + QString::fromUtf8(e.what()));
    }
    try {
        dm.desconectaire();
    } catch (...) {
    }
    return !run.falhou_sync;
}
