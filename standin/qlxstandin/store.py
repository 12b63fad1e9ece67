"""What the stand-in web service keeps between requests: one SQLite file in
the state directory. Each endpoint module brings the tables it needs (its
SCHEMA) and the rows a fresh store starts with (its DEFAULTS)."""

import contextlib
import re
import sqlite3
import threading

from .clock import yard_now

_IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


class StoreError(Exception):
    pass


class Store:
    def __init__(self, path, modules):
        self.path = path
        self.modules = modules
        self.lock = threading.RLock()
        self.db = sqlite3.connect(path, check_same_thread=False, isolation_level=None)
        self.db.row_factory = sqlite3.Row
        # The stamps of the tables (their defaults and updates) are the
        # yard's time; SQLite's yard_now() would give UTC.
        self.db.create_function("yard_now", 0, yard_now)
        self.db.execute("PRAGMA journal_mode=WAL")
        self._create()

    def _create(self):
        with self.lock:
            for module in self.modules:
                self.db.executescript(getattr(module, "SCHEMA", ""))
            for module in self.modules:
                for table, rows in getattr(module, "DEFAULTS", {}).items():
                    for row in rows:
                        self.insert(table, row, replace=False)

    def wipe(self):
        with self.lock:
            for table in self.tables():
                self.db.execute('DELETE FROM "%s"' % table)
            # A fresh store numbers new rows from its starting ones again.
            if self.db.execute("SELECT 1 FROM sqlite_master WHERE name = 'sqlite_sequence'").fetchone():
                self.db.execute("DELETE FROM sqlite_sequence")
            self._create()

    def tables(self):
        with self.lock:
            rows = self.db.execute(
                "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'").fetchall()
        return [r["name"] for r in rows]

    def columns(self, table):
        if table not in self.tables():
            raise StoreError("no table %r" % (table,))
        with self.lock:
            return [r["name"] for r in self.db.execute('PRAGMA table_info("%s")' % table)]

    def insert(self, table, row, replace=True):
        """Adds (or replaces, by the table's keys) one row given as a dict; the
        names are checked against the table, the values are bound."""
        known = self.columns(table)
        names = list(row.keys())
        for name in names:
            if not _IDENTIFIER.match(name) or name not in known:
                raise StoreError("table %s has no column %r" % (table, name))
        verb = "INSERT OR REPLACE" if replace else "INSERT OR IGNORE"
        sql = '%s INTO "%s" (%s) VALUES (%s)' % (
            verb, table, ", ".join('"%s"' % n for n in names), ", ".join("?" for _ in names))
        with self.lock:
            return self.db.execute(sql, [row[n] for n in names]).lastrowid

    def rows(self, table):
        self.columns(table)
        with self.lock:
            return [dict(r) for r in self.db.execute('SELECT * FROM "%s" ORDER BY rowid' % table)]

    @contextlib.contextmanager
    def transaction(self):
        """Several writes that stand or fall together."""
        with self.lock:
            self.db.execute("BEGIN")
            try:
                yield
            except BaseException:
                self.db.execute("ROLLBACK")
                raise
            self.db.execute("COMMIT")

    def query(self, sql, params=()):
        with self.lock:
            return [dict(r) for r in self.db.execute(sql, params)]

    def execute(self, sql, params=()):
        with self.lock:
            cursor = self.db.execute(sql, params)
            return cursor.lastrowid, cursor.rowcount
