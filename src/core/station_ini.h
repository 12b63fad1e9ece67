#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

// The station's INI file: plain "[Section]" and "key=value" lines, section and
// key names compared without regard to case (as Windows does), values kept
// exactly as written between the "=" and the end of the line (surrounding
// blanks aside), no escaping. Every use opens the file, reads or writes, and
// lets it go; a write reaches the disk at once. A missing file reads as an
// empty one and is created by the first write; a file that is there but
// cannot be read is an error, never an empty file that the next write would
// put in its place.

// Where a value of the file stands, for the messages that name it; a part
// not known to the reader stays empty.
struct IniPlace {
    QString file;
    QString section;
    QString key;
};

// A failure about the station's INI file, with the place it concerns.
class IniError : public std::runtime_error {
public:
    explicit IniError(const QString& message, IniPlace place = {})
        : std::runtime_error(message.toStdString())
        , m_place(std::move(place))
    {
    }

    const IniPlace& place() const { return m_place; }

    // The message followed by the file, section and key, those known, one a line.
    QString describe() const;

private:
    IniPlace m_place;
};

// A value that is not a number where one is read.
class IniConversionError : public IniError {
public:
    using IniError::IniError;
};

// The file cannot be read or written, or a value cannot be written as it is.
// The message names the file.
class IniFileError : public std::runtime_error {
public:
    explicit IniFileError(const QString& message)
        : std::runtime_error(message.toStdString())
    {
    }
};

class IniFile {
public:
    // Reads the file; IniFileError when it is there but cannot be read.
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    // A value holding a line break would end the line early and could add
    // keys or sections of its own: IniFileError, and the file is untouched.
    void writeString(const QString& section, const QString& key, const QString& value);

    // A missing or empty value gives the default; anything else that is not
    // an integer raises IniConversionError ("\"x\" is an invalid integer").
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    void writeInteger(const QString& section, const QString& key, int value);

    bool valueExists(const QString& section, const QString& key) const;
    void deleteKey(const QString& section, const QString& key);

    // Converts a text read from the file the way every numeric reader does;
    // the conversion error names the place when it is given.
    static int toInteger(const QString& text, const IniPlace& place = {});

private:
    void load();
    void save() const;
    int findSection(const QString& section) const;          // line index of "[section]", -1 if none
    int findKey(int sectionLine, const QString& key) const;   // line index of the key, -1 if none

    QString m_path;
    QStringList m_lines;
};

// Where the station's INI file lives: the executable's path with ".ini", unless
// a test or the demo pointed elsewhere with setStationIniPath (the "--ini"
// option) or the QLX_INI environment variable.
QString stationIniPath();
void setStationIniPath(const QString& path);
