/*
 * Checks the main window's smaller parts without building the window. They are the status bar's
 * panel hit test and width fitting, the update progress text, bar edge and drawing, the message
 * line and its timer, the version number's forms and the reading of the version service's reply,
 * and the icon theme lookups. Most tests walk tables of inputs with expected outputs. The drawing
 * test paints into an image and reads pixels back. colourHistogram serves only the last test,
 * which compares two icons by their colours.
 */
#include "core/timings.h"
#include "core/vinfo.h"
#include "shell/fmmenu_progress.h"
#include "sync/version_check.h"
#include "ui/icons.h"
#include "ui/message_line.h"
#include "ui/panel_status_bar.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "support/main_window_support.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace {

TEST(StatusBarHitTest, WidthsAreAddedUntilTheyReachThePosition)
{
    // The main window's widths at start: panels 5 and 6 have none.
    const QList<int> widths = {133, 115, 115, 115, 180, 0, 0, 200, 50};
    struct Case {
        int x;
        int panel;
    };
    // The running sums of the widths are 133, 248, 363, 478, 658, 658, 658, 858 and 908. An x up
    // to and including a sum belongs to that panel, so 133 is panel 0 and 134 is panel 1. Panels 5
    // and 6 have no width, so 659 falls into panel 7.
    const Case cases[] = {
        {0, 0},   {133, 0},  {134, 1},  {248, 1},  {249, 2},  {478, 3},  {479, 4},
        {658, 4}, {659, 7}, {858, 7}, {859, 8}, {5000, 8}, // beyond all but the last: the last
    };
    for (const Case& c : cases)
        EXPECT_EQ(PanelStatusBar::panelAt(widths, c.x), c.panel) << "x = " << c.x;

    PanelStatusBar bar(3);
    bar.setPanelWidth(0, 10);
    bar.setPanelWidth(1, 20);
    bar.setPanelWidth(2, 30);
    bar.setPanelText(1, QStringLiteral("Sem atualizações"));
    // Fitting sets the panel's width to the width of its text plus the margin given, here 18.
    bar.fitPanelToText(1, 18);
    EXPECT_EQ(bar.panelWidth(1), bar.textWidth(QStringLiteral("Sem atualizações")) + 18);
    // A panel's left edge is the sum of the widths before it, so panel 1's new width moves panel
    // 2.
    EXPECT_EQ(bar.panelRect(2).left(), 10 + bar.panelWidth(1));
}

