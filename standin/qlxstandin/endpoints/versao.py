"""The version query: the current version of a program module."""

from ..envelope import require
import html

from ..router import BadRequest, Reply, Route

SCHEMA = """
CREATE TABLE IF NOT EXISTS versoes (
    id_modulo INTEGER PRIMARY KEY,
    versao_atual TEXT NOT NULL
);
"""

# Module 4 is the yard application.
DEFAULTS = {"versoes": [{"id_modulo": 4, "versao_atual": "01000000"}]}

_KEYS = (
    ("ID_LIC", int),
    ("KEY_LIC", str),
    ("ID_UNIDADE_ESTACAO", int),
    ("ID_UNIDADE_DATABASE", int),
    ("OP_FIRST_SYNC", int),
    ("ID_MODULO", int),
)


def info_version(request, store):
    body = require(request.json(), _KEYS)
    rows = store.query("SELECT versao_atual FROM versoes WHERE id_modulo = ?", (body["ID_MODULO"],))
    if not rows:
        raise BadRequest("Módulo não encontrado")
    return {"ID_ERRO": 0, "DS_ERRO": "", "VERSAO_ATUAL": rows[0]["versao_atual"]}


def history_page(request, store):
    """The release-history page the program opens in the browser: the current
    version of each module, as a plain page."""
    rows = store.query("SELECT id_modulo, versao_atual FROM versoes ORDER BY id_modulo")
    items = "".join(
        "<li>Módulo %d: versão %s</li>" % (r["id_modulo"], html.escape(r["versao_atual"])) for r in rows
    )
    page = (
        "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Histórico de atualizações</title></head>"
        "<body><h1>Histórico de atualizações</h1><ul>%s</ul></body></html>" % items
    )
    return Reply(200, page.encode("utf-8"), "text/html; charset=utf-8")


ROUTES = [
    Route("ws", "/ws/infoVersion.php", info_version, "first_of_first"),
    Route("ws", "/vhistory.php", history_page, None),
]
