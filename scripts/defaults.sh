# Values shared by the project's scripts. The database password is the
# station's historic default; the program reads it from its INI file
# (section "Database", key "PassDB") and falls back to this same value.
QLX_DB_USER_DEFAULT="SYSDBA"
QLX_DB_PASSWORD_DEFAULT="Qn7Rk59217w"

# The isql of the Firebird tools, or a message and a failure when it is missing.
qlx_isql() {
  command -v isql-fb || command -v isql || {
    echo "isql-fb not found (package firebird3.0-utils)" >&2
    return 1
  }
}

# isql running a script file as the scripts' database user: the user and
# password reach it through ISC_USER / ISC_PASSWORD, never through its command
# line.   qlx_run_isql ISQL SCRIPT [MORE ISQL ARGUMENTS...]
qlx_run_isql() {
  local isql="$1" script="$2"
  shift 2
  ISC_USER="$QLX_DB_USER_DEFAULT" ISC_PASSWORD="$QLX_DB_PASSWORD_DEFAULT" \
    "$isql" -q -input "$script" "$@" </dev/null
}
