#pragma once

// Puts the version window, the about box and the update-log viewer into the
// main window's table of windows.
void registerSyncWindows();
