#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QTimer;

// The message line of a window: its label (or panel) lbl_msg and its one-shot
// timer Timer1. A message sets the text, red for an error or blue for a
// success, never bold, shows the line and restarts the timer (4000 ms, Timings::messageLineMs), so the
// latest message always gets its full time; when several checks fail in one
// action, each overwrites the text and the last one stays. When the timer
// fires the line is emptied and hidden, or, in a window that has a standing
// notice (an editor off line), the notice comes back instead. The line keeps
// its room while hidden and never takes room from its neighbours, so no
// control of the window moves when a message comes or goes.
class MessageLine : public QObject {
    Q_OBJECT

public:
    // Colour values as the window designs give them: red 0000FF and blue
    // FF0000 in blue-green-red order.
    static QColor errorColor() { return QColor(0xff, 0x00, 0x00); }
    static QColor successColor() { return QColor(0x00, 0x00, 0xff); }

    // The label shows plain text only: messages may carry what a peer said.
    // The timer becomes single-shot with the message line's interval.
    MessageLine(QLabel* label, QTimer* timer, QObject* parent = nullptr);

    void showError(const QString& text) { show(text, errorColor()); }
    void showSuccess(const QString& text) { show(text, successColor()); }
    void show(const QString& text, const QColor& color);

    // Empties and hides the line now (or shows the standing notice), as the
    // timer does when it fires.
    void clear();

    // The line is at least as wide as the widest of the window's own
    // messages, and so is the window: each is read whole on one line.
    void keepRoomFor(const QStringList& messages);
    // The line wraps a message longer than itself over up to `lines` lines
    // and keeps the height of those lines whether it shows one or not, so
    // that a long message is read whole and nothing around it moves.
    void wrapOver(int lines);

    void setStandingNotice(const QString& text, const QColor& color);
    void clearStandingNotice();

    QLabel* label() const { return m_label; }
    QTimer* timer() const { return m_timer; }
    QString text() const;
    QColor color() const;
    bool isShown() const;

signals:
    // The timer fired and the line went back to rest.
    void expired();

private:
    void apply(const QString& text, const QColor& color);
    void onTimeout();

    QLabel* m_label;
    QTimer* m_timer;
    QString m_notice;
    QColor m_noticeColor;
};

// Runs a handler of a window whose failures belong on its message line: an
// exception it raises (a database error, say) does not cross the event loop
// but shows there in red.
void runShowingErrorsOn(MessageLine& line, const std::function<void()>& handler);
