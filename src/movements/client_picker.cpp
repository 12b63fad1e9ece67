/*
 * Builds and runs the client picker's queries on the data module's MySQL1 query, each inside a
 * DmBracket held for the call. The mode only selects a fixed WHERE clause from clausula(). The
 * user's text reaches the search only as the bound :TEXTO pattern made by padraoBusca(). Each of
 * the three database functions closes the query before setting its text and closes it again after
 * reading the rows.
 */
#include "movements/client_picker.h"

#include "core/dm_bracket.h"
#include "core/u_dm.h"
#include "db/query.h"

namespace SeletorCliente {

QString clausula(Modo modo)
{
    // Every mode falls through to the same clause; the switch lists each mode but does not choose
    // a different text for any of them.
    switch (modo) {
    case Modo::NovaEntrada:
    case Modo::Relatorio:
        break;
    }
    // Both openers allow the same clients: active, not the default one, clients.
    return QStringLiteral("WHERE ((CL.OP_STATUS=1) AND (CL.OP_DEFAULT=0) AND (CL.OP_CLI=1))");
}

QString padraoBusca(const QString& texto)
{
    QString p = QStringLiteral("%");
    // Backslash-escapes the LIKE wildcards and the escape character itself: "50%_a" becomes
    // "%50\%\_a%".
    for (QChar c : texto.trimmed()) {
        if (c == u'%' || c == u'_' || c == u'\\')
            p.append(u'\\');
        p.append(c);
    }
    p.append(u'%');
    return p;
}

QList<dadosSgCliFor> pesquisa(Tdm& dm, Modo modo, const QString& texto, bool* pesquisou)
{
    QList<dadosSgCliFor> lista;
    if (pesquisou)
        *pesquisou = false;
    // With fewer than 2 non-blank characters the list is empty and pesquisou stays false, and the
    // database is not touched.
    if (texto.trimmed().size() < 2)
        return lista;
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    q.close();
    q.setSql(QStringLiteral("SELECT T2.* FROM (SELECT T1.*, T1.NOME || ' ' || T1.APELIDO || ' ' || T1.FONE AS DSSEARCHAR "
                            "FROM (SELECT CL.ID_CLIFOR, CL.NM_CLIFOR COLLATE WIN_PTBR AS NOME, "
                            "COALESCE(CL.NM_CLIFOR_PREF, '') AS APELIDO, "
                            "COALESCE((SELECT FIRST 1 SKIP 0 CF.NR_TELEFONE FROM CLIFOR_FONE CF WHERE CF.ID_CLIFOR = CL.ID_CLIFOR),'') AS FONE "
                            "FROM CLIFOR CL ")
             + clausula(modo)
             + QStringLiteral(") AS T1) AS T2 WHERE (DSSEARCHAR COLLATE WIN_PTBR LIKE :TEXTO ESCAPE '\\') ORDER BY 2 ASC;"));
    q.paramByName(QStringLiteral("TEXTO")).setText(padraoBusca(texto));
    for (q.open(); !q.eof(); q.next()) {
        const QString nome = q.field(1).asString().trimmed();
        // Column 1 is the collated name and column 3 the first phone; the name fills both nome and
        // nomeEdit.
        lista.append({static_cast<int>(q.field(0).asInteger()), nome, q.field(3).asString().trimmed(), nome});
    }
    q.close();
    if (pesquisou)
        *pesquisou = true;
    return lista;
}

QList<LinhaLista> listaCompleta(Tdm& dm, Modo modo)
{
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    q.close();
    // Falls back to the preferred name when NM_CLIFOR is null.
    q.setSql(QStringLiteral("SELECT CL.ID_CLIFOR, COALESCE(CL.NM_CLIFOR, CL.NM_CLIFOR_PREF) COLLATE WIN_PTBR "
                            "AS NMCLIFOR, "
                            "COALESCE(CL.NR_CPF_CNPJ, '') AS NRCPFCNPJ, COALESCE((SELECT FIRST 1 SKIP 0 CFF.NR_TELEFONE "
                            "FROM CLIFOR_FONE CFF WHERE (CFF.ID_CLIFOR = CL.ID_CLIFOR)),'') AS TELEFONE FROM CLIFOR CL ")
             + clausula(modo) + QStringLiteral(" ORDER BY 2 ASC;"));
    QList<LinhaLista> linhas;
    for (q.open(); !q.eof(); q.next())
        linhas.append({static_cast<int>(q.field(0).asInteger()), q.field(1).asString().trimmed(),
                       q.field(2).asString().trimmed(), q.field(3).asString().trimmed()});
    q.close();
    return linhas;
}

QString nomeRegistrado(Tdm& dm, int idCliFor)
{
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    q.close();
    q.setSql(QStringLiteral("SELECT CL.NM_CLIFOR FROM CLIFOR CL WHERE (CL.ID_CLIFOR = :IDCF);"));
    q.paramByName(QStringLiteral("IDCF")).setInteger(idCliFor);
    q.open();
    // An unknown id gives an empty string rather than an error.
    const QString nome = q.eof() ? QString() : q.field(0).asString().trimmed();
    q.close();
    return nome;
}

} // namespace SeletorCliente
