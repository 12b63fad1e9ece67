#pragma once

#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

// The words a reader we did not write (pdftotext -bbox) finds on a page of
// a PDF file, each with its box in points from the page's top left corner.
struct PdfWord {
    QString text;
    QRectF box;
};

QList<PdfWord> pdfWords(const QString& pdf, int page = 1);

// Every pair of words printed over each other, as "a over b". (Two words
// printed with no room between them are read as one word.)
QStringList overlappingWords(const QList<PdfWord>& words);
