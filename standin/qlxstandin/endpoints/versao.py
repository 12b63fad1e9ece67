"""The version query: the current version of a program module."""

from ..envelope import require
from ..router import BadRequest, Route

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


ROUTES = [Route("ws", "/ws/infoVersion.php", info_version, "first_of_first")]
