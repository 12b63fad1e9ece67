#!/usr/bin/env bash
# Creates a station database from the SQL under db/.
#
#   create-db.sh [--force] [--demo] [--host HOST] PATH
#
#   PATH      the database file; its folder is created when missing
#   --host    create it through the Firebird server at HOST (the server's
#             own user then owns the file); without it the embedded engine
#             creates it as the calling user
#   --demo    also load db/demo.sql (users, clients, vehicles, movements)
#   --force   replace an existing file instead of refusing
#
# The user and password come from defaults.sh and reach isql through
# ISC_USER / ISC_PASSWORD, never through its command line. Everything runs
# in one isql session that stops at the first failing statement.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
# shellcheck source=scripts/defaults.sh
. "$here/defaults.sh"

usage() {
  echo "usage: $(basename "$0") [--force] [--demo] [--host HOST] PATH" >&2
  exit 2
}

force=0
demo=0
host=""
path=""
while [ $# -gt 0 ]; do
  case "$1" in
    --force) force=1 ;;
    --demo) demo=1 ;;
    --host)
      if [ $# -lt 2 ] || [ -z "$2" ]; then usage; fi
      host="$2"
      shift
      ;;
    --host=*) host="${1#--host=}"; [ -n "$host" ] || usage ;;
    --help|-h) usage ;;
    --) shift; [ $# -eq 1 ] || usage; path="$1"; break ;;
    -*) echo "unknown option: $1" >&2; usage ;;
    *) [ -z "$path" ] || usage; path="$1" ;;
  esac
  shift
done
[ -n "$path" ] || usage

isql="$(qlx_isql)" || exit 1

for f in schema.sql reference.sql demo.sql; do
  [ -r "$root/db/$f" ] || { echo "missing $root/db/$f" >&2; exit 1; }
done

path="$(realpath -m -- "$path")"
folder="$(dirname -- "$path")"

# Only a server on this machine writes to a folder we can see and prepare.
local_server=0
case "$host" in
  "") ;;
  localhost|127.0.0.1|::1|"${HOSTNAME:-localhost}") local_server=1 ;;
esac

if [ -e "$path" ]; then
  if [ "$force" -ne 1 ]; then
    echo "database file already exists: $path (use --force to replace it)" >&2
    exit 1
  fi
  rm -f -- "$path"
fi

if [ ! -d "$folder" ]; then
  mkdir -p -- "$folder"
  # The server creates the file as its own user, which must be able to write
  # to a folder made here.
  if [ "$local_server" -eq 1 ] && [ "$(id -u)" -eq 0 ] && id firebird >/dev/null 2>&1; then
    chown firebird:firebird "$folder"
  fi
fi

# Text that goes inside an SQL string literal.
sql_quote() {
  printf "%s" "${1//\'/\'\'}"
}

target="$path"
[ -z "$host" ] || target="$host:$path"

run_isql() {
  qlx_run_isql "$isql" "$1" -bail >"$2" 2>&1
}

script="$(mktemp)"
output="$(mktemp)"
trap 'rm -f "$script" "$output"' EXIT

# A remote server's file is out of sight here: with --force, drop it through
# the server; a file that is not there makes the drop fail, which is fine.
if [ -n "$host" ] && [ "$local_server" -eq 0 ] && [ "$force" -eq 1 ]; then
  echo "CONNECT '$(sql_quote "$target")'; DROP DATABASE;" >"$script"
  run_isql "$script" "$output" || true
fi

# The SQL files are UTF-8; a UTF8 connection lets the engine turn their
# accented text into the database's WIN1252.
{
  echo "SET NAMES UTF8;"
  echo "SET SQL DIALECT 3;"
  echo "CREATE DATABASE '$(sql_quote "$target")' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;"
  echo "INPUT '$(sql_quote "$root/db/schema.sql")';"
  echo "INPUT '$(sql_quote "$root/db/reference.sql")';"
  if [ "$demo" -eq 1 ]; then
    echo "INPUT '$(sql_quote "$root/db/demo.sql")';"
  fi
  echo "COMMIT;"
} >"$script"

status=0
run_isql "$script" "$output" || status=$?

if [ "$status" -ne 0 ] || grep -q -E "Statement failed|SQLSTATE|Use CONNECT or CREATE DATABASE" "$output"; then
  cat "$output" >&2
  echo "database not created: $target" >&2
  # A half-built file must not pass for a good one on the next run.
  if [ -z "$host" ] || [ "$local_server" -eq 1 ]; then
    rm -f -- "$path"
  fi
  exit 1
fi

what="schema and reference rows"
[ "$demo" -eq 0 ] || what="schema, reference rows and demo yard"
echo "created $target ($what)"
