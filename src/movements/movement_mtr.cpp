/*
 * Gathers and prints the waste transport manifest of one movement. montaMtr reads the class lines,
 * the composition row count, the header fields and two images from PARAMETRO_UNI into an MtrDados,
 * using dm.queryR1 inside one DmBracket. imprimeMtr then draws that data with a QPainter: a title
 * band, the generator box, a class table padded with blank rows and repeated on each new page, and
 * the carrier, recipient and signature boxes. configuraPaginaMtr must set the page on the printer
 * before imprimeMtr runs, as gravaMtrPdf does when writing a PDF.
 */
#include "movements/movement_mtr.h"

#include "core/br_number.h"
#include "core/dm_bracket.h"
#include "core/free_file_names.h"
#include "core/u_dm.h"
#include "core/u_utils.h"
#include "movements/print_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <stdexcept>

namespace {

// Counts every composition row, including one whose class is gone from CLASS_CARGA and so is
// absent from kLinhas.
const QString kQuantidadeClasses = QStringLiteral(
    "SELECT COUNT(MC.ID_MOVTOCAR_CLASS_L) AS QTREGS FROM MOVTOCAR_CLASS MC WHERE MC.ID_MOVTOCAR_L = :IDM;");

// The class lines: the movement's quantity in m³ times each class's share.
const QString kLinhas = QStringLiteral(
    "SELECT MC.ID_MOVTOCAR_CLASS_L AS ID, CLASS.DS_CLASS_CARGA, (MP.QT_MOVTO2 * MC.PC_DISTRIBUICAO) AS QTCLASS "
    "FROM MOVTOCAR MOV JOIN MOVTOCAR_CLASS MC ON MOV.ID_MOVTOCAR_L = MC.ID_MOVTOCAR_L "
    "JOIN MOVTOCAR_SERVCAR MP ON MOV.ID_MOVTOCAR_L = MP.ID_MOVTOCAR_L "
    "JOIN CLASS_CARGA CLASS ON MC.ID_CLASS_CARGA = CLASS.ID_CLASS_CARGA WHERE (MC.ID_MOVTOCAR_L = :IDM) "
    "ORDER BY 1 ASC;");

// Inner joins: a movement lacking its client, vehicle, service row or service register yields no
// row, and montaMtr throws. The " - " and city/UF join as null when city/UF is null, so the
// address has no dangling dash; the recipient fields come from the 'nmLic', 'cnpjLic' and
// 'end1Lic' parameters.
const QString kCabecalho = QStringLiteral(
    "SELECT CLI.NM_CLIFOR, COALESCE(CLI.NR_CPF_CNPJ, '') AS NRCPF, "
    "COALESCE(MOV.DS_ENDE_LOGRAD, '') || COALESCE(' - ' || MOV.DS_ENDE_CITYUF, '') AS ENDERECORETIRADA, "
    "MOV.DT_ENTRADA, CLIVEI.DS_PLACAS, PS.NM_SERVICOCARGA, MP.QT_MOVTO2 AS QT, "
    "COALESCE((SELECT FIRST 1 P16.DS_PARAMETRO_UNI FROM PARAMETRO_UNI P16 WHERE P16.OP_PARAMETRO_UNI = 'nmLic'),'') "
    "AS NMRAZAODEST, "
    "COALESCE((SELECT FIRST 1 P1.DS_PARAMETRO_UNI FROM PARAMETRO_UNI P1 WHERE P1.OP_PARAMETRO_UNI = 'cnpjLic'),'') "
    "AS CNPJDEST, "
    "COALESCE((SELECT FIRST 1 P3.DS_PARAMETRO_UNI FROM PARAMETRO_UNI P3 WHERE P3.OP_PARAMETRO_UNI = 'end1Lic'),'') "
    "AS ENDDEST "
    "FROM MOVTOCAR MOV JOIN CLIFOR CLI ON MOV.ID_CLIFOR = CLI.ID_CLIFOR "
    "JOIN VEICULOCLI CLIVEI ON MOV.ID_VEICULOCLI = CLIVEI.ID_VEICULOCLI "
    "JOIN MOVTOCAR_SERVCAR MP ON MOV.ID_MOVTOCAR_L = MP.ID_MOVTOCAR_L "
    "JOIN SERVICOCARGA PS ON MP.ID_SERVICOCARGA = PS.ID_SERVICOCARGA WHERE (MOV.ID_MOVTOCAR_L = :IDM);");

// The settings store the signature as "Signat_Aterr" and the manifest
// reads "signat_Aterr": the key is found whatever its case, the exact
// spelling first.
const QString kImagem = QStringLiteral(
    "SELECT FIRST 1 PU.FL_PARAMETRO_FILE FROM PARAMETRO_UNI PU WHERE UPPER(PU.OP_PARAMETRO_UNI) = UPPER(:CHAVE) "
    "ORDER BY IIF(PU.OP_PARAMETRO_UNI = :CHAVE, 0, 1), PU.ID_PARAMETRO_UNI;");

// Binds IDM, the name every statement of this file uses.
void abre(fb::Query& q, const QString& sql, qint64 id)
{
    q.close();
    q.setSql(sql);
    q.paramByName(QStringLiteral("IDM")).setInteger(id);
    q.open();
}

// Answers an empty array when the key is absent or its file column is null; desenhaImagem then
// draws nothing.
QByteArray imagem(fb::Query& q, const char* chave)
{
    q.close();
    q.setSql(kImagem);
    q.paramByName(QStringLiteral("CHAVE")).setText(QString::fromLatin1(chave));
    q.open();
    QByteArray dados;
    if (!q.eof() && !q.field(0).isNull())
        dados = q.field(0).asBlob();
    q.close();
    return dados;
}

} // namespace

