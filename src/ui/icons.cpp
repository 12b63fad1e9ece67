/*
 * Maps image-list indices to icons of the named freedesktop theme. Lookups go through tables of
 * theme names, and each themed request first calls useIconTheme(), which sets the theme search
 * paths and name once per process, then asks QIcon for the theme icon. Sort marks are painted
 * instead of looked up.
 */
#include "ui/icons.h"

#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>

#include <map>
#include <mutex>

namespace {

// bi_general_16: the indices the windows use, each with the theme icon that
// shows what the index stands for.
const std::map<int, const char*> kGeneral = {
    {0, "edit-delete"},
    {1, "document-properties"},
    {6, "dialog-warning"},
    {7, "system-lock-screen"},
    {11, "preferences-system"},
    {15, "mail-message-new"},
    {16, "go-jump"},
    {26, "go-next"},
    {38, "edit-delete"},
    {40, "go-up"},
    {43, "gnome-help"},
    {61, "x-office-document"},
    {64, "x-office-address-book"},
    {67, "system-users"},
    {69, "document-new"},
    {80, "edit-find"},
    {81, "document-save"},
    {86, "address-book-new"},
    {87, "mail-forward"},
    {88, "go-home"},
    {89, "list-add"},
    {90, "mail-message-new"},
    {91, "go-home"},
    {92, "list-add"},
    {93, "system-search"},
    {94, "process-stop"},
    {99, "go-next"},
    {100, "go-previous"},
    {120, "help-browser"},
    {121, "contact-new"},
    {122, "user-desktop"},
    {124, "emblem-favorite"},
    {125, "emblem-system"},
    {126, "emblem-unreadable"},
    {127, "emblem-noread"},
    {129, "software-update-available"},
    {138, "network-workgroup"},
    {139, "appointment-new"},
    {141, "package-x-generic"},
    {143, "network-idle"},
};

// Keyed by the named Yard indices, so the header's constants and this table cannot drift apart.
const std::map<int, const char*> kYard = {
    {Icons::Yard::saiuHoje, "go-previous"},
    {Icons::Yard::noPatio, "go-next"},
};

// Indexed by position: 0 first, 1 previous, 2 next, 3 last.
const char* const kResultset[] = {"go-first", "go-previous", "go-next", "go-last"};

QString nameIn(const std::map<int, const char*>& table, int index)
{
    const auto it = table.find(index);
    // An unknown index gives an empty name, which themed() turns into a null icon.
    return it == table.end() ? QString() : QString::fromLatin1(it->second);
}

QIcon themed(const QString& name)
{
    // Called on every request, so the theme is in place before the first QIcon::fromTheme lookup,
    // whichever public function runs first.
    Icons::useIconTheme();
    return name.isEmpty() ? QIcon() : QIcon::fromTheme(name);
}

} // namespace

namespace Icons {

void useIconTheme()
{
    static std::once_flag once;
    // std::call_once runs the setup exactly once, even when icons are first requested from more
    // than one thread.
    std::call_once(once, [] {
        // Some platforms (the offscreen one among them) search no system
        // folder for themes: add the freedesktop ones.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& dir : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                            QStandardPaths::LocateDirectory))
            if (!paths.contains(dir))
                paths.append(dir);
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(QString::fromLatin1(kThemeName));
    });
}

QString generalName(int index)
{
    return nameIn(kGeneral, index);
}

QString yardName(int index)
{
    return nameIn(kYard, index);
}

QIcon general(int index)
{
    return themed(generalName(index));
}

QIcon yard(int index)
{
    return themed(yardName(index));
}

QIcon resultset(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(kResultset)))
        return QIcon();
    return themed(QString::fromLatin1(kResultset[index]));
}

QIcon sortMark(int index)
{
    if (index != 0 && index != 1)
        return QIcon();
    // Two tiny triangles, too small for any theme: drawn here.
    QPixmap pixmap(7, 4);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x40, 0x40, 0x40));
    // Both triangles fill the 7 x 4 pixmap: up has its base on the bottom edge and its point at x
    // 3 on top, and down is the same shape turned over.
    const QPolygon up({QPoint(0, 4), QPoint(7, 4), QPoint(3, 0)});
    const QPolygon down({QPoint(0, 0), QPoint(7, 0), QPoint(3, 4)});
    painter.drawPolygon(index == 0 ? up : down);
    return QIcon(pixmap);
}

} // namespace Icons
