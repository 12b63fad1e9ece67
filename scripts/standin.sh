#!/usr/bin/env bash
# Starts or stops the stand-ins of the outside peers (the central web service
# over HTTPS with its probe target, the file server, the postal-code service)
# on 127.0.0.1, each on a free port.
#
#   standin.sh start STATE_DIR   makes the certificate authority and the server
#                                certificate on first use, starts the stand-ins
#                                and prints STATE_DIR/ports.env; the station
#                                settings are in STATE_DIR/webservice.ini
#   standin.sh stop STATE_DIR    stops them
#
# QLX_STANDIN_OWNER_PID, when set, names a process whose end also ends the
# stand-ins (a test run that dies leaves nothing listening).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"
# Debian's interpreter: it has pyftpdlib; a python3 found first on PATH may not.
PY=/usr/bin/python3

usage() {
  echo "usage: $0 start|stop STATE_DIR" >&2
  exit 2
}

# shellcheck source=scripts/recorded-process.sh
. "$here/recorded-process.sh"

# The pid in STATE_DIR/standin.pid when that process is our stand-in on that
# directory.
running_pid() {
  recorded_pid "$1/standin.pid" "$1" "$root/standin/standin.py"
}

make_certificates() {
  local dir=$1
  [ -s "$dir/ca.pem" ] && [ -s "$dir/server.pem" ] && [ -s "$dir/server.key" ] && return 0
  local work
  work=$(mktemp -d "$dir/certs.XXXXXX")
  (
    umask 077
    openssl req -x509 -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
      -keyout "$work/ca.key" -out "$work/ca.pem" -days 3650 -subj "/CN=VORT stand-in CA" \
      -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
    openssl req -new -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
      -keyout "$work/server.key" -out "$work/server.csr" -subj "/CN=127.0.0.1" 2>/dev/null
    cat >"$work/server.ext" <<'EXT'
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=serverAuth
subjectAltName=IP:127.0.0.1,DNS:localhost
EXT
    openssl x509 -req -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" -CAcreateserial \
      -days 825 -extfile "$work/server.ext" -out "$work/server.pem" 2>/dev/null
  )
  mv "$work/ca.key" "$work/ca.pem" "$work/server.key" "$work/server.pem" "$dir/"
  rm -rf "$work"
}

start() {
  local dir=$1 pid
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  if pid=$(running_pid "$dir") && [ -s "$dir/ports.env" ]; then
    cat "$dir/ports.env"
    return 0
  fi
  make_certificates "$dir"
  rm -f "$dir/ports.env"
  # -B: no bytecode files in the source tree.
  local args=(-B "$root/standin/standin.py" --state "$dir")
  if [ -n "${QLX_STANDIN_OWNER_PID:-}" ]; then args+=(--owner-pid "$QLX_STANDIN_OWNER_PID"); fi
  "$PY" "${args[@]}" >>"$dir/standin.out" 2>&1 </dev/null &
  pid=$!
  echo "$pid" >"$dir/standin.pid"
  await_ready "$pid" "the stand-ins" "$dir/standin.out" test -s "$dir/ports.env" || return 1
  cat "$dir/ports.env"
}

stop() {
  local dir=$1
  [ -d "$dir" ] || return 0
  dir=$(cd "$dir" && pwd)
  stop_recorded "$dir/standin.pid" TERM "$dir" "$root/standin/standin.py"
  rm -f "$dir/ports.env"
}

[ $# -eq 2 ] || usage
case "$1" in
  start) start "$2" ;;
  stop) stop "$2" ;;
  *) usage ;;
esac
