#pragma once

#include "registers/register_list_window.h"
#include "support/test_database.h"
#include "ui/opener.h"

#include <QLabel>
#include <QString>
#include <QStringList>
#include <QTableWidget>
#include <QToolButton>

// What the register tests share: rows of their own in the database, and
// reading a list window as a user reads it.

// Replaces the load classes by `ativas` active ones and then `inativas`
// inactive ones: ids 101 on, named "Classe 01" on, the later the id the
// older its last edit.
inline void fillClasses(const TestDatabase& db, int ativas, int inativas)
{
    db.exec(QStringLiteral("DELETE FROM CLASS_CARGA"));
    db.exec(QStringLiteral(
                "INSERT INTO CLASS_CARGA (ID_CLASS_CARGA, DS_CLASS_CARGA, OP_STATUS, DT_ADD, DT_UPDATE) "
                "WITH RECURSIVE N AS (SELECT 1 AS I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < %1) "
                "SELECT 100 + I, 'Classe ' || LPAD(I, 2, '0'), IIF(I <= %2, 1, 0), TIMESTAMP '2024-01-01 08:00:00', "
                "DATEADD(-I DAY TO TIMESTAMP '2024-06-30 10:00:00') FROM N")
                .arg(ativas + inativas)
                .arg(ativas));
}

// The texts of one column of the page, top to bottom.
inline QStringList columnTexts(const RegisterListWindow& w, int coluna)
{
    QStringList texts;
    for (int r = 0; r < w.sg1->rowCount(); ++r)
        texts.append(w.sg1->item(r, coluna)->text());
    return texts;
}

// The ids of the page's rows, top to bottom.
inline QList<int> pageIds(const RegisterListWindow& w)
{
    QList<int> ids;
    for (const PagedList::dados_sg1& r : w.linhas_sg1)
        ids.append(r.id);
    return ids;
}

struct PagerState {
    bool first, previous, next, last;
    bool operator==(const PagerState&) const = default;
};

inline PagerState pager(const RegisterListWindow& w)
{
    return {w.btn_first_1->isEnabled(), w.btn_previous_1->isEnabled(), w.btn_next_1->isEnabled(),
            w.btn_last_1->isEnabled()};
}

// The register windows out of the main window's table again.
inline void unregisterRegisterWindows()
{
    for (QlxWindow j : {QlxWindow::ClassesCarga, QlxWindow::Veiculos, QlxWindow::Servicos, QlxWindow::Clientes})
        unregisterWindow(j);
}
