#pragma once

// The main window's status bar panels, numbered from 0, shared by the window
// and the synchronisation's progress.
enum Panel {
    pnVersao = 0,
    pnUnidade = 1,
    pnEstacao = 2,
    pnUsuario = 3,
    pnSync = 4,
    pnProgresso = 5,
    pnOffline = 6,
    pnAtualizacao = 7,
};

// Room beside a panel's text.
inline constexpr int kPanelMargin = 18;

inline constexpr char kF5Text[] = "F5 - Atualizar dados";
