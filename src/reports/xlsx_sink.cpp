/*
 * Writes an Office Open XML workbook through libxlsxwriter. The workbook is created in the
 * constructor, which throws if it cannot be. addSheet sets the current sheet that every later call
 * writes to. Formats are made on first use of a style and reused. close() hands the workbook to
 * workbook_close, and the destructor frees it only if close() was never reached.
 */
#include "reports/xlsx_sink.h"

#include <xlsxwriter.h>

XlsxSink::XlsxSink(const QString& path)
    : m_path(path.toLocal8Bit())
{
    m_book = workbook_new(m_path.constData());
    if (!m_book)
        throw WorkbookError("the workbook could not be created");
}

XlsxSink::~XlsxSink()
{
    // An export that failed before close() leaves no half-written file.
    if (m_book)
        lxw_workbook_free(m_book);
}

lxw_worksheet* XlsxSink::sheet()
{
    if (!m_sheet)
        throw WorkbookError("no sheet to write to");
    return m_sheet;
}

lxw_format* XlsxSink::format(CellStyle style)
{
    // One format per style per workbook, created on first use; the workbook owns it and releases
    // it with itself.
    auto found = m_formats.find(style);
    if (found != m_formats.end())
        return found->second;
    lxw_format* f = workbook_add_format(m_book);
    format_set_font_name(f, "Calibri");
    format_set_font_size(f, 11);
    switch (style) {
    case CellStyle::Title:
        format_set_font_size(f, 18);
        format_set_bold(f);
        format_set_font_color(f, LXW_COLOR_NAVY);
        break;
    case CellStyle::HeaderRight:
        format_set_align(f, LXW_ALIGN_RIGHT);
        break;
    default:
        break;
    }
    const QByteArray numero = numberFormatOf(style).toUtf8();
    if (!numero.isEmpty())
        format_set_num_format(f, numero.constData());
    m_formats.emplace(style, f);
    return f;
}

void XlsxSink::addSheet(const QString& name)
{
    m_sheet = workbook_add_worksheet(m_book, name.toUtf8().constData());
    if (!m_sheet)
        throw WorkbookError("the sheet could not be added");
    worksheet_gridlines(m_sheet, LXW_HIDE_ALL_GRIDLINES);
}

void XlsxSink::setColumnWidth(int column, double width)
{
    worksheet_set_column(sheet(), static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column), width, nullptr);
}

void XlsxSink::setRowHeight(int row, double points)
{
    worksheet_set_row(sheet(), static_cast<lxw_row_t>(row), points, nullptr);
}

void XlsxSink::freezeRows(int rows)
{
    // Freezes the panes below the given number of rows, with no columns frozen.
    worksheet_freeze_panes(sheet(), static_cast<lxw_row_t>(rows), 0);
}

void XlsxSink::writeText(int row, int column, const QString& text, CellStyle style)
{
    const QByteArray utf8 = text.toUtf8();
    worksheet_write_string(sheet(), static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), utf8.constData(),
                           format(style));
}

void XlsxSink::writeNumber(int row, int column, double value, CellStyle style)
{
    worksheet_write_number(sheet(), static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), value,
                           format(style));
}

void XlsxSink::writeFormula(int row, int column, const QString& formula, double value, CellStyle style)
{
    const QByteArray utf8 = formula.toUtf8();
    // The value is stored as the formula's cached result.
    worksheet_write_formula_num(sheet(), static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                utf8.constData(), format(style), value);
}

void XlsxSink::close()
{
    // workbook_close both writes and frees the workbook, so m_book is cleared first; the
    // destructor then frees nothing, even when close throws.
    lxw_workbook* book = m_book;
    m_book = nullptr;
    const lxw_error error = workbook_close(book);
    if (error != LXW_NO_ERROR)
        throw WorkbookError(lxw_strerror(error));
}
