#include "registers/u_fcadservs.h"

#include "registers/servico_carga.h"
#include "registers/u_fcadserv.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "web/web_probe.h"

TfCadServs::TfCadServs(QWidget* owner)
    : RegisterListWindow(PagedList::servicos(), owner)
{
    setObjectName(QStringLiteral("fCadServs"));
    setAcaoNovo(QStringLiteral("Cadatrar novo serviço"), QString());
}

bool TfCadServs::criou_txt_json_2open_cadserv(int id)
{
    return criaDocumento(fonteServicoCarga(), id);
}

std::unique_ptr<RecordEditor> TfCadServs::criaEditor()
{
    return std::make_unique<TfCadServ>(this);
}

RegisterListWindow::AberturaEditor TfCadServs::aberturaEdicao() const
{
    return {QStringLiteral("EDITAR SERVIÇO"), 1, QPoint(164, 55), QStringLiteral("DADOS DO SERVIÇO ALTERADOS COM SUCESSO")};
}

void TfCadServs::cadastraNovo()
{
    std::unique_ptr<RecordEditor> editor;
    {
        HourglassGuard ampulheta;
        // Without the web service the new service opens read-only.
        txt_json_reg = documentoNovoServico(web_online());
        editor = criaEditorEm({QStringLiteral("CADASTRAR NOVO SERVIÇO"), Icons::General::novo, QPoint(352, 85), QString()});
        editor->txt_json_reg = txt_json_reg;
        editor->load_info();
        editor->gravou = false;
    }
    editor->exec();
    if (!editor->gravou)
        return;
    HourglassGuard ampulheta;
    load_sg1(editor->id_registro, 0, 1, false);
}
