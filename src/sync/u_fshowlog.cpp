/*
 * Builds the log viewer and fills it on demand: load_logs reads the runs through le_logs into
 * m_logs and lists their captions. Selecting a row makes lb1SelectionChange show that run's text
 * from m_logs at the same index.
 */
#include "sync/u_fshowlog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// A title bar with only the title, without the usual window buttons; btn_Close closes it.
TfShowLog::TfShowLog(Tdm& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fShowLog"));
    setWindowTitle(QStringLiteral("Log de atualizações"));

    lb1 = new QListWidget(this);
    lb1->setObjectName(QStringLiteral("lb1"));
    lb1->setSelectionMode(QAbstractItemView::SingleSelection);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btn_Close = new QPushButton(QStringLiteral("Fecha&r"), this);
    btn_Close->setObjectName(QStringLiteral("btn_Close"));

    auto* corpo = new QHBoxLayout;
    corpo->addWidget(lb1, 2);
    corpo->addWidget(Memo1, 3);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btn_Close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(corpo, 1);
    layout->addLayout(botoes);

    connect(btn_Close, &QPushButton::clicked, this, &QDialog::close);
    connect(lb1, &QListWidget::currentRowChanged, this, &TfShowLog::lb1SelectionChange);

    setMinimumSize(454, 229);
    resize(minimumSize());
}

void TfShowLog::load_logs()
{
    const QList<dadosLog> logs = le_logs(m_dm);
    // Cleared before m_logs is replaced: the list may report a row change to -1, which the bounds
    // check in lb1SelectionChange ignores.
    lb1->clear();
    Memo1->clear();
    m_logs = logs;
    for (const dadosLog& log : m_logs)
        lb1->addItem(log.legenda);
    // Setting row 0 fires currentRowChanged, which fills the text pane with the first entry
    // le_logs gave.
    if (!m_logs.isEmpty())
        lb1->setCurrentRow(0);
}

void TfShowLog::lb1SelectionChange()
{
    Memo1->clear();
    const int linha = lb1->currentRow();
    if (linha >= 0 && linha < m_logs.size())
        Memo1->setPlainText(m_logs[linha].texto);
}
