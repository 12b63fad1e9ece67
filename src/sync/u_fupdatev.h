#pragma once

#include "sync/version_status.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QShowEvent;
class Tdm;

// The version window: the installed and the current version, the update
// offered when they differ, and the release-history page. It asks the web
// service once, at its first activation; each opening is a new window and
// asks again. Closing it stores nothing.
class TfUpdateV : public QDialog {
    Q_OBJECT

public:
    explicit TfUpdateV(Tdm& dm, QWidget* parent = nullptr);

    // Runs the query once: only while the caption is still the design's.
    void FormActivate();
    void load_infos();
    // Starts the updater and ends the program, whether it started or not.
    void btn_AtualizarClick();
    void btn_ver_histreleaseClick();
    void btn_CloseClick() { close(); }

    EstadoVersao estado() const { return m_estado; }

    QLabel* Label1; // status line
    QLabel* img_alert;
    QLabel* lbl_alert;
    QLabel* Label2; // "Versão instalada: "
    QLabel* Label4;
    QLabel* Label3; // "Versão atual:"
    QLabel* Label5;
    QPushButton* btn_Atualizar;
    QPushButton* btn_Close;
    QPushButton* btn_ver_histrelease;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void mostraAlerta();
    void aplica(const SituacaoVersao& situacao);

    Tdm& m_dm;
    EstadoVersao m_estado = EstadoVersao::Verificando;
};
