#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

class QPrinter;
class Tdm;

// The waste transport manifest (MTR): an A4 form with the generator (the
// client), the load lines, the transporter and the destination (the yard).

struct LinhaMtr {
    QString descricao;
    QString quantidade; // "#,##0.0"; empty on the blank lines
    bool mostraQuantidade = false;
};

struct MtrDados {
    QString numero, cliente, cpfCliente, enderecoRetirada, data;
    QString placa, tipoVeiculo, tamanhoVeiculo;
    QString nomeDestinatario, cpfDestinatario, enderecoDestinatario;
    QList<LinhaMtr> linhas;      // the classes, then blank lines up to 19 (at least one)
    QByteArray logo, assinatura; // image files as stored; empty when none
    QString arquivoPdf;          // the PDF file name, without folder or extension
};

inline constexpr int kLinhasMtr = 19;

MtrDados montaMtr(Tdm& dm, qint64 idMovimento);

// "MTR_" + number + "_" + the client's name, blanks as "_", without accents,
// keeping only letters, digits, "_" and "-".
QString nomeArquivoMtr(qint64 idMovimento, const QString& cliente);

// The name to give the printed document. The print dialog proposes it, with
// ".pdf", as the PDF file in the working folder when that lies in the home
// folder, else in the home folder; a manifest printed to a file before keeps
// its file, this one gets the next free name (freeFileName).
QString nomeDocumentoMtr(const QString& arquivoPdf);

void configuraPaginaMtr(QPrinter& printer);
void imprimeMtr(QPrinter& printer, const MtrDados& mtr);
bool gravaMtrPdf(const MtrDados& mtr, const QString& path);

inline constexpr char kTituloMtr[] = "MTR - Manifesto de Transporte de Residuos";
