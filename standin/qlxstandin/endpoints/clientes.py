"""The client and supplier register: the record fetch and the store, with the
client's phones, e-mail addresses, postal addresses, extra parameters and
vehicle links. The service owns every row and gives each new one its id; the
store answers with the ids of the rows it kept, and a station prunes its
mirror to them."""

from ..envelope import identity, require
from ..router import BadRequest, Route
from ..unit_rows import find

SCHEMA = """
CREATE TABLE IF NOT EXISTS clientes (
    id_clifor INTEGER PRIMARY KEY AUTOINCREMENT,
    id_unidade INTEGER NOT NULL,
    nm_clifor TEXT NOT NULL,
    nm_clifor_pref TEXT NOT NULL DEFAULT '',
    op_tipocad INTEGER NOT NULL DEFAULT 0,
    id_clifor_class_tp INTEGER NOT NULL DEFAULT 0,
    op_cli INTEGER NOT NULL DEFAULT 1,
    op_for INTEGER NOT NULL DEFAULT 0,
    nr_cpf_cnpj TEXT NOT NULL DEFAULT '',
    nr_rg_ie TEXT NOT NULL DEFAULT '',
    op_sexo INTEGER NOT NULL DEFAULT -1,
    dt_nasc_fund TEXT NOT NULL DEFAULT '',
    ds_observacoes TEXT NOT NULL DEFAULT '',
    op_status INTEGER NOT NULL DEFAULT 1,
    dt_add TEXT NOT NULL DEFAULT (yard_now()),
    dt_update TEXT NOT NULL DEFAULT (yard_now())
);
CREATE TABLE IF NOT EXISTS clientes_fones (
    id_clifor_fone INTEGER PRIMARY KEY AUTOINCREMENT,
    id_clifor INTEGER NOT NULL,
    nr_telefone TEXT NOT NULL,
    ds_marcador TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS clientes_mails (
    id_clifor_mail INTEGER PRIMARY KEY AUTOINCREMENT,
    id_clifor INTEGER NOT NULL,
    ds_email TEXT NOT NULL,
    ds_marcador TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS clientes_enderecos (
    id_clifor_endereco INTEGER PRIMARY KEY AUTOINCREMENT,
    id_clifor INTEGER NOT NULL,
    ds_logradouro TEXT NOT NULL,
    ds_nro TEXT NOT NULL DEFAULT '',
    ds_compl TEXT NOT NULL DEFAULT '',
    ds_bairro TEXT NOT NULL DEFAULT '',
    ds_cep TEXT NOT NULL DEFAULT '',
    id_cidade INTEGER NOT NULL DEFAULT 0,
    ds_marcador TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS clientes_paramadic (
    id_clifor_paramadic INTEGER PRIMARY KEY AUTOINCREMENT,
    id_clifor INTEGER NOT NULL,
    op_clifor_paramadic TEXT NOT NULL,
    ds_clifor_paramadic TEXT NOT NULL DEFAULT ''
);
CREATE TABLE IF NOT EXISTS clientes_cidades (
    id_cidade INTEGER PRIMARY KEY,
    ds_cidade TEXT NOT NULL,
    ds_estado TEXT NOT NULL
);
"""

DEMO_UNIT = 12
SHOW_VALUES = "op_show_values"


def _cliente(id_clifor, nome, pref, tipo, classe, cli, forn, doc, rg, sexo, nasc, status, obs, add, upd):
    return {"id_clifor": id_clifor, "id_unidade": DEMO_UNIT, "nm_clifor": nome, "nm_clifor_pref": pref,
            "op_tipocad": tipo, "id_clifor_class_tp": classe, "op_cli": cli, "op_for": forn,
            "nr_cpf_cnpj": doc, "nr_rg_ie": rg, "op_sexo": sexo, "dt_nasc_fund": nasc, "op_status": status,
            "ds_observacoes": obs, "dt_add": add, "dt_update": upd}


