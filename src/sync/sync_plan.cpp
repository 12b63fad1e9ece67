#include "sync/sync_plan.h"

#include "core/dm_bracket.h"
#include "core/ini_keys.h"
#include "core/param_keys.h"
#include "core/station_settings.h"
#include "core/vinfo.h"
#include "sync/sync_values.h"
#include "web/web_probe.h"
#include "web/web_reply.h"
#include "web/web_settings.h"
#include "web/web_transport.h"

#include <QScopeGuard>
#include <QStringList>

using nlohmann::ordered_json;

namespace {

constexpr int kUpload = 0;
constexpr int kDownload = 1;

struct PlannedDay {
    QString day;
    QString from;
    QString to;
    int passada = 0;
};

// Puts one day step into the work list: into the next free row when there is
// one, else into a new row whose key joins the free list's end. Committed at
// once unless the caller gathers several steps into one transaction.
enum class Commit { Now, Later };
void gravaPasso(Tdm& dm, int idEstacao, int sentido, const PlannedDay& dia, QList<int>& livres, int& usados,
                Commit commit = Commit::Now)
{
    fb::Query& q = dm.MySQL1;
    if (usados < livres.size()) {
        q.setSql(QStringLiteral("UPDATE SYNC_PATH SET OP_SENTIDO = :OPSENT, NR_PASSADA = :NRPASS, DT_MOVIMENTO = :DTMOV, "
                                "HR_FROM = :HRFROM, HR_TO = :HRTO, OP_ATIVO = 1, OP_EFETIVADO = 0 WHERE ID_SYNC_PATH = :IDSP;"));
        q.paramByName(QStringLiteral("IDSP")).setInteger(livres[usados]);
    } else {
        q.setSql(QStringLiteral("INSERT INTO SYNC_PATH (ID_UNIDADE_ESTACAO, OP_SENTIDO, NR_PASSADA, DT_MOVIMENTO, HR_FROM, HR_TO) "
                                "VALUES (:IDUU, :OPSENT, :NRPASS, :DTMOV, :HRFROM, :HRTO) RETURNING (ID_SYNC_PATH);"));
        q.paramByName(QStringLiteral("IDUU")).setInteger(idEstacao);
    }
    q.paramByName(QStringLiteral("OPSENT")).setInteger(sentido);
    q.paramByName(QStringLiteral("NRPASS")).setInteger(dia.passada);
    q.paramByName(QStringLiteral("DTMOV")).setDate(syncDate(dia.day));
    q.paramByName(QStringLiteral("HRFROM")).setDateTime(syncDateTime(dia.from));
    q.paramByName(QStringLiteral("HRTO")).setDateTime(syncDateTimeRoundedUp(dia.to));
    q.execSql();
    if (usados >= livres.size())
        livres.append(static_cast<int>(q.fieldByName(QStringLiteral("ID_SYNC_PATH")).asInteger()));
    if (commit == Commit::Now)
        q.transaction().commit();
    ++usados;
}

QList<int> chaves(Tdm& dm, const QString& sql, int idEstacao)
{
    fb::Query& q = dm.MySQL1;
    q.setSql(sql);
    q.paramByName(QStringLiteral("IDUU")).setInteger(idEstacao);
    q.open();
    QList<int> keys;
    for (; !q.eof(); q.next())
        keys.append(static_cast<int>(q.field(0).asInteger()));
    q.transaction().commit();
    return keys;
}

PlannedDay diaInteiro(const QString& day, int passada)
{
    return {day, day + QStringLiteral(" 00:00:01"), day + QStringLiteral(" 23:59:59"), passada};
}

// A download day asks for all of its day: from its midnight to the next one.
// The service may compare both ends inclusively and keep fractions of a
// second, so a window that stopped at 23:59:59 or began at 00:00:01 would
// leave the rows changed at midnight, or after 23:59:59, out of every day.
// A row at the shared midnight may come in both windows: its upsert makes
// that harmless.
PlannedDay diaDeDownload(const QString& day, int passada)
{
    const QString meiaNoite = QStringLiteral(" 00:00:00");
    return {day, day + meiaNoite, syncDateText(syncDate(day).addDays(1)) + meiaNoite, passada};
}

// The request's answer, from step 10 on: any exception is the run's failure.
void planejaDownload(SyncRun& run, Tdm& dm, SyncHost& host, const QString& reply, QList<int>& livres)
{
    const ordered_json root = parseReply(reply);
    const ordered_json& e = retorno_ws(root, ReplyAt::First);
    const int idErro = jsonInt(e, QStringLiteral("ID_ERRO"));
    if (idErro == 5) {
        const bool atualizar = host.askUpdateVersion();
        run.fail(QStringLiteral("Versao desatualizada"));
        if (atualizar)
            run.atualizar_versao = true;
        return;
    }
    if (idErro != 0) {
        run.fail(QStringLiteral("ERRO API WEB: ") + jsonString(e, QStringLiteral("DS_ERRO")));
        return;
    }
    writeStationIni(IniKeys::FirstAccess, QStringLiteral("0"));
    if (jsonInt(e, QStringLiteral("QT_DIAS_REFRESHAR")) == 0) {
        run.appendLine(QStringLiteral("Sem atualizações."));
    } else {
        // Days announced without their list: an empty plan would move the
        // watermark past them on the next clean run and lose them for good.
        if (!e.contains("DIAS_REFRESHAR") || !e["DIAS_REFRESHAR"].is_array()) {
            run.fail(QStringLiteral("ERRO API WEB (DIAS_REFRESHAR ausente)"));
            return;
        }
        run.dt_per_max = jsonString(e, QStringLiteral("DT_PER_MAX"));
        const QString perMin = jsonString(e, QStringLiteral("DT_PER_MIN")).trimmed();
        const QString perMax = run.dt_per_max.trimmed();
        // The download days are written as one: a run cut short in the middle
        // of them would leave a partial plan that the next run resumes as if
        // it were whole, and the days left out would be lost.
        int usados = 0;
        const auto desfaz = qScopeGuard([&dm] {
            if (dm.tr1.active())
                dm.tr1.rollback();
        });
        for (const ordered_json& par : e["DIAS_REFRESHAR"]) {
            if (!par.is_array() || par.size() < 2)
                throw SyncValueError(QStringLiteral("DIAS_REFRESHAR: %1 is not a pair").arg(shortJson(par)));
            const QString day = syncText(par[0]).trimmed();
            PlannedDay dia = diaDeDownload(day, static_cast<int>(strictInteger(par[1])));
            if (day == perMin.left(10))
                dia.from = perMin;
            if (day == perMax.left(10))
                dia.to = perMax;
            gravaPasso(dm, run.info.idUnidadeEstacao, kDownload, dia, livres, usados, Commit::Later);
        }
        if (dm.tr1.active())
            dm.tr1.commit();
        writeStationIni(IniKeys::pDT_PER_MIN, perMin);
        writeStationIni(IniKeys::pDT_LAST_UPDT, run.dt_per_max);
    }
    writeStationIni(IniKeys::FirstSync, QStringLiteral("0"));
}

} // namespace

