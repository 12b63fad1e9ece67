"""Stand-ins for the outside peers of the yard application, on 127.0.0.1.

    /usr/bin/python3 standin/standin.py --state DIR [--owner-pid PID]

DIR must already hold the certificate authority and the server certificate
(ca.pem, server.pem, server.key; scripts/standin.sh makes them). The
listeners take free ports; once all of them answer, the file ports.env
(shell assignments) and the INI fragment webservice.ini appear in DIR.
With --owner-pid the stand-ins end when that process is gone, so a test run
that dies leaves nothing behind. SIGTERM ends them.
"""

import argparse
import logging
import os
import secrets
import signal
import sys
import threading

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from qlxstandin.control import Control  # noqa: E402
from qlxstandin.endpoints import MODULES  # noqa: E402
from qlxstandin.ftp import FileServer  # noqa: E402
from qlxstandin.listeners import http_listener, https_listener, tls_context  # noqa: E402
from qlxstandin.router import Router  # noqa: E402
from qlxstandin.store import Store  # noqa: E402

FTP_USER = "kelt71"


def _write_private(path, text):
    """Writes a file readable by its owner only, replacing it in one step."""
    tmp = path + ".tmp"
    fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    with os.fdopen(fd, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)


def _ftp_password(state):
    # Each state directory has an account password of its own, kept across restarts.
    path = os.path.join(state, "ftp.secret")
    if not os.path.exists(path):
        _write_private(path, secrets.token_urlsafe(18))
    with open(path, encoding="utf-8") as f:
        return f.read().strip()


def _owner_watch(pid, stop):
    while not stop.wait(0.5):
        try:
            os.kill(pid, 0)
        except ProcessLookupError:
            stop.set()
        except PermissionError:
            pass


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--state", required=True)
    parser.add_argument("--owner-pid", type=int, default=0)
    args = parser.parse_args()
    state = os.path.abspath(args.state)

    logging.basicConfig(filename=os.path.join(state, "standin.log"), level=logging.INFO,
                        format="%(asctime)s %(threadName)s %(message)s")

    ftp_root = os.path.join(state, "ftp")
    os.makedirs(ftp_root, exist_ok=True)
    store = Store(os.path.join(state, "standin.sqlite"), MODULES)
    router = Router(store)
    for module in MODULES:
        for route in getattr(module, "ROUTES", []):
            router.add(route)

    password = _ftp_password(state)
    file_server = FileServer(ftp_root, FTP_USER, password)
    control = Control(router, store, file_server)

    context = tls_context(os.path.join(state, "server.pem"), os.path.join(state, "server.key"))
    ws = https_listener("ws", router.dispatch, context)
    cep = http_listener("cep", router.dispatch)
    ctl = http_listener("control", control.dispatch)
    for listener in (ws, cep, ctl):
        listener.start()
    file_server.start()

    ca_file = os.path.join(state, "ca.pem")
    fragment = os.path.join(state, "webservice.ini")
    _write_private(fragment, "\n".join([
        "[WebService]",
        "UrlBase=https://127.0.0.1:%d/ws/" % ws.port,
        "UrlProbe=https://127.0.0.1:%d/" % ws.port,
        "FtpHost=127.0.0.1:%d" % file_server.port,
        "FtpUser=%s" % FTP_USER,
        "FtpPassword=%s" % password,
        "UrlCep=http://127.0.0.1:%d/" % cep.port,
        "CaFile=%s" % ca_file,
        "",
    ]))
    _write_private(os.path.join(state, "ports.env"), "\n".join([
        "STANDIN_PID=%d" % os.getpid(),
        "STANDIN_WS_PORT=%d" % ws.port,
        "STANDIN_CEP_PORT=%d" % cep.port,
        "STANDIN_CONTROL_PORT=%d" % ctl.port,
        "STANDIN_FTP_PORT=%d" % file_server.port,
        "STANDIN_FTP_ROOT=%s" % ftp_root,
        "STANDIN_CA_FILE=%s" % ca_file,
        "STANDIN_INI_FRAGMENT=%s" % fragment,
        "",
    ]))
    logging.getLogger("standin").info("ready: ws %d, cep %d, control %d, ftp %d",
                                      ws.port, cep.port, ctl.port, file_server.port)

    stop = threading.Event()
    signal.signal(signal.SIGTERM, lambda *_: stop.set())
    signal.signal(signal.SIGINT, lambda *_: stop.set())
    if args.owner_pid:
        threading.Thread(target=_owner_watch, args=(args.owner_pid, stop), daemon=True).start()
    while not stop.wait(0.2):
        pass
    # Every write of the store is already committed; nothing else needs an
    # orderly end, and the listeners' threads would only slow it down.
    logging.getLogger("standin").info("stopped")
    logging.shutdown()
    os._exit(0)


if __name__ == "__main__":
    main()