# The demo unit's clients, as db/demo.sql leaves them.
DEFAULTS = {
    "clientes": [
        _cliente(1, "Consumidor Final", "", 0, 1, 1, 0, "", "", -1, "", 1, "",
                 "2024-02-01 09:00:00", "2024-02-01 09:00:00"),
        _cliente(2, "João Antônio da Silva", "João Pedreiro", 0, 1, 1, 0, "529.982.247-25", "12.345.678-9", 0,
                 "1978-05-14", 1, "Faz reformas no bairro; traz entulho em caminhonete.",
                 "2024-02-05 10:12:00", "2024-03-02 16:40:00"),
        _cliente(3, "Maria da Conceição Araújo", "", 0, 1, 1, 0, "111.444.777-35", "", 1, "1985-11-02", 1, "",
                 "2024-02-07 08:30:00", "2024-02-07 08:30:00"),
        _cliente(4, "Construtora Horizonte Azul Ltda", "Horizonte Azul", 1, 2, 1, 0, "45.321.987/0001-84",
                 "244.556.778.110", 1, "2009-03-20", 1, "", "2024-02-03 11:00:00", "2024-02-20 09:15:00"),
        _cliente(5, "Caçambas São Jorge Transportes Ltda", "Caçambas São Jorge", 1, 3, 1, 0,
                 "28.174.653/0001-06", "", 1, "", 1, "Pagamento por boleto quinzenal.",
                 "2024-02-03 11:20:00", "2024-02-03 11:20:00"),
        _cliente(6, "Reformas & Cia Materiais de Construção Ltda", "Reformas & Cia", 1, 2, 1, 1,
                 "39.051.762/0001-52", "", 1, "", 1, "", "2024-02-10 14:00:00", "2024-02-10 14:00:00"),
        _cliente(7, "Sebastião Gonçalves Pereira", "", 0, 1, 1, 0, "161.803.398-05", "", 0, "", 0,
                 "Cadastro inativo.", "2024-02-12 15:00:00", "2024-03-01 10:00:00"),
    ],
    "clientes_fones": [
        {"id_clifor_fone": i, "id_clifor": c, "nr_telefone": n, "ds_marcador": m} for i, c, n, m in (
            (1, 1, "(19) 3232-4545", "Balcão"), (2, 2, "(19) 99876-5432", "Celular"),
            (3, 2, "(19) 3241-1020", "Casa"), (4, 3, "(19) 98123-4567", ""),
            (5, 4, "(19) 3254-8800", "Escritório"), (6, 5, "(19) 3267-1190", "Central"),
            (7, 6, "(19) 3276-3030", ""), (8, 7, "(19) 99701-2233", ""))],
    "clientes_mails": [
        {"id_clifor_mail": i, "id_clifor": c, "ds_email": e, "ds_marcador": m} for i, c, e, m in (
            (1, 1, "balcao@demo.vort", ""), (2, 2, "joao.silva@exemplo.demo.vort", "Pessoal"),
            (3, 3, "maria.araujo@exemplo.demo.vort", ""), (4, 4, "obras@horizonteazul.demo.vort", "Obras"),
            (5, 4, "financeiro@horizonteazul.demo.vort", "Financeiro"),
            (6, 5, "contato@cacambassaojorge.demo.vort", ""), (7, 6, "compras@reformasecia.demo.vort", ""),
            (8, 7, "sebastiao.pereira@exemplo.demo.vort", ""))],
    "clientes_enderecos": [
        {"id_clifor_endereco": i, "id_clifor": c, "ds_logradouro": lg, "ds_nro": nr, "ds_compl": cp,
         "ds_bairro": br, "ds_cep": cep, "id_cidade": cid, "ds_marcador": m} for i, c, lg, nr, cp, br, cep, cid, m in (
            (1, 1, "Rodovia Dom Pedro I", "km 138", "", "Jardim Santa Mônica", "13082-000", 3509502, ""),
            (2, 2, "Rua das Palmeiras", "250", "Fundos", "Jardim Chapadão", "13070-125", 3509502, "Casa"),
            (3, 3, "Avenida Brasil", "1820", "Apto 42", "Jardim Guanabara", "13073-001", 3509502, ""),
            (4, 4, "Avenida Norte-Sul", "3100", "Sala 5", "Cambuí", "13025-320", 3509502, "Sede"),
            (5, 5, "Rua João Pessoa", "77", "", "Vila São João", "13184-010", 3519071, ""),
            (6, 6, "Avenida Onze de Agosto", "540", "", "Centro", "13270-000", 3556206, "Loja"),
            (7, 7, "Rua Sete de Setembro", "12", "", "Centro", "13170-000", 3552403, ""))],
    # The cities the demo and the tests name, with their ids of db/reference.sql.
    "clientes_cidades": [
        {"id_cidade": i, "ds_cidade": c, "ds_estado": e} for i, c, e in (
            (3509502, "Campinas", "SP"), (3519071, "Hortolândia", "SP"), (3556206, "Valinhos", "SP"),
            (3552403, "Sumaré", "SP"), (3550308, "São Paulo", "SP"), (3525904, "Jundiaí", "SP"),
            (3304557, "Rio de Janeiro", "RJ"))],
}

