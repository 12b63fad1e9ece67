#pragma once

#include <memory>

class Tdm;
class TfMMenu;

// The start of the program once the platform is up: the data module's
// creation, then the main window's. Either the window comes back, ready to be
// shown and to run the loop, or the program is to end now with exitCode:
// - a creation that failed has shown its error box (a value of the INI file
//   that is not a number names the file, section and key) and ends with 1,
//   leaving no window behind;
// - a request to end made meanwhile (the database did not answer; the
//   version window started the updater) ends with the request's code.
// A window that comes back first has the error box tell of a backup of the
// last exit that failed.
struct ProgramStart {
    std::unique_ptr<TfMMenu> window;
    int exitCode = 0;
};

ProgramStart startProgram(Tdm& dataModule);
