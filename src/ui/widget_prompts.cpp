/*
 * Implements the prompts with modal Qt dialogs parented to the active window. Each message box
 * passes its texts through withLineBreaks and shows its main text as plain text. The yes/no
 * questions share answeredYes, which makes No both the default and the Esc answer. The input box
 * and the file dialogs run Qt's static dialogs.
 */
#include "ui/widget_prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace {

class WidgetPrompts final : public Prompts {
public:
    void showMessage(const QString& text) override { box(QMessageBox::Information, text); }
    void showError(const QString& text) override { box(QMessageBox::Critical, text); }

    bool askYesNo(const QString& title, const QString& text) override
    {
        QMessageBox box(QMessageBox::Question, title, withLineBreaks(text), QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        // Plain text, so markup-like characters in the question show literally instead of being
        // read as rich text.
        box.setTextFormat(Qt::PlainText);
        return answeredYes(box);
    }

    bool askWarning(const QString& title, const QString& instruction, const QString& text) override
    {
        QMessageBox box(QMessageBox::Warning, title, withLineBreaks(instruction), QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(withLineBreaks(text));
        // QMessageBox has no format setter for its informative text, so the label is found by the
        // object name Qt gives it. If no such label is found, it keeps Qt's automatic format.
        if (auto* informative = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            informative->setTextFormat(Qt::PlainText);
        return answeredYes(box);
    }

    std::optional<QString> inputBox(const QString& title, const QString& label, const QString& text) override
    {
        bool ok = false;
        const QString answer
            = QInputDialog::getText(QApplication::activeWindow(), title, label, QLineEdit::Normal, text, &ok);
        // Cancel gives nullopt, so a caller can tell it apart from an accepted empty text.
        if (!ok)
            return std::nullopt;
        return answer;
    }

    QString openFileName(const QString& title, const QString& folder, const QString& filter) override
    {
        // Qt returns an empty string when the operator cancels.
        return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, folder, filter);
    }

    QString saveFileName(const QString& title, const QString& fileName, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, fileName, filter);
    }

    QString existingDirectory(const QString& title, const QString& folder) override
    {
        return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title, folder);
    }

private:
    // No is the default, and Esc answers it.
    static bool answeredYes(QMessageBox& box)
    {
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

    static void box(QMessageBox::Icon icon, const QString& text)
    {
        QMessageBox box(icon, QApplication::applicationName(), withLineBreaks(text), QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
};

} // namespace

Prompts& widgetPrompts()
{
    // One instance, made on the first call and kept for the rest of the program.
    static WidgetPrompts widgets;
    return widgets;
}