_ID = (("ID_CLIFOR", int),)
_RECORD = _ID + (
    ("OP_TIPOCAD", int), ("ID_CLIFOR_CLASS_TP", int), ("OP_CLI", int), ("OP_FOR", int), ("OP_STATUS", int),
    ("NM_CLIFOR", str), ("NM_CLIFOR_PREF", str), ("NR_CPF_CNPJ", str), ("NR_RG_IE", str),
    ("DT_NASC_FUND", str), ("OP_SEXO", int), ("OP_SHOWVALUES", int), ("DS_OBSERVACOES", str), ("NR_STEP", int))

# Each kind of child row: the request's key, its element keys, its table and
# columns (in the order of the element keys after the id).
_FONE = ("TELEFONES", (("ID_CLIFOR_FONE", int), ("NR_TELEFONE", str), ("DS_MARCADOR", str)),
         "clientes_fones", ("nr_telefone", "ds_marcador"))
_MAIL = ("EMAILS", (("ID_CLIFOR_MAIL", int), ("DS_EMAIL", str), ("DS_MARCADOR", str)),
         "clientes_mails", ("ds_email", "ds_marcador"))
_ENDE = ("ENDERECOS", (("ID_CLIFOR_ENDERECO", int), ("DS_CEP", str), ("DS_LOGRADOURO", str), ("DS_NRO", str),
                       ("DS_COMPL", str), ("DS_BAIRRO", str), ("ID_CIDADE", int), ("DS_MARCADOR", str)),
         "clientes_enderecos", ("ds_cep", "ds_logradouro", "ds_nro", "ds_compl", "ds_bairro", "id_cidade",
                                "ds_marcador"))
# The vehicle links are the vehicle register's table (veiculos.py): a link
# stored from either editor is the same row.
_VEIC = ("VEICS", (("ID_VEICULOCLI_CLIFOR", int), ("ID_VEICULOCLI", int)), "veiculos_clifor", ("id_veiculocli",))
_KINDS = (_FONE, _MAIL, _ENDE, _VEIC)


def _find(store, id_unidade, id_clifor):
    return find(store, "clientes", "id_clifor", id_unidade, id_clifor, "Cliente não encontrado")


def _children(store, table, id_clifor):
    key = {"clientes_fones": "id_clifor_fone", "clientes_mails": "id_clifor_mail",
           "clientes_enderecos": "id_clifor_endereco", "veiculos_clifor": "id_veiculocli_clifor",
           "clientes_paramadic": "id_clifor_paramadic"}[table]
    return store.query('SELECT * FROM "%s" WHERE id_clifor = ? ORDER BY %s' % (table, key), (id_clifor,))


def _cidade_uf(store, id_cidade):
    rows = store.query("SELECT ds_cidade || '/' || ds_estado AS t FROM clientes_cidades WHERE id_cidade = ?",
                       (id_cidade,))
    return rows[0]["t"] if rows else ""


