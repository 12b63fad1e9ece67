#include "core/password_hash.h"

#include "core/memory_headroom.h"

#include <QByteArray>
#include <QRandomGenerator>
#include <QStringList>
#include <QThread>

#include <argon2.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <iterator>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::atomic<qint64> operacoesLentas{0};

// The interactive limits (two passes over 64 MiB, one lane) with a 16-byte
// salt and a 32-byte tag, written as the usual "$argon2id$v=19$m=..,t=..,p=..$
// salt$tag" text: the hashes every station has kept until now read the same.
constexpr uint32_t kPasses = 2;
constexpr uint32_t kMemoryKiB = 64 * 1024;
constexpr uint32_t kLanes = 1;
constexpr int kSaltBytes = 16;
constexpr int kTagBytes = 32;
// The kinds a stored hash may be: the program writes Argon2id, and reads
// Argon2i too.
constexpr argon2_type kKindsRead[] = {Argon2_id, Argon2_i};
// The costs a stored hash may ask for: those this program and the library
// before it wrote (two passes over 64 MiB in one lane; four passes over 32
// MiB for Argon2i), with room to spare in passes and lanes, and never more
// memory than a work area. A damaged row asking for more is no hash of ours.
constexpr uint32_t kMaxMemoryKiB = kMemoryKiB;
constexpr uint32_t kMaxPasses = 8;
constexpr uint32_t kMaxLanes = 4;
// A batch's threads: at most one per processor, and at most eight work
// areas (half a gigabyte) however many processors there are.
constexpr int kMaxThreads = 8;
// What a thread of a batch maps besides its work area: its stack and the
// memory allocator's arena reserve address space of their own.
constexpr quint64 kThreadExtraBytes = quint64{72} << 20;

QLatin1String kindName(argon2_type kind)
{
    return QLatin1String(argon2_type2string(kind, 0));
}

// The memory one hash works in. Mapping and unmapping it for every hash
// serialises the threads of a batch on the process's memory map, so a
// thread keeps its area from one hash to the next; the library wipes it
// after each hash.
class WorkArea {
public:
    WorkArea() = default;
    WorkArea(const WorkArea&) = delete;
    WorkArea& operator=(const WorkArea&) = delete;
    ~WorkArea() { unmap(); }

    uint8_t* take(size_t bytes)
    {
        if (bytes > size_) {
            unmap();
            void* base = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (base == MAP_FAILED)
                return nullptr;
            // Large pages save the hash most of its page faults and TLB misses
            // where the system grants them; refused, small pages do.
            madvise(base, bytes, MADV_HUGEPAGE);
            base_ = static_cast<uint8_t*>(base);
            size_ = bytes;
        }
        return base_;
    }

private:
    void unmap()
    {
        if (base_)
            munmap(base_, size_);
        base_ = nullptr;
        size_ = 0;
    }

    uint8_t* base_ = nullptr;
    size_t size_ = 0;
};

// The library's allocation callbacks carry no context: the area of the hash
// running on this thread.
thread_local WorkArea* areaOfThisThread = nullptr;

int takeFromArea(uint8_t** memory, size_t bytes)
{
    *memory = areaOfThisThread->take(bytes);
    return *memory ? ARGON2_OK : ARGON2_MEMORY_ALLOCATION_ERROR;
}

void keepInArea(uint8_t*, size_t) {}

// One Argon2 text's parts.
struct Argon2Hash {
    argon2_type type = Argon2_id;
    uint32_t version = ARGON2_VERSION_13;
    uint32_t memoryKiB = kMemoryKiB;
    uint32_t passes = kPasses;
    uint32_t lanes = kLanes;
    QByteArray salt;
    QByteArray tag;
};

std::optional<uint32_t> parameter(const QString& text, QLatin1String name)
{
    if (!text.startsWith(name))
        return std::nullopt;
    bool ok = false;
    const uint32_t value = text.mid(name.size()).toUInt(&ok);
    return ok ? std::optional<uint32_t>(value) : std::nullopt;
}

std::optional<QByteArray> base64Part(const QString& text)
{
    const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::Base64Encoding
                                                                             | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded;
}

