#!/usr/bin/env bash
# Starts or stops a CUPS server of the tests' own: its configuration, spool,
# logs and socket all inside STATE_DIR, never the machine's print system.
#
#   cups-server.sh start STATE_DIR   starts cupsd listening on STATE_DIR/cups.sock
#                                    only, with two queues, and prints
#                                    STATE_DIR/cups.env
#   cups-server.sh stop STATE_DIR    stops it
#
# Its queues print into /dev/null and keep the jobs' history:
#   cupom         accepts jobs; the server's default queue, as the ticket
#                 printer of a station often is
#   cupom-recusa  refuses jobs ("server-error-not-accepting-jobs")
# A program reaches the server with CUPS_SERVER=STATE_DIR/cups.sock.
#
# QLX_CUPS_OWNER_PID, when set, names a process whose end also ends the
# server and removes STATE_DIR (a test run that dies leaves no cupsd behind).
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
# shellcheck source=scripts/recorded-process.sh
. "$here/recorded-process.sh"

CUPSD=/usr/sbin/cupsd

usage() {
  echo "usage: $0 start|stop STATE_DIR" >&2
  exit 2
}

# The pid in STATE_DIR/cupsd.pid when that process is the cupsd of that
# directory.
running_pid() {
  recorded_pid "$1/cupsd.pid" "$CUPSD" "$1/cupsd.conf"
}

write_config() {
  local dir=$1 user group system_group
  mkdir -p "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log"
  if [ "$(id -u)" -eq 0 ]; then
    # cupsd runs its helpers as an unprivileged user, never as root.
    user=lp group=lp system_group=root
  else
    user=$(id -un) group=$(id -gn) system_group=$(id -gn)
  fi
  cat >"$dir/cups-files.conf" <<CONF
ServerRoot $dir
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ServerBin /usr/lib/cups
DataDir /usr/share/cups
AccessLog $dir/log/access_log
ErrorLog $dir/log/error_log
PageLog $dir/log/page_log
FileDevice Yes
Printcap $dir/printcap
User $user
Group $group
SystemGroup $system_group
CONF
  cat >"$dir/cupsd.conf" <<CONF
Listen $dir/cups.sock
Browsing No
WebInterface No
LogLevel info
PreserveJobHistory Yes
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$dir/printers.conf" <<CONF
<DefaultPrinter cupom>
Info Cupom
DeviceURI file:///dev/null
State Idle
Type 4
Accepting Yes
Shared No
JobSheets none none
ErrorPolicy abort-job
</DefaultPrinter>
<Printer cupom-recusa>
Info Cupom que recusa
DeviceURI file:///dev/null
State Idle
Type 4
Accepting No
Shared No
JobSheets none none
ErrorPolicy abort-job
</Printer>
CONF
  chmod 0600 "$dir/printers.conf"
}

start() {
  local dir=$1 pid
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  if pid=$(running_pid "$dir") && [ -s "$dir/cups.env" ]; then
    cat "$dir/cups.env"
    return 0
  fi
  [ -x "$CUPSD" ] || { echo "no $CUPSD (Debian package cups-daemon)" >&2; return 1; }
  # What a server of this folder that is no more left behind (its jobs too).
  rm -rf "$dir/cups.env" "$dir/cups.sock" "$dir/spool" "$dir/cache" "$dir/state" "$dir/log" "$dir/ppd" \
    "$dir"/printers.conf*
  write_config "$dir"
  "$CUPSD" -f -c "$dir/cupsd.conf" -s "$dir/cups-files.conf" >>"$dir/log/cupsd.out" 2>&1 </dev/null &
  pid=$!
  echo "$pid" >"$dir/cupsd.pid"
  if [ -n "${QLX_CUPS_OWNER_PID:-}" ]; then
    # Ends the server when the owner ends; gone by itself once the server is.
    (
      while kill -0 "$QLX_CUPS_OWNER_PID" 2>/dev/null && kill -0 "$pid" 2>/dev/null; do sleep 0.5; done
      if ! kill -0 "$QLX_CUPS_OWNER_PID" 2>/dev/null; then
        stop "$dir"
        rm -rf -- "$dir"
      fi
    ) >/dev/null 2>&1 </dev/null &
  fi
  if ! await_ready "$pid" cupsd "$dir/log" test -S "$dir/cups.sock"; then
    kill -0 "$pid" 2>/dev/null || cat "$dir/log/cupsd.out" "$dir/log/error_log" >&2 2>/dev/null || true
    return 1
  fi
  printf 'CUPS_SERVER=%s\nQLX_CUPS_PID=%s\n' "$dir/cups.sock" "$pid" >"$dir/cups.env"
  cat "$dir/cups.env"
}

stop() {
  local dir=$1
  [ -d "$dir" ] || return 0
  dir=$(cd "$dir" && pwd)
  # Nothing of a throw-away server is worth its orderly shutdown, which takes
  # most of a second to save what no one reads again.
  stop_recorded "$dir/cupsd.pid" KILL "$CUPSD" "$dir/cupsd.conf"
  rm -f "$dir/cups.env" "$dir/cups.sock"
}

[ $# -eq 2 ] || usage
case "$1" in
  start) start "$2" ;;
  stop) stop "$2" ;;
  *) usage ;;
esac
