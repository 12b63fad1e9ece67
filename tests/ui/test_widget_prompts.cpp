/*
 * Checks the warning prompt of widgetPrompts: a zero-delay timer, fired once the modal box is
 * open, reads the box's icon, title, texts, informative label format and default button, then
 * answers with a key. Both Esc and Enter on the default are run, and each must give false; the
 * carriage return in the text must arrive as a line break.
 */
#include "ui/widget_prompts.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A warning carries its main instruction over its text, both plain text; No
// is the default and Esc answers it, as a task dialog with Yes and No does.
TEST(WidgetPrompts, AWarningShowsItsInstructionOverItsTextAndNoIsTheDefault)
{
    // Both keys must leave the box answering No.
    struct Case {
        const char* name;
        Qt::Key key;
    };
    const Case cases[] = {{"Esc", Qt::Key_Escape}, {"Enter on the default button", Qt::Key_Return}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled by the timer while the box is open, and read after askWarning returns.
        struct {
            QMessageBox::Icon icon = QMessageBox::NoIcon;
            QString title;
            QString text;
            QString informative;
            bool plainInformative = false;
            bool noIsDefault = false;
        } seen;
        QTimer::singleShot(0, [&seen, &c] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seen.icon = box->icon();
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.informative = box->informativeText();
            // The informative label is found by the object name Qt's message box gives it; plain
            // text format keeps the <b> tags visible as written.
            const auto* informative = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
            seen.plainInformative = informative && informative->textFormat() == Qt::PlainText;
            seen.noIsDefault = box->defaultButton() && box->defaultButton() == box->button(QMessageBox::No);
            QTest::keyClick(box, c.key);
        });
        const bool yes = widgetPrompts().askWarning(QStringLiteral("ERRO AO ATUALIZAR"),
                                                    QStringLiteral("Versão desatualizada"),
                                                    QStringLiteral("Primeira linha.\rSegunda <b>linha</b>."));
        EXPECT_FALSE(yes);
        EXPECT_EQ(seen.icon, QMessageBox::Warning);
        EXPECT_EQ(seen.title, QStringLiteral("ERRO AO ATUALIZAR"));
        EXPECT_EQ(seen.text, QStringLiteral("Versão desatualizada"));
        // The carriage return in the text comes back as a line feed.
        EXPECT_EQ(seen.informative, QStringLiteral("Primeira linha.\nSegunda <b>linha</b>."));
        EXPECT_TRUE(seen.plainInformative);
        EXPECT_TRUE(seen.noIsDefault);
    }
}

} // namespace
