#include "reports/period_report_painter.h"

#include "core/br_number.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace {

// The layout is drawn in the pixels of the form it follows (96 per inch) and
// scaled to the device.
constexpr double kDpi = 96.0;
constexpr double kMargem = 38;     // 10 mm
constexpr double kRodape = 24;
constexpr double kLinha = 17;      // a detail band
constexpr double kFonte = 13;      // Arial 13 pixels

// The columns as designed over the 718-pixel band, from its right edge:
// value 88, weight 90 and quantity 110 pixels, right-aligned, and the
// CPF/CNPJ in 130; the names take the rest.
constexpr double kValorLargura = 88;
constexpr double kPesoLargura = 90;
constexpr double kQtLargura = 110;
constexpr double kDocLargura = 130;
// The least room between a column's widest text and its neighbour's.
constexpr double kIntervalo = 8;

QFont fonte(double pixels, bool negrito = false)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(static_cast<int>(pixels));
    f.setBold(negrito);
    return f;
}

// The three numbers of a line as the report prints them.
struct NumberTexts {
    QString quantidade, peso, valor;
};

NumberTexts numberTexts(double qt, double peso, double valor)
{
    return {formatNumberBr(qt, 3), formatWeight(peso), formatMoney(valor)};
}

// The "Total" of a summary: the sums of its lines.
ReportLine totalOf(const QList<ReportLine>& linhas)
{
    ReportLine total;
    for (const ReportLine& l : linhas) {
        total.quantidade += l.quantidade;
        total.peso += l.peso;
        total.valor += l.valor;
    }
    return total;
}

// Where the columns of this report lie. Each column is as wide as designed
// or, when this report holds a wider text for it (a value at the largest
// amount, a sum past it, in bold on the "Total" and group lines), as that
// text and the room that keeps it apart from its neighbour: every number
// is whole and reads as itself. The names give way, ending in "…".
struct Columns {
    double docInicio = 0;
    double qtInicio = 0;
    double pesoInicio = 0;
    double valorInicio = 0;
    double fim = 0;
};

class ColumnWidths {
public:
    explicit ColumnWidths(const QPaintDevice& device)
        : m_regular(fonte(kFonte), &device)
        , m_negrito(fonte(kFonte, true), &device)
    {
    }

    void numbers(const NumberTexts& t, bool negrito)
    {
        const QFontMetricsF& medida = negrito ? m_negrito : m_regular;
        m_qt = std::max(m_qt, medida.horizontalAdvance(t.quantidade));
        m_peso = std::max(m_peso, medida.horizontalAdvance(t.peso));
        m_valor = std::max(m_valor, medida.horizontalAdvance(t.valor));
    }
    void document(const QString& documento) { m_doc = std::max(m_doc, m_regular.horizontalAdvance(documento)); }

    Columns place(double largura) const
    {
        Columns c;
        c.fim = largura;
        c.valorInicio = c.fim - std::max(kValorLargura, m_valor + kIntervalo);
        c.pesoInicio = c.valorInicio - std::max(kPesoLargura, m_peso + kIntervalo);
        c.qtInicio = c.pesoInicio - std::max(kQtLargura, m_qt + kIntervalo);
        c.docInicio = c.qtInicio - std::max(kDocLargura, m_doc + kIntervalo);
        return c;
    }

private:
    QFontMetricsF m_regular;
    QFontMetricsF m_negrito;
    double m_qt = 0, m_peso = 0, m_valor = 0, m_doc = 0;
};

Columns columnsOf(const QPaintDevice& device, double largura, const PeriodReportData& data)
{
    ColumnWidths larguras(device);
    larguras.numbers({QStringLiteral("Quantidade"), QStringLiteral("Peso kg"), QStringLiteral("Valor")}, true);
    for (const QList<ReportLine>* linhas : {&data.clientes, &data.divisoes, &data.composicao}) {
        for (const ReportLine& l : *linhas) {
            larguras.numbers(numberTexts(l.quantidade, l.peso, l.valor), false);
            larguras.document(l.documento);
        }
        const ReportLine total = totalOf(*linhas);
        larguras.numbers(numberTexts(total.quantidade, total.peso, total.valor), true);
    }
    for (const QList<ReportGroup>* grupos : {&data.clienteDivisao, &data.clienteClassificacao}) {
        for (const ReportGroup& g : *grupos) {
            larguras.numbers(numberTexts(g.quantidade, g.peso, g.valor), true);
            for (const ReportLine& l : g.linhas)
                larguras.numbers(numberTexts(l.quantidade, l.peso, l.valor), false);
        }
    }
    return larguras.place(largura);
}

class ReportPainter {
public:
    ReportPainter(QPagedPaintDevice& device, QPainter& painter, const PeriodReportData& data)
        : m_device(device)
        , m_p(painter)
    {
        const double escala = device.logicalDpiX() / kDpi;
        m_p.scale(escala, escala);
        const QRectF pagina = device.pageLayout().fullRectPixels(device.logicalDpiX());
        m_largura = pagina.width() / escala - 2 * kMargem;
        m_fundo = pagina.height() / escala - kMargem - kRodape;
        m_p.translate(kMargem, kMargem);
        m_c = columnsOf(device, m_largura, data);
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
        numbers({QStringLiteral("Quantidade"), QStringLiteral("Peso kg"), QStringLiteral("Valor")});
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
        const double fimNome = comDocumento ? m_c.docInicio : m_c.qtInicio;
        name(l.nome, recuo, fimNome - 4);
        if (comDocumento)
            m_p.drawText(QRectF(m_c.docInicio, m_y, m_c.qtInicio - m_c.docInicio, kLinha),
                         Qt::AlignLeft | Qt::AlignVCenter, l.documento);
        numbers(numberTexts(l.quantidade, l.peso, l.valor));
        m_y += kLinha;
    }

    void total(const ReportLine& soma)
    {
        room(kLinha + 4);
        m_p.setFont(fonte(kFonte, true));
        m_p.drawText(QRectF(0, m_y, m_c.qtInicio, kLinha), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Total"));
        numbers(numberTexts(soma.quantidade, soma.peso, soma.valor));
        m_y += kLinha + 2;
        rule();
    }

    void closing() { rule(); }

    void finish() { footer(); }

private:
    void numbers(const NumberTexts& t)
    {
        number(t.quantidade, m_c.qtInicio, m_c.pesoInicio);
        number(t.peso, m_c.pesoInicio, m_c.valorInicio);
        number(t.valor, m_c.valorInicio, m_c.fim);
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
    Columns m_c;
};

void summary(ReportPainter& r, const QString& titulo, const QList<ReportLine>& linhas, bool comDocumento)
{
    r.subTitle(titulo);
    for (const ReportLine& l : linhas)
        r.detail(l, comDocumento);
    r.total(totalOf(linhas));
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
    ReportPainter r(device, painter, data);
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
