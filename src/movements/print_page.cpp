/*
 * Painting helpers working in 96-dpi form pixels; prepara runs first on a painter so that later
 * coordinates scale to the device.
 */
#include "movements/print_page.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QPrinter>

namespace PrintPage {

QFont fonte(int pixels, bool negrito)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

QRectF prepara(QPainter& p, QPrinter& printer)
{
    // Example: a 600 dpi printer gives a scale of 6.25, and a paint rect 4961 device pixels wide
    // becomes about 794 form pixels.
    const qreal escala = printer.resolution() / 96.0;
    p.scale(escala, escala);
    const QRectF area = printer.pageLayout().paintRectPixels(printer.resolution());
    return QRectF(0, 0, area.width() / escala, area.height() / escala);
}

qreal texto(QPainter& p, const QRectF& caixa, const QString& texto, const QFont& fonte, Qt::Alignment alinhamento)
{
    p.setFont(fonte);
    const int flags = static_cast<int>(alinhamento | Qt::AlignTop) | Qt::TextWordWrap;
    // Measured in a box 100000 high so wrapping is never cut short; the text is drawn at the
    // measured height, and the larger of that and the box height is returned.
    const QRectF medida = p.boundingRect(QRectF(caixa.x(), caixa.y(), caixa.width(), 100000), flags, texto);
    p.drawText(QRectF(caixa.x(), caixa.y(), caixa.width(), medida.height()), flags, texto);
    return qMax(medida.height(), caixa.height());
}

qreal largura(const QPainter& p, const QString& texto, const QFont& fonte)
{
    return QFontMetricsF(fonte, p.device()).horizontalAdvance(texto);
}

void pontilhado(QPainter& p, qreal x1, qreal x2, qreal y)
{
    // save and restore keep the caller's pen.
    p.save();
    QPen pen(Qt::black, 1, Qt::DotLine);
    p.setPen(pen);
    p.drawLine(QPointF(x1, y), QPointF(x2, y));
    p.restore();
}

void paraPdf(QPrinter& printer, const QString& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

} // namespace PrintPage
