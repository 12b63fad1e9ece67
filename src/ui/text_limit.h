#pragma once

#include <QString>

class QWidget;

// The most characters an edit takes: what the column that keeps its text
// holds, or less where a window asks for less. A key, a paste or a drop that
// would make the text longer than that is refused whole and the text stays
// as it was; nothing is cut. One-line edits (a QLineEdit, the edit of an
// editable QComboBox) meet it through the single-line input rule
// (installSingleLineInput), memos by being a MemoEdit. The program's own
// texts (a record as loaded) show whole however long, and from there the
// operator may shorten them, never lengthen them.
void setTextLimit(QWidget* edit, int characters);

// The limit set on the edit, 0 when none was.
int textLimit(const QWidget* edit);

// Whether a text of `before` characters that becomes one of `after` goes
// past the edit's limit: longer than the limit, and longer than it was.
bool goesPastTextLimit(const QWidget* edit, qsizetype before, qsizetype after);

// A text as it enters an edit by other means than a key: composed (Unicode
// NFC), so that an accented letter pasted as a letter and a combining accent
// counts, and is kept, as the one character the database holds.
QString composedText(const QString& text);
