#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;
class QPrinter;

// Drawing helpers shared by the ticket and the manifest. Coordinates are
// pixels of a 96 dpi form, as the printouts' layouts give them; the painter
// is scaled to the device so the same layout serves printer, preview and PDF.
namespace PrintPage {

// Liberation Sans, metric-compatible with Arial, at a pixel height.
QFont fonte(int pixels, bool negrito = false);

// Scales the painter from form pixels to the device; answers the printable
// area in form pixels.
QRectF prepara(QPainter& p, QPrinter& printer);

// Text in a box, wrapped when it does not fit; answers the height used.
qreal texto(QPainter& p, const QRectF& caixa, const QString& texto, const QFont& fonte,
            Qt::Alignment alinhamento = Qt::AlignLeft);

// The width a text takes on one line in the painter's form pixels.
qreal largura(const QPainter& p, const QString& texto, const QFont& fonte);

void pontilhado(QPainter& p, qreal x1, qreal x2, qreal y);

// A printer on the PDF engine writing to path.
void paraPdf(QPrinter& printer, const QString& path);

} // namespace PrintPage
