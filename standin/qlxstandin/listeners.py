"""The HTTP listeners of the stand-in, all on 127.0.0.1: the web service over
TLS, and plain HTTP for the postal-code service and the control channel.
Each connection gets its own thread; TLS is set up in that thread so a
client that stalls in the handshake never holds the others up."""

import http.server
import logging
import socket
import ssl
import threading
import urllib.parse

from .router import Request

log = logging.getLogger("standin")

_MAX_BODY = 64 * 1024 * 1024


class _Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, handler_class, name, dispatch, tls_context=None):
        self.name = name
        self.dispatch = dispatch
        self.tls_context = tls_context
        super().__init__(("127.0.0.1", 0), handler_class)

    @property
    def port(self):
        return self.server_address[1]

    def finish_request(self, request, client_address):
        request.settimeout(30)
        if self.tls_context is None:
            self.RequestHandlerClass(request, client_address, self)
            return
        try:
            tls = self.tls_context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError) as exc:
            log.info("%s: TLS handshake failed: %s", self.name, exc)
            return
        try:
            self.RequestHandlerClass(tls, client_address, self)
        finally:
            try:
                tls.close()
            except OSError:
                pass

    def handle_error(self, request, client_address):
        log.exception("%s: error while serving a request", self.name)

    def start(self):
        threading.Thread(target=self.serve_forever, kwargs={"poll_interval": 0.2},
                         name=self.name, daemon=True).start()


class _Handler(http.server.BaseHTTPRequestHandler):
    server_version = "VortStandin/1.0"
    sys_version = ""
    protocol_version = "HTTP/1.0"

    def _serve(self):
        length = self.headers.get("Content-Length")
        try:
            size = int(length) if length else 0
        except ValueError:
            size = -1
        if size < 0 or size > _MAX_BODY:
            self.send_error(400)
            return
        body = self.rfile.read(size) if size else b""
        parts = urllib.parse.urlsplit(self.path)
        request = Request(self.server.name, self.command, parts.path, parts.query,
                          list(self.headers.items()), body)
        reply = self.server.dispatch(request)
        if reply.close:
            self.close_connection = True
            try:
                self.connection.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            return
        try:
            self.send_response(reply.status)
            self.send_header("Content-Type", reply.content_type)
            self.send_header("Content-Length", str(len(reply.body)))
            self.send_header("Connection", "close")
            self.end_headers()
            if self.command != "HEAD":
                self.wfile.write(reply.body)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError, OSError):
            # The client gave up waiting (a scripted delay beyond its time-out).
            self.close_connection = True

    do_GET = do_POST = do_HEAD = do_PUT = do_DELETE = _serve

    def log_message(self, fmt, *args):
        # Paths and status only: bodies carry unit keys and passwords.
        log.info("%s: %s", self.server.name, fmt % args)


def tls_context(cert_file, key_file):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(cert_file, key_file)
    return context


def https_listener(name, dispatch, context):
    return _Server(_Handler, name, dispatch, context)


def http_listener(name, dispatch):
    return _Server(_Handler, name, dispatch)
