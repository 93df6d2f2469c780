/*
 * Implements the engine seam on PostgreSQL through libpq. PgStatement turns ? placeholders into
 * numbered ones, takes a server-side prepared statement from PgEngine's per-text cache, keeps its
 * bound values as text and executes on its first step or run. Single-row inserts inside a
 * transaction are queued in pipeline mode and answered together by flush, which every synchronous
 * call runs first so queued errors surface before anything else. Write transactions take an
 * advisory transaction lock keyed on the current schema's year, retried through the owner's wait
 * prompt, and every server error becomes a StoreError through codeOf.
 */
#include "store/PgEngine.h"

#include "store/Database.h"
#include "store/StoreCodes.h"
#include "store/StoreError.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

// Type oids of the results the program reads (the server's catalog pg_type).
constexpr Oid kBool = 16;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kOid = 26;
constexpr Oid kTid = 27;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;
constexpr Oid kNumeric = 1700;

// The office program's lock space among the advisory locks of the database ("Rond").
constexpr int kLockSpace = 0x526f6e64;

// Statements sent without waiting before their answers are read.
constexpr int kPipelineDepth = 256;

// One wording for every busy refusal, whether it comes from a failed statement or from giving up
// on the year lock.
QString busyMessage()
{
    return QStringLiteral("他の端末がデータを使用中です。");
}

// Lets Result free a libpq result with PQclear however its scope is left.
struct ResultDeleter
{
    void operator()(PGresult *r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// The store's error number for the server's SQLSTATE.
int codeOf(const char *state)
{
    // A missing SQLSTATE reads as empty text and falls through to the generic Error.
    const QByteArray s(state ? state : "");
    if (s == "55P03" || s == "40P01" || s == "40001")
        return StoreCode::Busy;
    // The exact code is tested before its two-character class, so 23505 gets ConstraintUnique and
    // only the other 23 codes get Constraint.
    if (s == "23505")
        return StoreCode::ConstraintUnique;
    if (s.startsWith("23"))
        return StoreCode::Constraint;
    if (s == "22P02" || s == "22003" || s == "42804" || s == "22007" || s == "22008")
        return StoreCode::Mismatch;
    if (s == "42501")
        return StoreCode::Permission;
    if (s == "25006")
        return StoreCode::ReadOnly;
    if (s == "25P02")
        return StoreCode::Abort;
    if (s == "57014")
        return StoreCode::Interrupt;
    if (s == "3D000" || s.startsWith("08") || s == "57P01" || s == "57P03")
        return StoreCode::CantOpen;
    if (s.startsWith("28"))
        return StoreCode::Auth;
    if (s.startsWith("53"))
        return StoreCode::Full;
    if (s == "XX001" || s == "XX002")
        return StoreCode::Corrupt;
    if (s == "42P18")
        return StoreCode::Mismatch;
    // Any SQLSTATE not listed above maps to the generic Error.
    return StoreCode::Error;
}

QString firstLine(const char *message)
{
    // Server messages can run over several lines; only the first, trimmed, is kept for the
    // operator.
    return QString::fromUtf8(message ? message : "").trimmed().section(u'\n', 0, 0);
}

bool startsWithWord(const QString &sql, std::initializer_list<const char *> words)
{
    const QString trimmed = sql.trimmed();
    // Only the leading run of letters counts, so "  insert into" and "INSERT(" both match INSERT
    // while "INSERTED" does not.
    int end = 0;
    while (end < trimmed.size() && trimmed[end].isLetter())
        ++end;
    const QString head = trimmed.left(end).toUpper();
    for (const char *w : words)
        if (head == QLatin1String(w))
            return true;
    return false;
}

// One row of VALUES in an INSERT without a query, a conflict clause or RETURNING: its only
// answer is "1 row", which the program can know before the server says it.
bool singleRowInsert(const QString &sql)
{
    if (!startsWithWord(sql, {"INSERT"}))
        return false;
    // A query, conflict clause, returning list or default row can answer with other than one row,
    // so such inserts are not deferred.
    const QString upper = sql.toUpper();
    if (upper.contains(QLatin1String("SELECT")) || upper.contains(QLatin1String("RETURNING"))
        || upper.contains(QLatin1String("CONFLICT")) || upper.contains(QLatin1String("DEFAULT VALUES")))
        return false;
    const int values = upper.indexOf(QLatin1String("VALUES"));
    if (values < 0)
        return false;
    // Counts top-level parenthesised groups after VALUES, skipping quoted text: "VALUES (?, ?)"
    // gives one group and passes, "VALUES (?), (?)" gives two and does not; the column list before
    // VALUES is never scanned.
    int depth = 0;
    int groups = 0;
    bool quoted = false;
    for (int i = values + 6; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == u'\'')
            quoted = !quoted;
        if (quoted)
            continue;
        if (c == u'(' && depth++ == 0)
            ++groups;
        else if (c == u')')
            --depth;
    }
    return groups == 1;
}

// Plain identifiers only: a schema or table name cannot be bound.
void requirePlainName(const QString &name)
{
    // Only ASCII letters, digits and underscores pass, because callers splice the name straight
    // into SQL text.
    for (QChar c : name)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_')
            throw StoreError(StoreCode::Misuse, name, QStringLiteral("不正なスキーマ名です。"));
}

class PgStatement : public EngineStatement
{
public:
    // Outside a pending pipeline the statement is prepared during construction, so a syntax error
    // throws here; inside one it surfaces at the next flush. A write is recognised by its first
    // word alone, and that decides whether execute wraps it in a run of its own.
    PgStatement(PgEngine &engine, const QString &sql)
        : m_engine(engine)
        , m_sql(sql)
        , m_text(ServerPlaceholders(sql, &m_parameters))
        , m_statement(engine.prepared(m_text, m_parameters))
        , m_write(startsWithWord(sql, {"INSERT", "UPDATE", "DELETE", "CREATE", "ALTER", "DROP"}))
    {
        // Every parameter starts as Null until it is bound.
        m_values.resize(m_statement.parameters);
        m_nulls.assign(m_statement.parameters, true);
    }

