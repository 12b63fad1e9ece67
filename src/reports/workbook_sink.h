#pragma once

#include <QDateTime>
#include <QString>

#include <stdexcept>

// What the exports write a workbook through, so one description of each
// sheet serves the Office Open XML writer and the Excel 97 one. Rows and
// columns count from 0. A failure to write raises WorkbookError.
enum class CellStyle {
    Plain,        // Calibri 11
    Title,        // Calibri 18, bold, navy
    Header,
    HeaderRight,  // the header of a numeric column
    Id,           // "000000"
    Date,         // "dd/mm/yyyy"
    Time,         // "hh:mm"
    Duration,     // "[hh]:mm": whole hours, past a day
    CubicMetre,   // "#,##0.000"
    Kilogram,     // "#,##0"
    KilogramDist, // "#,##0.0"
    Money,        // "#,##0.00"
};

// The number format of a style, with the one quoted blank behind it that
// keeps a number off the right border; empty for text styles.
QString numberFormatOf(CellStyle style);

class WorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WorkbookSink {
public:
    virtual ~WorkbookSink() = default;

    // A new sheet; the cells that follow belong to it. Grid lines hidden.
    virtual void addSheet(const QString& name) = 0;
    virtual void setColumnWidth(int column, double width) = 0;
    virtual void setRowHeight(int row, double points) = 0;
    virtual void freezeRows(int rows) = 0;

    virtual void writeText(int row, int column, const QString& text, CellStyle style) = 0;
    virtual void writeNumber(int row, int column, double value, CellStyle style) = 0;
    // A formula with the value it computes, so that a reader that does not
    // calculate still sees the result.
    virtual void writeFormula(int row, int column, const QString& formula, double value, CellStyle style) = 0;

    // Writes the file; nothing is written before.
    virtual void close() = 0;
};

// A date-time as the spreadsheet number of days since 1899-12-30, the time
// of day as the fraction.
double spreadsheetSerial(const QDateTime& moment);
double spreadsheetSerial(const QDate& day);
