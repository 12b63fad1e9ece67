#include "sync/release_history.h"

#include "ui/hourglass.h"
#include "web/web_settings.h"

#include <QDesktopServices>

namespace {

UrlOpener& opener()
{
    static UrlOpener o;
    return o;
}

} // namespace

QUrl pagina_historico()
{
    return QUrl(wsUrl(WsEndpoint::vhistory));
}

bool abre_historico()
{
    HourglassGuard hourglass;
    const QUrl url = pagina_historico();
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void setUrlOpener(UrlOpener o)
{
    opener() = std::move(o);
}
