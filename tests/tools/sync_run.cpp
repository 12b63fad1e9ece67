// The synchronisation run as a program of its own, for the kill test
// (scripts/sync-kill-test.sh) and the two-station test: it seeds the
// stand-in with day data, makes an operator's edits, runs one
// synchronisation of a station (a run the script may kill at any moment),
// and checks the station's database against the stand-in's day data.
//
//   qlx_sync_run seed       INI CONTROL_PORT MOVEMENTS DAYS [USERS]
//   qlx_sync_run edit       INI ROUND
//   qlx_sync_run run        INI
//   qlx_sync_run invariants INI
//   qlx_sync_run check      INI CONTROL_PORT
//
// edit: new finished movements of the station's database (a class, a
// payment and a service row each) and changes to some made before, all
// waiting for upload; the latest change of each is kept beside the INI file
// (INI.edits.json). run: prints "passo N envio" / "passo N recebimento" as
// each step starts, then the run's log. invariants: what must hold at any
// moment, also right after a killed run: no movement or child doubled, no
// operator's change undone. check: the invariants, and what one clean run
// of each station must leave: the stand-in's day data here exactly once
// (each user with the hash of the password sent), every change uploaded and
// its mark cleared, no step pending.
//
// Exit status: 0 done (run: without failure; check: nothing lost or doubled),
// 1 not so, 2 wrong use or an error.

#include "core/dm_bracket.h"
#include "core/password_hash.h"
#include "core/prompts.h"
#include "core/station_ini.h"
#include "core/u_dm.h"
#include "core/yard_locale.h"
#include "support/sync_day_data.h"
#include "sync/sync_drive.h"
#include "web/web_transport.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <cstdio>
#include <map>

using nlohmann::json;

namespace {

class NoPrompts : public Prompts {
public:
    void showMessage(const QString& text) override { std::fprintf(stderr, "%s\n", qPrintable(text)); }
    bool askYesNo(const QString&, const QString&) override { return false; }
};

// Says which step a run is in, at once, so that a script that kills the run
// knows where it stopped.
class StepReporter : public SyncHost {
public:
    void pauseAfterStep() override {}
    // A run may go through two batches of steps (the resumed plan's, then a
    // fresh plan's appended to it); each batch numbers its steps from 1.
    void stepsStarting(int total) override { m_primeiro = ultimaSincronizacao().passos_sync.size() - total; }
    void stepStarting(int passo) override
    {
        const auto& passos = ultimaSincronizacao().passos_sync;
        const qsizetype i = m_primeiro + passo - 1;
        const bool recebimento = i >= 0 && i < passos.size() && passos[i].OP_SENTIDO == 1;
        std::printf("passo %d %s\n", passo, recebimento ? "recebimento" : "envio");
        std::fflush(stdout);
    }

private:
    qsizetype m_primeiro = 0;
};

json control(int port, const char* method, const QString& path, const json& body = {})
{
    const QString url = QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path);
    const HttpReply reply = QLatin1String(method) == QLatin1String("GET")
                                ? httpGet(url, PlainHttp::Allowed)
                                : httpPost(url, QByteArray::fromStdString(body.dump()), "application/json", PlainHttp::Allowed);
    if (reply.status != 200)
        throw std::runtime_error("control channel: " + std::to_string(reply.status) + " " + reply.body.toStdString());
    return json::parse(reply.body.toStdString());
}

qint64 scalar(Tdm& dm, const QString& sql)
{
    fb::Query& q = dm.MySQL2;
    q.setSql(sql);
    q.open();
    const qint64 v = q.eof() ? -1 : q.field(0).asInteger();
    q.transaction().commit();
    return v;
}

int seed(Tdm& dm, int port, int movements, int days, int users)
{
    control(port, "POST", QStringLiteral("/seed"), {{"tables", dayDataSeed(dayData(movements, days, users))}});
    // The demo yard's movements wait for no upload: what the runs upload
    // is the operator's work of the edit verb.
    DmBracket bracket(dm);
    dm.MySQL2.setSql(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 0;"));
    dm.MySQL2.execSql();
    dm.tr2.commit();
    return 0;
}

QString text(Tdm& dm, const QString& sql)
{
    fb::Query& q = dm.MySQL2;
    q.setSql(sql);
    q.open();
    const QString v = q.eof() ? QString() : q.field(0).asString();
    q.transaction().commit();
    return v;
}

json readEdits(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return json::object();
    return json::parse(f.readAll().toStdString());
}

void writeEdits(const QString& path, const json& edits)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    f.write(QByteArray::fromStdString(edits.dump()));
}

