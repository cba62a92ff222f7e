#include "PgConnection.h"

#include "PgSessionLoss.h"
#include "PgTable.h"

#include "engine/FieldValue.h"
#include "engine/SqlText.h"
#include "platform/Error.h"
#include "platform/NativePath.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QFileInfo>
#include <QThread>
#include <QVarLengthArray>
#include <QtEndian>

#include <libpq-fe.h>

#include <charconv>
#include <cstring>
#include <unistd.h>

namespace platform::Internal {

namespace {

constexpr int BusyTimeoutMs = 5000;

const QByteArray UnlockSql = "SELECT pg_catalog.pg_advisory_unlock($1::int4, $2::int4)";

// Inside a transaction every write is followed by a savepoint that a later failure goes back
// to. They nest in the one the transaction began with, and every so many are folded into it,
// so that a write costs one statement more, not two, and a long transaction nests no deeper.
const char *const BeganSavepoint = "tess";
const char *const WriteSavepoint = "tess_write";
constexpr int NestedWrites = 16;

// PostgreSQL's type oids for the columns the engine reads.
enum Oid : unsigned {
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    Float4Oid = 700,
    Float8Oid = 701,
    DateOid = 1082,
};

QByteArray pgType(FieldType type)
{
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        // Byte order, as on SQLite: the cursor's order must not hang on the server's locale.
        return "text COLLATE \"C\"";
    case FieldType::Date:
        return "date";
    case FieldType::Int32:
    case FieldType::AutoInc:
        return "integer";
    case FieldType::Int16:
        return "smallint";
    case FieldType::Logical:
        return "boolean";
    case FieldType::Money:
    case FieldType::Float:
        return "double precision";
    case FieldType::Bytes:
    case FieldType::Blob:
        return "bytea";
    }
    return "bytea";
}

// The epoch of PostgreSQL's binary dates.
const QDate &dateEpoch()
{
    static const QDate epoch(2000, 1, 1);
    return epoch;
}

constexpr char ApplicationPrefix[] = "tessellan:";

} // namespace

void ignoreNotice(void *, const char *) {}

QString primaryMessage(pg_result *result, pg_conn *conn)
{
    const char *primary = result ? PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return QString::fromUtf8(primary ? primary : PQerrorMessage(conn)).trimmed();
}

const SqlDialect &pgDialect()
{
    static const SqlDialect dialect{.rowKey = "tess_rowid",
                                    .typeName = &pgType,
                                    .parameter = '$',
                                    .ascending = " NULLS FIRST",
                                    .descending = " DESC NULLS LAST",
                                    .rowKeyColumn = "tess_rowid bigserial UNIQUE",
                                    .schemaIndexes = true,
                                    .lowerCaseNames = true,
                                    .indexableEquality = true};
    return dialect;
}

