#pragma once

#include <functional>

class MessageLine;
class QDialog;
class QLabel;
class QPushButton;
class QTimer;
class QToolButton;

// The foot every dialog of a new entry carries, named as the windows name
// it: "Cancela&r" (btn_close) that closes the dialog unanswered and is never
// the default button, the message line (lbl_msg and its Timer1; when it goes
// back to rest the pointer is the default one again) and, when the dialog
// has a help handler, the help button (btn_Ajuda). The dialog lays them out.
struct EntryDialogFoot {
    QPushButton* btn_close = nullptr;
    QToolButton* btn_Ajuda = nullptr; // null without a help handler
    QLabel* lbl_msg = nullptr;
    QTimer* Timer1 = nullptr;
    MessageLine* line = nullptr;
};

enum class MessageFont { Plain, Bold };

EntryDialogFoot makeEntryDialogFoot(QDialog* dialog, MessageFont font, const std::function<void()>& help = {});
