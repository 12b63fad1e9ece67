#pragma once

#include "db/text_columns.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class Tdm;

// The texts an editor stores, each edit bound to the column of the
// station's database that keeps it. The edit takes at most what the column
// holds (setTextLimit), and before a store sends anything the check tells
// the first text the database could not hold as it stands: longer than its
// column, or with a character outside WIN1252, which the connection would
// turn into "?".
class TextosGuardados {
public:
    // The columns as the station's database describes them; when it cannot
    // be read nothing is limited here and the database itself refuses.
    explicit TextosGuardados(Tdm* dm);

    // An edit (a line edit, an editable combo, a memo) whose text, trimmed,
    // goes to tabela.coluna. `limiteMenor` is a smaller limit the editor
    // keeps to itself (0: the column's); the check still measures against
    // the column. `nome` names the field in a refusal; empty, the caption
    // of the label whose buddy the edit is, else its placeholder text.
    void liga(QWidget* edit, const char* tabela, const char* coluna, const QString& nome = {}, int limiteMenor = 0);

    struct Recusa {
        QString texto;
        QWidget* campo = nullptr;
        bool ok() const { return campo == nullptr; }
    };
    // The first bound edit shown in `janela` whose text does not fit, with
    // the refusal naming it (in capitals where the editor speaks so); ok
    // when every one fits.
    Recusa primeiroQueNaoCabe(const QWidget* janela, bool maiusculas) const;

private:
    struct Ligacao {
        QPointer<QWidget> edit;
        int coluna = 0;
        QString nome;
    };
    fb::TextColumns m_colunas;
    QList<Ligacao> m_ligacoes;
};
