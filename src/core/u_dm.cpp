/*
 * Implements the data module around one Firebird attachment, Conn, which the numbered transactions
 * and queries share. Each unit of work opens the connection with conectaire and closes it with
 * desconectaire. When the attachment is kept, desconectaire starts the single-shot m_idleClose
 * timer, and its timeout detaches only if no later unit has connected again. DataModuleCreate
 * reads the station INI, points Conn at the configured database and tests it.
 * conectou_database_ini checks a candidate database's unit before saving it, and the parameter
 * lookups all go through lookup on the read-only MySQL5/tr5 pair.
 */
#include "core/u_dm.h"
#include "core/timings.h"

#include "core/ini_keys.h"
#include "core/prompts.h"
#include "core/station_ini.h"
#include "core/station_settings.h"

// DataModuleCreate sets this to 0 when the station id is empty and to 1 otherwise, even after the
// connection test has failed.
int estado_tela = 0;
int id_usuario_logado = 0;
Tdm* dm = nullptr;

namespace {

// Every connection that pointConnectionAt configures logs in as this user.
const QString kDatabaseUser = QStringLiteral("SYSDBA");

} // namespace

Tdm::Tdm(QObject* parent)
    : QObject(parent)
{
    tmr_chkweb.setObjectName(QStringLiteral("tmr_chkweb"));
    // Starts at the idle interval; DataModuleCreate replaces it with probeWaitMs.
    tmr_chkweb.setInterval(timings().probeIdleMs);
    connect(&tmr_chkweb, &QTimer::timeout, this, &Tdm::tmr_chkwebTimer);

    // The lookups only read: as a read-only transaction theirs waits with the
    // idle attachment instead of costing a start and an end per lookup.
    tr5.setReadOnly(true);
    // Until DataModuleCreate reads the station's INI, the built-in default idle time decides
    // whether the attachment is kept.
    setIdleCloseMs(QString::fromUtf8(IniKeys::IdleCloseMs.defaultValue).toInt());
    // Single shot: each desconectaire that leaves the attachment open restarts one full countdown.
    m_idleClose.setSingleShot(true);
    connect(&m_idleClose, &QTimer::timeout, this, &Tdm::closeIdleAttachment);
}

Tdm::~Tdm()
{
    // Ends any open unit of work and the attachment before the transactions and queries it holds
    // are destroyed.
    closeAttachment();
}

void Tdm::conectaire()
{
    // Does nothing while connected, so a nested bracket reuses the outer one's connection.
    if (!Conn.connected())
        Conn.connect();
}

void Tdm::desconectaire()
{
    if (!Conn.connected())
        return;
    Conn.disconnect();
    // The timer starts only when the attachment survived the disconnect; with an idle time of 0 or
    // less it was already closed.
    if (Conn.attached())
        m_idleClose.start(m_idleCloseMs);
}

void Tdm::setIdleCloseMs(int ms)
{
    m_idleCloseMs = ms;
    // Any value of 0 or less turns keeping off, so every desconectaire then detaches at once.
    keepAttachedForTarget();
}

void Tdm::keepAttachedForTarget()
{
    // The embedded engine's attachment waits too: the program reads the
    // termination signals itself with them blocked (shell/termination_signals),
    // so no handler of the engine runs while it is open.
    Conn.setKeepAttached(m_idleCloseMs > 0);
}

void Tdm::closeAttachment()
{
    // Stopped first so that a pending timeout cannot fire on the new or closed attachment.
    m_idleClose.stop();
    Conn.detach();
}

void Tdm::closeIdleAttachment()
{
    // A statement run after the last desconectaire has connected again; that
    // connection is in use until the next desconectaire starts the idle time anew.
    if (!Conn.connected())
        Conn.detach();
}

void Tdm::pointConnectionAt(const QString& host, const QString& path)
{
    // The waiting attachment belongs to the old target (or the old password).
    closeAttachment();
    fb::ConnectParams params;
    params.host = host;
    params.path = path;
    params.user = kDatabaseUser;
    // The password is read from the station INI on each call, so a changed password applies from
    // the next retarget.
    params.password = readStationIni(IniKeys::PassDB);
    params.charset = QStringLiteral("WIN1252");
    Conn.setParams(params);
    keepAttachedForTarget();
}

void Tdm::DataModuleCreate()
{
    tmr_chkweb.setInterval(timings().probeWaitMs);

    IniFile ini(stationIniPath());
    // Written unconditionally on every creation, whether or not the station is configured.
    ini.writeString(IniKeys::FirstAccess.section, IniKeys::FirstAccess.key, QStringLiteral("1"));
    setIdleCloseMs(ini.readInteger(IniKeys::IdleCloseMs.section, IniKeys::IdleCloseMs.key,
                                   QString::fromUtf8(IniKeys::IdleCloseMs.defaultValue).toInt()));

    const QString stationId = ini.readString(IniKeys::ID_UNIDADE_ESTACAO_orEmpty.section,
                                             IniKeys::ID_UNIDADE_ESTACAO_orEmpty.key, QString());
    // An unconfigured station gets screen 0, and Conn is never pointed at any database.
    if (stationId.isEmpty()) {
        estado_tela = 0;
        return;
    }

    pointConnectionAt(ini.readString(IniKeys::HostDB.section, IniKeys::HostDB.key, QString()),
                      ini.readString(IniKeys::PathDB.section, IniKeys::PathDB.key, QString()));
    try {
        // Opening and closing the connection proves the database is reachable; the attachment then
        // waits out the idle time for the first lookups.
        conectaire();
        desconectaire();
    } catch (const std::exception&) {
        prompts().showMessage(QStringLiteral(
            "Não foi encontrada base de dados \rPor favor, verifique a conexão com a rede local.\r\r"
            "Se necessário, contate o administrador do sistema."));
        desconectaire();
        // Termination is only requested here; estado_tela still becomes 1 below.
        m_terminationRequested = true;
        emit terminateRequested();
    }
    estado_tela = 1;
}