qint32 lockKey(const QString &name)
{
    // FNV-1a
    quint32 hash = 2166136261u;
    for (const char byte : name.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return qint32(hash);
}

QString schemaFor(const QString &folderPath)
{
    if (folderPath.isEmpty())
        return QStringLiteral("public");
    // A name longer than the server keeps is cut and told apart by a digest of the whole.
    constexpr int Limit = 63;
    if (folderPath.toUtf8().size() <= Limit)
        return folderPath;
    const QByteArray digest =
        QCryptographicHash::hash(folderPath.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    QString head = folderPath;
    while (head.toUtf8().size() > Limit - 13)
        head.chop(1);
    return head + u'~' + QString::fromLatin1(digest);
}

// ---------------------------------------------------------------------------------------

PgResult::~PgResult()
{
    PQclear(m_result);
}

PgResult &PgResult::operator=(PgResult &&other) noexcept
{
    if (this != &other) {
        PQclear(m_result);
        m_result = std::exchange(other.m_result, nullptr);
    }
    return *this;
}

int PgResult::rows() const
{
    return m_result ? PQntuples(m_result) : 0;
}

int PgResult::changed() const
{
    return m_result ? QByteArray(PQcmdTuples(m_result)).toInt() : 0;
}

bool PgResult::isNull(int row, int column) const
{
    return PQgetisnull(m_result, row, column) != 0;
}

QVariant PgResult::value(int row, int column) const
{
    // Only an empty value may be null.
    const int length = PQgetlength(m_result, row, column);
    if (length == 0 && PQgetisnull(m_result, row, column))
        return QVariant();
    const char *data = PQgetvalue(m_result, row, column);
    switch (PQftype(m_result, column)) {
    case BoolOid:
        return QVariant(length > 0 && data[0] != 0);
    case ByteaOid:
        return QVariant(QByteArray(data, length));
    case Int8Oid:
        return QVariant(qint64(qFromBigEndian<qint64>(data)));
    case Int4Oid:
        return QVariant(qint64(qFromBigEndian<qint32>(data)));
    case Int2Oid:
        return QVariant(qint64(qFromBigEndian<qint16>(data)));
    case Float8Oid: {
        const quint64 bits = qFromBigEndian<quint64>(data);
        double number = 0;
        std::memcpy(&number, &bits, sizeof number);
        return QVariant(number);
    }
    case Float4Oid: {
        const quint32 bits = qFromBigEndian<quint32>(data);
        float number = 0;
        std::memcpy(&number, &bits, sizeof number);
        return QVariant(double(number));
    }
    case DateOid:
        return QVariant(dateEpoch().addDays(qFromBigEndian<qint32>(data)));
    default:
        return QVariant(QString::fromUtf8(data, length));
    }
}

QVariant PgResult::field(int row, int column, FieldType type) const
{
    return field(row, column, type, fieldRead(column, type));
}

QString PgResult::text(int row, int column) const
{
    const int length = PQgetlength(m_result, row, column);
    if (length == 0 && PQgetisnull(m_result, row, column))
        return QString();
    return QString::fromUtf8(PQgetvalue(m_result, row, column), length);
}

PgResult::FieldRead PgResult::fieldRead(int column, FieldType type) const
{
    // The column types the engine creates are read straight into the field's form: a scan
    // reads every value this way.
    const unsigned oid = PQftype(m_result, column);
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        if (oid != BoolOid && oid != ByteaOid && oid != Int8Oid && oid != Int2Oid &&
            oid != Int4Oid && oid != Float4Oid && oid != Float8Oid && oid != DateOid)
            return FieldRead::Text;
        break;
    case FieldType::Money:
    case FieldType::Float:
        if (oid == Float8Oid)
            return FieldRead::Float8;
        break;
    case FieldType::Int32:
    case FieldType::AutoInc:
        if (oid == Int4Oid)
            return FieldRead::Int4;
        break;
    default:
        break;
    }
    return FieldRead::Converted;
}

QVariant PgResult::field(int row, int column, FieldType type, FieldRead read) const
{
    // Only an empty value may be null.
    const int length = PQgetlength(m_result, row, column);
    if (length == 0 && PQgetisnull(m_result, row, column))
        return QVariant();
    switch (read) {
    case FieldRead::Text:
        return QVariant(QString::fromUtf8(PQgetvalue(m_result, row, column), length));
    case FieldRead::Float8: {
        const quint64 bits = qFromBigEndian<quint64>(PQgetvalue(m_result, row, column));
        double number = 0;
        std::memcpy(&number, &bits, sizeof number);
        return QVariant(number);
    }
    case FieldRead::Int4:
        return QVariant(int(qFromBigEndian<qint32>(PQgetvalue(m_result, row, column))));
    case FieldRead::Converted:
        break;
    }
    const QVariant stored = value(row, column);
    if (!stored.isValid())
        return stored;
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        return stored.typeId() == QMetaType::QString ? stored : QVariant(stored.toString());
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::AutoInc:
        return QVariant(stored.toInt());
    case FieldType::Logical:
        return QVariant(stored.toBool());
    case FieldType::Date:
        return stored.typeId() == QMetaType::QDate ? stored : QVariant(stored.toString());
    case FieldType::Money:
    case FieldType::Float:
        return QVariant(stored.toDouble());
    case FieldType::Bytes:
    case FieldType::Blob:
        return stored.typeId() == QMetaType::QByteArray ? stored
                                                        : QVariant(stored.toString().toUtf8());
    }
    return stored;
}

// ---------------------------------------------------------------------------------------

PgConnection::PgConnection(QString folderText, const QString &conninfo, QString schema)
    : FolderConnection(std::move(folderText)), m_conninfo(conninfo.toUtf8()),
      m_schema(std::move(schema))
{
    m_conn = openSession(m_conninfo, FolderConnection::folderText());
    // Only where an event loop runs: the application's own thread.
    if (QCoreApplication::instance() &&
        QThread::currentThread() == QCoreApplication::instance()->thread()) {
        m_watch = std::make_unique<SessionWatch>([this] { stirred(); },
                                                 [this](pg_conn *fresh) {
                                                     try {
                                                         useSession(fresh);
                                                     } catch (const EngineError &) {
                                                         m_watch->connectLater(1000);
                                                     }
                                                 },
                                                 [this] { return startSession(m_conninfo); });
        m_watch->watch(m_conn);
    }
    // Write transactions of one folder take turns, as on SQLite, where the code above the
    // engine relies on it: what a transaction reads stays as it read it until its end. The
    // savepoint keeps the transaction usable after a failed statement, as it stays on
    // SQLite: a refused post is reported and the transaction goes on. The transaction's id
    // tells later whether a commit whose reply was lost went through.
    m_begin = {Statement{"BEGIN", {}},
               Statement{"SELECT pg_catalog.pg_advisory_xact_lock($1::int4, -1), "
                         "pg_catalog.pg_current_xact_id()::text::int8",
                         {lockKey(m_schema)}},
               Statement{QByteArray("SAVEPOINT ") + BeganSavepoint, {}}};
    setBusyTimeout(BusyTimeoutMs);
}

