#!/usr/bin/env bash
# A second scripts/run.sh while the demo runs changes nothing of the running
# demo: its station file, its stand-ins (web service, scale, SMTP) and the
# SMTP port its database names stay as they were, the second start says the
# demo already runs and fails, and the first demo's mail still goes through.
# Everything lives in a folder of the test's own, the program's single-instance
# lock included (a private XDG_RUNTIME_DIR).
#   demo_second_start_test.sh SOURCE_DIR PROGRAM
set -euo pipefail

root="$1"
program="$2"
PY=/usr/bin/python3
work=$(mktemp -d /tmp/qlx-demo2.XXXXXX)
mkdir -m 700 "$work/xdg"
export XDG_RUNTIME_DIR="$work/xdg" QLX_RUN_STATE="$work/run" QLX_RUN_PROGRAM="$program"
export QT_QPA_PLATFORM=offscreen
unset DISPLAY WAYLAND_DISPLAY
lock="$XDG_RUNTIME_DIR/vortqlx-$(id -u).lock"

first=""
cleanup() {
  if [ -n "$first" ] && kill -0 "$first" 2>/dev/null; then
    kill "$first" 2>/dev/null || true
    wait "$first" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAILED: $*" >&2
  echo "--- first start:" >&2
  cat "$work/first.log" >&2 || true
  exit 1
}

bash "$root/scripts/run.sh" >"$work/first.log" 2>&1 &
first=$!

# The demo runs once its program holds its lock (the stand-ins are up by
# then) and has written its version into the station file, the last thing
# its start writes there.
started() {
  [ -e "$lock" ] && ! flock -n "$lock" true 2>/dev/null \
    && grep -q '^vAtual=' "$QLX_RUN_STATE/demo/vortqlx.ini" 2>/dev/null
}
for _ in $(seq 1 600); do
  kill -0 "$first" 2>/dev/null || fail "the first start ended"
  started && break
  sleep 0.1
done
started || fail "the first demo never started"

# What the running demo stands on.
snapshot() {
  local f
  for f in demo/vortqlx.ini standin/ports.env smtp/port.env scale/scale.env; do
    echo "== $f"
    cat "$QLX_RUN_STATE/$f"
  done
  echo "== processes"
  pgrep -f -- "$QLX_RUN_STATE" | sort
}
before=$(snapshot)

set +e
bash "$root/scripts/run.sh" >"$work/second.log" 2>&1
rc=$?
set -e
[ "$rc" -ne 0 ] || fail "the second start succeeded"
grep -q "já está em execução" "$work/second.log" || { cat "$work/second.log" >&2; fail "the second start did not say the demo runs"; }
kill -0 "$first" 2>/dev/null || fail "the first demo ended"
after=$(snapshot)
[ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after") >&2; fail "the second start changed the running demo"; }

# The running demo's mail: to the SMTP server and port its database names.
. "$root/scripts/defaults.sh"
isql=$(qlx_isql)
query=$(mktemp "$work/q.XXXXXX")
printf "SET HEADING OFF;\nCONNECT '%s';\nSELECT DS_PARAMETRO FROM PARAMETRO WHERE ID_PARAMETRO = 'sorSMTPPort';\n" \
  "$QLX_RUN_STATE/demo/yard.fdb" >"$query"
port=$(qlx_run_isql "$isql" "$query" | tr -d '[:space:]')
[ "$port" = "$(sed -n 's/^PORT=//p' "$QLX_RUN_STATE/smtp/port.env")" ] || fail "the database names SMTP port '$port'"
"$PY" - "$port" <<'PY'
import smtplib, sys
with smtplib.SMTP("127.0.0.1", int(sys.argv[1]), timeout=30) as smtp:
    smtp.sendmail("balanca@demo.vort", ["gerente@demo.vort"],
                  b"Subject: Movimentacao do periodo\r\n\r\nSegue a movimentacao.\r\n")
PY
ls "$QLX_RUN_STATE"/smtp/mail-*.eml >/dev/null 2>&1 || fail "the first demo's SMTP server kept no mail"
echo "second start left the running demo alone"
