#include "reports/reports_windows.h"

#include "movements/u_fselcliforroot.h"
#include "reports/client_filter_picker.h"
#include "reports/u_freportv2.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "ui/opener.h"

#include <QPoint>
#include <QToolButton>

#include <memory>

namespace {

// The catalogue as the main window opens it; it has no result of its own.
class CatalogoAberto final : public OpenedWindow {
public:
    explicit CatalogoAberto(QWidget* owner)
        : m_catalogo(owner)
    {
    }
    QDialog* dialog() override { return &m_catalogo; }
    void load(const OpenRequest&) override {}
    void clearChanged() override {}
    bool changed() const override { return false; }

private:
    TfReportV2 m_catalogo;
};

// The client picker as the period dialog's "Incluir" opens it: below the
// dialog, the report's clients, with neither "new" nor "no client" offered.
ClientPick escolheClienteDoFiltro(QWidget* dialogo)
{
    TfSelCliForRoot seletor(dialogo);
    seletor.setWindowTitle(QStringLiteral("PESQUISAR CLIENTE)"));
    seletor.setWindowIcon(Icons::general(129));
    seletor.move(dialogo->pos() + QPoint(0, 33));
    seletor.modo = SeletorCliente::Modo::Relatorio;
    seletor.btn_add->setVisible(false);
    seletor.btn_add->setEnabled(false);
    seletor.btn_naodef->setVisible(false);
    seletor.btn_naodef->setEnabled(false);
    restoreDefaultCursor();
    seletor.confirmou = false;
    seletor.exec();
    if (!seletor.confirmou)
        return {ClientPick::Cancelled, 0};
    return {ClientPick::Chosen, seletor.id_clifor};
}

} // namespace

void registerReportWindows()
{
    setClientFilterPicker(escolheClienteDoFiltro);
    registerWindow(QlxWindow::Relatorios, [](QWidget* owner) -> std::unique_ptr<OpenedWindow> {
        return std::make_unique<CatalogoAberto>(owner);
    });
}