    void bind(int index, const Value &value) override
    {
        if (index < 1 || index > m_statement.parameters)
            throw StoreError(StoreCode::Range, m_sql, QStringLiteral("パラメーターの番号が不正です。"));
        // Values travel as text: a real with 17 significant digits so the server reads back the
        // same double, anything else as its UTF-8 text.
        m_nulls[index - 1] = value.isNull();
        if (value.isNull())
            m_values[index - 1].clear();
        else if (value.isReal())
            m_values[index - 1] = QByteArray::number(value.toDouble(), 'g', 17);
        else
            m_values[index - 1] = value.toString().toUtf8();
    }

    bool step() override
    {
        if (!m_result)
            execute();
        // m_row starts at -1, so the first step executes and moves to row 0; a result with no rows
        // makes step return false at once.
        return m_result && ++m_row < PQntuples(m_result.get());
    }

    int run() override
    {
        // A statement that already ran since its last reset is not sent again and reports 0 rows.
        if (m_result)
            return 0;
        // Inside a transaction a single-row insert needs no answer: it is one row or the run
        // fails at its next answer.
        if (m_statement.deferrable && m_engine.inTransaction()) {
            m_engine.execute(m_statement, m_values, m_nulls, m_sql, true);
            return 1;
        }
        execute();
        // PQcmdTuples gives the affected row count as text, empty for commands without one, which
        // toInt reads as 0.
        return QByteArray(PQcmdTuples(m_result.get())).toInt();
    }

    void reset() override
    {
        // Dropping the result makes the next step or run execute again; the old values stay in
        // m_values but are sent as Null until bound anew.
        m_result.reset();
        m_row = -1;
        m_nulls.assign(m_statement.parameters, true);
    }

    // Before execution the count comes from describing the statement, which costs a server round
    // trip on each call.
    int columnCount() const override { return m_result ? PQnfields(m_result.get()) : describedCount(); }

