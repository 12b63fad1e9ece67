#include "registers/city_search.h"

#include "core/dm_bracket.h"
#include "core/u_dm.h"
#include "db/query.h"
#include "registers/paged_list.h"

bool buscaCidadePossivel(const QString& digitado)
{
    return digitado.size() >= 3;
}

QList<dados_city> buscaCidades(Tdm& dm, const QString& digitado)
{
    QList<dados_city> cidades;
    if (!buscaCidadePossivel(digitado))
        return cidades;
    DmBracket bracket(dm);
    fb::Query& q = dm.MySQL1;
    q.close();
    // The typed text is bound, never written into the statement; the
    // pattern is the list filter's (words in order, "%" and "_" escaped).
    q.setSql(QStringLiteral("SELECT C.DS_CIDADE, E.DS_ESTADO FROM CIDADE C INNER JOIN ESTADO E ON C.ID_ESTADO = "
                            "E.ID_ESTADO WHERE ((C.DS_CIDADE || E.DS_ESTADO) COLLATE WIN_PTBR LIKE :PADRAO ESCAPE '\\')"));
    q.paramByName(QStringLiteral("PADRAO")).setText(PagedList::padraoLike(digitado));
    try {
        q.open();
        while (!q.eof()) {
            cidades.append({q.field(0).asString(), q.field(1).asString()});
            q.next();
        }
    } catch (...) {
        q.close();
        throw;
    }
    q.close();
    return cidades;
}
