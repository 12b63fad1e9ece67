#pragma once

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

// What an operator's hands do to a one-line edit, through the edit's own key
// and mouse handling: never by setting its selection or caret directly.

// The place where the edit draws the caret before the given character.
inline QPoint placeOf(QLineEdit* edit, int position)
{
    const int caret = edit->cursorPosition();
    const bool selected = edit->hasSelectedText();
    const int start = edit->selectionStart();
    const int size = static_cast<int>(edit->selectedText().size());
    edit->setCursorPosition(position);
    const QPoint place = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    if (selected)
        edit->setSelection(start, size);
    else
        edit->setCursorPosition(caret);
    return place;
}

// A click that puts the caret at a place of the text, where the edit shows it.
inline void clickAt(QLineEdit* edit, int position)
{
    const QPoint place = placeOf(edit, position);
    edit->end(false);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, place);
}

// Selects `length` characters from `start` with the keys: Ctrl+A for the
// whole text, otherwise Home, the arrows to the start and Shift+Right over
// the selection.
inline void selectByKeys(QLineEdit* edit, int start, int length)
{
    if (start == 0 && length == edit->text().size()) {
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        return;
    }
    QTest::keyClick(edit, Qt::Key_Home);
    for (int i = 0; i < start; ++i)
        QTest::keyClick(edit, Qt::Key_Right);
    for (int i = 0; i < length; ++i)
        QTest::keyClick(edit, Qt::Key_Right, Qt::ShiftModifier);
}

// Selects from `start` to `end` by dragging the mouse over the text.
inline void selectByMouse(QLineEdit* edit, int start, int end)
{
    const QPoint from = placeOf(edit, start);
    const QPoint to = placeOf(edit, end);
    QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(edit, to);
    QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, to);
}

// The text pasted by Ctrl+V from the clipboard.
inline void pasteByKeys(QLineEdit* edit, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}
