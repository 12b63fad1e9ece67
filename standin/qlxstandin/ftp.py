"""The maker's file server: plain FTP on loopback with the one account the
program uses, serving a folder of the state directory. The control channel
can make it refuse every login."""

import logging
import threading

from pyftpdlib.authorizers import AuthenticationFailed, DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


class _Authorizer(DummyAuthorizer):
    def __init__(self, switches):
        super().__init__()
        self.switches = switches

    def validate_authentication(self, username, password, handler):
        if self.switches.refuse_login:
            raise AuthenticationFailed("Authentication failed.")
        super().validate_authentication(username, password, handler)


class FtpSwitches:
    def __init__(self):
        self.refuse_login = False


class FileServer:
    def __init__(self, root, user, password):
        self.root = root
        self.switches = FtpSwitches()
        authorizer = _Authorizer(self.switches)
        authorizer.add_user(user, password, root, perm="elradfmwMT")

        class Handler(FTPHandler):
            pass

        Handler.authorizer = authorizer
        Handler.banner = "VORT file server stand-in ready."
        # A refused login answers at once: the program's tests wait for it.
        Handler.auth_failed_timeout = 0
        Handler.permit_foreign_addresses = False
        self.server = FTPServer(("127.0.0.1", 0), Handler)
        self.server.max_cons = 64
        logging.getLogger("pyftpdlib").setLevel(logging.WARNING)

    @property
    def port(self):
        return self.server.address[1]

    def start(self):
        thread = threading.Thread(
            target=self.server.serve_forever, kwargs={"timeout": 0.5, "handle_exit": False},
            name="ftp", daemon=True)
        thread.start()
