#include "core/station_ini.h"

#include "db/win1252.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <cstdlib>

namespace {

QString g_iniPathOverride;

bool isSectionLine(const QString& trimmed)
{
    return trimmed.startsWith(u'[') && trimmed.endsWith(u']');
}

bool isComment(const QString& trimmed)
{
    return trimmed.startsWith(u';') || trimmed.startsWith(u'#');
}

} // namespace

QString IniError::describe() const
{
    QString text = QString::fromUtf8(what());
    const std::pair<const char*, const QString*> parts[] = {
        {"Arquivo", &m_place.file}, {"Seção", &m_place.section}, {"Chave", &m_place.key}};
    for (const auto& [label, value] : parts)
        if (!value->isEmpty())
            text += u'\r' + QString::fromUtf8(label) + QStringLiteral(": ") + *value;
    return text;
}

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
    load();
}

void IniFile::load()
{
    QFile file(m_path);
    if (!file.exists())
        return; // a missing file reads as an empty one
    const auto unreadable = [&] {
        return IniFileError(QStringLiteral("Não foi possível ler \"%1\": %2").arg(m_path, file.errorString()));
    };
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable();
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw unreadable();
    // This program writes UTF-8; a file written by hand or by older tools on
    // the station may be in Windows-1252 ("BALANÇA" as one byte for the
    // "Ç"), and a file of ours edited in such an editor holds both. Read as
    // UTF-8 a Windows-1252 line would become U+FFFD, read as Windows-1252 a
    // UTF-8 line would be doubled at the next write: each line is read as
    // what it is.
    m_lines = fb::fromUtf8OrWin1252(bytes).split(u'\n');
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast(); // the line break that ends the last line
    for (QString& line : m_lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
}

void IniFile::save() const
{
    QSaveFile file(m_path);
    // The safe save writes a new file beside the old one and renames it; a
    // file the station may write in a folder it may not (an installation
    // folder) is written in place instead.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw IniFileError(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(m_path, file.errorString()));
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    for (const QString& line : m_lines)
        out << line << '\n';
    out.flush();
    if (!file.commit())
        throw IniFileError(QStringLiteral("Não foi possível gravar \"%1\": %2").arg(m_path, file.errorString()));
}

int IniFile::findSection(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString t = m_lines[i].trimmed();
        if (isSectionLine(t) && t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::findKey(int sectionLine, const QString& key) const
{
    for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
        const QString t = m_lines[i].trimmed();
        if (isSectionLine(t))
            break;
        if (t.isEmpty() || isComment(t))
            continue;
        const qsizetype eq = t.indexOf(u'=');
        if (eq > 0 && t.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    const int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const int s = findSection(section);
    const int k = s < 0 ? -1 : findKey(s, key);
    if (k < 0)
        return defaultValue;
    const QString& line = m_lines[k];
    return line.mid(line.indexOf(u'=') + 1).trimmed();
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    if (value.contains(u'\r') || value.contains(u'\n'))
        throw IniFileError(QStringLiteral("O valor de %1 na seção [%2] de \"%3\" tem uma quebra de linha e não foi gravado")
                               .arg(key, section, m_path));
    const QString entry = key + u'=' + value;
    int s = findSection(section);
    if (s < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(u'[' + section + u']');
        m_lines.append(entry);
    } else if (const int k = findKey(s, key); k >= 0) {
        m_lines[k] = entry;
    } else {
        // After the section's last entry, before any blank lines that separate it from the next one.
        int at = s + 1;
        for (int i = s + 1; i < m_lines.size() && !isSectionLine(m_lines[i].trimmed()); ++i)
            if (!m_lines[i].trimmed().isEmpty())
                at = i + 1;
        m_lines.insert(at, entry);
    }
    save();
}

int IniFile::toInteger(const QString& text, const IniPlace& place)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok)
        throw IniConversionError(QStringLiteral("\"%1\" is an invalid integer").arg(text), place);
    return v;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    const QString text = readString(section, key, QString());
    return text.isEmpty() ? defaultValue : toInteger(text, IniPlace{m_path, section, key});
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::deleteKey(const QString& section, const QString& key)
{
    const int s = findSection(section);
    const int k = s < 0 ? -1 : findKey(s, key);
    if (k < 0)
        return;
    m_lines.removeAt(k);
    save();
}

void setStationIniPath(const QString& path)
{
    g_iniPathOverride = path;
}

QString stationIniPath()
{
    if (!g_iniPathOverride.isEmpty())
        return g_iniPathOverride;
    if (const char* env = std::getenv("QLX_INI"); env && *env)
        return QString::fromLocal8Bit(env);
    QString exe = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                                : QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    const QFileInfo info(exe);
    return info.absolutePath() + u'/' + info.completeBaseName() + QStringLiteral(".ini");
}
