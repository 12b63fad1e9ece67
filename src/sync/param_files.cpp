/*
 * Checks a file name from the web service and rejects empty names, ".", any "..", separators,
 * colons and control characters.
 */
#include "sync/param_files.h"

bool nomeArquivoSeguro(const QString& nome)
{
    if (nome.isEmpty() || nome.contains(QLatin1String("..")) || nome == QLatin1String("."))
        return false;
    for (const QChar c : nome)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control)
            return false;
    return true;
}
