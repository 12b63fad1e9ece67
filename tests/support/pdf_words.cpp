/*
 * Runs pdftotext -bbox on a single page and pulls each word element's four coordinates and text
 * out of its output with a regular expression, unescaping four entities; overlappingWords then
 * compares every pair of the resulting boxes.
 */
#include "support/pdf_words.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>

QList<PdfWord> pdfWords(const QString& pdf, int page)
{
    QProcess leitor;
    const QString pagina = QString::number(page);
    leitor.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-bbox"), QStringLiteral("-f"), pagina, QStringLiteral("-l"), pagina, pdf,
                  QStringLiteral("-")});
    // The wait is bounded at a minute; a non-zero exit is only a non-fatal expectation failure
    // carrying the tool's stderr, and whatever output exists is still parsed.
    leitor.waitForFinished(60000);
    EXPECT_EQ(leitor.exitCode(), 0) << leitor.readAllStandardError().toStdString();
    static const QRegularExpression palavra(QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" "
                                                           "xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    QList<PdfWord> palavras;
    const QString html = QString::fromUtf8(leitor.readAllStandardOutput());
    for (auto it = palavra.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString texto = m.captured(5);
        // &amp; is replaced last, so a text such as "&amp;lt;" becomes "&lt;" and not "<".
        texto.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        palavras.append({texto,
                         QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return palavras;
}

QStringList overlappingWords(const QList<PdfWord>& words)
{
    QStringList faltas;
    for (qsizetype i = 0; i < words.size(); ++i) {
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const QRectF& a = words[i].box;
            const QRectF& b = words[j].box;
            // Lines set one under the other share their edges; a word over
            // another covers more than a sliver of its height.
            const QRectF comum = a.intersected(b);
            // Example: two boxes 10 points high sharing a 1-point strip stay under the 2.5
            // threshold and pass as stacked lines, while a shared 4-point strip of positive width
            // is reported; each unordered pair is checked once because j starts after i.
            if (comum.width() > 0 && comum.height() > 0.25 * std::min(a.height(), b.height()))
                faltas << QStringLiteral("\"%1\" (%2..%3) over \"%4\" (%5..%6)")
                              .arg(words[i].text)
                              .arg(a.left())
                              .arg(a.right())
                              .arg(words[j].text)
                              .arg(b.left())
                              .arg(b.right());
        }
    }
    return faltas;
}
