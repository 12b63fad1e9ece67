#!/usr/bin/python3
"""SMTP stand-in on 127.0.0.1 (standard library only).

Keeps every accepted message as <state>/mail-N.eml with its envelope in
<state>/mail-N.json, and counts the connections it took, one line each in
<state>/sessions.log. Can require a login, refuse it, close the first
connections before its greeting, drop the connection after the data, or offer
STARTTLS with a given certificate. Prints
"PORT=<n>" on its first line of output once it listens. Never writes
passwords anywhere.
"""
import argparse
import base64
import json
import os
import socket
import socketserver
import ssl
import sys
import threading
import time

COUNTER = [0]
SESSIONS = [0]
LOCK = threading.Lock()


class Session(socketserver.StreamRequestHandler):
    def reply(self, line):
        self.wfile.write((line + "\r\n").encode("ascii"))
        self.wfile.flush()

    def readline(self):
        line = self.rfile.readline(100000)
        if not line:
            raise ConnectionError("closed")
        return line.decode("utf-8", "replace").rstrip("\r\n")

    def check_login(self, user, password):
        opts = self.server.opts
        if opts.refuse_login:
            return False
        if opts.login:
            want_user, _, want_pass = opts.login.partition(":")
            return user == want_user and password == want_pass
        return True

    def handle(self):
        opts = self.server.opts
        tls = False
        authed = False
        mail_from = None
        rcpts = []
        with LOCK:
            SESSIONS[0] += 1
            session = SESSIONS[0]
            with open(os.path.join(opts.state, "sessions.log"), "a") as f:
                f.write("%d\n" % session)
        if session <= opts.close_first:
            return
        self.reply("220 standin ESMTP")
        try:
            while True:
                line = self.readline()
                verb = line.split(" ", 1)[0].upper()
                arg = line[len(verb):].strip()
                if verb in ("EHLO", "HELO"):
                    lines = ["standin"]
                    if opts.starttls and not tls:
                        lines.append("STARTTLS")
                    if opts.login or opts.refuse_login:
                        lines.append("AUTH PLAIN LOGIN")
                    lines.append("8BITMIME")
                    for i, text in enumerate(lines):
                        self.reply(("250 " if i == len(lines) - 1 else "250-") + text)
                elif verb == "STARTTLS" and opts.starttls and not tls:
                    self.reply("220 go ahead")
                    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
                    ctx.load_cert_chain(opts.starttls[0], opts.starttls[1])
                    conn = ctx.wrap_socket(self.connection, server_side=True)
                    self.connection = conn
                    self.rfile = conn.makefile("rb")
                    self.wfile = conn.makefile("wb")
                    tls = True
                elif verb == "AUTH":
                    parts = arg.split()
                    mech = parts[0].upper() if parts else ""
                    if mech == "PLAIN":
                        data = parts[1] if len(parts) > 1 else None
                        if data is None:
                            self.reply("334 ")
                            data = self.readline()
                        fields = base64.b64decode(data).split(b"\0")
                        user, password = fields[1].decode(), fields[2].decode()
                    elif mech == "LOGIN":
                        if len(parts) > 1:
                            user = base64.b64decode(parts[1]).decode()
                        else:
                            self.reply("334 VXNlcm5hbWU6")
                            user = base64.b64decode(self.readline()).decode()
                        self.reply("334 UGFzc3dvcmQ6")
                        password = base64.b64decode(self.readline()).decode()
                    else:
                        self.reply("504 unknown mechanism")
                        continue
                    if self.check_login(user, password):
                        authed = True
                        self.reply("235 ok")
                    else:
                        self.reply("535 authentication failed")
                elif verb == "MAIL":
                    if (opts.login or opts.refuse_login) and not authed:
                        self.reply("530 authentication required")
                        continue
                    mail_from = arg.split(":", 1)[1].strip()
                    rcpts = []
                    self.reply("250 ok")
                elif verb == "RCPT":
                    rcpts.append(arg.split(":", 1)[1].strip())
                    self.reply("250 ok")
                elif verb == "DATA":
                    self.reply("354 end with .")
                    chunks = []
                    while True:
                        raw = self.rfile.readline(1000000)
                        if not raw:
                            raise ConnectionError("closed")
                        if raw in (b".\r\n", b".\n"):
                            break
                        if raw.startswith(b".."):
                            raw = raw[1:]
                        chunks.append(raw)
                    if opts.drop:
                        self.connection.close()
                        return
                    with LOCK:
                        COUNTER[0] += 1
                        n = COUNTER[0]
                    base = os.path.join(opts.state, "mail-%d" % n)
                    with open(base + ".eml", "wb") as f:
                        f.write(b"".join(chunks))
                    with open(base + ".json", "w") as f:
                        json.dump({"from": mail_from, "rcpt": rcpts, "tls": tls, "auth": authed}, f)
                    self.reply("250 queued as %d" % n)
                elif verb == "RSET":
                    mail_from, rcpts = None, []
                    self.reply("250 ok")
                elif verb == "NOOP":
                    self.reply("250 ok")
                elif verb == "QUIT":
                    self.reply("221 bye")
                    return
                else:
                    self.reply("502 not implemented")
        except (ConnectionError, ssl.SSLError, OSError, ValueError, IndexError):
            return


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def watch_owner(pid):
    while True:
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            os._exit(0)
        except PermissionError:
            pass
        time.sleep(1)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--state", required=True)
    parser.add_argument("--login", help="user:password the server requires")
    parser.add_argument("--refuse-login", action="store_true")
    parser.add_argument("--drop", action="store_true", help="close the connection instead of accepting the data")
    parser.add_argument("--close-first", type=int, default=0, metavar="N",
                        help="close the first N connections before the greeting")
    parser.add_argument("--starttls", nargs=2, metavar=("CERT", "KEY"))
    parser.add_argument("--owner-pid", type=int, default=0, help="end when this process has ended")
    opts = parser.parse_args()
    server = Server(("127.0.0.1", 0), Session)
    server.opts = opts
    sys.stdout.write("PORT=%d\n" % server.server_address[1])
    sys.stdout.flush()
    if opts.owner_pid:
        # The demo's program: its standard input is not ours to watch.
        threading.Thread(target=watch_owner, args=(opts.owner_pid,), daemon=True).start()
    else:
        # Ends with its parent: stdin closes when the test process goes away.
        threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
