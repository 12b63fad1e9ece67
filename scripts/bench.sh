#!/usr/bin/env bash
# Builds the optimised configuration and runs every benchmark program
# (bench/bench_*.cpp), on the embedded engine and, when it answers, on the
# Firebird server at 127.0.0.1 (scripts/firebird-server.sh start starts it).
# Each program prints its table and then its ratios; the ratios of all runs
# are repeated at the end. Exits 1 when a measured ratio misses its goal.
#
#   bench.sh [BENCHMARK OPTIONS...]     e.g. --benchmark_filter=RefreshaTi
#
# JOBS sets the build's parallel jobs (default: all processors).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-bench"
jobs="${JOBS:-$(nproc)}"

programs=()
for source in "$root"/bench/bench_*.cpp; do
  programs+=("$(basename "$source" .cpp)")
done

# Only the benchmark programs and what they link: the test suites are the
# test command's business.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQLX_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "$jobs" --target "${programs[@]}"

# The benchmarks copy the test template; make it afresh from db/ so that a
# changed schema is what is measured.
bash "$root/scripts/create-db.sh" --force --demo "$build/testdb/template.fdb"

engines=("embedded")
if bash "$root/scripts/firebird-server.sh" status; then
  engines+=("server")
else
  echo "no Firebird server answers on 127.0.0.1:3050: the server runs are left out" \
       "(scripts/firebird-server.sh start starts it)" >&2
fi

summary="$(mktemp)"
trap 'rm -f "$summary"' EXIT
status=0
for program in "${programs[@]}"; do
  for engine in "${engines[@]}"; do
    host=""
    [ "$engine" = "embedded" ] || host="127.0.0.1"
    echo
    echo "=== $program, $engine"
    output="$(mktemp)"
    # A missed goal is reported at the end; a program that fails otherwise
    # stops the run.
    code=0
    QLX_TEST_DB_HOST="$host" QT_QPA_PLATFORM=offscreen "$build/bench/$program" "$@" | tee "$output" || code=$?
    if [ "$code" -gt 1 ]; then
      rm -f "$output"
      echo "$program ($engine) failed with status $code" >&2
      exit "$code"
    fi
    [ "$code" -eq 0 ] || status=1
    sed -n "s/^ratio /$program, $engine: /p" "$output" >>"$summary"
    rm -f "$output"
  done
done

echo
echo "=== ratios (each against a baseline of the same run)"
cat "$summary"
if [ "$status" -ne 0 ]; then
  echo "some goals were missed"
else
  echo "every measured goal was met"
fi
exit "$status"
