#include "sync/release_history.h"

#include "core/termination_mask.h"
#include "ui/hourglass.h"
#include "web/web_settings.h"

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
    // What QDesktopServices::openUrl runs on this desktop, started so that
    // the browser gets SIGTERM and SIGINT, which this program keeps blocked.
    return startDetachedProcess(QStringLiteral("xdg-open"), {url.toString(QUrl::FullyEncoded)},
                                QProcessEnvironment::systemEnvironment(), nullptr)
        .has_value();
}

void setUrlOpener(UrlOpener o)
{
    opener() = std::move(o);
}
