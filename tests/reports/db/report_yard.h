#pragma once

#include "reports/report_period.h"

#include <QString>

#include <nlohmann/json.hpp>

class TestDatabase;

// A yard of three days (10 to 12 March 2025) beside the demo's rows:
//  9001 client 4, entry, closed, 10 m3 / 12,000 kg / 380.00, composition 60 %
//       class 1 and 40 % class 2, fine 0 with a description, receipts 200 +
//       250 (change of 70), site address;
//  9002 client 5, entry, in at 23:30 on the 10th and out at 00:45 on the
//       11th, 8 m3 / 9,000 kg / 450.00, fine 180.00, receipt 630;
//  9003 client 6, exit, 6 m3 / 6,400 kg / 320.00, class 1;
//  9004 client 2, still in the yard on the 12th, receipt 95;
//  9005 client 3, closed and deleted on the 12th;
//  9006 client 2, still in the yard on the 12th, 11.12 paid exactly with
//       10.00 + 1.12 (no change, though the two sum to a hair over 11.12
//       in binary floating point).
void fillReportYard(const TestDatabase& db);

inline ReportPeriod reportYardPeriod()
{
    return {QDate(2025, 3, 10), QDate(2025, 3, 12)};
}

// The workbook read back by xlrd (.xls) or openpyxl (.xlsx), as
// tests/reports/read_workbook.py dumps it.
nlohmann::json readWorkbook(const QString& path);

// A sheet of the dump by name (null when absent).
const nlohmann::json* sheetNamed(const nlohmann::json& book, const char* name);

// The text pdftotext reads from a PDF, its layout kept.
QString pdfText(const QString& path);