    QString columnName(int index) const override
    {
        if (m_result)
            return QString::fromUtf8(PQfname(m_result.get(), index));
        // Before execution the name also comes from a describe; an index outside the columns gives
        // an empty name.
        const std::vector<ColumnOrigin> cols = m_engine.describe(m_sql);
        return index >= 0 && index < static_cast<int>(cols.size()) ? cols[index].name : QString();
    }

    Value column(int index) const override
    {
        PGresult *r = m_result.get();
        // Reading before a step, past the last row or outside the columns throws Range rather than
        // asking libpq for a cell that is not there.
        if (!r || m_row < 0 || m_row >= PQntuples(r) || index < 0 || index >= PQnfields(r))
            throw StoreError(StoreCode::Range, m_sql, QStringLiteral("項目がありません: ") + QString::number(index));
        if (PQgetisnull(r, m_row, index))
            return Value();
        const char *text = PQgetvalue(r, m_row, index);
        // Results arrive as text and are converted according to the column's type oid; any type
        // not listed stays text, with its length taken from libpq.
        switch (PQftype(r, index)) {
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return Value(std::strtoll(text, nullptr, 10));
        case kBool:
            return Value(static_cast<long long>(text[0] == 't' ? 1 : 0));
        case kFloat4:
        case kFloat8:
            return Value(std::strtod(text, nullptr));
        case kNumeric: {
            // An exact number: an integer when nothing follows the point but zeros (a SUM of
            // money), else a real (an average).
            const QByteArray digits(text);
            const int point = digits.indexOf('.');
            bool whole = point < 0;
            if (!whole) {
                whole = true;
                for (int i = point + 1; i < digits.size(); ++i)
                    whole = whole && digits[i] == '0';
            }
            bool ok = false;
            // For "1500.00" every digit after the point is zero, so "1500" becomes the integer
            // 1500; "2.50" becomes the real 2.5, and an integer part too large for long long also
            // falls back to a real.
            const long long n = digits.left(point < 0 ? digits.size() : point).toLongLong(&ok);
            if (whole && ok)
                return Value(n);
            return Value(std::strtod(text, nullptr));
        }
        case kTid: {
            // "(block,offset)" as one number
            long long block = 0, offset = 0;
            std::sscanf(text, "(%lld,%lld)", &block, &offset);
            // The block goes above a 16-bit offset: "(3,7)" becomes 3 × 65536 + 7 = 196615, which
            // rowIdParameter splits back into the same pair.
            return Value((block << 16) | offset);
        }
        default:
            return Value(QString::fromUtf8(text, PQgetlength(r, m_row, index)));
        }
    }

private:
    void execute()
    {
        // A write outside a transaction is a run of its own: it waits for the year's lock like
        // a transaction does.
        if (m_write && !m_engine.inTransaction()) {
            // beginRun takes the year lock as begin does and the commit ends the run at once; on
            // any failure the rollback's own error is swallowed so the original one propagates.
            m_engine.beginRun();
            try {
                m_result.reset(m_engine.execute(m_statement, m_values, m_nulls, m_sql, false));
                m_engine.commit();
            } catch (...) {
                try {
                    m_engine.rollback();
                } catch (...) {
                }
                throw;
            }
        } else {
            m_result.reset(m_engine.execute(m_statement, m_values, m_nulls, m_sql, false));
        }
        // The row index goes back before the first row, so the next step reads row 0.
        m_row = -1;
    }

    int describedCount() const { return static_cast<int>(m_engine.describe(m_sql).size()); }

    PgEngine &m_engine;
    QString m_sql;
    // ServerPlaceholders writes this count while m_text is initialised, and m_statement reads it,
    // so it must stay declared before both.
    int m_parameters = 0;
    QString m_text;
    // A copy of the cache entry: its generated name, its parameter count and whether it is a
    // deferrable single-row insert.
    PgEngine::Prepared m_statement;
    bool m_write;
    std::vector<QByteArray> m_values;
    std::vector<bool> m_nulls;
    // The current answer: null until executed and after a reset, and always null for an insert
    // that was deferred.
    Result m_result;
    int m_row = -1;
};

} // namespace

