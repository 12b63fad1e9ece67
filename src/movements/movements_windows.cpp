#include "movements/movements_windows.h"

#include "movements/u_fmovmod1.h"
#include "ui/opener.h"

#include <memory>

namespace {

// The movement window as the main window opens it: load_movimento on the
// movement asked for; its result is gravou.
class MovimentoAberto final : public OpenedWindow {
public:
    explicit MovimentoAberto(QWidget* owner)
        : m_janela(owner)
    {
    }
    QDialog* dialog() override { return &m_janela; }
    void load(const OpenRequest& request) override
    {
        m_janela.id_movimento = request.id;
        m_janela.load_movimento();
    }
    void clearChanged() override { m_janela.gravou = false; }
    bool changed() const override { return m_janela.gravou; }

private:
    TfMovMod1 m_janela;
};

} // namespace

void registerMovementWindows()
{
    registerWindow(QlxWindow::Movimento, [](QWidget* owner) -> std::unique_ptr<OpenedWindow> {
        return std::make_unique<MovimentoAberto>(owner);
    });
}
