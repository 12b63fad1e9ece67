#pragma once

#include "reports/report_period.h"

#include <QDialog>

#include <optional>

class DateEdit;
class MessageLine;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTimer;

// The period and client dialog of the movement reports. Results, read by the
// caller after it closes: confirmou, the two dates in ed_dataInicial and
// ed_dataFinal, and lista_clis, the chosen clients in the order they were
// added (empty: every client).
class TfParamRelM1 : public QDialog {
    Q_OBJECT

public:
    explicit TfParamRelM1(QWidget* owner = nullptr);

    bool confirmou = false;
    ClientIds lista_clis;

    // Handlers, public so that a test drives what a user does.
    void chanja();
    void btn_addcliClick();
    void load_clis();
    void btn_GravaCliClick();

    DateEdit* ed_dataInicial = nullptr;
    DateEdit* ed_dataFinal = nullptr;
    QRadioButton* rb_all = nullptr;
    QRadioButton* rb_filter = nullptr;
    QListWidget* lb_clis = nullptr;
    QPushButton* btn_addcli = nullptr;
    QPushButton* btn_GravaCli = nullptr;
    QPushButton* btn_Cancela = nullptr;
    QLabel* lbl_msg = nullptr;
    QTimer* Timer1 = nullptr;

    MessageLine* messageLine() const { return m_msg; }

private:
    void FormCreate();
    void showBoldError(const QString& text);

    MessageLine* m_msg = nullptr;
};

// What a confirmed dialog gives its caller.
struct ReportParameters {
    ReportPeriod period;
    ClientIds clients;
};

// The caller's side, as every movement report uses it: the dialog owned by
// the catalogue, captioned, beside the catalogue, 298 x 277, both dates today;
// nothing when it was cancelled.
std::optional<ReportParameters> askReportParameters(QWidget* catalogue, const QString& caption);
