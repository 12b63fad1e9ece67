#pragma once

#include "reports/period_report.h"

class QPagedPaintDevice;

// Draws the period report on a paged device (the preview's printer, a
// printer, a PDF writer), A4 page after page: title band on the first page,
// the column headers on every page, the five summaries with their title,
// detail and summary bands, "Página n" centred in each page's footer.
// Liberation Sans stands in for Arial. The numbers read as on the screen,
// on paper and in the PDF for the e-mail alike.

// Returns the number of pages drawn; 0 when the device could not be painted on.
int paintPeriodReport(QPagedPaintDevice& device, const PeriodReportData& data);

// The report's pages to a PDF file; whether the file was written.
bool writePeriodReportPdf(const QString& fileName, const PeriodReportData& data);
