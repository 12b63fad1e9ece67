#!/usr/bin/env bash
# Sets up and runs every test: installs what is missing, builds the test
# build (sanitizers on) and the optimised build, starts the Firebird server on
# 127.0.0.1 and runs the suites, the database ones both on the embedded engine
# and on the server.
# The optimised build (build-release: tests and benchmarks, built, not run)
# is here because GCC reports some warnings only when it optimises, and
# warnings are errors.
# QLX_JOBS caps the parallel jobs of the builds and of ctest (default: every
# core). Idempotent; run as root or with sudo.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-test"
release="$root/build-release"
jobs="${QLX_JOBS:-$(nproc)}"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQLX_SANITIZE=ON -DQLX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs"
# Its tests are listed when ctest runs them, not after each link: this build
# is never run here.
cmake -S "$root" -B "$release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQLX_BUILD_BENCH=ON \
  -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST >/dev/null
cmake --build "$release" -j "$jobs"
bash "$root/scripts/firebird-server.sh" start

# The server suites must not be skipped here: a server that does not answer is a failure.
export QLX_REQUIRE_SERVER=1
# The yard's desktop: Brazilian locale and time zone (the server keeps the
# machine's own zone, as a station's server often does).
export LANG=pt_BR.UTF-8 LC_ALL=pt_BR.UTF-8 TZ=America/Sao_Paulo
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
