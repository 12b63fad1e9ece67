/*
 * Two helpers: one finds a free loopback TCP port, the other runs a Python script and parses its
 * stdout as JSON, recording a test failure on a nonzero exit.
 */
#include "support/loopback.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

int unusedPort()
{
    // Binding to port 0 (addr is zero-initialised) lets the system choose a free port; getsockname
    // reads it back before the socket is closed.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), size);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size);
    ::close(fd);
    return ntohs(addr.sin_port);
}

nlohmann::json pythonJson(const QString& script, const QStringList& args)
{
    QProcess reader;
    reader.start(QStringLiteral("/usr/bin/python3"), QStringList{script} + args);
    reader.waitForFinished(60000);
    const QByteArray out = reader.readAllStandardOutput();
    // A failed exit fails the test, with the script's stderr in the message, but parsing still
    // goes on.
    EXPECT_EQ(reader.exitCode(), 0) << reader.readAllStandardError().toStdString();
    // The check keeps `parse` from throwing on empty or broken output.
    if (!nlohmann::json::accept(out.toStdString()))
        return nlohmann::json::object();
    return nlohmann::json::parse(out.toStdString());
}
