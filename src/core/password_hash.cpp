#include "core/password_hash.h"

#include <QThread>

#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::atomic<qint64> operacoesLentas{0};

void initSodium()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium could not be initialised");
    });
}

} // namespace

QString hashPassword(const QString& password)
{
    initSodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    ++operacoesLentas;
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE)
        != 0)
        throw std::runtime_error("Não foi possível proteger a senha (memória insuficiente)");
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX))
        || stored.startsWith(QLatin1String(crypto_pwhash_argon2i_STRPREFIX));
}

bool passwordMatches(const QString& stored, const QString& typed)
{
    if (stored.isEmpty())
        return false;
    if (!isPasswordHash(stored))
        return stored == typed;
    initSodium();
    const QByteArray hash = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    ++operacoesLentas;
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size()))
        == 0;
}

QString hashKeptFor(const QString& stored, const QString& password)
{
    return isPasswordHash(stored) && passwordMatches(stored, password) ? stored : hashPassword(password);
}

QList<QString> hashesKeptFor(const QList<std::pair<QString, QString>>& storedAndPassword)
{
    const qsizetype total = storedAndPassword.size();
    QList<QString> kept(total);
    QString* const out = kept.data();
    // Each hash is one thread's work from start to end (libsodium's Argon2
    // runs one lane); once initialised, libsodium may be called from any thread.
    initSodium();
    std::atomic<qsizetype> next{0};
    std::mutex failureLock;
    std::exception_ptr failure;
    const auto work = [&] {
        for (qsizetype i = next++; i < total; i = next++) {
            try {
                out[i] = hashKeptFor(storedAndPassword[i].first, storedAndPassword[i].second);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureLock);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    // The processors this process may run on (an affinity mask counts), the
    // calling thread among them.
    const qsizetype helpers = std::min<qsizetype>(std::max(QThread::idealThreadCount(), 1), total) - 1;
    std::vector<std::thread> threads;
    threads.reserve(static_cast<size_t>(std::max<qsizetype>(helpers, 0)));
    try {
        for (qsizetype t = 0; t < helpers; ++t)
            threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No thread to spare: the threads started, and this one, do it all.
    }
    work();
    for (std::thread& t : threads)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
    return kept;
}

qint64 slowPasswordOperations()
{
    return operacoesLentas.load();
}
