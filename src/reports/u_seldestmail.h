#pragma once

#include <QDialog>
#include <QStringList>

class MessageLine;
class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;

// The recipients of the e-mailed period export: the default recipient and
// the addresses added here, each ticked or not, and the copy address shown
// beneath. Addresses added are remembered in EMAIL_DEST and offered again.
// Results, read by the caller after it closes: confirmou and, with it,
// tickedAddresses().
class TfSelDestMail : public QDialog {
    Q_OBJECT

public:
    explicit TfSelDestMail(QWidget* owner = nullptr);

    bool confirmou = false;
    // Parallel to the items of lv_mails; element 0 is the default recipient.
    QStringList emails_dest;

    // The list with the default recipient alone, ticked, and the copy line.
    void setRecipients(const QString& defaultRecipient, const QString& copyAddress);
    // The ticked addresses, in list order.
    QStringList tickedAddresses() const;

    // Handlers, public so that a test drives what a user does.
    void loademails();
    void btn_incMailClick();
    void btn_ConfirmarClick();
    void lv_mailsSelectItem();

    QTreeWidget* lv_mails = nullptr;
    QLabel* lbl_CC = nullptr;
    QComboBox* ed_NovoMail = nullptr;
    QPushButton* btn_incMail = nullptr;
    QPushButton* btn_Confirmar = nullptr;
    QPushButton* btn_Cancelar = nullptr;
    QLabel* lbl_msg = nullptr;
    QTimer* Timer1 = nullptr;

    MessageLine* messageLine() const { return m_msg; }

private:
    void addTicked(const QString& address);

    MessageLine* m_msg = nullptr;
};
