/*
 * Holds the report catalogue as one function-local static list, built on the first call, and
 * answers lookups over it: an entry by code, a row caption, and a row image index taken from the
 * code's prefix.
 */
#include "reports/report_catalogue.h"

const QList<ReportEntry>& reportCatalogue()
{
    static const QList<ReportEntry> catalogue{
        {QStringLiteral("XLSCLI001"), QStringLiteral("Lista de Clientes - Excel"),
         QStringLiteral("Listagem em Excel com a relação dos clientes cadastrados"), QStringLiteral("N")},
        {QStringLiteral("XLSVEI001"), QStringLiteral("Lista de Veículos - Excel"),
         QStringLiteral("Listagem em Excel com a relação de veículos cadastrados"), QStringLiteral("N")},
        {QStringLiteral("XLSMOV001"), QStringLiteral("Movimentações no período"),
         QStringLiteral("Listagem em Excel com a movimentação em um determinado período"), QStringLiteral("S")},
        {QStringLiteral("RELMOV001"), QStringLiteral("Movimentações no período"),
         QStringLiteral("Relatório com a movimentação de um período, com diversas formas de apresentação"),
         QStringLiteral("N")},
    };
    return catalogue;
}

// Linear search in catalogue order; the pointer refers into the static list, so it stays valid
// after the call returns.
const ReportEntry* reportEntry(const QString& codigo)
{
    for (const ReportEntry& entry : reportCatalogue())
        if (entry.codigo == codigo)
            return &entry;
    return nullptr;
}

QString reportCaption(const ReportEntry& entry)
{
    return entry.codigo + QLatin1Char(' ') + entry.titulo;
}

int reportImageIndex(const QString& codigo)
{
    // left(3) of a shorter code returns the whole code, which matches no prefix: "RE" gives -1,
    // while "RELMOV001" gives "REL" and so 0.
    const QString prefixo = codigo.left(3);
    if (prefixo == QLatin1String("REL"))
        return 0;
    if (prefixo == QLatin1String("XLS"))
        return 1;
    if (prefixo == QLatin1String("PDF"))
        return 2;
    return -1;
}
