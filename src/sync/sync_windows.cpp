#include "sync/sync_windows.h"

#include "core/u_dm.h"
#include "sync/u_fabout.h"
#include "sync/u_fshowlog.h"
#include "sync/u_fupdatev.h"
#include "ui/opener.h"

#include <memory>

namespace {

// A read-only window as the main window opens it: no load routine of its
// own unless given one, and no result.
template <typename Janela>
class JanelaAberta final : public OpenedWindow {
public:
    explicit JanelaAberta(QWidget* owner)
        : m_janela(*dm, owner)
    {
    }
    QDialog* dialog() override { return &m_janela; }
    void load(const OpenRequest&) override
    {
        if constexpr (requires { m_janela.load_logs(); })
            m_janela.load_logs();
    }
    void clearChanged() override { }
    bool changed() const override { return false; }

private:
    Janela m_janela;
};

template <typename Janela>
void registra(QlxWindow qual)
{
    registerWindow(qual, [](QWidget* owner) -> std::unique_ptr<OpenedWindow> {
        return std::make_unique<JanelaAberta<Janela>>(owner);
    });
}

} // namespace

void registerSyncWindows()
{
    registra<TfUpdateV>(QlxWindow::VersaoUpdate);
    registra<TfAbout>(QlxWindow::Sobre);
    registra<TfShowLog>(QlxWindow::LogAtualizacoes);
}
