/*
 * Turns the build-stamped QLX_VERSION text into four 16-bit words and formats them. Each
 * argument-less versao_* call builds a fresh reader and parses the text anew.
 */
#include "core/vinfo.h"

#include <QStringList>

#ifndef QLX_VERSION
#error "the build gives the program's version as QLX_VERSION"
#endif

TVersionInfo TVersionInfo::cria()
{
    TVersionInfo reader;
    reader.carrega_recurso();
    return reader;
}

void TVersionInfo::carrega_recurso()
{
    m_info = parse(QStringLiteral(QLX_VERSION));
}

TVersionInfo::FixedInfo TVersionInfo::parse(const QString& text)
{
    const QStringList parts = text.trimmed().split(u'.');
    auto word = [&](int i) -> quint16 {
        bool ok = false;
        const uint value = parts.value(i).toUInt(&ok);
        // A part that is missing, not a number, or above 65535 becomes 0, so "1.2.x" gives
        // 1.2.0.0.
        return ok && value <= 0xffff ? static_cast<quint16>(value) : 0;
    };
    return FixedInfo{word(0), word(1), word(2), word(3)};
}

QString versao_exibida(const TVersionInfo::FixedInfo& info)
{
    return QStringLiteral("%1.%2.%3").arg(info.major).arg(info.minor).arg(info.release);
}

QString versao_exibida()
{
    return versao_exibida(TVersionInfo::cria().info_fixa());
}

QString versao_compacta(const TVersionInfo::FixedInfo& info)
{
    // For example, 12.34.5 gives "12034005"; a value wider than its field is not cut.
    return QStringLiteral("%1%2%3")
        .arg(info.major, 2, 10, QChar(u'0'))
        .arg(info.minor, 3, 10, QChar(u'0'))
        .arg(info.release, 3, 10, QChar(u'0'));
}

QString versao_compacta()
{
    return versao_compacta(TVersionInfo::cria().info_fixa());
}
