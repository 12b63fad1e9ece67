#pragma once

#include <QString>

// The folder that receives the database backups. It is checked where the
// user sets it, because the backup itself runs at exit, when nobody is left
// to read why it failed.

// True when the path lies in a filesystem the kernel makes up (/proc, /sys,
// /dev/pts and their kind): it holds no files of ours, and merely listing
// some of its entries can block (/proc/kmsg), so a folder chooser must never
// open there.
bool emSistemaDeArquivosVirtual(const QString& path);

// Empty when the folder is a directory the program can write a file into
// (tried with a file that is removed again); otherwise the message that says
// why not. A folder in a filesystem the kernel makes up is refused first.
QString problemaPastaBackup(const QString& folder);