PgConnection::~PgConnection()
{
    m_watch.reset();
    // Closing the session lets go of its record locks and rolls back what was not committed.
    PQfinish(m_conn);
}

std::unique_ptr<StoredTable> PgConnection::openTable(const QString &fileName,
                                                     const QString &displayPath)
{
    const QString table = findTable(QFileInfo(fileName).completeBaseName(), displayPath);
    if (table.isEmpty())
        throw EngineError(engineText("The table file does not exist.") + tableLine(displayPath));
    return std::make_unique<PgTable>(*this, table, displayPath);
}

QString PgConnection::findTable(const QString &stem, const QString &displayPath)
{
    const PgResult found =
        run("SELECT c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
            "ON n.oid = c.relnamespace WHERE n.nspname = $1 AND c.relkind IN ('r', 'p') "
            "AND lower(c.relname) = lower($2) ORDER BY c.relname = $2 DESC LIMIT 1",
            {m_schema, stem}, displayPath);
    return found.rows() > 0 ? found.value(0, 0).toString() : QString();
}

void PgConnection::begin()
{
    releaseStatements();
    // Sent with the transaction's first statement, in its round trip.
    m_beginPending = true;
    m_transactionLost = false;
    m_lastCommit = CommitOutcome::None;
    m_transactionId = 0;
    m_nested = 0;
}

void PgConnection::commit()
{
    releaseStatements();
    if (std::exchange(m_transactionLost, false)) {
        m_lastCommit = CommitOutcome::NotCommitted;
        runReleases();
        throw EngineError(lostTransactionText(m_lostDetail));
    }
    // A transaction that sent nothing has nothing to commit; its record locks still go.
    const bool begun = !std::exchange(m_beginPending, false);
    m_lastCommit = CommitOutcome::NotCommitted;
    // The record locks kept for the transaction go in the round trip that commits it.
    m_unlocks.clear();
    m_gatherUnlocks = true;
    try {
        runReleases();
    } catch (...) {
        m_gatherUnlocks = false;
        throw;
    }
    m_gatherUnlocks = false;
    static const Statement commitStatement{"COMMIT", {}};
    const auto unlocks = std::exchange(m_unlocks, {});
    QVarLengthArray<Statement, 4> unlocking;
    for (const auto &[table, row] : unlocks)
        unlocking.append(Statement{UnlockSql, {table, row}});
    QVarLengthArray<const Statement *, 8> statements;
    if (begun)
        statements.append(&commitStatement);
    for (const Statement &unlock : std::as_const(unlocking))
        statements.append(&unlock);
    if (!begun) {
        m_lastCommit = CommitOutcome::Committed;
        if (!statements.isEmpty())
            attempt(folderText(), true, [&] { return pipeline(statements, folderText()); });
        return;
    }
    Exchange sent;
    try {
        // A session found gone before the commit is sent took the transaction with it.
        ensureSession(folderText());
        for (const Statement *statement : std::as_const(statements))
            prepared(statement->sql, folderText());
        sent = exchange(statements, folderText());
    } catch (const SessionGone &gone) {
        sessionEnded();
        m_lostDetail = gone.detail;
        throw EngineError(lostTransactionText(gone.detail));
    } catch (const EngineError &) {
        m_transactionLost = false;
        throw;
    }
    if (!sent.results.empty()) {
        // Committed. Record locks whose release did not run went with a lost session, or
        // are let go of one by one.
        m_lastCommit = CommitOutcome::Committed;
        if (sent.complete)
            return;
        if (PQstatus(m_conn) != CONNECTION_OK) {
            sessionEnded();
            return;
        }
        for (qsizetype i = qsizetype(sent.results.size()) - 1; i < unlocks.size(); ++i) {
            try {
                run(UnlockSql, {unlocks[i].first, unlocks[i].second}, folderText());
            } catch (const EngineError &) {
            }
        }
        return;
    }
    try {
        fail(sent.failed.get(), folderText());
    } catch (const SessionGone &gone) {
        // The reply was lost, not necessarily the commit: a new session tells which.
        sessionEnded();
        m_lostDetail = gone.detail;
        m_lastCommit = outcomeOfLostCommit();
        switch (m_lastCommit) {
        case CommitOutcome::Confirmed:
            return;
        case CommitOutcome::NotCommitted:
            throw EngineError(engineText("The connection to the database server was lost "
                                         "during the commit; the transaction was not "
                                         "committed.") +
                              ownLine(gone.detail));
        default:
            throw EngineError(engineText("The connection to the database server was lost "
                                         "during the commit; whether the transaction was "
                                         "committed cannot be told.") +
                              ownLine(gone.detail));
        }
    } catch (const EngineError &) {
        // A failed commit ends the transaction too; its locks still go.
        for (const auto &[table, row] : unlocks) {
            try {
                run(UnlockSql, {table, row}, folderText());
            } catch (const EngineError &) {
            }
        }
        throw;
    }
}

