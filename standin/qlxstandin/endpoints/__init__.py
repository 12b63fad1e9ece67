"""The endpoint groups of the stand-in. A new group is a module with ROUTES
(and, when it keeps something, SCHEMA and DEFAULTS) added to MODULES."""

from .. import envelope
from . import cep, classes_carga, clientes, parametros, probe, servicos, sincronismo, usuarios, veiculos, versao
from . import envio_dia

MODULES = [envelope, probe, usuarios, versao, parametros, classes_carga, veiculos, servicos, clientes, cep, sincronismo]
MODULES.append(envio_dia)
