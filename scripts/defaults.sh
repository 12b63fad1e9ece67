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