void PgConnection::rollback()
{
    releaseStatements();
    if (std::exchange(m_beginPending, false) || std::exchange(m_transactionLost, false)) {
        runReleases();
        return;
    }
    try {
        exec("ROLLBACK", folderText());
    } catch (...) {
        // A transaction found lost on the way is rolled back all the same.
        const bool lost = std::exchange(m_transactionLost, false);
        runReleases();
        if (lost)
            return;
        throw;
    }
    runReleases();
}

bool PgConnection::serverTransaction() const
{
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR || status == PQTRANS_ACTIVE;
}

bool PgConnection::inTransaction() const
{
    return m_beginPending || m_transactionLost || (!m_sessionLost && serverTransaction());
}

void PgConnection::setBusyTimeout(int milliseconds)
{
    m_busyTimeout = qMax(0, milliseconds);
    // Row writes wait for another session's transaction at most this long.
    exec("SET lock_timeout = " + QByteArray::number(m_busyTimeout), folderText());
}

QByteArray PgConnection::prepared(const QByteArray &sql, const QString &displayPath)
{
    auto it = m_prepared.constFind(sql);
    if (it != m_prepared.cend())
        return *it;
    const QByteArray name = "tess" + QByteArray::number(m_prepared.size() + 1);
    PgResult prepared(PQprepare(m_conn, name.constData(), sql.constData(), 0, nullptr));
    if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK)
        fail(prepared.get(), displayPath);
    m_prepared.insert(sql, name);
    return name;
}

namespace {

// A statement's values in libpq's text form (binary for bytes), written one after the other
// into one buffer kept off the heap: binding a statement's few values allocates nothing.
class Bound
{
public:
    explicit Bound(const QVariantList &values)
        : pointers(values.size()), lengths(values.size()), formats(values.size())
    {
        QVarLengthArray<qsizetype, 16> offsets(values.size());
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QVariant &value = values[i];
            pointers[i] = nullptr;
            lengths[i] = 0;
            formats[i] = 0;
            offsets[i] = -1;
            if (!value.isValid() || value.isNull())
                continue;
            switch (value.typeId()) {
            case QMetaType::Bool:
                pointers[i] = value.toBool() ? "true" : "false";
                continue;
            case QMetaType::QByteArray: {
                // The list outlives the statement's sending: its bytes are bound as they are.
                const auto *bytes = static_cast<const QByteArray *>(value.constData());
                pointers[i] = bytes->constData();
                lengths[i] = int(bytes->size());
                formats[i] = 1;
                continue;
            }
            default:
                offsets[i] = text.size();
                appendText(value);
                text.append('\0');
                break;
            }
        }
        // Only now does the buffer stay where it is.
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (offsets[i] < 0)
                continue;
            pointers[i] = text.constData() + offsets[i];
            lengths[i] = int(std::strlen(pointers[i]));
        }
    }
    int count() const { return int(pointers.size()); }

    QVarLengthArray<const char *, 16> pointers;
    QVarLengthArray<int, 16> lengths;
    QVarLengthArray<int, 16> formats;

private:
    void appendText(const QVariant &value)
    {
        switch (value.typeId()) {
        case QMetaType::Double:
            // The shortest text that reads back as the same number.
            appendNumber(*static_cast<const double *>(value.constData()));
            break;
        case QMetaType::Float:
            appendNumber(value.toDouble());
            break;
        case QMetaType::QDate: {
            const QDate &date = *static_cast<const QDate *>(value.constData());
            const qsizetype at = text.size();
            text.resize(at + 10);
            if (!writeStoredDate(date, text.data() + at)) {
                text.resize(at);
                appendBytes(date.toString(Qt::ISODate).toLatin1());
            }
            break;
        }
        case QMetaType::QString:
            appendUtf8(*static_cast<const QString *>(value.constData()));
            break;
        case QMetaType::Int:
            appendNumber(*static_cast<const int *>(value.constData()));
            break;
        case QMetaType::LongLong:
            appendNumber(*static_cast<const qlonglong *>(value.constData()));
            break;
        default:
            appendBytes(value.toString().toUtf8());
            break;
        }
    }
    template <typename Number> void appendNumber(Number number)
    {
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, number);
        text.append(digits, end.ptr - digits);
    }
    void appendBytes(const QByteArray &bytes) { text.append(bytes.constData(), bytes.size()); }
    void appendUtf8(const QString &string)
    {
        // Codes and names are mostly ASCII, which is its own UTF-8.
        const qsizetype at = text.size();
        text.resize(at + string.size());
        if (!writeAscii(string, text.data() + at)) {
            text.resize(at);
            appendBytes(string.toUtf8());
        }
    }

    QVarLengthArray<char, 512> text; // each value followed by its terminating zero
};

