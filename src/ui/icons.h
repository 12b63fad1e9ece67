#pragma once

#include <QIcon>
#include <QString>

// The program's image lists. Windows name an icon by its index in a list,
// as the window designs do; this table gives each index used by the windows
// an icon of the freedesktop theme the program ships with (Tango, Debian
// package tango-icon-theme). An index without an entry gives a null icon.
namespace Icons {

// The data module's shared list bi_general_16 (16 x 16).
QIcon general(int index);
// The main window's own list ImageList2: its yard buttons.
QIcon yard(int index);
// bi_resultset: the pager buttons of the list windows (first, previous, next, last).
QIcon resultset(int index);
// il_sort: the sort marks of list headers (0 ascending, 1 descending), 7 x 4.
QIcon sortMark(int index);

// The theme icon name behind an index of bi_general_16 (empty when none).
QString generalName(int index);
QString yardName(int index);

// Named indices of bi_general_16 that more than one window uses.
namespace General {
inline constexpr int servicos = 11;          // services list, settings window
inline constexpr int recuperarSenha = 15;
inline constexpr int pendente = 40;          // a change waiting for its upload (a green arrow up,
                                             // unlike the uploaded mark's monitors); latest entries
inline constexpr int relatorios = 61;
inline constexpr int clientes = 67;
inline constexpr int novo = 69;
inline constexpr int sobre = 120;
inline constexpr int versao = 129;
inline constexpr int veiculos = 138;
inline constexpr int novaEntrada = 139;
inline constexpr int classesCarga = 141;
inline constexpr int sincronizado = 143;     // uploaded
} // namespace General

namespace Yard {
inline constexpr int saiuHoje = 11;
inline constexpr int noPatio = 12;
} // namespace Yard

// The theme every icon is taken from; set once, before the first icon.
inline constexpr char kThemeName[] = "Tango";
void useIconTheme();

} // namespace Icons