// Rewrites each ? outside quotes and comments as a numbered parameter: "SELECT '?' FROM t WHERE a
// = ? AND b = ?" becomes "... WHERE a = $1 AND b = $2" with a count of 2.
QString ServerPlaceholders(const QString &sql, int *count)
{
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    for (int i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // Quoted text or name to its closing quote; a doubled quote stays inside.
            const int start = i;
            for (++i; i < sql.size(); ++i) {
                if (sql[i] == c) {
                    // A doubled quote, as in 'it''s', stays inside the quoted text; an unclosed
                    // quote runs to the end of the statement.
                    if (i + 1 < sql.size() && sql[i + 1] == c)
                        ++i;
                    else
                        break;
                }
            }
            out += sql.mid(start, i - start + 1);
        } else if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
            // A line comment runs up to the newline, which the next round then copies as an
            // ordinary character.
            const int end = sql.indexOf(u'\n', i);
            const int stop = end < 0 ? sql.size() : end;
            out += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment runs to the end of the text.
            const int stop = end < 0 ? sql.size() : end + 2;
            out += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == u'?') {
            out += u'$' + QString::number(++n);
        } else {
            out += c;
        }
    }
    if (count)
        *count = n;
    return out;
}

PgEngine::PgEngine(Database &owner, const QString &url)
    : m_owner(owner)
{
    // PQfinish frees the connection, so the password question is asked and the message copied
    // before it is called.
    m_conn = PQconnectdb(url.toUtf8().constData());
    if (!m_conn || PQstatus(m_conn) != CONNECTION_OK) {
        const bool needsPassword = m_conn && PQconnectionNeedsPassword(m_conn);
        const QString reason = m_conn ? firstLine(PQerrorMessage(m_conn)) : QStringLiteral("out of memory");
        PQfinish(m_conn);
        m_conn = nullptr;
        if (needsPassword)
            throw StoreError(StoreCode::Auth, url,
                             QStringLiteral("サーバーがパスワードを求めています。パスワードはこの PC の利用者の pgpass "
                                            "ファイルに書いてください。"));
        throw StoreError(StoreCode::CantOpen, url, QStringLiteral("サーバーのデータベースに接続できません: ") + reason);
    }
    // Notices (a table that is not there to drop, a rollback outside a transaction) are
    // nothing the operator needs to read.
    PQsetNoticeProcessor(m_conn, [](void *, const char *) {}, nullptr);
    // A constructor that throws never runs the destructor, so the connection is finished here
    // before the error is rethrown.
    try {
        if (PQsetClientEncoding(m_conn, "UTF8") != 0)
            throw StoreError(StoreCode::CantOpen, url, QStringLiteral("サーバーと UTF-8 で話せません。"));
        // Each per-customer check is planned for its own values (a generic plan chosen for the
        // first customers can be poor for the rest); the search path names no schema until
        // the year is chosen.
        execCommand(QStringLiteral("SET plan_cache_mode = force_custom_plan; SET search_path = pg_temp; "
                                   "SET standard_conforming_strings = on; SET client_min_messages = warning"));
    } catch (...) {
        PQfinish(m_conn);
        throw;
    }
}

PgEngine::~PgEngine()
{
    PQfinish(m_conn);
}

void PgEngine::fail(PGresult *result, const QString &source)
{
    // Without a result the failure is the connection's own: a live connection gives the generic
    // Error, a lost one CantOpen.
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QString message = result ? firstLine(PQresultErrorMessage(result)) : firstLine(PQerrorMessage(m_conn));
    const int code = state ? codeOf(state) : (PQstatus(m_conn) == CONNECTION_OK ? StoreCode::Error : StoreCode::CantOpen);
    // The message and the code are taken before PQclear frees the result they were read from.
    PQclear(result);
    // Busy failures name the store and carry the shared message; any other failure names the
    // statement, cut to 200 characters.
    if (StoreCode::isBusy(code))
        throw StoreError(code, m_owner.path(), busyMessage());
    throw StoreError(code, source.left(200), message);
}

