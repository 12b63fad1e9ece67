/*
 * Creates the foot widgets of a new-entry dialog as children of the dialog, so the dialog owns
 * them. It wires the close button to reject(), the optional help button to its handler, and the
 * message line's expiry to restoring the default cursor.
 */
#include "movements/entry_dialog_foot.h"

#include "ui/hourglass.h"
#include "ui/icons.h"
#include "ui/message_line.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {
constexpr int kIconeCancelar = 94;
constexpr int kIconeAjuda = 43;
} // namespace

EntryDialogFoot makeEntryDialogFoot(QDialog* dialog, MessageFont font, const std::function<void()>& help)
{
    EntryDialogFoot foot;
    foot.btn_close = new QPushButton(Icons::general(kIconeCancelar), QStringLiteral("Cancela&r"), dialog);
    foot.btn_close->setObjectName(QStringLiteral("btn_close"));
    // Kept off so the button never becomes the default on focus, and Enter does not cancel the
    // dialog.
    foot.btn_close->setAutoDefault(false);
    QObject::connect(foot.btn_close, &QPushButton::clicked, dialog, &QDialog::reject);
    if (help) {
        foot.btn_Ajuda = new QToolButton(dialog);
        foot.btn_Ajuda->setObjectName(QStringLiteral("btn_Ajuda"));
        foot.btn_Ajuda->setIcon(Icons::general(kIconeAjuda));
        // The dialog is the connection's context, so the handler is no longer called once the
        // dialog is destroyed.
        QObject::connect(foot.btn_Ajuda, &QToolButton::clicked, dialog, help);
    }
    foot.lbl_msg = new QLabel(dialog);
    foot.lbl_msg->setObjectName(QStringLiteral("lbl_msg"));
    if (font == MessageFont::Bold) {
        QFont negrito = foot.lbl_msg->font();
        negrito.setBold(true);
        foot.lbl_msg->setFont(negrito);
    }
    foot.Timer1 = new QTimer(dialog);
    foot.Timer1->setObjectName(QStringLiteral("Timer1"));
    foot.line = new MessageLine(foot.lbl_msg, foot.Timer1, dialog);
    QObject::connect(foot.line, &MessageLine::expired, dialog, [] { restoreDefaultCursor(); });
    return foot;
}
