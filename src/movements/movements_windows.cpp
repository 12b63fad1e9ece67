#include "movements/movements_windows.h"

#include "movements/new_entry_wizard.h"
#include "movements/u_fmovmod1.h"
#include "movements/u_fut.h"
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

// The latest-entries browser: its first page; its result is alterou (a
// delete was committed).
class UltimosAberto final : public OpenedWindow {
public:
    explicit UltimosAberto(QWidget* owner)
        : m_janela(owner)
    {
    }
    QDialog* dialog() override { return &m_janela; }
    void load(const OpenRequest&) override { m_janela.load_sg1(0, 1, 1, false); }
    void clearChanged() override { m_janela.alterou = false; }
    bool changed() const override { return m_janela.alterou; }

private:
    TfUT m_janela;
};

// The new-entry wizard: its exec runs the dialogs in turn; its result tells
// whether a movement was written.
class NovaEntradaAberta final : public OpenedWindow {
public:
    explicit NovaEntradaAberta(QWidget* owner)
        : m_assistente(owner)
    {
    }
    QDialog* dialog() override { return &m_assistente; }
    void load(const OpenRequest&) override {}
    void clearChanged() override { m_assistente.criou = false; }
    bool changed() const override { return m_assistente.criou; }

private:
    AssistenteNovaEntrada m_assistente;
};

} // namespace

void registerMovementWindows()
{
    registerWindow(QlxWindow::Movimento, [](QWidget* owner) -> std::unique_ptr<OpenedWindow> {
        return std::make_unique<MovimentoAberto>(owner);
    });
    registerWindow(QlxWindow::UltimosLancamentos, [](QWidget* owner) -> std::unique_ptr<OpenedWindow> {
        return std::make_unique<UltimosAberto>(owner);
    });
    registerWindow(QlxWindow::NovaEntrada, [](QWidget* owner) -> std::unique_ptr<OpenedWindow> {
        return std::make_unique<NovaEntradaAberta>(owner);
    });
}