PGresult *PgEngine::exec(const QString &sql, const QString &source)
{
    // Queued statements are answered first, since libpq allows no synchronous call in pipeline
    // mode and their errors must come before this statement's.
    flush();
    ++m_roundTrips;
    PGresult *r = PQexec(m_conn, sql.toUtf8().constData());
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(r, source.isEmpty() ? sql : source);
    return r;
}

void PgEngine::execCommand(const QString &sql)
{
    PQclear(exec(sql));
}

PgEngine::Prepared PgEngine::prepared(const QString &sql, int parameters)
{
    // The cache is keyed by statement text, so each distinct text is prepared once per connection
    // under a generated name r1, r2 and so on.
    const auto found = m_prepared.constFind(sql);
    if (found != m_prepared.constEnd())
        return *found;
    Prepared p;
    p.name = "r" + QByteArray::number(++m_nextName);
    p.parameters = parameters;
    p.deferrable = singleRowInsert(sql);
    const QByteArray text = sql.toUtf8();
    // While inserts are queued a synchronous prepare is not possible, so the prepare joins the
    // pipeline and its text is remembered; a failed flush can then drop it from the cache.
    if (m_pending > 0) {
        // Prepared in the same stream as the statements queued before it.
        if (!PQsendPrepare(m_conn, p.name.constData(), text.constData(), 0, nullptr))
            fail(nullptr, sql);
        ++m_pending;
        m_pendingPrepared.push_back(sql);
    } else {
        ++m_roundTrips;
        PGresult *r = PQprepare(m_conn, p.name.constData(), text.constData(), 0, nullptr);
        if (!r || PQresultStatus(r) != PGRES_COMMAND_OK)
            fail(r, sql);
        PQclear(r);
    }
    m_prepared.insert(sql, p);
    return p;
}

PGresult *PgEngine::execute(const Prepared &statement, const std::vector<QByteArray> &values,
                            const std::vector<bool> &nulls, const QString &sql, bool deferred)
{
    // Null parameters go as null pointers; the lengths matter only for binary parameters, and
    // every parameter here is text.
    std::vector<const char *> params(values.size());
    std::vector<int> lengths(values.size());
    for (size_t i = 0; i < values.size(); ++i) {
        params[i] = nulls[i] ? nullptr : values[i].constData();
        lengths[i] = static_cast<int>(values[i].size());
    }
    const int n = static_cast<int>(params.size());
    if (deferred) {
        // The first queued statement switches the connection into pipeline mode, and flush leaves
        // it again.
        if (m_pending == 0 && !PQenterPipelineMode(m_conn))
            fail(nullptr, sql);
        if (!PQsendQueryPrepared(m_conn, statement.name.constData(), n, params.data(), lengths.data(), nullptr, 0))
            fail(nullptr, sql);
        // At 256 queued statements their answers are collected, which bounds how much waits unread
        // on the connection.
        if (++m_pending >= kPipelineDepth)
            flush();
        return nullptr;
    }
    flush();
    ++m_roundTrips;
    PGresult *r = PQexecPrepared(m_conn, statement.name.constData(), n, params.data(), lengths.data(), nullptr, 0);
    const ExecStatusType status = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        fail(r, sql);
    return r;
}

