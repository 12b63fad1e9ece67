/*
 * Fills a test database for the yard report and reads the report's outputs back: workbooks through
 * a Python reader that answers in JSON, PDFs through pdftotext. fillReportYard writes six
 * movements, each with one service line, a split of load classes and its payments.
 */
#include "report_yard.h"

#include "support/loopback.h"
#include "support/test_database.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Holds one yard movement, whose fields are spread over the movement row and its service row.
struct Mov {
    int id, cliente, veiculo, tipo;
    const char* entrada;
    const char* saida; // nullptr: in the yard
    int servico;
    double qt, valor, peso, multa;
    const char* dsMulta;
    int status;
    const char* lograd;
    const char* cityuf;
};

} // namespace

// Movement 9002 runs past midnight, 9004 and 9006 are still in the yard, and 9005 has status 0.
// Only 9001 has an address.
void fillReportYard(const TestDatabase& db)
{
    const Mov movs[] = {
        {9001, 4, 1, 0, "2025-03-10 08:00:00", "2025-03-10 08:30:00", 1, 10, 380, 12000, 0, "Sem multa de fato", 1,
         "Rua Barão de Jaguara, 1100", "Campinas/SP"},
        {9002, 5, 2, 0, "2025-03-10 23:30:00", "2025-03-11 00:45:00", 3, 8, 450, 9000, 180, "Gesso", 1, nullptr,
         nullptr},
        {9003, 6, 6, 1, "2025-03-11 10:00:00", "2025-03-11 10:40:00", 2, 6, 320, 6400, 0, nullptr, 1, nullptr,
         nullptr},
        {9004, 2, 3, 0, "2025-03-12 09:00:00", nullptr, 5, 1.5, 95, 0, 0, nullptr, 1, nullptr, nullptr},
        {9005, 3, 4, 0, "2025-03-12 10:00:00", "2025-03-12 10:20:00", 6, 2, 60, 350, 0, nullptr, 0, nullptr,
         nullptr},
        {9006, 2, 5, 0, "2025-03-12 11:00:00", nullptr, 5, 1, 11.12, 0, 0, nullptr, 1, nullptr, nullptr},
    };
    // Wraps a text in single quotes for the SQL, or writes NULL for a null pointer. None of the
    // texts here contain a quote.
    const auto texto = [](const char* t) {
        return t ? QStringLiteral("'%1'").arg(QString::fromUtf8(t)) : QStringLiteral("NULL");
    };
    for (const Mov& m : movs) {
        // %1 occurs twice and QString::arg fills every occurrence, so the id goes to both
        // ID_MOVTOCAR_L and ID_MOVTOCAR_LPK. The tenth value marks whether the vehicle has left
        // (1) or is still in the yard (0).
        db.exec(QStringLiteral("INSERT INTO MOVTOCAR (ID_MOVTOCAR_L, ID_UNIDADE_DATABASE, ID_MOVTOCAR_LPK, TP_MOVTOCAR, "
                               "ID_CLIFOR, ID_VEICULOCLI, DT_ENTRADA, DT_SAIDA, QT_PESO_LIQUIDO, VL_MULTA, DS_MULTA, "
                               "OP_STATUSMOV, OP_STATUS, DS_ENDE_LOGRAD, DS_ENDE_CITYUF) VALUES "
                               "(%1, 1, %1, %2, %3, %4, '%5', %6, %7, %8, %9, %10, %11, %12, %13)")
                    .arg(m.id)
                    .arg(m.tipo)
                    .arg(m.cliente)
                    .arg(m.veiculo)
                    .arg(QString::fromUtf8(m.entrada))
                    .arg(texto(m.saida))
                    .arg(m.peso)
                    .arg(m.multa)
                    .arg(texto(m.dsMulta))
                    .arg(m.saida ? 1 : 0)
                    .arg(m.status)
                    .arg(texto(m.lograd))
                    .arg(texto(m.cityuf)));
        // The service line takes qt as QT_MOVTO2 and valor as VL_MOVTO, with QT_MOVTO1 fixed at 1.
        db.exec(QStringLiteral("INSERT INTO MOVTOCAR_SERVCAR (ID_MOVTOCAR_L, ID_SERVICOCARGA, QT_MOVTO1, QT_MOVTO2, "
                               "VL_MOVTO) VALUES (%1, %2, 1, %3, %4)")
                    .arg(m.id)
                    .arg(m.servico)
                    .arg(m.qt)
                    .arg(m.valor));
    }
    // The PC_DISTRIBUICAO shares for each movement add up to 1; 9001 splits 0.6 and 0.4 between
    // classes 1 and 2.
    const char* classes[] = {"(9001, 1, 0.6)", "(9001, 2, 0.4)", "(9002, 1, 1)", "(9003, 1, 1)",
                             "(9004, 1, 1)",   "(9005, 2, 1)",   "(9006, 1, 1)"};
    for (const char* c : classes)
        db.exec(QStringLiteral("INSERT INTO MOVTOCAR_CLASS (ID_MOVTOCAR_L, ID_CLASS_CARGA, PC_DISTRIBUICAO) VALUES ")
                + QString::fromUtf8(c));
    // A movement can have several payment rows: 9006 pays 10 + 1.12 = 11.12, its service value, in
    // two forms.
    const char* recebimentos[] = {"(9001, 1, 200)", "(9001, 3, 250)", "(9002, 9, 630)",
                                  "(9003, 1, 320)", "(9004, 9, 95)",  "(9005, 1, 60)",
                                  "(9006, 1, 10)",  "(9006, 3, 1.12)"};
    for (const char* r : recebimentos)
        db.exec(QStringLiteral("INSERT INTO MOVTOCAR_PAGTO (ID_MOVTOCAR_L, ID_FORMAPAGTO, VL_MOVTOCAR_PAGTO) VALUES ")
                + QString::fromUtf8(r));
}

// Runs the reader script on the file and returns its JSON output.
nlohmann::json readWorkbook(const QString& path)
{
    return pythonJson(QStringLiteral(QLX_SOURCE_DIR "/tests/reports/read_workbook.py"), {path});
}

// Returns a pointer into book, valid while book lives. Returns nullptr when there is no "sheets"
// key or no sheet has that name.
const nlohmann::json* sheetNamed(const nlohmann::json& book, const char* name)
{
    if (!book.contains("sheets"))
        return nullptr;
    for (const auto& sheet : book["sheets"])
        if (sheet["name"] == name)
            return &sheet;
    return nullptr;
}

// Extracts the text with its layout kept, writing to standard output. Waits up to 60 seconds and
// reports the error output if the exit code is not 0.
QString pdfText(const QString& path)
{
    QProcess leitor;
    leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    leitor.waitForFinished(60000);
    EXPECT_EQ(leitor.exitCode(), 0) << leitor.readAllStandardError().toStdString();
    return QString::fromUtf8(leitor.readAllStandardOutput());
}
