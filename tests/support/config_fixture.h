#pragma once

#include "support/main_window_support.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

// A station on a fresh database whose web service and file server are the
// stand-ins, ready for the settings window: besides the demo unit's users,
// the web service holds the demo firm's parameters under the ids the local
// rows carry (as a download would have left them), and the file server has
// the unit's folder.
class ConfigStationTest : public StationWebTest {
protected:
    void SetUp() override;

    // A file of the file server by its path under the root
    // ("00012/Signat_Aterr.jpg"); empty when it is not there.
    QByteArray onFileServer(const QString& path) const;

    // The requests the web service received on a path.
    nlohmann::json requests(const QString& path) { return standin().requests(path); }

    // The reachability probe fails from now on: the public site closes every connection.
    void goOffline();
};