QString nomeArquivoMtr(qint64 idMovimento, const QString& cliente)
{
    // Spaces become underscores and accents are removed before filtering, so those letters survive
    // as ASCII.
    QString nome = remove_acentos(QString(cliente).replace(QLatin1Char(' '), QLatin1Char('_')));
    QString seguro;
    // Only ASCII letters and digits, '_' and '-' stay: "Ana Lima/SP" for movement 42 gives
    // "MTR_000042_Ana_LimaSP".
    for (const QChar c : nome)
        if ((c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('_') || c == QLatin1Char('-'))
            seguro += c;
    return QStringLiteral("MTR_%1_").arg(idMovimento, 6, 10, QLatin1Char('0')) + seguro;
}

QString nomeDocumentoMtr(const QString& arquivoPdf)
{
    const QString casa = QDir::homePath();
    const QString atual = QDir::currentPath();
    // The current directory is used only when it lies below home; otherwise home.
    const QString pasta = atual.startsWith(casa + QLatin1Char('/')) ? atual : casa;
    // completeBaseName drops the ".pdf" again, leaving the name freeFileName answers for that
    // folder without its extension.
    return QFileInfo(freeFileName(pasta, arquivoPdf + QStringLiteral(".pdf"))).completeBaseName();
}

MtrDados montaMtr(Tdm& dm, qint64 idMovimento)
{
    MtrDados m;
    DmBracket bracket(dm);
    fb::Query& q = dm.queryR1;
    abre(q, kLinhas, idMovimento);
    for (; !q.eof(); q.next())
        m.linhas.append({q.field(1).asString(), formatNumberBr(q.field(2).asFloat(), 1), true});
    q.close();
    abre(q, kQuantidadeClasses, idMovimento);
    const qint64 classes = q.eof() ? 0 : q.field(0).asInteger();
    q.close();
    // At least one blank row always follows, even when the classes reach or pass kLinhasMtr.
    const qint64 brancas = qMax<qint64>(1, kLinhasMtr - classes);
    for (qint64 n = 0; n < brancas; ++n)
        m.linhas.append(LinhaMtr{});

    abre(q, kCabecalho, idMovimento);
    // Thrown before any header field is set; the class lines already read are discarded with m.
    if (q.eof())
        throw std::runtime_error("movimento não encontrado");
    const auto f = [&q](const char* coluna) { return q.fieldByName(QString::fromLatin1(coluna)).asString(); };
    // "Nº 000042" for movement 42.
    m.numero = QStringLiteral("Nº %1").arg(idMovimento, 6, 10, QLatin1Char('0'));
    m.cliente = f("NM_CLIFOR");
    m.cpfCliente = f("NRCPF");
    m.enderecoRetirada = f("ENDERECORETIRADA");
    m.data = q.fieldByName(QStringLiteral("DT_ENTRADA")).asDateTime().toString(QStringLiteral("dd/MM/yyyy"));
    m.placa = f("DS_PLACAS");
    m.tipoVeiculo = f("NM_SERVICOCARGA");
    // Rounded to whole cubic metres: 7.6 gives "8 m³".
    m.tamanhoVeiculo = QString::number(qRound64(q.fieldByName(QStringLiteral("QT")).asFloat())) + QStringLiteral(" m³");
    m.nomeDestinatario = f("NMRAZAODEST");
    m.cpfDestinatario = f("CNPJDEST");
    m.enderecoDestinatario = f("ENDDEST");
    q.close();
    m.arquivoPdf = nomeArquivoMtr(idMovimento, m.cliente);

    // The header query is closed first, since imagem reuses q for each key.
    m.logo = imagem(q, "logoLic_Aterr");
    m.assinatura = imagem(q, "signat_Aterr");
    return m;
}

void configuraPaginaMtr(QPrinter& printer)
{
    // A4 portrait, margins in millimetres: 15 left, 15 top, 10 right, 10 bottom.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 10, 10),
                                      QPageLayout::Millimeter));
    printer.setDocName(QString::fromLatin1(kTituloMtr));
}

