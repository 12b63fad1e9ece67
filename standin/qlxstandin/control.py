"""The control channel: plain HTTP with JSON bodies on a loopback port of
its own, for tests and the demo to script replies, seed the store, read
what the store holds and what the web service received, and switch the
file server's refused-login mode."""

import json
import os
import shutil
import urllib.parse

from . import clock
from .router import json_reply
from .store import StoreError


class Control:
    def __init__(self, router, store, file_server):
        self.router = router
        self.store = store
        self.file_server = file_server
        self.commands = {
            ("GET", "/health"): self.health,
            ("POST", "/reset"): self.reset,
            ("POST", "/script"): self.script,
            ("GET", "/requests"): self.requests,
            ("POST", "/requests/clear"): self.clear_requests,
            ("POST", "/seed"): self.seed,
            ("GET", "/ftp"): self.ftp_state,
            ("POST", "/ftp"): self.ftp,
            ("POST", "/clock"): self.set_clock,
        }

    def dispatch(self, request):
        try:
            if request.method == "GET" and request.path.startswith("/store/"):
                return json_reply({"rows": self.store.rows(request.path[len("/store/"):])})
            command = self.commands.get((request.method, request.path))
            if command is None:
                return json_reply({"error": "no such command"}, 404)
            body = json.loads(request.body.decode("utf-8")) if request.body.strip() else {}
            if not isinstance(body, dict):
                raise ValueError("the body is a JSON object")
            return json_reply(command(body, request))
        except (ValueError, TypeError, KeyError, StoreError) as exc:
            return json_reply({"error": str(exc)}, 400)

    def health(self, body, request):
        return {"ok": True}

    def reset(self, body, request):
        self.router.reset()
        self.file_server.switches.refuse_login = False
        clock.fix(None)
        if body.get("store"):
            self.store.wipe()
            self._empty_ftp_root()
        return {"ok": True}

    def _empty_ftp_root(self):
        for entry in os.scandir(self.file_server.root):
            if entry.is_dir(follow_symlinks=False):
                shutil.rmtree(entry.path)
            else:
                os.remove(entry.path)

    def script(self, body, request):
        replies = body.get("replies", [])
        if not isinstance(replies, list):
            raise ValueError("replies is a list")
        self.router.script(body["path"], replies, bool(body.get("repeat", False)))
        return {"ok": True}

    def requests(self, body, request):
        paths = urllib.parse.parse_qs(request.query).get("path")
        return {"requests": self.router.received(paths[0] if paths else None)}

    def clear_requests(self, body, request):
        self.router.clear_requests()
        return {"ok": True}

    def seed(self, body, request):
        tables = body.get("tables", {})
        if not isinstance(tables, dict):
            raise ValueError("tables is an object of lists of rows")
        ids = {}
        with self.store.transaction():
            for table, rows in tables.items():
                ids[table] = [self.store.insert(table, row) for row in rows]
        return {"ok": True, "ids": ids}

    def ftp_state(self, body, request):
        return {"root": self.file_server.root, "refuse_login": self.file_server.switches.refuse_login}

    def set_clock(self, body, request):
        clock.fix(body.get("now"))
        return {"now": clock.fixed()}

    def ftp(self, body, request):
        self.file_server.switches.refuse_login = bool(body.get("refuse_login", False))
        return self.ftp_state(body, request)
