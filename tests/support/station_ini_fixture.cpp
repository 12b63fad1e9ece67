/*
 * Points the station INI path at a temporary folder for each test, then clears it.
 */
#include "support/station_ini_fixture.h"

#include "core/station_ini.h"

void StationIniFileTest::SetUp()
{
    ASSERT_TRUE(m_dir.isValid());
    setStationIniPath(m_dir.filePath(QStringLiteral("station.ini")));
}

void StationIniFileTest::TearDown()
{
    setStationIniPath(QString());
}