namespace {

const QColor kVermelhoEscuro(0x80, 0x00, 0x00);
const QColor kCinza(0xd9, 0xd9, 0xd9);

// A box with a grey heading; answers the top of its content.
qreal caixa(QPainter& p, const QRectF& r, const QString& titulo)
{
    p.drawRect(r);
    // The heading band is 20 units tall; the content starts 24 below the box top, 4 under the
    // band.
    const QRectF cabeca(r.x(), r.y(), r.width(), 20);
    p.fillRect(cabeca, kCinza);
    p.drawRect(cabeca);
    PrintPage::texto(p, cabeca.adjusted(6, 2, -6, 0), titulo, PrintPage::fonte(13, true));
    return r.y() + 24;
}

void campo(QPainter& p, qreal x, qreal y, qreal w, const QString& rotulo, const QString& valor, bool destaque = false)
{
    PrintPage::texto(p, QRectF(x, y, w, 0), rotulo, PrintPage::fonte(11));
    // save/restore keeps the dark red pen of a highlighted value from leaking into later drawing.
    p.save();
    if (destaque)
        p.setPen(kVermelhoEscuro);
    // The value sits 14 below its label; highlighted values are 15 bold, others 13.
    PrintPage::texto(p, QRectF(x, y + 14, w, 0), valor, PrintPage::fonte(destaque ? 15 : 13, destaque));
    p.restore();
}

void desenhaImagem(QPainter& p, const QByteArray& dados, const QRectF& onde)
{
    QImage img;
    // Empty or undecodable data draws nothing and leaves the box blank.
    if (dados.isEmpty() || !img.loadFromData(dados))
        return;
    // Scaled to fit the box keeping its proportions, anchored at the box's top-left.
    const QSizeF tamanho = QSizeF(img.size()).scaled(onde.size(), Qt::KeepAspectRatio);
    p.drawImage(QRectF(onde.topLeft(), tamanho), img);
}

} // namespace