void exec(Tdm& dm, const QString& sql, const std::vector<std::pair<const char*, qint64>>& ints = {},
          const std::vector<std::pair<const char*, QString>>& texts = {})
{
    fb::Query& q = dm.MySQL2;
    q.setSql(sql);
    for (const auto& [name, v] : ints)
        q.paramByName(QLatin1String(name)).setInteger(v);
    for (const auto& [name, v] : texts)
        q.paramByName(QLatin1String(name)).setText(v);
    q.execSql();
}

constexpr int kNewPerRound = 3;
constexpr int kChangedPerRound = 3;

// An operator's work between two runs: a few changes to movements made
// before, and new finished movements, each written in one transaction as
// the movement window and the new-entry wizard do.
int edit(Tdm& dm, const QString& editsFile, int round)
{
    json edits = readEdits(editsFile);
    DmBracket bracket(dm);
    std::vector<std::string> made;
    for (const auto& item : edits.items())
        made.push_back(item.key());
    for (int k = 0; k < kChangedPerRound && !made.empty(); ++k) {
        const size_t at = QRandomGenerator::global()->bounded(static_cast<quint32>(made.size()));
        const std::string key = made[at];
        made.erase(made.begin() + static_cast<std::ptrdiff_t>(at));
        const QString motorista = QStringLiteral("Operador %1 (rodada %2)").arg(QString::fromStdString(key)).arg(round);
        exec(dm,
             QStringLiteral("UPDATE MOVTOCAR SET NM_MOTORISTA = :NM, DT_UPDATE = CURRENT_TIMESTAMP, OP_CHANGED_L = 1 "
                            "WHERE ID_MOVTOCAR_L = :ID"),
             {{"ID", std::stoll(key)}}, {{"NM", motorista}});
        dm.tr2.commit();
        edits[key] = motorista.toStdString();
    }
    for (int k = 0; k < kNewPerRound; ++k) {
        fb::Query& q = dm.MySQL2;
        q.setSql(QStringLiteral(
            "INSERT INTO MOVTOCAR (ID_UNIDADE_DATABASE, TP_MOVTOCAR, ID_CLIFOR, ID_VEICULOCLI, NM_MOTORISTA, DT_ENTRADA, "
            "DT_SAIDA, QT_PESO_ENTRADA, QT_PESO_SAIDA, QT_PESO_LIQUIDO, OP_STATUSMOV, OP_STATUS, OP_CHANGED_L) VALUES ("
            "(SELECT CAST(DS_PARAMETRO AS INTEGER) FROM PARAMETRO WHERE ID_PARAMETRO = 'pID_UNIDADE_DATABASE'), 0, 3, 2, "
            "'Operador', CURRENT_TIMESTAMP, CURRENT_TIMESTAMP, 15000, 5000, 10000, 1, 1, 1) RETURNING ID_MOVTOCAR_L"));
        q.execSql();
        const qint64 id = q.field(0).asInteger();
        const QString motorista = QStringLiteral("Operador %1").arg(id);
        exec(dm, QStringLiteral("UPDATE MOVTOCAR SET ID_MOVTOCAR_LPK = :ID, NM_MOTORISTA = :NM WHERE ID_MOVTOCAR_L = :ID"),
             {{"ID", id}}, {{"NM", motorista}});
        exec(dm, QStringLiteral("INSERT INTO MOVTOCAR_CLASS (ID_MOVTOCAR_L, ID_CLASS_CARGA, PC_DISTRIBUICAO) VALUES (:ID, 1, 1)"),
             {{"ID", id}});
        exec(dm, QStringLiteral("INSERT INTO MOVTOCAR_PAGTO (ID_MOVTOCAR_L, ID_FORMAPAGTO, VL_MOVTOCAR_PAGTO) VALUES (:ID, 1, 150.5)"),
             {{"ID", id}});
        exec(dm,
             QStringLiteral("INSERT INTO MOVTOCAR_SERVCAR (ID_MOVTOCAR_L, ID_SERVICOCARGA, QT_MOVTO1, QT_MOVTO2, VL_MOVTO) "
                            "VALUES (:ID, 1, 1, 2.5, 150.5)"),
             {{"ID", id}});
        dm.tr2.commit();
        edits[std::to_string(id)] = motorista.toStdString();
    }
    writeEdits(editsFile, edits);
    return 0;
}

struct ChildTable {
    const char* table;
    const char* webKey;
    const char* member; // of the download row's children
};
const ChildTable kChildren[] = {{"MOVTOCAR_CLASS", "ID_MOVTOCAR_CLASS_W", "CLASS"},
                                {"MOVTOCAR_PAGTO", "ID_MOVTOCAR_PAGTO_W", "PAGTO"},
                                {"MOVTOCAR_SERVCAR", "ID_MOVTOCAR_SERVCAR_W", "SERV"}};

