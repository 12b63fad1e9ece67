# shellcheck shell=bash
# Sourced by the scripts that start a helper process in the background and
# record its pid in a file (standin.sh, cups-server.sh): the recorded process
# is found, and stopped, only while it is still that helper.

# The pid recorded in FILE while that process runs with each ARG among its
# arguments (a pid left by a dead run may since belong to someone else).
recorded_pid() {
  local file=$1 pid arg
  shift
  pid=$(cat "$file" 2>/dev/null || true)
  [ -n "$pid" ] || return 1
  [ -r "/proc/$pid/cmdline" ] || return 1
  for arg in "$@"; do
    tr '\0' '\n' <"/proc/$pid/cmdline" | grep -qxF -- "$arg" || return 1
  done
  echo "$pid"
}

# Sends SIGNAL to the process recorded in FILE (found as recorded_pid finds
# it), kills it when it is still there 2 s later, and removes FILE.
stop_recorded() {
  local file=$1 signal=$2 pid
  shift 2
  if pid=$(recorded_pid "$file" "$@"); then
    kill -s "$signal" "$pid" 2>/dev/null || true
    # A process that has ended but is not yet reaped has no command line any
    # more, so recorded_pid stops finding it.
    for _ in $(seq 1 100); do
      recorded_pid "$file" "$@" >/dev/null || break
      sleep 0.02
    done
    if recorded_pid "$file" "$@" >/dev/null; then kill -9 "$pid" 2>/dev/null || true; fi
  fi
  rm -f "$file"
}

# Waits up to 10 s, while the process PID runs, for the command READY... to
# succeed. Says why on standard error when the process ends first (WHAT "did
# not start; see" LOG) or the time runs out (then the process is ended).
await_ready() {
  local pid=$1 what=$2 log=$3
  shift 3
  for _ in $(seq 1 400); do
    "$@" && return 0
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "$what did not start; see $log" >&2
      return 1
    fi
    sleep 0.025
  done
  echo "$what did not get ready in 10 s; see $log" >&2
  kill "$pid" 2>/dev/null || true
  return 1
}
