#pragma once

// Puts the register windows into the main window's table of windows: the
// lists of load classes, vehicles, services and clients ("Cadastro" menu and
// its tool buttons).
void registerRegisterWindows();
