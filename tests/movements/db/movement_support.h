/*
 * Helpers for the movement window's tests against the demo yard: one finds a movement's id from
 * its vehicle's plate and status, one turns a movement and its child rows into text lines, and a
 * fixture builds the window for a given movement and finds its named controls. The fixture's
 * window lives until teardown, where it is destroyed before the station's own teardown runs.
 */
#pragma once

#include "db/attachment.h"
#include "db/query.h"
#include "movements/u_fmovmod1.h"
#include "support/recording_prompts.h"
#include "support/test_database.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>

// The demo yard's movements, found by their vehicle's plate (only valid
// ones unless asked for a deleted one).
inline qint64 idMovimento(const TestDatabase& db, const char* placa, int status = 1)
{
    // The plate is put into the SQL text as it is, and the status 1 by default picks the valid
    // movement.
    return db
        .scalar(QStringLiteral("SELECT M.ID_MOVTOCAR_L FROM MOVTOCAR M JOIN VEICULOCLI V ON V.ID_VEICULOCLI = "
                               "M.ID_VEICULOCLI WHERE V.DS_PLACAS = '%1' AND M.OP_STATUS = %2")
                    .arg(QString::fromLatin1(placa))
                    .arg(status))
        .toLongLong();
}

// Every row of a movement and of its children, one line a row, every
// column as text; without the upload marks (DT_UPDATE, OP_CHANGED_L)
// unless asked for them.
inline QStringList retrato(const TestDatabase& db, qint64 id, bool comMarcas)
{
    // The rows are read on a connection and transaction of their own, committed once all four
    // queries are read.
    fb::Attachment conn;
    conn.setParams(db.params());
    fb::Transaction tr(conn);
    fb::Query q(conn, tr);
    QStringList linhas;
    const QStringList consultas{
        QStringLiteral("SELECT * FROM MOVTOCAR WHERE ID_MOVTOCAR_L = :ID"),
        QStringLiteral("SELECT * FROM MOVTOCAR_SERVCAR WHERE ID_MOVTOCAR_L = :ID ORDER BY 1"),
        QStringLiteral("SELECT * FROM MOVTOCAR_CLASS WHERE ID_MOVTOCAR_L = :ID ORDER BY 1"),
        QStringLiteral("SELECT * FROM MOVTOCAR_PAGTO WHERE ID_MOVTOCAR_L = :ID ORDER BY 1"),
    };
    for (const QString& sql : consultas) {
        q.setSql(sql);
        q.paramByName(QStringLiteral("ID")).setInteger(id);
        // The one query is reused for each table, so it must be closed before the next statement
        // is set.
        for (q.open(); !q.eof(); q.next()) {
            QStringList colunas;
            for (int c = 0; c < q.fieldCount(); ++c) {
                const fb::Field& f = q.field(c);
                if (!comMarcas && (f.name() == QLatin1String("DT_UPDATE") || f.name() == QLatin1String("OP_CHANGED_L")))
                    continue;
                // A null column reads "<null>", which keeps it apart from an empty text.
                colunas.append(f.name() + QLatin1Char('=') + (f.isNull() ? QStringLiteral("<null>") : f.asString()));
            }
            linhas.append(colunas.join(QLatin1Char(' ')));
        }
        q.close();
    }
    tr.commit();
    return linhas;
}

// A station on the demo yard with the movement window at hand.
class MovementTest : public StationTest {
protected:
    void TearDown() override
    {
        janela.reset();
        StationTest::TearDown();
    }

    // Any earlier window is replaced; the id must be set before load_movimento, and the values are
    // refreshed only after the load.
    TfMovMod1& abre(qint64 id)
    {
        janela = std::make_unique<TfMovMod1>();
        janela->id_movimento = id;
        janela->load_movimento();
        janela->refresha_valoires();
        return *janela;
    }

    template <typename W>
    W* achado(const QString& nome) const
    {
        W* w = janela->findChild<W*>(nome);
        // A missing child fails the test with its name but still returns null, which the caller
        // gets.
        EXPECT_NE(w, nullptr) << nome.toStdString();
        return w;
    }
    QComboBox* combo(const char* prefixo, int n) const
    {
        // For example, combo("cb_", 2) looks up the child named "cb_2".
        return achado<QComboBox>(QString::fromLatin1(prefixo) + QString::number(n));
    }
    QLineEdit* edit(const char* prefixo, int n) const
    {
        return achado<QLineEdit>(QString::fromLatin1(prefixo) + QString::number(n));
    }

    RecordingPrompts caixas;
    std::unique_ptr<TfMovMod1> janela;
};
