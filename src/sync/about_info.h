#pragma once

#include <QString>

class Tdm;

// The texts of the about box that depend on the installation: the version,
// the company and unit the licence belongs to (from PARAMETRO) and the
// station's name (from the INI file), each with its default when missing.
struct SobreTextos {
    QString versao;       // "Versão: 1.2.3"
    QString idLicenciada; // "000"
    QString licenciada;
    QString idUnidade; // "000"
    QString unidade;
    QString estacao;
};

SobreTextos le_sobre(Tdm& dm);

// An id written with the pattern "000": at least three digits, the sign in
// front; a text that is no number stays as it is.
QString id_tres_digitos(const QString& id);
