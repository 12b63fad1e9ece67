#pragma once

#include <QChar>
#include <QList>
#include <QStringList>
#include <QStringView>

class QAbstractItemView;
class QFontMetrics;

// Widths for grid columns drawn for another platform's fonts: what a column
// needs here to show its text whole.

// The width a column of the view needs to show each of the texts whole with
// the view's font: the text, the margins the view's style leaves on both
// sides of a cell's text, and the grid line of a table that draws one.
int columnWidthFor(const QAbstractItemView& view, const QStringList& texts);

// The widest of the characters in that font, for the widest text a fixed
// format can take ("000000" with the widest figure, say).
QChar widestCharacter(const QFontMetrics& metrics, QStringView characters);

// A fixed format's largest text ("999.999.999,99") with every figure the
// widest figure of the font: what a column or an edit needs room for.
QString withWidestFigures(const QFontMetrics& metrics, const QString& text);

// Whether a cell text is a number as people read it: figures with the marks
// that belong to them (a key "000123", a CPF or CNPJ, a phone, a date, an
// amount). A number cut at a column's edge reads as another number.
bool isNumberText(QStringView text);

// Fits the columns of a table or tree view to the view's width. Every column
// but the text column grows to show its widest text whole (numbers, and the
// short texts of fixed form beside them, a plate say). The text column
// `textColumn` (the names) takes what is left: its designed width when the
// view has room for it, more while its texts need more and the view has
// room, less when the numbers need the room. A cell's icon (its decoration)
// is counted beside its text. A text a column cannot show
// whole ends in "…" and is whole in its cell's tooltip. `designed` gives
// the columns' widths as designed (a column beyond it keeps its width).
void fitColumns(QAbstractItemView& view, const QList<int>& designed, int textColumn);
