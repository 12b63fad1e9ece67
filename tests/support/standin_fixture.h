#pragma once

#include "core/u_dm.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <memory>

// The stand-ins of the outside peers (scripts/standin.sh): started once per
// test process, on first use, and stopped when the process ends. Tests reach
// them through the station settings of the INI fragment, and steer them
// through the control channel.
class StandIn {
public:
    static StandIn& instance();

    // Empty when the stand-ins run; otherwise why they do not.
    const QString& failure() const { return m_failure; }

    int wsPort() const { return port("STANDIN_WS_PORT"); }
    int controlPort() const { return port("STANDIN_CONTROL_PORT"); }
    int ftpPort() const { return port("STANDIN_FTP_PORT"); }
    int cepPort() const { return port("STANDIN_CEP_PORT"); }
    QString ftpRoot() const { return value("STANDIN_FTP_ROOT"); }
    QString caFile() const { return value("STANDIN_CA_FILE"); }
    QString iniFragment() const { return value("STANDIN_INI_FRAGMENT"); }
    QString stateDir() const { return m_dir.path(); }

    // Writes the fragment's section "WebService" into a station INI file.
    void applyTo(const QString& iniPath) const;

    // Control channel.
    void reset(bool wipeStore = false);
    // The next replies of a path, each an object such as {"kind": "empty"}
    // (see standin/README.md); with repeat the last one stays in force.
    void script(const QString& path, const nlohmann::json& replies, bool repeat = false);
    void clearScript(const QString& path) { script(path, nlohmann::json::array()); }
    // What the web service received on a path (every path when empty), in order.
    nlohmann::json requests(const QString& path = QString());
    // Rows to add to the store: {"usuarios": [{...}], ...}; the ids given.
    nlohmann::json seed(const nlohmann::json& tables);
    nlohmann::json rows(const QString& table);
    void refuseFtpLogin(bool refuse);

    // A control command; throws when the control channel does not answer 200.
    nlohmann::json control(const char* method, const QString& path, const nlohmann::json& body = {});

    ~StandIn();
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

private:
    StandIn();
    int port(const char* name) const { return value(name).toInt(); }
    QString value(const char* name) const;

    QTemporaryDir m_dir;
    QString m_failure;
    std::map<QString, QString> m_env;
    bool m_started = false;
};

// A test talking to the stand-ins: a temporary station INI file with their
// settings, made the station's file, a data module (station not configured,
// so no database) and a stand-in without scripts, recorded requests or stored
// rows beyond its starting ones.
class StandInTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    StandIn& standin() { return StandIn::instance(); }
    QString iniPath() const { return m_iniDir.filePath(QStringLiteral("station.ini")); }

    std::unique_ptr<Tdm> tdm;

private:
    QTemporaryDir m_iniDir;
};
