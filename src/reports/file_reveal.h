#pragma once

#include <QString>

// The user's documents folder, where the exports are written (made when it
// does not exist yet).
QString documentsFolder();

// Opens the file manager on a new file's folder with the file selected: the
// freedesktop file-manager call over D-Bus, else the folder opened by the
// desktop. Neither failing is an error of the export that wrote the file.
void showFileInFileManager(const QString& path);