bool succeeded(pg_result *result)
{
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
}

} // namespace

PgResult PgConnection::run(const QByteArray &sql, const QVariantList &values,
                           const QString &displayPath)
{
    return attempt(displayPath, true, [&] { return runOnce(sql, values, displayPath); });
}

PgResult PgConnection::runOnce(const QByteArray &sql, const QVariantList &values,
                               const QString &displayPath)
{
    if (m_beginPending) {
        const Statement statement{sql, values};
        const Statement *const statements[] = {&statement};
        return std::move(pipeline(statements, displayPath).front());
    }
    const QByteArray name = prepared(sql, displayPath);
    const Bound bound(values);
    PgResult result(PQexecPrepared(m_conn, name.constData(), bound.count(),
                                   bound.pointers.constData(), bound.lengths.constData(),
                                   bound.formats.constData(), 1));
    if (!succeeded(result.get()))
        fail(result.get(), displayPath);
    ++m_sequence;
    return result;
}

std::vector<PgResult> PgConnection::runAll(const QList<Statement> &given,
                                           const QString &displayPath)
{
    QVarLengthArray<const Statement *, 16> statements;
    for (const Statement &statement : given)
        statements.append(&statement);
    return attempt(displayPath, !inTransaction(),
                   [&] { return pipeline(statements, displayPath); });
}

PgConnection::Exchange PgConnection::exchange(std::span<const Statement *const> given,
                                              const QString &displayPath)
{
    // A transaction begun since the last statement begins in this round trip.
    QVarLengthArray<const Statement *, 16> statements;
    qsizetype skipped = 0;
    if (std::exchange(m_beginPending, false)) {
        for (const Statement &statement : std::as_const(m_begin))
            statements.append(&statement);
        skipped = statements.size();
    }
    statements.append(given.data(), qsizetype(given.size()));
    QVarLengthArray<QByteArray, 16> names;
    for (const Statement *statement : std::as_const(statements))
        names.append(prepared(statement->sql, displayPath));
    // One round trip: the statements go out together and the server stops at the first
    // that fails. Outside a transaction they commit together at the sync.
    Exchange exchanged;
    if (!PQenterPipelineMode(m_conn))
        return exchanged;
    bool sent = true;
    for (qsizetype i = 0; i < statements.size() && sent; ++i) {
        const Bound bound(statements[i]->values);
        sent = PQsendQueryPrepared(m_conn, names[i].constData(), bound.count(),
                                   bound.pointers.constData(), bound.lengths.constData(),
                                   bound.formats.constData(), 1) != 0;
    }
    sent = sent && PQpipelineSync(m_conn) != 0;
    std::vector<PgResult> &results = exchanged.results;
    results.reserve(statements.size());
    // Everything up to the sync is read, whatever failed: the pipeline is left only empty.
    for (;;) {
        pg_result *next = PQgetResult(m_conn);
        if (!next) {
            // Between two statements' results; a lost connection sends no sync.
            if (!sent || PQstatus(m_conn) != CONNECTION_OK)
                break;
            continue;
        }
        const ExecStatusType status = PQresultStatus(next);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(next);
            break;
        }
        PgResult result(next);
        if (status == PGRES_PIPELINE_ABORTED)
            continue;
        if (!succeeded(next)) {
            if (!exchanged.failed.get())
                exchanged.failed = std::move(result);
            continue;
        }
        results.push_back(std::move(result));
    }
    PQexitPipelineMode(m_conn);
    ++m_sequence;
    if (skipped > 0 && qsizetype(results.size()) >= skipped) {
        m_transactionId = results[1].value(0, 1).toLongLong();
        m_transactionPid = PQbackendPID(m_conn);
    }
    exchanged.ran = qsizetype(results.size()) == statements.size();
    exchanged.complete = !exchanged.failed.get() && sent && exchanged.ran;
    results.erase(results.begin(), results.begin() + qMin(skipped, qsizetype(results.size())));
    return exchanged;
}

std::vector<PgResult> PgConnection::pipeline(std::span<const Statement *const> given,
                                             const QString &displayPath)
{
    Exchange exchanged = exchange(given, displayPath);
    // Every statement ran, but the end of the round trip was lost: done or not, who knows.
    if (!exchanged.complete && exchanged.ran)
        throw SessionGone{QString::fromUtf8(PQerrorMessage(m_conn)), false};
    if (!exchanged.complete)
        fail(exchanged.failed.get(), displayPath);
    return std::move(exchanged.results);
}