TEST(ProgressPanel, TextAndBar)
{
    EXPECT_EQ(texto_progresso(0, 8), QStringLiteral("Atualizando... 0%"));
    // The percentage is truncated: 2 of 3 is 66.67 and shows as 66.
    EXPECT_EQ(texto_progresso(1, 3), QStringLiteral("Atualizando... 33%"));
    EXPECT_EQ(texto_progresso(2, 3), QStringLiteral("Atualizando... 66%")) << "the whole part, not rounded";
    EXPECT_EQ(texto_progresso(3, 3), QStringLiteral("Atualizando... 100%"));
    EXPECT_EQ(texto_progresso(0, 0), QStringLiteral("Atualizando...")) << "no steps: no percentage";

    const QRect panel(100, 0, 180, 20);
    // With no step done there is no bar, and -1 is returned. The same holds when there are no
    // steps at all.
    EXPECT_EQ(borda_progresso(panel, 0, 4), -1);
    // The edge is the panel's left plus the share of its width, minus 2. One step of 4 in 180
    // pixels is 45, giving 100 + 45 - 2 = 143.
    EXPECT_EQ(borda_progresso(panel, 1, 4), 100 + 45 - 2);
    EXPECT_EQ(borda_progresso(panel, 1, 8), 100 + 22 - 2) << "22.5 rounds to the even 22";
    EXPECT_EQ(borda_progresso(panel, 4, 4), 100 + 180 - 2);
    EXPECT_EQ(borda_progresso(panel, 3, 0), -1);

    // Half done: green up to the bar's edge, the gradient after it.
    QImage image(180, 20, QImage::Format_RGB32);
    // Magenta is not a colour the drawing uses, so any pixel left unpainted would fail the colour
    // checks.
    image.fill(Qt::magenta);
    {
        QPainter painter(&image);
        desenha_progresso(painter, QRect(0, 0, 180, 20), 2, 4);
    }
    // At 2 of 4 the bar reaches column 90. Column 0 is a grey border, column 1 white, and the
    // inside of the bar green. Column 160 lies past the bar, so red equals green there.
    EXPECT_EQ(QColor(image.pixel(0, 10)), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(QColor(image.pixel(1, 10)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(4, 3)), QColor(0x0d, 0xa6, 0x24));
    EXPECT_EQ(QColor(image.pixel(160, 2)).red(), QColor(image.pixel(160, 2)).green()) << "grey gradient past the bar";

    QImage empty(180, 20, QImage::Format_RGB32);
    QPainter painter(&empty);
    // The painter stays open on the image until the test ends. Only the absence of a crash is
    // checked.
    desenha_progresso(painter, QRect(0, 0, 180, 20), 0, 0); // must not divide by zero
}

TEST(MessageLine, ErrorsRedSuccessesBlueLastOneStaysAndTheTimerHidesIt)
{
    QLabel label;
    QTimer timer;
    // The line drives the label and the timer it is given, so the test can read their state
    // directly.
    MessageLine line(&label, &timer);
    label.setText(QStringLiteral("<b>x</b>"));
    // The label's format is checked right after the line was built, so the line itself makes the
    // label plain text.
    EXPECT_EQ(label.textFormat(), Qt::PlainText) << "texts of the web service are never read as markup";

    QFont bold = label.font();
    bold.setBold(true);
    // The label is made bold first, so the check that follows shows an error message resets the
    // font to normal weight.
    label.setFont(bold);
    line.showError(QStringLiteral("INFORME EMAIL E SENHA"));
    EXPECT_EQ(line.color(), QColor(255, 0, 0));
    EXPECT_FALSE(label.font().bold());
    EXPECT_FALSE(label.isHidden());
    EXPECT_TRUE(timer.isActive());
    EXPECT_TRUE(timer.isSingleShot());
    EXPECT_EQ(timer.interval(), timings().messageLineMs);

    // A second message replaces the first while the same single-shot timer runs again.
    line.showSuccess(QStringLiteral("GRAVADO"));
    EXPECT_EQ(line.text(), QStringLiteral("GRAVADO"));
    EXPECT_EQ(line.color(), QColor(0, 0, 255));

    int expired = 0;
    QObject::connect(&line, &MessageLine::expired, [&] { ++expired; });
    // fireTimer delivers the timeout at once. The text is cleared, the label hidden and expired
    // emitted exactly once.
    fireTimer(&timer);
    EXPECT_TRUE(label.text().isEmpty());
    EXPECT_TRUE(label.isHidden());
    EXPECT_FALSE(timer.isActive());
    EXPECT_EQ(expired, 1);

    // An editor off line shows its standing notice instead of an empty line.
    line.setStandingNotice(QStringLiteral("MODO OFF-LINE"), QColor(255, 128, 0));
    line.showError(QStringLiteral("ERRO"));
    fireTimer(&timer);
    EXPECT_EQ(label.text(), QStringLiteral("MODO OFF-LINE"));
    EXPECT_FALSE(label.isHidden());
}

TEST(Version, CompactAndDottedForms)
{
    struct Case {
        const char* text;
        const char* compact;
        const char* dotted;
    };
    // The compact form is the first part as two digits and the next two as three digits each. So
    // 1.2.3 gives 01 002 003, a fourth part is dropped, and a missing third part counts as 0.
    const Case cases[] = {
        {"1.0.0", "01000000", "1.0.0"},
        {"1.2.3", "01002003", "1.2.3"},
        {"12.345.678.9", "12345678", "12.345.678"},
        {"1.2", "01002000", "1.2.0"},
    };
    for (const Case& c : cases) {
        const TVersionInfo::FixedInfo info = TVersionInfo::parse(QString::fromUtf8(c.text));
        EXPECT_EQ(versao_compacta(info), QString::fromUtf8(c.compact));
        EXPECT_EQ(versao_exibida(info), QString::fromUtf8(c.dotted));
        EXPECT_EQ(versao_pontuada(versao_compacta(info)), QString::fromUtf8(c.dotted));
    }
    EXPECT_EQ(versao_exibida(), QStringLiteral(QLX_VERSION)) << "the version the build stamped";
    EXPECT_EQ(versao_compacta().size(), 8);
    // Going back to dotted form drops the leading zeros, so 010 becomes 10.
    EXPECT_EQ(versao_pontuada(QStringLiteral("01002010")), QStringLiteral("1.2.10"));
}

TEST(Version, ReplyReading)
{
    struct Case {
        const char* reply;
        bool ok;
        const char* erro;
        const char* versao;
    };
    // An empty or blank reply, and one that is not JSON, give the load error. A nonzero ID_ERRO
    // gives DS_ERRO as the error. Only a reply with ID_ERRO 0 and VERSAO_ATUAL is ok.
    const Case cases[] = {
        {"", false, "Erro ao carregar informações", ""},
        {" \r\n\t ", false, "Erro ao carregar informações", ""},
        {"<html>", false, "Erro ao carregar informações (json inválido)", ""},
        {R"([[{"ID_ERRO":3,"DS_ERRO":"Licença bloqueada"}]])", false, "Licença bloqueada", ""},
        {R"([[{"ID_ERRO":0,"DS_ERRO":"","VERSAO_ATUAL":"01000002"}]])", true, "", "01000002"},
    };
    for (const Case& c : cases) {
        const VersionReply r = le_resposta_versao(QString::fromUtf8(c.reply));
        EXPECT_EQ(r.ok, c.ok) << c.reply;
        EXPECT_EQ(r.erro, QString::fromUtf8(c.erro)) << c.reply;
        EXPECT_EQ(r.versaoAtual, QString::fromUtf8(c.versao)) << c.reply;
    }
    // A reply without errors but without VERSAO_ATUAL is not ok, and its error names the missing
    // key.
    const VersionReply missing = le_resposta_versao(QStringLiteral(R"([[{"ID_ERRO":0,"DS_ERRO":""}]])"));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.erro.contains(QStringLiteral("VERSAO_ATUAL"))) << missing.erro.toStdString();

    VersionQuery query;
    query.idUnidadeEstacao = 3;
    EXPECT_EQ(corpo_consulta_versao(query).dump(),
              R"({"ID_LIC":9999,"KEY_LIC":"QWPLMN","ID_UNIDADE_ESTACAO":3,"ID_UNIDADE_DATABASE":9999,"OP_FIRST_SYNC":1,"ID_MODULO":4})");
}

