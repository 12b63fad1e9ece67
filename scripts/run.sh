#!/usr/bin/env bash
# Sets up and runs the program on a demo yard: installs what is missing,
# builds the optimised program, creates the demo database as an embedded
# Firebird file (no server needed), starts the stand-in of the central web
# service on loopback and starts the program with a station INI file of its
# own. Everything the demo writes stays under .run/ in the checkout.
#
# The first start shows the first-run panel (the station has no identity
# yet): leave "Host" empty, type the database file printed below into
# "Arquivo" and press "Iniciar configuração"; then log in as
# operador@demo.vort / demo123. Later starts go straight to the login.
#
# Idempotent; run as root or with sudo. "--fresh" recreates the demo
# database, forgets the station (first run again) and empties the stand-in
# service's store. While the demo's program runs, a second start changes
# nothing and says so.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-run"
# QLX_RUN_STATE moves what the demo writes elsewhere, and QLX_RUN_PROGRAM
# runs a program already built instead of building one (the suite starts the
# demo so, with the program of its own build).
state="${QLX_RUN_STATE:-$root/.run}"
program="${QLX_RUN_PROGRAM:-$build/src/vortqlx}"
demo="$state/demo"
standin_state="$state/standin"
PY=/usr/bin/python3

fresh=0
if [ "${1:-}" = "--fresh" ]; then fresh=1; shift; fi

# The program runs once per user on a machine (it holds a lock named after
# itself); a second start of the demo would refuse to run only after it had
# restarted the stand-ins and rewritten the station file under the running
# copy. So nothing is touched while the program holds that lock.
program_lock="${XDG_RUNTIME_DIR:-}"
[ -n "$program_lock" ] && [ -d "$program_lock" ] || program_lock="${TMPDIR:-/tmp}"
program_lock="$program_lock/vortqlx-$(id -u).lock"
if [ -e "$program_lock" ] && ! flock -n "$program_lock" true 2>/dev/null; then
  echo "O programa já está em execução (a demonstração já foi iniciada): nada foi alterado." >&2
  exit 1
fi

