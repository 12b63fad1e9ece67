#pragma once

#include <QString>

// Whether a file name sent by the web service may become part of a local
// path: not empty, no separator, no "..", no control character.
bool nomeArquivoSeguro(const QString& nome);
