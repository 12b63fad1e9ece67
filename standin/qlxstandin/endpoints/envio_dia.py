"""The synchronisation's upload side ("refreshaDia_L2W.php"): a station sends
the finished movements of one day that it changed, with their load classes,
receipts and service rows, and the service answers the web key of each
movement and of each child row.

What arrives is kept where the day download serves it from: each movement
becomes (or replaces) one `MOVTOCARS` row of `dia_linhas`, stamped with the
time it arrived, so the other stations of the unit download it at their
next run. A movement is known by its database of origin and its key there;
sending it again keeps its web key, and a child row keeps its web key as
long as its local key is the same.

A scripted "normal" reply may carry `"omit": [local keys]`: those movements
are stored, but the reply leaves them out, as a service whose answer lost
them."""

import json
import re

from ..clock import yard_now
from ..envelope import SHORT_ENVELOPE, check_unit, require
from ..router import BadRequest, Route

SCHEMA = """
CREATE TABLE IF NOT EXISTS movimentos_web (
    id_movtocar_w INTEGER PRIMARY KEY,
    id_unidade INTEGER NOT NULL,
    id_unidade_database INTEGER NOT NULL,
    id_movtocar_lpk INTEGER NOT NULL,
    id_linha INTEGER NOT NULL,
    UNIQUE (id_unidade, id_unidade_database, id_movtocar_lpk)
);
CREATE TABLE IF NOT EXISTS movimentos_web_filhos (
    id_filho_w INTEGER PRIMARY KEY,
    id_movtocar_w INTEGER NOT NULL,
    lista TEXT NOT NULL,
    id_local INTEGER NOT NULL,
    UNIQUE (id_movtocar_w, lista, id_local)
);
"""

# Web keys of this service start high, so a test never mistakes a local key
# for a web one.
FIRST_WEB_KEY = 700001

_DAY_KEYS = SHORT_ENVELOPE + (
    ("DT_MOV", str),
    ("NR_PASS", int),
)

_DATE_TIME = re.compile(r"^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}$")
_DEC2 = re.compile(r"^-?\d+\.\d{2}$")
_DEC3 = re.compile(r"^-?\d+\.\d{3}$")

# The movement's members in the order the station sends them, with what each
# must be: "int", "text", "when" (a date-time text, or empty for a missing
# exit), "dec2"/"dec3" (decimal texts with a point and that many places).
_MOVEMENT = (
    ("ID_MOVTOCAR_L", "int"), ("ID_UNIDADE_DATABASE", "int"), ("ID_MOVTOCAR_LPK", "int"),
    ("ID_MOVTOCAR_WPK", "int"), ("TP_MOVTOCAR", "int"), ("ID_CLIFOR", "int"), ("ID_VEICULOCLI", "int"),
    ("NM_MOTORISTA", "text"), ("DT_ENTRADA", "when"), ("DT_SAIDA", "when"), ("QT_PESO_ENTRADA", "dec3"),
    ("QT_PESO_SAIDA", "dec3"), ("QT_PESO_LIQUIDO", "dec3"), ("DS_ENDE_LOGRAD", "text"), ("DS_ENDE_CITYUF", "text"),
    ("VL_MULTA", "dec2"), ("DS_MULTA", "text"), ("OP_PRINTED", "int"), ("OP_STATUSMOV", "int"),
    ("DS_OBSERVACOES", "text"), ("OP_STATUS", "int"), ("DT_ADD", "when"), ("DT_UPDATE", "when"),
)

# Child lists: request member, reply member, download member, fields.
_CHILDREN = (
    ("CLASSIFICACOES", "CLASS", "CLASS",
     (("ID_MOVTOCAR_CLASS_L", "int"), ("ID_CLASS_CARGA", "int"), ("PC_DISTRIBUICAO", "dec2"))),
    ("PAGAMENTOS", "PAGTO", "PAGTO",
     (("ID_MOVTOCAR_PAGTO_L", "int"), ("ID_FORMAPAGTO", "int"), ("VL_MOVTOCAR_PAGTO", "dec2"))),
    ("SERVICOS", "SERVI", "SERV",
     (("ID_MOVTOCAR_SERVCAR_L", "int"), ("ID_SERVICOCARGA", "int"), ("QT_MOVTO1", "dec2"),
      ("QT_MOVTO2", "dec2"), ("VL_MOVTO", "dec2"))),
)


def _check_value(where, name, kind, value):
    ok = {
        "int": lambda v: isinstance(v, int) and not isinstance(v, bool),
        "text": lambda v: isinstance(v, str) and v == v.strip(),
        "when": lambda v: isinstance(v, str) and (v == "" or _DATE_TIME.match(v)),
        "dec2": lambda v: isinstance(v, str) and _DEC2.match(v),
        "dec3": lambda v: isinstance(v, str) and _DEC3.match(v),
    }[kind](value)
    if not ok:
        raise BadRequest("Requisição inválida (%s.%s)" % (where, name))