void PgEngine::flush()
{
    if (m_pending == 0)
        return;
    ++m_roundTrips;
    // The queue count is zeroed before reading, so a throw from fail below leaves no stale count
    // behind.
    const int sent = m_pending;
    m_pending = 0;
    PGresult *failure = nullptr;
    // The sync point ends the batch; answers are read until its PGRES_PIPELINE_SYNC result
    // arrives.
    bool broken = !PQpipelineSync(m_conn);
    int nulls = 0;
    while (!broken) {
        PGresult *r = PQgetResult(m_conn);
        if (!r) {
            // One end-of-answer after each statement; more would mean the stream is lost.
            broken = ++nulls > sent;
            continue;
        }
        const ExecStatusType status = PQresultStatus(r);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(r);
            break;
        }
        // Only the first fatal error is kept; after it the server skips the rest of the batch up
        // to the sync, so the later answers are aborted ones.
        if (status == PGRES_FATAL_ERROR && !failure)
            failure = r;
        else
            PQclear(r);
    }
    PQexitPipelineMode(m_conn);
    if (failure || broken) {
        // What was prepared after the failure was never made: prepare it again when used.
        for (const QString &sql : m_pendingPrepared)
            m_prepared.remove(sql);
        m_pendingPrepared.clear();
        // The error is reported under INSERT, because the queue holds only deferred inserts and
        // the prepares made while they were pending.
        fail(failure, QStringLiteral("INSERT"));
    }
    m_pendingPrepared.clear();
}

std::unique_ptr<EngineStatement> PgEngine::prepare(const QString &sql)
{
    return std::make_unique<PgStatement>(*this, sql);
}

void PgEngine::executeScript(const QString &sql)
{
    execCommand(sql);
}

bool PgEngine::inTransaction() const
{
    // Queued statements count as an open transaction, so later single-row inserts keep being
    // deferred and writes do not open runs of their own before flush.
    return PQtransactionStatus(m_conn) != PQTRANS_IDLE || m_pending > 0;
}

int PgEngine::lockedYear() const
{
    // Schema "y2023" gives 2023; any schema not starting with y, including none chosen yet, gives
    // 0.
    return m_schema.startsWith(u'y') ? QStringView(m_schema).mid(1).toInt() : 0;
}

void PgEngine::lockYear()
{
    for (;;) {
        // Each round waits at most what the owner's wait has left, and the time spent is added to
        // the owner's total afterwards.
        const auto left = m_owner.waitLeft();
        const auto start = std::chrono::steady_clock::now();
        ++m_roundTrips;
        // SET LOCAL confines the timeout to this transaction; the advisory lock keyed on the lock
        // space and the year is held until the transaction ends, so commit or rollback releases
        // it.
        Result r(PQexec(m_conn, QStringLiteral("SET LOCAL lock_timeout = %1; SELECT pg_advisory_xact_lock(%2, %3)")
                                    .arg(left.count())
                                    .arg(kLockSpace)
                                    .arg(lockedYear())
                                    .toUtf8()
                                    .constData()));
        m_owner.addWaited(std::chrono::steady_clock::now() - start);
        if (r && PQresultStatus(r.get()) == PGRES_TUPLES_OK)
            return;
        const char *state = r ? PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) : nullptr;
        // Only a busy failure is retried; any other failure is thrown as it is.
        if (!state || codeOf(state) != StoreCode::Busy)
            fail(r.release(), QStringLiteral("BEGIN"));
        // The lock is still held by another workstation: the failed attempt is undone and the
        // prompt decides whether to wait another round.
        Result undo(PQexec(m_conn, "ROLLBACK"));
        // When waiting is refused the transaction is already rolled back, and begin's own ROLLBACK
        // then runs outside one, which only raises a suppressed notice.
        if (!m_owner.mayWaitOn())
            throw StoreError(StoreCode::Busy, m_owner.path(), busyMessage());
        Result again(PQexec(m_conn, "BEGIN"));
        if (!again || PQresultStatus(again.get()) != PGRES_COMMAND_OK)
            fail(again.release(), QStringLiteral("BEGIN"));
    }
}

void PgEngine::begin()
{
    // BEGIN must come first, because a transaction-level advisory lock needs a transaction to hold
    // it.
    execCommand(QStringLiteral("BEGIN"));
    try {
        lockYear();
    } catch (...) {
        // Any failure, the busy refusal included, leaves no transaction open behind the throw.
        Result undo(PQexec(m_conn, "ROLLBACK"));
        throw;
    }
}

void PgEngine::beginRun()
{
    m_owner.startRun();
    begin();
}

