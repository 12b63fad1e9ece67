#include "reports/period_report_painter.h"

#include "core/br_number.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

namespace {

// The layout is drawn in the pixels of the form it follows (96 per inch) and
// scaled to the device.
constexpr double kDpi = 96.0;
constexpr double kMargem = 38;     // 10 mm
constexpr double kRodape = 24;
constexpr double kLinha = 17;      // a detail band
constexpr double kFonte = 13;      // Arial 13 pixels

// Columns of the number fields, right-aligned, over a 718-pixel band.
constexpr double kNomeFim = 300;
constexpr double kDocFim = 430;
constexpr double kQtFim = 540;
constexpr double kPesoFim = 630;

QFont fonte(double pixels, bool negrito = false)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(static_cast<int>(pixels));
    f.setBold(negrito);
    return f;
}

class ReportPainter {
public:
    ReportPainter(QPagedPaintDevice& device, QPainter& painter)
        : m_device(device)
        , m_p(painter)
    {
        const double escala = device.logicalDpiX() / kDpi;
        m_p.scale(escala, escala);
        const QRectF pagina = device.pageLayout().fullRectPixels(device.logicalDpiX());
        m_largura = pagina.width() / escala - 2 * kMargem;
        m_fundo = pagina.height() / escala - kMargem - kRodape;
        m_p.translate(kMargem, kMargem);
    }

    int pages() const { return m_pagina; }

    void title(const PeriodReportData& data)
    {
        m_p.setFont(fonte(16));
        m_p.drawText(QRectF(0, m_y, m_largura, 22), Qt::AlignLeft | Qt::AlignVCenter, data.firma);
        m_y += 22;
        m_p.setFont(fonte(19));
        m_p.drawText(QRectF(0, m_y, m_largura, 26), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Relatório de Movimentações"));
        m_p.setFont(fonte(kFonte));
        m_p.drawText(QRectF(0, m_y, m_largura, 26), Qt::AlignRight | Qt::AlignVCenter, data.periodo);
        m_y += 28;
        rule();
    }

    void columnHeader()
    {
        m_p.setFont(fonte(kFonte, true));
        number(QStringLiteral("Quantidade"), kDocFim, kQtFim);
        number(QStringLiteral("Peso kg"), kQtFim, kPesoFim);
        number(QStringLiteral("Valor"), kPesoFim, m_largura);
        m_y += kLinha + 2;
        rule();
    }

    void subTitle(const QString& texto)
    {
        room(17 + kLinha);
        m_p.setFont(fonte(kFonte, true));
        m_p.drawText(QRectF(0, m_y, m_largura, 17), Qt::AlignLeft | Qt::AlignVCenter, texto);
        m_y += 19;
    }

    void detail(const ReportLine& l, bool comDocumento, double recuo = 0, bool negrito = false)
    {
        room(kLinha);
        m_p.setFont(fonte(kFonte, negrito));
        const double fimNome = comDocumento ? kNomeFim : kDocFim;
        name(l.nome, recuo, fimNome - 4);
        if (comDocumento)
            m_p.drawText(QRectF(kNomeFim, m_y, kDocFim - kNomeFim, kLinha), Qt::AlignLeft | Qt::AlignVCenter,
                         l.documento);
        numbers(l.quantidade, l.peso, l.valor);
        m_y += kLinha;
    }

    void total(double qt, double peso, double valor)
    {
        room(kLinha + 4);
        m_p.setFont(fonte(kFonte, true));
        m_p.drawText(QRectF(0, m_y, kDocFim, kLinha), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Total"));
        numbers(qt, peso, valor);
        m_y += kLinha + 2;
        rule();
    }

    void closing() { rule(); }

    void finish() { footer(); }

private:
    void numbers(double qt, double peso, double valor)
    {
        number(formatNumberBr(qt, 3), kDocFim, kQtFim);
        number(formatWeight(peso), kQtFim, kPesoFim);
        number(formatMoney(valor), kPesoFim, m_largura);
    }

    // A name wider than its column ends in "…" inside it: drawn whole it
    // would run under the next column, and the PDF's text would keep the
    // part the page does not show.
    void name(const QString& nome, double inicio, double fim)
    {
        const QRectF caixa(inicio, m_y, fim - inicio, kLinha);
        const QFontMetricsF medida(m_p.font(), &m_device);
        m_p.drawText(caixa, Qt::AlignLeft | Qt::AlignVCenter, medida.elidedText(nome, Qt::ElideRight, caixa.width()));
    }

    void number(const QString& texto, double inicio, double fim)
    {
        m_p.drawText(QRectF(inicio, m_y, fim - inicio, kLinha), Qt::AlignRight | Qt::AlignVCenter, texto);
    }

    void rule()
    {
        m_p.setPen(QPen(Qt::black, 1));
        m_p.drawLine(QPointF(0, m_y), QPointF(m_largura, m_y));
        m_y += 4;
    }

    // A new page when the band does not fit above the footer.
    void room(double altura)
    {
        if (m_y + altura <= m_fundo)
            return;
        footer();
        m_device.newPage();
        ++m_pagina;
        m_y = 0;
        columnHeader();
    }

    void footer()
    {
        m_p.setFont(fonte(kFonte));
        m_p.drawText(QRectF(0, m_fundo + 4, m_largura, kRodape - 4), Qt::AlignHCenter | Qt::AlignVCenter,
                     QStringLiteral("Página ") + QString::number(m_pagina));
    }

    QPagedPaintDevice& m_device;
    QPainter& m_p;
    double m_largura = 0;
    double m_fundo = 0;
    double m_y = 0;
    int m_pagina = 1;
};

void summary(ReportPainter& r, const QString& titulo, const QList<ReportLine>& linhas, bool comDocumento)
{
    r.subTitle(titulo);
    double qt = 0, peso = 0, valor = 0;
    for (const ReportLine& l : linhas) {
        r.detail(l, comDocumento);
        qt += l.quantidade;
        peso += l.peso;
        valor += l.valor;
    }
    r.total(qt, peso, valor);
}

void groups(ReportPainter& r, const QString& titulo, const QList<ReportGroup>& grupos)
{
    r.subTitle(titulo);
    for (const ReportGroup& g : grupos) {
        r.detail(ReportLine{g.nome, QString(), g.quantidade, g.peso, g.valor}, false, 0, true);
        for (const ReportLine& l : g.linhas)
            r.detail(l, false, 16);
    }
    r.closing();
}

} // namespace

int paintPeriodReport(QPagedPaintDevice& device, const PeriodReportData& data)
{
    QPainter painter;
    if (!painter.begin(&device))
        return 0;
    ReportPainter r(device, painter);
    r.title(data);
    r.columnHeader();
    summary(r, QStringLiteral("Resumo - Clientes"), data.clientes, true);
    summary(r, QStringLiteral("Resumo - Divisões"), data.divisoes, false);
    summary(r, QStringLiteral("Resumo - Composição"), data.composicao, false);
    groups(r, QStringLiteral("Cliente/Divisão"), data.clienteDivisao);
    groups(r, QStringLiteral("Cliente/Classificação"), data.clienteClassificacao);
    r.finish();
    const int paginas = r.pages();
    painter.end();
    return paginas;
}

bool writePeriodReportPdf(const QString& fileName, const PeriodReportData& data)
{
    {
        QPdfWriter pdf(fileName);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setResolution(300);
        pdf.setTitle(QStringLiteral("Relatório de Movimentações"));
        if (paintPeriodReport(pdf, data) == 0)
            return false;
    }
    return QFile(fileName).size() > 0;
}
