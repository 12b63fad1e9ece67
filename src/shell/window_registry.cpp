/*
 * Runs each subsystem's registration in turn, from the configuration window through the report
 * windows to the sync engine and the sync windows.
 */
#include "shell/window_registry.h"
#include "movements/movements_windows.h"
#include "registers/registers_windows.h"
#include "reports/reports_windows.h"
#include "settings/u_fconfigqlx.h"
#include "shell/fmmenu_sync.h"
#include "sync/sync_windows.h"
#include "ui/opener.h"

void registerQlxWindows()
{
    registerConfigQLXWindow();
    registerRegisterWindows();
    registerMovementWindows();
    registerReportWindows();
    registerSyncEngine();
    registerSyncWindows();
}
