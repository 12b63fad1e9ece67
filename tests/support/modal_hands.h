#pragma once

#include <QObject>
#include <QPixmap>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>

// A user's hands for a routine that opens modal windows: each one, when it
// is shown, is answered by the step named after its object name and, when it
// is still open after the step, pictured. A window without a step fails the
// test and is closed.
class ModalHands : public QObject {
public:
    using Passo = std::function<void(QWidget*)>;

    explicit ModalHands(std::map<QString, Passo> passos);

    QStringList vistos;               // the windows met, in order
    std::map<QString, QPixmap> fotos; // by object name

private:
    void age();

    std::map<QString, Passo> m_passos;
    QTimer m_timer;
};