PgResult PgConnection::write(const QByteArray &sql, const QVariantList &values,
                             const QString &displayPath, const Statement *before)
{
    // A write after the transaction went with the session would land outside it.
    if (m_transactionLost) {
        QString text = lostTransactionText(m_lostDetail);
        if (!displayPath.isEmpty())
            text += tableLine(displayPath);
        throw EngineError(text);
    }
    static const Statement nest{QByteArray("SAVEPOINT ") + WriteSavepoint, {}};
    static const Statement fold[] = {{QByteArray("RELEASE SAVEPOINT ") + BeganSavepoint, {}},
                                     {QByteArray("SAVEPOINT ") + BeganSavepoint, {}}};
    const Statement statement{sql, values};
    return attempt(displayPath, false, [&] {
        QVarLengthArray<const Statement *, 4> statements;
        if (before)
            statements.append(before);
        statements.append(&statement);
        const qsizetype written = statements.size() - 1;
        // Inside a transaction a later failure goes back to here: a savepoint follows in the
        // same round trip, and none is made if the write fails.
        const bool inside = inTransaction();
        const bool folding = m_nested >= NestedWrites;
        if (inside && folding) {
            statements.append(&fold[0]);
            statements.append(&fold[1]);
        } else if (inside) {
            statements.append(&nest);
        }
        std::vector<PgResult> results = pipeline(statements, displayPath);
        if (inside)
            m_nested = folding ? 0 : m_nested + 1;
        return std::move(results[written]);
    });
}

void PgConnection::exec(const QByteArray &sql, const QString &displayPath)
{
    attempt(displayPath, true, [&] { execOnce(sql, displayPath); });
}

void PgConnection::execOnce(const QByteArray &sql, const QString &displayPath)
{
    if (m_beginPending)
        pipeline({}, displayPath);
    PgResult result(PQexec(m_conn, sql.constData()));
    if (!succeeded(result.get()))
        fail(result.get(), displayPath);
    ++m_sequence;
}

void PgConnection::fail(pg_result *result, const QString &displayPath)
{
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QByteArray code = state ? QByteArray(state) : QByteArray();
    const QString detail = primaryMessage(result, m_conn);
    m_failedState = code;
    // What went back may include rows read since; nothing read before stays current.
    ++m_sequence;
    // A session the server ended: whoever began the round trip knows whether to try again.
    if (PQstatus(m_conn) != CONNECTION_OK || code.startsWith("08") || code == "57P01" ||
        code == "57P02" || code == "57P03") {
        const QString own = QString::fromUtf8(PQerrorMessage(m_conn));
        throw SessionGone{own.trimmed().isEmpty() ? detail : own, !code.isEmpty()};
    }
    // Back to the last good statement, so that the transaction stays usable.
    if (PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
        const QByteArray back =
            QByteArray("ROLLBACK TO SAVEPOINT ") + (m_nested > 0 ? WriteSavepoint : BeganSavepoint);
        PgResult undone(PQexec(m_conn, back.constData()));
        if (PQresultStatus(undone.get()) != PGRES_COMMAND_OK)
            PQclear(PQexec(m_conn, "ROLLBACK"));
    }
    QString text;
    bool access = false;
    bool busy = false;
    if (code == "23505") {
        text = engineText("Key violation.");
    } else if (code.startsWith("23")) {
        text = engineText("The row breaks a rule of the table file (%1).").arg(detail);
    } else if (code == "55P03" || code == "40P01" || code == "40001" || code == "57014") {
        text = engineText("The table file is in use by another program; try again.");
        busy = true;
    } else if (code == "42501") {
        text = engineText("Access to the table file is denied.");
        access = true;
    } else if (code == "53100") {
        text = engineText("The disk is full.");
    } else if (code == "42P01") {
        text = engineText("The table file does not exist.");
    } else if (code.isEmpty()) {
        text = unreachableText(code, detail);
    } else {
        text = engineText("Table engine error: %1.").arg(detail);
    }
    if (!displayPath.isEmpty())
        text += tableLine(displayPath);
    if (access)
        throw AccessError(text);
    if (busy)
        throw BusyError(text);
    throw EngineError(text);
}

bool PgConnection::tryLock(const void *owner, qint32 table, qint32 row, const QString &displayPath,
                           const Statement *then, PgResult *result)
{
    const QPair<qint32, qint32> key(table, row);
    if (const void *holder = m_locks.value(key))
        return holder == owner;
    const Statement take{"SELECT pg_catalog.pg_try_advisory_lock($1::int4, $2::int4)",
                         {table, row}};
    if (!then) {
        if (!run(take.sql, take.values, displayPath).value(0, 0).toBool())
            return false;
        m_locks.insert(key, owner);
        return true;
    }
    std::vector<PgResult> results;
    try {
        const Statement *const statements[] = {&take, then};
        results = attempt(displayPath, true, [&] { return pipeline(statements, displayPath); });
    } catch (const EngineError &) {
        // A session lock outlives a failed transaction: one taken before the failure goes.
        try {
            run(UnlockSql, {table, row}, displayPath);
        } catch (const EngineError &) {
        }
        throw;
    }
    if (!results[0].value(0, 0).toBool())
        return false;
    m_locks.insert(key, owner);
    if (result)
        *result = std::move(results[1]);
    return true;
}

