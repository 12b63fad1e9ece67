// Every editor of the registers, opened as its list opens it (the new
// client's editor from a vehicle's "new" client, named and of a sex so that
// it may be stored), and every field the walk
// finds in it where text is typed: a one-line edit, an editable combo, a
// memo. For each field the walk learns by pasting how much it takes, then
// stores the most it takes and looks for that text in the station's
// database: a field whose text is stored takes no more than its column
// holds, a longer paste is refused with the text left as it was, and a
// character outside WIN1252 is refused by the store, naming the field,
// before anything reaches the service. Masked fields (their masks refuse
// the letters of the walk) and fields whose text is a search or a lookup,
// never stored as typed, are listed as such.
#include "register_web_test.h"
#include "registers/u_fcadclasscargs.h"
#include "registers/u_fcadclim3.h"
#include "registers/u_fcadclis.h"
#include "registers/u_fcadservs.h"
#include "registers/u_fcadveiculocli.h"
#include "registers/u_fcadveiculoscli.h"
#include "registers/u_fselect.h"

#include "db/attachment.h"
#include "db/query.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <vector>

using nlohmann::json;

namespace {

constexpr int kMuito = 5000; // more than any column of the station holds

// A field where text is typed: a one-line edit (an editable combo's too) or a memo.
QString textOf(const QWidget* w)
{
    if (const auto* m = qobject_cast<const QPlainTextEdit*>(w))
        return m->toPlainText();
    return static_cast<const QLineEdit*>(w)->text();
}

// The text pasted over all the field holds, by the keys: Ctrl+A, Ctrl+V.
void pasteOverAll(QWidget* w, const QString& text)
{
    w->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    pasteText(w, text);
}

// The fields of a window where text is typed, each named by the path of
// object names from the window (a combo's edit by its combo).
std::vector<std::pair<QString, QWidget*>> fieldsOf(QWidget* janela)
{
    std::vector<std::pair<QString, QWidget*>> campos;
    const auto nome = [janela](QWidget* w) {
        QStringList partes;
        for (QWidget* p = w; p && p != janela; p = p->parentWidget())
            if (!p->objectName().isEmpty())
                partes.prepend(p->objectName());
        return partes.join(u'/');
    };
    for (QLineEdit* e : janela->findChildren<QLineEdit*>())
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly())
            campos.emplace_back(
                nome(e) + (qobject_cast<QComboBox*>(e->parentWidget()) ? QStringLiteral("/edit") : QString()), e);
    for (QPlainTextEdit* m : janela->findChildren<QPlainTextEdit*>())
        if (m->isVisible() && m->isEnabled() && !m->isReadOnly())
            campos.emplace_back(nome(m), m);
    return campos;
}

// The name a refusal must give the field: the caption of its label (the
// label whose buddy it, or its combo, is), else what the empty edit shows.
QString captionOf(QWidget* janela, QWidget* campo)
{
    for (QLabel* l : janela->findChildren<QLabel*>())
        if (l->buddy() && (l->buddy() == campo || l->buddy() == campo->parentWidget()))
            return l->text().remove(u'&').remove(u':').trimmed();
    if (auto* e = qobject_cast<QLineEdit*>(campo))
        return e->placeholderText();
    return campo->objectName();
}

// "Gravar", whichever name the editor gives it.
void clickStore(RecordEditor* e)
{
    QPushButton* grava = e->findChild<QPushButton*>(QStringLiteral("btn_Confirma"));
    if (!grava)
        grava = e->findChild<QPushButton*>(QStringLiteral("btn_GravaCli"));
    ASSERT_NE(grava, nullptr) << e->objectName().toStdString();
    grava->click();
}

// How the walk opens an editor: the list whose row it opens (or, for the
// new client's editor, the vehicle of whose editor it opens), and what a new
// record needs before it can be stored.
struct Abertura {
    const char* janela;
    std::function<std::unique_ptr<RegisterListWindow>()> lista;
    int id;
    bool novoClienteDoVeiculo = false;
};

