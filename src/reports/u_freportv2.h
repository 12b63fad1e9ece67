#pragma once

#include "reports/period_report.h"
#include "reports/u_fparamrelm1.h"

#include <QDialog>

#include <functional>
#include <optional>

class MessageLine;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The report catalogue: the four reports and exports of the yard, the
// description of the selected one, "Process&ar" and, for the one export
// that may be e-mailed, "En&viar...". The routines post their results on the
// window's message line.
class TfReportV2 : public QDialog {
    Q_OBJECT

public:
    explicit TfReportV2(QWidget* owner = nullptr);

    // What the routines reach outside the window. The defaults are the real
    // ones; a test replaces them to answer the dialog and watch the rest.
    std::function<std::optional<ReportParameters>(QWidget* catalogue, const QString& caption)> askParameters;
    std::function<void(const PeriodReportData& data)> showPreview;
    std::function<void(const QString& path)> revealFile;
    std::function<bool()> temInternet;
    QString pastaDocumentos; // where the exports are written

    // Handlers, public so that a test drives what a user does.
    void grid1SelectItem();
    void btn_ProcessaClick();
    void btn_SendClick();
    void btn_AjudaClick();

    // The reports.
    void repXLSCLI001();
    void repXLSVEI001();
    void repXLSMOV001();
    void repRELMOV001();
    void sendRepXLSMOV001();
    // The period report to a PDF file without asking anything; whether the
    // file was written.
    bool criarep1pdf(const ClientIds& clients, const QString& fileName, const ReportPeriod& period);

    // The code of the selected row; empty when none is.
    QString selectedCode() const;

    QTreeWidget* grid1 = nullptr;
    QPlainTextEdit* DsRelatorio = nullptr;
    QToolButton* btn_Ajuda = nullptr;
    QLabel* lbl_msg = nullptr;
    QTimer* Timer1 = nullptr;
    QPushButton* btn_Send = nullptr;
    QPushButton* btn_Processa = nullptr;
    QPushButton* btn_close = nullptr;

    MessageLine* messageLine() const { return m_msg; }

private:
    void FormCreate();
    void showBoldError(const QString& text);
    void created(const QString& path);
    void excelFailed();
    void fileFailed(const QString& kind);

    MessageLine* m_msg = nullptr;
};

// The period report in a print preview, from which the operator prints.
void previewPeriodReport(QWidget* owner, const PeriodReportData& data);
