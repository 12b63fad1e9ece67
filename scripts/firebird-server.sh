#!/usr/bin/env bash
# Starts or stops the Firebird server on 127.0.0.1 for the tests.
#   firebird-server.sh start   starts it as user firebird under fbguard; a server
#                              that already answers is left alone, whoever started it
#   firebird-server.sh stop    stops the guard this script started, and nothing else
#   firebird-server.sh status  exit 0 when it answers on its port
# The SYSDBA password is made equal to the program's default database password.
#
# The guard this script starts is recorded (pid and kernel start time) in
# .run/firebird-server.pid of the checkout. Other helpers and other checkouts
# share the machine's server, so stop never looks for a guard by name: it
# stops the recorded process only while it is still that same guard.
#
# QLX_FB_HOME and QLX_FB_PORT run a private server instead of the machine's:
# QLX_FB_HOME is a Firebird configuration folder (firebird.conf with
# RemoteServicePort equal to QLX_FB_PORT and SecurityDatabase pointing at
# QLX_FB_HOME/security3.fdb); its locks and the record stay inside it. The
# tests use it to start and stop a server without touching the shared one.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
# shellcheck source=scripts/defaults.sh
. "$here/defaults.sh"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

port="${QLX_FB_PORT:-3050}"
if [ -n "${QLX_FB_HOME:-}" ]; then
  run_dir="$QLX_FB_HOME/run"
  security_db="$QLX_FB_HOME/security3.fdb"
  record="$QLX_FB_HOME/started-guard.pid"
  fb_env=(FIREBIRD="$QLX_FB_HOME" FIREBIRD_LOCK="$run_dir")
else
  run_dir=/run/firebird3.0
  security_db=/var/lib/firebird/3.0/system/security3.fdb
  record="$root/.run/firebird-server.pid"
  fb_env=(FIREBIRD_LOCK="$run_dir")
fi
# fbguard writes the pid of the server it watches here (not its own pid).
pid_file="$run_dir/fbguard.pid"

answers() {
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null
}

as_firebird() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u firebird -- "$@"; else sudo -u firebird "$@"; fi
}

# The kernel's start time of a process (field 22 of /proc/PID/stat, counted
# after the parenthesised name, which may hold spaces). Together with the pid
# it names one process: a pid reused after a reboot or a crash has another.
start_time() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  # shellcheck disable=SC2086
  set -- $stat
  echo "${20}"
}

# True while PID is a live (not zombie) process named NAME.
alive_as() {
  local pid=$1 name=$2 stat
  stat=$(cat "/proc/$pid/stat" 2>/dev/null) || return 1
  [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$name" ] || return 1
  stat=${stat##*) }
  [ "${stat%% *}" != "Z" ]
}

# Now, in the clock ticks start_time counts in (since boot).
ticks_now() {
  awk -v hz="$(getconf CLK_TCK)" '{ printf "%d\n", $1 * hz }' /proc/uptime
}

parent_of() {
  awk '/^PPid:/ { print $2 }' "/proc/$1/status" 2>/dev/null
}

# On a machine where the server was installed before, the debconf answer was
# not used: set the password on the security database while the server is down.
ensure_sysdba_password() {
  local sql
  sql=$(mktemp)
  cat >"$sql" <<SQL
CREATE OR ALTER USER SYSDBA PASSWORD '$QLX_DB_PASSWORD_DEFAULT' USING PLUGIN Srp;
COMMIT;
SQL
  chmod 644 "$sql"
  $SUDO env "${fb_env[@]}" isql-fb -q -user SYSDBA "$security_db" -i "$sql" >/dev/null 2>&1 \
    || as_firebird env "${fb_env[@]}" isql-fb -q -user SYSDBA "$security_db" -i "$sql" >/dev/null
  rm -f "$sql"
}

# After fbguard -daemon returns, the guard runs detached; it is the parent of
# the server whose pid it writes to its pid file. Only a guard born after
# LAUNCHED (clock ticks) is the one just started: another guard already
# watching this lock folder would have made ours give up.
record_guard() {
  local launched=$1 server guard
  for _ in $(seq 1 100); do
    server=$(cat "$pid_file" 2>/dev/null || true)
    if [ -n "$server" ]; then
      guard=$(parent_of "$server")
      if [ -n "$guard" ] && alive_as "$guard" fbguard && [ "$(start_time "$guard")" -ge "$launched" ]; then
        mkdir -p "$(dirname "$record")"
        echo "$guard $(start_time "$guard")" >"$record"
        return 0
      fi
    fi
    sleep 0.1
  done
  echo "fbguard did not report the server it started" >&2
  return 1
}

start() {
  if answers; then return 0; fi
  $SUDO mkdir -p "$run_dir"
  $SUDO chown firebird:firebird "$run_dir"
  ensure_sysdba_password
  $SUDO chown firebird:firebird "$security_db"
  $SUDO rm -f "$pid_file"
  local launched
  launched=$(($(ticks_now) - 1))
  as_firebird env "${fb_env[@]}" /usr/sbin/fbguard -pidfile "$pid_file" -daemon -forever
  record_guard "$launched"
  for _ in $(seq 1 100); do
    if answers; then return 0; fi
    sleep 0.1
  done
  echo "Firebird server did not start on 127.0.0.1:$port" >&2
  return 1
}

# The recorded guard, when it is still running as the same process; else empty.
recorded_guard() {
  local pid started
  [ -f "$record" ] || return 0
  read -r pid started <"$record" || return 0
  if [ -n "$pid" ] && alive_as "$pid" fbguard && [ "$(start_time "$pid")" = "$started" ]; then
    echo "$pid"
  fi
}

stop() {
  local guard server=""
  guard=$(recorded_guard)
  if [ -z "$guard" ]; then
    echo "No Firebird server started by this script is running; nothing stopped." >&2
    rm -f "$record"
    return 0
  fi
  # The server is the guard's child; the guard ends it when told to end.
  local pid
  pid=$(cat "$pid_file" 2>/dev/null || true)
  if [ -n "$pid" ] && [ "$(parent_of "$pid")" = "$guard" ] && alive_as "$pid" firebird; then
    server=$pid
  fi
  $SUDO kill "$guard"
  for _ in $(seq 1 100); do
    if ! alive_as "$guard" fbguard && { [ -z "$server" ] || ! alive_as "$server" firebird; }; then break; fi
    sleep 0.1
  done
  if [ -n "$server" ] && alive_as "$server" firebird; then
    $SUDO kill "$server" || true
  fi
  rm -f "$record"
  $SUDO rm -f "$pid_file"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  status) answers ;;
  *) echo "usage: $0 start|stop|status" >&2; exit 2 ;;
esac
