"""The login fallback (the user's current password) and the password mail."""

from ..envelope import identity
from ..router import BadRequest, Route

SCHEMA = """
CREATE TABLE IF NOT EXISTS usuarios (
    id_usuario_unidade INTEGER PRIMARY KEY,
    id_unidade INTEGER NOT NULL DEFAULT 0,
    ds_email TEXT NOT NULL UNIQUE,
    ds_senha TEXT NOT NULL DEFAULT '',
    nm_usuario TEXT NOT NULL DEFAULT '',
    op_status INTEGER NOT NULL DEFAULT 1
);
CREATE TABLE IF NOT EXISTS emails_senha (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    id_unidade INTEGER NOT NULL,
    ds_email TEXT NOT NULL,
    dt_pedido TEXT NOT NULL DEFAULT (yard_now())
);
"""

_EMAIL = (("DS_EMAIL", str),)


def find_user(store, id_unidade, email):
    """The unit's user with that address (a user of unit 0 belongs to every unit)."""
    rows = store.query(
        "SELECT * FROM usuarios WHERE lower(ds_email) = lower(?) AND id_unidade IN (?, 0)",
        (email.strip(), id_unidade))
    return rows[0] if rows else None


def get_pass_usr(request, store):
    body = identity(request, store, _EMAIL)
    user = find_user(store, body["ID_UNIDADE"], body["DS_EMAIL"])
    if user is None:
        raise BadRequest("Usuário não encontrado")
    if not user["op_status"]:
        raise BadRequest("Usuário inativo")
    return {"ID_ERRO": 0, "DS_ERRO": "", "DS_PASSWORD": user["ds_senha"]}


def send_mail_red_pass(request, store):
    body = identity(request, store, _EMAIL)
    user = find_user(store, body["ID_UNIDADE"], body["DS_EMAIL"])
    if user is None:
        raise BadRequest("Email não cadastrado")
    store.execute("INSERT INTO emails_senha (id_unidade, ds_email) VALUES (?, ?)",
                  (body["ID_UNIDADE"], user["ds_email"]))
    return {"ID_ERRO": 0, "DS_ERRO": ""}


ROUTES = [
    Route("ws", "/ws/getPassUsr.php", get_pass_usr, "first"),
    Route("ws", "/sendMailRedPassFromDesk.php", send_mail_red_pass, "first"),
]
