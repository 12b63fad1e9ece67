#include "support/sync_day_data.h"

#include "support/test_database.h"

#include <QDate>
#include <QTime>

using nlohmann::json;

json dayMovement(int lpk, const QString& day)
{
    // The time is 06:00 plus lpk modulo 40000 seconds, so it grows with lpk and stays on the same
    // day: lpk 1 gives 06:00:01, and the largest offset, 39999, gives 17:06:39.
    const QString when = day + QLatin1Char(' ') + QTime(6, 0).addSecs((lpk % 40000)).toString(QStringLiteral("HH:mm:ss"));
    const std::string at = when.toStdString();
    // The child keys are lpk offset by 100000, 200000 and 300000, so the three kinds stay apart
    // while lpk stays below 100000.
    json filhos = {{"CLASS", json::array({json::array({100000 + lpk, 1, "1"})})},
                   {"PAGTO", json::array({json::array({200000 + lpk, 1, "150.5"})})},
                   {"SERV", json::array({json::array({300000 + lpk, 1, "1", "2.5", "150.5"})})}};
    // Positions 7, 8, 20 and 21 hold the change time; dayData reads position 21 back as the row's
    // dt_update.
    return json::array({kDayDataDatabase, lpk, 50000 + lpk, 0, 3, 2, "Motorista " + std::to_string(lpk), at, at, "15000.5",
                        "5000", "10000.5", "Rua Um, 1", "Campinas/SP", "0", "", 1, 1, "", 1, at, at, filhos});
}

QString dayUserPassword(int id)
{
    return QStringLiteral("senha-%1").arg(id);
}

std::vector<DayRow> dayData(int movements, int days, int users)
{
    std::vector<DayRow> rows;
    const QDate first(2026, 3, 1);
    const std::string usersChanged =
        (first.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 04:00:00")).toStdString();
    for (int id = kDayDataFirstUser; id < kDayDataFirstUser + users; ++id)
        rows.push_back({"USERS", QString::fromStdString(usersChanged),
                        json::array({0, QStringLiteral("usuario%1@dia.vort").arg(id).toStdString(), "", "Usuário",
                                     dayUserPassword(id).toStdString(), "KEY", 1, usersChanged, usersChanged, id,
                                     {{"PERMS", json::array()}}})});
    for (int d = 0; d < days; ++d) {
        const QString day = first.addDays(d).toString(QStringLiteral("yyyy-MM-dd"));
        const QString at = day + QStringLiteral(" 05:00:00");
        rows.push_back({"UFS", at, json::array({800 + d, "UF" + std::to_string(d), d})});
        rows.push_back({"CIDADES", at, json::array({8800 + d, 800 + d, "Cidade " + std::to_string(d)})});
        rows.push_back({"CLASSCARGAS", at,
                        json::array({700 + d, "Classe " + std::to_string(d), 1, at.toStdString(), at.toStdString()})});
    }
    for (int i = 1; i <= movements; ++i) {
        // Movements go round the days: with 5 movements over 2 days, movements 1, 3 and 5 fall on
        // the first day and 2 and 4 on the second. days must not be zero.
        const QString day = first.addDays((i - 1) % days).toString(QStringLiteral("yyyy-MM-dd"));
        json m = dayMovement(i, day);
        rows.push_back({"MOVTOCARS", QString::fromStdString(m[21].get<std::string>()), m});
    }
    return rows;
}

json dayDataSeed(const std::vector<DayRow>& rows)
{
    json linhas = json::array();
    for (const DayRow& r : rows)
        linhas.push_back({{"tipo", r.kind}, {"dt_update", r.dtUpdate.toStdString()}, {"linha", r.row.dump()}});
    return {{"dia_linhas", linhas}};
}

std::vector<DayRow> stateDays(const QStringList& days)
{
    std::vector<DayRow> rows;
    for (const QString& day : days)
        rows.push_back({"UFS", day + QStringLiteral(" 09:00:00"), json::array({901, "UM", 1})});
    return rows;
}

QString planMarks(const TestDatabase& db)
{
    return db.scalar(QStringLiteral("SELECT LIST(OP_EFETIVADO, '') FROM (SELECT OP_EFETIVADO FROM SYNC_PATH WHERE "
                                    "OP_ATIVO = 1 ORDER BY ID_SYNC_PATH)"));
}

QString latestRunLog(const TestDatabase& db)
{
    return db.scalar(
        QStringLiteral("SELECT FIRST 1 CAST(DS_LOGPROC AS VARCHAR(8000)) FROM LOGPROC ORDER BY ID_LOGPROC DESC"));
}
