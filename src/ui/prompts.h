#pragma once

#include <QString>

// Every message box of the program goes through this interface, so the main
// window can show real dialogs and tests can answer in advance. Until a
// window installs its own, messages go to the standard error stream.
class Prompts {
public:
    virtual ~Prompts() = default;
    // An information box with one OK button; returns when it is closed.
    virtual void showMessage(const QString& text) = 0;
};

Prompts& prompts();
// Installs the implementation in use; nullptr restores the console one.
// The caller keeps ownership.
void setPrompts(Prompts* implementation);
