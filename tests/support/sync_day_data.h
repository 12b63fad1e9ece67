#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <vector>

// Day data of another station as the web service sends it, for the
// synchronisation's kill test and benchmark: movements of database 5 with
// one class, one payment and one service row each, and a few registers.

struct DayRow {
    const char* kind; // the reply member
    QString dtUpdate; // "yyyy-mm-dd hh:nn:ss"
    nlohmann::json row;
};

inline constexpr int kDayDataDatabase = 5;

// Movement lpk of database kDayDataDatabase, changed on day at a time that
// grows with lpk; its children's web keys are derived from lpk.
nlohmann::json dayMovement(int lpk, const QString& day);

// movements movements spread over days consecutive days from 2026-03-01,
// after one state, one city and one load class per day, and users users of
// the unit changed on the first day (dayUserPassword's passwords).
std::vector<DayRow> dayData(int movements, int days, int users = 0);

// The key of the first user of the day data, and the password the service
// sends for a user.
inline constexpr int kDayDataFirstUser = 5001;
QString dayUserPassword(int id);

// The stand-in's "/seed" tables for the rows.
nlohmann::json dayDataSeed(const std::vector<DayRow>& rows);

// One state row changed on each of the days ("yyyy-mm-dd"), so that a plan
// holds one download step per day.
std::vector<DayRow> stateDays(const QStringList& days);

class TestDatabase;

// The done marks of the current plan's steps in key order ("100": the first
// of three done).
QString planMarks(const TestDatabase& db);

// The latest run's log row.
QString latestRunLog(const TestDatabase& db);