bool PgConnection::waitLock(const void *owner, qint32 table, qint32 row, int waitMs,
                            const QString &displayPath, const Statement *then, PgResult *result)
{
    // The sessions already waiting are served first; each may keep the lock up to waitMs.
    const Statement queue{"SELECT pg_catalog.set_config('lock_timeout', ($3::int4 * (1 + "
                          "count(*)))::text, false) FROM pg_catalog.pg_locks WHERE locktype = "
                          "'advisory' AND classid = $1::int4::oid AND objid = $2::int4::oid "
                          "AND objsubid = 2 AND NOT granted",
                          {table, row, qMax(0, waitMs)}};
    const Statement take{"SELECT pg_catalog.pg_advisory_lock($1::int4, $2::int4)", {table, row}};
    const Statement restore{"SELECT pg_catalog.set_config('lock_timeout', $1::int4::text, false)",
                            {m_busyTimeout}};
    QVarLengthArray<const Statement *, 4> statements{&queue, &take, &restore};
    if (then)
        statements.append(then);
    std::vector<PgResult> results;
    try {
        results = pipeline(statements, displayPath);
    } catch (const EngineError &) {
        // A lock timeout takes back the changed setting with the statements it failed.
        if (m_failedState == "55P03")
            return false;
        try {
            run(UnlockSql, {table, row}, displayPath);
        } catch (const EngineError &) {
        }
        throw;
    }
    m_locks.insert(QPair<qint32, qint32>(table, row), owner);
    if (then && result)
        *result = std::move(results[3]);
    return true;
}

QString PgConnection::lockHolder(qint32 table, qint32 row, const QString &displayPath)
{
    const PgResult found =
        run("SELECT a.application_name, a.usename, host(a.client_addr) FROM pg_catalog.pg_locks l "
            "JOIN pg_catalog.pg_stat_activity a ON a.pid = l.pid WHERE l.locktype = 'advisory' "
            "AND l.classid = $1::int4::oid AND l.objid = $2::int4::oid AND l.objsubid = 2 "
            "AND l.granted LIMIT 1",
            {table, row}, displayPath);
    if (found.rows() == 0)
        return {};
    const QString name = found.value(0, 0).toString();
    const qsizetype at = name.lastIndexOf(u'@');
    if (name.startsWith(QLatin1String(ApplicationPrefix)) && at > 0) {
        const qsizetype start = qsizetype(sizeof ApplicationPrefix - 1);
        return engineText("%1 on %2").arg(name.mid(start, at - start), name.mid(at + 1));
    }
    // A session named otherwise: the server's user, and where it connects from.
    const QString user = found.value(0, 1).toString();
    const QString host = found.value(0, 2).toString();
    if (user.isEmpty())
        return {};
    return host.isEmpty() ? user : engineText("%1 on %2").arg(user, host);
}

void PgConnection::unlock(const void *owner, qint32 table, qint32 row, const QString &displayPath)
{
    const QPair<qint32, qint32> key(table, row);
    if (m_lostLocks.value(key) == owner)
        m_lostLocks.remove(key);
    if (m_locks.value(key) != owner)
        return;
    m_locks.remove(key);
    if (m_gatherUnlocks)
        m_unlocks.append(key);
    else if (!sessionGone()) // a lost session's locks went with it
        run(UnlockSql, {table, row}, displayPath);
}

void PgConnection::unlockAll(const void *owner, const QString &displayPath)
{
    m_lostLocks.removeIf([owner](const auto &entry) { return entry.value() == owner; });
    const auto held = m_locks;
    for (auto it = held.begin(); it != held.end(); ++it) {
        if (it.value() == owner)
            unlock(owner, it.key().first, it.key().second, displayPath);
    }
}

// ---------------------------------------------------------------------------------------

namespace {

class PgBackend final : public Backend
{
public:
    bool serves(const QString &folderText) const override
    {
        return !driveConnection(folderText).isEmpty();
    }

    std::unique_ptr<FolderConnection> connect(const QString &folderText, const QString &) override
    {
        QString folder;
        const QString conninfo = driveConnection(folderText, &folder);
        return std::make_unique<PgConnection>(folderText, conninfo, schemaFor(folder));
    }

