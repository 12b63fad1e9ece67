#pragma once

#include <QUrl>

#include <functional>

// The release-history page of the maker's site, opened in the workstation's
// default browser by the version window and the about box.

// The page's address: "/vhistory.php?md=4" at the root of the web service's host.
QUrl pagina_historico();

// Opens the page with the hourglass pointer through the desktop's opener
// (xdg-open), started with the termination signals the program keeps
// blocked given back; false when the opener could not be started.
bool abre_historico();

// How an address reaches the browser. Tests put a recorder here, so no
// browser starts; null restores the desktop's opener.
using UrlOpener = std::function<bool(const QUrl&)>;
void setUrlOpener(UrlOpener opener);
