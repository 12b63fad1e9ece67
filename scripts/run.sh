#!/usr/bin/env bash
# Sets up and runs the program on a demo yard: installs what is missing,
# builds the optimised program, creates the demo database as an embedded
# Firebird file (no server needed) and a station INI file for it, and starts
# the program. Everything the demo writes stays under .run/ in the checkout.
# Idempotent; run as root or with sudo. "--fresh" recreates the demo database.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-run"
demo="$root/.run/demo"

fresh=0
if [ "${1:-}" = "--fresh" ]; then fresh=1; shift; fi

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQLX_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

mkdir -p "$demo"
if [ "$fresh" = 1 ] || [ ! -f "$demo/yard.fdb" ]; then
  "$root/scripts/create-db.sh" --force --demo "$demo/yard.fdb"
fi

ini="$demo/vortqlx.ini"
if [ ! -f "$ini" ]; then
  cat >"$ini" <<INI
[Database]
HostDB=
PathDB=$demo/yard.fdb

[InfoDispositivo]
ID_UNIDADE_ESTACAO=1
INI
fi

# Without a display the windows are drawn offscreen.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM=offscreen
fi
exec "$build/src/vortqlx" --ini "$ini" "$@"
