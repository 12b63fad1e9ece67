"""The vehicle register: the record fetch, the plate check and the store.
The service owns vehicles, brands, models and the links between vehicles
and clients (the client register reads and writes the same links); it names a brand or a model it has never seen when a store
sends it as text, and gives every new row its id."""

from ..envelope import identity, require
from ..router import BadRequest, Route
from ..unit_rows import DUPLICATE, find

SCHEMA = """
CREATE TABLE IF NOT EXISTS veiculos_categorias_classes (
    id_veiculocli_class INTEGER PRIMARY KEY,
    id_veiculocli_categ INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS veiculos_marcas (
    id_veiculocli_marca INTEGER PRIMARY KEY AUTOINCREMENT,
    nm_veiculocli_marca TEXT NOT NULL,
    dt_add TEXT NOT NULL DEFAULT (yard_now()),
    dt_update TEXT NOT NULL DEFAULT (yard_now())
);
CREATE TABLE IF NOT EXISTS veiculos_modelos (
    id_veiculocli_modelo INTEGER PRIMARY KEY AUTOINCREMENT,
    id_veiculocli_marca INTEGER NOT NULL,
    nm_veiculocli_modelo TEXT NOT NULL,
    dt_add TEXT NOT NULL DEFAULT (yard_now()),
    dt_update TEXT NOT NULL DEFAULT (yard_now())
);
CREATE TABLE IF NOT EXISTS veiculos (
    id_veiculocli INTEGER PRIMARY KEY AUTOINCREMENT,
    id_unidade INTEGER NOT NULL,
    ds_placas TEXT NOT NULL,
    id_veiculocli_class INTEGER NOT NULL,
    id_veiculocli_modelo INTEGER NOT NULL,
    ds_cor TEXT NOT NULL DEFAULT '',
    nm_motorista TEXT NOT NULL DEFAULT '',
    nr_anofab TEXT NOT NULL DEFAULT '',
    nr_anomod TEXT NOT NULL DEFAULT '',
    ds_observacoes TEXT NOT NULL DEFAULT '',
    op_status INTEGER NOT NULL DEFAULT 1,
    dt_add TEXT NOT NULL DEFAULT (yard_now()),
    dt_update TEXT NOT NULL DEFAULT (yard_now())
);
CREATE TABLE IF NOT EXISTS veiculos_clifor (
    id_veiculocli_clifor INTEGER PRIMARY KEY AUTOINCREMENT,
    id_veiculocli INTEGER NOT NULL,
    id_clifor INTEGER NOT NULL
);
"""

DEMO_UNIT = 12
_DT = "2024-02-01 09:00:00"


def _veiculo(id_, placa, classe, modelo, cor, motorista, anofab, anomod, obs, status, dt_add, dt_update):
    return {"id_veiculocli": id_, "id_unidade": DEMO_UNIT, "ds_placas": placa, "id_veiculocli_class": classe,
            "id_veiculocli_modelo": modelo, "ds_cor": cor, "nm_motorista": motorista, "nr_anofab": anofab,
            "nr_anomod": anomod, "ds_observacoes": obs, "op_status": status, "dt_add": dt_add,
            "dt_update": dt_update}