int Tdm::conectou_database_ini(const QString& host, const QString& path, int idUnidade)
{
    pointConnectionAt(host, path);
    int result = 1;
    try {
        conectaire();
        // MySQL1 is shared, so any earlier statement on it is closed before its SQL is replaced.
        MySQL1.close();
        MySQL1.setSql(QStringLiteral(
            "SELECT CAST(P.DS_PARAMETRO AS INTEGER) AS IDUNI FROM PARAMETRO P WHERE P.ID_PARAMETRO = 'pID_UNIDADE';"));
        MySQL1.open();
        // No row, or a NULL unit id, counts as another unit and gives 2.
        const bool sameUnit = !MySQL1.eof() && !MySQL1.fieldByName(QStringLiteral("IDUNI")).isNull()
            && MySQL1.fieldByName(QStringLiteral("IDUNI")).asInteger() == idUnidade;
        MySQL1.close();
        if (sameUnit) {
            // The INI is written only on a match; in every case Conn stays pointed at the host and
            // path that were tried.
            IniFile ini(stationIniPath());
            ini.writeString(IniKeys::HostDB.section, IniKeys::HostDB.key, host);
            ini.writeString(IniKeys::PathDB.section, IniKeys::PathDB.key, path);
            result = 0;
        } else {
            result = 2;
        }
        desconectaire();
    } catch (...) {
        // Any failure, including the INI write, gives 1.
        result = 1;
        // A failure while closing is swallowed so that the function still returns its code.
        try {
            desconectaire();
        } catch (...) {
        }
    }
    return result;
}

QString Tdm::lookup(const QString& sql, const std::function<void(fb::Query&)>& bind, const QString& column,
                   const QString& defaultValue)
{
    QString result = defaultValue;
    try {
        conectaire();
        MySQL5.close();
        MySQL5.setSql(sql);
        // Parameters are bound after setSql, once the statement that declares them is set.
        bind(MySQL5);
        MySQL5.open();
        // Only the first row is read; with no row the default stays.
        if (!MySQL5.eof())
            result = MySQL5.fieldByName(column).asString();
    } catch (...) {
        result = defaultValue;
    }
    // A separate try, so a failure while closing cannot discard a value already read.
    try {
        MySQL5.close();
        desconectaire();
    } catch (...) {
    }
    return result;
}

QString Tdm::veire_parametro(const QString& key, const QString& defaultValue)
{
    return lookup(QStringLiteral("SELECT CAST(PAR.DS_PARAMETRO AS VARCHAR(300)) AS DSPAR FROM PARAMETRO PAR "
                                 "WHERE PAR.ID_PARAMETRO = :IDPAR;"),
                  [&](fb::Query& q) { q.paramByName(QStringLiteral("IDPAR")).setText(key); }, QStringLiteral("DSPAR"), defaultValue);
}

QString Tdm::veire_parametro_uni(const QString& key, const QString& defaultValue)
{
    return lookup(QStringLiteral("SELECT CAST(PAR.DS_PARAMETRO_UNI AS VARCHAR(300)) AS DSPAR FROM PARAMETRO_UNI PAR "
                                 "WHERE PAR.OP_PARAMETRO_UNI = :OPPAR;"),
                  [&](fb::Query& q) { q.paramByName(QStringLiteral("OPPAR")).setText(key); }, QStringLiteral("DSPAR"), defaultValue);
}

QString Tdm::veire_parametro_usr(int idUsuario, const QString& key, const QString& defaultValue)
{
    return lookup(QStringLiteral("SELECT CAST(PUS.DS_PARAMETRO_USR AS VARCHAR(300)) AS DSPAR FROM PARAMETRO_USR PUS "
                                 "WHERE ((PUS.ID_USUARIO_UNIDADE = :IDUSRU) AND (PUS.OP_PARAMETRO_USR = :OPPUS));"),
                  [&](fb::Query& q) {
                      q.paramByName(QStringLiteral("IDUSRU")).setInteger(idUsuario);
                      q.paramByName(QStringLiteral("OPPUS")).setText(key);
                  },
                  QStringLiteral("DSPAR"), defaultValue);
}

bool Tdm::veire_permissao_usr(int idUsuario, int idPermissao)
{
    // COALESCE over RDB$DATABASE always yields one row, with 0 when the user has no such
    // permission row.
    const QString id = lookup(
        QStringLiteral("SELECT COALESCE((SELECT UP.ID_USUARIO_PERMISSAO FROM USUARIO_PERMISSAO UP "
                       "WHERE ((UP.ID_USUARIO_UNIDADE = :IDUSR)) AND (UP.ID_PERMISSAO = :IDP)),0) AS IDUSRPER "
                       "FROM RDB$DATABASE;"),
        [&](fb::Query& q) {
            q.paramByName(QStringLiteral("IDUSR")).setInteger(idUsuario);
            q.paramByName(QStringLiteral("IDP")).setInteger(idPermissao);
        },
        QStringLiteral("IDUSRPER"), QStringLiteral("0"));
    // Failure, the default "0" and any text that is not numeric all give false.
    return id.toLongLong() != 0;
}