class EveryEditorText : public RegisterWebTest {
protected:
    void SetUp() override
    {
        RegisterWebTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Each opening and each client's store waits for the probe: short.
        dm->tmr_chkweb.setInterval(100);
        colunas = textColumns();
    }

    struct Coluna {
        QString tabela, coluna;
        int comprimento;
    };

    // Every text column of the station's database, as its metadata says.
    std::vector<Coluna> textColumns()
    {
        std::vector<Coluna> lidas;
        fb::Attachment a;
        a.setParams(db->params());
        fb::Transaction tr(a);
        fb::Query q(a, tr);
        q.setSql(
            QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$CHARACTER_LENGTH FROM "
                           "RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE JOIN "
                           "RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME WHERE F.RDB$FIELD_TYPE IN "
                           "(14, 37) AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL"));
        for (q.open(); !q.eof(); q.next())
            lidas.push_back({q.field(0).asString(), q.field(1).asString(), static_cast<int>(q.field(2).asInteger())});
        tr.commit();
        return lidas;
    }

    // The columns of the station's database that hold the text, as "TABLE.COLUMN (length)".
    QStringList whereStored(const QString& texto)
    {
        QStringList onde;
        fb::Attachment a;
        a.setParams(db->params());
        fb::Transaction tr(a);
        fb::Query q(a, tr);
        for (const Coluna& c : colunas) {
            if (c.comprimento < texto.size())
                continue;
            q.setSql(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = :T").arg(c.tabela, c.coluna));
            q.paramByName(QStringLiteral("T")).setText(texto);
            q.open();
            if (q.field(0).asInteger() > 0)
                onde << QStringLiteral("%1.%2 (%3)").arg(c.tabela, c.coluna).arg(c.comprimento);
            q.close();
        }
        tr.commit();
        return onde;
    }

    // Opens the editor as the operator does and acts on it while it shows;
    // an editor the action leaves open is closed after it.
    void withEditor(const Abertura& a, const std::function<void(RecordEditor*)>& acao)
    {
        std::unique_ptr<RegisterListWindow> lista = a.lista();
        lista->load_sg1(a.id, 0, 1, false);
        ASSERT_EQ(lista->idSelecionado(), a.id) << a.janela;
        const auto fecha = [](RecordEditor* e) {
            if (e->isVisible())
                e->reject();
        };
        if (!a.novoClienteDoVeiculo) {
            whenModal<RecordEditor>([acao, fecha](RecordEditor* e) {
                acao(e);
                fecha(e);
            });
            lista->sg1DblClick();
            return;
        }
        // The vehicle's editor, its "new" client in the pick dialog, and the
        // client's editor that opens; a new client is stored once named.
        whenModal<TfCadVeiculoCli>([acao, fecha](TfCadVeiculoCli* v) {
            whenModal<TfSelect>([](TfSelect* d) { d->mnu_opt_addClick(); });
            whenModal<TfCadCliM3>([acao, fecha](TfCadCliM3* c) {
                typeText(c->ed_NM_CLIFOR, QStringLiteral("Cliente da volta"));
                c->rb_Masc->click();
                acao(c);
                fecha(c);
            });
            v->mnu_opt_addClick();
            fecha(v);
        });
        lista->sg1DblClick();
    }

    // One field of an editor, walked through openings of its own: what it
    // takes, where its text is stored, and the refusal of a character
    // outside WIN1252. Its line for the list of what was visited.
    QString walkField(const Abertura& a, const QString& chave)
    {
        const QString tag =
            QStringLiteral("w%1%2").arg(QChar(u'a' + (m_marcas / 26) % 26)).arg(QChar(u'a' + m_marcas % 26));
        ++m_marcas;
        struct Visto {
            bool achado = false;
            bool mascara = false;
            bool semLimite = false;
            int maximo = 0;
            bool refusedLongPaste = true;
            QString marca;
            bool gravou = false;
            QString recusa;
            // The store of a character outside WIN1252: tried, refused, sent, its message and focus.
            bool ltentado = false, lrecusado = false, lenviado = false, lfoco = false;
            QString lmensagem, rotulo, comL;
        } v;
        withEditor(a, [&](RecordEditor* e) {
            QWidget* campo = nullptr;
            for (const auto& [nome, w] : fieldsOf(e))
                if (nome == chave)
                    campo = w;
            if (!campo)
                return;
            v.achado = true;
            v.rotulo = captionOf(e, campo);
            const QString original = textOf(campo);
            // What it takes: a paste past it changes nothing.
            pasteOverAll(campo, QString(kMuito, u'ç'));
            v.semLimite = textOf(campo) == QString(kMuito, u'ç');
            if (!v.semLimite) {
                v.refusedLongPaste = textOf(campo) == original;
                int cabe = 0, naoCabe = kMuito;
                while (naoCabe - cabe > 1) {
                    const int n = (cabe + naoCabe) / 2;
                    const QString antes = textOf(campo);
                    pasteOverAll(campo, QString(n, u'ç'));
                    if (textOf(campo) == QString(n, u'ç')) {
                        cabe = n;
                    } else {
                        naoCabe = n;
                        v.refusedLongPaste = v.refusedLongPaste && textOf(campo) == antes;
                    }
                }
                v.maximo = cabe;
                if (cabe == 0) {
                    v.mascara = true;
                    return;
                }
            }
            // A character outside WIN1252 before the field's text, in the room it has.
            const QString comL = (QStringLiteral("Ł") + original).left(v.semLimite ? kMuito : v.maximo);
            pasteOverAll(campo, comL);
            v.comL = comL;
            if (textOf(campo) == comL) {
                v.ltentado = true;
                const int enviados = storeRequests();
                clickStore(e);
                v.lrecusado = e->isVisible() && !e->gravou;
                v.lenviado = storeRequests() != enviados;
                if (!v.lrecusado)
                    return; // stored: the walk looks below for where it went
                v.lmensagem = e->lbl_msg->text();
                v.lfoco = e->focusWidget() == campo
                    || (campo->parentWidget() && e->focusWidget() == campo->parentWidget());
            }
            // The most it takes, marked so that the database shows where it went.
            const int tamanho = v.semLimite ? kMuito : v.maximo;
            QString marca = tag + original;
            marca = marca.size() >= tamanho ? marca.left(tamanho)
                                            : tag + QString(tamanho - marca.size(), u'ç') + original;
            pasteOverAll(campo, marca);
            v.marca = textOf(campo);
            clickStore(e);
            v.gravou = !e->isVisible() && e->gravou;
            if (!v.gravou)
                v.recusa = e->lbl_msg->text();
        });
        if (!v.achado)
            return QStringLiteral("%1: not found again").arg(chave);
        if (v.mascara)
            return QStringLiteral("%1: masked").arg(chave);
        if (v.ltentado && !v.lrecusado) {
            // Stored with the character: as "?", where the field's text goes.
            const QStringList onde = whereStored(QString(v.comL).replace(QStringLiteral("Ł"), QStringLiteral("?")));
            if (!onde.isEmpty())
                faults << QStringLiteral("%1 %2 (%3): a character outside WIN1252 was stored as \"?\"%4")
                              .arg(QLatin1String(a.janela), chave, onde.join(u' '),
                                   v.lenviado ? QStringLiteral(", after the service took it") : QString());
            return QStringLiteral("%1: stored with a character outside WIN1252 %2").arg(chave, onde.join(u' '));
        }
        QStringList onde = v.gravou ? whereStored(v.marca) : QStringList();
        if (!v.gravou) {
            // Refused whole: stored when its text is shorter? Then the field
            // took what the store could not hold.
            QString curta;
            withEditor(a, [&](RecordEditor* e) {
                for (const auto& [nome, w] : fieldsOf(e))
                    if (nome == chave) {
                        curta = (tag + textOf(w)).left(v.semLimite ? kMuito : v.maximo);
                        pasteOverAll(w, curta);
                        curta = textOf(w);
                    }
                clickStore(e);
            });
            if (!curta.isEmpty() && !whereStored(curta).isEmpty())
                faults << QStringLiteral("%1 %2 takes %3 characters, which a store refuses: %4")
                              .arg(QLatin1String(a.janela), chave)
                              .arg(v.semLimite ? kMuito : v.maximo)
                              .arg(v.recusa);
            return QStringLiteral("%1: not stored as typed (%2)").arg(chave, v.recusa);
        }
        if (onde.isEmpty())
            return QStringLiteral("%1: not stored as typed").arg(chave);
        ++m_guardados;
        const QString prefixo = QStringLiteral("%1 %2 (%3)").arg(QLatin1String(a.janela), chave, onde.join(u' '));
        if (v.semLimite)
            faults << prefixo + QStringLiteral(": takes any length");
        if (!v.refusedLongPaste)
            faults << prefixo + QStringLiteral(": a paste past its limit changed the text");
        if (!v.ltentado || v.lenviado)
            faults << prefixo
                    + QStringLiteral(": a character outside WIN1252 was %1")
                          .arg(v.lenviado ? QStringLiteral("sent to the service") : QStringLiteral("never tried"));
        else if (!v.lmensagem.contains(v.rotulo, Qt::CaseInsensitive) || !v.lmensagem.contains(QStringLiteral("Ł"))
                 || !v.lfoco)
            faults << prefixo
                    + QStringLiteral(": the refusal \"%1\" does not name \"%2\" or the focus is elsewhere")
                          .arg(v.lmensagem, v.rotulo);
        return QStringLiteral("%1: %2 characters, stored in %3").arg(chave).arg(v.maximo).arg(onde.join(u' '));
    }

    std::vector<Coluna> colunas;
    QStringList faults;
    int m_marcas = 0;
    int m_guardados = 0;
};

