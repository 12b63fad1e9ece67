#pragma once

// Puts the movement window into the main window's table of windows: the
// yard buttons, the exited-today buttons and the last-ten grid open it on
// one movement.
void registerMovementWindows();
