#pragma once

#include "registers/register_list_window.h"

// The list of the load classes, the named parts of a load's composition.
class TfCadClassCargs : public RegisterListWindow {
    Q_OBJECT

public:
    explicit TfCadClassCargs(QWidget* owner = nullptr);
};
