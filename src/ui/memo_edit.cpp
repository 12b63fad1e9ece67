/*
 * Keeps a plain-text memo within its text limit however text enters it. Key presses, input-method
 * commits, pastes and drops each work out the text they would insert and ask takes, which counts
 * the memo's length once that text replaces the selection. Text that would go past the limit is
 * dropped whole, never cut.
 */
#include "ui/memo_edit.h"

#include "ui/text_limit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

namespace {

// The characters a key puts into the memo: none for a shortcut or a key
// that types nothing; a line break for Enter; a tab only where Tab does not
// move the focus.
QString typedBy(const QKeyEvent& event, bool tabChangesFocus)
{
    // A Ctrl, Alt or Meta key is a shortcut that types nothing here, so it always passes the
    // check.
    if (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return {};
    QString typed;
    for (const QChar c : event.text()) {
        if (c == u'\r' || c == u'\n' || (c == u'\t' && !tabChangesFocus)
            || (c.unicode() >= u' ' && c.unicode() != 0x7f))
            typed.append(c);
    }
    return typed;
}

} // namespace

bool MemoEdit::takes(const QString& text) const
{
    if (text.isEmpty())
        return true;
    const qsizetype before = toPlainText().size();
    const qsizetype selected = textCursor().selectedText().size();
    // With 10 characters, 3 selected and 5 pasted, the new length is 10 - 3 + 5 = 12.
    return !goesPastTextLimit(this, before, before - selected + text.size());
}

void MemoEdit::keyPressEvent(QKeyEvent* event)
{
    if (!isReadOnly() && !takes(typedBy(*event, tabChangesFocus()))) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void MemoEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (!takes(event->commitString())) {
        // Only the commit is dropped; the preedit goes on, so the composition in progress still
        // shows.
        QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
        QPlainTextEdit::inputMethodEvent(&withoutCommit);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

void MemoEdit::insertFromMimeData(const QMimeData* source)
{
    if (!source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // The composed text is what gets inserted, so it is also the text measured against the limit.
    const QString text = composedText(source->text());
    if (!takes(text))
        return;
    QMimeData composed;
    composed.setText(text);
    QPlainTextEdit::insertFromMimeData(&composed);
}
