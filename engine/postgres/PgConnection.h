#pragma once

#include "PgSessionWatch.h"

#include "engine/TableBackend.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <span>
#include <vector>

struct pg_conn;
struct pg_result;

// The PostgreSQL backend's connection. Only the files of this folder include libpq-fe.h.

namespace platform::Internal {

struct SqlDialect;

// A result that is cleared when it goes out of scope.
class PgResult
{
public:
    PgResult() = default;
    explicit PgResult(pg_result *result) : m_result(result) {}
    ~PgResult();
    PgResult(PgResult &&other) noexcept : m_result(std::exchange(other.m_result, nullptr)) {}
    PgResult &operator=(PgResult &&other) noexcept;
    PgResult(const PgResult &) = delete;
    PgResult &operator=(const PgResult &) = delete;

    pg_result *get() const { return m_result; }
    int rows() const;
    // Rows an INSERT, UPDATE or DELETE touched.
    int changed() const;
    bool isNull(int row, int column) const;
    // A column in its natural value form (qint64, double, bool, QDate, QString, QByteArray).
    QVariant value(int row, int column) const;
    // A column in the value form of a field of type `type`.
    QVariant field(int row, int column, FieldType type) const;
    // A text column as a string, null for null.
    QString text(int row, int column) const;
    // How field() reads a column of the result, found once for every row of it.
    enum class FieldRead : quint8 { Text, Float8, Int4, Converted };
    FieldRead fieldRead(int column, FieldType type) const;
    QVariant field(int row, int column, FieldType type, FieldRead read) const;

private:
    pg_result *m_result = nullptr;
};

// One session for one folder (a schema of the database); every table of the folder opened
// through it shares its transaction and its record locks.
class PgConnection final : public FolderConnection
{
public:
    // The schema is made from the folder text; conninfo is libpq's own (a URI or key=value).
    PgConnection(QString folderText, const QString &conninfo, QString schema);
    ~PgConnection() override;

    const QString &schema() const { return m_schema; }

    std::unique_ptr<StoredTable> openTable(const QString &fileName,
                                           const QString &displayPath) override;

    void begin() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    bool transactionLost() const override { return m_transactionLost; }
    CommitOutcome lastCommit() const override { return m_lastCommit; }
    void setBusyTimeout(int milliseconds) override;

    // Runs a statement with bound values (binary results); prepared once per text and
    // session. Raises EngineError naming displayPath when it fails.
    PgResult run(const QByteArray &sql, const QVariantList &values, const QString &displayPath);
    struct Statement
    {
        QByteArray sql;
        QVariantList values;
    };
    // Runs statements in one round trip, each prepared once; the first that fails raises
    // EngineError and the ones after it do not run.
    std::vector<PgResult> runAll(const QList<Statement> &statements, const QString &displayPath);
    // Runs a write (after `before`, when given) and, inside a transaction, moves the point a
    // later failure goes back to past it, in one round trip.
    PgResult write(const QByteArray &sql, const QVariantList &values, const QString &displayPath,
                   const Statement *before = nullptr);
    // Counts the statements sent; a result read with one is current while this is unchanged.
    quint64 sequence() const { return m_sequence; }
    // Runs a COPY ... FROM STDIN: fill() appends the next rows in COPY's text form and answers
    // false after the last; it must not use this connection, whose earlier pieces go out on
    // a thread of their own meanwhile. Inside a transaction a write like write()'s (PgBulk.cpp).
    void copyIn(const QByteArray &sql, const std::function<bool(QByteArray &data)> &fill,
                const QString &displayPath);
    // Runs a statement without values, not prepared (transaction control, DDL).
    void exec(const QByteArray &sql, const QString &displayPath);

    // The name of the table for a table file's stem, as the schema spells it; empty if none.
    QString findTable(const QString &stem, const QString &displayPath);