def _placa(store, id_veiculocli):
    rows = store.query("SELECT ds_placas FROM veiculos WHERE id_veiculocli = ?", (id_veiculocli,))
    return rows[0]["ds_placas"] if rows else ""


def _show_values(store, id_clifor):
    rows = store.query("SELECT 1 FROM clientes_paramadic WHERE id_clifor = ? AND op_clifor_paramadic = ?",
                       (id_clifor, SHOW_VALUES))
    return 0 if rows else 1


def _fones(store, c):
    return [{"ID_CLIFOR_FONE": f["id_clifor_fone"], "NR_TELEFONE": f["nr_telefone"], "DS_MARCADOR": f["ds_marcador"]}
            for f in _children(store, "clientes_fones", c)]


def _mails(store, c):
    return [{"ID_CLIFOR_MAIL": m["id_clifor_mail"], "DS_EMAIL": m["ds_email"], "DS_MARCADOR": m["ds_marcador"]}
            for m in _children(store, "clientes_mails", c)]


def _endes(store, c, with_city):
    """The addresses; the fetch also names each one's city ("city/UF")."""
    rows = []
    for e in _children(store, "clientes_enderecos", c):
        row = {"ID_CLIFOR_ENDERECO": e["id_clifor_endereco"], "DS_LOGRADOURO": e["ds_logradouro"],
               "DS_NRO": e["ds_nro"], "DS_COMPL": e["ds_compl"], "DS_BAIRRO": e["ds_bairro"], "DS_CEP": e["ds_cep"],
               "ID_CIDADE": e["id_cidade"]}
        if with_city:
            row["DSCIDADEUF"] = _cidade_uf(store, e["id_cidade"])
        row["DS_MARCADOR"] = e["ds_marcador"]
        rows.append(row)
    return rows


def _veics(store, c, with_plates):
    """The vehicle links; the fetch also names each one's plate."""
    rows = []
    for v in _children(store, "veiculos_clifor", c):
        row = {"ID_VEICULOCLI_CLIFOR": v["id_veiculocli_clifor"], "ID_VEICULOCLI": v["id_veiculocli"]}
        if with_plates:
            row["DS_PLACAS"] = _placa(store, v["id_veiculocli"])
        rows.append(row)
    return rows


def busca_cli_for_vei(request, store):
    body = identity(request, store, _ID)
    row = _find(store, body["ID_UNIDADE"], body["ID_CLIFOR"])
    c = row["id_clifor"]
    return {
        "ID_ERRO": 0, "DS_ERRO": "", "ID_CLIFOR": c, "NM_CLIFOR": row["nm_clifor"],
        "NM_CLIFOR_PREF": row["nm_clifor_pref"], "OP_TIPOCAD": row["op_tipocad"],
        "ID_CLIFOR_CLASS_TP": row["id_clifor_class_tp"], "OP_CLI": row["op_cli"], "OP_FOR": row["op_for"],
        "NR_CPF_CNPJ": row["nr_cpf_cnpj"], "NR_RG_IE": row["nr_rg_ie"], "OP_SEXO": row["op_sexo"],
        "DT_NASC_FUND": row["dt_nasc_fund"], "DS_OBSERVACOES": row["ds_observacoes"],
        "OP_SHOWVALUES": _show_values(store, c), "OP_STATUS": row["op_status"], "OP_OFFLINE": 0,
        "FONES": _fones(store, c), "EMAILS": _mails(store, c), "ENDES": _endes(store, c, True),
        "VEICS": _veics(store, c, True),
    }


def _store_children(store, id_clifor, body, kind):
    key, fields, table, columns = kind
    elements = body.get(key, [])
    if not isinstance(elements, list):
        raise BadRequest("Requisição inválida (%s)" % key)
    id_name = fields[0][0].lower()
    existing = {r[id_name] for r in _children(store, table, id_clifor)}
    kept = []
    for element in elements:
        require(element, fields)
        values = [element[name] for name, _ in fields[1:]]
        child = element[fields[0][0]]
        if child in existing:
            store.execute('UPDATE "%s" SET %s WHERE %s = ?' % (table, ", ".join("%s = ?" % c for c in columns), id_name),
                          values + [child])
        elif child == 0:
            child, _ = store.execute('INSERT INTO "%s" (id_clifor, %s) VALUES (?, %s)' % (
                table, ", ".join(columns), ", ".join("?" for _ in columns)), [id_clifor] + values)
        else:
            raise BadRequest("Requisição inválida (%s %d)" % (fields[0][0], child))
        kept.append(child)
    for gone in existing - set(kept):
        store.execute('DELETE FROM "%s" WHERE %s = ?' % (table, id_name), (gone,))