QStringList diasParaEnvio(Tdm& dm)
{
    fb::Query& q = dm.MySQL1;
    q.setSql(QStringLiteral(
        "SELECT T1.DTUPDATED, T1.NRPASSADA FROM ( SELECT DISTINCT CAST(CAST(PV.DT_UPDATE AS DATE) AS VARCHAR(12)) AS DTUPDATED , "
        "0 AS NRPASSADA     FROM MOVTO PV     WHERE ((PV.OP_STATUS_ATEND>1) AND (PV.OP_CHANGED_L = 1)) UNION ALL SELECT "
        "DISTINCT CAST(CAST(MC.DT_UPDATE AS DATE) AS VARCHAR(12)) AS DTUPDATED , 0 AS NRPASSADA     FROM MOVTOCAR MC     "
        "WHERE ((MC.OP_STATUSMOV=1) AND (MC.OP_CHANGED_L = 1)) ) AS T1 ORDER BY 1 ASC;"));
    q.open();
    QStringList days;
    for (; !q.eof(); q.next())
        days.append(q.field(0).asString().trimmed());
    q.transaction().commit();
    return days;
}

void monta_sync_path(SyncRun& run, Tdm& dm, SyncHost& host)
{
    const int idEstacao = run.info.idUnidadeEstacao;
    {
        DmBracket bracket(dm);
        fb::Query& q = dm.MySQL1;
        q.setSql(QStringLiteral("UPDATE SYNC_PATH SET OP_ATIVO = 0, OP_EFETIVADO = 0 WHERE ID_UNIDADE_ESTACAO = :IDUU;"));
        q.paramByName(QStringLiteral("IDUU")).setInteger(idEstacao);
        q.execSql();
        q.transaction().commit();

        QList<int> livres =
            chaves(dm, QStringLiteral("SELECT SP.ID_SYNC_PATH FROM SYNC_PATH SP WHERE SP.ID_UNIDADE_ESTACAO = :IDUU ORDER BY 1 ASC;"),
                   idEstacao);
        int usados = 0;
        for (const QString& day : diasParaEnvio(dm))
            gravaPasso(dm, idEstacao, kUpload, diaInteiro(day, 0), livres, usados);
    }

    QList<int> livres;
    {
        DmBracket bracket(dm);
        livres = chaves(dm,
                        QStringLiteral("SELECT SP.ID_SYNC_PATH FROM SYNC_PATH SP WHERE ((SP.ID_UNIDADE_ESTACAO = :IDUU) AND "
                                       "(SP.OP_ATIVO = 0)) ORDER BY 1 ASC;"),
                        idEstacao);
    }

    if (!web_online()) {
        run.fail(QStringLiteral("Falha ao atualizar (sem conexão web)"));
        return;
    }

    const int firstAccess = readStationInteger(IniKeys::FirstAccess);
    const int idUe = readStationId();

    ordered_json body = identidade_ws(run.info);
    // The service stamps its changes in whole seconds, and a change another
    // station made in the watermark's own second, after this station's
    // download, is no later than the watermark: the plan asks from one
    // second before it. The rows of that second come again, and their
    // upserts change nothing.
    body["DT_LAST_UPDT"] = syncTextOneSecondEarlier(run.info.dtLastUpdt).toStdString();
    body["ID_UE"] = idUe;
    body["ID_UDB"] = run.info.idUnidadeDatabase;
    body["OP_FA"] = firstAccess;
    body["NR_V_DSK"] = versao_compacta().toStdString();

    const QString reply = postWs(wsUrl(WsEndpoint::lstDiasRefreshar2), body);
    if (isEmptyReply(reply)) {
        run.fail(QStringLiteral("ERRO API WEB"));
        return;
    }
    try {
        DmBracket bracket(dm);
        planejaDownload(run, dm, host, reply, livres);
    } catch (const std::exception& e) {
        run.fail(QStringLiteral("Erro: ") + QString::fromUtf8(e.what()));
    }
}

