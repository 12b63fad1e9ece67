// Qt's own dialogs and buttons speak Portuguese (Brazil): the program loads
// Qt's translations at start, as every test executable does.
#include "support/modal_hands.h"
#include "ui/widget_prompts.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Texts of every push button under w, sorted so the order in which Qt creates them does not
// matter; the ampersands mark the shortcut letters.
QStringList buttonTexts(QWidget* w)
{
    QStringList texts;
    for (const QPushButton* b : w->findChildren<QPushButton*>())
        texts.append(b->text());
    texts.sort();
    return texts;
}

TEST(StandardDialogs, QuestionAndInputBoxButtonsArePortuguese)
{
    QStringList pergunta;
    QStringList entrada;
    // One handler, under an empty name, meets both windows this test opens, the question box and
    // the input dialog, told apart by type.
    ModalHands maos({{QString(), [&](QWidget* w) {
                          if (auto* box = qobject_cast<QMessageBox*>(w)) {
                              pergunta = buttonTexts(box);
                              // Answering No makes askYesNo return false.
                              box->button(QMessageBox::No)->click();
                          } else {
                              entrada = buttonTexts(w);
                              // Cancelling leaves inputBox with no value.
                              w->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
                          }
                      }}});
    EXPECT_FALSE(widgetPrompts().askYesNo(QStringLiteral("RETIRAR MULTA"), QStringLiteral("Deseja retirar a multa?")));
    EXPECT_EQ(pergunta, (QStringList{QStringLiteral("&Não"), QStringLiteral("&Sim")}));
    EXPECT_FALSE(widgetPrompts().inputBox(QStringLiteral("PESO"), QStringLiteral("Peso:"), QString()).has_value());
    EXPECT_EQ(entrada, (QStringList{QStringLiteral("Cancelar"), QStringLiteral("OK")}));
}

TEST(StandardDialogs, PrintPreviewIsPortuguese)
{
    QString titulo;
    QStringList acoes;
    ModalHands maos({{QString(), [&](QWidget* w) {
                          // Title and action texts are read before closing, and the close is what
                          // ends exec below.
                          titulo = w->windowTitle();
                          for (const QAction* a : w->findChildren<QAction*>())
                              acoes.append(a->text());
                          w->close();
                      }}});
    QPrinter printer;
    QPrintPreviewDialog preview(&printer);
    preview.exec();
    EXPECT_EQ(titulo, QStringLiteral("Visualizar impressão"));
    // Only three of the preview's actions are checked; on failure the whole list is printed,
    // joined by bars.
    for (const char* acao : {"Imprimir", "Primeira página", "Próxima página"})
        EXPECT_TRUE(acoes.contains(QString::fromUtf8(acao))) << acao << ": " << acoes.join(u'|').toStdString();
}

} // namespace
