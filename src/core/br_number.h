#pragma once

#include <QString>

// Numbers as the operator sees them: thousands grouped with ".", decimals
// after ",", whatever the workstation's regional settings say. Every window
// formats and reads its numbers here; numbers exchanged with the web service
// use "." and never come through here.

// "#,##0" followed by the given number of decimals ("#,##0.00" for 2): the
// value rounded half away from zero at the last decimal shown, no sign when
// every digit shown is zero.
QString formatNumberBr(double value, int decimals);

// Money "#,##0.00" and weights "#,##0".
QString formatMoney(double value);
QString formatWeight(double value);

// A number typed or shown with the decimal comma and without thousands
// separators (blanks around it are ignored; a "." anywhere makes it
// unreadable). An unreadable text gives 0 and clears *ok.
double parseNumberBr(const QString& text, bool* ok = nullptr);

// A number as the operator types it and as the program shows it: "." only
// as the thousands grouping of the whole part ("12.500", "1.250,00"), a
// decimal comma, blanks around it ignored, no exponent. "1.5", "12.50" and
// "1e17" do not read; an unreadable text gives 0 and clears *ok.
double parseGroupedBr(const QString& text, bool* ok = nullptr);

// A money text back to a number: every "." removed first, then read as above,
// so "1.234,56" gives 1234.56.
double parseMoneyBr(const QString& text, bool* ok = nullptr);