void PgEngine::beginSnapshot()
{
    // A read-only repeatable-read transaction reads one state of the data throughout and takes no
    // year lock.
    execCommand(QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY"));
}

void PgEngine::commit()
{
    // Queued inserts are answered before COMMIT is sent, so a failed one throws here and COMMIT is
    // never sent.
    flush();
    ++m_roundTrips;
    Result r(PQexec(m_conn, "COMMIT"));
    if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        fail(r.release(), QStringLiteral("COMMIT"));
    // A transaction in which a statement failed ends with ROLLBACK, whatever was asked.
    if (QByteArray(PQcmdStatus(r.get())) != "COMMIT")
        throw StoreError(StoreCode::Abort, m_owner.path(),
                         QStringLiteral("サーバーが処理を取り消しました（途中の文が失敗しています）。何も書かれていません。"));
}

void PgEngine::rollback()
{
    try {
        flush();
    } catch (const StoreError &) {
        // What failed is undone with the rest.
    }
    execCommand(QStringLiteral("ROLLBACK"));
}

void PgEngine::savepoint(const QString &name)
{
    execCommand(QStringLiteral("SAVEPOINT ") + name);
}

void PgEngine::release(const QString &name)
{
    execCommand(QStringLiteral("RELEASE SAVEPOINT ") + name);
}

void PgEngine::rollbackTo(const QString &name)
{
    try {
        flush();
    } catch (const StoreError &) {
    }
    // The savepoint is released after the rollback to it, so afterwards it no longer exists, just
    // as after release.
    execCommand(QStringLiteral("ROLLBACK TO SAVEPOINT %1; RELEASE SAVEPOINT %1").arg(name));
}

void PgEngine::useSchema(const QString &schema)
{
    // A schema name cannot be bound, so it is checked and spliced in; m_schema changes only after
    // the server accepted the path, and lockedYear and the catalog queries read it.
    requirePlainName(schema);
    execCommand(QStringLiteral("SET search_path = ") + schema);
    m_schema = schema;
}

QStringList PgEngine::tables(const QString &schema)
{
    QStringList names;
    // temp and pg_temp both mean this connection's own temporary schema, whose name the server
    // chooses.
    const bool work = schema == u"temp" || schema == u"pg_temp";
    PgStatement st(*this, work ? QStringLiteral("SELECT c.relname FROM pg_class c WHERE c.relnamespace = "
                                                "pg_my_temp_schema() AND c.relkind = 'r' ORDER BY c.relname")
                               : QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = ? "
                                                "AND table_type = 'BASE TABLE' ORDER BY table_name"));
    // An empty schema means the year schema last chosen by useSchema.
    if (!work)
        st.bind(1, schema.isEmpty() ? m_schema : schema);
    while (st.step())
        names << st.column(0).toString();
    return names;
}

QStringList PgEngine::columns(const QString &table)
{
    QStringList names;
    // The table name is compared in lower case, as the server folds unquoted names; a table that
    // is not there gives an empty list.
    PgStatement st(*this, QStringLiteral("SELECT column_name FROM information_schema.columns WHERE table_schema = ? "
                                         "AND table_name = lower(?) ORDER BY ordinal_position"));
    st.bind(1, m_schema);
    st.bind(2, table);
    while (st.step())
        names << st.column(0).toString();
    return names;
}

