#include "core/yard_locale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <clocale>

QLocale brLocale()
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil);
}

void useYardLocale(QCoreApplication& app)
{
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(brLocale());

    // Owned by the application, so it lives as long as the texts it gives.
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
