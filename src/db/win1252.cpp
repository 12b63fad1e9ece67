#include "db/win1252.h"

#include <QList>
#include <QStringDecoder>

#include <array>
#include <optional>

namespace fb {
namespace {

// 0x80..0x9F differ from Latin-1. The five bytes WIN1252 leaves unassigned
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) are the C1 controls of the same number, as
// Windows itself reads and writes them, so every byte keeps its meaning both
// ways (they are the second bytes of "Á", "Í", "Ï", "Ð", "Ý" in UTF-8).
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::optional<char> encodeOne(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == cp)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

} // namespace

QByteArray toWin1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (char32_t cp : text.toUcs4())
        out.append(encodeOne(cp).value_or('?'));
    return out;
}

qsizetype firstOutsideWin1252(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const char32_t cp = pair ? QChar::surrogateToUcs4(c, text[i + 1]) : c.unicode();
        if (!encodeOne(cp))
            return i;
        if (pair)
            ++i;
    }
    return -1;
}

QString fromWin1252(const char* data, qsizetype size)
{
    QString out;
    out.reserve(size);
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        if (byte >= 0x80 && byte < 0xA0)
            out.append(QChar(kHighControls[byte - 0x80]));
        else
            out.append(QChar(byte));
    }
    return out;
}

QString fromWin1252(const QByteArray& bytes)
{
    return fromWin1252(bytes.constData(), bytes.size());
}

QString fromUtf8OrWin1252(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    qsizetype begin = 0;
    while (begin < bytes.size()) {
        const qsizetype newline = bytes.indexOf('\n', begin);
        const qsizetype end = newline < 0 ? bytes.size() : newline + 1;
        const QByteArrayView line = bytes.sliced(begin, end - begin);
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString decoded = utf8(line);
        if (utf8.hasError())
            out += fromWin1252(line.data(), line.size());
        else
            out += decoded;
        begin = end;
    }
    return out;
}

} // namespace fb
