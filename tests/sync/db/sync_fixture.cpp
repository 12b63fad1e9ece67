#include "sync_fixture.h"

#include "support/sync_day_data.h"

#include <QScopeGuard>

void SyncTest::SetUp()
{
    StationTest::SetUp();
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(standin().failure().isEmpty()) << standin().failure().toStdString();
    standin().applyTo(iniPath());
    standin().reset(true);
    IniFile ini(iniPath());
    ini.writeString(QStringLiteral("InfoDispositivo"), QStringLiteral("NM_ESTACAO"), QStringLiteral("BALANÇA 1"));
    db->exec(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 0"));
}

void SyncTest::TearDown()
{
    if (!IsSkipped())
        standin().reset(true);
    StationTest::TearDown();
}

void SyncTest::seedRow(const char* kind, const QString& dtUpdate, const nlohmann::json& row)
{
    standin().seed({{"dia_linhas", {{{"tipo", kind}, {"dt_update", dtUpdate.toStdString()}, {"linha", row.dump()}}}}});
}

SyncResult SyncTest::runOnce()
{
    // Clearing the recorded passos makes them reflect this run alone.
    host.passos.clear();
    return runSynchronisation(*tdm, host);
}

QStringList SyncTest::steps() const
{
    QStringList out;
    const int n = count(QStringLiteral("SELECT COUNT(*) FROM SYNC_PATH"));
    // One row per query via ROWS i TO i, which is 1-based: direction, date, HR_FROM's time part,
    // HR_TO shown as 24:00:00 when it is the next day's midnight, then both flags.
    for (int i = 0; i < n; ++i)
        out.append(db->scalar(QStringLiteral(
            "SELECT OP_SENTIDO || ' ' || DT_MOVIMENTO || ' ' || SUBSTRING(CAST(HR_FROM AS VARCHAR(30)) FROM 12 FOR 8) "
            "|| '..' || CASE WHEN HR_TO = DATEADD(1 DAY TO CAST(DT_MOVIMENTO AS TIMESTAMP)) THEN '24:00:00' "
            "ELSE SUBSTRING(CAST(HR_TO AS VARCHAR(30)) FROM 12 FOR 8) END || ' ' || OP_ATIVO || OP_EFETIVADO "
            "FROM SYNC_PATH ORDER BY ID_SYNC_PATH ROWS %1 TO %1").arg(i + 1)));
    return out;
}

QString SyncTest::lastLog() const
{
    QString text = latestRunLog(*db);
    // Carriage returns become '|' so the log reads on one line in failure messages.
    return text.replace(QLatin1Char('\r'), QLatin1Char('|'));
}

QString SyncTest::parametro(const char* key) const
{
    return db->scalar(QStringLiteral("SELECT DS_PARAMETRO FROM PARAMETRO WHERE ID_PARAMETRO = '%1'").arg(QLatin1String(key)));
}

OtherStation::OtherStation()
{
    db.exec(QStringLiteral("UPDATE MOVTOCAR SET OP_CHANGED_L = 0"));
    const QString ini = m_dir.filePath(QStringLiteral("outra.ini"));
    // m_tdm is still null on entry, so nothing is swapped; setting dm inside lets DataModuleCreate
    // see this station, and the guard restores the previous dm afterwards.
    asTheStation([&] {
        configureStation(ini, db);
        StandIn::instance().applyTo(ini);
        m_tdm = std::make_unique<Tdm>();
        dm = m_tdm.get();
        m_tdm->DataModuleCreate();
    });
}

OtherStation::~OtherStation() = default;

void OtherStation::asTheStation(const std::function<void()>& work)
{
    Tdm* const before = dm;
    const QString beforeIni = stationIniPath();
    if (m_tdm) {
        dm = m_tdm.get();
        setStationIniPath(m_dir.filePath(QStringLiteral("outra.ini")));
    }
    // The scope guard restores the globals even when the work throws.
    const auto giveBack = qScopeGuard([&] {
        dm = before;
        setStationIniPath(beforeIni);
    });
    work();
}

SyncResult OtherStation::run(SyncHost& host)
{
    SyncResult r;
    asTheStation([&] { r = runSynchronisation(*m_tdm, host); });
    return r;
}