// What holds at any moment: nothing doubled, no operator's change undone.
int invariants(Tdm& dm, const QString& editsFile)
{
    DmBracket bracket(dm);
    int faults = 0;
    const qint64 doubled = scalar(dm, QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 AS X FROM MOVTOCAR WHERE ID_MOVTOCAR_LPK IS NOT "
                                                     "NULL GROUP BY ID_UNIDADE_DATABASE, ID_MOVTOCAR_LPK HAVING COUNT(*) > 1)"));
    if (doubled != 0) {
        std::printf("doubled: %lld movements\n", static_cast<long long>(doubled));
        ++faults;
    }
    for (const ChildTable& c : kChildren) {
        const qint64 n = scalar(dm, QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 AS X FROM %1 WHERE %2 IS NOT NULL GROUP BY %2 "
                                                   "HAVING COUNT(*) > 1)")
                                        .arg(QLatin1String(c.table), QLatin1String(c.webKey)));
        if (n != 0) {
            std::printf("doubled: %lld web keys of %s\n", static_cast<long long>(n), c.table);
            ++faults;
        }
    }
    const json edits = readEdits(editsFile);
    for (const auto& item : edits.items()) {
        const QString id = QString::fromStdString(item.key());
        const QString local = text(dm, QStringLiteral("SELECT NM_MOTORISTA FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1").arg(id.toLongLong()));
        if (local != QString::fromStdString(item.value().get<std::string>())) {
            std::printf("edited movement %s: holds \"%s\", the operator's latest change is \"%s\"\n", qPrintable(id),
                        qPrintable(local), item.value().get<std::string>().c_str());
            ++faults;
        }
        for (const ChildTable& c : kChildren)
            if (scalar(dm, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_MOVTOCAR_L = %2").arg(QLatin1String(c.table), id)) != 1) {
                std::printf("edited movement %s: %s rows not exactly one\n", qPrintable(id), c.table);
                ++faults;
            }
    }
    std::printf("invariants: %zu edited movements, %d fault(s)\n", edits.size(), faults);
    return faults;
}

