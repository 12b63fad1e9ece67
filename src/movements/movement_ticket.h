#pragma once

#include <QList>
#include <QPair>
#include <QString>

class QPainter;
class QPrinter;
class Tdm;

// The 80 mm movement ticket: what the window knows at print time, the
// texts read from the database, and its drawing on a printer, a preview or
// a PDF file.

struct LinhaRecebimento {
    QString rotulo;
    QString valor;
    bool negrito = false;
};

// What the movement window hands the ticket from its controls.
struct CupomJanela {
    bool mostraValores = true;
    QList<QPair<QString, QString>> recebimentos; // payment form name, typed value
    qint64 vlRecebido = 0;                       // cents
    qint64 vlTroco = 0;
    bool multa = false;
    qint64 vlMulta = 0;
    QString dsMulta;
    qint64 vlReceber = 0;
    bool lancaSaida = false;
    bool printarPeso = true;
    bool printarClasses = false; // [Parametros] OP_PRINTAR_CLASS is exactly "1"
    QString pesoLiquido;         // the net weight label's caption
    double pesoEntrada = 0;
    double pesoSaida = 0;
};

struct CupomDados {
    QString numero, tipoServico, data, horaEntrada, horaSaida;
    bool mostraPesos = false;
    QString pesoEntrada, pesoSaida, pesoLiquido;
    bool mostraComposicao = false;
    QList<QPair<QString, QString>> composicao; // class, " %" share
    QString rotuloNome, nome, rotuloDocumento, documento, placa, motorista;
    QString servico, valorServico;
    bool mostraMulta = false;
    QString valorMulta, descricaoMulta;
    bool mostraTotal = false;
    QString valorTotal;
    bool mostraRecebimentos = false;
    QList<LinhaRecebimento> recebimentos; // the first row's line included
    QString endereco;
    QString firma, cnpjFirma, foneFirma;
};

// Reads the movement and the yard firm in one bracket and fills the ticket.
CupomDados montaCupom(Tdm& dm, qint64 idMovimento, const CupomJanela& janela);

// Lays the ticket out on the printer's page (80 × 400 mm). False when its
// painter would not begin or end; whether a queue took the job is the print
// system's to say (PrintQueue).
bool imprimeCupom(QPrinter& printer, const CupomDados& cupom);
void configuraPaginaCupom(QPrinter& printer);
bool gravaCupomPdf(const CupomDados& cupom, const QString& path);

// The ticket printer named in the station's INI file, matched exactly
// among the installed printers; "Visualizar na tela" previews.
inline constexpr char kVisualizarNaTela[] = "Visualizar na tela";
bool impressoraInstalada(const QString& nome);