bash "$root/scripts/install-deps.sh"
if [ -z "${QLX_RUN_PROGRAM:-}" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQLX_BUILD_TESTS=OFF >/dev/null
  cmake --build "$build" -j "$(nproc)"
fi

mkdir -p "$demo"
ini="$demo/vortqlx.ini"
# A fresh demo starts its stand-in service over too: the service and the
# new database then agree on every row again.
if [ "$fresh" = 1 ]; then rm -f "$ini" "$standin_state"/standin.sqlite*; fi
if [ "$fresh" = 1 ] || [ ! -f "$demo/yard.fdb" ]; then
  "$root/scripts/create-db.sh" --force --demo "$demo/yard.fdb"
fi
# A station without identity: the program starts on its first-run panel.
if [ ! -f "$ini" ]; then
  printf '[Preferences]\nsyncOnStart=0\n' >"$ini"
fi

# The stand-in web service ends together with the program (this shell's
# process becomes the program below, so its pid is the program's).
export QLX_STANDIN_OWNER_PID=$$
"$root/scripts/standin.sh" start "$standin_state" >/dev/null
# shellcheck disable=SC1091
. "$standin_state/ports.env"

# The station talks to the stand-in: its [WebService] section is replaced
# by the stand-in's settings of this start (the ports change every time).
tmp="$ini.tmp"
awk 'BEGIN { skip = 0 }
     /^[[:space:]]*\[/ { skip = (tolower($0) ~ /^[[:space:]]*\[webservice\][[:space:]]*$/) }
     !skip { print }' "$ini" >"$tmp"
{ echo; cat "$STANDIN_INI_FRAGMENT"; } >>"$tmp"
mv "$tmp" "$ini"

# The stand-in knows the demo unit's users, so the login's web fallback
# and the password mail have someone to answer for, and a day of data for
# the synchronisation to bring.
"$PY" - "$STANDIN_CONTROL_PORT" <<'PY'
import json, sys, urllib.request
users = [
    {"id_usuario_unidade": 1, "id_unidade": 12, "ds_email": "operador@demo.vort", "ds_senha": "demo123",
     "nm_usuario": "Operador Demo"},
    {"id_usuario_unidade": 2, "id_unidade": 12, "ds_email": "gerente@demo.vort", "ds_senha": "demo123",
     "nm_usuario": "Gerente Demo"},
]
# Day data for F5: a city, a load class and a movement weighed today at the
# unit's other station (database 2), with its class, payment and service.
import datetime
today = datetime.date.today().isoformat()
at = today + " 07:30:00"
movement = [2, 1, 9001, 0, 3, 2, "Marcos Vinícius Prado", today + " 07:00:00", at, "14200", "5100", "9100",
            "", "Campinas/SP", "0", "", 1, 1, "", 1, today + " 07:00:00", at,
            {"CLASS": [[90011, 1, "1"]], "PAGTO": [[90012, 1, "410.00"]], "SERV": [[90013, 1, "1", "9.1", "410.00"]]}]
day_rows = [
    {"id_linha": 1, "tipo": "CIDADES", "dt_update": today + " 06:00:00", "linha": json.dumps([999001, 35, "Hortolândia"])},
    {"id_linha": 2, "tipo": "CLASSCARGAS", "dt_update": today + " 06:10:00",
     "linha": json.dumps([7, "Classe A - Solo", 1, today + " 06:10:00", today + " 06:10:00"])},
    {"id_linha": 3, "tipo": "MOVTOCARS", "dt_update": at, "linha": json.dumps(movement)},
]
request = urllib.request.Request("http://127.0.0.1:%s/seed" % sys.argv[1],
                                 data=json.dumps({"tables": {"usuarios": users, "dia_linhas": day_rows}}).encode("utf-8"),
                                 method="POST")
urllib.request.urlopen(request, timeout=10).read()
PY

# The stand-in scale on a pseudo-terminal (standin/README.md), ending with
# the program too, answering a loaded truck's weight unless
# .run/scale/answer.json says otherwise. A station without scale settings
# weighs from it and previews its tickets; settings made in the program are
# kept.
scale_state="$state/scale"
mkdir -p "$scale_state"
rm -f "$scale_state/scale.env"
"$PY" "$root/standin/scale.py" --state "$scale_state" --owner-pid $$ --weight 18750 >/dev/null 2>&1 &
for _ in $(seq 1 100); do [ -f "$scale_state/scale.env" ] && break; sleep 0.1; done
if ! grep -qi '^[[:space:]]*\[BalConfig\]' "$ini"; then
  printf '\n[BalConfig]\nmodoLanMov=1\nidxBalanca=16\nedp_idModule=%s\nedp_idPort=\n' "$scale_state/tty.app" >>"$ini"
fi
if ! grep -qi '^[[:space:]]*\[Parametros\]' "$ini"; then
  printf '\n[Parametros]\nNM_PRINTER_CUPOM=Visualizar na tela\n' >>"$ini"
fi

# The stand-in SMTP server receives the period export's e-mail ("Relatórios",
# "XLSMOV001", "Enviar..."); it ends with the program and keeps each message
# it accepts as .run/smtp/mail-N.eml. The station's e-mail settings point at
# it at every start (its port changes); the other settings are filled once
# and kept when changed in the program.
smtp_state="$state/smtp"
mkdir -p "$smtp_state"
rm -f "$smtp_state/port.env"
"$PY" "$root/standin/smtp_standin.py" --state "$smtp_state" --owner-pid $$ >"$smtp_state/port.env" 2>/dev/null &
for _ in $(seq 1 100); do grep -q '^PORT=' "$smtp_state/port.env" 2>/dev/null && break; sleep 0.1; done
smtp_port="$(sed -n 's/^PORT=//p' "$smtp_state/port.env")"
if [ -n "$smtp_port" ]; then
  # shellcheck disable=SC1091
  . "$root/scripts/defaults.sh"
  mail_sql="$(mktemp)"
  {
    echo "SET NAMES UTF8;"
    echo "CONNECT '$demo/yard.fdb';"
    echo "UPDATE OR INSERT INTO PARAMETRO (ID_PARAMETRO, DS_PARAMETRO) VALUES ('sorSMTPhost', '127.0.0.1') MATCHING (ID_PARAMETRO);"
    echo "UPDATE OR INSERT INTO PARAMETRO (ID_PARAMETRO, DS_PARAMETRO) VALUES ('sorSMTPPort', '$smtp_port') MATCHING (ID_PARAMETRO);"
    while IFS='|' read -r key value; do
      echo "MERGE INTO PARAMETRO P USING (SELECT '$key' AS K FROM RDB\$DATABASE) S ON P.ID_PARAMETRO = S.K"
      echo "  WHEN NOT MATCHED THEN INSERT (ID_PARAMETRO, DS_PARAMETRO) VALUES (S.K, '$value');"
    done <<'MAIL'
sorREM|balanca@demo.vort
sorPASS|demo-smtp
sorREMShow|Pátio Demo Campinas
sorTO|gerente@demo.vort
sorCC|escritorio@demo.vort
sorSUBJ|Movimentação do período {PERIODO}
sorBODY|<p>Segue a movimentação de veículos do período {PERIODO}.</p>
MAIL
    echo "COMMIT;"
  } >"$mail_sql"
  if isql="$(qlx_isql 2>/dev/null)"; then
    qlx_run_isql "$isql" "$mail_sql" >/dev/null 2>&1 || echo "e-mail settings of the demo not set" >&2
  fi
  rm -f "$mail_sql"
fi

if ! grep -qi '^[[:space:]]*ID_UNIDADE_ESTACAO[[:space:]]*=' "$ini"; then
  cat <<EOF
Primeira execução: deixe "Host" vazio e informe em "Arquivo":
  $demo/yard.fdb
Depois entre com operador@demo.vort / demo123.
EOF
fi

# Without a display the windows are drawn offscreen.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
# The program keeps its scale log (BalLog.txt) in its working folder: the
# demo's folder, not the checkout.
cd "$demo"
exec "$program" --ini "$ini" "$@"
