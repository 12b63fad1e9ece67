#pragma once

#include "core/u_dm.h"
#include "db/attachment.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A fresh copy of the prepared template database (schema, reference rows and
// the demo yard) for one test. It opens through the embedded engine, or
// through the server named by QLX_TEST_DB_HOST (then the file belongs to the
// server's user, as the server requires).
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();

    // Empty when this run has no server to test against; otherwise the reason.
    static QString serverUnavailableReason();

    const QString& host() const { return m_host; }
    const QString& path() const { return m_path; }
    fb::ConnectParams params() const;

    // Runs one statement on a connection of its own and commits it: for
    // preparing rows the test needs or reading back what the program wrote.
    void exec(const QString& sql) const;
    QString scalar(const QString& sql) const;
    // The plan the engine chooses for a statement, on an attachment of its own.
    QString plan(const QString& sql) const;

private:
    QTemporaryDir m_dir;
    QString m_host;
    QString m_path;
};

// Writes a station INI file that names the database and station 1, and makes
// it the station's file.
void configureStation(const QString& iniPath, const TestDatabase& db);

// A test on a fresh database. Against the server it is skipped when no server
// answers, unless QLX_REQUIRE_SERVER=1 (as in the project's test command),
// which makes that a failure.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TestDatabase> db;
};

// A configured station on a fresh database: a temporary INI file naming the
// database and the station, made the station's file, and a data module on it
// (already through DataModuleCreate, so the screen state is 1).
class StationTest : public DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    QString iniPath() const { return m_iniDir.filePath(QStringLiteral("station.ini")); }

    std::unique_ptr<Tdm> tdm;

private:
    QTemporaryDir m_iniDir;
};
