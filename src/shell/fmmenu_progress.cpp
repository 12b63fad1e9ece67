/*
 * Paints panel 5 of the status bar while a run goes on, and panel 6's off-line notice.
 * desenha_progresso draws two frames and a gradient, then the green bar up to the edge
 * borda_progresso gives, then centres the text of texto_progresso over it all; bar and text come
 * from the same passo and total.
 */
#include "shell/fmmenu_progress.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

QString texto_progresso(int passo, int total)
{
    // A total of 0 or less has no percentage, and this also keeps the division below from dividing
    // by zero.
    if (total <= 0)
        return QStringLiteral("Atualizando...");
    // Truncated, not rounded: 2 of 3 steps gives 66.66..., shown as "Atualizando... 66%".
    const auto percent = static_cast<long long>(std::trunc(static_cast<double>(passo) / total * 100.0));
    return QStringLiteral("Atualizando... %1%").arg(percent);
}

int borda_progresso(const QRect& panel, int passo, int total)
{
    if (passo <= 0 || total <= 0)
        return -1;
    // Example: panel left 10, width 180, 1 of 3 steps: 10 + round(60) - 2 = 68.
    return panel.left() + static_cast<int>(std::nearbyint(static_cast<double>(panel.width()) * passo / total)) - 2;
}

void desenha_progresso(QPainter& painter, const QRect& r, int passo, int total)
{
    // Frames: grey on the panel, white one pixel in.
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::white);
    painter.drawRect(r.adjusted(1, 1, -2, -2));
    const QRect inner = r.adjusted(2, 2, -2, -2);
    QLinearGradient gradient(inner.topLeft(), inner.bottomLeft());
    gradient.setColorAt(0, QColor(0xfc, 0xfc, 0xfc));
    gradient.setColorAt(1, QColor(0xc8, 0xc8, 0xc8));
    painter.fillRect(inner, gradient);
    const int right = borda_progresso(r, passo, total);
    // The bar is filled only when its edge lies right of the inner area's left, so -1 and very
    // short bars draw nothing.
    if (right > inner.left())
        painter.fillRect(QRect(QPoint(inner.left(), inner.top()), QPoint(right, inner.bottom())),
                         QColor(0x0d, 0xa6, 0x24));
    painter.setPen(Qt::black);
    painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, texto_progresso(passo, total));
}

void desenha_modo_offline(QPainter& painter, const QRect& r)
{
    painter.setPen(Qt::red);
    painter.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QStringLiteral("MODO OFF-LINE"));
}
