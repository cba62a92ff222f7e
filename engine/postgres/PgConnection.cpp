#include "PgConnection.h"

#include "PgSessionLoss.h"
#include "PgSql.h"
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

using PgSql::BeganSavepoint;
using PgSql::UnlockSql;

namespace {

constexpr int BusyTimeoutMs = 5000;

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

} // namespace platform::Internal
