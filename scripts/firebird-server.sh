#!/usr/bin/env bash
# Starts or stops the Firebird server on 127.0.0.1 for the tests.
#   firebird-server.sh start   starts it as user firebird under fbguard (no-op when up)
#   firebird-server.sh stop    stops it by the guard's pid
#   firebird-server.sh status  exit 0 when it answers on port 3050
# The SYSDBA password is made equal to the program's default database password.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
. "$here/defaults.sh"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

run_dir=/run/firebird3.0
pid_file="$run_dir/fbguard.pid"
security_db=/var/lib/firebird/3.0/system/security3.fdb

answers() {
  (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null
}

as_firebird() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u firebird -- "$@"; else sudo -u firebird "$@"; fi
}

# fbguard writes the server's pid to its pid file; the guard itself is found
# by name, and stopping it stops the server it watches.
guard_pid() {
  pgrep -u firebird -x fbguard | head -n 1 || true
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
  $SUDO env FIREBIRD_LOCK="$run_dir" isql-fb -q -user SYSDBA "$security_db" -i "$sql" >/dev/null 2>&1 \
    || as_firebird env FIREBIRD_LOCK="$run_dir" isql-fb -q -user SYSDBA "$security_db" -i "$sql" >/dev/null
  rm -f "$sql"
}

start() {
  if answers; then return 0; fi
  $SUDO mkdir -p "$run_dir"
  $SUDO chown firebird:firebird "$run_dir"
  ensure_sysdba_password
  $SUDO chown firebird:firebird "$security_db"
  as_firebird env FIREBIRD_LOCK="$run_dir" /usr/sbin/fbguard -pidfile "$pid_file" -daemon -forever
  for _ in $(seq 1 100); do
    if answers; then return 0; fi
    sleep 0.1
  done
  echo "Firebird server did not start on 127.0.0.1:3050" >&2
  return 1
}

stop() {
  local pid
  pid=$(guard_pid)
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    $SUDO kill "$pid"
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  pid=$(cat "$pid_file" 2>/dev/null || true)
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then
    $SUDO kill "$pid" || true
  fi
  $SUDO rm -f "$pid_file"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  status) answers ;;
  *) echo "usage: $0 start|stop|status" >&2; exit 2 ;;
esac