int check(Tdm& dm, int port, const QString& editsFile)
{
    int faults = invariants(dm, editsFile);
    const json rows = control(port, "GET", QStringLiteral("/store/dia_linhas"))["rows"];
    const std::map<std::string, std::pair<const char*, const char*>> registers = {
        {"UFS", {"ESTADO", "ID_ESTADO"}}, {"CIDADES", {"CIDADE", "ID_CIDADE"}}, {"CLASSCARGAS", {"CLASS_CARGA", "ID_CLASS_CARGA"}}};
    DmBracket bracket(dm);
    int movements = 0;
    QList<std::pair<QString, QString>> users; // each user's stored value and the password sent
    std::map<std::string, json> uploaded; // the service's row of each movement of this database, by local key
    const qint64 thisDatabase = text(dm, QStringLiteral("SELECT DS_PARAMETRO FROM PARAMETRO WHERE ID_PARAMETRO = 'pID_UNIDADE_DATABASE'"))
                                    .trimmed()
                                    .toLongLong();
    for (const json& r : rows) {
        const std::string kind = r["tipo"].get<std::string>();
        const json row = json::parse(r["linha"].get<std::string>());
        if (kind == "MOVTOCARS") {
            if (row[0].get<qint64>() == kDayDataDatabase)
                ++movements;
            if (row[0].get<qint64>() == thisDatabase)
                uploaded[std::to_string(row[1].get<qint64>())] = row;
            const QString origin = QStringLiteral("ID_UNIDADE_DATABASE = %1 AND ID_MOVTOCAR_LPK = %2")
                                       .arg(row[0].get<qint64>()).arg(row[1].get<qint64>());
            if (scalar(dm, QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR WHERE ") + origin) != 1) {
                std::printf("movement %lld/%lld: not exactly once\n", row[0].get<long long>(), row[1].get<long long>());
                ++faults;
                continue;
            }
            for (const ChildTable& c : kChildren) {
                const json sent = row.size() > 22 && row[22].is_object() ? row[22].value(c.member, json::array()) : json::array();
                const QString mine = QStringLiteral("ID_MOVTOCAR_L = (SELECT ID_MOVTOCAR_L FROM MOVTOCAR WHERE %1)").arg(origin);
                bool same = scalar(dm, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(QLatin1String(c.table), mine)) ==
                            static_cast<qint64>(sent.size());
                for (const json& child : sent)
                    same = same && scalar(dm, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 AND %3 = %4")
                                                  .arg(QLatin1String(c.table), mine, QLatin1String(c.webKey))
                                                  .arg(child[0].get<qint64>())) == 1;
                if (!same) {
                    std::printf("movement %lld/%lld: %s rows are not the service's\n", row[0].get<long long>(),
                                row[1].get<long long>(), c.table);
                    ++faults;
                }
            }
        } else if (kind == "USERS") {
            const qint64 id = row[9].get<qint64>();
            if (scalar(dm, QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE ID_USUARIO_UNIDADE = %1").arg(id)) != 1) {
                std::printf("user %lld: not exactly once\n", static_cast<long long>(id));
                ++faults;
                continue;
            }
            users.append(
                {text(dm, QStringLiteral("SELECT DS_SENHA FROM USUARIO WHERE ID_USUARIO_UNIDADE = %1").arg(id)),
                 QString::fromStdString(row[4].get<std::string>())});
        } else if (auto it = registers.find(kind); it != registers.end()) {
            const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3")
                                    .arg(QLatin1String(it->second.first), QLatin1String(it->second.second))
                                    .arg(row[0].get<int>());
            if (scalar(dm, sql) != 1) {
                std::printf("%s %d: missing\n", kind.c_str(), row[0].get<int>());
                ++faults;
            }
        }
    }
    // A stored hash is kept while it matches the password sent: the users'
    // checks run side by side.
    const QList<QString> kept = hashesKeptFor(users);
    for (qsizetype i = 0; i < users.size(); ++i)
        if (!isPasswordHash(users[i].first) || kept[i] != users[i].first) {
            std::printf("user with password %s: not kept as its hash\n", qPrintable(users[i].second));
            ++faults;
        }
    // Every change of the operator reached the service at its latest
    // version, and only then lost its mark.
    const json edits = readEdits(editsFile);
    for (const auto& item : edits.items()) {
        const QString id = QString::fromStdString(item.key());
        const QString local = text(dm, QStringLiteral("SELECT OP_CHANGED_L || '|' || NM_MOTORISTA || '|' || "
                                                      "LEFT(CAST(DT_UPDATE AS VARCHAR(32)), 19) FROM MOVTOCAR WHERE ID_MOVTOCAR_L = %1")
                                           .arg(id.toLongLong()));
        const auto at = uploaded.find(item.key());
        const QString service = at == uploaded.end() ? QStringLiteral("(not at the service)")
                                                     : QStringLiteral("0|%1|%2").arg(QString::fromStdString(at->second[6].get<std::string>()),
                                                                                     QString::fromStdString(at->second[21].get<std::string>()));
        if (local != service) {
            std::printf("edited movement %s: here \"%s\", at the service \"%s\"\n", qPrintable(id), qPrintable(local),
                        qPrintable(service));
            ++faults;
        }
    }
    const qint64 stored =
        scalar(dm, QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR WHERE ID_UNIDADE_DATABASE = %1").arg(kDayDataDatabase));
    if (stored != movements) {
        std::printf("movements: %lld stored, %d sent\n", static_cast<long long>(stored), movements);
        ++faults;
    }
    const qint64 pending = scalar(dm, QStringLiteral("SELECT COUNT(*) FROM SYNC_PATH WHERE OP_ATIVO = 1 AND OP_EFETIVADO = 0"));
    if (pending != 0) {
        std::printf("%lld steps still pending\n", static_cast<long long>(pending));
        ++faults;
    }
    std::printf("checked %zu rows of day data: %d fault(s)\n", rows.size(), faults);
    return faults == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    useYardLocale(app);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(
            stderr,
            "usage: qlx_sync_run seed|edit|run|invariants|check INI [CONTROL_PORT [MOVEMENTS DAYS [USERS]] | ROUND]\n");
        return 2;
    }
    try {
        setStationIniPath(args[2]);
        NoPrompts prompts;
        setPrompts(&prompts);
        Tdm tdm;
        dm = &tdm;
        tdm.DataModuleCreate();
        if (tdm.terminationRequested())
            return 2;
        int status = 2;
        const QString editsFile = args[2] + QStringLiteral(".edits.json");
        if (args[1] == QLatin1String("seed") && (args.size() == 6 || args.size() == 7))
            status = seed(tdm, args[3].toInt(), args[4].toInt(), args[5].toInt(), args.value(6).toInt());
        else if (args[1] == QLatin1String("edit") && args.size() == 4)
            status = edit(tdm, editsFile, args[3].toInt());
        else if (args[1] == QLatin1String("invariants"))
            status = invariants(tdm, editsFile) == 0 ? 0 : 1;
        else if (args[1] == QLatin1String("run")) {
            StepReporter host;
            const SyncResult r = runSynchronisation(tdm, host);
            std::printf("%s\n", qPrintable(QString(ultimaSincronizacao().log_sync).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
            status = r.ok ? 0 : 1;
        } else if (args[1] == QLatin1String("check") && args.size() == 4)
            status = check(tdm, args[3].toInt(), editsFile);
        dm = nullptr;
        setPrompts(nullptr);
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
