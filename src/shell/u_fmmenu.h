#pragma once

#include "shell/fmmenu_yard.h"
#include "ui/opener.h"

#include <QList>
#include <QMainWindow>
#include <QStringList>

#include <functional>
#include <optional>

class MessageLine;
class PanelStatusBar;
class QDialog;
class QAction;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QTableWidget;
class QTimer;
class QToolButton;
class QWidget;

// The main window. It shows one of three screens by estado_tela: the
// first-run panel of a station without identity (0), the login panel (1) and
// the yard (2): the vehicles in the yard, the movements closed today, the ten
// latest finished movements, toolbars and the logged-in menu. Its status bar
// shows the version, the unit, the station, the user, the synchronisation
// and its progress. Every other window is opened from here, modally, through
// the opener table.
class TfMMenu : public QMainWindow {
    Q_OBJECT

public:
    // Creates the window and runs FormCreate.
    explicit TfMMenu(QWidget* parent = nullptr);
    // Saves the geometry (grava_coordenadas).
    ~TfMMenu() override;

    // Screens.
    void refresha_tela_inicial();
    void resiza_pnLogin();
    void grava_coordenadas();
    void tmr_refreshaireTimer();
    void tmr_focaireTimer();

    // First run.
    void btn_IniciarClick();

    // Login.
    void btn_AcessarClick();
    void ed_DS_EMAILKeyUp();
    void logaire_usr();
    void logaire_dispositivo();
    void mnu_stt_recuperarsenhaClick();

    // Yard panel and grid.
    void refresha_ti(int linha);
    void abreMov(int tag);
    void abreMovOut(int tag);
    void sg1DblClick();

    // Synchronisation: the F5 handler, the one entry point of a run.
    void mnu_log_refresharClick();
    bool mm_refreshaWeb();

    // Status bar.
    void StatusBar1DblClick(int x);
    void Timer1_sb_pn4_rstTimer();

    // Openers.
    void mnu_cad_cliClick() { abreLista(QlxWindow::Clientes); }
    void mnu_cad_veiClick() { abreLista(QlxWindow::Veiculos); }
    void mnu_cad_servClick() { abreLista(QlxWindow::Servicos); }
    void mnu_cad_classcargsClick() { abreLista(QlxWindow::ClassesCarga); }
    void mnu_show_utClick() { abreLista(QlxWindow::UltimosLancamentos); }
    void mnu_tools_repClick() { abreLista(QlxWindow::Relatorios); }
    void mnu_tools_configClick(int pagina);
    void mnu_hlp_aboClick();
    void mnu_hlp_atuClick();
    void mnu_log_logatuClick();
    void mnu_log_novaentradaClick();

    // Exit.
    void mnu_log_getOutClick();
    void gera_backup();
    // The program was told to end from outside (a terminate signal): the
    // window closes as through its close box (a logged user's backup
    // included) and the program ends, whatever the screen. Told again while
    // that close still runs, every loop ends at once.
    void closeOnRequest();
    // A close asked for while a run was under way waits for the run, which
    // stops at its next step boundary; true from that request on.
    bool fechamentoAdiado() const { return m_fechamentoAdiado; }

    // The Ctrl key, as the window sees it (the status bar's full resync).
    void FormKeyDown(int key);
    void FormKeyUp(int key);
    void FormActivate();
    bool ctrlHeld() const { return m_ctrlHeld; }

    MessageLine* messageLine() const { return m_msg; }

    // The run's position (the step being run) and total; status panel 5
    // draws the steps finished (feitos_sync) of the total.
    int passo_sync = 0;
    int total_sync = 0;
    int feitos_sync = 0;

    // The yard arrays of the last rebuild.
    const QList<dadosveicsp>& noPatio() const { return m_noPatio; }
    const QList<dadosveicsp>& saidasHoje() const { return m_saidasHoje; }
    const QList<dados_sg1>& registrosSg1() const { return m_sg1; }

