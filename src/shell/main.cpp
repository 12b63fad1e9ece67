#include "core/program_end.h"
#include "core/single_instance.h"
#include "core/station_ini.h"
#include "core/termination_mask.h"
#include "core/u_dm.h"
#include "core/yard_locale.h"
#include "shell/program_start.h"
#include "shell/termination_signals.h"
#include "shell/u_fmmenu.h"
#include "shell/window_registry.h"
#include "ui/icons.h"
#include "ui/key_filter_binding.h"
#include "ui/window_title.h"
#include "ui/opener.h"
#include "ui/wheel_guard.h"
#include "ui/widget_prompts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char* argv[])
{
    // Before any thread exists, so that every thread inherits it: the
    // termination signals are read by TerminationSignals, never handled.
    blockTerminationSignals();

    // One instance per workstation and user, named after the executable; a
    // second one ends at once, before any window exists. It shows nothing,
    // but one line on standard error tells a person at a terminal why.
    const QString name = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "vortqlx")).completeBaseName();
    if (ja_em_execucao(name)) {
        std::fputs("já em execução\n", stderr);
        return 1;
    }

    QApplication app(argc, argv);
    // At once: the constructor has just taken the desktop's numeric locale.
    useYardLocale(app);
    QApplication::setApplicationName(QStringLiteral("VORT QLX"));
    QApplication::setApplicationVersion(QStringLiteral(QLX_VERSION));
    Icons::useIconTheme();
    installSingleLineInput(&app);
    installTitleFit(&app);
    installWheelGuard(&app);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption iniOption(QStringLiteral("ini"), QStringLiteral("Arquivo INI da estação."),
                                 QStringLiteral("arquivo"));
    parser.addOption(iniOption);
    parser.process(app);
    if (parser.isSet(iniOption))
        setStationIniPath(QFileInfo(parser.value(iniOption)).absoluteFilePath());

    // From here a terminate signal is read whenever a loop runs.
    TerminationSignals terminationSignals;
    setPrompts(&widgetPrompts());
    // A request to end leaves every running loop, a modal window's too.
    QObject::connect(&ProgramEnd::instance(), &ProgramEnd::requestedNow, &app,
                     [](int code) { QCoreApplication::exit(code); });
    // Until the main window shows, a terminate signal read by the loop of a
    // start-up box (an error, the database that did not answer, the last
    // backup that failed) or of the version window ends the program there:
    // there is nothing to close in order yet.
    const QMetaObject::Connection duringStart = QObject::connect(
        &terminationSignals, &TerminationSignals::received, &app, [] { requestProgramEnd(0); });
    terminationSignals.listen();

    int exitCode = 0;
    {
        Tdm dataModule;
        dm = &dataModule;
        registerQlxWindows();
        ProgramStart start = startProgram(dataModule);
        QObject::disconnect(duringStart);
        if (start.window && !ProgramEnd::instance().requested()) {
            QObject::connect(&terminationSignals, &TerminationSignals::received, start.window.get(),
                             &TfMMenu::closeOnRequest);
            start.window->show();
            exitCode = app.exec();
            if (ProgramEnd::instance().requested())
                exitCode = ProgramEnd::instance().exitCode();
        } else {
            // A start that failed keeps its code; one ended on request, the request's.
            exitCode = start.exitCode != 0 ? start.exitCode : ProgramEnd::instance().exitCode();
        }
        start.window.reset();
        dm = nullptr;
    }
    setPrompts(nullptr);
    return exitCode;
}