std::optional<Argon2Hash> parseHash(const QString& stored)
{
    const QStringList parts = stored.split(QLatin1Char('$'));
    if (parts.size() != 6 || !parts[0].isEmpty())
        return std::nullopt;
    const auto kind = std::find_if(std::begin(kKindsRead), std::end(kKindsRead),
                                   [&](argon2_type k) { return parts[1] == kindName(k); });
    if (kind == std::end(kKindsRead))
        return std::nullopt;
    Argon2Hash h;
    h.type = *kind;
    const auto version = parameter(parts[2], QLatin1String("v="));
    const QStringList costs = parts[3].split(QLatin1Char(','));
    if (!version || costs.size() != 3)
        return std::nullopt;
    const auto memory = parameter(costs[0], QLatin1String("m="));
    const auto passes = parameter(costs[1], QLatin1String("t="));
    const auto lanes = parameter(costs[2], QLatin1String("p="));
    const auto salt = base64Part(parts[4]);
    const auto tag = base64Part(parts[5]);
    if (!memory || !passes || !lanes || !salt || !tag)
        return std::nullopt;
    // Argon2 needs eight blocks of 1 KiB per lane.
    if (*lanes < 1 || *lanes > kMaxLanes || *passes < 1 || *passes > kMaxPasses || *memory < 8 * *lanes
        || *memory > kMaxMemoryKiB)
        return std::nullopt;
    h.version = *version;
    h.memoryKiB = *memory;
    h.passes = *passes;
    h.lanes = *lanes;
    h.salt = *salt;
    h.tag = *tag;
    return h;
}

QString hashText(const Argon2Hash& h)
{
    const auto base64 = [](const QByteArray& bytes) {
        return QString::fromLatin1(bytes.toBase64(QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals));
    };
    return QStringLiteral("$%1$v=%2$m=%3,t=%4,p=%5$%6$%7")
        .arg(kindName(h.type))
        .arg(h.version)
        .arg(h.memoryKiB)
        .arg(h.passes)
        .arg(h.lanes)
        .arg(base64(h.salt), base64(h.tag));
}

// The context of one run over h's salt and costs, its tag written to out.
argon2_context contextFor(const Argon2Hash& h, QByteArray& password, QByteArray& out)
{
    argon2_context c{};
    c.out = reinterpret_cast<uint8_t*>(out.data());
    c.outlen = static_cast<uint32_t>(out.size());
    c.pwd = reinterpret_cast<uint8_t*>(password.data());
    c.pwdlen = static_cast<uint32_t>(password.size());
    c.salt = reinterpret_cast<uint8_t*>(const_cast<char*>(h.salt.constData()));
    c.saltlen = static_cast<uint32_t>(h.salt.size());
    c.t_cost = h.passes;
    c.m_cost = h.memoryKiB;
    c.lanes = h.lanes;
    c.threads = 1;
    c.version = h.version;
    c.allocate_cbk = takeFromArea;
    c.free_cbk = keepInArea;
    c.flags = ARGON2_DEFAULT_FLAGS;
    return c;
}

// Runs one hash with this thread's memory in area.
template <typename Run>
int inArea(WorkArea& area, Run run)
{
    WorkArea* const before = areaOfThisThread;
    areaOfThisThread = &area;
    ++operacoesLentas;
    const int result = run();
    areaOfThisThread = before;
    return result;
}

QString hashIn(WorkArea& area, const QString& password)
{
    Argon2Hash h;
    h.salt.resize(kSaltBytes);
    QRandomGenerator::system()->generate(h.salt.begin(), h.salt.end());
    h.tag.resize(kTagBytes);
    QByteArray utf8 = password.toUtf8();
    argon2_context c = contextFor(h, utf8, h.tag);
    if (inArea(area, [&] { return argon2_ctx(&c, h.type); }) != ARGON2_OK)
        throw std::runtime_error("Não foi possível proteger a senha (memória insuficiente)");
    return hashText(h);
}

bool matchesIn(WorkArea& area, const QString& stored, const QString& typed)
{
    if (stored.isEmpty())
        return false;
    if (!isPasswordHash(stored))
        return stored == typed;
    const std::optional<Argon2Hash> h = parseHash(stored);
    if (!h)
        return false;
    QByteArray utf8 = typed.toUtf8();
    QByteArray out(h->tag.size(), Qt::Uninitialized);
    argon2_context c = contextFor(*h, utf8, out);
    // The comparison of the tags takes the same time wherever they differ.
    return inArea(area, [&] { return argon2_verify_ctx(&c, h->tag.constData(), h->type); }) == ARGON2_OK;
}

