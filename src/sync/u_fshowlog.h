#pragma once

#include "sync/update_log.h"

#include <QDialog>
#include <QList>

class QListWidget;
class QPlainTextEdit;
class QPushButton;
class Tdm;

// The update-log viewer: the last synchronisation runs on the left, the
// selected run's log on the right. Read-only.
class TfShowLog : public QDialog {
    Q_OBJECT

public:
    explicit TfShowLog(Tdm& dm, QWidget* parent = nullptr);

    // Lists the runs afresh and selects the newest.
    void load_logs();
    void lb1SelectionChange();

    QListWidget* lb1;
    QPlainTextEdit* Memo1;
    QPushButton* btn_Close;

private:
    Tdm& m_dm;
    QList<dadosLog> m_logs; // one per list entry, in the list's order
};
