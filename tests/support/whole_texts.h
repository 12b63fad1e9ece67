#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What a user cannot read whole in a window, measured with the fonts the
// window's widgets use: one line per fault, naming the window and the widget.
//
// - The window is as wide as its caption needs in the desktop's title bar.
// - In every list and grid (table, tree and list views, and the lists of the
//   combo boxes, opened for the check) every column lies inside the view's
//   width; every number (figures with their marks: keys, CPF/CNPJ, phones,
//   dates, amounts) fits its cell; a text its cell cannot hold is drawn
//   ending in "…" and is whole in its cell's tooltip; texts of a column
//   that differ read differently.
// - No icon a list or grid paints (beside a key, say) lies over a number's
//   figures.
// - An amount inside a text (a price after a service's name) is read whole
//   wherever the text is shown, in a list or in a combo's box, also when
//   the text ends in "…"; the item a combo shows is never cut at its box's
//   edge.
// - Every caption the window draws (labels, buttons, check boxes) lies
//   whole inside its widget. What is drawn is what is measured: the runs of
//   text the widgets paint, and what their painters' clips leave of them.
// - Every edit with a mask (money, documents, phones, postal codes, dates,
//   shares) filled with the largest value its mask takes, typed as the
//   operator types it, shows that number whole and lies inside the widgets
//   around it; each edit gets its text back.
// - A message on the window's message line (lbl_msg) lies inside the
//   window, is covered by none of its neighbours and is read whole: on one
//   line, or wrapped over lines the label has room for.
QStringList cutTexts(QWidget* window);

// The faults of cutTexts joined for a test's failure message.
QString describe(const QStringList& faults);
