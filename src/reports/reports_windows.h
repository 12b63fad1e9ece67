#pragma once

// Puts the report catalogue into the main window's table of windows
// ("Relatórios", Ctrl+R).
void registerReportWindows();
