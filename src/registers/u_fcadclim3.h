#pragma once

#include "registers/client_editor.h"

// The client editor without the vehicles panel: the vehicle editor's way to
// register the client it links.
class TfCadCliM3 : public ClientEditor {
    Q_OBJECT

public:
    explicit TfCadCliM3(QWidget* owner = nullptr);
};
