"""The maker's public site root, which the reachability probe checks."""

from ..router import Reply, Route

PAGE = "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>VORT</title></head><body>ok</body></html>"


def root_page(request, store):
    return Reply(200, PAGE.encode("utf-8"), "text/html; charset=utf-8")


ROUTES = [Route("ws", "/", root_page, None)]
