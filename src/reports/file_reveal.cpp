/*
 * Finds the folder exports go to and shows a written file to the user. The D-Bus call to the file
 * manager goes first; xdg-open on the file's folder follows when the session bus is absent or the
 * call gets no reply.
 */
#include "reports/file_reveal.h"

#include "core/termination_mask.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

QString documentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    QDir().mkpath(folder);
    return folder;
}

void showFileInFileManager(const QString& path)
{
    QDBusConnection sessao = QDBusConnection::sessionBus();
    if (sessao.isConnected()) {
        QDBusMessage chamada = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        // ShowItems takes a list of file URIs and a startup id, sent here as an empty string.
        chamada << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
        // Waits at most 3000 ms; an error reply or a timeout falls through to xdg-open.
        const QDBusMessage resposta = sessao.call(chamada, QDBus::Block, 3000);
        if (resposta.type() == QDBusMessage::ReplyMessage)
            return;
    }
    // What QDesktopServices::openUrl runs on this desktop, started so that
    // the file manager gets SIGTERM and SIGINT, which this program keeps
    // blocked (core/termination_mask).
    startDetachedProcess(QStringLiteral("xdg-open"), {QFileInfo(path).absolutePath()},
                         QProcessEnvironment::systemEnvironment(), nullptr);
}
