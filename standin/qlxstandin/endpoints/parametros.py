"""The settings upload: the unit's firm data and images, a user's options
and a user's password. Every stored item gets an id of the web service."""

from ..envelope import identity
from ..router import BadRequest, Route

SCHEMA = """
CREATE TABLE IF NOT EXISTS parametros (
    id_parametro INTEGER PRIMARY KEY AUTOINCREMENT,
    id_unidade INTEGER NOT NULL,
    op_owner INTEGER NOT NULL,
    id_usuario_unidade INTEGER NOT NULL DEFAULT 0,
    op_parametro TEXT NOT NULL,
    ds_parametro TEXT NOT NULL DEFAULT '',
    op_has_file INTEGER NOT NULL DEFAULT 0,
    dt_update TEXT NOT NULL DEFAULT (yard_now()),
    UNIQUE (id_unidade, op_owner, id_usuario_unidade, op_parametro)
);
"""

OWNER_UNIT, OWNER_USER, OWNER_PASSWORD = 0, 1, 2

DEMO_UNIT = 12


def _firm(id_parametro, op_parametro, ds_parametro):
    return {"id_parametro": id_parametro, "id_unidade": DEMO_UNIT, "op_owner": OWNER_UNIT, "id_usuario_unidade": 0,
            "op_parametro": op_parametro, "ds_parametro": ds_parametro, "op_has_file": 0,
            "dt_update": "2024-02-01 09:00:00"}


# The demo unit's firm data under the ids db/demo.sql gives its rows: the
# station mirrors a stored setting by the id of the reply, so a setting the
# service numbered anew would overwrite another one's row. New settings are
# numbered after these.
DEFAULTS = {"parametros": [
    _firm(1, "nmLic", "Vort Demo Gestão de Resíduos Ltda"),
    _firm(2, "cnpjLic", "11.222.333/0001-81"),
    _firm(3, "foneLic", "(19) 3232-4545"),
    _firm(4, "end1Lic", "Rodovia Dom Pedro I, km 138 - Jardim Santa Mônica"),
    _firm(5, "end2Lic", "13082-000"),
    _firm(6, "end3Lic", "Campinas/SP"),
]}

_ITEM = (("OP_OWNER", int), ("OP_PARAMETRO", str), ("DS_PARAMETRO", str), ("OP_HAS_FILE", int))


def _check_items(items):
    if not isinstance(items, list):
        raise BadRequest("Requisição inválida (PARAMETROS)")
    for item in items:
        if not isinstance(item, dict):
            raise BadRequest("Requisição inválida (PARAMETROS)")
        for name, kind in _ITEM:
            value = item.get(name)
            if not isinstance(value, kind) or isinstance(value, bool):
                raise BadRequest("Requisição inválida (%s)" % name)
        if item["OP_OWNER"] not in (OWNER_UNIT, OWNER_USER, OWNER_PASSWORD):
            raise BadRequest("Requisição inválida (OP_OWNER)")


def _store_item(store, id_unidade, id_usuario, item):
    owner = item["OP_OWNER"]
    user = 0 if owner == OWNER_UNIT else id_usuario
    if owner == OWNER_PASSWORD:
        _, changed = store.execute(
            "UPDATE usuarios SET ds_senha = ? WHERE id_usuario_unidade = ?", (item["DS_PARAMETRO"], id_usuario))
        if not changed:
            raise BadRequest("Usuário não encontrado")
        id_parametro = 0
    else:
        store.execute(
            "INSERT INTO parametros (id_unidade, op_owner, id_usuario_unidade, op_parametro, ds_parametro, op_has_file)"
            " VALUES (?, ?, ?, ?, ?, ?)"
            " ON CONFLICT (id_unidade, op_owner, id_usuario_unidade, op_parametro) DO UPDATE SET"
            " ds_parametro = excluded.ds_parametro, op_has_file = excluded.op_has_file, dt_update = yard_now()",
            (id_unidade, owner, user, item["OP_PARAMETRO"], item["DS_PARAMETRO"], item["OP_HAS_FILE"]))
        id_parametro = store.query(
            "SELECT id_parametro FROM parametros WHERE id_unidade = ? AND op_owner = ? AND id_usuario_unidade = ?"
            " AND op_parametro = ?", (id_unidade, owner, user, item["OP_PARAMETRO"]))[0]["id_parametro"]
    return {
        "OP_OWNER": owner,
        "ID_PARAMETRO": id_parametro,
        "OP_PARAMETRO": item["OP_PARAMETRO"],
        "DS_PARAMETRO": item["DS_PARAMETRO"],
        "OP_HAS_FILE": item["OP_HAS_FILE"],
        "ID_USUARIO_UNIDADE": id_usuario,
    }


def cad_param(request, store):
    body = identity(request, store, (("ID_USUARIO_UNIDADE", int),))
    items = body.get("PARAMETROS")
    _check_items(items)
    with store.transaction():
        stored = [_store_item(store, body["ID_UNIDADE"], body["ID_USUARIO_UNIDADE"], item) for item in items]
    return {"ID_ERRO": 0, "DS_ERRO": "", "PARAMETROS": stored}


ROUTES = [Route("ws", "/ws/cadParam.php", cad_param, "first")]
