# Values shared by the project's scripts. The database password is the
# station's historic default; the program reads it from its INI file
# (section "Database", key "PassDB") and falls back to this same value.
QLX_DB_USER_DEFAULT="SYSDBA"
QLX_DB_PASSWORD_DEFAULT="Qn7Rk59217w"
