#pragma once

#include <QList>
#include <QString>

class Tdm;

// The city chooser's search: the cities of the local tables CIDADE and
// ESTADO whose name and state, written together, match what was typed.
// Blanks match anything in between, so "sao paulo SP" finds "São Paulo/SP";
// case and accents do not matter; "%", "_" and apostrophes are plain
// characters.

struct dados_city {
    QString DS_CIDADE;
    QString DS_ESTADO;
};

// Texts shorter than three characters (blanks included) search nothing.
bool buscaCidadePossivel(const QString& digitado);

QList<dados_city> buscaCidades(Tdm& dm, const QString& digitado);
