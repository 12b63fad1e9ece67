#include "shell/db/money_routes.h"

#include "core/br_number.h"
#include "movements/u_fmulta.h"
#include "support/event_wait.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include <functional>

namespace {

// The digits typed after a field was reached, and those typed into it before
// its window was left for another.
const QString kTeclas = QStringLiteral("95");
const QString kAntes = QStringLiteral("12");
// What is typed into the other money field.
const QString kOutra = QStringLiteral("4321");

// The money field typed into last, for the note of a window that opens on one.
QString g_ultimaDigitada;

bool mostraQuantia(const QString& texto)
{
    static const QRegularExpression quantia(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{3})*,[0-9]{2}$"));
    return quantia.match(texto).hasMatch();
}

QString nomeDe(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// What a field shows as it is reached: its text, and what of it is selected.
struct Chegada {
    QString texto;
    int selInicio = 0;
    int selTamanho = 0;
};

Chegada chegadaDe(const QLineEdit* e)
{
    if (e->hasSelectedText())
        return {e->text(), e->selectionStart(), static_cast<int>(e->selectedText().size())};
    return {e->text(), e->cursorPosition(), 0};
}

QString semZerosAEsquerda(QString digitos)
{
    while (digitos.startsWith(u'0'))
        digitos.remove(0, 1);
    return digitos;
}

// The amount a field shows after the digits `teclas` typed into it as it
// was reached; empty when it was reached with part of its amount selected,
// which no route leaves.
QString esperado(int modo, const Chegada& c, const QString& teclas)
{
    if (modo != 1 && modo != 2) // as any edit types
        return QString(c.texto).replace(c.selInicio, c.selTamanho, teclas);
    const QString fora = QString(c.texto).remove(c.selInicio, c.selTamanho);
    const bool tudo = c.selTamanho > 0 && !fora.contains(QRegularExpression(QStringLiteral("[0-9]")));
    if (c.selTamanho > 0 && !tudo)
        return QString();
    const QString inteiros = tudo ? QString() : c.texto.section(u',', 0, 0).remove(u'.');
    QString decimais = tudo ? QStringLiteral("00") : c.texto.section(u',', 1);
    if (modo == 1) {
        QString digitos = semZerosAEsquerda(inteiros + decimais);
        for (const QChar t : teclas)
            if (digitos.size() < 9)
                digitos = semZerosAEsquerda(digitos + t);
        return formatMoney(static_cast<double>(digitos.toLongLong()) / 100.0);
    }
    // With the comma: the digits go before it while the decimals shown are
    // zero, else to the second decimal (once).
    QString digitos = semZerosAEsquerda(inteiros);
    int virgula = decimais == QStringLiteral("00") ? 0 : (decimais[1] == u'0' ? 2 : 3);
    for (const QChar t : teclas) {
        if (virgula == 0 && digitos.size() < 9) {
            digitos += t;
        } else if (virgula == 2) {
            decimais[1] = t;
            virgula = 3;
        }
    }
    return formatMoney(static_cast<double>(digitos.toLongLong() * 100 + decimais.toInt()) / 100.0);
}

void digita(QWidget* alvo, const QString& teclas)
{
    for (const QChar t : teclas)
        QTest::keyClick(alvo, t.toLatin1());
}

bool ativa(QWidget* janela)
{
    janela->activateWindow();
    return QTest::qWaitForWindowActive(janela, kEventCapMs);
}

void clica(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

bool tomaTab(const QWidget* w, const QWidget* janela)
{
    return w->isVisibleTo(janela) && w->isEnabled() && w->window() == janela && (w->focusPolicy() & Qt::TabFocus);
}

// The field Tab leaves for `e`: the one before it in its window's order.
QWidget* anteriorA(QWidget* e, QWidget* janela)
{
    for (QWidget* w = e->previousInFocusChain(); w && w != e; w = w->previousInFocusChain())
        if (tomaTab(w, janela))
            return w;
    return nullptr;
}

// The label that gives `e` the focus by Alt and a letter, and the letter.
QChar atalhoDe(QWidget* e, QWidget* janela)
{
    for (QLabel* l : janela->findChildren<QLabel*>()) {
        const qsizetype e_comercial = l->text().indexOf(u'&');
        if (l->buddy() == e && l->isVisibleTo(janela) && e_comercial >= 0 && e_comercial + 1 < l->text().size())
            return l->text().at(e_comercial + 1).toLower();
    }
    return {};
}

// The hands over one window of the walk.
class Maos {
public:
    Maos(QWidget* janela, int modo)
        : m_janela(janela)
        , m_modo(modo)
        , m_nome(nomeDe(janela))
    {
    }

    MoneyRoutes percorre()
    {
        if (!ativa(m_janela)) {
            m_percurso.faults << m_nome + QStringLiteral(": the window never became the active one");
            return m_percurso;
        }
        QList<QLineEdit*> campos;
        QList<QLineEdit*> editaveis;
        for (QLineEdit* e : m_janela->findChildren<QLineEdit*>()) {
            if (!e->isVisibleTo(m_janela) || !e->isEnabled() || e->isReadOnly() || e->window() != m_janela)
                continue;
            editaveis << e;
            if (mostraQuantia(e->text()))
                campos << e;
        }
        // The window opened on a field: typed into before anything else.
        auto* aberta = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        const bool abriuNele = campos.contains(aberta);
        if (abriuNele)
            tecla(aberta, QStringLiteral("opening"), chegadaDe(aberta),
                  QStringLiteral(" (after %1)").arg(g_ultimaDigitada));
        for (QLineEdit* e : campos)
            porCadaCaminho(e);
        if (editaveis.isEmpty() && qobject_cast<QDialog*>(m_janela))
            for (QLabel* l : m_janela->findChildren<QLabel*>())
                if (l->isVisibleTo(m_janela) && mostraQuantia(l->text()))
                    rotulo(l);
        // Left as the operator leaves a field: typed into, for the window
        // the walk opens from here.
        if (!campos.isEmpty()) {
            clica(campos.last());
            digita(campos.last(), kAntes);
            g_ultimaDigitada = m_nome + u' ' + nomeDe(campos.last());
        }
        return m_percurso;
    }

private:
    // Digits typed into another money field, the program's fine dialog
    // opened over the window; then the window is the active one again.
    bool digitaNaOutra()
    {
        {
            TfMulta outra(m_janela);
            outra.show();
            if (!ativa(&outra)) {
                m_percurso.faults << m_nome + QStringLiteral(": the other money field's window never became active");
                return false;
            }
            clica(outra.ed_VALOR);
            digita(outra.ed_VALOR, kOutra);
            g_ultimaDigitada = QStringLiteral("another fMulta ed_VALOR");
        }
        if (!ativa(m_janela)) {
            m_percurso.faults << m_nome + QStringLiteral(": never active again after the other window");
            return false;
        }
        return true;
    }

    // The keys typed into a field as reached by `caminho`, and the fault
    // when it does not show what it showed, continued by them.
    void tecla(QLineEdit* e, const QString& caminho, const Chegada& chegada, const QString& detalhe = QString())
    {
        const QString onde = QStringLiteral("%1 %2 by %3%4").arg(m_nome, nomeDe(e), caminho, detalhe);
        m_caminhos << caminho;
        const QString deve = esperado(m_modo, chegada, kTeclas);
        if (!e->hasFocus()) {
            m_percurso.faults << onde + QStringLiteral(": the field did not get the focus");
            return;
        }
        if (deve.isEmpty()) {
            m_percurso.faults << QStringLiteral("%1: reached with part of \"%2\" selected").arg(onde, chegada.texto);
            return;
        }
        digita(e, kTeclas);
        if (e->text() != deve)
            m_percurso.faults << QStringLiteral("%1: \"%2\" and %3 typed show \"%4\", not \"%5\"")
                                     .arg(onde, chegada.texto, kTeclas, e->text(), deve);
        g_ultimaDigitada = m_nome + u' ' + nomeDe(e);
    }

    // Somewhere else in the window than `e`, as the operator is before
    // reaching it.
    void foraDe(QLineEdit* e)
    {
        for (QWidget* w : m_janela->findChildren<QWidget*>()) {
            if (w != e && tomaTab(w, m_janela) && !qobject_cast<QLineEdit*>(w)) {
                w->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
        m_janela->setFocus(Qt::OtherFocusReason);
    }

    void porCadaCaminho(QLineEdit* e)
    {
        const QString inicial = e->text();
        const auto chega = [&](const QString& caminho, const std::function<void()>& vai) {
            foraDe(e);
            if (!digitaNaOutra())
                return;
            vai();
            tecla(e, caminho, chegadaDe(e));
            e->setText(inicial);
        };
        chega(QStringLiteral("click"), [&] { clica(e); });
        if (QWidget* antes = anteriorA(e, m_janela))
            chega(QStringLiteral("Tab"), [&] {
                antes->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(antes, Qt::Key_Tab);
            });
        if (const QChar letra = atalhoDe(e, m_janela); !letra.isNull())
            chega(QStringLiteral("shortcut"),
                  [&] { QTest::keyClick(QApplication::focusWidget(), letra.toLatin1(), Qt::AltModifier); });
        // In the field, typing, when another window took the operator away.
        clica(e);
        digita(e, kAntes);
        const Chegada antes = chegadaDe(e);
        if (digitaNaOutra())
            tecla(e, QStringLiteral("window activated again"), antes);
        e->setText(inicial);
        m_percurso.fields << QStringLiteral("%1 %2 (%3)").arg(m_nome, nomeDe(e), m_caminhos.join(QStringLiteral(", ")));
        m_caminhos.clear();
    }

    // A label that the window's digit keys type, from the cents: on the
    // window as it opened, and when the window is activated again.
    void rotulo(QLabel* l)
    {
        QWidget* alvo = QApplication::focusWidget() ? QApplication::focusWidget() : m_janela;
        const QString inicial = l->text();
        digita(alvo, kTeclas);
        if (l->text() == inicial)
            return; // a caption, not a field
        const QString onde = QStringLiteral("%1 %2").arg(m_nome, nomeDe(l));
        if (l->text() != esperado(1, {inicial, 0, 0}, kTeclas))
            m_percurso.faults << QStringLiteral("%1 by opening (after %2): \"%3\" and %4 typed show \"%5\"")
                                     .arg(onde, g_ultimaDigitada, inicial, kTeclas, l->text());
        const QString mostrado = l->text();
        if (digitaNaOutra()) {
            alvo = QApplication::focusWidget() ? QApplication::focusWidget() : m_janela;
            digita(alvo, kTeclas);
            if (l->text() != esperado(1, {mostrado, 0, 0}, kTeclas))
                m_percurso.faults << QStringLiteral("%1 by window activated again: \"%2\" and %3 typed show \"%4\"")
                                         .arg(onde, mostrado, kTeclas, l->text());
        }
        // Back to the amount it opened with, as Esc leaves it.
        if (l->text() != inicial)
            QTest::keyClick(alvo, Qt::Key_Escape);
        m_percurso.fields << onde + QStringLiteral(" (opening, window activated again)");
    }

    QWidget* m_janela;
    int m_modo;
    QString m_nome;
    QStringList m_caminhos;
    MoneyRoutes m_percurso;
};

} // namespace

MoneyRoutes typeMoneyByEveryRoute(QWidget* window, int modo)
{
    return Maos(window, modo).percorre();
}
