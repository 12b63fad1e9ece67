/*
 * The load-class list supplies its window with the paged list of classes, a document builder for a
 * chosen id, an editor factory, and the captions, positions and success texts used to open the
 * editor for editing or for a new class.
 */
#include "registers/u_fcadclasscargs.h"

#include "core/u_dm.h"
#include "registers/class_carga.h"
#include "registers/u_fcadclasscarg.h"
#include "ui/icons.h"

TfCadClassCargs::TfCadClassCargs(QWidget* owner)
    : RegisterListWindow(PagedList::classesCarga(), owner)
{
    setObjectName(QStringLiteral("fCadClassCargs"));
    setAcaoNovo(QStringLiteral("Cadatrar nova classificação"),
                QStringLiteral(" Cadastra uma nova classificação de carga (Alt+N) "));
}

bool TfCadClassCargs::criou_txt_json_2open_classcarg(int id)
{
    // The document is built through fonteClasseCarga; criaDocumento's result says whether it was
    // built.
    return criaDocumento(fonteClasseCarga(), id);
}

std::unique_ptr<RecordEditor> TfCadClassCargs::criaEditor()
{
    return std::make_unique<TfCadClassCarg>(this);
}

RegisterListWindow::AberturaEditor TfCadClassCargs::aberturaEdicao() const
{
    return {QStringLiteral("EDITAR CLASSIFICAÇÃO DE CARGA"), 1, QPoint(33, 119),
            QStringLiteral("CLASSIFICAÇÃO ALTERADA COM SUCESSO")};
}

void TfCadClassCargs::cadastraNovo()
{
    // The static_cast holds because criaEditor always makes a TfCadClassCarg. preparaNovo runs on
    // it before it opens.
    cadastraComWeb({QStringLiteral("CADASTRAR NOVA CLASSIFICAÇÃO DE CARGA"), Icons::General::novo, QPoint(33, 119),
                    QStringLiteral("CLASSIFICAÇÃO CADASTRADA COM SUCESSO")},
                   [](RecordEditor& editor) { static_cast<TfCadClassCarg&>(editor).preparaNovo(); });
}
