#pragma once

#include <QUrl>

#include <functional>

// The release-history page of the maker's site, opened in the workstation's
// default browser by the version window and the about box.

// The page's address: "/vhistory.php?md=4" at the root of the web service's host.
QUrl pagina_historico();

// Opens the page with the hourglass pointer; false when no browser took it.
bool abre_historico();

// How an address reaches the browser. Tests put a recorder here, so no
// browser starts; null restores QDesktopServices.
using UrlOpener = std::function<bool(const QUrl&)>;
void setUrlOpener(UrlOpener opener);
