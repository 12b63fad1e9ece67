#!/usr/bin/env bash
# Sets up and runs every test: installs what is missing, builds the test
# build (sanitizers on, tests and benchmarks), starts the Firebird server on
# 127.0.0.1 and runs the suites, the database ones both on the embedded engine
# and on the server.
# The one build optimises the program (-O2, RelWithDebInfo): GCC reports some
# warnings only when it optimises, warnings are errors, and the suites run
# faster; the suites' own code is compiled with -Og (tests/CMakeLists.txt).
# QLX_JOBS caps the parallel jobs of the builds and of ctest (default: every
# core). Idempotent; run as root or with sudo.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-test"
jobs="${QLX_JOBS:-$(nproc)}"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQLX_SANITIZE=ON -DQLX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs"
bash "$root/scripts/firebird-server.sh" start

# The server suites must not be skipped here: a server that does not answer is a failure.
export QLX_REQUIRE_SERVER=1
# The yard's desktop: Brazilian locale and time zone (the server keeps the
# machine's own zone, as a station's server often does).
export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 TZ=America/Sao_Paulo
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
