"""The load-class register: the record fetch and the store. The service owns
the register and gives every new class its id; a station keeps a mirror of
what the service accepted."""

from ..envelope import identity
from ..router import Route
from ..unit_rows import NamedRegister

SCHEMA = """
CREATE TABLE IF NOT EXISTS classes_carga (
    id_class_carga INTEGER PRIMARY KEY AUTOINCREMENT,
    id_unidade INTEGER NOT NULL,
    ds_class_carga TEXT NOT NULL,
    op_status INTEGER NOT NULL DEFAULT 1,
    dt_add TEXT NOT NULL DEFAULT (yard_now()),
    dt_update TEXT NOT NULL DEFAULT (yard_now())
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

_REGISTER = NamedRegister("classes_carga", "id_class_carga", "ds_class_carga",
                          unnamed="Informe o nome da classificação", missing="Classificação não encontrada",
                          duplicate="Já existe uma classificação com este nome")


def busca_class_carga(request, store):
    body = identity(request, store, _ID)
    row = _REGISTER.find(store, body["ID_UNIDADE"], body["ID_CLASS_CARGA"])
    return {"ID_ERRO": 0, "DS_ERRO": "", "ID_CLASS_CARGA": row["id_class_carga"],
            "DS_CLASS_CARGA": row["ds_class_carga"], "OP_STATUS": row["op_status"], "OP_OFFLINE": 0}


def cad_class_carga(request, store):
    body = identity(request, store, _RECORD)
    name = _REGISTER.checked_name(body, "DS_CLASS_CARGA")
    with store.transaction():
        row = _REGISTER.save(store, body["ID_UNIDADE"], body["ID_CLASS_CARGA"], name, body["OP_STATUS"])
    return {"ID_ERRO": 0, "DS_ERRO": "", "ID_CLASS_CARGA": row["id_class_carga"],
            "DS_CLASS_CARGA": row["ds_class_carga"], "OP_STATUS": row["op_status"],
            "DT_ADD": row["dt_add"], "DT_UPDATE": row["dt_update"]}


ROUTES = [
    Route("ws", "/ws/buscaClassCarga.php", busca_class_carga, "root"),
    Route("ws", "/ws/cadClassCarga.php", cad_class_carga, "root"),
]
