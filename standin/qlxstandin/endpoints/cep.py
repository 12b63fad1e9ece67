"""The public postal-code service: "web_cep.php?cep=DIGITS&formato=json" over
plain HTTP. A known postal code answers "resultado" "1" with the street, its
kind, the district, the city and the state; an unknown one "resultado" "0"."""

import urllib.parse

from ..router import BadRequest, Route

SCHEMA = """
CREATE TABLE IF NOT EXISTS ceps (
    cep TEXT PRIMARY KEY,
    tipo_logradouro TEXT NOT NULL DEFAULT '',
    logradouro TEXT NOT NULL DEFAULT '',
    bairro TEXT NOT NULL DEFAULT '',
    cidade TEXT NOT NULL,
    uf TEXT NOT NULL
);
"""

# A few postal codes of the demo's region; a town-wide code has no street.
DEFAULTS = {"ceps": [
    {"cep": "13010050", "tipo_logradouro": "Rua", "logradouro": "Barão de Jaguara", "bairro": "Centro",
     "cidade": "Campinas", "uf": "SP"},
    {"cep": "13070125", "tipo_logradouro": "Rua", "logradouro": "das Palmeiras", "bairro": "Jardim Chapadão",
     "cidade": "Campinas", "uf": "SP"},
    {"cep": "01310100", "tipo_logradouro": "Avenida", "logradouro": "Paulista", "bairro": "Bela Vista",
     "cidade": "São Paulo", "uf": "SP"},
    {"cep": "13270000", "tipo_logradouro": "", "logradouro": "", "bairro": "", "cidade": "Valinhos", "uf": "SP"},
]}


def web_cep(request, store):
    query = urllib.parse.parse_qs(request.query, keep_blank_values=True)
    cep = query.get("cep", [""])[0]
    if query.get("formato", [""])[0] != "json":
        raise BadRequest("formato")
    rows = store.query("SELECT * FROM ceps WHERE cep = ?", (cep,))
    if not rows:
        return {"resultado": "0", "resultado_txt": "erro. cep não encontrado", "uf": "", "cidade": "",
                "bairro": "", "tipo_logradouro": "", "logradouro": ""}
    r = rows[0]
    return {"resultado": "1", "resultado_txt": "sucesso - cep completo", "uf": r["uf"], "cidade": r["cidade"],
            "bairro": r["bairro"], "tipo_logradouro": r["tipo_logradouro"], "logradouro": r["logradouro"]}


ROUTES = [Route("cep", "/web_cep.php", web_cep, "root")]
