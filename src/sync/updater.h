#pragma once

#include <QString>

// The external updater: a program of its own that replaces this one. It lies
// beside the executable under a fixed name and is started with no arguments;
// this program does not wait for it and ends right after.

inline constexpr char kUpdaterName[] = "VORTQLX_UPDATE.exe";

// The folder the updater is looked for in: the executable's folder, unless a
// test put another one here (empty restores it).
QString pasta_atualizador();
void setUpdaterFolder(const QString& folder);

// The updater's absolute path.
QString caminho_atualizador();

// Starts the updater as a separate process, by its absolute path, with an
// empty argument list and no shell; false when it could not be started
// (missing, not executable).
bool inicia_atualizador();
