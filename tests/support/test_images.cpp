/*
 * Makes real encoded pictures for image tests. The picture is white with a dark blue top-left
 * quarter, saved by Qt in the format asked for. A PNG can also be padded to an exact byte size
 * with an extra chunk whose CRC is computed here.
 */
#include "support/test_images.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <array>
#include <stdexcept>

namespace {

quint32 crc32(const QByteArray& bytes)
{
    // The 256-entry lookup table is built once, on the first call, by a static initialiser.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xffffffffu;
    for (char b : bytes)
        c = table[(c ^ static_cast<quint8>(b)) & 0xff] ^ (c >> 8);
    // The register starts all ones and is inverted at the end, as the PNG chunk CRC requires.
    return c ^ 0xffffffffu;
}

void appendBigEndian(QByteArray& out, quint32 v)
{
    out.append(static_cast<char>(v >> 24));
    out.append(static_cast<char>(v >> 16));
    out.append(static_cast<char>(v >> 8));
    out.append(static_cast<char>(v));
}

} // namespace

namespace TestImages {

QByteArray encode(const char* format, int width, int height, bool bmpMono)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.fillRect(0, 0, width / 2, height / 2, Qt::darkBlue);
    }
    if (bmpMono)
        image = image.convertToFormat(QImage::Format_Mono);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, format))
        throw std::runtime_error(std::string("cannot encode ") + format);
    return bytes;
}

QByteArray pngOfBytes(int width, int height, qint64 bytes)
{
    const QByteArray png = encode("png", width, height);
    // Every PNG ends with the 12-byte IEND chunk, so the new chunk goes right before it.
    const qsizetype iend = png.size() - 12; // length, "IEND", CRC
    const qint64 overhead = 12;             // the new chunk's length, type and CRC
    // For example, a 300-byte PNG asked to be 1000 bytes gets 688 bytes of zeros, plus 12 bytes of
    // chunk framing.
    const qint64 fill = bytes - png.size() - overhead;
    if (fill < 0)
        throw std::runtime_error("the PNG is already larger");
    // The CRC covers the type and the data but not the length, as PNG requires.
    QByteArray typeAndData("prVt");
    typeAndData.append(QByteArray(fill, '\0'));
    QByteArray chunk;
    // The length field counts the data only.
    appendBigEndian(chunk, static_cast<quint32>(fill));
    chunk.append(typeAndData);
    appendBigEndian(chunk, crc32(typeAndData));
    QByteArray out = png.left(iend);
    out.append(chunk);
    out.append(png.mid(iend));
    return out;
}

QString write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write the test image");
    return path;
}

} // namespace TestImages
