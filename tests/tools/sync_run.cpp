// The synchronisation run as a program of its own, for the kill test
// (scripts/sync-kill-test.sh): it seeds the stand-in with day data, runs one
// synchronisation of a station (a run the script may kill at any moment), and
// checks the station's database against the stand-in's day data.
//
//   qlx_sync_run seed  INI CONTROL_PORT MOVEMENTS DAYS
//   qlx_sync_run run   INI
//   qlx_sync_run check INI CONTROL_PORT
//
// Exit status: 0 done (run: without failure; check: nothing lost or doubled),
// 1 not so, 2 wrong use or an error.

#include "core/dm_bracket.h"
#include "core/prompts.h"
#include "core/station_ini.h"
#include "core/u_dm.h"
#include "core/yard_locale.h"
#include "support/sync_day_data.h"
#include "sync/sync_drive.h"
#include "web/web_transport.h"

#include <QCoreApplication>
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

class NoPause : public SyncHost {
public:
    void pauseAfterStep() override {}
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

int seed(Tdm& dm, int port, int movements, int days)
{
    control(port, "POST", QStringLiteral("/seed"), {{"tables", dayDataSeed(dayData(movements, days))}});
    // Nothing of this station waits for upload: the runs only download.
    DmBracket bracket(dm);
    dm.MySQL2.setSql(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 0;"));
    dm.MySQL2.execSql();
    dm.tr2.commit();
    return 0;
}

int check(Tdm& dm, int port)
{
    const json rows = control(port, "GET", QStringLiteral("/store/dia_linhas"))["rows"];
    const std::map<std::string, std::pair<const char*, const char*>> registers = {
        {"UFS", {"ESTADO", "ID_ESTADO"}}, {"CIDADES", {"CIDADE", "ID_CIDADE"}}, {"CLASSCARGAS", {"CLASS_CARGA", "ID_CLASS_CARGA"}}};
    DmBracket bracket(dm);
    int faults = 0;
    int movements = 0;
    for (const json& r : rows) {
        const std::string kind = r["tipo"].get<std::string>();
        const json row = json::parse(r["linha"].get<std::string>());
        if (kind == "MOVTOCARS") {
            ++movements;
            const QString origin = QStringLiteral("ID_UNIDADE_DATABASE = %1 AND ID_MOVTOCAR_LPK = %2")
                                       .arg(row[0].get<int>()).arg(row[1].get<int>());
            if (scalar(dm, QStringLiteral("SELECT COUNT(*) FROM MOVTOCAR WHERE ") + origin) != 1) {
                std::printf("movement %d: not exactly once\n", row[1].get<int>());
                ++faults;
                continue;
            }
            for (const char* child : {"MOVTOCAR_CLASS", "MOVTOCAR_PAGTO", "MOVTOCAR_SERVCAR"}) {
                const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID_MOVTOCAR_L = (SELECT ID_MOVTOCAR_L FROM MOVTOCAR WHERE %2)")
                                        .arg(QLatin1String(child), origin);
                if (scalar(dm, sql) != 1) {
                    std::printf("movement %d: %s rows not exactly one\n", row[1].get<int>(), child);
                    ++faults;
                }
            }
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
        std::fprintf(stderr, "usage: qlx_sync_run seed|run|check INI [CONTROL_PORT [MOVEMENTS DAYS]]\n");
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
        if (args[1] == QLatin1String("seed") && args.size() == 6)
            status = seed(tdm, args[3].toInt(), args[4].toInt(), args[5].toInt());
        else if (args[1] == QLatin1String("run")) {
            NoPause host;
            const SyncResult r = runSynchronisation(tdm, host);
            std::printf("%s\n", qPrintable(QString(ultimaSincronizacao().log_sync).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
            status = r.ok ? 0 : 1;
        } else if (args[1] == QLatin1String("check") && args.size() == 4)
            status = check(tdm, args[3].toInt());
        dm = nullptr;
        setPrompts(nullptr);
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
}
