/*
 * Opens the client editor on a blank client document and returns the web id it stored. It places
 * the window on screen, fills txt_json_reg, calls load_info and runs the dialog modally. An
 * hourglass shows while it prepares and is dropped before the modal loop.
 */
#include "registers/new_client.h"

#include "core/u_dm.h"
#include "registers/clifor.h"
#include "ui/hourglass.h"
#include "ui/icons.h"
#include "web/web_transport.h"

#include <QGuiApplication>
#include <QScreen>

#include <optional>

QPoint posicaoNaTela(const QPoint& pos, const QSize& janela, const QSize& tela)
{
    // Example: pos (1000, 200), window 400×300, screen 1280×800. 1000 + 400 exceeds 1280, so x
    // becomes 1280 − 400 − 60 = 820. 200 + 300 fits within 800, so y stays 200.
    QPoint p = pos;
    if (p.x() + janela.width() > tela.width())
        p.setX(tela.width() - janela.width() - 60);
    if (p.y() + janela.height() > tela.height())
        p.setY(tela.height() - janela.height() - 75);
    return p;
}

int cadastra_novo_cliente(const std::function<std::unique_ptr<ClientEditor>()>& cria, const QPoint& pos, bool cli,
                          bool forn, int modo)
{
    try {
        // The guard sits in an optional so reset() can end the hourglass before exec(). If
        // anything throws first, the optional's destructor still ends it.
        std::optional<HourglassGuard> ampulheta(std::in_place);
        const nlohmann::ordered_json doc = documentoNovoCliente(classePadraoCliente(*dm), cli, forn);
        std::unique_ptr<ClientEditor> editor = cria();
        const QScreen* tela = QGuiApplication::primaryScreen();
        // Without a primary screen, placement falls back to a 1280×800 area.
        const QSize area = tela ? tela->size() : QSize(1280, 800);
        editor->move(posicaoNaTela(pos, editor->size(), area));
        editor->setWindowIcon(Icons::general(Icons::General::novo));
        editor->setWindowTitle(QStringLiteral("CADASTRAR UM NOVO CLIENTE"));
        editor->txt_json_reg = QString::fromStdString(jsonText(doc));
        editor->modo_tela = modo;
        editor->load_info();
        // Cleared after load_info so that only a store made during exec() gives a non-zero result.
        editor->gravou = false;
        ampulheta.reset();
        editor->exec();
        return editor->gravou ? editor->id_registro : 0;
    } catch (const std::exception&) {
        return 0;
    }
}