    // Components, named as in the window design.
    QFrame* pn_First;
    QGroupBox* GroupBox1;
    QLineEdit* ed_HOST;
    QLineEdit* ed_DATABASEFILE;
    QPushButton* btn_Iniciar;

    QFrame* pn_Signin;
    QLineEdit* ed_DS_EMAIL;
    QLineEdit* ed_DS_SENHA;
    QPushButton* btn_Acessar;
    QToolButton* btn_recuperarsenha;

    QFrame* pn_tb_left;
    QFrame* pn_top_central;
    QFrame* pn_tb_top_right;
    QToolButton* btn_novaentrada;
    QToolButton* btn_veiculos;
    QToolButton* btn_clientes;
    QToolButton* btn_classcargs;
    QToolButton* btn_servicos;

    QFrame* pn_Cars;
    QScrollArea* ScrollBox1;
    QWidget* ToolBar3;
    QScrollArea* ScrollBox2;
    QWidget* ToolBar4;

    QFrame* pn_lastmovs;
    QWidget* ToolBar5;
    QToolButton* btn_todas;
    QTableWidget* sg1;

    QFrame* pn_Bottom;
    QLabel* lbl_msg;
    PanelStatusBar* StatusBar1;

    QMenuBar* mnu_first;
    QMenuBar* mnu_start;
    QMenuBar* mnu_logado;

    QTimer* Timer1;
    QTimer* tmr_refreshaire;
    QTimer* tmr_focaire;
    QTimer* Timer1_sb_pn4_rst;

signals:
    // The program is to end with this exit code (the main program ends its loop).
    void terminateRequested(int exitCode);

protected:
    // FormCloseQuery.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void buildPanels();
    void buildMenus();
    void buildStatusBar();
    void mostra_login();
    void mostra_menu(QMenuBar* menu);
    void atualiza_disponiveis();
    void verifica_versao_inicio(int idUnidadeEstacao, int firstSync);
    void abreMovimento(qint64 idMovimento, int linhaGrade);
    // The last-ten grid's columns fitted to the client names it shows, and
    // its panel to the grid.
    void ajustaColunasUltimas(const QStringList& nomes);
    void abreLista(QlxWindow janela);
    // Makes a registered window under the hourglass, lets `prepara` set its
    // caption, icon and place, runs its load routine (when given a request),
    // clears its result flag and shows it modally; its result flag, or
    // nothing when the window does not exist yet.
    std::optional<bool> abreModal(QlxWindow janela, const std::optional<OpenRequest>& carga,
                                  const std::function<void(QDialog*)>& prepara);
    // The yard's buttons shown for the vehicles read, and their ids kept
    // for the clicks.
    void mostraBotoesPatio(const QList<YardButton>& noPatio, const QList<YardButton>& saidasHoje);
    // The buttons of one bar made to show `veiculos` in order (see the definition).
    void ajustaBotoes(QList<QToolButton*>& botoes, const QList<YardButton>& veiculos,
                      const std::function<QToolButton*(int)>& novoBotao);
    QToolButton* novoBotaoPatio(QWidget* bar, const QString& name, int n, int icon);
    void mostraUltimas(const QList<LastMovement>& ultimas, int linha);
    void encerra(int exitCode);
    // The close that waited for a run, once the run has stopped.
    void fechaAposSincronizacao();
    QAction* action(const char* name) const;

    MessageLine* m_msg;
    QWidget* m_menuHost;
    QList<dadosveicsp> m_noPatio;
    QList<dadosveicsp> m_saidasHoje;
    QList<dados_sg1> m_sg1;
    // The yard's buttons, one a vehicle, in the order of their bars.
    QList<QToolButton*> m_botoesNoPatio;
    QList<QToolButton*> m_botoesSaidasHoje;
    bool m_ctrlHeld = false;
    bool m_emailInserted = false;
    bool m_atualizarVersao = false;
    bool m_syncEmAndamento = false;
    bool m_closing = false;
    bool m_closeRequested = false;
    bool m_fechamentoAdiado = false;
};

// The one main window.
extern TfMMenu* fMMenu;
