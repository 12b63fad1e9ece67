#pragma once

#include <QList>
#include <QString>

// The fixed catalogue of the reports window: what each entry is called, what
// it does and whether it may be e-mailed.
struct ReportEntry {
    QString codigo;    // 9 characters; the first 9 of a list caption
    QString titulo;
    QString descricao;
    QString flagEmail; // "S" may be e-mailed, "N" not
};

const QList<ReportEntry>& reportCatalogue();

// The entry of a code; nullptr for a code the catalogue does not hold.
const ReportEntry* reportEntry(const QString& codigo);

// The caption of an entry's row: its code, a blank and its title.
QString reportCaption(const ReportEntry& entry);

// The row image by the code's first three characters: "REL" 0, "XLS" 1,
// "PDF" 2; -1 for anything else.
int reportImageIndex(const QString& codigo);
