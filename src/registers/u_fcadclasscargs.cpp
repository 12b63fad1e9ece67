#include "registers/u_fcadclasscargs.h"

TfCadClassCargs::TfCadClassCargs(QWidget* owner)
    : RegisterListWindow(PagedList::classesCarga(), owner)
{
    setObjectName(QStringLiteral("fCadClassCargs"));
    setAcaoNovo(QStringLiteral("Cadatrar nova classificação"),
                QStringLiteral(" Cadastra uma nova classificação de carga (Alt+N) "));
}
