/*
 * Routes every box through one current Prompts object, which starts as a console one writing
 * messages to standard error; setPrompts swaps it and prompts() returns it. The base class's
 * questions show their text through showMessage and answer No, and its input and file choosers
 * answer cancelled, so an implementation overrides only the boxes it really shows.
 */
#include "core/prompts.h"

#include <QTextStream>

QString withLineBreaks(const QString& text)
{
    QString result = text;
    // Pairs go first: replacing a lone "\r" first would turn each "\r\n" into two line breaks.
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(u'\r', u'\n');
    return result;
}

namespace {

class ConsolePrompts final : public Prompts {
public:
    void showMessage(const QString& text) override { QTextStream(stderr) << withLineBreaks(text) << Qt::endl; }
};

ConsolePrompts g_console;
Prompts* g_current = &g_console;

} // namespace

bool Prompts::askYesNo(const QString& title, const QString& text)
{
    showMessage(title + u'\n' + text);
    return false;
}

bool Prompts::askWarning(const QString& title, const QString& instruction, const QString& text)
{
    return askYesNo(title, instruction + QStringLiteral("\r\r") + text);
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
