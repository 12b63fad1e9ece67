#pragma once

#include "registers/textos_guardados.h"

#include <QColor>
#include <QDialog>
#include <QPointer>
#include <QString>

class MessageLine;
class QAbstractButton;
class QLabel;
class QTimer;
class QToolButton;

// What every register editor shares. The opener sets txt_json_reg (the
// record document; empty for a new record) and id_registro (0 for a new
// record), calls load_info, clears gravou and shows the editor modally;
// afterwards gravou tells whether a store succeeded and id_registro holds
// the web id the service gave the record.
//
// An editor opened from a local document is read-only and keeps the
// standing notice "MODO OFF-LINE (somente leitura)." in orange on its
// message line; every transient message (red) gives way to it again after
// 4000 ms.
class RecordEditor : public QDialog {
    Q_OBJECT

public:
    explicit RecordEditor(QWidget* owner = nullptr);
    ~RecordEditor() override;

    QString txt_json_reg;
    int id_registro = 0;
    int modo_tela = 0; // the vehicle and client editors' side panel
    bool gravou = false;

    // Fills the editor from txt_json_reg; an empty document loads nothing.
    virtual void load_info() = 0;

    static QColor corAviso() { return QColor(255, 128, 64); }
    static QString textoOffLine() { return QStringLiteral("MODO OFF-LINE (somente leitura)."); }

    QString avisoPermanente() const { return m_aviso; }
    MessageLine* messageLine() const { return m_msg; }

    void btn_AjudaClick();
    void btn_closeClick();

    QLabel* lbl_msg = nullptr;
    QTimer* Timer1 = nullptr;
    QToolButton* btn_Ajuda = nullptr;

    // The record's id as the editors show it: six digits, blank for a new record.
    static QString textoId(int id);

protected:
    // The id label of an editor: teal and bold.
    static QLabel* criaRotuloId(QWidget* parent);
    // The standing notice: the off-line text in a read-only editor, else none.
    void defineSomenteLeitura(bool somenteLeitura);
    // A transient message in red: the standing notice comes back 4000 ms later.
    void mostraErro(const QString& texto);
    // The same in bold, as the vehicle and service editors show their failures.
    void mostraErroNegrito(const QString& texto);

    // The column of the station's database that keeps an edit's text: the
    // edit takes at most what it holds (TextosGuardados::liga).
    void guardaNaColuna(QWidget* edit, const char* tabela, const char* coluna, const QString& nome = {},
                        int limiteMenor = 0);
    // Before a store sends anything: whether a stored text shown is one the
    // station's database could not hold as it stands; if so the refusal,
    // naming the field, shows as the editor shows its failures (in capitals,
    // in bold) and the focus goes to the field.
    bool recusaTextoQueNaoCabe(bool maiusculas, bool negrito);

    MessageLine* m_msg = nullptr;

private:
    QString m_aviso;
    TextosGuardados m_textos;
};

// The store button disabled for the length of a store and enabled again
// when the store ends, whatever ended it: a refusal, an error box or an
// exception. A store that succeeded closes the editor anyway.
class BotaoDuranteGravacao {
public:
    explicit BotaoDuranteGravacao(QAbstractButton* botao);
    ~BotaoDuranteGravacao();
    BotaoDuranteGravacao(const BotaoDuranteGravacao&) = delete;
    BotaoDuranteGravacao& operator=(const BotaoDuranteGravacao&) = delete;

private:
    QPointer<QAbstractButton> m_botao;
    bool m_estava;
};
