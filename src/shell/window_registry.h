#pragma once

// Registers every window that exists in this build; the program entry calls
// it once, before the main window is made. Each subsystem adds its windows here.
void registerQlxWindows();
