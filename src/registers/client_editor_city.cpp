// The two aids of the client editor's address rows: the postal-code lookup
// that fills street, district and city, and the city chooser that offers
// the matching cities while a city is typed.
#include "registers/client_editor.h"

#include "core/u_dm.h"
#include "registers/cep_lookup.h"
#include "ui/hourglass.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>

void ClientEditor::fillEndeCEP(int n)
{
    if (n < 0 || n >= endes.size())
        return;
    HourglassGuard ampulheta;
    // The lookup writes the city edit: that must not start a city search.
    buscaCidadeLigada = false;
    // The street, district and city edits change only after the whole answer is in, so a failed
    // lookup leaves the row as it was.
    const CepResposta r = consultaCep(edit(QStringLiteral("ed_DS_CEP_"), n)->text());
    switch (r.estado) {
    case CepResposta::Estado::NaoEncontrado:
        edit(QStringLiteral("ed_DS_LOGRADOURO_"), n)->clear();
        edit(QStringLiteral("ed_DS_BAIRRO_"), n)->clear();
        edit(QStringLiteral("ed_ID_CIDADE_"), n)->clear();
        mostraCinza(QStringLiteral("CEP NÃO ENCONTRADO"));
        break;
    case CepResposta::Estado::Encontrado:
        if (r.logradouro.isEmpty()) {
            edit(QStringLiteral("ed_DS_LOGRADOURO_"), n)->clear();
        } else {
            edit(QStringLiteral("ed_DS_LOGRADOURO_"), n)->setText(r.logradouro);
            // Focus moves on to the number only when a street came back; with no street, focus
            // stays where it was so the street can be typed.
            edit(QStringLiteral("ed_DS_NRO_"), n)->setFocus();
        }
        edit(QStringLiteral("ed_DS_BAIRRO_"), n)->setText(r.bairro);
        edit(QStringLiteral("ed_ID_CIDADE_"), n)->setText(r.cidadeUf);
        break;
    case CepResposta::Estado::Falha:
        // Nothing of the row changes: the answer was read whole before any edit was written.
        mostraCinza(QStringLiteral("Não foi possível localizar o CEP."));
        break;
    }
    // A city search started by typing before the lookup may still be pending; stopping it here
    // keeps the looked-up city from being replaced by a chooser, and only then is the search
    // switched back on.
    Timer5->stop();
    buscaCidadeLigada = true;
}

void ClientEditor::changeCity(int n)
{
    // The row is recorded even while the search is off, so the next timer tick and tomaCidade work
    // on the last city edit that changed.
    linhaCidade = n;
    if (!buscaCidadeLigada)
        return;
    // Restarting on each change means the search runs only once typing pauses for the timer's
    // interval.
    Timer5->stop();
    Timer5->start();
}

void ClientEditor::Timer5Timer()
{
    Timer5->stop();
    QLineEdit* cidade = edit(QStringLiteral("ed_ID_CIDADE_"), linhaCidade);
    // No row control is found while linhaCidade is still -1, so nothing is searched.
    if (!cidade)
        return;
    const QString texto = cidade->text();
    if (!buscaCidadePossivel(texto)) {
        escondeEscolhaCidade();
        return;
    }
    HourglassGuard ampulheta;
    // The chooser reflects only the latest search: cidades is replaced whole, and tomaCidade
    // indexes into it.
    cidades = buscaCidades(*dm, texto);
    if (cidades.isEmpty()) {
        escondeEscolhaCidade();
        return;
    }
    mostraCidades();
}

void ClientEditor::mostraCidades()
{
    sg2->clearContents();
    sg2->setRowCount(static_cast<int>(cidades.size()));
    for (int i = 0; i < cidades.size(); ++i) {
        sg2->setItem(i, 0, new QTableWidgetItem(cidades[i].DS_CIDADE.trimmed()));
        sg2->setItem(i, 1, new QTableWidgetItem(cidades[i].DS_ESTADO.trimmed()));
    }
    // The first city is selected so Enter takes it at once.
    sg2->setCurrentCell(0, 0);
    // Just under the city edit of the row, at the chooser's own left.
    QLineEdit* cidade = edit(QStringLiteral("ed_ID_CIDADE_"), linhaCidade);
    const QPoint abaixo = cidade->mapTo(this, QPoint(0, cidade->height() + 1));
    // The chooser always sits at x 160 of the editor, with y taken from the row's city edit mapped
    // into editor coordinates.
    pnChooseCity->move(160, abaixo.y());
    pnChooseCity->raise();
    pnChooseCity->show();
}

void ClientEditor::escondeEscolhaCidade()
{
    if (pnChooseCity->isVisible())
        pnChooseCity->hide();
}

bool ClientEditor::cityKD(int key)
{
    if (!pnChooseCity->isVisible() || (key != Qt::Key_Up && key != Qt::Key_Down))
        return false;
    // With no current row (-1) the move counts from row 0. With 3 rows, Down on row 2 gives
    // qBound(0, 3, 2) = 2, so the selection stops at the ends.
    const int atual = qMax(0, sg2->currentRow());
    const int nova = qBound(0, atual + (key == Qt::Key_Up ? -1 : 1), sg2->rowCount() - 1);
    sg2->setCurrentCell(nova, 0);
    return true;
}

bool ClientEditor::cityKP(int key)
{
    if (!pnChooseCity->isVisible() || (key != Qt::Key_Return && key != Qt::Key_Enter))
        return false;
    // A current row of -1 is ignored by tomaCidade's bounds check, but the key is still used.
    tomaCidade(sg2->currentRow());
    return true;
}

void ClientEditor::sg2DblClick(int linha)
{
    tomaCidade(linha);
}

void ClientEditor::tomaCidade(int linha)
{
    if (linha < 0 || linha >= cidades.size())
        return;
    edit(QStringLiteral("ed_ID_CIDADE_"), linhaCidade)
        ->setText(cidades[linha].DS_CIDADE.trimmed() + u'/' + cidades[linha].DS_ESTADO.trimmed());
    edit(QStringLiteral("ed_DS_MARCADOR_ENDE_"), linhaCidade)->setFocus();
    // The city edit just changed and restarted the search.
    Timer5->stop();
    escondeEscolhaCidade();
}

void ClientEditor::entraireCampo()
{
    escondeEscolhaCidade();
}

bool ClientEditor::eventFilter(QObject* watched, QEvent* event)
{
    // Focus entering any control but the chooser's grid hides the chooser; the grid is left out so
    // a double click can still pick a city. Returning false lets the focus change go ahead.
    if (event->type() == QEvent::FocusIn && watched != sg2) {
        entraireCampo();
        return false;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        if (watched == sgV) {
            if (tecla->key() == Qt::Key_Delete) {
                runGuarded([this] { sgVKeyDown(Qt::Key_Delete); });
                return true;
            }
            return false;
        }
        // Only tagged city edits get the chooser keys, and those keys are used only while the
        // chooser shows; everything else goes to the base filter.
        if (watched->property("tag").isValid() && watched->objectName().startsWith(QStringLiteral("ed_ID_CIDADE_"))) {
            if (cityKD(tecla->key()) || cityKP(tecla->key()))
                return true;
        }
    }
    return RecordEditor::eventFilter(watched, event);
}
