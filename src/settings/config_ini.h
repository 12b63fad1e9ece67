#pragma once

#include <QString>
#include <QStringList>

// The station's own settings that the settings window shows and writes back
// to the INI file at every apply: synchronisation and version-check switches,
// ticket printing, the scale and the backup folder.
struct ConfigIniValues {
    bool syncOnStart = false;
    bool syncOnQuit = false;
    bool verNVini = false;
    QString printerCupom; // "NM_PRINTER_CUPOM"; "Visualizar na tela" means the screen preview
    bool printarClass = false;
    bool printarPeso = true;
    QString idModule;
    QString idPort;
    int idxBalanca = 0; // position in the scale model list
    int modoLanMov = 0; // 0 typed weights, 1 read from the scale
    int modoBalLei = 1; // reading mode 0, 1 or 2; stored only
    QString keepPath;   // the backup folder
};

// The caption of the scale's network port ("edp_idPort") in the window.
inline constexpr char kScalePortCaption[] = "Port";

// The first entry of the printer list: the ticket is previewed on screen.
inline constexpr char kVisualizarNaTela[] = "Visualizar na tela";

// Reads what the window shows. A flag of "Preferences" or "OP_PRINTAR_PESO"
// that is not a number raises IniConversionError (the window then does not
// open); the three integers of "BalConfig" fall back to their defaults. A
// blank "KeepPath" becomes the backup's default folder ("bak" beside the
// station's INI file, that is beside the executable), which is created when
// missing and written back to the file. When that folder cannot be created
// the backup folder stays blank, nothing is written, and keepPathError says
// why. "idxBalanca" is given as it stands; the model list decides what an
// outside value selects.
ConfigIniValues readConfigIni(QString& keepPathError);

// Writes every value, changed or not.
void writeConfigIni(const ConfigIniValues& values);

// The printer list: "Visualizar na tela" first, then the installed printers
// in the order given.
QStringList printerChoices(const QStringList& installed);
// The entry a stored printer name selects: that printer when it is in the
// list, otherwise "Visualizar na tela" (index 0).
int printerChoiceIndex(const QStringList& choices, const QString& stored);
// The printers the system reports, in its order.
QStringList installedPrinterNames();