    // Record locks: the session's advisory locks, and who in this process holds each one
    // (a session's advisory locks do not exclude each other).
    // When the lock is newly taken, `then` runs after it in the same round trip into *result.
    bool tryLock(const void *owner, qint32 table, qint32 row, const QString &displayPath,
                 const Statement *then = nullptr, PgResult *result = nullptr);
    // The same, waiting in the server's queue for the lock, first come first served: up to
    // waitMs for each session that was already waiting or holding it.
    bool waitLock(const void *owner, qint32 table, qint32 row, int waitMs,
                  const QString &displayPath, const Statement *then, PgResult *result);
    // "user on workstation" of the session holding a record lock; empty if none is known.
    QString lockHolder(qint32 table, qint32 row, const QString &displayPath);
    void unlock(const void *owner, qint32 table, qint32 row, const QString &displayPath);
    void unlockAll(const void *owner, const QString &displayPath);
    // Raises EngineError when the owner's lock of the row went with a lost session and
    // another session took the row before it could be taken again.
    void requireLockKept(const void *owner, qint32 table, qint32 row, const QString &displayPath);
    // Whether the owner still holds the lock, the session taken up first if it was lost.
    bool lockKept(const void *owner, qint32 table, qint32 row, const QString &displayPath);
    // Whether a table of this process holds the record lock.
    bool holdsLock(qint32 table, qint32 row) const { return m_locks.contains({table, row}); }

private:
    struct Exchange
    {
        std::vector<PgResult> results; // of the statements that ran, in order
        PgResult failed;               // the first that failed
        bool ran = false;              // every statement ran
        bool complete = false;         // and the round trip ended
    };
    // Sends the statements in one round trip (the transaction's beginning first, when it
    // is pending) and reads every result.
    Exchange exchange(std::span<const Statement *const> statements, const QString &displayPath);
    std::vector<PgResult> pipeline(std::span<const Statement *const> statements,
                                   const QString &displayPath);
    PgResult runOnce(const QByteArray &sql, const QVariantList &values, const QString &displayPath);
    void execOnce(const QByteArray &sql, const QString &displayPath);
    QByteArray prepared(const QByteArray &sql, const QString &displayPath);
    [[noreturn]] void fail(pg_result *result, const QString &displayPath);

    // A round trip on a live session: a session the server ended is replaced before it, and
    // once more after a failure that left nothing done (a read, or a transaction that began
    // in it); inside a transaction the loss is the transaction's.
    template <typename Body> auto attempt(const QString &displayPath, bool retryable, Body &&body);
    void ensureSession(const QString &displayPath);
    // Whether the session is gone, noting it (and a transaction with it) when just found so.
    bool sessionGone();
    void dropTransaction(const QString &detail);
    bool sessionAlive();
    bool serverTransaction() const;
    void sessionEnded();
    void resume();
    // Makes a newly connected session this connection's: settings, record locks.
    void useSession(pg_conn *fresh);
    // The watched socket stirred between two uses.
    void stirred();
    [[noreturn]] void loseTransaction(const QString &detail, const QString &displayPath);
    CommitOutcome outcomeOfLostCommit();

    pg_conn *m_conn = nullptr;
    QByteArray m_conninfo;
    QString m_schema;
    int m_busyTimeout = 0;
    // The server ended the session (stopped, restarted, or ended it): the next use connects
    // anew and takes the record locks again.
    bool m_sessionLost = false;
    // The transaction went with the session (and was reported): writes are refused until it
    // is rolled back, committed (which fails) or a new one begins.
    bool m_transactionLost = false;
    QString m_lostDetail;
    CommitOutcome m_lastCommit = CommitOutcome::None;
    // The transaction's id and the session's process, for telling after a lost reply
    // whether its commit went through.
    qint64 m_transactionId = 0;
    int m_transactionPid = 0;
    // Record locks another session took while ours was gone, by owner.
    QHash<QPair<qint32, qint32>, const void *> m_lostLocks;
    // Where an event loop runs: the session watched between uses.
    std::unique_ptr<SessionWatch> m_watch;
    QHash<QByteArray, QByteArray> m_prepared; // statement name by text
    QHash<QPair<qint32, qint32>, const void *> m_locks;
    quint64 m_sequence = 0;
    QByteArray m_failedState; // SQLSTATE of the last statement that failed
    QList<Statement> m_begin; // what a transaction begins with
    // begin() was called and nothing has gone to the server since.
    bool m_beginPending = false;
    // Writes of the transaction each followed by a savepoint of their own, nested in the
    // one the transaction began with, since the last time they were folded into it.
    int m_nested = 0;
    // While a commit gathers them, the record locks to let go of with it.
    bool m_gatherUnlocks = false;
    QList<QPair<qint32, qint32>> m_unlocks;
};

// The number a table's (or a folder's) advisory locks are taken under: the same in every
// process for the same name.
qint32 lockKey(const QString &name);

// The PostgreSQL dialect of the shared statements.
const SqlDialect &pgDialect();

// The schema a folder's path on its drive is kept in.
QString schemaFor(const QString &folderPath);

} // namespace platform::Internal
