#include "reports/reports_windows.h"

#include "movements/u_fselcliforroot.h"
#include "reports/client_filter_picker.h"
#include "reports/u_freportv2.h"
#include "ui/opener.h"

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
    if (!seletor.abrePor(dialogo, SeletorCliente::Modo::Relatorio, false))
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
