/*
 * Runs one SQL statement on an attachment within a transaction and walks its result rows. setSql()
 * rewrites named parameters and creates one value slot per distinct name; run(), behind open() and
 * execSql(), prepares the statement unless a kept one is reused, builds an input message typed
 * after the bound values and writes them, then either opens a cursor and fetches the first row or
 * executes once and reads a single output row into the fields. fetch() decodes each further row,
 * and rowsAffected() asks the server only when called. Each Query registers with its Transaction
 * so that ending the transaction can close it.
 */
#include "db/query.h"

#include "db/attachment.h"
#include "db/client.h"
#include "db/error.h"
#include "db/named_params.h"
#include "db/timestamp.h"
#include "db/win1252.h"

#include <cmath>
#include <cstring>

namespace fb {
namespace {

using Firebird::IMessageMetadata;
using Firebird::ThrowStatusWrapper;

// The character set number given to every text parameter, matching the WIN1252 bytes that
// toWin1252 writes into it.
constexpr unsigned kWin1252CharSet = 53;
// Segment size for blob reads and writes; a 70,000-byte value goes out as segments of 32,768,
// 32,768 and 4,464 bytes.
constexpr unsigned kBlobChunk = 32 * 1024;
// The longest VARCHAR the engine knows. A longer text must go to a blob
// parameter: the length word of the message would wrap round past 65,535.
constexpr qsizetype kMaxTextParamBytes = 32765;

// Message fields sit at offsets the metadata chooses, so values are copied with memcpy rather than
// read through a cast pointer, which could be misaligned.
template <class T>
T readAs(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class T>
void writeAs(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

QDate decodeDate(ISC_DATE d)
{
    unsigned y = 0, m = 0, day = 0;
    client::util()->decodeDate(d, &y, &m, &day);
    return QDate(static_cast<int>(y), static_cast<int>(m), static_cast<int>(day));
}

// The engine's time fraction counts tenths of a millisecond, so dividing by 10 gives milliseconds:
// a fraction of 12,345 becomes 1,234 ms, and encodeTime multiplies by 10 to go back.
QTime decodeTime(ISC_TIME t)
{
    unsigned h = 0, m = 0, s = 0, frac = 0;
    client::util()->decodeTime(t, &h, &m, &s, &frac);
    return QTime(static_cast<int>(h), static_cast<int>(m), static_cast<int>(s), static_cast<int>(frac / 10));
}

ISC_DATE encodeDate(const QDate& d)
{
    return client::util()->encodeDate(static_cast<unsigned>(d.year()), static_cast<unsigned>(d.month()),
                                      static_cast<unsigned>(d.day()));
}

ISC_TIME encodeTime(const QTime& t)
{
    return client::util()->encodeTime(static_cast<unsigned>(t.hour()), static_cast<unsigned>(t.minute()),
                                      static_cast<unsigned>(t.second()), static_cast<unsigned>(t.msec() * 10));
}

// A NUMERIC/DECIMAL keeps an integer and a negative scale. Dividing by the
// power of ten (exact as a double up to 10^22) gives the double nearest the
// decimal value; multiplying by the inexact 10^scale does not (0.35 would
// read as 0.35000000000000003).
double scaled(qint64 v, int scale)
{
    // For example NUMERIC(9,2) stores 35 with scale -2, and 35 / 100.0 gives exactly the double
    // nearest 0.35.
    return scale == 0 ? static_cast<double>(v) : static_cast<double>(v) / std::pow(10.0, -scale);
}

QByteArray readBlob(ThrowStatusWrapper& st, Firebird::IAttachment* att, Firebird::ITransaction* tra, ISC_QUAD id)
{
    QByteArray out;
    Firebird::IBlob* blob = att->openBlob(&st, tra, &id, 0, nullptr);
    try {
        char buffer[kBlobChunk];
        for (;;) {
            unsigned got = 0;
            const int r = blob->getSegment(&st, sizeof buffer, buffer, &got);
            // RESULT_SEGMENT means the buffer held only part of a segment and the rest follows on
            // the next call; any other non-OK result ends the data, while errors throw through st.
            if (r != Firebird::IStatus::RESULT_OK && r != Firebird::IStatus::RESULT_SEGMENT)
                break;
            out.append(buffer, got);
        }
        // close() ends and frees the blob on success; on an exception the handle is released
        // instead so it does not leak.
        blob->close(&st);
    } catch (...) {
        blob->release();
        throw;
    }
    return out;
}

ISC_QUAD writeBlob(ThrowStatusWrapper& st, Firebird::IAttachment* att, Firebird::ITransaction* tra,
                   const QByteArray& bytes)
{
    // Zeroed here and filled by createBlob with the id that the parameter then carries.
    ISC_QUAD id{};
    Firebird::IBlob* blob = att->createBlob(&st, tra, &id, 0, nullptr);
    try {
        // An empty array writes no segment and so stores an empty blob.
        for (qsizetype at = 0; at < bytes.size(); at += kBlobChunk) {
            const auto len = static_cast<unsigned>(std::min<qsizetype>(kBlobChunk, bytes.size() - at));
            blob->putSegment(&st, len, bytes.constData() + at);
        }
        blob->close(&st);
    } catch (...) {
        blob->release();
        throw;
    }
    return id;
}

// The bytes a text or blob parameter carries.
QByteArray bytesOf(const Value& v)
{
    if (const auto* s = std::get_if<QString>(&v))
        return toWin1252(*s);
    if (const auto* b = std::get_if<QByteArray>(&v))
        return *b;
    // Only text and byte values reach this function; any other alternative gives no bytes.
    return QByteArray();
}

// Describes each position of the input message by the value bound to it; the
// server converts to the parameter's own type.
void describeInput(ThrowStatusWrapper& st, IMessageMetadata* declared, Firebird::IMetadataBuilder* builder,
                   unsigned index, const QString& name, const Value& v)
{
    // The low bit of a type marks it nullable; masking it off gives the base type, and every type
    // set below turns it back on so the position can carry NULL.
    const unsigned declaredType = declared->getType(&st, index) & ~1u;
    auto setType = [&](unsigned type, unsigned length) {
        builder->setType(&st, index, type | 1);
        builder->setLength(&st, index, length);
        builder->setScale(&st, index, 0);
    };
    // A NULL keeps the declared type; only its null indicator is written later.
    if (std::holds_alternative<std::monostate>(v)) {
        builder->setType(&st, index, declaredType | 1);
        return;
    }
    // Text or bytes for a blob parameter go as a blob id, written by writeInput through writeBlob,
    // so the text length limit does not apply to them.
    if (declaredType == SQL_BLOB && (std::holds_alternative<QString>(v) || std::holds_alternative<QByteArray>(v))) {
        builder->setType(&st, index, SQL_BLOB | 1);
        return;
    }
    if (std::holds_alternative<qint64>(v)) {
        setType(SQL_INT64, sizeof(ISC_INT64));
    } else if (std::holds_alternative<double>(v)) {
        setType(SQL_DOUBLE, sizeof(double));
    } else if (std::holds_alternative<QDate>(v)) {
        setType(SQL_TYPE_DATE, sizeof(ISC_DATE));
    } else if (std::holds_alternative<QTime>(v)) {
        setType(SQL_TYPE_TIME, sizeof(ISC_TIME));
    } else if (std::holds_alternative<QDateTime>(v)) {
        setType(SQL_TIMESTAMP, sizeof(ISC_TIMESTAMP));
    } else {
        // Every remaining value goes as a VARCHAR in WIN1252, sized to its own bytes.
        const QByteArray bytes = bytesOf(v);
        if (bytes.size() > kMaxTextParamBytes)
            throw Error(QStringLiteral("Parameter \"%1\": a text of %2 bytes is longer than the %3 a text parameter holds")
                            .arg(name)
                            .arg(bytes.size())
                            .arg(kMaxTextParamBytes));
        // An empty text still declares a length of 1, while writeInput writes its length word as
        // 0.
        setType(SQL_VARYING, static_cast<unsigned>(std::max<qsizetype>(bytes.size(), 1)));
        builder->setCharSet(&st, index, kWin1252CharSet);
    }
}

void writeInput(ThrowStatusWrapper& st, IMessageMetadata* meta, unsigned index, const Value& v, unsigned char* buffer,
                Firebird::IAttachment* att, Firebird::ITransaction* tra)
{
    // The null indicator is -1 for NULL and 0 otherwise, and it is written before the value, for
    // NULL too.
    unsigned char* data = buffer + meta->getOffset(&st, index);
    writeAs<ISC_SHORT>(buffer + meta->getNullOffset(&st, index), std::holds_alternative<std::monostate>(v) ? -1 : 0);
    if (std::holds_alternative<std::monostate>(v))
        return;
    // The type here is the one describeInput chose from the value itself, so each std::get below
    // matches the alternative held.
    switch (meta->getType(&st, index) & ~1u) {
    case SQL_BLOB:
        writeAs<ISC_QUAD>(data, writeBlob(st, att, tra, bytesOf(v)));
        break;
    case SQL_INT64:
        writeAs<ISC_INT64>(data, std::get<qint64>(v));
        break;
    case SQL_DOUBLE:
        writeAs<double>(data, std::get<double>(v));
        break;
    case SQL_TYPE_DATE:
        writeAs<ISC_DATE>(data, encodeDate(std::get<QDate>(v)));
        break;
    case SQL_TYPE_TIME:
        writeAs<ISC_TIME>(data, encodeTime(std::get<QTime>(v)));
        break;
    case SQL_TIMESTAMP: {
        const QDateTime& dt = std::get<QDateTime>(v);
        ISC_TIMESTAMP ts{encodeDate(dt.date()), encodeTime(dt.time())};
        writeAs<ISC_TIMESTAMP>(data, ts);
        break;
    }
    case SQL_VARYING: {
        const QByteArray bytes = bytesOf(v);
        writeAs<ISC_USHORT>(data, static_cast<ISC_USHORT>(bytes.size()));
        // The text follows its two-byte length word; describeInput has already refused anything
        // over kMaxTextParamBytes, so the cast to ISC_USHORT cannot wrap.
        std::memcpy(data + sizeof(ISC_USHORT), bytes.constData(), static_cast<std::size_t>(bytes.size()));
        break;
    }
    default:
        throw Error(QStringLiteral("Unsupported parameter type %1").arg(meta->getType(&st, index)));
    }
}

Value readOutput(ThrowStatusWrapper& st, IMessageMetadata* meta, unsigned index, const unsigned char* buffer,
                 Firebird::IAttachment* att, Firebird::ITransaction* tra)
{
    // A nonzero null indicator means NULL, whatever the data bytes hold.
    if (readAs<ISC_SHORT>(buffer + meta->getNullOffset(&st, index)) != 0)
        return std::monostate{};
    const unsigned char* data = buffer + meta->getOffset(&st, index);
    const int scale = meta->getScale(&st, index);
    switch (meta->getType(&st, index) & ~1u) {
    case SQL_TEXT:
        // A CHAR is read over its whole declared length, so its trailing pad spaces stay in the
        // string.
        return fromWin1252(reinterpret_cast<const char*>(data), meta->getLength(&st, index));
    case SQL_VARYING:
        return fromWin1252(reinterpret_cast<const char*>(data) + sizeof(ISC_USHORT), readAs<ISC_USHORT>(data));
    case SQL_SHORT:
        // Scaled integers become doubles and unscaled ones qint64; NUMERIC(9,2) holding 1234 with
        // scale -2 reads as 12.34.
        return scale ? Value(scaled(readAs<ISC_SHORT>(data), scale)) : Value(qint64(readAs<ISC_SHORT>(data)));
    case SQL_LONG:
        return scale ? Value(scaled(readAs<ISC_LONG>(data), scale)) : Value(qint64(readAs<ISC_LONG>(data)));
    case SQL_INT64:
        return scale ? Value(scaled(readAs<ISC_INT64>(data), scale)) : Value(qint64(readAs<ISC_INT64>(data)));
    case SQL_FLOAT:
        return double(readAs<float>(data));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return readAs<double>(data);
    case SQL_BOOLEAN:
        // Booleans come back as the integers 0 or 1.
        return qint64(readAs<FB_BOOLEAN>(data) ? 1 : 0);
    case SQL_TYPE_DATE:
        return decodeDate(readAs<ISC_DATE>(data));
    case SQL_TYPE_TIME:
        return decodeTime(readAs<ISC_TIME>(data));
    case SQL_TIMESTAMP: {
        const auto ts = readAs<ISC_TIMESTAMP>(data);
        return fb::timestamp(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time));
    }
    // The whole blob is read into memory through the same transaction; sub-type 1 (text) is
    // decoded from WIN1252, and every other sub-type is returned as raw bytes.
    case SQL_BLOB: {
        QByteArray bytes = readBlob(st, att, tra, readAs<ISC_QUAD>(data));
        if (meta->getSubType(&st, index) == 1)
            return fromWin1252(bytes);
        return bytes;
    }
    case SQL_NULL:
        return std::monostate{};
    default:
        throw Error(QStringLiteral("Unsupported column type %1").arg(meta->getType(&st, index)));
    }
}

// free() ends and frees the statement; if it fails, endOrRelease releases the handle instead.
void freeStatement(Firebird::IStatement* statement)
{
    client::endOrRelease(statement, [](auto* s, auto* st) { s->free(st); });
}

} // namespace

Query::Query(Attachment& db, Transaction& tr)
    : m_db(db)
    , m_tr(tr)
{
    // Registered so that the transaction can close this query when it ends.
    m_tr.m_queries.insert(this);
}

Query::~Query()
{
    close();
    // close() runs first, while the transaction still lists this query.
    m_tr.m_queries.erase(this);
}

void Query::closeCursor()
{
    if (m_cursor) {
        // The member is cleared before closing, because endOrRelease frees the handle whether or
        // not the close succeeds.
        Firebird::IResultSet* cursor = m_cursor;
        m_cursor = nullptr;
        client::endOrRelease(cursor, [](auto* c, auto* st) { c->close(st); });
    }
    if (m_outMeta) {
        m_outMeta->release();
        m_outMeta = nullptr;
    }
    m_fields.clear();
    // With m_open false, next() refuses until another open.
    m_open = false;
    m_eof = true;
}

void Query::close()
{
    closeCursor();
    // A pending count needs the statement, which is about to be freed, so rowsAffected() will
    // throw instead of answering.
    if (m_count == Count::Pending)
        m_count = Count::Lost;
    if (m_statement) {
        Firebird::IStatement* statement = m_statement;
        m_statement = nullptr;
        freeStatement(statement);
    }
}

void Query::setSql(const QString& sql)
{
    // The same SQL with a kept statement keeps the prepared statement: only the cursor closes and
    // every parameter value resets to an empty Param.
    if (m_keepPrepared && m_statement && sql == m_sql) {
        closeCursor();
        for (auto& [name, param] : m_params)
            param = Param();
        return;
    }
    close();
    m_sql = sql;
    // Duplicate names share one map entry, so setting :ID once fills every position where ID
    // appears.
    m_positionNames = toPositional(sql).names;
    m_params.clear();
    for (const QString& name : m_positionNames)
        m_params[name];
}

Param& Query::paramByName(const QString& name)
{
    // Names are stored upper-cased, so paramByName("id") finds a parameter written as ":Id".
    const auto it = m_params.find(name.toUpper());
    if (it == m_params.end())
        throw Error(QStringLiteral("Parameter \"%1\" not found").arg(name));
    return it->second;
}

void Query::open()
{
    run(true);
}

void Query::execSql()
{
    run(false);
}

void Query::run(bool wantRows)
{
    // Reuse needs both the keep flag and a statement that survived the last run or setSql.
    const bool prepared = m_keepPrepared && m_statement;
    // This run's count replaces the last one, asked for or not.
    m_count = Count::Known;
    m_rowsAffected = 0;
    // The prepared path closes only the cursor and keeps the statement; otherwise close() frees it
    // and the prepare below makes a new one.
    if (prepared)
        closeCursor();
    else
        close();

    try {
        Firebird::ITransaction* tra = nullptr;
        Firebird::IAttachment* att = nullptr;
        if (prepared) {
            tra = m_tr.ensureStarted();
            att = m_db.handle();
        } else {
            const QByteArray text = toWin1252(toPositional(m_sql).sql);
            // Starting the transaction and preparing are the first calls of a
            // connection: the attachment layer replaces a dead reused attachment there.
            m_db.firstUse([&] {
                tra = m_tr.ensureStarted();
                att = m_db.handle();
                client::call([&](ThrowStatusWrapper& st) {
                    // The 3 is the SQL dialect passed to prepare.
                    m_statement = att->prepare(&st, tra, static_cast<unsigned>(text.size()), text.constData(), 3,
                                               Firebird::IStatement::PREPARE_PREFETCH_METADATA);
                });
            });
        }
        client::call([&](ThrowStatusWrapper& st) {
            IMessageMetadata* declared = m_statement->getInputMetadata(&st);
            IMessageMetadata* inMeta = nullptr;
            Firebird::IMetadataBuilder* builder = nullptr;
            std::vector<unsigned char> inBuffer;
            try {
                // The server counts every "?" position, so a "?" written directly in the text adds
                // a position with no name and fails this check.
                const unsigned count = declared->getCount(&st);
                if (count != static_cast<unsigned>(m_positionNames.size()))
                    throw Error(QStringLiteral("The statement has %1 parameters, %2 named").arg(count).arg(m_positionNames.size()));
                if (count > 0) {
                    // The builder starts as a copy of the declared input and each position is then
                    // retyped after its bound value, leaving conversion to the server.
                    builder = declared->getBuilder(&st);
                    for (unsigned i = 0; i < count; ++i)
                        describeInput(st, declared, builder, i, m_positionNames[int(i)],
                                      m_params[m_positionNames[int(i)]].value());
                    inMeta = builder->getMetadata(&st);
                    // The buffer is zeroed and sized from the built metadata, not the declared
                    // one.
                    inBuffer.assign(inMeta->getMessageLength(&st), 0);
                    for (unsigned i = 0; i < count; ++i)
                        writeInput(st, inMeta, i, m_params[m_positionNames[int(i)]].value(), inBuffer.data(), att, tra);
                }

                // m_outMeta outlives this call, because fetch() needs it, and closeCursor()
                // releases it.
                m_outMeta = m_statement->getOutputMetadata(&st);
                const unsigned outCount = m_outMeta->getCount(&st);
                m_outBuffer.assign(m_outMeta->getMessageLength(&st), 0);
                const unsigned type = m_statement->getType(&st);
                const bool isSelect = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
                // open() refuses a statement without output columns, whereas execSql() on a SELECT
                // still opens a cursor and fetches its first row.
                if (wantRows && outCount == 0)
                    throw Error(QStringLiteral("The statement returns no rows"));

                if (isSelect) {
                    // The first row is fetched at once, so the fields and eof hold the first row
                    // as soon as open() returns.
                    m_cursor = m_statement->openCursor(&st, tra, inMeta, inMeta ? inBuffer.data() : nullptr, m_outMeta, 0);
                    m_open = true;
                    fetch();
                } else {
                    m_statement->execute(&st, tra, inMeta, inMeta ? inBuffer.data() : nullptr,
                                         outCount ? m_outMeta : nullptr, outCount ? m_outBuffer.data() : nullptr);
                    // The count of changed rows is asked of the server only when rowsAffected() is
                    // called.
                    m_count = Count::Pending;
                    if (outCount) {
                        m_fields.clear();
                        for (unsigned i = 0; i < outCount; ++i)
                            m_fields.emplace_back(QString::fromUtf8(m_outMeta->getAlias(&st, i)),
                                                  readOutput(st, m_outMeta, i, m_outBuffer.data(), att, tra));
                        // The single output row is exposed as current fields, as after an open.
                        m_open = true;
                        m_eof = false;
                    }
                }
            } catch (...) {
                // The builder and both input metadata are released on the error path as on
                // success; m_outMeta is left to closeCursor().
                if (builder)
                    builder->release();
                if (inMeta)
                    inMeta->release();
                declared->release();
                throw;
            }
            if (builder)
                builder->release();
            if (inMeta)
                inMeta->release();
            declared->release();
        });
    } catch (...) {
        // Any failure closes the query and frees a kept statement too, so the next run prepares
        // afresh.
        close();
        throw;
    }
}

QString Query::plan()
{
    // Closing drops a kept statement too; the plan comes from a separate prepare that is freed
    // before returning.
    close();
    Firebird::ITransaction* tra = m_tr.ensureStarted();
    Firebird::IAttachment* att = m_db.handle();
    const QByteArray text = toWin1252(toPositional(m_sql).sql);
    QString result;
    client::call([&](ThrowStatusWrapper& st) {
        Firebird::IStatement* statement = att->prepare(&st, tra, static_cast<unsigned>(text.size()), text.constData(),
                                                      3, Firebird::IStatement::PREPARE_PREFETCH_LEGACY_PLAN);
        try {
            // false asks for the legacy form rather than the detailed one; a null plan gives an
            // empty string.
            const char* plan = statement->getPlan(&st, false);
            result = QString::fromUtf8(plan ? plan : "").trimmed();
        } catch (...) {
            freeStatement(statement);
            throw;
        }
        freeStatement(statement);
    });
    return result;
}

void Query::fetch()
{
    Firebird::IAttachment* att = m_db.handle();
    Firebird::ITransaction* tra = m_tr.ensureStarted();
    client::call([&](ThrowStatusWrapper& st) {
        // Any result but RESULT_OK means no further row: eof is set and the previous row's fields
        // stay.
        if (m_cursor->fetchNext(&st, m_outBuffer.data()) != Firebird::IStatus::RESULT_OK) {
            m_eof = true;
            return;
        }
        m_eof = false;
        const unsigned count = m_outMeta->getCount(&st);
        std::vector<Field> row;
        row.reserve(count);
        for (unsigned i = 0; i < count; ++i)
            row.emplace_back(QString::fromUtf8(m_outMeta->getAlias(&st, i)),
                             readOutput(st, m_outMeta, i, m_outBuffer.data(), att, tra));
        // The row is built in full before it replaces m_fields, so a failing decode leaves the
        // previous row in place.
        m_fields = std::move(row);
    });
}

void Query::next()
{
    if (!m_open)
        throw Error(QStringLiteral("The query is not open"));
    // At end of data next() does nothing, and eof stays true.
    if (!m_eof)
        fetch();
}

qint64 Query::rowsAffected() const
{
    if (m_count == Count::Lost)
        throw Error(QStringLiteral("The count of rows changed was asked for after its statement was closed"));
    if (m_count == Count::Pending) {
        // The server is asked once; the count is then kept as Known until the next run.
        client::call([&](ThrowStatusWrapper& st) { m_rowsAffected = static_cast<qint64>(m_statement->getAffectedRecords(&st)); });
        m_count = Count::Known;
    }
    return m_rowsAffected;
}

const Field& Query::field(int index) const
{
    if (index < 0 || index >= fieldCount())
        throw Error(QStringLiteral("Field index %1 out of range").arg(index));
    return m_fields[std::size_t(index)];
}

bool Query::hasField(const QString& name) const
{
    // Comparison ignores case, and with duplicate aliases the first field wins.
    for (const Field& f : m_fields)
        if (f.name().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

const Field& Query::fieldByName(const QString& name) const
{
    for (const Field& f : m_fields)
        if (f.name().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    throw Error(QStringLiteral("Field \"%1\" not found").arg(name));
}

} // namespace fb
