#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class Tdm;

// The about box: the installed version, the company and unit the
// installation belongs to, the station's name, and a way to the
// release-history page. Read-only; its texts are read once, at creation.
class TfAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfAbout(Tdm& dm, QWidget* parent = nullptr);

    QLabel* lbl_versao;
    QLabel* lbl_id_licenciada;
    QLabel* lbl_licenciada;
    QLabel* lbl_id_unidade;
    QLabel* lbl_unidade;
    QLabel* lbl_estacao;
    QPushButton* btn_historico;
    QPushButton* btn_Close;

private:
    void FormCreate(Tdm& dm);
};
