#!/usr/bin/env bash
# Prepares a private Firebird server configuration in an empty folder: a
# copy of the installed configuration listening on PORT, with a security
# database of its own, owned by user firebird. scripts/firebird-server.sh
# then starts and stops a server on it with QLX_FB_HOME=HOME QLX_FB_PORT=PORT,
# leaving the machine's shared server alone. Needs root.
#   private_firebird_home.sh HOME PORT
set -euo pipefail

home="$1"
port="$2"

cp /etc/firebird/3.0/{databases.conf,fbintl.conf,fbtrace.conf,firebird.conf,plugins.conf} "$home/"
printf '\nRemoteServicePort = %s\nSecurityDatabase = %s/security3.fdb\n' "$port" "$home" >>"$home/firebird.conf"
sed -i "s#^security.db = .*#security.db = $home/security3.fdb#" "$home/databases.conf"
ln -s /usr/lib/x86_64-linux-gnu/firebird/3.0/firebird.msg "$home/firebird.msg"
# The character sets (WIN1252 among them) live in the intl module, which the
# server loads from its root as intl/fbintl: a link to the installed folder
# finds the file once and then fails on the name without its suffix.
mkdir "$home/intl"
ln -s /usr/lib/x86_64-linux-gnu/firebird/3.0/intl/fbintl.conf "$home/intl/fbintl.conf"
cp /usr/lib/x86_64-linux-gnu/firebird/3.0/intl/libfbintl.so "$home/intl/fbintl"
mkdir "$home/run"
(
  export FIREBIRD="$home" FIREBIRD_LOCK="$home/run" LANG=C
  echo "CREATE DATABASE '$home/security3.fdb';" | isql-fb -q
  isql-fb -q -user SYSDBA -i /usr/share/firebird/3.0/security.sql "$home/security3.fdb"
) >/dev/null
chown -R firebird:firebird "$home"
chmod 755 "$home"
