#pragma once

#include <functional>
#include <memory>

class QDialog;
class QWidget;

// The windows the main window (and a window of another subsystem) opens, as
// one table that each subsystem fills when its windows exist. Until a
// window is registered, the menu items and buttons that open it stay
// disabled; the main window itself sets each window's caption, icon and
// place, shows it modally and acts on its result.

enum class QlxWindow {
    Clientes,           // TfCadClis
    Veiculos,           // TfCadVeiculosCli
    Servicos,           // TfCadServs
    ClassesCarga,       // TfCadClassCargs
    UltimosLancamentos, // TfUT
    Relatorios,         // TfReportV2
    Movimento,          // TfMovMod1
    NovaEntrada,        // the new-entry wizard
    Sobre,              // TfAbout
    VersaoUpdate,       // TfUpdateV
    LogAtualizacoes,    // TfShowLog
    Configuracoes,      // TfConfigQLX
};

// What the main window gives the window it opens.
struct OpenRequest {
    int id = 0;   // the movement of TfMovMod1
    int page = 0; // the page of TfConfigQLX
};

// A window made for one modal use, freed by the main window afterwards.
class OpenedWindow {
public:
    virtual ~OpenedWindow() = default;
    virtual QDialog* dialog() = 0;
    // The window's load routine (a list's first page, load_movimento, the
    // settings' data and page), run before it is shown.
    virtual void load(const OpenRequest& request) = 0;
    // The window's result flag (gravou, alterou or aplicou): cleared by the
    // main window right before showing it, read after.
    virtual void clearChanged() = 0;
    virtual bool changed() const = 0;
};

using WindowFactory = std::function<std::unique_ptr<OpenedWindow>(QWidget* owner)>;

void registerWindow(QlxWindow window, WindowFactory factory);
void unregisterWindow(QlxWindow window);
bool windowAvailable(QlxWindow window);
// Null when the window is not registered.
std::unique_ptr<OpenedWindow> createWindow(QlxWindow window, QWidget* owner);
