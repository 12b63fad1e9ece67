/*
 * Builds the pictures folder from the build directory, the QLX_TEST_DB_HOST variable and the Qt
 * platform name, creating it on each call.
 */
#include "support/screenshots.h"

#include <QDir>
#include <QGuiApplication>

QString screenshotFolder()
{
    QString path = QStringLiteral(QLX_BINARY_DIR "/screenshots");
    if (!qEnvironmentVariable("QLX_TEST_DB_HOST").isEmpty())
        path += QStringLiteral("/server");
    if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
        path += u'/' + QGuiApplication::platformName();
    QDir().mkpath(path);
    return path;
}
