#pragma once

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

// A loopback port nobody listens on: taken from the system, then let go.
int unusedPort();

// Runs one of the test readers in Python (/usr/bin/python3 script args...)
// and parses the JSON it prints; an empty object when it printed none.
nlohmann::json pythonJson(const QString& script, const QStringList& args);
