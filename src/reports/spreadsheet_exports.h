#pragma once

#include "reports/report_period.h"

#include <QDateTime>
#include <QString>

class Tdm;
class WorkbookSink;

// The spreadsheet exports of the catalogue, each a plain routine that reads
// the database through the data module and writes through a sink. They
// raise on failure (the database's error or WorkbookError); the catalogue
// decides what the user is told.

// "Cad_clientes_yyyymmddhhnn.xls" and the like: names by the minute; the
// catalogue makes a name already taken free (freeFileName) before writing.
QString clientListFileName(const QDateTime& now);
QString vehicleListFileName(const QDateTime& now);
QString periodWorkbookFileName(const ReportPeriod& period, const QDateTime& now);
// The period's files without extension: "Durvanel_Mov_" + first day + "a" +
// last day + "_" + now; the e-mailed PDF and workbook share it.
QString periodFilesBaseName(const ReportPeriod& period, const QDateTime& now);

// Sheet "Clientes": the active clients by name.
void writeClientList(Tdm& dm, WorkbookSink& sink);
// Sheet "Veiculos": the active vehicles with a class, by id.
void writeVehicleList(Tdm& dm, WorkbookSink& sink);
// Sheets "Movimento" (restricted to the clients), "Mov_Classificacao" and
// "Mov_FormaPagto" (every client).
void writePeriodWorkbook(Tdm& dm, WorkbookSink& sink, const ReportPeriod& period, const ClientIds& clients);
// The e-mailed workbook: sheets "Movimento" and "Mov_Classificacao" (ten
// columns), both restricted to the clients.
void writeMailedPeriodWorkbook(Tdm& dm, WorkbookSink& sink, const ReportPeriod& period, const ClientIds& clients);
