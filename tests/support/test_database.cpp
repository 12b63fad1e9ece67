/*
 * Gives each test a private copy of a template Firebird database, creating the template once per
 * process when it is missing, and opens it embedded or through the server named in
 * QLX_TEST_DB_HOST. Each statement helper opens its own attachment and transaction and drops them
 * when done. DatabaseTest makes the copy after checking the server; StationTest adds an INI file
 * naming it and a data module, and TearDown undoes them in reverse.
 */
#include "support/test_database.h"

#include "core/ini_keys.h"
#include "core/station_ini.h"
#include "db/query.h"

#include <QFile>
#include <QProcess>

#include <arpa/inet.h>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <grp.h>
#include <mutex>
#include <pwd.h>
#include <stdexcept>
#include <unistd.h>

namespace {

QString env(const char* name)
{
    const char* v = std::getenv(name);
    return v ? QString::fromLocal8Bit(v) : QString();
}

// The template every test copies. ctest makes it once per run; a test binary
// started by hand makes it itself when it is missing.
QString templatePath()
{
    static std::once_flag once;
    static QString path;
    // call_once keeps concurrent first callers from both running the script; if the lambda throws,
    // the flag stays unset and the next caller tries again.
    std::call_once(once, [] {
        path = env("QLX_TEST_DB_TEMPLATE");
        if (path.isEmpty())
            path = QStringLiteral(QLX_TEST_TEMPLATE);
        if (!QFile::exists(path)) {
            QProcess p;
            p.setProcessChannelMode(QProcess::ForwardedChannels);
            p.start(QStringLiteral(QLX_SOURCE_DIR "/scripts/create-db.sh"),
                    {QStringLiteral("--force"), QStringLiteral("--demo"), path});
            // The script gets two minutes; a timeout or a non-zero exit ends with an exception.
            if (!p.waitForFinished(120000) || p.exitCode() != 0)
                throw std::runtime_error("could not create the test database template");
        }
    });
    return path;
}

bool serverAnswers(const QString& host)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // Only this port is probed, and host must be a numeric IPv4 address: a host name fails
    // inet_pton and reads as no server.
    addr.sin_port = htons(3050);
    if (::inet_pton(AF_INET, host.toLatin1().constData(), &addr.sin_addr) != 1)
        return false;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    const bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}

void giveToServerUser(const QString& path)
{
    // Only root may chown; other users, or a machine without a firebird account, leave the file as
    // it is.
    if (::getuid() != 0)
        return;
    if (const passwd* pw = ::getpwnam("firebird"))
        if (::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) != 0)
            throw std::runtime_error("chown of the test database failed");
}

} // namespace

QString TestDatabase::serverUnavailableReason()
{
    const QString host = env("QLX_TEST_DB_HOST");
    // With no host the embedded engine is used, so there is nothing to reach and no reason.
    if (host.isEmpty() || serverAnswers(host))
        return QString();
    return QStringLiteral("no Firebird server answers on %1:3050").arg(host);
}

TestDatabase::TestDatabase()
    : m_host(env("QLX_TEST_DB_HOST"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    // The server runs as its own user and must reach the copy.
    QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    m_path = m_dir.filePath(QStringLiteral("yard.fdb"));
    if (!QFile::copy(templatePath(), m_path))
        throw std::runtime_error("could not copy the test database template");
    // Owner and group only on the file itself; as root, giveToServerUser then hands both to the
    // server's account.
    QFile::setPermissions(m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                      | QFileDevice::WriteGroup);
    if (!m_host.isEmpty())
        giveToServerUser(m_path);
}

TestDatabase::~TestDatabase() = default;

fb::ConnectParams TestDatabase::params() const
{
    fb::ConnectParams p;
    p.host = m_host;
    p.path = m_path;
    p.user = QStringLiteral("SYSDBA");
    p.password = QString::fromUtf8(IniKeys::PassDB.defaultValue);
    return p;
}

namespace {

// One statement on an attachment and a transaction of its own.
template <typename Work>
auto onItsOwnAttachment(const fb::ConnectParams& params, const QString& sql, Work work)
{
    fb::Attachment db;
    db.setParams(params);
    fb::Transaction tr(db);
    fb::Query q(db, tr);
    q.setSql(sql);
    // work runs while the attachment, transaction and query are alive; they are destroyed when it
    // returns, so its result must not refer to them.
    return work(q, tr);
}

} // namespace

void TestDatabase::exec(const QString& sql) const
{
    onItsOwnAttachment(params(), sql, [](fb::Query& q, fb::Transaction& tr) {
        q.execSql();
        tr.commit();
    });
}

QString TestDatabase::scalar(const QString& sql) const
{
    return onItsOwnAttachment(params(), sql, [](fb::Query& q, fb::Transaction&) {
        q.open();
        // An empty result set gives an empty string, which a caller cannot tell from an empty
        // value.
        return q.eof() ? QString() : q.field(0).asString();
    });
}

QString TestDatabase::plan(const QString& sql) const
{
    return onItsOwnAttachment(params(), sql, [](fb::Query& q, fb::Transaction&) { return q.plan(); });
}

void configureStation(const QString& iniPath, const TestDatabase& db)
{
    setStationIniPath(iniPath);
    IniFile ini(iniPath);
    ini.writeString(QStringLiteral("Database"), QStringLiteral("HostDB"), db.host());
    ini.writeString(QStringLiteral("Database"), QStringLiteral("PathDB"), db.path());
    ini.writeString(QStringLiteral("InfoDispositivo"), QStringLiteral("ID_UNIDADE_ESTACAO"), QStringLiteral("1"));
}

void DatabaseTest::SetUp()
{
    if (const QString why = TestDatabase::serverUnavailableReason(); !why.isEmpty()) {
        // QLX_REQUIRE_SERVER=1 turns a missing server into a failure; FAIL returns from SetUp, so
        // the skip is not reached.
        if (env("QLX_REQUIRE_SERVER") == QStringLiteral("1"))
            FAIL() << why.toStdString();
        GTEST_SKIP() << why.toStdString();
    }
    db = std::make_unique<TestDatabase>();
}

void DatabaseTest::TearDown()
{
    db.reset();
}

void StationTest::SetUp()
{
    DatabaseTest::SetUp();
    // A skipped or failed base SetUp left no database, so nothing below may run.
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_TRUE(m_iniDir.isValid());
    configureStation(iniPath(), *db);
    tdm = std::make_unique<Tdm>();
    dm = tdm.get();
    tdm->DataModuleCreate();
    ASSERT_FALSE(tdm->terminationRequested());
}

void StationTest::TearDown()
{
    dm = nullptr;
    tdm.reset();
    setStationIniPath(QString());
    DatabaseTest::TearDown();
}
