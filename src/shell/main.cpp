#include "core/single_instance.h"
#include "core/station_ini.h"
#include "core/u_dm.h"
#include "shell/u_fmmenu.h"
#include "shell/window_registry.h"
#include "ui/icons.h"
#include "ui/opener.h"
#include "ui/widget_prompts.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

int main(int argc, char* argv[])
{
    // One instance per workstation and user, named after the executable; a
    // second one ends at once, silently, before any window exists.
    const QString name = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "vortqlx")).completeBaseName();
    if (ja_em_execucao(name))
        return 1;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VORT QLX"));
    QApplication::setApplicationVersion(QStringLiteral(QLX_VERSION));
    Icons::useIconTheme();

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption iniOption(QStringLiteral("ini"), QStringLiteral("Arquivo INI da estação."),
                                 QStringLiteral("arquivo"));
    parser.addOption(iniOption);
    parser.process(app);
    if (parser.isSet(iniOption))
        setStationIniPath(QFileInfo(parser.value(iniOption)).absoluteFilePath());

    setPrompts(&widgetPrompts());

    Tdm dataModule;
    dm = &dataModule;
    try {
        dataModule.DataModuleCreate();
    } catch (const std::exception& e) {
        prompts().showError(QString::fromUtf8(e.what()));
        return 1;
    }

    registerQlxWindows();

    int exitCode = 0;
    {
        TfMMenu mainWindow;
        QObject::connect(&mainWindow, &TfMMenu::terminateRequested, &app, [&exitCode](int code) {
            exitCode = code;
            QCoreApplication::exit(code);
        });
        // A station whose database did not answer has already been told to
        // end: the window was made all the same, and the loop ends at once.
        if (!dataModule.terminationRequested()) {
            mainWindow.show();
            exitCode = app.exec();
        }
    }
    dm = nullptr;
    setPrompts(nullptr);
    return exitCode;
}
