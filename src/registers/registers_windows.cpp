#include "registers/registers_windows.h"

#include "registers/u_fcadclasscargs.h"
#include "registers/u_fcadclis.h"
#include "registers/u_fcadservs.h"
#include "registers/u_fcadveiculoscli.h"
#include "ui/opener.h"

#include <memory>

namespace {

// A list as the main window opens it: page 1, active records, newest first.
// A list has no result of its own.
template <typename Lista>
class ListaAberta final : public OpenedWindow {
public:
    explicit ListaAberta(QWidget* owner)
        : m_lista(owner)
    {
    }
    QDialog* dialog() override { return &m_lista; }
    void load(const OpenRequest&) override { m_lista.load_sg1(0, 1, 1, false); }
    void clearChanged() override {}
    bool changed() const override { return false; }

private:
    Lista m_lista;
};

template <typename Lista>
void registra(QlxWindow janela)
{
    registerWindow(janela, [](QWidget* owner) -> std::unique_ptr<OpenedWindow> {
        return std::make_unique<ListaAberta<Lista>>(owner);
    });
}

} // namespace

void registerRegisterWindows()
{
    registra<TfCadClassCargs>(QlxWindow::ClassesCarga);
    registra<TfCadVeiculosCli>(QlxWindow::Veiculos);
    registra<TfCadServs>(QlxWindow::Servicos);
    registra<TfCadClis>(QlxWindow::Clientes);
}
