#!/usr/bin/env bash
# Brings an existing station database up to db/schema.sql by running
# db/upgrade.sql on it (indexes and keys added since the database was made).
#
#   upgrade-db.sh [--host HOST] PATH
#
#   PATH      the database file
#   --host    reach it through the Firebird server at HOST; without it the
#             embedded engine opens the file as the calling user
#
# Safe to run again: what is already there is left alone. Run it with the
# program closed on every workstation of the database. The user and password
# come from defaults.sh and reach isql through ISC_USER / ISC_PASSWORD.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/.." && pwd)"
# shellcheck source=scripts/defaults.sh
. "$here/defaults.sh"

usage() {
  echo "usage: $(basename "$0") [--host HOST] PATH" >&2
  exit 2
}

host=""
path=""
while [ $# -gt 0 ]; do
  case "$1" in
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
[ -r "$root/db/upgrade.sql" ] || { echo "missing $root/db/upgrade.sql" >&2; exit 1; }

if [ -z "$host" ]; then
  path="$(realpath -m -- "$path")"
  [ -e "$path" ] || { echo "no database file: $path" >&2; exit 1; }
  target="$path"
else
  target="$host:$path"
fi

output="$(mktemp)"
trap 'rm -f "$output"' EXIT

status=0
qlx_run_isql "$isql" "$root/db/upgrade.sql" -bail "$target" >"$output" 2>&1 || status=$?

if [ "$status" -ne 0 ] || grep -q -E "Statement failed|SQLSTATE" "$output"; then
  cat "$output" >&2
  echo "database not upgraded: $target" >&2
  exit 1
fi
echo "upgraded $target"
