/*
 * Routes messages to one current Prompts. By default this is a console one that prints to standard
 * error, with carriage returns turned into line breaks.
 */
#include "ui/prompts.h"

#include <QTextStream>

namespace {

class ConsolePrompts final : public Prompts {
public:
    void showMessage(const QString& text) override
    {
        QTextStream(stderr) << QString(text).replace(u'\r', u'\n') << Qt::endl;
    }
};

ConsolePrompts g_console;
Prompts* g_current = &g_console;

} // namespace

Prompts& prompts()
{
    return *g_current;
}

void setPrompts(Prompts* implementation)
{
    g_current = implementation ? implementation : &g_console;
}