# The reference classes with their categories, and the demo unit's brands,
# models, vehicles and links, as db/reference.sql and db/demo.sql leave them.
# The links are the one table both registers read and write: the client
# fetch lists them from a client's side, with the plates of this module's
# vehicles, and the vehicle fetch names the clients from the client module's
# table.
DEFAULTS = {
    "veiculos_categorias_classes": [
        {"id_veiculocli_class": c, "id_veiculocli_categ": t}
        for c, t in ((1, 1), (2, 1), (3, 1), (4, 1), (5, 1), (6, 2), (7, 2), (8, 3), (9, 4))],
    "veiculos_marcas": [
        {"id_veiculocli_marca": i, "nm_veiculocli_marca": n, "dt_add": _DT, "dt_update": _DT}
        for i, n in ((1, "Mercedes-Benz"), (2, "Volkswagen"), (3, "Ford"), (4, "Fiat"), (5, "Volvo"))],
    "veiculos_modelos": [
        {"id_veiculocli_modelo": i, "id_veiculocli_marca": m, "nm_veiculocli_modelo": n, "dt_add": _DT,
         "dt_update": _DT}
        for i, m, n in ((1, 1, "Atego 1719"), (2, 1, "Accelo 815"), (3, 2, "Constellation 24.280"),
                        (4, 2, "Saveiro"), (5, 3, "Cargo 1719"), (6, 4, "Strada"), (7, 4, "Uno"),
                        (8, 5, "VM 270"))],
    "veiculos": [
        _veiculo(1, "ABC-1234", 2, 3, "Branco", "Carlos Eduardo Souza", "2018", "2019", "", 1,
                 "2024-02-03 11:05:00", "2024-02-03 11:05:00"),
        _veiculo(2, "BRA-2E19", 3, 1, "Amarelo", "José Ribamar Lima", "2021", "2021",
                 "Caçamba basculante de 10 m³.", 1, "2024-02-03 11:25:00", "2024-02-15 08:10:00"),
        _veiculo(3, "DEF-5678", 6, 6, "Prata", "", "2015", "2016", "", 1, "2024-02-05 10:15:00",
                 "2024-02-05 10:15:00"),
        _veiculo(4, "QWE-4R21", 8, 7, "Vermelho", "", "", "", "", 1, "2024-02-07 08:35:00",
                 "2024-02-07 08:35:00"),
        _veiculo(5, "MNO-9012", 5, 5, "Azul", "Antônio Carlos Mendes", "2016", "2016", "", 1,
                 "2024-02-08 13:00:00", "2024-02-08 13:00:00"),
        _veiculo(6, "RST-3C45", 1, 2, "Branco", "", "2012", "2013", "", 1, "2024-02-10 14:10:00",
                 "2024-02-10 14:10:00"),
        _veiculo(7, "XYZ-7H88", 4, 8, "Cinza", "", "2010", "2010", "Fora de operação.", 0,
                 "2024-02-12 15:05:00", "2024-03-01 10:05:00"),
    ],
    "veiculos_clifor": [
        {"id_veiculocli_clifor": i, "id_veiculocli": v, "id_clifor": c}
        for i, v, c in ((1, 1, 4), (2, 2, 5), (3, 3, 2), (4, 4, 3), (5, 5, 5), (6, 5, 4), (7, 6, 6), (8, 7, 7))],
}

_ID = (("ID_VEICULOCLI", int),)
_PLATE = (("DS_PLACAS", str),)
_RECORD = _ID + _PLATE + (
    ("ID_VEICULOCLI_CLASS", int), ("DS_MARCA", str), ("DS_MODELO", str), ("DS_COR", str), ("NR_ANOFAB", str),
    ("NR_ANOMOD", str), ("NM_MOTORISTA", str), ("DS_OBSERVACOES", str), ("OP_STATUS", int))
_LINK = (("ID_VEICULOCLI_CLIFOR", int), ("ID_CLIFOR", int))


def _find(store, unit, id_veiculocli):
    return find(store, "veiculos", "id_veiculocli", unit, id_veiculocli, "Veículo não encontrado")


def _data(store, row):
    """The vehicle's fields as the fetch and the plate check give them."""
    categ = store.query("SELECT id_veiculocli_categ FROM veiculos_categorias_classes WHERE id_veiculocli_class = ?",
                        (row["id_veiculocli_class"],))
    model = store.query(
        "SELECT mo.nm_veiculocli_modelo, ma.nm_veiculocli_marca FROM veiculos_modelos mo "
        "JOIN veiculos_marcas ma ON ma.id_veiculocli_marca = mo.id_veiculocli_marca "
        "WHERE mo.id_veiculocli_modelo = ?", (row["id_veiculocli_modelo"],))
    return {"ID_ERRO": 0, "DS_ERRO": "", "ID_VEICULOCLI": row["id_veiculocli"], "DS_PLACAS": row["ds_placas"],
            "ID_VEICULOCLI_CATEG": categ[0]["id_veiculocli_categ"] if categ else 0,
            "ID_VEICULOCLI_CLASS": row["id_veiculocli_class"],
            "NM_VEICULOCLI_MARCA": model[0]["nm_veiculocli_marca"] if model else "",
            "NM_VEICULOCLI_MODELO": model[0]["nm_veiculocli_modelo"] if model else "",
            "DS_COR": row["ds_cor"], "NM_MOTORISTA": row["nm_motorista"], "NR_ANOFAB": row["nr_anofab"],
            "NR_ANOMOD": row["nr_anomod"], "DS_OBSERVACOES": row["ds_observacoes"], "OP_STATUS": row["op_status"]}