QString keptIn(WorkArea& area, const QString& stored, const QString& password)
{
    return isPasswordHash(stored) && matchesIn(area, stored, password) ? stored : hashIn(area, password);
}

} // namespace

QString hashPassword(const QString& password)
{
    WorkArea area;
    return hashIn(area, password);
}

bool isPasswordHash(const QString& stored)
{
    return std::any_of(std::begin(kKindsRead), std::end(kKindsRead), [&](argon2_type k) {
        return stored.startsWith(QLatin1Char('$') + kindName(k) + QLatin1Char('$'));
    });
}

bool passwordMatches(const QString& stored, const QString& typed)
{
    WorkArea area;
    return matchesIn(area, stored, typed);
}

QString hashKeptFor(const QString& stored, const QString& password)
{
    WorkArea area;
    return keptIn(area, stored, password);
}

namespace {

// The threads a batch of so many pairs hashes with: one per processor this
// process may run on (an affinity mask counts), the calling thread among
// them, as many as the memory left can give a work area, and no more than
// the sensible most.
int hashingThreads(qsizetype pairs)
{
    qint64 threads = std::min<qint64>({std::max(QThread::idealThreadCount(), 1), pairs, kMaxThreads});
    if (const std::optional<quint64> left = memoryHeadroomBytes()) {
        // The calling thread hashes whatever is left; each thread more needs
        // its area and what a thread maps besides.
        const quint64 area = quint64{kMemoryKiB} * 1024;
        const quint64 more = *left > area ? (*left - area) / (area + kThreadExtraBytes) : 0;
        threads = std::min<qint64>(threads, static_cast<qint64>(std::min<quint64>(more, kMaxThreads)) + 1);
    }
    return static_cast<int>(std::max<qint64>(threads, 1));
}

} // namespace

QList<QString> hashesKeptFor(const QList<std::pair<QString, QString>>& storedAndPassword)
{
    return hashesKeptFor(storedAndPassword, hashingThreads(storedAndPassword.size()));
}

QList<QString> hashesKeptFor(const QList<std::pair<QString, QString>>& storedAndPassword, int threads)
{
    const qsizetype total = storedAndPassword.size();
    QList<QString> kept(total);
    if (total == 0)
        return kept;
    QString* const out = kept.data();
    std::atomic<qsizetype> next{0};
    std::mutex lock;
    std::exception_ptr failure;
    // The threads still in the batch: one that cannot have its work area
    // leaves the pairs to the others, unless it is the last one.
    const qsizetype helpers = std::max<qsizetype>(std::min<qsizetype>(threads, total) - 1, 0);
    qsizetype inBatch = helpers + 1;
    // Each hash is one thread's work from start to end, in the thread's own area.
    const auto work = [&] {
        WorkArea area;
        if (!area.take(size_t{kMemoryKiB} * 1024)) {
            const std::lock_guard<std::mutex> guard(lock);
            if (inBatch > 1) {
                --inBatch;
                return;
            }
        }
        for (qsizetype i = next++; i < total; i = next++) {
            try {
                out[i] = keptIn(area, storedAndPassword[i].first, storedAndPassword[i].second);
            } catch (...) {
                const std::lock_guard<std::mutex> guard(lock);
                if (!failure)
                    failure = std::current_exception();
            }
        }
    };
    std::vector<std::thread> started;
    started.reserve(static_cast<size_t>(helpers));
    try {
        for (qsizetype t = 0; t < helpers; ++t)
            started.emplace_back(work);
    } catch (const std::system_error&) {
        // No thread to spare: the threads started, and this one, do it all.
        const std::lock_guard<std::mutex> guard(lock);
        inBatch -= helpers - static_cast<qsizetype>(started.size());
    }
    work();
    for (std::thread& t : started)
        t.join();
    if (failure)
        std::rethrow_exception(failure);
    return kept;
}

qint64 slowPasswordOperations()
{
    return operacoesLentas.load();
}
