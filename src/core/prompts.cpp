#include "ui/prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTextStream>

namespace {

QString withLineBreaks(const QString& text)
{
    QString result = text;
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

class ConsolePrompts final : public Prompts {
public:
    void showMessage(const QString& text) override { QTextStream(stderr) << withLineBreaks(text) << Qt::endl; }
};

class WidgetPrompts final : public Prompts {
public:
    void showMessage(const QString& text) override { box(QMessageBox::Information, text); }
    void showError(const QString& text) override { box(QMessageBox::Critical, text); }

    bool askYesNo(const QString& title, const QString& text) override
    {
        QMessageBox box(QMessageBox::Question, title, withLineBreaks(text), QMessageBox::Yes | QMessageBox::No,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.setDefaultButton(QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

    std::optional<QString> inputBox(const QString& title, const QString& label, const QString& text) override
    {
        bool ok = false;
        const QString answer
            = QInputDialog::getText(QApplication::activeWindow(), title, label, QLineEdit::Normal, text, &ok);
        if (!ok)
            return std::nullopt;
        return answer;
    }

    QString openFileName(const QString& title, const QString& folder, const QString& filter) override
    {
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
    static void box(QMessageBox::Icon icon, const QString& text)
    {
        QMessageBox box(icon, QApplication::applicationName(), withLineBreaks(text), QMessageBox::Ok,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText);
        box.exec();
    }
};

ConsolePrompts g_console;
Prompts* g_current = &g_console;

} // namespace

bool Prompts::askYesNo(const QString& title, const QString& text)
{
    showMessage(title + u'\n' + text);
    return false;
}

std::optional<QString> Prompts::inputBox(const QString&, const QString&, const QString&)
{
    return std::nullopt;
}

QString Prompts::openFileName(const QString&, const QString&, const QString&)
{
    return QString();
}

QString Prompts::saveFileName(const QString&, const QString&, const QString&)
{
    return QString();
}

QString Prompts::existingDirectory(const QString&, const QString&)
{
    return QString();
}

Prompts& prompts()
{
    return *g_current;
}

void setPrompts(Prompts* implementation)
{
    g_current = implementation ? implementation : &g_console;
}

Prompts& widgetPrompts()
{
    static WidgetPrompts widgets;
    return widgets;
}
