#pragma once

// Puts the movements' windows into the main window's table of windows: the
// movement window (the yard buttons, the exited-today buttons and the
// last-ten grid open it on one movement), the new-entry wizard and the
// latest-entries browser.
void registerMovementWindows();