    std::shared_ptr<FolderConnection> shared(const QString &folderText) override
    {
        static QHash<QString, std::weak_ptr<PgConnection>> connections;
        QString folder;
        const QString conninfo = driveConnection(folderText, &folder);
        const QString key = conninfo + u'\n' + schemaFor(folder);
        if (auto existing = connections.value(key).lock())
            return existing;
        auto connection = std::make_shared<PgConnection>(folderText, conninfo, schemaFor(folder));
        connections.insert(key, connection);
        return connection;
    }

    void createTable(const QString &folderText, const TableSchema &schema,
                     const QString &displayPath) override
    {
        const QString table = QFileInfo(schema.fileName).completeBaseName().toLower();
        const QList<QByteArray> statements = createSql(pgDialect(), schema, table, displayPath);
        std::shared_ptr<FolderConnection> held = shared(folderText);
        std::unique_ptr<FolderConnection> own;
        auto *connection = static_cast<PgConnection *>(held.get());
        // A transaction of this process's own is not made to carry the new table.
        if (connection->inTransaction()) {
            own = connect(folderText, QString());
            connection = static_cast<PgConnection *>(own.get());
        }
        const QByteArray schemaName = quoted(connection->schema());
        connection->exec("BEGIN", displayPath);
        try {
            connection->exec("CREATE SCHEMA IF NOT EXISTS " + schemaName, displayPath);
            // Exclusive creation: an existing table, under any case of its name, stays.
            if (!connection->findTable(table, displayPath).isEmpty()) {
                throw EngineError(
                    engineText("The table file already exists or cannot be created.") +
                    tableLine(displayPath));
            }
            connection->exec("SET LOCAL search_path TO " + schemaName, displayPath);
            for (const QByteArray &statement : statements)
                connection->exec(statement, displayPath);
            for (const PgConnection::Statement &counter :
                 changeCounterSql(connection->schema(), table)) {
                if (counter.values.isEmpty())
                    connection->exec(counter.sql, displayPath);
                else
                    connection->run(counter.sql, counter.values, displayPath);
            }
            connection->exec("COMMIT", displayPath);
        } catch (...) {
            if (connection->inTransaction())
                connection->rollback();
            throw;
        }
    }

    QStringList tableFiles(const QString &folderText, const QString &displayPath) override
    {
        std::shared_ptr<FolderConnection> held = shared(folderText);
        auto *connection = static_cast<PgConnection *>(held.get());
        const PgResult found =
            connection->run("SELECT c.relname FROM pg_catalog.pg_class c JOIN "
                            "pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE "
                            "n.nspname = $1 AND c.relkind IN ('r', 'p') AND c.relname <> "
                            "'tess_changes' ORDER BY c.relname",
                            {connection->schema()}, displayPath);
        QStringList files;
        for (int row = 0; row < found.rows(); ++row)
            files << found.value(row, 0).toString() + QStringLiteral(".db");
        return files;
    }

    bool tableExists(const QString &folderText, const QString &fileName,
                     const QString &displayPath) override
    {
        const std::shared_ptr<FolderConnection> held = shared(folderText);
        auto *connection = static_cast<PgConnection *>(held.get());
        return !connection->findTable(QFileInfo(fileName).completeBaseName(), displayPath)
                    .isEmpty();
    }

    void dropTable(const QString &folderText, const QString &fileName,
                   const QString &displayPath) override
    {
        std::shared_ptr<FolderConnection> held = shared(folderText);
        std::unique_ptr<FolderConnection> own;
        auto *connection = static_cast<PgConnection *>(held.get());
        if (connection->inTransaction()) {
            own = connect(folderText, QString());
            connection = static_cast<PgConnection *>(own.get());
        }
        const QString schema = connection->schema();
        connection->exec("BEGIN", displayPath);
        try {
            const QString table =
                connection->findTable(QFileInfo(fileName).completeBaseName(), displayPath);
            if (!table.isEmpty())
                connection->exec("DROP TABLE " + quoted(schema) + '.' + quoted(table), displayPath);
            // The schema came with the folder's first table and goes with its last; the
            // tables' change numbers (tess_changes and its trigger function) go with it.
            const PgResult left = connection->run(
                "SELECT count(*) FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
                "ON n.oid = c.relnamespace WHERE n.nspname = $1 "
                "AND c.relname NOT IN ('tess_changes', 'tess_changes_pkey')",
                {schema}, displayPath);
            if (left.value(0, 0).toLongLong() == 0)
                connection->exec("DROP SCHEMA IF EXISTS " + quoted(schema) + " CASCADE",
                                 displayPath);
            connection->exec("COMMIT", displayPath);
        } catch (...) {
            if (connection->inTransaction())
                connection->rollback();
            throw;
        }
    }
};

} // namespace

Backend &postgresBackend()
{
    static PgBackend backend;
    return backend;
}

} // namespace platform::Internal
