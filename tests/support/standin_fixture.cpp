/*
 * Starts the outside-peer helpers once per process by spawning scripts/standin.sh start, reads the
 * names and values it leaves in ports.env, and runs standin.sh stop at exit if the start
 * succeeded. applyTo() copies the helpers' INI fragment into a station file, and control() sends
 * JSON over HTTP to the control port with libcurl, with reset, script, seed and the rest as thin
 * wrappers. StandInTest writes the INI, makes it the station's file and wipes the helpers' store
 * before creating the data module.
 */
#include "support/standin_fixture.h"

#include "core/station_ini.h"

#include <QFile>
#include <QTextStream>
#include <QUrl>

#include <curl/curl.h>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

const char kScript[] = QLX_SOURCE_DIR "/scripts/standin.sh";

// Runs scripts/standin.sh with an argument vector, its output into a file of
// the state directory; the exit status, or -1 when it could not run.
int runScript(const char* command, const QString& dir)
{
    const std::string state = dir.toStdString();
    const std::string out = (dir + QStringLiteral("/standin.sh.out")).toStdString();
    // Inherited QLX_STANDIN_OWNER_PID and TZ entries are filtered out below, so each appears once,
    // with this process's values.
    const std::string owner = "QLX_STANDIN_OWNER_PID=" + std::to_string(::getpid());

    // The stand-in stands for a service somewhere else: it runs in a zone of
    // its own, far from the yard's (the suites run in São Paulo), so that a
    // stamp it took from its own zone instead of the yard's shows.
    static const std::string zone = "TZ=Asia/Tokyo";
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("QLX_STANDIN_OWNER_PID=", 0) != 0 && std::string(*e).rfind("TZ=", 0) != 0)
            env.push_back(*e);
    env.push_back(const_cast<char*>(owner.c_str()));
    env.push_back(const_cast<char*>(zone.c_str()));
    env.push_back(nullptr);

    const char* argv[] = {"/bin/bash", kScript, command, state.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The script's stdout is appended to standin.sh.out and stderr duplicated onto it, so a failed
    // start can be quoted from that file.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, const_cast<char**>(argv), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    // Retries waitpid when a signal interrupts it; a child ended by a signal also gives -1.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

size_t collect(char* data, size_t size, size_t count, void* userData)
{
    // libcurl write callback: appends each chunk to the std::string set as CURLOPT_WRITEDATA and
    // returns the full byte count, since any other value makes libcurl abort the transfer.
    static_cast<std::string*>(userData)->append(data, size * count);
    return size * count;
}

} // namespace

StandIn& StandIn::instance()
{
    static StandIn standin;
    return standin;
}

StandIn::StandIn()
{
    if (!m_dir.isValid()) {
        m_failure = QStringLiteral("no temporary directory");
        return;
    }
    if (runScript("start", m_dir.path()) != 0) {
        QFile out(m_dir.filePath(QStringLiteral("standin.sh.out")));
        out.open(QIODevice::ReadOnly);
        m_failure = QStringLiteral("scripts/standin.sh start failed: ") + QString::fromUtf8(out.readAll());
        return;
    }
    // Set as soon as start succeeds, so the destructor stops the helpers even when ports.env is
    // missing.
    m_started = true;
    QFile ports(m_dir.filePath(QStringLiteral("ports.env")));
    if (!ports.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_failure = QStringLiteral("no ports.env");
        return;
    }
    QTextStream in(&ports);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        // Split at the first '='; lines with no '=' or an empty name are skipped, and a later
        // duplicate name overwrites the earlier value.
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            m_env[line.left(eq)] = line.mid(eq + 1);
    }
}

StandIn::~StandIn()
{
    if (m_started)
        runScript("stop", m_dir.path());
}

QString StandIn::value(const char* name) const
{
    const auto it = m_env.find(QString::fromUtf8(name));
    return it == m_env.end() ? QString() : it->second;
}

void StandIn::applyTo(const QString& iniPath) const
{
    QFile fragment(iniFragment());
    if (!fragment.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("the stand-ins' INI fragment cannot be read");
    IniFile ini(iniPath);
    QTextStream in(&fragment);
    QString section;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            section = line.mid(1, line.size() - 2);
        } else if (const qsizetype eq = line.indexOf(u'='); eq > 0 && !section.isEmpty()) {
            ini.writeString(section, line.left(eq), line.mid(eq + 1));
        }
    }
}

nlohmann::json StandIn::control(const char* method, const QString& path, const nlohmann::json& body)
{
    const std::string url = "http://127.0.0.1:" + std::to_string(controlPort()) + path.toStdString();
    const std::string text = body.is_null() ? std::string() : body.dump();
    std::string reply;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
    // Keeps libcurl from using signals for its timeouts, which matters in a multi-threaded test
    // process.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 20L);
    if (std::string(method) == "POST") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, text.c_str());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(text.size()));
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply);
    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    // A transport error or a non-200 status throws with the reply body; a 200 with a body that is
    // not JSON throws from parse instead.
    if (rc != CURLE_OK || status != 200)
        throw std::runtime_error("stand-in control " + path.toStdString() + " failed: " + reply);
    return nlohmann::json::parse(reply);
}

void StandIn::reset(bool wipeStore)
{
    control("POST", QStringLiteral("/reset"), {{"store", wipeStore}});
}

void StandIn::script(const QString& path, const nlohmann::json& replies, bool repeat)
{
    control("POST", QStringLiteral("/script"), {{"path", path.toStdString()}, {"replies", replies}, {"repeat", repeat}});
}

nlohmann::json StandIn::requests(const QString& path)
{
    // The path is percent-encoded into the query, so "/a b" is sent as ?path=%2Fa%20b.
    const QString query = path.isEmpty() ? QString() : QStringLiteral("?path=") + QString::fromUtf8(QUrl::toPercentEncoding(path));
    return control("GET", QStringLiteral("/requests") + query)["requests"];
}

nlohmann::json StandIn::seed(const nlohmann::json& tables)
{
    return control("POST", QStringLiteral("/seed"), {{"tables", tables}})["ids"];
}

nlohmann::json StandIn::rows(const QString& table)
{
    return control("GET", QStringLiteral("/store/") + table)["rows"];
}

void StandIn::refuseFtpLogin(bool refuse)
{
    control("POST", QStringLiteral("/ftp"), {{"refuse_login", refuse}});
}

void StandInTest::SetUp()
{
    StandIn& s = standin();
    // Stops the test before its body when the helpers failed to start.
    ASSERT_TRUE(s.failure().isEmpty()) << s.failure().toStdString();
    ASSERT_TRUE(m_iniDir.isValid());
    s.applyTo(iniPath());
    setStationIniPath(iniPath());
    s.reset(true);
    tdm = std::make_unique<Tdm>();
    dm = tdm.get();
    tdm->DataModuleCreate();
}

void StandInTest::TearDown()
{
    dm = nullptr;
    // dm is cleared before tdm is destroyed, so it never points at a freed module.
    tdm.reset();
    setStationIniPath(QString());
}