std::vector<ColumnOrigin> PgEngine::describe(const QString &sql)
{
    int parameters = 0;
    const QString text = ServerPlaceholders(sql, &parameters);
    // Describing reuses the prepared cache, so describing a text and then running it prepares it
    // only once.
    const Prepared p = prepared(text, parameters);
    // PQdescribePrepared is synchronous, so any queued statements are answered first.
    flush();
    ++m_roundTrips;
    Result r(PQdescribePrepared(m_conn, p.name.constData()));
    if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        fail(r.release(), sql);
    std::vector<ColumnOrigin> cols;
    for (int i = 0; i < PQnfields(r.get()); ++i) {
        ColumnOrigin c{QString::fromUtf8(PQfname(r.get(), i)), {}, {}, {}};
        const Oid table = PQftable(r.get(), i);
        const int attribute = PQftablecol(r.get(), i);
        // An expression has no table oid or a column number of 0, so its table, column and schema
        // stay empty.
        if (table != InvalidOid && attribute > 0) {
            // Each table's schema, name and column names are read once per connection and cached
            // by the table's oid.
            if (!m_tableNames.contains(table)) {
                PgStatement names(*this, QStringLiteral(
                                             "SELECT n.nspname, c.relname, a.attnum, a.attname FROM pg_class c "
                                             "JOIN pg_namespace n ON n.oid = c.relnamespace JOIN pg_attribute a ON "
                                             "a.attrelid = c.oid WHERE c.oid = CAST(? AS oid) AND a.attnum > 0 "
                                             "ORDER BY a.attnum"));
                names.bind(1, static_cast<long long>(table));
                std::vector<QString> attributes;
                QString schema, name;
                while (names.step()) {
                    schema = names.column(0).toString();
                    name = names.column(1).toString();
                    const int number = names.column(2).toInt();
                    // Each column goes to index attnum - 1, so a column numbered 3 lands at index
                    // 2.
                    attributes.resize(std::max<size_t>(attributes.size(), number));
                    attributes[number - 1] = names.column(3).toString();
                }
                m_tableNames.insert(table, {schema, name});
                m_tableColumns.insert(table, attributes);
            }
            const std::vector<QString> &attributes = m_tableColumns[table];
            // A column number beyond the cached list leaves the origin empty instead of reading
            // past the list.
            if (attribute <= static_cast<int>(attributes.size())) {
                c.schema = m_tableNames[table].first;
                c.table = m_tableNames[table].second;
                c.column = attributes[attribute - 1];
            }
        }
        cols.push_back(c);
    }
    return cols;
}

Value PgEngine::rowIdParameter(int64_t rowId) const
{
    // The inverse of the tid packing in column: 196615 becomes "(3,7)", the text that rowIdMatch
    // casts to compare with the row's tid.
    return Value(QStringLiteral("(%1,%2)").arg(rowId >> 16).arg(rowId & 0xffff));
}

int PgEngine::storeVersion()
{
    // The version is kept per year in the shared rondo.years table; a year with no row reads as
    // version 0.
    PgStatement st(*this, QStringLiteral("SELECT version FROM rondo.years WHERE year = ?"));
    st.bind(1, lockedYear());
    return st.step() ? st.column(0).toInt() : 0;
}

void PgEngine::setStoreVersion(int version)
{
    // This UPDATE counts as a write, so outside a transaction run makes it a locked run of its
    // own.
    PgStatement st(*this, QStringLiteral("UPDATE rondo.years SET version = ? WHERE year = ?"));
    st.bind(1, version);
    st.bind(2, lockedYear());
    st.run();
}

bool PgEngine::quickCheck(QString *)
{
    // The server checks its own pages; a connection that answers is sound.
    execCommand(QStringLiteral("SELECT 1"));
    return true;
}

void PgEngine::setDurable(bool durable)
{
    // A session setting: it stays in force for every later commit on this connection until it is
    // changed.
    execCommand(durable ? QStringLiteral("SET synchronous_commit = on") : QStringLiteral("SET synchronous_commit = off"));
}

void PgEngine::eraseReplacedValues(const QString &table, const std::function<void()> &write)
{
    // The write always runs first; only the rewrite that follows depends on the transaction state.
    write();
    // The old row version stays in the table's file until the table is rewritten; outside a
    // transaction it is rewritten at once (a small table: the lock is held for a moment).
    if (!inTransaction() && m_owner.transactionDepth() == 0) {
        // The table name is spliced into the VACUUM statement, so it is checked first.
        requirePlainName(table);
        // VACUUM FULL cannot run inside a transaction block, so when the server or the owner has
        // one open, the old versions stay in the table's file.
        execCommand(QStringLiteral("VACUUM FULL ") + table);
    }
}
