#pragma once

// Plugs the synchronisation engine into the main window's F5 seam: the runs
// show their progress in the window's status bar.
void registerSyncEngine();
