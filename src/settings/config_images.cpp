/*
 * Describes the five image pickers as a table and tests a picked image against its picker. The
 * tests check the byte count, the format the content declares, a strict decode in that format and
 * the exact pixel size. A path is read once through readAcceptableImage, so the bytes returned are
 * the same bytes that were tested. imageFileAcceptable and imageBytesAcceptable give the yes-or-no
 * answer, and decodeStoredImage turns stored bytes back into an image for display.
 */
#include "settings/config_images.h"

#include "settings/config_items.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace ImagePickers {

namespace {
constexpr char kPngFilter[] = "Portable Network Graphic (*.png *.PNG)";
constexpr char kJpegFilter[] = "Joint Picture Expert Group (*.jpeg *.jpg *.JPEG *.JPG)";
constexpr char kBmpFilter[] = "BMP MonoCromático (*.bmp *.BMP)";
constexpr char kPngTitle[] = "Definir arquivo para Logomarca - Formato: PNG";
constexpr char kJpegTitle[] = "Definir arquivo para Logomarca - Formato: JPG";
constexpr char kBmpTitle[] = "Definir arquivo para Logomarca - Formato: BMP";
} // namespace

// Each row ties a tracked item index and an image box name to one format and size. The error text
// repeats those limits for the user.
const std::array<ImagePicker, 5> kAll{{
    {ConfigItem::logoLic_S, "img_logolic_mod1", kPngTitle, kPngFilter, "png", 130, 60,
     "ERRO! Selecione um arquivo válido (PNG <1MB e 130x60 pixels)"},
    {ConfigItem::logoLic_L, "img_logolic_mod2", kJpegTitle, kJpegFilter, "jpeg", 480, 220,
     "ERRO! Selecione um arquivo válido (JPG <1MB e 480x220 pixels)"},
    {ConfigItem::logoLic_BMP, "img_logolic_mod3", kBmpTitle, kBmpFilter, "bmp", 250, 110,
     "ERRO! Selecione um arquivo válido (BMP <1MB e 250x110 pixels)"},
    {ConfigItem::logoLic_Aterr, "img_logolic_mod4", kJpegTitle, kJpegFilter, "jpeg", 194,
     70, "ERRO! Selecione um arquivo válido (JPG <1MB e 194x70 pixels)"},
    {ConfigItem::Signat_Aterr, "img_logolic_mod5", kJpegTitle, kJpegFilter, "jpeg", 190, 57,
     "ERRO! Selecione um arquivo válido (JPG <1MB e 190x57 pixels)"},
}};

// Linear search over the five rows; the first row whose box name matches exactly is returned.
const ImagePicker* byBoxName(const QString& boxName)
{
    for (const ImagePicker& p : kAll)
        if (boxName == QLatin1String(p.boxName))
            return &p;
    return nullptr;
}

// Same search keyed on the tracked item; items with no picker, such as text or password items, get
// nullptr.
const ImagePicker* byItem(int item)
{
    for (const ImagePicker& p : kAll)
        if (p.item == item)
            return &p;
    return nullptr;
}

} // namespace ImagePickers

QByteArray imageFormatOfData(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened yields an empty format, which equals no picker's format.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    // Asked of the device alone, the reader looks at the data, never the name.
    return QImageReader::imageFormat(&file);
}

bool imageFileAcceptable(const QString& path, const ImagePicker& picker)
{
    return readAcceptableImage(path, picker).has_value();
}

// The tests run from cheapest to dearest: byte count, then the format sniffed from the content,
// then a full decode. Any failure returns false at once.
bool imageBytesAcceptable(const QByteArray& bytes, const ImagePicker& picker)
{
    if (bytes.size() > ImagePickers::kMaxBytes)
        return false;
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    // Asked of the device alone, the reader looks at the data, never a name.
    if (QImageReader::imageFormat(&buffer) != picker.format)
        return false;
    // Rewinds the buffer so the decode starts at the first byte, whatever position the format
    // probe left.
    buffer.seek(0);
    QImageReader reader(&buffer, picker.format);
    // The reader decodes strictly as the picker's format, so content that only passed the probe
    // still has to decode in that format.
    reader.setDecideFormatFromContent(false);
    const QImage image = reader.read();
    return !image.isNull() && image.width() == picker.width && image.height() == picker.height;
}

std::optional<QByteArray> readAcceptableImage(const QString& path, const ImagePicker& picker)
{
    QFile file(path);
    // A file over the limit is refused without reading it whole.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly) || file.size() > ImagePickers::kMaxBytes)
        return std::nullopt;
    // Reads at most one byte past the limit. If the file grew after the size check,
    // imageBytesAcceptable still sees more than 999 999 bytes and refuses it; 999 999 bytes pass,
    // 1 000 000 do not.
    const QByteArray bytes = file.read(ImagePickers::kMaxBytes + 1);
    if (!imageBytesAcceptable(bytes, picker))
        return std::nullopt;
    return bytes;
}

QImage decodeStoredImage(const QByteArray& bytes, const ImagePicker& picker)
{
    QImage image;
    // If the decode fails, image stays default-constructed, which is the null image callers check
    // for.
    image.loadFromData(bytes, picker.format);
    return image;
}