def cad_cli_for_vei(request, store):
    body = identity(request, store, _RECORD)
    unit, id_clifor = body["ID_UNIDADE"], body["ID_CLIFOR"]
    name = body["NM_CLIFOR"].strip()
    if not name:
        raise BadRequest("Informe o nome do cliente")
    for flag in ("OP_CLI", "OP_FOR", "OP_STATUS", "OP_SHOWVALUES"):
        if body[flag] not in (0, 1):
            raise BadRequest("Requisição inválida (%s)" % flag)
    values = (name, body["NM_CLIFOR_PREF"], body["OP_TIPOCAD"], body["ID_CLIFOR_CLASS_TP"], body["OP_CLI"],
              body["OP_FOR"], body["NR_CPF_CNPJ"], body["NR_RG_IE"], body["OP_SEXO"], body["DT_NASC_FUND"],
              body["DS_OBSERVACOES"], body["OP_STATUS"])
    columns = ("nm_clifor", "nm_clifor_pref", "op_tipocad", "id_clifor_class_tp", "op_cli", "op_for",
               "nr_cpf_cnpj", "nr_rg_ie", "op_sexo", "dt_nasc_fund", "ds_observacoes", "op_status")
    with store.transaction():
        if id_clifor == 0:
            id_clifor, _ = store.execute("INSERT INTO clientes (id_unidade, %s) VALUES (?, %s)" % (
                ", ".join(columns), ", ".join("?" for _ in columns)), (unit,) + values)
        else:
            _find(store, unit, id_clifor)
            store.execute("UPDATE clientes SET %s, dt_update = yard_now() WHERE id_clifor = ?" % (
                ", ".join("%s = ?" % c for c in columns)), values + (id_clifor,))
        for kind in _KINDS:
            _store_children(store, id_clifor, body, kind)
        # "Mostrar valores" off is kept as an extra parameter of the client.
        if body["OP_SHOWVALUES"] == 0:
            if _show_values(store, id_clifor):
                store.execute("INSERT INTO clientes_paramadic (id_clifor, op_clifor_paramadic, ds_clifor_paramadic)"
                              " VALUES (?, ?, '1')", (id_clifor, SHOW_VALUES))
        else:
            store.execute("DELETE FROM clientes_paramadic WHERE id_clifor = ? AND op_clifor_paramadic = ?",
                          (id_clifor, SHOW_VALUES))
        row = _find(store, unit, id_clifor)
    c = row["id_clifor"]
    return {
        "ID_ERRO": 0, "DS_ERRO": "", "ID_CLIFOR": c, "OP_STATUS": row["op_status"],
        "DT_ADD": row["dt_add"], "DT_UPDATE": row["dt_update"],
        "TELEFONES": _fones(store, c), "EMAILS": _mails(store, c), "ENDERECOS": _endes(store, c, False),
        "VEICS": _veics(store, c, False),
        "PARAMADIC": [{"ID_CLIFOR_PARAMADIC": p["id_clifor_paramadic"],
                       "OP_CLIFOR_PARAMADIC": p["op_clifor_paramadic"],
                       "DS_CLIFOR_PARAMADIC": p["ds_clifor_paramadic"]}
                      for p in _children(store, "clientes_paramadic", c)],
    }


ROUTES = [
    Route("ws", "/ws/buscaCliForVei.php", busca_cli_for_vei, "root"),
    Route("ws", "/ws/cadCliForVei.php", cad_cli_for_vei, "first"),
]
