#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

class Tdm;

// What the yard panel of the main window shows, read from the database:
// the vehicles in the yard and the movements that entered today and left,
// neither deleted, and the ten finished movements with the latest exits.

// A yard button's movement and vehicle.
struct dadosveicsp {
    qint64 idMovimento = 0; // ID_MOVTOCAR_L
    qint64 idVeiculo = 0;   // ID_VEICULOCLI
};

// A row of the last-ten grid.
struct dados_sg1 {
    qint64 idMovimento = 0;
    int opStatus = 0;   // 0: deleted
    int opChangedL = 0; // 1: waiting for its upload
    QString cor;        // the row's text colour, six hex digits
};

struct YardButton {
    dadosveicsp ids;
    QString placa;
};

struct LastMovement {
    dados_sg1 registro;
    QString id;      // "000000"
    QString saida;   // "dd/mm hh:nn"
    QString placa;   // trimmed
    QString cliente; // trimmed
};

struct YardSnapshot {
    QList<YardButton> noPatio;     // in the yard, oldest movement first
    QList<YardButton> saidasHoje;  // entered today and left, latest exit first
    QList<LastMovement> ultimas;   // at most ten, latest exit first, deleted ones included
};

// The three statements of the yard panel, in one connection bracket.
YardSnapshot carrega_patio(Tdm& dm);

// The statements as they run (the benchmark runs them bare). Today's exits
// take the station's date as :HOJE.
QString sqlNoPatio();
QString sqlSaidasHoje();
QString sqlUltimas();

// The full resynchronisation's preparation: the download watermark goes
// back to its start and the station's pending steps are dropped, so the
// next run plans and downloads everything again.
void prepara_sincronismo_completo(Tdm& dm, int idUnidadeEstacao);
