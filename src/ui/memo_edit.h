#pragma once

#include <QPlainTextEdit>

// A memo whose text is stored: it takes no more than its text limit
// (setTextLimit) however the text comes (a key, Enter, a paste by keys or
// by menu, the middle button, a drop, an input method), refusing whole what
// would go past it; a pasted or dropped text is composed first
// (composedText).
class MemoEdit : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Whether `text` typed or pasted over the selection keeps to the limit.
    bool takes(const QString& text) const;
};