def _links(store, id_veiculocli):
    return store.query(
        "SELECT vc.id_veiculocli_clifor, vc.id_clifor, COALESCE(cl.nm_clifor, '') AS nm_clifor "
        "FROM veiculos_clifor vc LEFT JOIN clientes cl ON cl.id_clifor = vc.id_clifor "
        "WHERE vc.id_veiculocli = ? ORDER BY vc.id_veiculocli_clifor", (id_veiculocli,))


def busca_veiculo_cli(request, store):
    body = identity(request, store, _ID)
    row = _find(store, body["ID_UNIDADE"], body["ID_VEICULOCLI"])
    reply = _data(store, row)
    reply["OP_OFFLINE"] = 0
    links = _links(store, row["id_veiculocli"])
    if links:
        reply["VEICS"] = [{"ID_VEICULOCLI_CLIFOR": r["id_veiculocli_clifor"], "ID_CLIFOR": r["id_clifor"],
                           "NM_CLIFOR": r["nm_clifor"]} for r in links]
    return reply


def _by_plate(store, unit, plate):
    return store.query("SELECT * FROM veiculos WHERE id_unidade = ? AND upper(ds_placas) = upper(?)", (unit, plate))


def pre_cad_veiculo_cli(request, store):
    body = identity(request, store, _PLATE)
    plate = body["DS_PLACAS"].strip()
    if len(plate) != 8:
        raise BadRequest("Placa inválida")
    rows = _by_plate(store, body["ID_UNIDADE"], plate)
    if not rows:
        return {"ID_ERRO": 0, "DS_ERRO": "", "ID_VEICULOCLI": 0}
    return _data(store, rows[0])


def _brand(store, name):
    rows = store.query("SELECT * FROM veiculos_marcas WHERE lower(nm_veiculocli_marca) = lower(?)", (name,))
    if not rows:
        new_id, _ = store.execute("INSERT INTO veiculos_marcas (nm_veiculocli_marca) VALUES (?)", (name,))
        rows = store.query("SELECT * FROM veiculos_marcas WHERE id_veiculocli_marca = ?", (new_id,))
    return rows[0]


def _model(store, id_marca, name):
    rows = store.query("SELECT * FROM veiculos_modelos WHERE id_veiculocli_marca = ? "
                       "AND lower(nm_veiculocli_modelo) = lower(?)", (id_marca, name))
    if not rows:
        new_id, _ = store.execute(
            "INSERT INTO veiculos_modelos (id_veiculocli_marca, nm_veiculocli_modelo) VALUES (?, ?)",
            (id_marca, name))
        rows = store.query("SELECT * FROM veiculos_modelos WHERE id_veiculocli_modelo = ?", (new_id,))
    return rows[0]


def _year(text):
    text = text.strip()
    if text and not (text.isdigit() and len(text) <= 4):
        raise BadRequest("Ano inválido")
    return text


def _store_links(store, id_veiculocli, sent):
    """The vehicle's links become the sent ones: a sent link id of this
    vehicle is kept, any other sent client gets a new link, the rest go."""
    kept = []
    for link in sent:
        require(link, _LINK)
        old = store.query("SELECT id_veiculocli_clifor FROM veiculos_clifor WHERE id_veiculocli = ? AND "
                          "(id_veiculocli_clifor = ? OR id_clifor = ?)",
                          (id_veiculocli, link["ID_VEICULOCLI_CLIFOR"], link["ID_CLIFOR"]))
        if old:
            store.execute("UPDATE veiculos_clifor SET id_clifor = ? WHERE id_veiculocli_clifor = ?",
                          (link["ID_CLIFOR"], old[0]["id_veiculocli_clifor"]))
            kept.append(old[0]["id_veiculocli_clifor"])
        else:
            new_id, _ = store.execute("INSERT INTO veiculos_clifor (id_veiculocli, id_clifor) VALUES (?, ?)",
                                      (id_veiculocli, link["ID_CLIFOR"]))
            kept.append(new_id)
    if not kept:
        store.execute("DELETE FROM veiculos_clifor WHERE id_veiculocli = ?", (id_veiculocli,))
        return
    marks = ", ".join("?" for _ in kept)
    store.execute("DELETE FROM veiculos_clifor WHERE id_veiculocli = ? AND id_veiculocli_clifor NOT IN (%s)" % marks,
                  [id_veiculocli] + kept)


