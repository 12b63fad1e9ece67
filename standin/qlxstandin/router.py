"""Routing of the stand-in's HTTP listeners, scripted misbehaviour and the
log of received requests.

Every endpoint module lists its routes; a route names the listener it lives
on ("ws" for the web service and its probe target, "cep" for the postal-code
service), its path, the function that answers it and where the reply puts
its result object ("root", "first" for root[0], "first_of_first" for
root[0][0], or None for pages that are not JSON).

A test can script the next replies of a path through the control channel;
a scripted reply is taken when the request arrives, so a change of script
never alters a request already under way.
"""

import base64
import json
import threading
import time

SHAPES = ("root", "first", "first_of_first", None)


class Route:
    def __init__(self, listener, path, handler, shape):
        if shape not in SHAPES:
            raise ValueError("unknown reply shape %r" % (shape,))
        self.listener = listener
        self.path = path
        self.handler = handler
        self.shape = shape


class Request:
    def __init__(self, listener, method, path, query, headers, body):
        self.listener = listener
        self.method = method
        self.path = path
        self.query = query
        self.headers = headers  # list of (name, value), in arrival order
        self.body = body        # bytes
        # The scripted "normal" reply this request drew, if any: an endpoint
        # may read options of its own from it (the upload's "omit").
        self.script = {}

    def json(self):
        """The body as UTF-8 JSON; raises BadRequest when it is not."""
        try:
            return json.loads(self.body.decode("utf-8"))
        except (UnicodeDecodeError, ValueError) as exc:
            raise BadRequest("Requisição inválida (JSON)") from exc


class BadRequest(Exception):
    """A request the web service refuses with ID_ERRO; the text is DS_ERRO."""

    def __init__(self, message, id_erro=1):
        super().__init__(message)
        self.id_erro = id_erro


class Reply:
    def __init__(self, status=200, body=b"", content_type="application/json; charset=utf-8", close=False):
        self.status = status
        self.body = body
        self.content_type = content_type
        self.close = close  # drop the connection without answering


def wrap(result, shape):
    """Puts a result object where the endpoint's callers look for it."""
    if shape == "first":
        return [result]
    if shape == "first_of_first":
        return [[result]]
    return result


def json_reply(value, status=200):
    return Reply(status, json.dumps(value, ensure_ascii=False).encode("utf-8"))


def error_object(id_erro, ds_erro):
    return {"ID_ERRO": id_erro, "DS_ERRO": ds_erro}


class Script:
    """The scripted replies of one path: taken in order; with repeat the last
    one stays in force until the path is scripted again."""

    def __init__(self, replies, repeat):
        self.replies = list(replies)
        self.repeat = repeat

    def take(self):
        if not self.replies:
            return None
        if self.repeat and len(self.replies) == 1:
            return self.replies[0]
        return self.replies.pop(0)


SCRIPT_KINDS = ("normal", "empty", "blanks", "invalid", "error", "status", "raw", "close")


def check_scripted_reply(entry):
    if not isinstance(entry, dict):
        raise ValueError("a scripted reply is an object")
    kind = entry.get("kind", "normal")
    if kind not in SCRIPT_KINDS:
        raise ValueError("unknown kind %r" % (kind,))
    delay = entry.get("delay_ms", 0)
    if not isinstance(delay, int) or delay < 0:
        raise ValueError("delay_ms is a whole number of milliseconds")
    return entry


class Router:
    def __init__(self, store):
        self.store = store
        self.routes = {}
        self.scripts = {}
        self.requests = []
        self.lock = threading.Lock()

    def add(self, route):
        key = (route.listener, route.path)
        if key in self.routes:
            raise ValueError("two routes for %s %s" % key)
        self.routes[key] = route

    def script(self, path, replies, repeat):
        checked = [check_scripted_reply(r) for r in replies]
        with self.lock:
            if checked:
                self.scripts[path] = Script(checked, repeat)
            else:
                self.scripts.pop(path, None)

    def reset(self):
        with self.lock:
            self.scripts.clear()
            self.requests.clear()

    def clear_requests(self):
        with self.lock:
            self.requests.clear()

    def received(self, path=None):
        with self.lock:
            return [r for r in self.requests if path is None or r["path"] == path]

    def _record(self, request):
        entry = {
            "listener": request.listener,
            "method": request.method,
            "path": request.path,
            "query": request.query,
            "headers": [[name, value] for name, value in request.headers],
            "body_base64": base64.b64encode(request.body).decode("ascii"),
        }
        try:
            entry["body"] = request.body.decode("utf-8")
        except UnicodeDecodeError:
            entry["body"] = None
        with self.lock:
            entry["seq"] = len(self.requests) + 1
            self.requests.append(entry)
            script = self.scripts.get(request.path)
            return script.take() if script else None

    def dispatch(self, request):
        scripted = self._record(request)
        route = self.routes.get((request.listener, request.path))
        shape = route.shape if route else None
        if scripted is not None:
            request.script = scripted
            if scripted.get("delay_ms"):
                time.sleep(scripted["delay_ms"] / 1000.0)
            reply = self._scripted(scripted, shape)
            if reply is not None:
                return reply
        if route is None:
            return Reply(404, b"Not Found", "text/plain; charset=utf-8")
        return self._answer(route, request)

    def _answer(self, route, request):
        try:
            result = route.handler(request, self.store)
        except BadRequest as exc:
            result = error_object(exc.id_erro, str(exc))
        if isinstance(result, Reply):
            return result
        return json_reply(wrap(result, route.shape))

    @staticmethod
    def _scripted(entry, shape):
        kind = entry.get("kind", "normal")
        if kind == "normal":
            return None
        if kind == "empty":
            return Reply(200, b"")
        if kind == "blanks":
            return Reply(200, b"  \r\n\t \n  ")
        if kind == "invalid":
            return Reply(200, b'[{"ID_ERRO": 0, "DS_ERRO": ')
        if kind == "close":
            return Reply(close=True)
        if kind == "error":
            obj = error_object(entry.get("id_erro", 1), entry.get("ds_erro", "Erro"))
            obj.update(entry.get("extra", {}))
            return json_reply(wrap(obj, shape))
        if kind == "status":
            if "body" in entry:
                return json_reply(entry["body"], entry.get("status", 500))
            obj = error_object(entry.get("id_erro", 1), entry.get("ds_erro", "Erro interno"))
            return json_reply(wrap(obj, shape), entry.get("status", 500))
        # raw: the text exactly as given
        return Reply(entry.get("status", 200), entry.get("text", "").encode("utf-8"),
                     entry.get("content_type", "text/plain; charset=utf-8"))
