#pragma once

#include <QByteArray>
#include <QString>

// The process's time zone set for the life of the object (TZ, as a station's
// desktop sets it), then given back as it was.
class TimeZoneForTest {
public:
    explicit TimeZoneForTest(const char* zone);
    ~TimeZoneForTest();
    TimeZoneForTest(const TimeZoneForTest&) = delete;
    TimeZoneForTest& operator=(const TimeZoneForTest&) = delete;

private:
    bool m_had = false;
    QByteArray m_zone;
};

// The station's today and now as SQL literals ("DATE '2026-12-13'",
// "TIMESTAMP '2026-12-13 21:40:05'"), for rows a test writes as the station
// would: a server keeping another zone has another CURRENT_DATE.
QString stationToday();
QString stationNow();
