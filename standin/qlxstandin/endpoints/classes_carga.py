"""The load-class register: the record fetch and the store. The service owns
the register and gives every new class its id; a station keeps a mirror of
what the service accepted."""

from ..envelope import identity
from ..router import BadRequest, Route

SCHEMA = """
CREATE TABLE IF NOT EXISTS classes_carga (
    id_class_carga INTEGER PRIMARY KEY AUTOINCREMENT,
    id_unidade INTEGER NOT NULL,
    ds_class_carga TEXT NOT NULL,
    op_status INTEGER NOT NULL DEFAULT 1,
    dt_add TEXT NOT NULL DEFAULT (datetime('now')),
    dt_update TEXT NOT NULL DEFAULT (datetime('now'))
);
"""

DEMO_UNIT = 12


def _demo(id_class_carga, ds, op_status, dt_add, dt_update):
    return {"id_class_carga": id_class_carga, "id_unidade": DEMO_UNIT, "ds_class_carga": ds,
            "op_status": op_status, "dt_add": dt_add, "dt_update": dt_update}


# The demo unit's classes, as db/reference.sql and db/demo.sql leave them.
DEFAULTS = {"classes_carga": [
    _demo(1, "Classe A - Entulho", 1, "2024-01-15 08:00:00", "2024-01-15 08:00:00"),
    _demo(2, "Classe B - Madeira", 1, "2024-02-01 09:00:00", "2024-02-01 09:00:00"),
    _demo(3, "Classe B - Plásticos e papéis", 1, "2024-02-01 09:00:00", "2024-02-01 09:00:00"),
    _demo(4, "Classe B - Metais", 1, "2024-02-01 09:00:00", "2024-02-01 09:00:00"),
    _demo(5, "Classe C - Gesso", 1, "2024-02-01 09:00:00", "2024-02-01 09:00:00"),
    _demo(6, "Classe D - Resíduos perigosos", 0, "2024-02-01 09:00:00", "2024-03-10 14:30:00"),
]}

_ID = (("ID_CLASS_CARGA", int),)
_RECORD = _ID + (("DS_CLASS_CARGA", str), ("OP_STATUS", int))

NOT_FOUND = 3
DUPLICATE = 4


def _find(store, id_unidade, id_class_carga):
    rows = store.query("SELECT * FROM classes_carga WHERE id_class_carga = ? AND id_unidade = ?",
                       (id_class_carga, id_unidade))
    if not rows:
        raise BadRequest("Classificação não encontrada", NOT_FOUND)
    return rows[0]


def busca_class_carga(request, store):
    body = identity(request, store, _ID)
    row = _find(store, body["ID_UNIDADE"], body["ID_CLASS_CARGA"])
    return {"ID_ERRO": 0, "DS_ERRO": "", "ID_CLASS_CARGA": row["id_class_carga"],
            "DS_CLASS_CARGA": row["ds_class_carga"], "OP_STATUS": row["op_status"], "OP_OFFLINE": 0}


def cad_class_carga(request, store):
    body = identity(request, store, _RECORD)
    unit, id_class_carga = body["ID_UNIDADE"], body["ID_CLASS_CARGA"]
    name = body["DS_CLASS_CARGA"].strip()
    if not name:
        raise BadRequest("Informe o nome da classificação")
    if body["OP_STATUS"] not in (0, 1):
        raise BadRequest("Requisição inválida (OP_STATUS)")
    with store.transaction():
        same_name = store.query(
            "SELECT id_class_carga FROM classes_carga WHERE id_unidade = ? AND lower(ds_class_carga) = lower(?)"
            " AND id_class_carga <> ?", (unit, name, id_class_carga))
        if same_name:
            raise BadRequest("Já existe uma classificação com este nome", DUPLICATE)
        if id_class_carga == 0:
            id_class_carga, _ = store.execute(
                "INSERT INTO classes_carga (id_unidade, ds_class_carga, op_status) VALUES (?, ?, ?)",
                (unit, name, body["OP_STATUS"]))
        else:
            _find(store, unit, id_class_carga)
            store.execute(
                "UPDATE classes_carga SET ds_class_carga = ?, op_status = ?, dt_update = datetime('now')"
                " WHERE id_class_carga = ?", (name, body["OP_STATUS"], id_class_carga))
        row = _find(store, unit, id_class_carga)
    return {"ID_ERRO": 0, "DS_ERRO": "", "ID_CLASS_CARGA": row["id_class_carga"],
            "DS_CLASS_CARGA": row["ds_class_carga"], "OP_STATUS": row["op_status"],
            "DT_ADD": row["dt_add"], "DT_UPDATE": row["dt_update"]}


ROUTES = [
    Route("ws", "/ws/buscaClassCarga.php", busca_class_carga, "root"),
    Route("ws", "/ws/cadClassCarga.php", cad_class_carga, "root"),
]
