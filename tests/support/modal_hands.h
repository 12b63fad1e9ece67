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
// test and is closed. The step runs on a timeout of its own, never inside the
// hands' watching timer: Qt does not fire a timer again while its own timeout
// is still being handled, so a window opened from there (by the step, or by
// an event the picture's processEvents() lets through) would wait for the
// hands forever. Once a step gave up with a fatal failure, every window met
// is closed, so that the test ends instead of hanging.
class ModalHands : public QObject {
public:
    using Passo = std::function<void(QWidget*)>;

    explicit ModalHands(std::map<QString, Passo> passos);

    QStringList vistos;               // the windows met, in order
    std::map<QString, QPixmap> fotos; // by object name

private:
    void age();
    void atende(QWidget* w, const QString& nome);

    std::map<QString, Passo> m_passos;
    QTimer m_timer;
};
