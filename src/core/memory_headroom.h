#pragma once

#include <QtGlobal>

#include <optional>

// The bytes this process may still map and use: the least of what the
// system reports available, what the process's cgroup leaves below its
// limit, and what its address-space and data limits (setrlimit, ulimit -v)
// leave above what it maps already. Nothing when none of them is known.
std::optional<quint64> memoryHeadroomBytes();
