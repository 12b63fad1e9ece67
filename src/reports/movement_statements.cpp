/*
 * Assembles Firebird SQL text for the period exports and report from shared fragments: the join of
 * a movement to its client, service rows and vehicle, the sign rule for exits, the period
 * condition and the load-class distribution join. Each function returns finished text; the caller
 * sets it on a query and then calls bindPeriod, since every movement statement holds :DATAFROM and
 * :DATATO, while clientes and veiculos hold no parameter. The client filter from
 * clientFilterClause goes inside a parenthesis that each caller closes.
 */
#include "reports/movement_statements.h"

#include "db/query.h"

namespace MovementStatements {

namespace {

// The client's first phone, e-mail and address, each by its lowest key.
const char kTelefone[] = "COALESCE((SELECT FIRST 1 F.NR_TELEFONE FROM CLIFOR_FONE F "
                         "WHERE F.ID_CLIFOR = C.ID_CLIFOR ORDER BY F.ID_CLIFOR_FONE ASC), '')";
const char kEmail[] = "COALESCE((SELECT FIRST 1 E.DS_EMAIL FROM CLIFOR_MAIL E "
                      "WHERE E.ID_CLIFOR = C.ID_CLIFOR ORDER BY E.ID_CLIFOR_MAIL ASC), '')";
// The client's first address by its lowest key. Each part comes with the
// separator before it and is left out with it when it is missing (a blank
// postal code is stored NULL, a city missing locally comes NULL through the
// outer join); without a street, the separator the first remaining part
// brings is cut ("SUBSTRING ... FROM 3" drops ", " and, trimmed, " - ").
QString enderecoCliente()
{
    // Worked example: number '12', district 'Centro', no postal code and city 'X' without a state
    // give ', 12 - Centro - X'; with street 'Rua A' the address reads 'Rua A, 12 - Centro - X',
    // and without a street SUBSTRING from 3 leaves '12 - Centro - X'.
    const QString resto = QStringLiteral(
        "COALESCE(', ' || NULLIF(A.DS_NRO, ''), '') || COALESCE(' - ' || NULLIF(A.DS_BAIRRO, ''), '') "
        "|| COALESCE(' - CEP ' || NULLIF(A.DS_CEP, ''), '') "
        "|| COALESCE(' - ' || CI.DS_CIDADE || COALESCE('/' || UF.DS_ESTADO, ''), '')");
    // The tail expression is pasted into both branches of the IIF; a client with no address row
    // gets NULL from the subquery and so ''.
    return QStringLiteral("COALESCE((SELECT FIRST 1 IIF(NULLIF(A.DS_LOGRADOURO, '') IS NULL, "
                          "TRIM(LEADING FROM SUBSTRING(")
           + resto + QStringLiteral(" FROM 3)), A.DS_LOGRADOURO || ") + resto
           + QStringLiteral(") FROM CLIFOR_ENDERECO A LEFT JOIN CIDADE CI ON CI.ID_CIDADE = A.ID_CIDADE "
                            "LEFT JOIN ESTADO UF ON UF.ID_ESTADO = CI.ID_ESTADO "
                            "WHERE A.ID_CLIFOR = C.ID_CLIFOR ORDER BY A.ID_CLIFOR_ENDERECO ASC), '')");
}

// A movement with its client, service rows and vehicle.
const char kJuncao[] = " FROM MOVTOCAR M JOIN CLIFOR C ON M.ID_CLIFOR = C.ID_CLIFOR "
                       "JOIN MOVTOCAR_SERVCAR MS ON MS.ID_MOVTOCAR_L = M.ID_MOVTOCAR_L "
                       "JOIN SERVICOCARGA S ON S.ID_SERVICOCARGA = MS.ID_SERVICOCARGA "
                       "JOIN VEICULOCLI V ON V.ID_VEICULOCLI = M.ID_VEICULOCLI ";

// The entry timestamp is cut to its day, so a movement entered at any hour of the last day still
// falls inside; both bounds are inclusive.
const char kPeriodo[] = "CAST(M.DT_ENTRADA AS DATE) BETWEEN :DATAFROM AND :DATATO";

// Valid, finished and entered in the period.
QString fechadosNoPeriodo(const ClientIds& clients)
{
    // The parenthesis opened here stays open so clientFilterClause can add its condition inside
    // it; each caller closes it, with ')' before GROUP BY or ';', or '))' when a derived table
    // ends there too.
    return QStringLiteral("WHERE (M.OP_STATUS = 1 AND M.OP_STATUSMOV = 1 AND ") + QLatin1String(kPeriodo)
           + clientFilterClause(clients);
}

// Quantity and weight negated for an exit movement.
const char kQtSinal[] = "IIF(M.TP_MOVTOCAR = 0, MS.QT_MOVTO2, -MS.QT_MOVTO2)";
// Only type 0 keeps its sign; any other type is negated. An entry of 5 and an exit of 3 give a
// signed sum of 2, while the plain sums beside it give 8.
const char kPesoSinal[] = "IIF(M.TP_MOVTOCAR = 0, M.QT_PESO_LIQUIDO, -M.QT_PESO_LIQUIDO)";

// The derived table before this must be aliased T1 and expose ID_MOVTOCAR_L; each movement gets
// one row per class row, so a split of 0.6 and 0.4 turns a quantity of 10 into 6 and 4 once
// multiplied by PC_DISTRIBUICAO.
const char kClasses[] = "JOIN MOVTOCAR_CLASS MC ON T1.ID_MOVTOCAR_L = MC.ID_MOVTOCAR_L "
                        "JOIN CLASS_CARGA CLS ON MC.ID_CLASS_CARGA = CLS.ID_CLASS_CARGA ";

} // namespace

QString clientes()
{
    // A NULL OP_TIPOCAD falls to the ELSE and reads 'PJ'; only 0 reads 'PF'. ORDER BY 2 sorts by
    // the collated name.
    return QStringLiteral("SELECT  C.ID_CLIFOR AS ID_CLIENTE, C.NM_CLIFOR COLLATE WIN_PTBR AS NM_CLIENTE, "
                          "CASE C.OP_TIPOCAD WHEN 0 THEN 'PF' ELSE 'PJ' END AS TIPOCAD, "
                          "COALESCE(C.NR_CPF_CNPJ, '') AS CPF_CNPJ, ")
           + QLatin1String(kTelefone)
           + QStringLiteral(" AS TELEFONE FROM CLIFOR C WHERE C.OP_STATUS = 1 ORDER BY 2 ASC;");
}

QString veiculos()
{
    // The inner joins drop vehicles whose class or category row is missing. IDCLIFOR is the client
    // of the lowest link key, or 0 without a link; NMCLIFOR is '' whenever the left join finds no
    // client.
    return QStringLiteral(
        "SELECT T1.*, COALESCE(CF2.NM_CLIFOR,'') AS NMCLIFOR FROM ( SELECT CV.ID_VEICULOCLI, CV.DS_PLACAS, "
        "VCG.NM_VEICULOCLI_CATEG AS CATEGORIA, VCL.NM_VEICULOCLI_CLASS AS NMCLASSIFICACAO, "
        "COALESCE(CV.DS_COR, '') AS COR, COALESCE(CV.NM_MOTORISTA, '') AS MOTORISTA, "
        "COALESCE((SELECT FIRST 1 SKIP 0 CF.ID_CLIFOR FROM VEICULOCLI_CLIFOR VCC JOIN CLIFOR CF ON "
        "VCC.ID_CLIFOR = CF.ID_CLIFOR WHERE (VCC.ID_VEICULOCLI = CV.ID_VEICULOCLI) ORDER BY "
        "VCC.ID_VEICULOCLI_CLIFOR ASC),0) AS IDCLIFOR FROM VEICULOCLI CV JOIN VEICULOCLI_CLASS VCL ON "
        "CV.ID_VEICULOCLI_CLASS = VCL.ID_VEICULOCLI_CLASS JOIN VEICULOCLI_CATEG VCG ON "
        "VCL.ID_VEICULOCLI_CATEG = VCG.ID_VEICULOCLI_CATEG WHERE CV.OP_STATUS = 1) AS T1 LEFT JOIN CLIFOR CF2 "
        "ON T1.IDCLIFOR = CF2.ID_CLIFOR ORDER BY 1 ASC;");
}

namespace {

// The sheet "Movimento" of both workbooks; they differ in the quantity and
// the site address only.
QString movimentoCom(const QString& quantidade, const char* enderecoObra, const ClientIds& clients)
{
    // kJuncao's inner joins give one row per service row of a movement, so movement columns such
    // as the fine and the signed weight PESOMOV repeat on each of them.
    return QStringLiteral("SELECT M.ID_MOVTOCAR_L, M.TP_MOVTOCAR, M.DT_ENTRADA, M.DT_SAIDA, C.ID_CLIFOR, "
                          "C.NM_CLIFOR, COALESCE(C.NR_CPF_CNPJ, '') AS CPFCNPJ, S.NM_SERVICOCARGA, ")
           + quantidade + QStringLiteral(" AS QTMOV, MS.VL_MOVTO, V.DS_PLACAS, ") + QLatin1String(kTelefone)
           + QStringLiteral(" AS TELEFONE, ") + QLatin1String(kEmail) + QStringLiteral(" AS EMAIL, ")
           + enderecoCliente() + QStringLiteral(" AS ENDCLI, ") + QLatin1String(enderecoObra)
           + QStringLiteral(" AS ENDOBRA, M.VL_MULTA AS VLMULTA, M.DS_MULTA AS DSMULTA, CAST(")
           + QLatin1String(kPesoSinal) + QStringLiteral(" AS DECIMAL(12,3)) AS PESOMOV") + QLatin1String(kJuncao)
           + fechadosNoPeriodo(clients) + QStringLiteral(");");
}

} // namespace

QString movimento(const ClientIds& clients)
{
    // The site parts are concatenated before the COALESCE: a NULL in either makes the whole
    // expression NULL and the column ''.
    return movimentoCom(QLatin1String(kQtSinal), "COALESCE(M.DS_ENDE_LOGRAD || ' - ' || M.DS_ENDE_CITYUF, '')",
                        clients);
}

QString movimentoEnviado(const ClientIds& clients)
{
    // Each site part is coalesced on its own, so a missing city still leaves the street followed
    // by ' - '.
    return movimentoCom(QStringLiteral("CAST(") + QLatin1String(kQtSinal) + QStringLiteral(" AS DECIMAL(12,3))"),
                        "COALESCE(M.DS_ENDE_LOGRAD, '') || ' - ' || COALESCE(M.DS_ENDE_CITYUF, '')", clients);
}

QString movClassificacao(const ClientIds& clients)
{
    // The inner query takes each finished movement's signed quantity and weight, value and fine;
    // the outer one multiplies each by the class share, cast to three places. The '))' closes the
    // WHERE parenthesis and then the derived table.
    return QStringLiteral("SELECT T1.ID_MOVTOCAR_L, T1.TP_MOVTOCAR, T1.DTMOV, T1.DS_PLACAS, T1.ID_CLIFOR, "
                          "T1.NM_CLIFOR, T1.NM_SERVICOCARGA, CLS.DS_CLASS_CARGA, T1.QTMOV, T1.PSMOV, T1.VLMOV, "
                          "MC.PC_DISTRIBUICAO, CAST((T1.QTMOV*MC.PC_DISTRIBUICAO) AS DECIMAL(12,3)) AS QTDIST, "
                          "CAST((T1.PSMOV*MC.PC_DISTRIBUICAO) AS DECIMAL(12,3)) AS PSDIST, "
                          "CAST((T1.VLMOV*MC.PC_DISTRIBUICAO) AS DECIMAL(12,3)) AS VLDIST, "
                          "CAST((T1.VL_MULTA*MC.PC_DISTRIBUICAO) AS DECIMAL(12,3)) AS VLMULTADIST "
                          "FROM (SELECT M.ID_MOVTOCAR_L, M.TP_MOVTOCAR, CAST(M.DT_ENTRADA AS DATE) AS DTMOV, "
                          "V.DS_PLACAS, C.ID_CLIFOR, C.NM_CLIFOR, S.NM_SERVICOCARGA, ")
           + QLatin1String(kQtSinal) + QStringLiteral(" AS QTMOV, ") + QLatin1String(kPesoSinal)
           + QStringLiteral(" AS PSMOV, MS.VL_MOVTO AS VLMOV, M.VL_MULTA") + QLatin1String(kJuncao)
           + fechadosNoPeriodo(clients) + QStringLiteral(")) AS T1 ") + QLatin1String(kClasses) + QStringLiteral(";");
}

QString movFormaPagto()
{
    // Both row kinds share these columns: SEQ 0 for each recorded payment and SEQ 1 for a change
    // row; ORDER BY 4, 1 sorts by entry timestamp and puts payments before change.
    const QString comum = QStringLiteral("M.ID_MOVTOCAR_L AS IDMOV, M.TP_MOVTOCAR, M.DT_ENTRADA, V.DS_PLACAS, "
                                         "C.ID_CLIFOR, C.NM_CLIFOR, S.NM_SERVICOCARGA, ");
    // Unlike fechadosNoPeriodo this asks only for a valid movement, not a finished one, and takes
    // no client restriction.
    const QString validosNoPeriodo = QStringLiteral("WHERE M.OP_STATUS = 1 AND ") + QLatin1String(kPeriodo);
    // Money is kept as binary floating point: 10.00 + 1.12 sums to a hair
    // over 11.12. The change is chosen and computed in whole cents.
    const QString devido = QStringLiteral("ROUND((MS.VL_MOVTO + M.VL_MULTA) * 100, 0)");
    // Each payment is rounded to cents before summing. A movement without payments makes the SUM
    // NULL, and the comparison below then leaves it out of the change rows.
    const QString recebido = QStringLiteral("(SELECT SUM(ROUND(P2.VL_MOVTOCAR_PAGTO * 100, 0)) FROM MOVTOCAR_PAGTO P2 "
                                            "WHERE P2.ID_MOVTOCAR_L = M.ID_MOVTOCAR_L)");
    // A change row appears only when received cents exceed owed cents, and carries owed minus
    // received: owed 10.00 + 1.12 is 1112 cents, paid 2000, so VLPAGTO is -888 over 100, a
    // negative amount.
    return QStringLiteral("SELECT 0 AS SEQ, ") + comum
           + QStringLiteral("FP.DS_FORMAPAGTO AS DSFORMA, P.VL_MOVTOCAR_PAGTO AS VLPAGTO") + QLatin1String(kJuncao)
           + QStringLiteral("JOIN MOVTOCAR_PAGTO P ON P.ID_MOVTOCAR_L = M.ID_MOVTOCAR_L "
                            "JOIN FORMAPAGTO FP ON FP.ID_FORMAPAGTO = P.ID_FORMAPAGTO ")
           + validosNoPeriodo + QStringLiteral(" UNION ALL SELECT 1 AS SEQ, ") + comum
           + QStringLiteral("'Troco' AS DSFORMA, (") + devido + QStringLiteral(" - ") + recebido
           + QStringLiteral(") / 100 AS VLPAGTO") + QLatin1String(kJuncao) + validosNoPeriodo + QStringLiteral(" AND ")
           + recebido + QStringLiteral(" > ") + devido + QStringLiteral(" ORDER BY 4 ASC, 1 ASC;");
}

QString resumoClientes(const ClientIds& clients)
{
    // Signed sums QTMOV and PSMOV sit beside plain sums QTMOV2 and PSMOV2; grouping on the key as
    // well as the name keeps two clients of the same name apart.
    return QStringLiteral("SELECT C.ID_CLIFOR, COALESCE(C.NR_CPF_CNPJ, '') AS CPFCNPJ, "
                          "C.NM_CLIFOR COLLATE WIN_PTBR AS NM_CLIFOR, SUM(")
           + QLatin1String(kQtSinal) + QStringLiteral(") AS QTMOV, SUM(MS.QT_MOVTO2) AS QTMOV2, SUM(")
           + QLatin1String(kPesoSinal)
           + QStringLiteral(") AS PSMOV, CAST(SUM(M.QT_PESO_LIQUIDO) AS DECIMAL(12,3)) AS PSMOV2, "
                            "SUM(MS.VL_MOVTO) AS VLMOV")
           + QLatin1String(kJuncao) + fechadosNoPeriodo(clients) + QStringLiteral(") GROUP BY 1, 2, 3 ORDER BY 3 ASC;");
}

QString resumoDivisoes(const ClientIds& clients)
{
    // The same sums as resumoClientes, grouped by service instead of client.
    return QStringLiteral("SELECT S.ID_SERVICOCARGA, S.NM_SERVICOCARGA COLLATE WIN_PTBR AS NM_SERVICOCARGA, SUM(")
           + QLatin1String(kQtSinal)
           + QStringLiteral(") AS QTMOV, SUM(MS.QT_MOVTO2) AS QTMOV2, SUM(") + QLatin1String(kPesoSinal)
           + QStringLiteral(") AS PSMOV, CAST(SUM(M.QT_PESO_LIQUIDO) AS DECIMAL(12,3)) AS PSMOV2, "
                            "SUM(MS.VL_MOVTO) AS VLMOV")
           + QLatin1String(kJuncao) + fechadosNoPeriodo(clients) + QStringLiteral(") GROUP BY 1, 2 ORDER BY 2 ASC;");
}

QString resumoComposicao(const ClientIds& clients)
{
    // The derived table keeps the unsigned quantity, weight and value of each service row; the
    // class join spreads each by its share before summing per class.
    return QStringLiteral("SELECT CLS.ID_CLASS_CARGA, CLS.DS_CLASS_CARGA COLLATE WIN_PTBR AS DS_CLASS_CARGA, "
                          "CAST(SUM(T1.QT*MC.PC_DISTRIBUICAO) AS DECIMAL(12,3)) AS QTMOV2, "
                          "CAST(SUM(T1.PESO*MC.PC_DISTRIBUICAO) AS DECIMAL(12,3)) AS PSMOV2, "
                          "CAST(SUM(T1.VL*MC.PC_DISTRIBUICAO) AS DECIMAL(12,3)) AS VLMOV FROM ("
                          "SELECT M.ID_MOVTOCAR_L, MS.QT_MOVTO2 AS QT, M.QT_PESO_LIQUIDO AS PESO, MS.VL_MOVTO AS VL")
           + QLatin1String(kJuncao) + fechadosNoPeriodo(clients) + QStringLiteral(")) AS T1 ")
           + QLatin1String(kClasses) + QStringLiteral("GROUP BY 1, 2 ORDER BY 2 ASC;");
}

QString clienteDivisao(const ClientIds& clients)
{
    // The inner query sums per client and service; the window SUMs then repeat each client's
    // totals on every one of its rows, so any row of a client carries them.
    return QStringLiteral("SELECT T1.*, SUM(T1.QTMOV2) OVER (PARTITION BY T1.ID_CLIFOR) AS QTMOV2T, "
                          "SUM(T1.PSMOV2) OVER (PARTITION BY T1.ID_CLIFOR) AS PSMOV2T, "
                          "SUM(T1.VLMOV) OVER (PARTITION BY T1.ID_CLIFOR) AS VLMOVT FROM ("
                          "SELECT C.ID_CLIFOR, C.NM_CLIFOR COLLATE WIN_PTBR AS NM_CLIFOR, S.ID_SERVICOCARGA, "
                          "S.NM_SERVICOCARGA COLLATE WIN_PTBR AS NM_SERVICOCARGA, "
                          "SUM(MS.QT_MOVTO2) AS QTMOV2, CAST(SUM(M.QT_PESO_LIQUIDO) AS DECIMAL(12,3)) AS PSMOV2, "
                          "SUM(MS.VL_MOVTO) AS VLMOV")
           + QLatin1String(kJuncao) + fechadosNoPeriodo(clients)
           // The client's key after its name keeps a group together when two clients share a name.
           + QStringLiteral(") GROUP BY 1, 2, 3, 4) AS T1 ORDER BY 2 ASC, 1 ASC, 4 ASC;");
}

QString clienteClassificacao(const ClientIds& clients)
{
    // As clienteDivisao, but the inner rows carry the exit sign on quantity and weight before
    // being spread by class share.
    return QStringLiteral("SELECT T2.*, SUM(T2.QTMOV2) OVER (PARTITION BY T2.ID_CLIFOR) AS QTMOV2T, "
                          "SUM(T2.PSMOV2) OVER (PARTITION BY T2.ID_CLIFOR) AS PSMOV2T, "
                          "SUM(T2.VLMOV) OVER (PARTITION BY T2.ID_CLIFOR) AS VLMOVT FROM ("
                          "SELECT T1.ID_CLIFOR, T1.NM_CLIFOR COLLATE WIN_PTBR AS NM_CLIFOR, CLS.ID_CLASS_CARGA, "
                          "CLS.DS_CLASS_CARGA COLLATE WIN_PTBR AS DS_CLASS_CARGA, "
                          "CAST(SUM(T1.QT*MC.PC_DISTRIBUICAO) AS DECIMAL(12,3)) AS QTMOV2, "
                          "CAST(SUM(T1.PESO*MC.PC_DISTRIBUICAO) AS DECIMAL(12,3)) AS PSMOV2, "
                          "CAST(SUM(T1.VL*MC.PC_DISTRIBUICAO) AS DECIMAL(12,3)) AS VLMOV FROM ("
                          "SELECT C.ID_CLIFOR, C.NM_CLIFOR, M.ID_MOVTOCAR_L, ")
           + QLatin1String(kQtSinal) + QStringLiteral(" AS QT, ") + QLatin1String(kPesoSinal)
           + QStringLiteral(" AS PESO, MS.VL_MOVTO AS VL") + QLatin1String(kJuncao) + fechadosNoPeriodo(clients)
           + QStringLiteral(")) AS T1 ") + QLatin1String(kClasses)
           + QStringLiteral("GROUP BY 1, 2, 3, 4) AS T2 ORDER BY 2 ASC, 1 ASC, 4 ASC;");
}

void bindPeriod(fb::Query& query, const ReportPeriod& period)
{
    // These names must match the ones kPeriodo writes; both bounds are set as dates.
    query.paramByName(QStringLiteral("DATAFROM")).setDate(period.first);
    query.paramByName(QStringLiteral("DATATO")).setDate(period.last);
}

} // namespace MovementStatements
