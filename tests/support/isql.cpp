/*
 * Runs SQL scripts through the isql-fb command-line tool against a TestDatabase. `startIsql` sets
 * the credentials and target; `runIsql` writes the script to a temporary file, runs it to
 * completion and returns its standard output.
 */
#include "support/isql.h"

#include "support/test_database.h"

#include <QTemporaryFile>

#include <stdexcept>

void startIsql(QProcess& isql, const TestDatabase& db, const QString& scriptPath)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ISC_USER"), db.params().user);
    env.insert(QStringLiteral("ISC_PASSWORD"), db.params().password);
    isql.setProcessEnvironment(env);
    // A remote database is addressed as host:path, a local one by its path alone.
    const QString target = db.host().isEmpty() ? db.path() : db.host() + u':' + db.path();
    // -bail stops at the first failing statement, so the exit code reports it.
    isql.start(QStringLiteral("isql-fb"),
               {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-i"), scriptPath, target});
}

QString runIsql(const TestDatabase& db, const QString& sql)
{
    QTemporaryFile script;
    if (!script.open())
        throw std::runtime_error("no temporary file for an isql-fb script");
    script.write(sql.toUtf8());
    // Closing flushes the file before isql-fb reads it. The file itself is removed only when
    // `script` goes out of scope, after isql-fb has finished.
    script.close();
    QProcess isql;
    // stderr goes straight to the test's own output, while stdout is kept for the return value.
    isql.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    startIsql(isql, db, script.fileName());
    if (!isql.waitForFinished(-1) || isql.exitStatus() != QProcess::NormalExit || isql.exitCode() != 0)
        throw std::runtime_error("isql-fb failed on a test script");
    return QString::fromUtf8(isql.readAllStandardOutput());
}
