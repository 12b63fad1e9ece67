#pragma once

#include <QString>
#include <QStringList>

// Files the program writes for the user are named to the minute, so a second
// one of the same minute would land on the first. No file of the user's is
// ever written over: when a name is taken, the names get the suffix "_01",
// "_02"... before their extension. The suffix keeps name order as time order
// ("x_01.fbk" sorts after "x.fbk"), which the backup rotation relies on.

// The paths in the folder for files written together (the e-mailed PDF and
// workbook, a backup and its log): the names as given when none of them is
// there, else all with the first suffix that leaves every one of them free.
QStringList freeFileNames(const QString& folder, const QStringList& names);

// One file's path in the folder, by the same rule.
QString freeFileName(const QString& folder, const QString& name);
