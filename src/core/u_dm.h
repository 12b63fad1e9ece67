#pragma once

#include "core/param_keys.h"
#include "db/attachment.h"
#include "db/query.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// The screen the main window shows: 0 station not configured (first run),
// 1 configured and logged out (login), 2 logged in (yard).
extern int estado_tela;

// The logged user's ID_USUARIO_UNIDADE; 0 while nobody is logged in.
extern int id_usuario_logado;

// The data module: the program's one database connection and the shared
// statement objects every window uses. Each unit of work opens the
// connection (conectaire), runs its statements, commits each write and closes
// it again (desconectaire). The bracket does not count nesting: an inner
// bracket closes an outer one's connection, and the next statement reopens it.
//
// Closing the connection ends its transactions and queries at once, but the
// attachment under it stays open for the idle time of the station's
// settings, so that a window's next lookups do not each pay a new attach;
// it is closed when that time passes without a unit of work, and by
// closeAttachment().
class Tdm : public QObject {
    Q_OBJECT

public:
    explicit Tdm(QObject* parent = nullptr);
    ~Tdm() override;

    fb::Attachment Conn;
    fb::Transaction tr1{Conn};
    fb::Transaction tr2{Conn};
    fb::Transaction tr3{Conn};
    fb::Transaction tr4{Conn};
    fb::Transaction tr5{Conn};
    fb::Transaction tr6{Conn};

    // General statements, each on the transaction of its number.
    fb::Query MySQL1{Conn, tr1};
    fb::Query MySQL2{Conn, tr2};
    fb::Query MySQL3{Conn, tr3};
    fb::Query MySQL4{Conn, tr4};
    fb::Query MySQL5{Conn, tr5}; // the parameter lookups only; read only
    fb::Query MySQL6{Conn, tr6}; // the day download only

    // Report data sets, each on the transaction of its number.
    fb::Query queryR1{Conn, tr1};
    fb::Query queryR2{Conn, tr2};
    fb::Query queryR3{Conn, tr3};
    fb::Query queryR4{Conn, tr4};
    fb::Query queryR5{Conn, tr5};

    // Never started: its interval is how long the reachability probe waits.
    QTimer tmr_chkweb;

    void conectaire();
    void desconectaire();

    // Ends the unit of work, if one is open, and closes the attachment
    // itself, so that another program (the backup) may open the database file.
    void closeAttachment();

    // Points the connection at host and file and checks the database belongs
    // to the expected unit: 0 it does (the INI file now names it), 1 the
    // connection or the query failed, 2 it holds another unit id.
    int conectou_database_ini(const QString& host, const QString& path, int idUnidade);

    // One-value lookups of the parameter tables: the default when there is no
    // row and when anything fails; they never raise.
    QString veire_parametro(const QString& key, const QString& defaultValue);
    QString veire_parametro_uni(const QString& key, const QString& defaultValue);
    QString veire_parametro_usr(int idUsuario, const QString& key, const QString& defaultValue);
    bool veire_permissao_usr(int idUsuario, int idPermissao);

    QString veire_parametro(const ParamRead& read) { return veire_parametro(read.key, read.defaultValue); }
    QString veire_parametro_uni(const ParamRead& read) { return veire_parametro_uni(read.key, read.defaultValue); }
    QString veire_parametro_usr(int idUsuario, const ParamRead& read)
    {
        return veire_parametro_usr(idUsuario, read.key, read.defaultValue);
    }

    // Creation: reads the station's INI file and, on a configured station,
    // tests the database connection; a failure shows its message and asks
    // the program to end (terminationRequested()).
    void DataModuleCreate();
    bool terminationRequested() const { return m_terminationRequested; }

signals:
    void terminateRequested();

private slots:
    void tmr_chkwebTimer() {}
    void closeIdleAttachment();

private:
    void pointConnectionAt(const QString& host, const QString& path);
    void setIdleCloseMs(int ms);
    void keepAttachedForTarget();
    // Runs a one-row statement on MySQL5 inside its own bracket and reads one column as text.
    QString lookup(const QString& sql, const std::function<void(fb::Query&)>& bind, const QString& column,
                   const QString& defaultValue);

    bool m_terminationRequested = false;
    int m_idleCloseMs = 0;
    QTimer m_idleClose;
};

extern Tdm* dm;
