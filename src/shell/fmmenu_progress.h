#pragma once

#include <QRect>
#include <QString>

class QPainter;

// The progress panel of the main window's status bar while a
// synchronisation runs: a framed gradient, a green bar as long as the part
// done, and "Atualizando... " with the whole percentage done.

// The panel's text. A run without steps (total 0) shows no percentage.
QString texto_progresso(int passo, int total);

// The bar's right edge: the panel's left + (width x passo / total, rounded)
// - 2; -1 when no bar is drawn (nothing done yet, or a total of 0).
int borda_progresso(const QRect& panel, int passo, int total);

void desenha_progresso(QPainter& painter, const QRect& panel, int passo, int total);

// Panel 6 draws this in red, but keeps a width of 0.
void desenha_modo_offline(QPainter& painter, const QRect& panel);
