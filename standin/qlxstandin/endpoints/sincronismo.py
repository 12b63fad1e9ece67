"""The synchronisation's download side: the planning ("lstDiasRefreshar2.php")
names the days whose data changed after the station's watermark, and the day
download ("refreshaDia_W2L.php") sends the rows of one day window, every kind
of the catalogue in its fixed order, a kind without rows as an empty array.

The store keeps the day data as positional rows, exactly as the service sends
them: a test or the demo seeds `dia_linhas` with the kind (reply member), the
row's change time and the row itself as JSON text. Rows of other stations'
movements, the registers, the parameters: all are rows of some kind. A unit's
parameter files live in the file server's folder of the unit."""

import json

from ..envelope import ENVELOPE, SHORT_ENVELOPE, check_unit, require
from ..router import BadRequest, Route

SCHEMA = """
CREATE TABLE IF NOT EXISTS dia_linhas (
    id_linha INTEGER PRIMARY KEY AUTOINCREMENT,
    id_unidade INTEGER NOT NULL DEFAULT 12,
    tipo TEXT NOT NULL,
    dt_update TEXT NOT NULL,
    linha TEXT NOT NULL
);
"""

# The reply members in the order the station stores them.
KINDS = (
    "TABSPRECOS", "ESPECS", "CLIFORCLTPS", "CONTASCON", "CCUSTOS", "CONTASBAN", "CLASSGRPS", "CLASSIS",
    "USERS", "UFS", "CIDADES", "CLIFORS", "ITEM_DIVISAO", "ITENS", "PARAMS_UNI", "PARAMS_USR", "COLABS",
    "ATEND", "CLASSCARGAS", "SERVICOCARGAS", "VEICLIMARCAS", "VEICLIMODELOS", "VEICULOCLIS", "MOVTOCARS",
    "TABPRECODIVS",
)

# The program version a station must have at least: the module's current
# version (the version query's table); an older station is refused with 5.
OUTDATED = 5
MODULE = 4

_PLAN_KEYS = ENVELOPE + (
    ("DT_LAST_UPDT", str),
    ("ID_UE", int),
    ("ID_UDB", int),
    ("OP_FA", int),
    ("NR_V_DSK", str),
)

_DAY_KEYS = SHORT_ENVELOPE + (
    ("DT_MOV", str),
    ("DT_MOV_FROM", str),
    ("DT_MOV_TO", str),
    ("NR_PASS", int),
)


def _changed_after(store, unit, watermark):
    return store.query(
        "SELECT dt_update FROM dia_linhas WHERE id_unidade = ? AND dt_update > ? ORDER BY dt_update",
        (unit, watermark))


def lst_dias_refreshar(request, store):
    body = require(request.json(), _PLAN_KEYS)
    check_unit(store, body)
    current = store.query("SELECT versao_atual FROM versoes WHERE id_modulo = ?", (MODULE,))
    if current and body["NR_V_DSK"] < current[0]["versao_atual"]:
        raise BadRequest("Versão desatualizada", OUTDATED)
    changed = _changed_after(store, body["ID_UNIDADE"], body["DT_LAST_UPDT"])
    if not changed:
        return {"ID_ERRO": 0, "DS_ERRO": "", "QT_DIAS_REFRESHAR": 0}
    days = sorted({row["dt_update"][:10] for row in changed})
    return {"ID_ERRO": 0, "DS_ERRO": "", "QT_DIAS_REFRESHAR": len(days),
            "DT_PER_MIN": changed[0]["dt_update"], "DT_PER_MAX": changed[-1]["dt_update"],
            "DIAS_REFRESHAR": [[day, 1] for day in days]}


def refresha_dia_w2l(request, store):
    body = require(request.json(), _DAY_KEYS)
    check_unit(store, body)
    rows = store.query(
        "SELECT tipo, linha FROM dia_linhas WHERE id_unidade = ? AND substr(dt_update, 1, 10) = ?"
        " AND dt_update >= ? AND dt_update <= ? ORDER BY id_linha",
        (body["ID_UNIDADE"], body["DT_MOV"], body["DT_MOV_FROM"], body["DT_MOV_TO"]))
    result = {"ID_ERRO": 0, "DS_ERRO": ""}
    for kind in KINDS:
        result[kind] = []
    for row in rows:
        if row["tipo"] not in result:
            raise BadRequest("Tipo desconhecido no armazenamento: %s" % row["tipo"])
        result[row["tipo"]].append(json.loads(row["linha"]))
    return result


ROUTES = [
    Route("ws", "/ws/lstDiasRefreshar2.php", lst_dias_refreshar, "first"),
    Route("ws", "/ws/refreshaDia_W2L.php", refresha_dia_w2l, "first"),
]
