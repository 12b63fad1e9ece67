/*
 * Binds editor fields to the database text columns that store them, and checks before a store that
 * each shown field's trimmed text fits. The constructor reads the column lengths once. liga caps
 * an edit's typing and records the column length. primeiroQueNaoCabe walks the bindings in the
 * order liga made them and returns the first refusal, naming the field and giving the edit to
 * focus.
 */
#include "registers/textos_guardados.h"

#include "core/dm_bracket.h"
#include "core/u_dm.h"
#include "db/error.h"
#include "db/win1252.h"
#include "ui/text_limit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

fb::TextColumns colunasDa(Tdm* dm)
{
    // With no data module, or when reading the columns raises a database error, the columns stay
    // empty and the error is swallowed.
    if (!dm)
        return {};
    try {
        DmBracket bracket(*dm);
        fb::TextColumns colunas = fb::TextColumns::read(dm->MySQL1);
        dm->tr1.commit();
        return colunas;
    } catch (const fb::Error&) {
        return {};
    }
}

QString textoDe(const QWidget* edit)
{
    if (const auto* e = qobject_cast<const QLineEdit*>(edit))
        return e->text();
    if (const auto* c = qobject_cast<const QComboBox*>(edit))
        return c->currentText();
    if (const auto* m = qobject_cast<const QPlainTextEdit*>(edit))
        return m->toPlainText();
    return {};
}

// The field as the window names it: the caption of its label, else what
// the empty edit shows.
QString nomeDoCampo(const QWidget* janela, const QWidget* edit)
{
    for (const QLabel* rotulo : janela->findChildren<QLabel*>()) {
        const QWidget* amigo = rotulo->buddy();
        // The buddy may be the edit itself or a child of it, such as the line edit inside an
        // editable combo.
        if (amigo && (amigo == edit || amigo->parentWidget() == edit)) {
            // "Nom&e da classificação:" becomes "Nome da classificação".
            QString nome = rotulo->text().remove(u'&').trimmed();
            if (nome.endsWith(u':'))
                nome.chop(1);
            return nome;
        }
    }
    if (const auto* e = qobject_cast<const QLineEdit*>(edit))
        return e->placeholderText();
    return edit->objectName();
}

} // namespace

TextosGuardados::TextosGuardados(Tdm* dm)
    : m_colunas(colunasDa(dm))
{
}

void TextosGuardados::liga(QWidget* edit, const char* tabela, const char* coluna, const QString& nome, int limiteMenor)
{
    const int cabe = m_colunas.length(QLatin1String(tabela), QLatin1String(coluna));
    // Example: with a 60-character column and limiteMenor 18, the edit takes 18. With a column of
    // 0 and limiteMenor 18, it takes 18. With limiteMenor 0, it takes the column's 60.
    const int limite = limiteMenor > 0 && (cabe == 0 || limiteMenor < cabe) ? limiteMenor : cabe;
    if (limite > 0)
        setTextLimit(edit, limite);
    // The column length is stored, not the smaller limit, so the check measures against what the
    // database holds.
    m_ligacoes.append({edit, cabe, nome});
}

TextosGuardados::Recusa TextosGuardados::primeiroQueNaoCabe(const QWidget* janela, bool maiusculas) const
{
    for (const Ligacao& l : m_ligacoes) {
        // Edits already destroyed (the QPointer is null) and edits hidden in this window are
        // skipped.
        if (!l.edit || !l.edit->isVisibleTo(janela))
            continue;
        const QString texto = textoDe(l.edit).trimmed();
        const qsizetype fora = fb::firstOutsideWin1252(texto);
        const bool longo = l.coluna > 0 && texto.size() > l.coluna;
        if (fora < 0 && !longo)
            continue;
        QString nome = l.nome.isEmpty() ? nomeDoCampo(janela, l.edit) : l.nome;
        if (maiusculas)
            nome = nome.toUpper();
        QString recusa;
        if (fora >= 0) {
            // A surrogate pair is taken whole, so the refusal shows the full character.
            const QString caractere = texto.mid(fora, texto[fora].isHighSurrogate() ? 2 : 1);
            recusa = (maiusculas ? QStringLiteral("%1: O CARACTERE \"%2\" NÃO PODE SER GRAVADO")
                                 : QStringLiteral("%1: o caractere \"%2\" não pode ser gravado"))
                         .arg(nome, caractere);
        } else {
            recusa = (maiusculas ? QStringLiteral("%1: NO MÁXIMO %2 CARACTERES")
                                 : QStringLiteral("%1: no máximo %2 caracteres"))
                         .arg(nome, QString::number(l.coluna));
        }
        return {recusa, l.edit};
    }
    return {};
}
