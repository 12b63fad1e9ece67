#pragma once

#include "ui/prompts.h"

#include <QStringList>

// Installs itself as the program's prompts for its lifetime and records what
// was shown, so a test can assert on the messages a user would have seen.
class RecordingPrompts final : public Prompts {
public:
    RecordingPrompts() { setPrompts(this); }
    ~RecordingPrompts() override { setPrompts(nullptr); }
    RecordingPrompts(const RecordingPrompts&) = delete;
    RecordingPrompts& operator=(const RecordingPrompts&) = delete;

    void showMessage(const QString& text) override { messages.append(text); }

    QStringList messages;
};
