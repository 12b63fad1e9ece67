#pragma once

#include "core/station_ini.h"
#include "support/standin_fixture.h"
#include "support/test_database.h"
#include "sync/sync_drive.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

// A configured station on a fresh database, talking to the stand-ins, whose
// store starts empty of day data. The demo yard's finished movements are
// marked as uploaded, so that a plan holds download days only unless a test
// makes local changes.
class SyncTest : public StationTest {
protected:
    void SetUp() override;
    void TearDown() override;

    StandIn& standin() { return StandIn::instance(); }

    // One row of day data at the stand-in: kind (reply member), change time, row.
    void seedRow(const char* kind, const QString& dtUpdate, const nlohmann::json& row);

    // One synchronisation run without pauses between steps.
    SyncResult runOnce();

    // The station's latest run log, lines separated by "|".
    QString lastLog() const;
    QString parametro(const char* key) const;
    // The station's steps as "sentido day from..to active done", in key order;
    // a window that ends at the next day's midnight ends at "24:00:00".
    QStringList steps() const;
    int count(const QString& sql) const { return db->scalar(sql).toInt(); }

    class QuietHost : public SyncHost {
    public:
        void pauseAfterStep() override {}
        void stepStarting(int passo) override { passos.push_back(passo); }
        std::vector<int> passos;
    };
    QuietHost host;
};

// Another station of the unit, on a database of its own (the demo yard's
// movements already uploaded), talking to the same stand-ins. It is the
// program's station (data module and INI file) only while one of its calls
// runs; the station that was so before is given back afterwards.
class OtherStation {
public:
    OtherStation();
    ~OtherStation();

    // One synchronisation run of this station.
    SyncResult run(SyncHost& host);
    // work, with this station as the program's.
    void asTheStation(const std::function<void()>& work);
    Tdm& tdm() { return *m_tdm; }

    TestDatabase db;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Tdm> m_tdm;
};
