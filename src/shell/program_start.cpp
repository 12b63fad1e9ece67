#include "shell/program_start.h"

#include "core/password_upgrade.h"
#include "core/program_end.h"
#include "core/prompts.h"
#include "core/u_dm.h"
#include "shell/backup.h"
#include "shell/u_fmmenu.h"
#include "ui/hourglass.h"

namespace {

constexpr int kStartFailed = 1;

} // namespace

ProgramStart startProgram(Tdm& dataModule)
{
    ProgramStart start;
    try {
        dataModule.DataModuleCreate();
    } catch (...) {
        prompts().showError(currentExceptionText());
        start.exitCode = kStartFailed;
        return start;
    }

    // Before anyone can log in. A database that refuses it now keeps those
    // passwords until the next start (or the user's login here hashes
    // them): nothing an operator could act on, so nothing is shown.
    if (estado_tela == 1 && !dataModule.terminationRequested()) {
        HourglassGuard hourglass;
        try {
            hashPasswordsKeptAsTyped(dataModule);
        } catch (const std::exception&) {
        }
    }

    std::unique_ptr<TfMMenu> window;
    try {
        window = std::make_unique<TfMMenu>();
    } catch (...) {
        prompts().showError(currentExceptionText());
        start.exitCode = kStartFailed;
        return start;
    }

    // A station whose database did not answer has already been told to end:
    // the window was made all the same (its creation steps ran), and the
    // loop is not started.
    if (dataModule.terminationRequested())
        return start;
    if (ProgramEnd::instance().requested()) {
        start.exitCode = ProgramEnd::instance().exitCode();
        return start;
    }
    start.window = std::move(window);

    // The backup of the last exit ran after the program had ended: a
    // failure is told now, once.
    try {
        if (const std::optional<QString> falha = backup_anterior_falhou())
            prompts().showError(*falha);
    } catch (...) {
        prompts().showError(currentExceptionText());
    }
    return start;
}
