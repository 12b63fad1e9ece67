/*
 * Declares the libxlsxwriter-backed sink. It forward-declares the library's structs so that
 * includers do not pull in xlsxwriter.h, and it forbids copying because it owns the workbook
 * pointer it frees.
 */
#pragma once

#include "reports/workbook_sink.h"

#include <QByteArray>

#include <map>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

// An Office Open XML workbook through libxlsxwriter, written to its file on
// close().
class XlsxSink final : public WorkbookSink {
public:
    explicit XlsxSink(const QString& path);
    ~XlsxSink() override;
    // A copy would share m_book, and both destructors would free it.
    XlsxSink(const XlsxSink&) = delete;
    XlsxSink& operator=(const XlsxSink&) = delete;

    void addSheet(const QString& name) override;
    void setColumnWidth(int column, double width) override;
    void setRowHeight(int row, double points) override;
    void freezeRows(int rows) override;
    void writeText(int row, int column, const QString& text, CellStyle style) override;
    void writeNumber(int row, int column, double value, CellStyle style) override;
    void writeFormula(int row, int column, const QString& formula, double value, CellStyle style) override;
    void close() override;

private:
    lxw_format* format(CellStyle style);
    lxw_worksheet* sheet();

    QByteArray m_path;
    lxw_workbook* m_book = nullptr;
    // Null until addSheet; sheet() throws while it is.
    lxw_worksheet* m_sheet = nullptr;
    // Filled lazily by format(), one entry per style used.
    std::map<CellStyle, lxw_format*> m_formats;
};
