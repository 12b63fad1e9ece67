#!/usr/bin/env bash
# The synchronisation cut short: N runs of a station against the stand-in,
# each killed (SIGKILL) at a random moment, then one clean run; the station's
# database must then hold the stand-in's day data with nothing lost and
# nothing doubled.
#
#   sync-kill-test.sh N
#
# QLX_SYNC_RUN names the program that runs one synchronisation (the build's
# tests/qlx_sync_run; default build-test, then build); QLX_KILL_MOVEMENTS the
# movements of day data (300), QLX_KILL_MAX_MS the latest moment of a kill
# (12000 ms, long enough for a run to reach the movements). Exits 0 when the check passes, 1 when it does not, 2 on an error.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
n="${1:-}"
[[ "$n" =~ ^[0-9]+$ ]] || { echo "usage: $(basename "$0") N" >&2; exit 2; }

tool="${QLX_SYNC_RUN:-}"
if [ -z "$tool" ]; then
  for dir in build-test build; do
    [ -x "$root/$dir/tests/qlx_sync_run" ] && { tool="$root/$dir/tests/qlx_sync_run"; break; }
  done
fi
[ -n "$tool" ] && [ -x "$tool" ] || { echo "qlx_sync_run not found: build the tests or set QLX_SYNC_RUN" >&2; exit 2; }
movements="${QLX_KILL_MOVEMENTS:-300}"
max_ms="${QLX_KILL_MAX_MS:-12000}"

work="$(mktemp -d)"
child=""
cleanup() {
  [ -z "$child" ] || kill -9 "$child" 2>/dev/null || true
  bash "$root/scripts/standin.sh" stop "$work/standin" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

QLX_STANDIN_OWNER_PID=$$ bash "$root/scripts/standin.sh" start "$work/standin" >/dev/null
# shellcheck disable=SC1091
source "$work/standin/ports.env"
bash "$root/scripts/create-db.sh" --force --demo "$work/station.fdb" >/dev/null

ini="$work/station.ini"
{
  printf '[Database]\nHostDB=\nPathDB=%s\n' "$work/station.fdb"
  printf '[InfoDispositivo]\nID_UNIDADE_ESTACAO=1\nNM_ESTACAO=TESTE DE QUEDA\n'
  cat "$STANDIN_INI_FRAGMENT"
} >"$ini"
export QT_QPA_PLATFORM=offscreen
# In a sanitizer build: leaks are the test suites' business (with their
# suppressions of the client library's own); this test checks the data.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:intercept_tls_get_addr=0}"
"$tool" seed "$ini" "$STANDIN_CONTROL_PORT" "$movements" 3 >/dev/null

killed=0
finished=0
for ((i = 1; i <= n; i++)); do
  "$tool" run "$ini" >"$work/run.log" 2>&1 &
  child=$!
  ms=$(( (RANDOM * 32768 + RANDOM) % (max_ms + 1) ))
  sleep "$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))"
  if kill -9 "$child" 2>/dev/null; then
    killed=$((killed + 1))
  else
    finished=$((finished + 1))
  fi
  wait "$child" 2>/dev/null || true
  child=""
done

# How far the killed runs got (a check fails here unless the last one ended).
before="$("$tool" check "$ini" "$STANDIN_CONTROL_PORT" 2>&1 | grep -c '^movement' || true)"
if ! "$tool" run "$ini" >"$work/clean.log" 2>&1; then
  echo "the clean run failed:" >&2
  cat "$work/clean.log" >&2
  exit 1
fi
echo "$n runs ($killed killed, $finished ended before their kill; $before movement faults left by them), then one clean run"
"$tool" check "$ini" "$STANDIN_CONTROL_PORT"
