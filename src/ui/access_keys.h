#pragma once

#include <QObject>
#include <QString>

class QKeySequence;
class QWidget;

// Access keys that two things of one window share. Qt fires neither of them
// (it only moves the focus, or opens the menu on every other press); here
// the key does what the platform the program came from did, in this order:
//   1. a menu item's own shortcut (Alt+H of "Recuperar senha");
//   2. a visible, enabled button whose caption marks the key ("Acess&ar"),
//      or the buddy of a label that marks it;
//   3. the menu bar's menu that marks it ("&Arquivo"); that menu still opens
//      with Alt pressed and released, then its letter.
// Keys that nothing else shares keep Qt's own handling. The dialogs the
// window owns are served too: a key shared in a dialog does the dialog's
// thing, and nothing of the window behind it.
class AccessKeys : public QObject {
    Q_OBJECT

public:
    // Watches the shortcuts of one window and of the dialogs it owns for as
    // long as it lives.
    explicit AccessKeys(QWidget* window);
    ~AccessKeys() override;

    // Does what the shared key means in the window; false when nothing
    // visible there claims it.
    static bool activate(QWidget* window, const QKeySequence& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
};

// A stored text (a client's name, a plate) as the caption of a button, radio,
// check box or menu item, shown as it stands: every "&" doubled, so that
// none marks an access key ("Reformas & Cia").
QString literalCaption(const QString& text);
