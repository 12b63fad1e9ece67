/*
 * Maps each cell style to its number format and converts dates and date-times to spreadsheet
 * serial numbers, for both workbook writers.
 */
#include "reports/workbook_sink.h"

QString numberFormatOf(CellStyle style)
{
    // Appends a quoted blank, so "#,##0.00" becomes #,##0.00" ".
    const auto comBranco = [](const char* padrao) { return QLatin1String(padrao) + QStringLiteral("\" \""); };
    switch (style) {
    case CellStyle::Id:
        return comBranco("000000");
    case CellStyle::Date:
        return comBranco("dd/mm/yyyy");
    case CellStyle::Time:
        return comBranco("hh:mm");
    case CellStyle::Duration:
        return comBranco("[hh]:mm");
    case CellStyle::CubicMetre:
        return comBranco("#,##0.000");
    case CellStyle::Kilogram:
        return comBranco("#,##0");
    case CellStyle::KilogramDist:
        return comBranco("#,##0.0");
    case CellStyle::Money:
        return comBranco("#,##0.00");
    case CellStyle::Plain:
    case CellStyle::Title:
    case CellStyle::Header:
    case CellStyle::HeaderRight:
        break;
    }
    return QString();
}

double spreadsheetSerial(const QDate& day)
{
    // 1900-01-01 is 2 days after this epoch, so its serial is 2.0; at 12:00 the same day,
    // spreadsheetSerial(QDateTime) gives 2.5.
    static const QDate epoch(1899, 12, 30);
    return static_cast<double>(epoch.daysTo(day));
}

double spreadsheetSerial(const QDateTime& moment)
{
    return spreadsheetSerial(moment.date()) + moment.time().msecsSinceStartOfDay() / 86400000.0;
}
