/*
 * Sets the process time zone for one scope and restores it afterwards, and gives the station's
 * local date and time as SQL literals.
 */
#include "support/station_clock.h"

#include "db/timestamp.h"

#include <QtGlobal>

#include <ctime>

TimeZoneForTest::TimeZoneForTest(const char* zone)
    : m_had(qEnvironmentVariableIsSet("TZ"))
    , m_zone(qgetenv("TZ"))
{
    // tzset makes the C library reread TZ; without it the local-time functions keep the old zone.
    qputenv("TZ", zone);
    ::tzset();
}

TimeZoneForTest::~TimeZoneForTest()
{
    if (m_had)
        qputenv("TZ", m_zone);
    else
        qunsetenv("TZ");
    ::tzset();
}

QString stationToday()
{
    return QStringLiteral("DATE '%1'").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

QString stationNow()
{
    return QStringLiteral("TIMESTAMP '%1'").arg(fb::timestampNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}
