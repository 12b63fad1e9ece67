#pragma once

#include "registers/db/register_web_test.h"
#include "shell/sync_runner.h"
#include "shell/window_registry.h"

// Every window of the program in the window table, as the program entry
// makes it, on the demo yard: for the tests that open the windows as the
// menus open them.
class ProgramWindowsTest : public RegisterWebTest {
protected:
    void SetUp() override
    {
        RegisterWebTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        registerQlxWindows();
    }

    void TearDown() override
    {
        for (int janela = 0; janela <= static_cast<int>(QlxWindow::Configuracoes); ++janela)
            unregisterWindow(static_cast<QlxWindow>(janela));
        setSyncRunner(nullptr);
        id_usuario_logado = 0;
        RegisterWebTest::TearDown();
    }
};