def _check_object(where, obj, fields, optional=()):
    """The object holds exactly these members, in this order, each of its kind."""
    if not isinstance(obj, dict):
        raise BadRequest("Requisição inválida (%s)" % where)
    names = [name for name, _ in fields]
    present = [k for k in obj.keys() if k not in optional]
    if present != names:
        raise BadRequest("Requisição inválida (%s: membros %s)" % (where, ",".join(obj.keys())))
    for name, kind in fields:
        _check_value(where, name, kind, obj[name])


def _check_movement(m):
    optional = [c[0] for c in _CHILDREN]
    _check_object("MOVTOCAR", m, _MOVEMENT, optional)
    if list(m.keys())[len(_MOVEMENT):] != [c for c in optional if c in m]:
        raise BadRequest("Requisição inválida (MOVTOCAR: ordem das listas)")
    for member, _, _, fields in _CHILDREN:
        if member in m:
            if not isinstance(m[member], list) or not m[member]:
                raise BadRequest("Requisição inválida (%s)" % member)
            for child in m[member]:
                _check_object(member, child, fields)


def _web_key(store, table_sql, params):
    rows = store.query(table_sql, params)
    return rows[0] if rows else None


def _next_key(store, table, column):
    return store.query('SELECT COALESCE(MAX("%s") + 1, ?) AS k FROM "%s"' % (column, table), (FIRST_WEB_KEY,))[0]["k"]


def _child_key(store, id_w, lista, id_local):
    row = _web_key(store, "SELECT id_filho_w FROM movimentos_web_filhos WHERE id_movtocar_w = ? AND lista = ?"
                   " AND id_local = ?", (id_w, lista, id_local))
    if row:
        return row["id_filho_w"]
    key = _next_key(store, "movimentos_web_filhos", "id_filho_w")
    store.execute("INSERT INTO movimentos_web_filhos (id_filho_w, id_movtocar_w, lista, id_local) VALUES (?, ?, ?, ?)",
                  (key, id_w, lista, id_local))
    return key


def _store_movement(store, unit, m):
    """Keeps one movement as a download row; its reply row."""
    known = _web_key(store, "SELECT id_movtocar_w, id_linha FROM movimentos_web WHERE id_unidade = ?"
                     " AND id_unidade_database = ? AND id_movtocar_lpk = ?",
                     (unit, m["ID_UNIDADE_DATABASE"], m["ID_MOVTOCAR_LPK"]))
    if known:
        id_w, id_linha = known["id_movtocar_w"], known["id_linha"]
    else:
        id_linha = store.execute("INSERT INTO dia_linhas (id_unidade, tipo, dt_update, linha) VALUES (?, ?, ?, ?)",
                                 (unit, "MOVTOCARS", yard_now(), "[]"))[0]
        id_w = _next_key(store, "movimentos_web", "id_movtocar_w")
        store.execute("INSERT INTO movimentos_web (id_movtocar_w, id_unidade, id_unidade_database, id_movtocar_lpk,"
                      " id_linha) VALUES (?, ?, ?, ?, ?)",
                      (id_w, unit, m["ID_UNIDADE_DATABASE"], m["ID_MOVTOCAR_LPK"], id_linha))
    reply_children = {}
    download_children = {}
    for member, reply_member, download_member, fields in _CHILDREN:
        reply_rows, download_rows = [], []
        for child in m.get(member, []):
            local = child[fields[0][0]]
            key = _child_key(store, id_w, reply_member, local)
            reply_rows.append([local, key])
            download_rows.append([key] + [child[name] for name, _ in fields[1:]])
        reply_children[reply_member] = reply_rows
        download_children[download_member] = download_rows
    row = [m["ID_UNIDADE_DATABASE"], m["ID_MOVTOCAR_LPK"], id_w] + [m[name] for name, _ in _MOVEMENT[4:]]
    row.append(download_children)
    store.execute("UPDATE dia_linhas SET dt_update = ?, linha = ? WHERE id_linha = ?",
                  (yard_now(), json.dumps(row, ensure_ascii=False), id_linha))
    return [m["ID_MOVTOCAR_L"], id_w, reply_children]


def refresha_dia_l2w(request, store):
    body = require(request.json(), _DAY_KEYS)
    check_unit(store, body)
    movements = body.get("MOVTOCAR")
    if movements is not None:
        if body["NR_PASS"] != 0 or not isinstance(movements, list) or not movements:
            raise BadRequest("Requisição inválida (MOVTOCAR)")
        for m in movements:
            _check_movement(m)
            if m["OP_STATUSMOV"] != 1:
                raise BadRequest("Requisição inválida (movimento no pátio)")
    omit = set(request.script.get("omit", []))
    result = {"ID_ERRO": 0, "DS_ERRO": ""}
    if movements:
        rows = []
        with store.transaction():
            for m in movements:
                row = _store_movement(store, body["ID_UNIDADE"], m)
                if m["ID_MOVTOCAR_L"] not in omit:
                    rows.append(row)
        result["MOVTOCAR"] = rows
    return result


ROUTES = [
    Route("ws", "/ws/refreshaDia_L2W.php", refresha_dia_l2w, "first"),
]
