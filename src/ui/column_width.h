#pragma once

#include <QChar>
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
