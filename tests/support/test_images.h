#pragma once

#include <QByteArray>
#include <QString>

class QTemporaryDir;

// Picture files for tests of the image pickers: real PNG, JPEG and BMP data
// of a given size in pixels, written under any file name.
namespace TestImages {

// The encoded picture: format "png", "jpeg" or "bmp" (bmpMono: 1 bit per pixel).
QByteArray encode(const char* format, int width, int height, bool bmpMono = false);

// A PNG of that size grown to exactly `bytes` bytes by a private ancillary
// chunk before its end, which every reader skips.
QByteArray pngOfBytes(int width, int height, qint64 bytes);

// Writes the bytes into the folder under the name; the full path.
QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes);

} // namespace TestImages
