#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <array>
#include <optional>

// The five image pickers of the settings window: each takes a file of one
// format and one exact size in pixels, under 1 000 000 bytes, and marks its
// tracked item.
struct ImagePicker {
    int item;              // index of the tracked item
    const char* boxName;   // the image box's component name
    const char* title;     // the picture dialog's title
    const char* filter;    // the picture dialog's filter
    const char* format;    // the format the file's content must have ("png", "jpeg", "bmp")
    int width;
    int height;
    const char* errorText; // shown when the file fails a test
};

namespace ImagePickers {

// Files of 1 000 000 bytes or more are refused.
inline constexpr qint64 kMaxBytes = 999999;

extern const std::array<ImagePicker, 5> kAll;

// The picker of an image box; nullptr for another name.
const ImagePicker* byBoxName(const QString& boxName);

// The picker of a tracked item; nullptr for an item that is no image.
const ImagePicker* byItem(int item);

} // namespace ImagePickers

// The format of an image as its data says, whatever the file is called
// ("png", "jpeg", "bmp", ...; empty when the data is no image Qt knows).
QByteArray imageFormatOfData(const QString& path);

// Whether a picked file passes the picker's tests: size under the limit,
// content of the picker's format, exactly the picker's width and height.
bool imageFileAcceptable(const QString& path, const ImagePicker& picker);

// The same tests on bytes already read.
bool imageBytesAcceptable(const QByteArray& bytes, const ImagePicker& picker);

// The file's bytes when they pass the picker's tests; nothing otherwise
// (also when the file is gone or unreadable). What the caller keeps is
// exactly what was tested, whatever happens to the file afterwards.
std::optional<QByteArray> readAcceptableImage(const QString& path, const ImagePicker& picker);

// A stored image decoded in the picker's format; a null image when the bytes
// do not decode.
QImage decodeStoredImage(const QByteArray& bytes, const ImagePicker& picker);
