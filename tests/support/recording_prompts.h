#pragma once

#include "core/prompts.h"

#include <QList>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <optional>

// Installs itself as the program's prompts for its lifetime, records what was
// shown and answers the questions from the answers queued in advance. A
// question without a queued answer fails the test and is answered No (or
// cancelled), as a user who closes the box would.
class RecordingPrompts final : public Prompts {
public:
    struct Question {
        QString title;
        QString text;
    };

    RecordingPrompts() { setPrompts(this); }
    ~RecordingPrompts() override { setPrompts(nullptr); }
    RecordingPrompts(const RecordingPrompts&) = delete;
    RecordingPrompts& operator=(const RecordingPrompts&) = delete;

    // Answers, taken in order.
    void answerYesNo(bool yes) { m_yesNo.push_back(yes); }
    void answerInput(std::optional<QString> text)
    {
        m_inputs.push_back({text.has_value(), text.value_or(QString())});
    }
    void answerFile(const QString& path) { m_files.push_back(path); }

    void showMessage(const QString& text) override { messages.append(text); }
    void showError(const QString& text) override
    {
        messages.append(text);
        errors.append(text);
    }

    bool askYesNo(const QString& title, const QString& text) override
    {
        questions.append({title, text});
        if (m_yesNo.empty()) {
            ADD_FAILURE() << "unanswered question: " << text.toStdString();
            return false;
        }
        const bool yes = m_yesNo.front();
        m_yesNo.pop_front();
        return yes;
    }

    std::optional<QString> inputBox(const QString& title, const QString& label, const QString&) override
    {
        questions.append({title, label});
        if (m_inputs.empty()) {
            ADD_FAILURE() << "unanswered input box: " << label.toStdString();
            return std::nullopt;
        }
        const InputAnswer answer = m_inputs.front();
        m_inputs.pop_front();
        if (!answer.accepted)
            return std::nullopt;
        return answer.text;
    }

    QString openFileName(const QString& title, const QString&, const QString&) override { return file(title); }
    QString saveFileName(const QString& title, const QString&, const QString&) override { return file(title); }
    QString existingDirectory(const QString& title, const QString& folder) override
    {
        chooserFolders.append(folder);
        return file(title);
    }

    bool allAnswersTaken() const { return m_yesNo.empty() && m_inputs.empty() && m_files.empty(); }

    QStringList messages; // every message and error box, in order
    QStringList errors;   // the error boxes only
    QStringList chooserFolders; // where each folder chooser was opened
    QList<Question> questions;

private:
    QString file(const QString& title)
    {
        questions.append({title, QString()});
        if (m_files.empty()) {
            ADD_FAILURE() << "unanswered file dialog: " << title.toStdString();
            return QString();
        }
        const QString path = m_files.front();
        m_files.pop_front();
        return path;
    }

    // Kept as a flag and a text rather than as std::optional<QString>: copying
    // an optional QString out of the queue trips GCC 12's maybe-uninitialized
    // warning in optimised builds.
    struct InputAnswer {
        bool accepted;
        QString text;
    };

    std::deque<bool> m_yesNo;
    std::deque<InputAnswer> m_inputs;
    std::deque<QString> m_files;
};
