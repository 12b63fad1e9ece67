#include "movements/movement_ticket.h"

#include "core/br_number.h"
#include "core/dm_bracket.h"
#include "core/param_keys.h"
#include "core/u_dm.h"
#include "movements/movement_money.h"
#include "movements/print_page.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <cmath>

#include <stdexcept>

namespace {

// The least room between a label and its value.
constexpr qreal kIntervalo = 6;

// One value per subquery: FIRST 1, so a duplicated child row cannot fail
// the print.
const QString kCupom = QStringLiteral(
    "SELECT M.DT_ENTRADA, C.NM_CLIFOR, M.DT_SAIDA, M.OP_STATUSMOV, M.OP_STATUS, C.OP_TIPOCAD, "
    "CASE M.TP_MOVTOCAR WHEN 0 THEN 'ENTRADA:' ELSE 'SAIDA:' END AS TIPOMOV, "
    "COALESCE(M.NM_MOTORISTA, '') AS MOTORISTA, COALESCE(C.NR_CPF_CNPJ, '') AS CPF, "
    "CASE M.OP_STATUSMOV WHEN 1 THEN LPAD(EXTRACT(HOUR FROM M.DT_SAIDA), 2, '0') || ':' || "
    "LPAD(EXTRACT(MINUTE FROM M.DT_SAIDA), 2, '0') ELSE '' END AS HRSAIDA, "
    "COALESCE((SELECT FIRST 1 CV.DS_PLACAS FROM VEICULOCLI CV WHERE CV.ID_VEICULOCLI = M.ID_VEICULOCLI),'') AS PLACAS, "
    "COALESCE((SELECT FIRST 1 PS.NM_SERVICOCARGA FROM SERVICOCARGA PS JOIN MOVTOCAR_SERVCAR MPS ON "
    "PS.ID_SERVICOCARGA = MPS.ID_SERVICOCARGA WHERE MPS.ID_MOVTOCAR_L = M.ID_MOVTOCAR_L),'') AS DSPRODSERV, "
    "COALESCE((SELECT FIRST 1 MPS2.VL_MOVTO FROM SERVICOCARGA PS2 JOIN MOVTOCAR_SERVCAR MPS2 ON "
    "PS2.ID_SERVICOCARGA = MPS2.ID_SERVICOCARGA WHERE MPS2.ID_MOVTOCAR_L = M.ID_MOVTOCAR_L),0) AS VALOIRE, "
    "COALESCE(M.DS_ENDE_LOGRAD, '') AS LOGRADOURO, COALESCE(M.DS_ENDE_CITYUF, '') AS CIDADE "
    "FROM MOVTOCAR M JOIN CLIFOR C ON M.ID_CLIFOR = C.ID_CLIFOR WHERE M.ID_MOVTOCAR_L = :IDM;");

// The share comes as stored. The window stores whole percentages before it
// prints; a composition stored with hundredths elsewhere still prints as
// it stands ("33,33 %").
const QString kClasses = QStringLiteral(
    "SELECT MC.ID_MOVTOCAR_CLASS_L, C.DS_CLASS_CARGA, MC.PC_DISTRIBUICAO FROM MOVTOCAR_CLASS MC "
    "JOIN CLASS_CARGA C ON MC.ID_CLASS_CARGA = C.ID_CLASS_CARGA WHERE MC.ID_MOVTOCAR_L = :IDM ORDER BY 1 ASC;");

// An amount printed bare, as under "Total R$": "#,##0.00".
QString valorSemMoeda(qint64 centavos)
{
    return formatMoney(deCentavos(centavos));
}

QString parteDaComposicao(double parte)
{
    return textoPercentual(static_cast<int>(std::llround(parte * 10000.0))) + QStringLiteral(" %");
}

// The work address: the street and the city joined, either alone when the
// other is missing.
QString enderecoDaObra(const QString& logradouro, const QString& cidade)
{
    QStringList partes;
    for (const QString& p : {logradouro.trimmed(), cidade.trimmed()})
        if (!p.isEmpty())
            partes.append(p);
    return partes.join(QStringLiteral(" - "));
}

} // namespace