TEST_F(EveryEditorText, EveryFieldTakesWhatTheStationHoldsAndTheStoreRefusesTheRest)
{
    const Abertura aberturas[] = {
        {"fCadClassCarg", [] { return std::make_unique<TfCadClassCargs>(); }, 2},
        {"fCadServ", [] { return std::make_unique<TfCadServs>(); }, 5},
        {"fCadVeiculoCli", [] { return std::make_unique<TfCadVeiculosCli>(); }, 5},
        {"fCadCliM2", [] { return std::make_unique<TfCadClis>(); }, 2},
        {"fCadCliM3", [] { return std::make_unique<TfCadVeiculosCli>(); }, 3, true},
    };
    QStringList visitados;
    for (const Abertura& a : aberturas) {
        SCOPED_TRACE(a.janela);
        QStringList chaves;
        QString janela;
        withEditor(a, [&](RecordEditor* e) {
            janela = e->objectName();
            for (const auto& [nome, w] : fieldsOf(e))
                chaves << nome;
        });
        EXPECT_EQ(janela, QLatin1String(a.janela));
        const int antes = m_guardados;
        QStringList linhas;
        for (const QString& chave : chaves)
            linhas << walkField(a, chave);
        EXPECT_GT(m_guardados, antes) << a.janela << " stores no text the walk found";
        visitados << QStringLiteral("%1 (%2 fields)\n  %3")
                         .arg(janela)
                         .arg(chaves.size())
                         .arg(linhas.join(QStringLiteral("\n  ")));
    }
    std::printf("The stored texts visited %lld editors:\n%s\n", static_cast<long long>(visitados.size()),
                qPrintable(visitados.join(u'\n')));
    RecordProperty("editors", visitados.join(QStringLiteral("; ")).toStdString());
    EXPECT_GE(m_guardados, 20) << "too few stored fields to prove anything";
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

} // namespace