def cad_veiculo_cli(request, store):
    body = identity(request, store, _RECORD)
    unit, id_veiculocli = body["ID_UNIDADE"], body["ID_VEICULOCLI"]
    plate = body["DS_PLACAS"].strip()
    brand_name, model_name = body["DS_MARCA"].strip(), body["DS_MODELO"].strip()
    if len(plate) != 8:
        raise BadRequest("Placa inválida")
    if not brand_name or not model_name:
        raise BadRequest("Informe marca e modelo")
    if body["OP_STATUS"] not in (0, 1):
        raise BadRequest("Requisição inválida (OP_STATUS)")
    sent_links = body.get("CLIFORS", [])
    if not isinstance(sent_links, list):
        raise BadRequest("Requisição inválida (CLIFORS)")
    fields = (body["ID_VEICULOCLI_CLASS"], body["DS_COR"].strip(), body["NM_MOTORISTA"].strip(),
              _year(body["NR_ANOFAB"]), _year(body["NR_ANOMOD"]), body["DS_OBSERVACOES"].strip(), body["OP_STATUS"])
    with store.transaction():
        if not store.query("SELECT 1 FROM veiculos_categorias_classes WHERE id_veiculocli_class = ?", (fields[0],)):
            raise BadRequest("Classificação inválida")
        same_plate = [r for r in _by_plate(store, unit, plate) if r["id_veiculocli"] != id_veiculocli]
        if same_plate:
            raise BadRequest("Placa já cadastrada", DUPLICATE)
        brand = _brand(store, brand_name)
        model = _model(store, brand["id_veiculocli_marca"], model_name)
        values = (plate, fields[0], model["id_veiculocli_modelo"]) + fields[1:]
        if id_veiculocli == 0:
            id_veiculocli, _ = store.execute(
                "INSERT INTO veiculos (id_unidade, ds_placas, id_veiculocli_class, id_veiculocli_modelo, ds_cor, "
                "nm_motorista, nr_anofab, nr_anomod, ds_observacoes, op_status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                (unit,) + values)
        else:
            _find(store, unit, id_veiculocli)
            store.execute(
                "UPDATE veiculos SET ds_placas = ?, id_veiculocli_class = ?, id_veiculocli_modelo = ?, ds_cor = ?, "
                "nm_motorista = ?, nr_anofab = ?, nr_anomod = ?, ds_observacoes = ?, op_status = ?, "
                "dt_update = yard_now() WHERE id_veiculocli = ?", values + (id_veiculocli,))
        _store_links(store, id_veiculocli, sent_links)
        row = _find(store, unit, id_veiculocli)
        links = _links(store, id_veiculocli)
    reply = {"ID_ERRO": 0, "DS_ERRO": "", "ID_VEICULOCLI": row["id_veiculocli"],
             "ID_VEICULOCLI_MARCA": brand["id_veiculocli_marca"], "ID_VEICULOCLI_MODELO": model["id_veiculocli_modelo"],
             "DTADDMAR": brand["dt_add"], "DTUPDMAR": brand["dt_update"], "DTADDMOD": model["dt_add"],
             "DTUPDMOD": model["dt_update"], "DTADDVEI": row["dt_add"], "DTUPDVEI": row["dt_update"]}
    if links:
        reply["CLIFORS"] = [{"ID_VEICULOCLI_CLIFOR": r["id_veiculocli_clifor"], "ID_CLIFOR": r["id_clifor"]}
                            for r in links]
    return reply


ROUTES = [
    Route("ws", "/ws/buscaVeiculoCli.php", busca_veiculo_cli, "root"),
    Route("ws", "/ws/preCadVeiculoCli.php", pre_cad_veiculo_cli, "root"),
    Route("ws", "/ws/cadVeiculoCli.php", cad_veiculo_cli, "root"),
]
