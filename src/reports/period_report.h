#pragma once

#include "reports/report_period.h"

#include <QList>
#include <QString>

class Tdm;

// The five summaries of the period movement report, read once and then
// drawn as often as the preview, the printer or a PDF asks.
struct ReportLine {
    QString nome;      // client, service or load class
    QString documento; // the client's CPF/CNPJ (summary of clients only)
    double quantidade = 0;
    double peso = 0;
    double valor = 0;
};

// A client with its lines (by service or by load class) and its sums.
struct ReportGroup {
    QString nome;
    double quantidade = 0;
    double peso = 0;
    double valor = 0;
    QList<ReportLine> linhas;
};

struct PeriodReportData {
    QString firma;   // the yard firm's name, "nmLic"
    QString periodo; // "Período: ..."
    QList<ReportLine> clientes;             // 1 "Resumo - Clientes"
    QList<ReportLine> divisoes;             // 2 "Resumo - Divisões"
    QList<ReportLine> composicao;           // 3 "Resumo - Composição"
    QList<ReportGroup> clienteDivisao;      // 4 "Cliente/Divisão"
    QList<ReportGroup> clienteClassificacao; // 5 "Cliente/Classificação"
};

// Runs the five statements on the report data sets queryR1 to queryR5.
PeriodReportData loadPeriodReport(Tdm& dm, const ReportPeriod& period, const ClientIds& clients);
