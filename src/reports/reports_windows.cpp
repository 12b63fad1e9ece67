#include "reports/reports_windows.h"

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

} // namespace

void registerReportWindows()
{
    registerWindow(QlxWindow::Relatorios, [](QWidget* owner) -> std::unique_ptr<OpenedWindow> {
        return std::make_unique<CatalogoAberto>(owner);
    });
}
