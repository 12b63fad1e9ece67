#pragma once

#include <QString>

class QLineEdit;

// Edits that hold a number or a document are as wide as the largest text
// their mask takes, so no figure of it hides past the edit's border: a number
// cut at the edge reads as another number. The widths of the forms were drawn
// for another platform's fonts; here the edit measures its own font.

// The largest texts the masks of key_filter.h take, in the figure "9": each
// stands for any figure, and is measured as the widest of the edit's font.
namespace LargestText {
// Money, mode 2 (nine integer digits and two decimals); mode 1 stops at
// "9.999.999,99" and plain typing is shown in the same format.
inline const QString money = QStringLiteral("999.999.999,99");
inline const QString cpf = QStringLiteral("999.999.999-99");
inline const QString cnpj = QStringLiteral("99.999.999/9999-99");
inline const QString phone = QStringLiteral("(99) 99999-9999");
inline const QString cep = QStringLiteral("99999-999");
inline const QString date = QStringLiteral("99/99/9999");
// A share of a load: a whole percentage, at most one hundred.
inline const QString percent = QStringLiteral("100");
} // namespace LargestText

// The width the edit needs to show `text` whole, its figures measured as the
// widest figure of the edit's font: the text, the edit's text margins and
// the frame its style draws around them.
int lineEditWidthFor(const QLineEdit& edit, const QString& text);

// Widens the edit, where it is narrower, to show `largest` whole.
void fitLineEditTo(QLineEdit* edit, const QString& largest);

// A text the program puts into an edit opens showing its start: QLineEdit
// leaves the caret at the end, and a text longer than the edit would show
// only its last characters.
void setTextFromStart(QLineEdit* edit, const QString& text);