CupomDados montaCupom(Tdm& dm, qint64 idMovimento, const CupomJanela& j)
{
    CupomDados c;
    DmBracket bracket(dm);
    c.firma = dm.veire_parametro_uni(ParamUniDefault::firmNameOnTicket);
    c.cnpjFirma = dm.veire_parametro_uni(ParamUniDefault::firmDocument);
    c.foneFirma = dm.veire_parametro_uni(ParamUniDefault::firmPhone);

    fb::Query& q = dm.queryR1;
    q.close();
    q.setSql(kCupom);
    q.paramByName(QStringLiteral("IDM")).setInteger(idMovimento);
    q.open();
    if (q.eof())
        throw std::runtime_error("movimento não encontrado");
    const auto f = [&q](const char* coluna) -> const fb::Field& { return q.fieldByName(QString::fromLatin1(coluna)); };
    const QDateTime entrada = f("DT_ENTRADA").asDateTime();
    c.numero = QStringLiteral("Nº %1").arg(idMovimento, 6, 10, QLatin1Char('0'));
    c.horaEntrada = entrada.toString(QStringLiteral("hh:mm"));
    c.horaSaida = f("HRSAIDA").asString();
    c.tipoServico = f("TIPOMOV").asString() + QLatin1Char(' ') + f("DSPRODSERV").asString();
    c.data = QStringLiteral("Data: ") + entrada.toString(QStringLiteral("dd/MM/yyyy"));
    const bool pessoa = f("OP_TIPOCAD").asInteger() == 0;
    c.rotuloNome = pessoa ? QStringLiteral("Nome:") : QStringLiteral("Empresa:");
    c.rotuloDocumento = pessoa ? QStringLiteral("CPF:") : QStringLiteral("CNPJ:");
    c.nome = f("NM_CLIFOR").asString();
    c.placa = f("PLACAS").asString();
    c.documento = f("CPF").asString();
    c.motorista = f("MOTORISTA").asString();
    c.servico = f("DSPRODSERV").asString();
    c.valorServico = j.mostraValores ? QStringLiteral("R$ ") + formatMoney(f("VALOIRE").asFloat()) : QString();
    const QString logradouro = f("LOGRADOURO").asString();
    const QString cidade = f("CIDADE").asString();
    c.endereco = enderecoDaObra(logradouro, cidade);
    q.close();

    c.mostraRecebimentos = j.mostraValores;
    for (const auto& [forma, valor] : j.recebimentos)
        c.recebimentos.append({forma, j.mostraValores ? QStringLiteral("R$ ") + valor.trimmed() : QString(), false});
    if (j.vlTroco > 0) {
        c.recebimentos.append({QStringLiteral("Total recebido"), textoReais(j.vlRecebido), true});
        c.recebimentos.append({QStringLiteral("Troco"), textoReais(j.vlTroco), true});
    }

    c.mostraComposicao = j.printarClasses;
    if (c.mostraComposicao) {
        fb::Query& cls = dm.MySQL5;
        cls.close();
        cls.setSql(kClasses);
        cls.paramByName(QStringLiteral("IDM")).setInteger(idMovimento);
        for (cls.open(); !cls.eof(); cls.next())
            c.composicao.append({cls.field(1).asString(), parteDaComposicao(cls.field(2).asFloat())});
        cls.close();
    }

    c.mostraMulta = j.multa;
    if (j.multa) {
        c.valorMulta = j.mostraValores ? valorSemMoeda(j.vlMulta) : QString();
        c.descricaoMulta = j.dsMulta;
        c.mostraTotal = j.mostraValores;
        c.valorTotal = j.mostraValores ? valorSemMoeda(j.vlReceber) : QString();
    }

    c.mostraPesos = j.lancaSaida && j.printarPeso && j.pesoLiquido.trimmed() != QLatin1String("0");
    if (c.mostraPesos) {
        c.pesoEntrada = formatWeight(j.pesoEntrada);
        c.pesoSaida = formatWeight(j.pesoSaida);
        c.pesoLiquido = j.pesoLiquido;
    }
    return c;
}

void configuraPaginaCupom(QPrinter& printer)
{
    printer.setPageLayout(QPageLayout(QPageSize(QSizeF(80, 400), QPageSize::Millimeter), QPageLayout::Portrait,
                                      QMarginsF(4, 0, 3, 60), QPageLayout::Millimeter));
}

