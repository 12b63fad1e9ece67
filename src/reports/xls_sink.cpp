/*
 * Builds the whole workbook in memory as JSON: one "formats" object keyed by style name, and a
 * "sheets" array whose last entry receives every call. addSheet must therefore come before any
 * other call. close() runs perl with the script and the target path, writes the JSON to the
 * script's standard input and waits for it. A missing interpreter, a start failure, a timeout or a
 * non-zero exit each raise WorkbookError, carrying the script's standard error when there is any.
 */
#include "reports/xls_sink.h"

#include "core/termination_mask.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

using nlohmann::json;

namespace {

// close() waits up to 120000 ms, two minutes, for the script to finish.
constexpr int kEsperaMs = 120000;

// These names tie each cell to its entry in "formats"; a value outside the enum falls back to
// "plain".
const char* styleName(CellStyle style)
{
    switch (style) {
    case CellStyle::Plain:
        return "plain";
    case CellStyle::Title:
        return "title";
    case CellStyle::Header:
        return "header";
    case CellStyle::HeaderRight:
        return "header_right";
    case CellStyle::Id:
        return "id";
    case CellStyle::Date:
        return "date";
    case CellStyle::Time:
        return "time";
    case CellStyle::Duration:
        return "duration";
    case CellStyle::CubicMetre:
        return "m3";
    case CellStyle::Kilogram:
        return "kg";
    case CellStyle::KilogramDist:
        return "kg_dist";
    case CellStyle::Money:
        return "money";
    }
    return "plain";
}

// Spreadsheet::WriteExcel's format properties of each style.
json formats()
{
    json result = json::object();
    const CellStyle todos[] = {CellStyle::Plain,      CellStyle::Title,    CellStyle::Header,
                               CellStyle::HeaderRight, CellStyle::Id,       CellStyle::Date,
                               CellStyle::Time,       CellStyle::Duration, CellStyle::CubicMetre,
                               CellStyle::Kilogram,   CellStyle::KilogramDist, CellStyle::Money};
    for (CellStyle style : todos) {
        // Every style starts as Calibri 11. Only Title and HeaderRight change that base, so Header
        // gets the same properties as Plain here.
        json f = {{"font", "Calibri"}, {"size", 11}};
        if (style == CellStyle::Title) {
            f["size"] = 18;
            f["bold"] = 1;
            f["color"] = "navy";
        }
        if (style == CellStyle::HeaderRight)
            f["align"] = "right";
        const QString numero = numberFormatOf(style);
        // The number formats come from numberFormatOf, the same as the Office Open XML writer
        // uses.
        if (!numero.isEmpty())
            f["num_format"] = numero.toStdString();
        result[styleName(style)] = f;
    }
    return result;
}

} // namespace

QString xlsScriptPath()
{
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/xls_workbook.pl");
    if (QFileInfo::exists(beside))
        return beside;
    return QStringLiteral(QLX_XLS_SCRIPT);
}

XlsSink::XlsSink(const QString& path)
    : m_path(path)
    , m_book({{"formats", formats()}, {"sheets", json::array()}})
{
}

json& XlsSink::sheet()
{
    // Any width, height, freeze or cell written before the first addSheet throws.
    if (m_book["sheets"].empty())
        throw WorkbookError("no sheet to write to");
    return m_book["sheets"].back();
}

void XlsSink::addSheet(const QString& name)
{
    // The new sheet is appended, and from then on every call writes to it.
    m_book["sheets"].push_back({{"name", name.toStdString()},
                                {"columns", json::array()},
                                {"rows", json::array()},
                                {"frozen", 0},
                                {"cells", json::array()}});
}

void XlsSink::setColumnWidth(int column, double width)
{
    // Stored as [column, width] pairs in call order; a column set twice appears twice.
    sheet()["columns"].push_back({column, width});
}

void XlsSink::setRowHeight(int row, double points)
{
    sheet()["rows"].push_back({row, points});
}

void XlsSink::freezeRows(int rows)
{
    sheet()["frozen"] = rows;
}

void XlsSink::cell(int row, int column, const char* kind, json value, CellStyle style)
{
    // Each cell is a five-element array; for example, writeNumber(2, 0, 5.5, Money) appends [2, 0,
    // "n", 5.5, "money"]. Text cells use "s".
    sheet()["cells"].push_back({row, column, kind, std::move(value), styleName(style)});
}

void XlsSink::writeText(int row, int column, const QString& text, CellStyle style)
{
    cell(row, column, "s", text.toStdString(), style);
}

void XlsSink::writeNumber(int row, int column, double value, CellStyle style)
{
    cell(row, column, "n", value, style);
}

void XlsSink::writeFormula(int row, int column, const QString& formula, double value, CellStyle style)
{
    // A formula cell's value is the pair [formula, computed value].
    json pair = {formula.toStdString(), value};
    cell(row, column, "f", std::move(pair), style);
}

void XlsSink::close()
{
    // perl is looked up on the PATH, and its absence fails before anything is started.
    const QString perl = QStandardPaths::findExecutable(QStringLiteral("perl"));
    if (perl.isEmpty())
        throw WorkbookError("perl was not found");
    QProcess script;
    script.setProgram(perl);
    script.setArguments({xlsScriptPath(), m_path});
    // Standard error is read on its own, so that it can become the error text below.
    script.setProcessChannelMode(QProcess::SeparateChannels);
    deliverTerminationSignalsToChild(script);
    script.start();
    if (!script.waitForStarted())
        throw WorkbookError("the workbook script did not start");
    // The whole description goes in as one JSON text; closing the write channel gives the script
    // end of input.
    script.write(QByteArray::fromStdString(m_book.dump()));
    script.closeWriteChannel();
    // A timeout, a crash or a non-zero exit code all count as failure.
    if (!script.waitForFinished(kEsperaMs) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
        const QByteArray why = script.readAllStandardError().trimmed();
        throw WorkbookError(why.isEmpty() ? std::string("the workbook script failed") : why.toStdString());
    }
}
