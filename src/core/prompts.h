#pragma once

#include <QString>

#include <optional>

// Every modal box of the program (messages, Yes/No questions, input boxes,
// file and folder dialogs) goes through this interface, so the program shows
// real dialogs and a test answers them in advance. Until the program installs
// the widget implementation, messages go to the standard error stream and
// every question is answered No (or cancelled).
//
// Texts are always shown as plain text: a message may carry what the web
// service or the database said, and no widget may read markup in it. A "\r"
// in a text is a line break.
class Prompts {
public:
    virtual ~Prompts() = default;

    // An information box with one OK button; returns when it is closed.
    virtual void showMessage(const QString& text) = 0;

    // The error box of a failed operation (an exception's message).
    virtual void showError(const QString& text) { showMessage(text); }

    // A Yes/No confirmation with No as the default button; true for Yes.
    virtual bool askYesNo(const QString& title, const QString& text);

    // A warning with a main instruction over its text, Yes and No with No
    // as the default (Esc answers No); true for Yes.
    virtual bool askWarning(const QString& title, const QString& instruction, const QString& text);

    // A one-line input box with its initial text; nothing when cancelled.
    virtual std::optional<QString> inputBox(const QString& title, const QString& label, const QString& text);

    // File and folder choosers; an empty text when cancelled.
    virtual QString openFileName(const QString& title, const QString& folder, const QString& filter);
    virtual QString saveFileName(const QString& title, const QString& fileName, const QString& filter);
    virtual QString existingDirectory(const QString& title, const QString& folder);
};

Prompts& prompts();
// Installs the implementation in use; nullptr restores the console one.
// The caller keeps ownership.
void setPrompts(Prompts* implementation);

// A text with every "\r" (alone or before "\n") made a line break.
QString withLineBreaks(const QString& text);