namespace {

// Upload days that are not pending yet, each as a new row after the earlier
// plan's rows.
void acrescentaDiasDeEnvio(SyncRun& run, Tdm& dm)
{
    DmBracket bracket(dm);
    const QStringList days = diasParaEnvio(dm);
    if (days.isEmpty())
        return;
    fb::Query& q = dm.MySQL1;
    q.setSql(QStringLiteral("SELECT SP.DT_MOVIMENTO FROM SYNC_PATH SP WHERE ((SP.ID_UNIDADE_ESTACAO = :IDUU) AND "
                            "(SP.OP_ATIVO = 1) AND (SP.OP_EFETIVADO = 0) AND (SP.OP_SENTIDO = 0));"));
    q.paramByName(QStringLiteral("IDUU")).setInteger(run.info.idUnidadeEstacao);
    q.open();
    QStringList pendentes;
    for (; !q.eof(); q.next())
        pendentes.append(syncDateText(q.field(0).asDate()));
    q.transaction().commit();

    QList<int> nenhumLivre;
    int usados = 0;
    for (const QString& day : days) {
        if (pendentes.contains(day))
            continue;
        pendentes.append(day);
        gravaPasso(dm, run.info.idUnidadeEstacao, kUpload, diaInteiro(day, 0), nenhumLivre, usados);
    }
}

// The text a download step sends for one end of its window. SYNC_PATH keeps
// the end as a timestamp; where the plan took it from the service's own
// text (its first or last change, kept in the station file meanwhile), the
// step sends that text as the service wrote it: a service that compares its
// texts finds ".500" after ".5", and a row changed at ".500" would never
// be sent. The text stands only for the day it names and for the very
// instant the plan stored from it (comoGuardado).
QString fimDaJanela(const QString& dia, const QDateTime& guardado, const QString& doServico,
                    QDateTime (*comoGuardado)(const QString&))
{
    if (!doServico.isEmpty() && doServico.left(10) == dia) {
        try {
            if (comoGuardado(doServico) == guardado)
                return doServico;
        } catch (const SyncValueError&) {
        }
    }
    return syncDateTimeText(guardado);
}

// Appends the station's pending steps to passos_sync: the uploads first,
// then the downloads, each kind in key order. A fresh plan gives its upload
// days the lower keys anyway; a resumed one has the upload days added since
// at its end, and they must not wait behind a download day that keeps failing.
void carregaPassos(SyncRun& run, Tdm& dm)
{
    const QString perMin = readStationIni(IniKeys::pDT_PER_MIN).trimmed();
    const QString perMax = readStationIni(IniKeys::pDT_LAST_UPDT).trimmed();
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    q.setSql(QStringLiteral(
        "SELECT SP.ID_SYNC_PATH, SP.OP_SENTIDO, SP.NR_PASSADA, SP.DT_MOVIMENTO, SP.HR_FROM, SP.HR_TO FROM "
        "SYNC_PATH SP WHERE ((SP.ID_UNIDADE_ESTACAO = :IDUU) AND (SP.OP_ATIVO=1) AND (SP.OP_EFETIVADO=0)) "
        "ORDER BY CASE WHEN SP.OP_SENTIDO = 1 THEN 1 ELSE 0 END ASC, 1 ASC;"));
    q.paramByName(QStringLiteral("IDUU")).setInteger(run.info.idUnidadeEstacao);
    q.open();
    for (; !q.eof(); q.next()) {
        dados_dayarrd passo;
        passo.ID_SYNC_PATH = static_cast<int>(q.field(0).asInteger());
        passo.OP_SENTIDO = static_cast<int>(q.field(1).asInteger());
        passo.NR_PASSADA = static_cast<int>(q.field(2).asInteger());
        passo.DT_MOVIMENTO = syncDateText(q.field(3).asDate());
        passo.HR_FROM = fimDaJanela(passo.DT_MOVIMENTO, q.field(4).asDateTime(), perMin, syncDateTime);
        passo.HR_TO = fimDaJanela(passo.DT_MOVIMENTO, q.field(5).asDateTime(), perMax, syncDateTimeRoundedUp);
        run.passos_sync.append(passo);
    }
    q.transaction().commit();
}

} // namespace

