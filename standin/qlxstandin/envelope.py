"""Checks every endpoint makes of a request body: the keys it must carry with
their JSON types, and the unit's identity when the store knows the unit."""

from .router import BadRequest

ENVELOPE = (
    ("ID_UNIDADE", int),
    ("CD_KEY_UNIDADE", str),
    ("ID_UNIDADE_ESTACAO", int),
    ("CD_KEY_UNIDADE_ESTACAO", str),
    ("ID_ESTACAO", str),
)

SHORT_ENVELOPE = ENVELOPE[:2]

SCHEMA = """
CREATE TABLE IF NOT EXISTS unidades (
    id_unidade INTEGER PRIMARY KEY,
    cd_key_unidade TEXT NOT NULL
);
"""


def _is(value, kind):
    # JSON true/false are not identifiers, although Python counts them as ints.
    if kind is int:
        return isinstance(value, int) and not isinstance(value, bool)
    return isinstance(value, kind)


def require(body, keys):
    """The body must be an object holding these keys with these types."""
    if not isinstance(body, dict):
        raise BadRequest("Requisição inválida")
    for name, kind in keys:
        if name not in body or not _is(body[name], kind):
            raise BadRequest("Requisição inválida (%s)" % name)
    return body


def check_unit(store, body):
    """A unit the store knows must come with its own key."""
    rows = store.query("SELECT cd_key_unidade FROM unidades WHERE id_unidade = ?", (body["ID_UNIDADE"],))
    if rows and rows[0]["cd_key_unidade"] != body["CD_KEY_UNIDADE"]:
        raise BadRequest("Unidade não autorizada", 2)


def identity(request, store, extra=()):
    """The body of a request that begins with the station's envelope."""
    body = require(request.json(), ENVELOPE + tuple(extra))
    check_unit(store, body)
    return body
