// What each register's list shows: its inner select, columns, texts and size.
#include "registers/paged_list.h"

namespace PagedList {

namespace {

// Shared by every column table: left and right keep the text centred vertically, and the centre
// alignment centres it both ways.
constexpr Qt::Alignment kEsquerda = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kDireita = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentro = Qt::AlignCenter;

// The last-edit column's title and hint, used by all four lists with a DataHora cell.
const QString kEditado = QStringLiteral("Editado");
const QString kDicaEditado = QStringLiteral("Data da última edição do registro");

// A service's price or fine in one price table (1 PJ, 2 PF), NULL where it
// has none.
QString valorServico(const char* coluna, int tabela)
{
    // A correlated subquery on T1, so it is only valid where T1 is the paged derived table: in the
    // page columns and as a sort expression. FIRST 1 keeps one row should a service hold several
    // for the same table. For example, valorServico("VL_PRECO", 1) gives "(SELECT FIRST 1
    // TP.VL_PRECO ... (TP.ID_TABPRECO = 1)))".
    return QStringLiteral("(SELECT FIRST 1 TP.%1 FROM SERVICOCARGA_TABPRECO TP "
                          "WHERE ((TP.ID_SERVICOCARGA = T1.ID_SERVICOCARGA) AND (TP.ID_TABPRECO = %2)))")
        .arg(QLatin1String(coluna))
        .arg(tabela);
}

// The same as the grid shows it: text, '' where there is none.
QString precoServico(const char* coluna, int tabela, const char* alias)
{
    // The two-argument arg fills %1 and %2 in one pass, so a "%" inside the subquery text is never
    // substituted again. COALESCE turns a missing price into '', which the Preco cell keeps empty.
    return QStringLiteral("COALESCE(CAST(%1 AS VARCHAR(20)), '') AS %2")
        .arg(valorServico(coluna, tabela), QLatin1String(alias));
}

// A price column of the service list: shown as text, sorted by its value
// (70,00 before 650,00; no price first going up).
Coluna colunaPreco(const QString& titulo, const QString& dica, const char* coluna, int tabela)
{
    // The shown value is the text alias from precoServico, while ordem is the numeric subquery
    // itself. Sorting by the text would compare characters, putting "650,00" before "70,00".
    return {titulo, 75, kDireita, dica, Celula::Preco, valorServico(coluna, tabela)};
}

} // namespace

// Built once on first call as a function-local static and returned by reference for the life of
// the program. The braces follow Especificacao's member order, and direcao keeps its default
// false. The three grid columns match the first three page fields, with OP_STATUS after them.
const Especificacao& classesCarga()
{
    // DSSEARCH joins the id as text and the plain (uncollated) name with a blank, so a typed
    // filter can match either the number or words of the name.
    static const Especificacao desenho{
        QStringLiteral("SELECT CCG.ID_CLASS_CARGA, CCG.DS_CLASS_CARGA COLLATE WIN_PTBR AS DS_CLASS_CARGA, "
                       "CCG.DT_UPDATE, CCG.OP_STATUS, "
                       "CAST(CCG.ID_CLASS_CARGA AS VARCHAR(9)) || ' ' || CCG.DS_CLASS_CARGA AS DSSEARCH "
                       "FROM CLASS_CARGA CCG"),
        QStringLiteral("T1.ID_CLASS_CARGA, T1.DS_CLASS_CARGA, T1.DT_UPDATE, T1.OP_STATUS"),
        {
            {QStringLiteral("#"), 47, kEsquerda, QStringLiteral("ID da classificação, gerado automaticamente pelo sistema"),
             Celula::Id},
            {QStringLiteral("Nome da classificação"), 250, kEsquerda, QStringLiteral("Nome da classificação de carga"),
             Celula::Texto},
            {kEditado, 100, kEsquerda, kDicaEditado, Celula::DataHora},
        },
        false,
        QStringLiteral("R&elação de classificações:"),
        QStringLiteral("nenhuma classificação"),
        QStringLiteral("1 registro"),
        QStringLiteral(" classificações"),
        QSize(416, 461),
    };
    // The same object is returned on every call, so callers may keep the reference.
    return desenho;
}

// Six grid columns pair in order with the first six page fields. QTCLIS, the count of linked
// clients, is a subquery in the page fields, so it runs only for the page's rows and never for the
// count of the set.
const Especificacao& veiculos()
{
    // Inner joins: a vehicle without a class, or whose class has no
    // category, is not listed.
    static const Especificacao desenho{
        QStringLiteral(
            "SELECT VCL.ID_VEICULOCLI, VCL.DS_PLACAS, VCT.NM_VEICULOCLI_CATEG COLLATE WIN_PTBR AS NM_VEICULOCLI_CATEG, "
            "VCC.NM_VEICULOCLI_CLASS COLLATE WIN_PTBR AS NM_VEICULOCLI_CLASS, "
            "VCL.DT_UPDATE, VCL.OP_STATUS, "
            "CAST(VCL.ID_VEICULOCLI AS VARCHAR(9)) || ' ' || VCL.DS_PLACAS || ' ' || VCT.NM_VEICULOCLI_CATEG || ' ' "
            "|| VCC.NM_VEICULOCLI_CLASS AS DSSEARCH "
            "FROM VEICULOCLI VCL "
            "JOIN VEICULOCLI_CLASS VCC ON VCC.ID_VEICULOCLI_CLASS = VCL.ID_VEICULOCLI_CLASS "
            "JOIN VEICULOCLI_CATEG VCT ON VCT.ID_VEICULOCLI_CATEG = VCC.ID_VEICULOCLI_CATEG"),
        QStringLiteral("T1.ID_VEICULOCLI, T1.DS_PLACAS, T1.NM_VEICULOCLI_CATEG, T1.NM_VEICULOCLI_CLASS, "
                       "COALESCE((SELECT COUNT(1) FROM VEICULOCLI_CLIFOR VCF WHERE VCF.ID_VEICULOCLI = T1.ID_VEICULOCLI), 0) "
                       "AS QTCLIS, T1.DT_UPDATE, T1.OP_STATUS"),
        {
            {QStringLiteral("#"), 47, kEsquerda, QStringLiteral("ID do veículo, gerado automaticamente pelo sistema"),
             Celula::Id},
            {QStringLiteral("Placas"), 74, kEsquerda, QStringLiteral("Placa do veículo"), Celula::Texto},
            {QStringLiteral("Categoria"), 121, kEsquerda, QStringLiteral("Categoria"), Celula::Texto},
            {QStringLiteral("Classificação"), 90, kEsquerda, QStringLiteral("Classificação"), Celula::Texto},
            {QStringLiteral("Clientes"), 64, kCentro,
             QStringLiteral("Quantidade de clientes em que este veículo está alocado"), Celula::Contagem},
            {kEditado, 100, kEsquerda, kDicaEditado, Celula::DataHora},
        },
        false,
        QStringLiteral("V&eículos cadastrados:"),
        QStringLiteral("nenhum veículo"),
        QStringLiteral("1 veículo"),
        QStringLiteral(" veículos"),
        QSize(516, 461),
    };
    return desenho;
}

// The page fields are joined from four precoServico calls: table 1 (PJ) and table 2 (PF), price
// and fine each. colunaPreco builds the matching columns from the same column and table pairs, so
// each sort expression is the value behind its cell. That gives seven grid columns and seven
// fields before OP_STATUS.
const Especificacao& servicos()
{
    static const Especificacao desenho{
        QStringLiteral("SELECT SC.ID_SERVICOCARGA, SC.NM_SERVICOCARGA COLLATE WIN_PTBR AS NM_SERVICOCARGA, "
                       "SC.DT_UPDATE, SC.OP_STATUS, "
                       "CAST(SC.ID_SERVICOCARGA AS VARCHAR(9)) || ' ' || SC.NM_SERVICOCARGA AS DSSEARCH "
                       "FROM SERVICOCARGA SC"),
        QStringLiteral("T1.ID_SERVICOCARGA, T1.NM_SERVICOCARGA, ") + precoServico("VL_PRECO", 1, "VLPRPJ")
            + QStringLiteral(", ") + precoServico("VL_MULTA", 1, "VLMTPJ") + QStringLiteral(", ")
            + precoServico("VL_PRECO", 2, "VLPRPF") + QStringLiteral(", ") + precoServico("VL_MULTA", 2, "VLMTPF")
            + QStringLiteral(", T1.DT_UPDATE, T1.OP_STATUS"),
        {
            {QStringLiteral("#"), 47, kEsquerda, QStringLiteral("ID do serviço, gerado automaticamente pelo sistema"),
             Celula::Id},
            {QStringLiteral("Descritivo"), 185, kEsquerda, QStringLiteral("Descritivo (nome) do serviço"),
             Celula::Texto},
            colunaPreco(QStringLiteral("Valor PJ"), QStringLiteral("Valor de tabela para PJ"), "VL_PRECO", 1),
            colunaPreco(QStringLiteral("Multa PJ"), QStringLiteral("Valor da multa para PJ"), "VL_MULTA", 1),
            colunaPreco(QStringLiteral("Valor PF"), QStringLiteral("Valor de tabela para PF"), "VL_PRECO", 2),
            colunaPreco(QStringLiteral("Multa PF"), QStringLiteral("Valor da multa para PF"), "VL_MULTA", 2),
            {kEditado, 99, kCentro, kDicaEditado, Celula::DataHora},
        },
        false,
        QStringLiteral("S&erviços (tipos de carga):"),
        QStringLiteral("nenhum serviço"),
        QStringLiteral("1 registro"),
        QStringLiteral(" serviços"),
        QSize(650, 459),
    };
    // Returned by reference like the other registers; the static is built once.
    return desenho;
}

// The inner select wraps the CLIFOR columns in the derived table T2 and also carries OP_DEFAULT,
// OP_CLI and OP_FOR. soNaoPadraoEPapeis is true, so the filter clause can leave out the default
// client and filter by role on them. The optional name, notes and document are coalesced to ''
// because concatenating NULL gives NULL in SQL. Without that, DSSEARCH would be NULL and the row
// could never match a typed text. The page fields end with OP_STATUS, OP_CLI and OP_FOR, in the
// order the row record reads them.
const Especificacao& clientes()
{
    static const Especificacao desenho{
        QStringLiteral(
            "SELECT T2.* FROM (SELECT CF.ID_CLIFOR, CF.NM_CLIFOR COLLATE WIN_PTBR AS NM_CLIFOR, "
            "COALESCE(CF.NR_CPF_CNPJ, '') AS NRCPFCNPJ, "
            "CF.DT_UPDATE, CF.OP_STATUS, CF.OP_DEFAULT, CF.OP_CLI, CF.OP_FOR, "
            "CAST(CF.ID_CLIFOR AS VARCHAR(9)) || ' ' || CF.NM_CLIFOR || ' ' || COALESCE(CF.NM_CLIFOR_PREF, '') || ' ' "
            "|| COALESCE(CF.DS_OBSERVACOES, '') AS DSSEARCH "
            "FROM CLIFOR CF) AS T2"),
        QStringLiteral("T1.ID_CLIFOR, T1.NM_CLIFOR, T1.NRCPFCNPJ, "
                       "COALESCE((SELECT COUNT(1) FROM VEICULOCLI_CLIFOR VCF WHERE VCF.ID_CLIFOR = T1.ID_CLIFOR), 0) "
                       "AS QTVEICS, T1.DT_UPDATE, T1.OP_STATUS, T1.OP_CLI, T1.OP_FOR"),
        {
            {QStringLiteral("#"), 50, kEsquerda, QStringLiteral("ID do cliente, gerado automaticamente pelo sistema"),
             Celula::Id},
            {QStringLiteral("Nome"), 214, kEsquerda, QStringLiteral("Nome/Razão social do cliente/fornecedor"),
             Celula::NomeIcones},
            {QStringLiteral("CPF/CNPJ"), 114, kDireita, QStringLiteral("CNPJ ou CPF"), Celula::Documento},
            {QStringLiteral("Veículos"), 66, kCentro,
             QStringLiteral("Quantidade de veículos em que este cliente está associado"), Celula::Contagem},
            {kEditado, 102, kCentro, kDicaEditado, Celula::DataHora},
        },
        true,
        QStringLiteral("Cli&entes cadastrados:"),
        QStringLiteral("nenhum cliente"),
        QStringLiteral("1 cliente"),
        QStringLiteral(" clientes"),
        QSize(568, 462),
    };
    // Returned by reference; built once like the other three registers.
    return desenho;
}

} // namespace PagedList