void prepara_sync(SyncRun& run, Tdm& dm, SyncHost& host)
{
    run = SyncRun{};
    run.dt_inicio_sync = QDateTime::currentDateTime();
    fillInfoEstacao(run.info);
    run.log_sync = run.dt_inicio_sync.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) + QStringLiteral(" - ") +
                   run.info.nmEstacao;

    qint64 pendentes = 0;
    {
        DmBracket bracket(dm);
        fb::Query& q = dm.MySQL1;
        q.setSql(QStringLiteral("SELECT COALESCE((SELECT COUNT(*) FROM SYNC_PATH SP WHERE (SP.ID_UNIDADE_ESTACAO = :IDUU) AND "
                                "(SP.OP_ATIVO = 1) AND (SP.OP_EFETIVADO = 0)),0) AS QTPENDS FROM RDB$DATABASE;"));
        q.paramByName(QStringLiteral("IDUU")).setInteger(run.info.idUnidadeEstacao);
        q.open();
        pendentes = q.field(0).asInteger();
        q.transaction().commit();
    }
    run.retomada = pendentes != 0;
    if (run.retomada)
        acrescentaDiasDeEnvio(run, dm);
    else
        monta_sync_path(run, dm, host);

    if (!run.falhou_sync)
        carregaPassos(run, dm);
}

bool retomada_sem_download(const SyncRun& run)
{
    if (!run.retomada || run.falhou_sync)
        return false;
    for (const dados_dayarrd& p : run.passos_sync) {
        if (p.OP_SENTIDO == kDownload)
            return false;
    }
    return true;
}

bool acrescenta_novo_plano(SyncRun& run, Tdm& dm, SyncHost& host)
{
    run.retomada = false;
    monta_sync_path(run, dm, host);
    if (run.falhou_sync)
        return false;
    carregaPassos(run, dm);
    return true;
}