void imprimeMtr(QPrinter& printer, const MtrDados& m)
{
    QPainter p(&printer);
    // Only the drawable width and height are used below.
    const QRectF area = PrintPage::prepara(p, printer);
    const qreal w = area.width();
    p.setPen(QPen(Qt::black, 1));

    // Title band
    p.drawRect(QRectF(0, 0, w, 80));
    // The text is given w - 220 so it stays clear of the logo drawn in the rightmost 200.
    PrintPage::texto(p, QRectF(8, 12, w - 220, 0), QStringLiteral("MTR - Manifesto de Transporte de Resíduos"),
                     PrintPage::fonte(16, true));
    PrintPage::texto(p, QRectF(8, 44, w - 220, 0), m.numero, PrintPage::fonte(16, true));
    desenhaImagem(p, m.logo, QRectF(w - 200, 5, 194, 70));
    // The generator box spans 88 to 198; its fields start at the answered content top.
    qreal y = caixa(p, QRectF(0, 88, w, 110), QStringLiteral("Informações do gerador"));
    campo(p, 8, y, w * 0.6, QStringLiteral("Nome ou razão social:"), m.cliente);
    PrintPage::texto(p, QRectF(w * 0.62, y, w * 0.36, 0), QStringLiteral("CPF ou CNPJ:"), PrintPage::fonte(11),
                     Qt::AlignHCenter);
    PrintPage::texto(p, QRectF(w * 0.62, y + 14, w * 0.36, 0), m.cpfCliente, PrintPage::fonte(13), Qt::AlignHCenter);
    campo(p, 8, y + 40, w * 0.7, QStringLiteral("Endereço de retirada:"), m.enderecoRetirada, true);
    campo(p, w * 0.75, y + 40, w * 0.24, QStringLiteral("Data:"), m.data, true);

    // Table
    y = 206;
    const qreal c1 = w * 0.6, c2 = w * 0.82;
    const auto cabecalho = [&] {
        p.drawRect(QRectF(0, y, w, 22));
        p.drawLine(QPointF(c1, y), QPointF(c1, y + 22));
        p.drawLine(QPointF(c2, y), QPointF(c2, y + 22));
        PrintPage::texto(p, QRectF(6, y + 4, c1 - 12, 0), QStringLiteral("Tipo de resíduo"),
                         PrintPage::fonte(12, true));
        PrintPage::texto(p, QRectF(c1 + 6, y + 4, c2 - c1 - 12, 0), QStringLiteral("Peso/volume"),
                         PrintPage::fonte(12, true));
        PrintPage::texto(p, QRectF(c2 + 6, y + 4, w - c2 - 12, 0), QStringLiteral("Unidade"),
                         PrintPage::fonte(12, true));
        y += 22;
    };
    cabecalho();
    for (const LinhaMtr& l : m.linhas) {
        // Checked before every row: a row that would cross the bottom moves to a new page, which
        // starts at 0 with the table heading repeated.
        if (y + 22 > area.height()) {
            printer.newPage();
            y = 0;
            cabecalho();
        }
        p.drawLine(QPointF(0, y), QPointF(0, y + 22));
        p.drawLine(QPointF(c1, y), QPointF(c1, y + 22));
        p.drawLine(QPointF(c2, y), QPointF(c2, y + 22));
        p.drawLine(QPointF(w, y), QPointF(w, y + 22));
        p.drawLine(QPointF(0, y + 22), QPointF(w, y + 22));
        PrintPage::texto(p, QRectF(6, y + 4, c1 - 12, 0), l.descricao, PrintPage::fonte(12));
        if (l.mostraQuantidade) {
            PrintPage::texto(p, QRectF(c1 + 6, y + 4, c2 - c1 - 12, 0), l.quantidade, PrintPage::fonte(12),
                             Qt::AlignRight);
            PrintPage::texto(p, QRectF(c2 + 6, y + 4, w - c2 - 12, 0), QStringLiteral("m³"), PrintPage::fonte(12));
        }
        y += 22;
    }

    // Summary band
    y += 10;
    // The three summary boxes need 66 + 8 + 106 + 8 + 130 = 318; when 330 does not fit, all of
    // them move to a new page together.
    if (y + 330 > area.height()) {
        printer.newPage();
        y = 0;
    }
    qreal t = caixa(p, QRectF(0, y, w, 66), QStringLiteral("Informações do transportador"));
    campo(p, 8, t, w * 0.25, QStringLiteral("Placa"), m.placa, true);
    campo(p, w * 0.28, t, w * 0.45, QStringLiteral("Tipo de veículo:"), m.tipoVeiculo, true);
    campo(p, w * 0.75, t, w * 0.24, QStringLiteral("Tamanho:"), m.tamanhoVeiculo, true);
    // Each box advances y by its height plus 8, so 66 gives 74 and 106 gives 114.
    y += 74;
    t = caixa(p, QRectF(0, y, w, 106), QStringLiteral("Informações do destinatário"));
    campo(p, 8, t, w * 0.6, QStringLiteral("Nome ou razão social:"), m.nomeDestinatario);
    campo(p, w * 0.62, t, w * 0.36, QStringLiteral("CPF ou CNPJ:"), m.cpfDestinatario);
    campo(p, 8, t + 40, w - 16, QStringLiteral("Endereço de entrega:"), m.enderecoDestinatario);
    y += 114;
    t = caixa(p, QRectF(0, y, w, 130), QStringLiteral("Assinaturas e carimbos"));
    const qreal terco = w / 3;
    const QStringList quem{QStringLiteral("Gerador"), QStringLiteral("Transportador"), QStringLiteral("Destinatário")};
    for (int i = 0; i < 3; ++i) {
        const qreal x = terco * i;
        // The stored signature image is drawn only over the third column, the recipient's, centred
        // in a 190-wide box.
        if (i == 2)
            desenhaImagem(p, m.assinatura, QRectF(x + (terco - 190) / 2, t + 10, 190, 57));
        p.drawLine(QPointF(x + 12, t + 76), QPointF(x + terco - 12, t + 76));
        PrintPage::texto(p, QRectF(x, t + 80, terco, 0), quem[i], PrintPage::fonte(12), Qt::AlignHCenter);
    }
}

bool gravaMtrPdf(const MtrDados& mtr, const QString& path)
{
    // paraPdf runs before configuraPaginaMtr, so the page layout is set on the printer already
    // aimed at the PDF.
    QPrinter printer(QPrinter::HighResolution);
    PrintPage::paraPdf(printer, path);
    configuraPaginaMtr(printer);
    imprimeMtr(printer, mtr);
    // imprimeMtr's QPainter ends when it goes out of scope, finishing the file; success is judged
    // only by the file being at the path.
    return QFile::exists(path);
}
