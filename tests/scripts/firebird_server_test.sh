#!/usr/bin/env bash
# scripts/firebird-server.sh leaves alone a server it did not start, and stops
# the one it did. Everything happens on a private server (its own
# configuration folder, lock folder, security database and a free port); the
# machine's shared server is never touched.
#   firebird_server_test.sh SOURCE_DIR
set -euo pipefail

script="$1/scripts/firebird-server.sh"
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: starting a Firebird server as user firebird needs root"
  exit 77
fi

home=$(mktemp -d /tmp/qlx-fbhome.XXXXXX)
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
export QLX_FB_HOME="$home" QLX_FB_PORT="$port"

foreign=""
cleanup() {
  # Only the guards this test knows of: the one it started itself and the
  # one the script recorded.
  local pid
  for pid in "$foreign" "$(cut -d' ' -f1 "$home/started-guard.pid" 2>/dev/null || true)"; do
    if [ -n "$pid" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = fbguard ]; then kill "$pid" || true; fi
  done
  sleep 0.5
  rm -rf "$home"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

answers() {
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null
}

wait_until() {
  for _ in $(seq 1 100); do
    if "$@"; then return 0; fi
    sleep 0.1
  done
  return 1
}

guard_alive() {
  [ "$(cat "/proc/$1/comm" 2>/dev/null)" = fbguard ] && ! grep -q '^State:.*Z' "/proc/$1/status"
}

not() { ! "$@"; }

# A copy of the installed configuration, listening on the private port, with
# a security database of its own.
bash "$(dirname "${BASH_SOURCE[0]}")/private_firebird_home.sh" "$home" "$port"

# A server someone else started: its guard writes its own pid file.
runuser -u firebird -- env FIREBIRD="$home" FIREBIRD_LOCK="$home/run" \
  /usr/sbin/fbguard -pidfile "$home/run/other.pid" -daemon -forever
wait_until answers || fail "the other server did not start"
foreign=$(awk '/^PPid:/ { print $2 }' "/proc/$(cat "$home/run/other.pid")/status")
guard_alive "$foreign" || fail "no guard found for the other server"

bash "$script" start || fail "start with another server up"
[ ! -e "$home/started-guard.pid" ] || fail "start recorded a server it did not start"

bash "$script" stop || fail "stop with nothing recorded"
guard_alive "$foreign" || fail "stop ended a server it did not start"
answers || fail "the other server stopped answering after stop"

# A record whose pid now belongs to another guard (a pid reused after a
# crash or a reboot) does not name it.
echo "$foreign 1" >"$home/started-guard.pid"
bash "$script" stop || fail "stop with a stale record"
guard_alive "$foreign" || fail "stop ended a guard through a stale record"

kill "$foreign"
wait_until not answers || fail "the other server did not stop"
foreign=""

bash "$script" start || fail "start with no server up"
answers || fail "the started server does not answer"
read -r mine _ <"$home/started-guard.pid" || fail "start recorded nothing"
guard_alive "$mine" || fail "the recorded pid is not a running guard"

bash "$script" start || fail "second start"
[ "$(cut -d' ' -f1 "$home/started-guard.pid")" = "$mine" ] || fail "second start replaced the record"

bash "$script" stop || fail "stop of its own server"
not guard_alive "$mine" || fail "stop left its own guard running"
not answers || fail "its own server still answers after stop"
[ ! -e "$home/started-guard.pid" ] || fail "stop left the record behind"

echo "passed"
