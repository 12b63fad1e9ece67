#pragma once

#include <QDialog>

// The new-entry wizard: plate search, client confirmation, quantity and
// service, one dialog after the other, each placed from the main window;
// cancelling any of them ends it with nothing written. Then the movement
// is written in one transaction and opened in the movement window.
//
// The window table runs it as a dialog: exec() runs the whole sequence and
// the result tells whether a movement was created (the main window then
// rebuilds its yard).
class AssistenteNovaEntrada : public QDialog {
    Q_OBJECT

public:
    explicit AssistenteNovaEntrada(QWidget* principal);

    int exec() override;

    bool criou = false;      // a movement was written
    int id_movimento = 0;    // the new movement

private:
    // Each step: 0 (or false) when the operator cancelled.
    int pedePlaca();
    int pedeCliente(int idVeiculo);
    double pedeQuantidade(int idVeiculo, int idCliFor);
    int pedeServico(int idCliFor, int idVeiculo, double quantidade);
    void abreMovimento(int id);
    QPoint canto(int topo) const;

    QWidget* m_principal;
};
