#pragma once

#include "registers/register_list_window.h"

// The list of the services (kinds of load). Its editor comes with the service register;
// until then the list shows its rows and pages only.
class TfCadServs : public RegisterListWindow {
    Q_OBJECT

public:
    explicit TfCadServs(QWidget* owner = nullptr);

protected:
    AberturaEditor aberturaEdicao() const override;
};
