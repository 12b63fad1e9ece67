"""The service register (kinds of load and their prices): the record fetch
and the store. Prices arrive as texts with a decimal comma and leave with a
decimal point, as the service's own database writes them; a price table
that a store leaves out is dropped."""

import re

from ..envelope import identity, require
from ..router import BadRequest, Route
from ..unit_rows import NamedRegister

SCHEMA = """
CREATE TABLE IF NOT EXISTS servicos (
    id_servicocarga INTEGER PRIMARY KEY AUTOINCREMENT,
    id_unidade INTEGER NOT NULL,
    nm_servicocarga TEXT NOT NULL,
    op_status INTEGER NOT NULL DEFAULT 1,
    dt_add TEXT NOT NULL DEFAULT (yard_now()),
    dt_update TEXT NOT NULL DEFAULT (yard_now())
);
CREATE TABLE IF NOT EXISTS servicos_precos (
    id_servicocarga_tabpreco INTEGER PRIMARY KEY AUTOINCREMENT,
    id_servicocarga INTEGER NOT NULL,
    id_tabpreco INTEGER NOT NULL,
    vl_preco_centavos INTEGER NOT NULL,
    vl_multa_centavos INTEGER NOT NULL
);
"""

DEMO_UNIT = 12
_DT = "2024-02-01 09:00:00"

# The demo unit's services and their prices in cents (PJ price, PJ fine, PF
# price, PF fine), as db/demo.sql leaves them; a price row's id is the
# service's id followed by the table.
_DEMO = (
    (1, "Entulho - Caminhão", 38000, 15000, 42000, 15000),
    (2, "Entulho - Caminhão toco", 32000, 12000, 35000, 12000),
    (3, "Entulho - Caminhão basculante", 45000, 18000, 48000, 18000),
    (4, "Entulho - Caminhão truck", 52000, 20000, 56000, 20000),
    (5, "Entulho - Pequeno volume", 11000, 5000, 9500, 5000),
    (6, "Podas e galhos", 7000, 4000, 6000, 4000),
    (7, "Descarte gratuito até 1 m³/mês", 0, 0, 0, 0),
    (8, "Entulho - Carreta", 78000, 25000, 82000, 25000),
    (9, "Entulho - Poliguindaste", 30000, 12000, 33000, 12000),
    (12, "Resíduo misto com triagem", 65000, 22000, 69000, 22000),
)

DEFAULTS = {
    "servicos": [{"id_servicocarga": s[0], "id_unidade": DEMO_UNIT, "nm_servicocarga": s[1], "op_status": 1,
                  "dt_add": _DT, "dt_update": _DT} for s in _DEMO],
    "servicos_precos": [
        {"id_servicocarga_tabpreco": s[0] * 10 + t, "id_servicocarga": s[0], "id_tabpreco": t,
         "vl_preco_centavos": s[2 * t], "vl_multa_centavos": s[2 * t + 1]}
        for s in _DEMO for t in (1, 2)],
}

TABLES = ((1, "PRECOS_PJ", "PJ"), (2, "PRECOS_PF", "PF"))

_ID = (("ID_SERVICOCARGA", int),)
_RECORD = _ID + (("NM_SERVICOCARGA", str), ("OP_STATUS", int))
_PRICE = (("VL_PRECO", str), ("VL_MULTA", str))
_MONEY = re.compile(r"^\d+(,\d{1,2})?$")


def _cents(text):
    """A price as the station sends it: digits, a decimal comma, no thousands separator."""
    text = text.strip()
    if not _MONEY.match(text):
        raise BadRequest("Valor inválido (%s)" % text)
    whole, _, frac = text.partition(",")
    return int(whole) * 100 + int((frac + "00")[:2])


def _text(cents):
    return "%d.%02d" % divmod(cents, 100)


_REGISTER = NamedRegister("servicos", "id_servicocarga", "nm_servicocarga",
                          unnamed="Informe o nome do serviço", missing="Serviço não encontrado",
                          duplicate="Já existe um serviço com este nome")


def _prices(store, id_servicocarga, table):
    return store.query("SELECT * FROM servicos_precos WHERE id_servicocarga = ? AND id_tabpreco = ? "
                       "ORDER BY id_servicocarga_tabpreco", (id_servicocarga, table))


def busca_serv_carga(request, store):
    body = identity(request, store, _ID)
    row = _REGISTER.find(store, body["ID_UNIDADE"], body["ID_SERVICOCARGA"])
    reply = {"ID_ERRO": 0, "DS_ERRO": "", "ID_SERVICOCARGA": row["id_servicocarga"], "OP_OFFLINE": 0,
             "NM_SERVICOCARGA": row["nm_servicocarga"]}
    for table, _, suffix in TABLES:
        prices = _prices(store, row["id_servicocarga"], table)
        reply["IDTP" + suffix] = table if prices else 0
        reply["VLPR" + suffix] = _text(prices[0]["vl_preco_centavos"]) if prices else ""
        reply["VLMT" + suffix] = _text(prices[0]["vl_multa_centavos"]) if prices else ""
    reply["OP_STATUS"] = row["op_status"]
    return reply


def _sent_price(body, key):
    if key not in body:
        return None
    items = body[key]
    if not isinstance(items, list) or len(items) != 1:
        raise BadRequest("Requisição inválida (%s)" % key)
    item = require(items[0], _PRICE)
    return _cents(item["VL_PRECO"]), _cents(item["VL_MULTA"])


def cad_serv_carga(request, store):
    body = identity(request, store, _RECORD)
    name = _REGISTER.checked_name(body, "NM_SERVICOCARGA")
    sent = {table: _sent_price(body, key) for table, key, _ in TABLES}
    if all(p is None for p in sent.values()):
        raise BadRequest("Informe uma tabela de preço")
    with store.transaction():
        row = _REGISTER.save(store, body["ID_UNIDADE"], body["ID_SERVICOCARGA"], name, body["OP_STATUS"])
        id_servicocarga = row["id_servicocarga"]
        for table, price in sent.items():
            old = _prices(store, id_servicocarga, table)
            if price is None:
                store.execute("DELETE FROM servicos_precos WHERE id_servicocarga = ? AND id_tabpreco = ?",
                              (id_servicocarga, table))
            elif old:
                store.execute("UPDATE servicos_precos SET vl_preco_centavos = ?, vl_multa_centavos = ? "
                              "WHERE id_servicocarga_tabpreco = ?", price + (old[0]["id_servicocarga_tabpreco"],))
            else:
                store.execute("INSERT INTO servicos_precos (id_servicocarga, id_tabpreco, vl_preco_centavos, "
                              "vl_multa_centavos) VALUES (?, ?, ?, ?)", (id_servicocarga, table) + price)
        reply = {"ID_ERRO": 0, "DS_ERRO": "", "ID_SERVICOCARGA": row["id_servicocarga"],
                 "NM_SERVICOCARGA": row["nm_servicocarga"], "OP_STATUS": row["op_status"], "DT_ADD": row["dt_add"],
                 "DT_UPDATE": row["dt_update"]}
        for table, key, _ in TABLES:
            prices = _prices(store, id_servicocarga, table)
            if prices:
                reply[key] = [{"ID_SERVICOCARGA_TABPRECO": p["id_servicocarga_tabpreco"],
                               "VL_PRECO": _text(p["vl_preco_centavos"]), "VL_MULTA": _text(p["vl_multa_centavos"])}
                              for p in prices]
    return reply


ROUTES = [
    Route("ws", "/ws/buscaServCarga.php", busca_serv_carga, "root"),
    Route("ws", "/ws/cadServCarga.php", cad_serv_carga, "root"),
]
