#!/usr/bin/env bash
# The synchronisation cut short: N rounds, each an operator's changes (new
# finished movements, changes to earlier ones) and then runs killed
# (SIGKILL) at random moments against the stand-in, with the check of what
# must hold at any moment after each round (no movement or child doubled,
# no change undone); then clean runs, after which the database must hold
# the stand-in's day data with nothing lost or doubled, and the service
# every change at its latest version.
#
#   sync-kill-test.sh [--two-stations] N
#
# One station on an embedded database, or with --two-stations two stations
# on one database of the Firebird server at 127.0.0.1
# (scripts/firebird-server.sh start), both running at once in each round,
# each killed at a moment of its own. A run that ends before its kill must
# end without failure, as must the clean runs (two rounds of them: the first
# may only finish what the killed runs planned).
#
# QLX_SYNC_RUN names the program that runs one synchronisation (the build's
# tests/qlx_sync_run; default build-test, then build); QLX_KILL_MOVEMENTS the
# movements of day data (300), QLX_KILL_MAX_MS the latest moment of a kill
# (12000 ms, long enough for a run to reach the movements). Prints where the
# runs were killed (inside an upload step, a download step, or before the
# steps) and how many writes met another station's and were tried again.
# Exits 0 when every check passes, 1 when one does not, 2 on an error.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
stations=1
if [ "${1:-}" = "--two-stations" ]; then
  stations=2
  shift
fi
n="${1:-}"
[[ "$n" =~ ^[0-9]+$ ]] || { echo "usage: $(basename "$0") [--two-stations] N" >&2; exit 2; }

tool="${QLX_SYNC_RUN:-}"
if [ -z "$tool" ]; then
  for dir in build-test build; do
    [ -x "$root/$dir/tests/qlx_sync_run" ] && { tool="$root/$dir/tests/qlx_sync_run"; break; }
  done
fi
[ -n "$tool" ] && [ -x "$tool" ] || { echo "qlx_sync_run not found: build the tests or set QLX_SYNC_RUN" >&2; exit 2; }
movements="${QLX_KILL_MOVEMENTS:-300}"
max_ms="${QLX_KILL_MAX_MS:-12000}"
if [ "$stations" -eq 2 ] && ! bash "$root/scripts/firebird-server.sh" status; then
  echo "two stations share a database only through the server: scripts/firebird-server.sh start" >&2
  exit 2
fi

work="$(mktemp -d)"
children=()
cleanup() {
  for pid in "${children[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  bash "$root/scripts/standin.sh" stop "$work/standin" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

QLX_STANDIN_OWNER_PID=$$ bash "$root/scripts/standin.sh" start "$work/standin" >/dev/null
# shellcheck disable=SC1091
source "$work/standin/ports.env"
host=""
if [ "$stations" -eq 2 ]; then
  # The server creates the file as its own user, inside a folder it can reach.
  chmod 755 "$work"
  host="127.0.0.1"
  bash "$root/scripts/create-db.sh" --force --demo --host "$host" "$work/db/station.fdb" >/dev/null
else
  bash "$root/scripts/create-db.sh" --force --demo "$work/db/station.fdb" >/dev/null
fi

inis=()
for ((s = 1; s <= stations; s++)); do
  ini="$work/station$s.ini"
  {
    printf '[Database]\nHostDB=%s\nPathDB=%s\n' "$host" "$work/db/station.fdb"
    printf '[InfoDispositivo]\nID_UNIDADE_ESTACAO=%d\nNM_ESTACAO=TESTE DE QUEDA %d\n' "$s" "$s"
    cat "$STANDIN_INI_FRAGMENT"
  } >"$ini"
  inis+=("$ini")
done
# The operator's changes are made once per round, on the one database; the
# checks read them from beside the first station's file.
edits_ini="${inis[0]}"
export QT_QPA_PLATFORM=offscreen
# In a sanitizer build: leaks are the test suites' business (with their
# suppressions of the client library's own); this test checks the data.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:intercept_tls_get_addr=0}"
"$tool" seed "$edits_ini" "$STANDIN_CONTROL_PORT" "$movements" 3 >/dev/null

killed_upload=0
killed_download=0
killed_before=0
finished=0
failed=0
faults=0

# Where a killed run was: its last "passo" line.
where_killed() {
  local last
  last="$(grep '^passo ' "$1" | tail -n 1 || true)"
  case "$last" in
    *envio) killed_upload=$((killed_upload + 1)) ;;
    *recebimento) killed_download=$((killed_download + 1)) ;;
    *) killed_before=$((killed_before + 1)) ;;
  esac
}

for ((i = 1; i <= n; i++)); do
  "$tool" edit "$edits_ini" "$i" >/dev/null
  children=()
  for ((s = 0; s < stations; s++)); do
    "$tool" run "${inis[$s]}" >"$work/run$s.log" 2>&1 &
    children+=("$!")
  done
  # Each run is killed at a moment of its own, the earlier one first.
  moments=()
  for ((s = 0; s < stations; s++)); do
    moments+=("$(( (RANDOM * 32768 + RANDOM) % (max_ms + 1) ))")
  done
  order=$(for ((s = 0; s < stations; s++)); do echo "${moments[$s]} $s"; done | sort -n)
  elapsed=0
  while read -r ms s; do
    wait_ms=$((ms - elapsed))
    sleep "$(printf '%d.%03d' $((wait_ms / 1000)) $((wait_ms % 1000)))"
    elapsed=$ms
    if kill -9 "${children[$s]}" 2>/dev/null; then
      wait "${children[$s]}" 2>/dev/null || true
      where_killed "$work/run$s.log"
    else
      status=0
      wait "${children[$s]}" || status=$?
      finished=$((finished + 1))
      if [ "$status" -ne 0 ]; then
        failed=$((failed + 1))
        echo "round $i: a run of station $((s + 1)) that was not killed failed:" >&2
        cat "$work/run$s.log" >&2
      fi
    fi
    cat "$work/run$s.log" >>"$work/all-runs.log"
  done <<<"$order"
  children=()
  if ! "$tool" invariants "$edits_ini" >"$work/invariants.log" 2>&1; then
    faults=$((faults + 1))
    echo "round $i:" >&2
    cat "$work/invariants.log" >&2
  fi
done

# Clean runs, all stations at once.
for round in 1 2; do
  children=()
  for ((s = 0; s < stations; s++)); do
    "$tool" run "${inis[$s]}" >"$work/clean$s.log" 2>&1 &
    children+=("$!")
  done
  for ((s = 0; s < stations; s++)); do
    status=0
    wait "${children[$s]}" || status=$?
    cat "$work/clean$s.log" >>"$work/all-runs.log"
    if [ "$status" -ne 0 ]; then
      failed=$((failed + 1))
      echo "clean round $round: the run of station $((s + 1)) failed:" >&2
      cat "$work/clean$s.log" >&2
    fi
  done
  children=()
done

retried="$(grep -c 'Conflito de gravação' "$work/all-runs.log" || true)"
killed=$((killed_upload + killed_download + killed_before))
echo "$n rounds of $stations station(s): $killed runs killed ($killed_upload inside an upload step," \
     "$killed_download inside a download step, $killed_before before the steps), $finished ended before their kill;" \
     "$retried writes met another station's and were tried again; $failed runs failed; $faults rounds broke a check"
status=0
"$tool" check "$edits_ini" "$STANDIN_CONTROL_PORT" || status=1
[ "$failed" -eq 0 ] && [ "$faults" -eq 0 ] || status=1
exit "$status"
