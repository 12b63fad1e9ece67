#include "shell/param_keys.h"
#include "shell/station_ini.h"
#include "shell/u_dm.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VORT QLX"));
    QApplication::setApplicationVersion(QStringLiteral(QLX_VERSION));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption iniOption(QStringLiteral("ini"), QStringLiteral("Arquivo INI da estação."), QStringLiteral("arquivo"));
    parser.addOption(iniOption);
    parser.process(app);
    if (parser.isSet(iniOption))
        setStationIniPath(parser.value(iniOption));

    Tdm dataModule;
    dm = &dataModule;
    try {
        dataModule.DataModuleCreate();
    } catch (const std::exception& e) {
        QTextStream(stderr) << "Erro: " << QString::fromUtf8(e.what()) << Qt::endl;
        return 1;
    }
    if (dataModule.terminationRequested())
        return 1;

    QTextStream out(stdout);
    out << "INI: " << stationIniPath() << Qt::endl;
    out << "estado_tela: " << estado_tela << Qt::endl;
    if (estado_tela == 1) {
        out << "Unidade: " << dm->veire_parametro(ParamKey::pID_UNIDADE, QStringLiteral("0")) << " - "
            << dm->veire_parametro(ParamDefault::unitNameInAboutBox) << Qt::endl;
        out << "Empresa: " << dm->veire_parametro(ParamDefault::companyNameInAboutBox) << Qt::endl;
    }
    dm = nullptr;
    return 0;
}
