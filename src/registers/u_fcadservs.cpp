#include "registers/u_fcadservs.h"

TfCadServs::TfCadServs(QWidget* owner)
    : RegisterListWindow(PagedList::servicos(), owner)
{
    setObjectName(QStringLiteral("fCadServs"));
    setAcaoNovo(QStringLiteral("Cadatrar novo serviço"), QString());
}
