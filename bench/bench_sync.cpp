// The day download against the work it cannot avoid: 10,000 movements of
// another station, each with a class, a payment and a service row, and 200
// users, taken from the reply text and merged into the station's database in
// one transaction (a step stores its day in one), against two baselines: the
// same rows upserted through src/db with values already converted, and the
// physical one, the same rows inserted by isql-fb from a script in one
// transaction. The day's users meet three stations: one that holds them at
// the version sent (a day asked again, the rows at the midnight two windows
// share: each stored hash is kept without hashing or checking it again), one
// that holds them a month older with the same passwords (each stored hash
// is checked against the password sent), and a new station that holds none
// (each password is hashed). The baselines store the hashes as they stand.

#include "bench_support.h"
#include "ratio_report.h"

#include "core/dm_bracket.h"
#include "core/password_hash.h"
#include "core/station_ini.h"
#include "core/u_dm.h"
#include "core/yard_locale.h"
#include "support/sync_day_data.h"
#include "sync/day_download.h"
#include "web/web_reply.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

using nlohmann::ordered_json;

namespace {

// QLX_BENCH_SYNC_MOVEMENTS makes a quicker run for a profile.
const int kMovements = qEnvironmentVariableIntValue("QLX_BENCH_SYNC_MOVEMENTS") > 0
                           ? qEnvironmentVariableIntValue("QLX_BENCH_SYNC_MOVEMENTS")
                           : 10000;

constexpr int kUsers = 200;
constexpr int kFirstUser = 1001;
constexpr char kUserChanged[] = "2026-03-01 08:00:00";
constexpr char kUserMonthBefore[] = "2026-02-01 08:00:00";

// Which users the station holds when the day comes.
enum class Held { AtTheDaysVersion, MonthOlder, None };

// The users' one password as the station keeps it (made once: it is slow).
const QString& storedPassword()
{
    static const QString hash = hashPassword(QStringLiteral("senha-da-bancada"));
    return hash;
}

QString userEmail(int id)
{
    return QStringLiteral("usuario%1@bancada.vort").arg(id);
}

const QString& replyText()
{
    static const QString text = [] {
        nlohmann::json movtocars = nlohmann::json::array();
        for (int i = 1; i <= kMovements; ++i)
            movtocars.push_back(dayMovement(i, QStringLiteral("2026-03-01")));
        nlohmann::json users = nlohmann::json::array();
        for (int id = kFirstUser; id < kFirstUser + kUsers; ++id)
            users.push_back({0, userEmail(id).toStdString(), "", "Usuario", "senha-da-bancada", "KEY", 1, kUserChanged,
                             kUserChanged, id, {{"PERMS", nlohmann::json::array()}}});
        const nlohmann::json e = {{"ID_ERRO", 0}, {"DS_ERRO", ""}, {"USERS", users}, {"MOVTOCARS", movtocars}};
        return QString::fromStdString(nlohmann::json::array({e}).dump());
    }();
    return text;
}

// The user columns every variant writes, and one user's values as SQL.
const char kUserColumns[] = "ID_USUARIO_UNIDADE, DS_EMAIL, NM_USUARIO, DS_SENHA, CD_KEY, OP_STATUS, DT_ADD, DT_UPDATE";
QString userValues(int id, const char* changed = kUserChanged)
{
    return QStringLiteral("%1, '%2', 'Usuario', '%3', 'KEY', 1, '%4', '%4'")
        .arg(id)
        .arg(userEmail(id), storedPassword(), QLatin1String(changed));
}

void DayDownload(benchmark::State& state, Held held)
{
    if (serverMissing(state))
        return;
    const QString& text = replyText();
    for (auto _ : state) {
        state.PauseTiming();
        auto db = std::make_unique<TestDatabase>();
        if (held != Held::None) {
            QString users;
            for (int id = kFirstUser; id < kFirstUser + kUsers; ++id)
                users += QStringLiteral("INSERT INTO USUARIO (%1) VALUES (%2);\n")
                             .arg(QLatin1String(kUserColumns),
                                  userValues(id, held == Held::MonthOlder ? kUserMonthBefore : kUserChanged));
            runIsql(*db, users + QStringLiteral("COMMIT;\n"));
        }
        QTemporaryDir iniDir;
        configureStation(iniDir.filePath(QStringLiteral("station.ini")), *db);
        auto tdm = std::make_unique<Tdm>();
        dm = tdm.get();
        tdm->DataModuleCreate();
        SyncRun run;
        state.ResumeTiming();
        {
            const ordered_json root = parseReply(text);
            DmBracket bracket(*tdm);
            gravaRetornoDoDia(run, *tdm, retorno_ws(root, ReplyAt::First), 12);
        }
        state.PauseTiming();
        const char* error = nullptr;
        if (run.contadores_sync[23] != kMovements || run.contadores_sync[0] != kUsers)
            error = "not every movement and user was stored";
        else if (held != Held::None
                 && db->scalar(QStringLiteral("SELECT COUNT(*) FROM USUARIO WHERE DS_SENHA = '%1'").arg(storedPassword())).toInt()
                        != kUsers)
            error = "a user's stored password changed";
        else if (held == Held::None
                 && (!passwordMatches(db->scalar(QStringLiteral("SELECT DS_SENHA FROM USUARIO WHERE ID_USUARIO_UNIDADE = %1")
                                                     .arg(kFirstUser)),
                                      QStringLiteral("senha-da-bancada"))
                     || db->scalar(QStringLiteral("SELECT COUNT(DISTINCT DS_SENHA) FROM USUARIO WHERE ID_USUARIO_UNIDADE >= %1 "
                                                  "AND DS_SENHA STARTING WITH '$argon2id$'")
                                       .arg(kFirstUser))
                                .toInt()
                            != kUsers))
            error = "a new user's password was not kept as its own hash";
        dm = nullptr;
        tdm.reset();
        setStationIniPath(QString());
        if (error) {
            // The library refuses a timing resumed after an error.
            state.SkipWithError(error);
            break;
        }
        state.ResumeTiming();
    }
}

void BareUpsert(benchmark::State& state)
{
    if (serverMissing(state))
        return;
    const QDateTime at(QDate(2026, 3, 1), QTime(10, 0));
    runOnFreshDatabase(state, [&at](fb::Query& q, fb::Transaction& tr) {
        for (int id = kFirstUser; id < kFirstUser + kUsers; ++id) {
            q.setSql(QStringLiteral("UPDATE OR INSERT INTO USUARIO (%1) VALUES (%2) MATCHING (ID_USUARIO_UNIDADE);")
                         .arg(QLatin1String(kUserColumns), userValues(id)));
            q.execSql();
        }
        for (int i = 1; i <= kMovements; ++i) {
            q.setSql(QStringLiteral(
                "UPDATE OR INSERT INTO MOVTOCAR (ID_UNIDADE_DATABASE, ID_MOVTOCAR_LPK, ID_MOVTOCAR_WPK, TP_MOVTOCAR, ID_CLIFOR, "
                "ID_VEICULOCLI, NM_MOTORISTA, DT_ENTRADA, DT_SAIDA, QT_PESO_ENTRADA, QT_PESO_SAIDA, QT_PESO_LIQUIDO, DS_ENDE_LOGRAD, "
                "DS_ENDE_CITYUF, VL_MULTA, DS_MULTA, OP_PRINTED, OP_STATUSMOV, DS_OBSERVACOES, OP_STATUS, OP_CHANGED_L, DT_ADD, "
                "DT_UPDATE) VALUES (:IDUDB, :IDPKL, :IDPKW, 0, 3, 2, :NMMOT, :DT, :DT, 15000.5, 5000, 10000.5, 'Rua Um, 1', "
                "'Campinas/SP', 0, NULL, 1, 1, NULL, 1, 0, :DT, :DT) MATCHING (ID_UNIDADE_DATABASE, ID_MOVTOCAR_LPK) "
                "RETURNING ID_MOVTOCAR_L;"));
            q.paramByName(QStringLiteral("IDUDB")).setInteger(kDayDataDatabase);
            q.paramByName(QStringLiteral("IDPKL")).setInteger(i);
            q.paramByName(QStringLiteral("IDPKW")).setInteger(50000 + i);
            q.paramByName(QStringLiteral("NMMOT")).setText(QStringLiteral("Motorista %1").arg(i));
            q.paramByName(QStringLiteral("DT")).setDateTime(at);
            q.execSql();
            const qint64 local = q.field(0).asInteger();
            const struct {
                const char* sql;
                int key;
            } children[] = {
                {"UPDATE OR INSERT INTO MOVTOCAR_CLASS (ID_MOVTOCAR_CLASS_W, ID_CLASS_CARGA, PC_DISTRIBUICAO, ID_MOVTOCAR_L) "
                 "VALUES (:W, 1, 1, :L) MATCHING (ID_MOVTOCAR_CLASS_W);",
                 100000 + i},
                {"UPDATE OR INSERT INTO MOVTOCAR_PAGTO (ID_MOVTOCAR_PAGTO_W, ID_FORMAPAGTO, VL_MOVTOCAR_PAGTO, ID_MOVTOCAR_L) "
                 "VALUES (:W, 1, 150.5, :L) MATCHING (ID_MOVTOCAR_PAGTO_W);",
                 200000 + i},
                {"UPDATE OR INSERT INTO MOVTOCAR_SERVCAR (ID_MOVTOCAR_SERVCAR_W, ID_SERVICOCARGA, QT_MOVTO1, QT_MOVTO2, VL_MOVTO, "
                 "ID_MOVTOCAR_L) VALUES (:W, 1, 1, 2.5, 150.5, :L) MATCHING (ID_MOVTOCAR_SERVCAR_W);",
                 300000 + i},
            };
            for (const auto& c : children) {
                q.setSql(QString::fromUtf8(c.sql));
                q.paramByName(QStringLiteral("W")).setInteger(c.key);
                q.paramByName(QStringLiteral("L")).setInteger(local);
                q.execSql();
            }
        }
        tr.commit();
    });
}

// A text of the reply as an SQL literal (the rows hold no quote).
QString literal(const nlohmann::json& v)
{
    return QStringLiteral("'%1'").arg(QString::fromStdString(v.get<std::string>()));
}

void IsqlScript(benchmark::State& state)
{
    if (serverMissing(state))
        return;
    runIsqlScriptOnFreshDatabase(state, [](QTextStream& out) {
        for (int id = kFirstUser; id < kFirstUser + kUsers; ++id)
            out << "INSERT INTO USUARIO (" << kUserColumns << ") VALUES (" << userValues(id) << ");\n";
        for (int i = 1; i <= kMovements; ++i) {
            const nlohmann::json m = dayMovement(i, QStringLiteral("2026-03-01"));
            const qint64 local = 1000000 + i;
            out << "INSERT INTO MOVTOCAR (ID_MOVTOCAR_L, ID_UNIDADE_DATABASE, ID_MOVTOCAR_LPK, ID_MOVTOCAR_WPK, TP_MOVTOCAR, "
                   "ID_CLIFOR, ID_VEICULOCLI, NM_MOTORISTA, DT_ENTRADA, DT_SAIDA, QT_PESO_ENTRADA, QT_PESO_SAIDA, "
                   "QT_PESO_LIQUIDO, DS_ENDE_LOGRAD, DS_ENDE_CITYUF, VL_MULTA, DS_MULTA, OP_PRINTED, OP_STATUSMOV, "
                   "DS_OBSERVACOES, OP_STATUS, OP_CHANGED_L, DT_ADD, DT_UPDATE) VALUES ("
                << local << ", " << m[0].get<int>() << ", " << m[1].get<int>() << ", " << m[2].get<int>() << ", "
                << m[3].get<int>() << ", " << m[4].get<int>() << ", " << m[5].get<int>() << ", " << literal(m[6]) << ", "
                << literal(m[7]) << ", " << literal(m[8]) << ", 15000.5, 5000, 10000.5, " << literal(m[12]) << ", "
                << literal(m[13]) << ", 0, NULL, 1, 1, NULL, 1, 0, " << literal(m[20]) << ", " << literal(m[21]) << ");\n";
            out << "INSERT INTO MOVTOCAR_CLASS (ID_MOVTOCAR_CLASS_W, ID_CLASS_CARGA, PC_DISTRIBUICAO, ID_MOVTOCAR_L) VALUES ("
                << 100000 + i << ", 1, 1, " << local << ");\n";
            out << "INSERT INTO MOVTOCAR_PAGTO (ID_MOVTOCAR_PAGTO_W, ID_FORMAPAGTO, VL_MOVTOCAR_PAGTO, ID_MOVTOCAR_L) VALUES ("
                << 200000 + i << ", 1, 150.5, " << local << ");\n";
            out << "INSERT INTO MOVTOCAR_SERVCAR (ID_MOVTOCAR_SERVCAR_W, ID_SERVICOCARGA, QT_MOVTO1, QT_MOVTO2, VL_MOVTO, "
                   "ID_MOVTOCAR_L) VALUES ("
                << 300000 + i << ", 1, 1, 2.5, 150.5, " << local << ");\n";
        }
    });
}

BENCHMARK_CAPTURE(DayDownload, UsersAtTheDaysVersion, Held::AtTheDaysVersion)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(DayDownload, UsersAMonthOlder, Held::MonthOlder)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(DayDownload, NoUsersYet, Held::None)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BareUpsert)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(IsqlScript)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    useYardLocale(app);
    // The baselines hash nothing: the plain upsert is the measure only where
    // the download need not hash either.
    return runBenchmarksWithRatios(argc, argv,
                                   {{"DayDownload/UsersAtTheDaysVersion", "BareUpsert", 1.5},
                                    {"DayDownload/UsersAtTheDaysVersion", "IsqlScript", 2.0},
                                    {"DayDownload/UsersAMonthOlder", "IsqlScript", 2.0},
                                    {"DayDownload/NoUsersYet", "IsqlScript", 2.0}},
                                   BenchRounds{true, 3});
}