TEST(Icons, EveryNamedIndexHasAnIconOfTheTheme)
{
    const int general[] = {0, 1, 6, 7, 11, 15, 16, 26, 38, 40, 61, 64, 67, 69, 80, 81, 89, 90, 91, 93, 94,
                           99, 100, 120, 121, 124, 125, 126, 127, 129, 138, 139, 141, 143};
    for (int index : general) {
        EXPECT_FALSE(Icons::generalName(index).isEmpty()) << index;
        // A null icon means the theme has no image for the name.
        EXPECT_FALSE(Icons::general(index).isNull()) << index << " " << Icons::generalName(index).toStdString()
                                                     << ": is tango-icon-theme installed?";
    }
    EXPECT_TRUE(Icons::general(142).isNull()) << "an index without an entry has no icon";
    for (int index : {Icons::Yard::noPatio, Icons::Yard::saiuHoje})
        EXPECT_FALSE(Icons::yard(index).isNull()) << index;
    for (int index = 0; index < 4; ++index)
        EXPECT_FALSE(Icons::resultset(index).isNull()) << index;
    // The first size offered by the first sort mark is 7 by 4 pixels.
    EXPECT_EQ(Icons::sortMark(0).availableSizes().value(0), QSize(7, 4));
    EXPECT_FALSE(Icons::sortMark(1).isNull());
}

// The share of an icon's clearly coloured pixels in each sixth of the colour
// circle, and of its grey ones in a seventh bin, at the grid's 16 pixels.
std::array<double, 7> colourHistogram(const QIcon& icon)
{
    const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    std::array<double, 7> bins{};
    double total = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 128)
                continue;
            const bool colorido = c.hsvSaturationF() > 0.35 && c.valueF() > 0.25;
            bins[colorido ? static_cast<std::size_t>(c.hsvHue() / 60) % 6 : 6] += 1;
            total += 1;
        }
    for (double& b : bins)
        b = total > 0 ? b / total : 0;
    return bins;
}

// In the last-ten grid a row waiting for its upload stands out from the
// uploaded ones at a glance: another icon, in other colours.
TEST(Icons, UploadedAndWaitingMarksTellApart)
{
    const QString enviado = Icons::generalName(Icons::General::sincronizado);
    const QString aguardando = Icons::generalName(Icons::General::pendente);
    EXPECT_NE(enviado, aguardando);
    EXPECT_NE(Icons::general(Icons::General::sincronizado).pixmap(16, 16).cacheKey(),
              Icons::general(Icons::General::pendente).pixmap(16, 16).cacheKey());
    const std::array<double, 7> a = colourHistogram(Icons::general(Icons::General::sincronizado));
    const std::array<double, 7> b = colourHistogram(Icons::general(Icons::General::pendente));
    // This is the sum of absolute differences between the shares. Above 1.0 means the two icons
    // have less than half their colour shares in common, since the overlap is 1 minus half the
    // sum.
    double distancia = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        distancia += std::abs(a[i] - b[i]);
    // 0: the same colours; 2: no colour in common.
    EXPECT_GT(distancia, 1.0) << enviado.toStdString() << " / " << aguardando.toStdString();
}

} // namespace
