/*
 * Holds the fixed catalogue of download types. Each entry gives a member name, a table name, an
 * identifying column and positioned columns, each read as a Valor kind; some entries also have
 * child lists and a special case. catalogoDownload builds it once and returns the same const
 * vector every time, and tipoDoMembro finds an entry by its member name. An entry that passes 0,
 * nullptr and {} after its columns has no child lists.
 */
#include "sync/download_catalogue.h"

#include <cstring>

namespace {

using V = Valor;

// Entries stay in the order they are pushed, and that is the order catalogoDownload returns and
// tipoDoMembro searches. The trailing number of an entry does not follow that order. Each column
// triple is a position, a column name and a Valor kind. Positions may skip numbers, and a skipped
// position simply has no column listed.
std::vector<TipoDado> monta()
{
    std::vector<TipoDado> c;
    // The plainest shape: member, table, identifying column, 0, columns from position 0, then 0,
    // nullptr and {} for no child lists, and the trailing number.
    c.push_back({"TABSPRECOS", "TABPRECO", "ID_TABPRECO", 0,
                 {{0, "ID_TABPRECO", V::Inteiro}, {1, "NM_TABPRECO", V::Texto}, {2, "OP_STATUS", V::Inteiro},
                  {3, "OP_DEFAULT", V::Inteiro}, {4, "DT_ADD", V::DataHora}, {5, "DT_UPDATE", V::DataHora}},
                 0, nullptr, {}, 7});
    c.push_back({"ESPECS", "ESPECIALIDADE", "ID_ESPECIALIDADE", 0,
                 {{0, "ID_ESPECIALIDADE", V::Inteiro}, {1, "ID_ITEM", V::Inteiro}, {2, "DS_ESPECIALIDADE", V::Texto},
                  {3, "CD_COR_HEX", V::Texto}, {4, "OP_STATUS", V::Inteiro}, {5, "DT_ADD", V::DataHora},
                  {6, "DT_UPDATE", V::DataHora}},
                 0, nullptr, {}, 12});
    c.push_back({"CLIFORCLTPS", "CLIFOR_CLASS_TP", "ID_CLIFOR_CLASS_TP", 0,
                 {{0, "ID_CLIFOR_CLASS_TP", V::Inteiro}, {1, "ID_TABPRECO", V::Inteiro}, {2, "NM_CLIFOR_CLASS_TP", V::Texto},
                  {3, "OP_STATUS", V::Inteiro}, {4, "OP_DEFAULT", V::Inteiro}, {5, "DT_ADD", V::DataHora},
                  {6, "DT_UPDATE", V::DataHora}},
                 0, nullptr, {}, 11});
    c.push_back({"CONTASCON", "CONTACON", "ID_CONTACON", 0,
                 {{0, "ID_CONTACON", V::Inteiro}, {1, "NR_NIVEL", V::Inteiro}, {2, "ID_CONTACON_MAE", V::Inteiro},
                  {3, "CD_CONTACON", V::Texto}, {4, "DS_CONTACON", V::Texto}, {5, "TP_CONTACON", V::Inteiro},
                  {6, "NR_FATOR_MULT", V::Inteiro}, {7, "OP_NEUTRA", V::Inteiro}, {8, "OP_STATUS", V::Inteiro},
                  {9, "DT_ADD", V::DataHora}, {10, "DT_UPDATE", V::DataHora}},
                 0, nullptr, {}, 14});
    c.push_back({"CCUSTOS", "CCUSTO", "ID_CCUSTO", 0,
                 {{0, "ID_CCUSTO", V::Inteiro}, {1, "NR_NIVEL", V::Inteiro}, {2, "ID_CCUSTO_MAE", V::Inteiro},
                  {3, "NM_CCUSTO", V::Texto}, {4, "OP_STATUS", V::Inteiro}, {5, "DT_ADD", V::DataHora},
                  {6, "DT_UPDATE", V::DataHora}},
                 0, nullptr, {}, 15});
    // Most columns here are TextoNulo and DT_ABERTURA is DataNula, while NM_CONTABAN stays Texto.
    // The kind is chosen column by column, so changing one column's kind leaves the others alone.
    c.push_back({"CONTASBAN", "CONTABAN", "ID_CONTABAN", 0,
                 {{0, "ID_CONTABAN", V::Inteiro},       {1, "ID_CONTABAN_TIPO", V::Inteiro},
                  {2, "ID_ICONE", V::Inteiro},          {3, "NM_CONTABAN", V::Texto},
                  {4, "NR_BANCO", V::TextoNulo},        {5, "NM_BANCO", V::TextoNulo},
                  {6, "NR_AGENCIA", V::TextoNulo},      {7, "NR_AGENCIA_DV", V::TextoNulo},
                  {8, "NR_CONTA", V::TextoNulo},        {9, "NR_CONTA_DV", V::TextoNulo},
                  {10, "DT_ABERTURA", V::DataNula},     {11, "NM_GERENTE", V::TextoNulo},
                  {12, "NR_TELEFONE", V::TextoNulo},    {13, "VL_LIMITE", V::Decimal},
                  {14, "NR_DIA_FATURA", V::Inteiro},    {15, "OP_BOLETO", V::Inteiro},
                  {16, "NR_COD_CEDENTE", V::TextoNulo}, {17, "NR_COD_CEDENTE_DV", V::TextoNulo},
                  {18, "NR_CARTEIRA", V::TextoNulo},    {19, "NM_CEDENTE", V::TextoNulo},
                  {20, "NR_CPFCNPJ_CEDENTE", V::TextoNulo}, {21, "DS_END_CEDENTE", V::TextoNulo},
                  {22, "DS_CIDADE_CEDENTE", V::TextoNulo},  {23, "DS_UF_CEDENTE", V::TextoNulo},
                  {24, "DS_CEP_CEDENTE", V::TextoNulo},     {25, "DS_OBSERVACOES", V::TextoNulo},
                  {26, "OP_STATUS", V::Inteiro},        {27, "DT_ADD", V::DataHora},
                  {28, "DT_UPDATE", V::DataHora}},
                 0, nullptr, {}, 16});
    // Like CLASSIS, UFS, CIDADES, ITEM_DIVISAO, PARAMS_UNI and PARAMS_USR, this entry lists no
    // DT_ADD or DT_UPDATE column.
    c.push_back({"CLASSGRPS", "CLASSIFICACAO_GRP", "ID_CLASSIFICACAO_GRP", 0,
                 {{0, "ID_CLASSIFICACAO_GRP", V::Inteiro}, {1, "DS_CLASSIFICACAO_GRP", V::Texto},
                  {2, "TP_CADASTRO", V::Inteiro}, {3, "OP_STATUS", V::Inteiro}},
                 0, nullptr, {}, 9});
    c.push_back({"CLASSIS", "CLASSIFICACAO", "ID_CLASSIFICACAO", 0,
                 {{0, "ID_CLASSIFICACAO", V::Inteiro}, {1, "ID_CLASSIFICACAO_GRP", V::Inteiro},
                  {2, "DS_CLASSIFICACAO", V::Texto}, {3, "OP_STATUS", V::Inteiro}},
                 0, nullptr, {}, 10});
    // The only entry whose fourth value is not 0: it is 9, the position where its identifying
    // column ID_USUARIO_UNIDADE is listed, and its columns start at position 1. Its one child
    // list, PERMS, has an empty column list and an empty extra list, and it is the only child with
    // a ChaveFilho value. The trailing number is 0 only here, followed by Especial::Usuario.
    c.push_back({"USERS", "USUARIO", "ID_USUARIO_UNIDADE", 9,
                 {{1, "DS_EMAIL", V::Texto}, {2, "NR_CPF", V::TextoNulo}, {3, "NM_USUARIO", V::TextoNulo},
                  {4, "DS_SENHA", V::Texto}, {5, "CD_KEY", V::Texto}, {6, "OP_STATUS", V::Inteiro},
                  {7, "DT_ADD", V::DataHora}, {8, "DT_UPDATE", V::DataHora}, {9, "ID_USUARIO_UNIDADE", V::Inteiro}},
                 11, "ID_USUARIO_UNIDADE",
                 {{"PERMS", "USUARIO_PERMISSAO", "ID_USUARIO_PERMISSAO", {}, {}, ChaveFilho::ParTexto}}, 0,
                 Especial::Usuario});
    // UFS and CIDADES have the two lowest trailing numbers, 1 and 2, though they are pushed tenth
    // and eleventh.
    c.push_back({"UFS", "ESTADO", "ID_ESTADO", 0,
                 {{0, "ID_ESTADO", V::Inteiro}, {1, "DS_ESTADO", V::Texto}, {2, "NR_SEQ", V::Inteiro}}, 0, nullptr, {}, 1});
    c.push_back({"CIDADES", "CIDADE", "ID_CIDADE", 0,
                 {{0, "ID_CIDADE", V::Inteiro}, {1, "ID_ESTADO", V::Inteiro}, {2, "DS_CIDADE", V::Texto}}, 0, nullptr, {}, 2});
    // The first entry with child lists: after the columns come 18, ID_CLIFOR and four child lists,
    // each with a member, a table, a key column and columns of its own. In every entry with child
    // lists, the number before the parent column is two more than the highest listed position (16
    // here, giving 18). Position 7 has no column.
    c.push_back({"CLIFORS", "CLIFOR", "ID_CLIFOR", 0,
                 {{0, "ID_CLIFOR", V::Inteiro},         {1, "NM_CLIFOR", V::Texto},
                  {2, "NM_CLIFOR_PREF", V::TextoNulo},  {3, "OP_DEFAULT", V::Inteiro},
                  {4, "ID_CLIFOR_CLASS_TP", V::Inteiro}, {5, "OP_CLI", V::Inteiro},
                  {6, "OP_FOR", V::Inteiro},            {8, "OP_TIPOCAD", V::Inteiro},
                  {9, "NR_CPF_CNPJ", V::TextoNulo},     {10, "NR_RG_IE", V::TextoNulo},
                  {11, "OP_SEXO", V::Inteiro},          {12, "DT_NASC_FUND", V::DataNula},
                  {13, "OP_STATUS", V::Inteiro},        {14, "DS_OBSERVACOES", V::TextoNulo},
                  {15, "DT_ADD", V::DataHora},          {16, "DT_UPDATE", V::DataHora}},
                 18, "ID_CLIFOR",
                 {{"FONES", "CLIFOR_FONE", "ID_CLIFOR_FONE",
                   {{0, "ID_CLIFOR_FONE", V::Inteiro}, {1, "NR_TELEFONE", V::Texto}, {2, "DS_MARCADOR", V::TextoNulo}}},
                  {"EMAILS", "CLIFOR_MAIL", "ID_CLIFOR_MAIL",
                   {{0, "ID_CLIFOR_MAIL", V::Inteiro}, {1, "DS_EMAIL", V::Texto}, {2, "DS_MARCADOR", V::TextoNulo}}},
                  {"ENDERECOS", "CLIFOR_ENDERECO", "ID_CLIFOR_ENDERECO",
                   {{0, "ID_CLIFOR_ENDERECO", V::Inteiro}, {1, "DS_LOGRADOURO", V::Texto}, {2, "DS_NRO", V::TextoNulo},
                    {3, "DS_COMPL", V::TextoNulo}, {4, "DS_BAIRRO", V::TextoNulo}, {5, "DS_CEP", V::TextoNulo},
                    {6, "ID_CIDADE", V::Inteiro}, {7, "DS_MARCADOR", V::TextoNulo}}},
                  {"PARAMADICS", "CLIFOR_PARAMADIC", "ID_CLIFOR_PARAMADIC",
                   {{0, "ID_CLIFOR_PARAMADIC", V::Inteiro}, {1, "OP_CLIFOR_PARAMADIC", V::Texto},
                    {2, "DS_CLIFOR_PARAMADIC", V::Texto}}}},
                 3});
    c.push_back({"ITEM_DIVISAO", "ITEM_DIVISAO", "ID_ITEM_DIVISAO", 0,
                 {{0, "ID_ITEM_DIVISAO", V::Inteiro}, {1, "DS_ITEM_DIVISAO", V::Texto}, {2, "TP_CADASTRO", V::Inteiro}},
                 0, nullptr, {}, 6});
    // Its text columns use TextoAparadoNulo. Positions 14 to 21 have no column, so the 17 listed
    // columns are not the highest position, 24, plus one; the 26 after them keeps the plus-two
    // relation.
    c.push_back({"ITENS", "ITEM", "ID_ITEM", 0,
                 {{0, "ID_ITEM", V::Inteiro},                 {1, "TP_CADASTRO", V::Inteiro},
                  {2, "ID_ITEM_DIVISAO", V::Inteiro},         {3, "NM_ITEM_S", V::TextoAparadoNulo},
                  {4, "NM_ITEM_L", V::TextoAparadoNulo},      {5, "DS_REFERENCIA", V::TextoAparadoNulo},
                  {6, "CD_CODIGOBARRAS", V::TextoAparadoNulo}, {7, "CD_CLASSFISCAL", V::TextoAparadoNulo},
                  {8, "NR_NCM", V::TextoAparadoNulo},         {9, "ID_UNIDADE_MEDIDA", V::Inteiro},
                  {10, "VL_COMPRA", V::Decimal},              {11, "PC_IMPOSTOS", V::Decimal},
                  {12, "DS_OBSERVACOES", V::TextoAparadoNulo}, {13, "VL_VENDA_TPP", V::Decimal},
                  {22, "OP_STATUS", V::Inteiro},              {23, "DT_ADD", V::DataHora},
                  {24, "DT_UPDATE", V::DataHora}},
                 26, "ID_ITEM",
                 {{"CLASS", "ITEM_CLASSIFICACAO", "ID_ITEM_CLASSIFICACAO",
                   {{0, "ID_ITEM_CLASSIFICACAO", V::Inteiro}, {1, "ID_CLASSIFICACAO", V::Inteiro}}},
                  {"TABSPRECO", "ITEM_TABPRECO", "ID_ITEM_TABPRECO",
                   {{0, "ID_ITEM_TABPRECO", V::Inteiro}, {1, "ID_TABPRECO", V::Inteiro}, {2, "VL_VENDA", V::Decimal}}}},
                 8});
    // Especial::ParametroUni is one of four special cases in the catalogue, with Usuario,
    // Colaborador and Movimento; every other entry leaves that place out.
    c.push_back({"PARAMS_UNI", "PARAMETRO_UNI", "ID_PARAMETRO_UNI", 0,
                 {{0, "ID_PARAMETRO_UNI", V::Inteiro}, {1, "OP_PARAMETRO_UNI", V::Texto},
                  {2, "DS_PARAMETRO_UNI", V::Texto}, {3, "OP_HAS_FILE", V::Inteiro}},
                 0, nullptr, {}, 4, Especial::ParametroUni});
    c.push_back({"PARAMS_USR", "PARAMETRO_USR", "ID_PARAMETRO_USR", 0,
                 {{0, "ID_PARAMETRO_USR", V::Inteiro}, {1, "ID_USUARIO_UNIDADE", V::Inteiro},
                  {2, "OP_PARAMETRO_USR", V::Texto}, {3, "DS_PARAMETRO_USR", V::Texto}},
                 0, nullptr, {}, 5});
    // ID_ESPECIALIDADE is InteiroTexto in both specialty lists, while ID_USUARIO_UNIDADE beside it
    // stays Inteiro. ESPEC_OPERS is the only child list with an extra name and value pair,
    // OP_IS2DEL with 0. Position 8 has no column.
    c.push_back({"COLABS", "COLAB", "ID_COLAB", 0,
                 {{0, "ID_COLAB", V::Inteiro},      {1, "DT_ADMISSAO", V::DataNula},
                  {2, "DT_DEMISSAO", V::DataNula},  {3, "VL_SALARIO", V::Decimal},
                  {4, "PC_COMISSAO", V::Decimal},   {5, "CD_COR_HEX", V::Texto},
                  {6, "ID_CLIFOR", V::Inteiro},     {7, "ID_CARGO", V::Inteiro},
                  {9, "OP_STATUS", V::Inteiro},     {10, "DS_OBSERVACOES", V::TextoNulo},
                  {11, "DT_ADD", V::DataHora},      {12, "DT_UPDATE", V::DataHora}},
                 14, "ID_COLAB",
                 {{"ESPECIALIDADES", "COLAB_ESPEC", "ID_COLAB_ESPEC",
                   {{0, "ID_COLAB_ESPEC", V::Inteiro}, {1, "ID_ESPECIALIDADE", V::InteiroTexto}}},
                  {"ESPEC_OPERS", "COLAB_ESPEC_OPER", "ID_COLAB_ESPEC_OPER",
                   {{0, "ID_COLAB_ESPEC_OPER", V::Inteiro}, {1, "ID_ESPECIALIDADE", V::InteiroTexto},
                    {2, "ID_USUARIO_UNIDADE", V::Inteiro}, {3, "OP_VALORES_ATEND", V::Inteiro}},
                   {{"OP_IS2DEL", 0}}},
                  {"HORARIOS", "COLAB_HORARIO", "ID_COLAB_HORARIO",
                   {{0, "ID_COLAB_HORARIO", V::Inteiro}, {1, "NR_DIA_SEMANA", V::Inteiro}, {2, "DT_HORARIO", V::Hora},
                    {3, "QT_DURACAO_MIN", V::Inteiro}}},
                  {"HORARIOS_BLK", "COLAB_HORBLK", "ID_COLAB_HORBLK",
                   {{0, "ID_COLAB_HORBLK", V::Inteiro}, {1, "DT_INI", V::Data}, {2, "DT_FIM", V::Data},
                    {3, "HR_INI", V::Hora}, {4, "HR_FIM", V::Hora}, {5, "DS_MOTIVO", V::Texto}}}},
                 13, Especial::Colaborador});
    // Date kinds sit side by side here: DT_ATEND is Data, while DT_ATEND_INI and DT_ATEND_FIM are
    // DataHora.
    c.push_back({"ATEND", "ATEND", "ID_ATEND", 0,
                 {{0, "ID_ATEND", V::Inteiro},          {1, "ID_CLIFOR", V::Inteiro},
                  {2, "ID_COLAB", V::Inteiro},          {3, "ID_ESPECIALIDADE", V::Inteiro},
                  {4, "DT_ATEND", V::Data},             {5, "DT_ATEND_INI", V::DataHora},
                  {6, "NR_DURACAO_MIN", V::Inteiro},    {7, "DT_ATEND_FIM", V::DataHora},
                  {8, "VL_ATEND", V::Decimal},          {9, "VL_COMISSAO", V::Decimal},
                  {10, "ID_CLIFOR_CLASS_TP", V::Inteiro}, {11, "DS_OBSERVACOES", V::TextoNulo},
                  {12, "OP_STATUS", V::Inteiro},        {13, "DT_ADD", V::DataHora},
                  {14, "DT_UPDATE", V::DataHora}},
                 0, nullptr, {}, 17});
    c.push_back({"CLASSCARGAS", "CLASS_CARGA", "ID_CLASS_CARGA", 0,
                 {{0, "ID_CLASS_CARGA", V::Inteiro}, {1, "DS_CLASS_CARGA", V::Texto}, {2, "OP_STATUS", V::Inteiro},
                  {3, "DT_ADD", V::DataHora}, {4, "DT_UPDATE", V::DataHora}},
                 0, nullptr, {}, 18});
    // It has a single child list; the 6 before ID_SERVICOCARGA is its highest listed position, 4,
    // plus two.
    c.push_back({"SERVICOCARGAS", "SERVICOCARGA", "ID_SERVICOCARGA", 0,
                 {{0, "ID_SERVICOCARGA", V::Inteiro}, {1, "NM_SERVICOCARGA", V::Texto}, {2, "OP_STATUS", V::Inteiro},
                  {3, "DT_ADD", V::DataHora}, {4, "DT_UPDATE", V::DataHora}},
                 6, "ID_SERVICOCARGA",
                 {{"TABPRECO", "SERVICOCARGA_TABPRECO", "ID_SERVICOCARGA_TABPRECO",
                   {{0, "ID_SERVICOCARGA_TABPRECO", V::Inteiro}, {1, "ID_TABPRECO", V::Inteiro},
                    {2, "VL_PRECO", V::Decimal}, {3, "VL_MULTA", V::Decimal}}}},
                 19});
    c.push_back({"VEICLIMARCAS", "VEICULOCLI_MARCA", "ID_VEICULOCLI_MARCA", 0,
                 {{0, "ID_VEICULOCLI_MARCA", V::Inteiro}, {1, "NM_VEICULOCLI_MARCA", V::Texto},
                  {2, "DT_ADD", V::DataHora}, {3, "DT_UPDATE", V::DataHora}},
                 0, nullptr, {}, 20});
    c.push_back({"VEICLIMODELOS", "VEICULOCLI_MODELO", "ID_VEICULOCLI_MODELO", 0,
                 {{0, "ID_VEICULOCLI_MODELO", V::Inteiro}, {1, "ID_VEICULOCLI_MARCA", V::Inteiro},
                  {2, "NM_VEICULOCLI_MODELO", V::Texto}, {3, "DT_ADD", V::DataHora}, {4, "DT_UPDATE", V::DataHora}},
                 0, nullptr, {}, 21});
    // NR_ANOFAB and NR_ANOMOD are the only InteiroTextoNulo columns. Its child list CLIFORS shares
    // its name with the top-level CLIFORS entry, but tipoDoMembro compares top-level members only,
    // so that name finds the top-level entry.
    c.push_back({"VEICULOCLIS", "VEICULOCLI", "ID_VEICULOCLI", 0,
                 {{0, "ID_VEICULOCLI", V::Inteiro},        {1, "DS_PLACAS", V::Texto},
                  {2, "ID_VEICULOCLI_CLASS", V::Inteiro},  {3, "ID_VEICULOCLI_MODELO", V::Inteiro},
                  {4, "DS_COR", V::TextoAparadoNulo},      {5, "NM_MOTORISTA", V::TextoAparadoNulo},
                  {6, "NR_ANOFAB", V::InteiroTextoNulo},   {7, "NR_ANOMOD", V::InteiroTextoNulo},
                  {8, "DS_OBSERVACOES", V::TextoAparadoNulo}, {9, "OP_STATUS", V::Inteiro},
                  {10, "DT_ADD", V::DataHora},             {11, "DT_UPDATE", V::DataHora}},
                 13, "ID_VEICULOCLI",
                 {{"CLIFORS", "VEICULOCLI_CLIFOR", "ID_VEICULOCLI_CLIFOR",
                   {{0, "ID_VEICULOCLI_CLIFOR", V::Inteiro}, {1, "ID_CLIFOR", V::Inteiro}}}},
                 22});
    // Identified by ID_MOVTOCAR_L, a column its own list does not carry: positions start at 2, and
    // DT_SAIDA is the only DataHoraNula. Its child lists are keyed by the _W columns, which
    // gravaMovimentos fills from the upload reply. PC_DISTRIBUICAO is the only Participacao
    // column; it is the share the upload sends as two-place text.
    c.push_back({"MOVTOCARS", "MOVTOCAR", "ID_MOVTOCAR_L", 0,
                 {{2, "ID_MOVTOCAR_WPK", V::Inteiro},     {3, "TP_MOVTOCAR", V::Inteiro},
                  {4, "ID_CLIFOR", V::Inteiro},           {5, "ID_VEICULOCLI", V::Inteiro},
                  {6, "NM_MOTORISTA", V::TextoNulo},      {7, "DT_ENTRADA", V::DataHora},
                  {8, "DT_SAIDA", V::DataHoraNula},       {9, "QT_PESO_ENTRADA", V::Decimal},
                  {10, "QT_PESO_SAIDA", V::Decimal},      {11, "QT_PESO_LIQUIDO", V::Decimal},
                  {12, "DS_ENDE_LOGRAD", V::TextoNulo},   {13, "DS_ENDE_CITYUF", V::TextoNulo},
                  {14, "VL_MULTA", V::Decimal},           {15, "DS_MULTA", V::TextoNulo},
                  {16, "OP_PRINTED", V::Inteiro},         {17, "OP_STATUSMOV", V::Inteiro},
                  {18, "DS_OBSERVACOES", V::TextoNulo},   {19, "OP_STATUS", V::Inteiro},
                  {20, "DT_ADD", V::DataHora},            {21, "DT_UPDATE", V::DataHora}},
                 23, "ID_MOVTOCAR_L",
                 {{"CLASS", "MOVTOCAR_CLASS", "ID_MOVTOCAR_CLASS_W",
                   {{0, "ID_MOVTOCAR_CLASS_W", V::Inteiro}, {1, "ID_CLASS_CARGA", V::Inteiro},
                    {2, "PC_DISTRIBUICAO", V::Participacao}}},
                  {"PAGTO", "MOVTOCAR_PAGTO", "ID_MOVTOCAR_PAGTO_W",
                   {{0, "ID_MOVTOCAR_PAGTO_W", V::Inteiro}, {1, "ID_FORMAPAGTO", V::Inteiro},
                    {2, "VL_MOVTOCAR_PAGTO", V::Decimal}}},
                  {"SERV", "MOVTOCAR_SERVCAR", "ID_MOVTOCAR_SERVCAR_W",
                   {{0, "ID_MOVTOCAR_SERVCAR_W", V::Inteiro}, {1, "ID_SERVICOCARGA", V::Inteiro},
                    {2, "QT_MOVTO1", V::Decimal}, {3, "QT_MOVTO2", V::Decimal}, {4, "VL_MOVTO", V::Decimal}}}},
                 23, Especial::Movimento});
    // Pushed last, so tipoDoMembro compares it last before returning nullptr. Its trailing number,
    // 24, is the highest in the catalogue.
    c.push_back({"TABPRECODIVS", "TABPRECODIV", "ID_TABPRECODIV", 0,
                 {{0, "ID_TABPRECODIV", V::Inteiro}, {1, "NM_TABPRECODIV", V::Texto}, {2, "OP_STATUS", V::Inteiro},
                  {3, "DT_ADD", V::DataHora}, {4, "DT_UPDATE", V::DataHora}},
                 0, nullptr, {}, 24});
    return c;
}

} // namespace

// Built on the first call only, as a function-local static whose initialisation C++ runs once even
// when several threads call at the same time. It is const and lasts until the program ends, so
// references and pointers into it stay valid.
const std::vector<TipoDado>& catalogoDownload()
{
    static const std::vector<TipoDado> catalogo = monta();
    return catalogo;
}

// A linear search with strcmp over the 25 entries, so the match is exact and case-sensitive:
// "movtocars" finds nothing. membro must not be null. Member names are all distinct, so the first
// match is the only one, and the returned pointer points into the static vector.
const TipoDado* tipoDoMembro(const char* membro)
{
    for (const TipoDado& tipo : catalogoDownload())
        if (std::strcmp(tipo.membro, membro) == 0)
            return &tipo;
    return nullptr;
}
