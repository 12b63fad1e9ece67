#include "sync_fixture.h"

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
    host.passos.clear();
    return runSynchronisation(*tdm, host);
}

QString SyncTest::lastLog() const
{
    QString text = db->scalar(QStringLiteral("SELECT FIRST 1 CAST(DS_LOGPROC AS VARCHAR(8000)) FROM LOGPROC ORDER BY ID_LOGPROC DESC"));
    return text.replace(QLatin1Char('\r'), QLatin1Char('|'));
}

QString SyncTest::parametro(const char* key) const
{
    return db->scalar(QStringLiteral("SELECT DS_PARAMETRO FROM PARAMETRO WHERE ID_PARAMETRO = '%1'").arg(QLatin1String(key)));
}
