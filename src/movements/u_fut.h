#pragma once

#include "registers/register_list_window.h"

// The latest-entries browser: the finished movements 15 a page, newest
// first, filtered by validity, direction and text. A movement opens in the
// movement window; Delete soft-deletes one for a user with the permission,
// the update held uncommitted while the confirmation is asked.
//
// The main window creates it, calls load_sg1(0, 1, 1, false), clears
// alterou, shows it modally and rebuilds its yard when alterou is set.
class TfUT : public RegisterListWindow {
    Q_OBJECT

public:
    explicit TfUT(QWidget* owner = nullptr);

    bool alterou = false;    // a delete was committed
    bool pode_excluir = false;

    void excluiSelecionado();

protected:
    void abreLinha(int linha, int id) override;
    bool teclaGrade(int key, Qt::KeyboardModifiers modifiers) override;
    QIcon iconeDaCelula(const PagedList::dados_sg1& linha, int coluna) const override;
};
