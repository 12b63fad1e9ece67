#pragma once

#include "reports/workbook_sink.h"

#include <nlohmann/json.hpp>

// An Excel 97 (BIFF8) workbook. No C or C++ library writes that format, so
// the sheets are described as JSON and handed to a small Perl script shipped
// with the program (xls_workbook.pl, on Spreadsheet::WriteExcel), started with
// an argument vector, never through a shell; the script only writes the
// file. Its failure is the export's failure.
class XlsSink final : public WorkbookSink {
public:
    explicit XlsSink(const QString& path);

    void addSheet(const QString& name) override;
    void setColumnWidth(int column, double width) override;
    void setRowHeight(int row, double points) override;
    void freezeRows(int rows) override;
    void writeText(int row, int column, const QString& text, CellStyle style) override;
    void writeNumber(int row, int column, double value, CellStyle style) override;
    void writeFormula(int row, int column, const QString& formula, double value, CellStyle style) override;
    void close() override;

    // The description as it is handed to the script.
    const nlohmann::json& description() const { return m_book; }

private:
    nlohmann::json& sheet();
    void cell(int row, int column, const char* kind, nlohmann::json value, CellStyle style);

    QString m_path;
    nlohmann::json m_book;
};

// Where the script is: beside the program, else in the source tree it was built from.
QString xlsScriptPath();