bool imprimeCupom(QPrinter& printer, const CupomDados& c)
{
    using PrintPage::fonte;
    using PrintPage::texto;
    QPainter p;
    // A device gone or a file that cannot be written; a queue that refuses
    // the job still begins and ends well (see print_queue).
    if (!p.begin(&printer))
        return false;
    const QRectF area = PrintPage::prepara(p, printer);
    const qreal w = area.width();
    qreal y = 4;
    const auto linha = [&](const QString& t, const QFont& f, Qt::Alignment a = Qt::AlignLeft, qreal x = 0,
                           qreal largura = -1) {
        return texto(p, QRectF(x, y, largura < 0 ? w - x : largura, 0), t, f, a);
    };
    // A value ends at `fim`, whole on its line: its box is the form's
    // column or, when the value is wider, the value's own width and the
    // room that keeps it apart from its label. Answers where the box
    // starts, where the label beside it ends.
    const auto caixaDoValor = [&](const QString& valor, const QFont& f, qreal fim, qreal coluna, qreal maximo) {
        if (valor.isEmpty())
            return fim;
        return fim - qMin(maximo, qMax(coluna, std::ceil(PrintPage::largura(p, valor, f)) + kIntervalo));
    };
    // A label and its value on one line. A number is whole at the right; a
    // longer text (a driver's name) wraps in the form's 55 % column. The
    // label ends before the value, over a second line when it needs one.
    const auto par = [&](const QString& rotulo, const QString& valor, const QFont& fr, const QFont& fv) {
        const qreal inicio = caixaDoValor(valor, fv, w, 0, w * 0.55);
        const qreal h1 = linha(rotulo, fr, Qt::AlignLeft, 0, inicio);
        const qreal h2 = linha(valor, fv, Qt::AlignRight, inicio, w - inicio);
        y += qMax(h1, h2) + 2;
    };

    // Heading
    y += linha(QStringLiteral("CONTROLE DE MOVIMENTAÇÃO"), fonte(15, true), Qt::AlignHCenter) + 4;
    y += linha(c.tipoServico, fonte(12, true)) + 2;
    linha(c.data, fonte(13));
    y += linha(c.numero, fonte(15, true), Qt::AlignRight, w / 2, w / 2) + 2;
    par(QStringLiteral("Hora entrada:"), c.horaEntrada, fonte(13), fonte(13, true));
    par(QStringLiteral("Hora saída:"), c.horaSaida, fonte(13), fonte(13, true));

    if (c.mostraPesos) {
        par(QStringLiteral("Peso entrada"), c.pesoEntrada + QStringLiteral(" Kg"), fonte(13), fonte(13, true));
        par(QStringLiteral("Peso saída"), c.pesoSaida + QStringLiteral(" Kg"), fonte(13), fonte(13, true));
        par(QStringLiteral("Peso líquido"), c.pesoLiquido.trimmed() + QStringLiteral(" Kg"), fonte(13),
            fonte(13, true));
    }
    PrintPage::pontilhado(p, 0, w, y + 3);
    y += 8;

    if (c.mostraComposicao) {
        y += linha(QStringLiteral("Composição:"), fonte(13, true)) + 2;
        // The share ends where the form's 45-pixel column ends; it starts
        // further left, as "33,33 %" is wider than a whole "100 %".
        for (const auto& [classe, parte] : c.composicao) {
            const qreal h = linha(classe, fonte(13), Qt::AlignLeft, 29, 122);
            const qreal hp = linha(parte, fonte(13), Qt::AlignRight, 151, 70);
            y += qMax(h, hp);
        }
        PrintPage::pontilhado(p, 0, w, y + 6);
        y += 12;
    }

    // Client
    y += linha(c.rotuloNome, fonte(13));
    y += linha(c.nome, fonte(13, true)) + 2;
    par(c.rotuloDocumento, c.documento, fonte(13), fonte(13));
    par(QStringLiteral("Placa:"), c.placa, fonte(13), fonte(13));
    par(QStringLiteral("Motorista:"), c.motorista, fonte(13), fonte(13));

    PrintPage::pontilhado(p, 0, w, y + 3);
    y += 8;
    par(c.servico, c.valorServico, fonte(13, true), fonte(13, true));
    if (c.mostraMulta) {
        par(QStringLiteral("Multa"), c.valorMulta, fonte(13), fonte(13));
        if (!c.descricaoMulta.isEmpty())
            y += linha(c.descricaoMulta, fonte(12)) + 2;
        if (c.mostraTotal)
            par(QStringLiteral("Total R$"), c.valorTotal, fonte(13, true), fonte(13, true));
    }
    if (c.mostraRecebimentos) {
        y += 6;
        // The value ends where the form's 81-pixel column ends and starts
        // further left when it is wider; the form name gives way.
        const qreal fim = qMin<qreal>(159 + 81, w);
        for (const LinhaRecebimento& r : c.recebimentos) {
            const QFont f = fonte(13, r.negrito);
            const qreal inicio = caixaDoValor(r.valor, f, fim, fim - 159, fim);
            const qreal h = linha(r.rotulo, f, Qt::AlignLeft, 13, qMin<qreal>(146, inicio - 13));
            const qreal hv = linha(r.valor, f, Qt::AlignRight, inicio, fim - inicio);
            y += qMax(h, hv);
        }
    }
    y += 8;
    y += linha(QStringLiteral("Endereço da obra:"), fonte(13));
    y += linha(c.endereco, fonte(13, true)) + 24;

    // Signatures
    for (const QString& quem : {QStringLiteral("Colaborador"), QStringLiteral("Motorista")}) {
        y += 28;
        PrintPage::pontilhado(p, 10, w - 10, y);
        y += 2 + linha(quem, fonte(12), Qt::AlignHCenter);
    }
    y += 16;
    y += linha(c.firma, fonte(12, true), Qt::AlignHCenter);
    y += linha(c.cnpjFirma, fonte(13), Qt::AlignHCenter);
    y += linha(c.foneFirma, fonte(13), Qt::AlignHCenter);
    PrintPage::pontilhado(p, 0, w, y + 4);
    return p.end();
}

bool gravaCupomPdf(const CupomDados& cupom, const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    PrintPage::paraPdf(printer, path);
    configuraPaginaCupom(printer);
    return imprimeCupom(printer, cupom) && QFile::exists(path);
}

bool impressoraInstalada(const QString& nome)
{
    return !nome.isEmpty() && QPrinterInfo::availablePrinterNames().contains(nome);
}
