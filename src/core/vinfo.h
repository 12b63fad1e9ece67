#pragma once

#include <QString>
#include <QtGlobal>

// The running program's version, as the build stamped it (QLX_VERSION,
// "major.minor.release").
class TVersionInfo {
public:
    // The fixed file information: four 16-bit words; the build word is not used.
    struct FixedInfo {
        quint16 major = 0;
        quint16 minor = 0;
        quint16 release = 0;
        quint16 build = 0;
    };

    // Creates the reader and loads the version (carrega_recurso).
    static TVersionInfo cria();

    void carrega_recurso();
    const FixedInfo& info_fixa() const { return m_info; }

    // Reads a version text "major.minor.release[.build]"; missing or
    // unreadable parts are 0.
    static FixedInfo parse(const QString& text);

private:
    FixedInfo m_info;
};

// "Versão" texts: the dotted version "%d.%d.%d".
QString versao_exibida();
QString versao_exibida(const TVersionInfo::FixedInfo& info);

// The version as 8 digits MMmmmrrr: the major with at least two digits, the
// minor and the release with at least three each (1.2.3 is "01002003"). It is
// compared as text with the web service's current version.
QString versao_compacta();
QString versao_compacta(const TVersionInfo::FixedInfo& info);
