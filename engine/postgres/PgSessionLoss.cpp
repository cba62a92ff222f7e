#include "PgSessionLoss.h"

#include "platform/Error.h"

#include <QElapsedTimer>
#include <QSysInfo>
#include <QThread>

#include <libpq-fe.h>
#include <poll.h>
#include <pwd.h>
#include <unistd.h>

namespace platform::Internal {

namespace {

// How long a commit whose reply was lost is asked after on new sessions.
constexpr int LostCommitWaitMs = 5000;

// Why a session could not be had or was lost, in the user's language where we know it.
QString connectionReason(const QByteArray &code, const QString &detail)
{
    const auto has = [&detail](const char *text) {
        return detail.contains(QLatin1String(text), Qt::CaseInsensitive);
    };
    if (code == "57P01" || has("terminating connection due to administrator"))
        return engineText("the server ended the session");
    if (code == "57P02" || code == "57P03" || has("starting up") || has("shutting down") ||
        has("recovery mode") || has("crash of another server process"))
        return engineText("the server is starting up or shutting down");
    if (code.startsWith("28") || has("authentication failed") || has("no pg_hba.conf entry"))
        return engineText("the server refused the user name or password");
    if (code == "3D000" || (has("database \"") && has("does not exist")))
        return engineText("the database does not exist on the server");
    if (code == "53300" || has("too many clients") || has("remaining connection slots"))
        return engineText("the server accepts no more connections");
    if (has("timeout expired"))
        return engineText("the server did not answer in time");
    if (has("could not translate host name"))
        return engineText("the server's name is unknown");
    if (has("connection refused") || has("no such file or directory") ||
        has("is the server running"))
        return engineText("the server does not answer; it may be stopped");
    if (has("server closed the connection") || has("connection reset") || has("broken pipe") ||
        has("no connection to the server") || has("was lost"))
        return engineText("the connection to the server was cut");
    return {};
}

} // namespace

QString ownLine(const QString &detail)
{
    const QString line = detail.simplified();
    return line.isEmpty() ? QString() : u'\n' + line;
}

QString unreachableText(const QByteArray &code, const QString &detail)
{
    const QString reason = connectionReason(code, detail);
    const QString text =
        reason.isEmpty() ? engineText("Cannot connect to the database server.")
                         : engineText("Cannot connect to the database server (%1).").arg(reason);
    return text + ownLine(detail);
}

QString lostTransactionText(const QString &detail)
{
    return engineText("The connection to the database server was lost; the transaction in "
                      "progress was rolled back.") +
           ownLine(detail);
}

// A server out of reach is given up on in time, unless the drive's own text says otherwise.
const char *const SessionKeys[] = {"connect_timeout", "dbname", "fallback_application_name",
                                   "client_encoding", nullptr};

QByteArray applicationName()
{
    QByteArray user;
    if (const struct passwd *entry = ::getpwuid(::geteuid()))
        user = entry->pw_name;
    if (user.isEmpty())
        user = qgetenv("USER");
    return ("tessellan:" + user + '@' + QSysInfo::machineHostName().toUtf8()).left(63);
}

pg_conn *startSession(const QByteArray &conninfo)
{
    const QByteArray name = applicationName();
    const char *values[] = {"10", conninfo.constData(), name.constData(), "UTF8", nullptr};
    return PQconnectStartParams(SessionKeys, values, 1);
}

pg_conn *openSession(const QByteArray &conninfo, const QString &folderText)
{
    const QByteArray name = applicationName();
    const char *values[] = {"10", conninfo.constData(), name.constData(), "UTF8", nullptr};
    pg_conn *conn = PQconnectdbParams(SessionKeys, values, 1);
    if (PQstatus(conn) != CONNECTION_OK) {
        const QString detail = QString::fromUtf8(PQerrorMessage(conn));
        PQfinish(conn);
        throw EngineError(unreachableText({}, detail) + u'\n' +
                          engineText("Folder: %1").arg(folderText));
    }
    PQsetNoticeProcessor(conn, &ignoreNotice, nullptr);
    return conn;
}

CommitOutcome PgConnection::outcomeOfLostCommit()
{
    if (m_transactionId == 0)
        return CommitOutcome::Unknown;
    const QString id = QString::number(m_transactionId);
    // The session's own transaction id, as the server shows it beside its process.
    const QString shortId = QString::number(m_transactionId & 0xffffffffLL);
    QElapsedTimer waited;
    waited.start();
    bool ended = false;
    for (;;) {
        try {
            const PgResult status =
                run("SELECT pg_catalog.pg_xact_status($1::text::xid8)", {id}, folderText());
            if (status.rows() != 1 || status.isNull(0, 0))
                return CommitOutcome::Unknown;
            const QString state = status.value(0, 0).toString();
            if (state == QLatin1String("committed"))
                return CommitOutcome::Confirmed;
            if (state == QLatin1String("aborted"))
                return CommitOutcome::NotCommitted;
            // Still in progress: the old session has not noticed it is gone. Ended now, its
            // transaction settles one way or the other.
            if (!std::exchange(ended, true)) {
                run("SELECT pg_catalog.pg_terminate_backend(a.pid) FROM "
                    "pg_catalog.pg_stat_activity a WHERE a.pid = $1::int4 AND "
                    "a.backend_xid::text = $2",
                    {m_transactionPid, shortId}, folderText());
            }
        } catch (const EngineError &) {
            // No session yet: the server may be starting again.
        }
        if (waited.elapsed() >= LostCommitWaitMs)
            return CommitOutcome::Unknown;
        QThread::msleep(50);
    }
}

bool PgConnection::sessionAlive()
{
    // A session the server ended while we were idle has left its last words and the end of
    // the stream on the socket: found without a round trip.
    for (int i = 0; i < 8; ++i) {
        if (PQstatus(m_conn) != CONNECTION_OK)
            return false;
        pollfd ready{PQsocket(m_conn), POLLIN, 0};
        if (::poll(&ready, 1, 0) <= 0)
            return true;
        if (!PQconsumeInput(m_conn))
            return false;
    }
    return PQstatus(m_conn) == CONNECTION_OK;
}

void PgConnection::sessionEnded()
{
    if (m_watch)
        m_watch->watch(nullptr);
    m_sessionLost = true;
    m_prepared.clear();
    m_nested = 0;
    // What was read before may have changed by the time we are back.
    ++m_sequence;
}

void PgConnection::stirred()
{
    // Something came between two uses: a notice, or the server's last words.
    if (!sessionGone()) {
        m_watch->watch(m_conn);
        return;
    }
    // A session that holds record locks is taken up again at once; one that holds none
    // is at its next use.
    if (!m_locks.isEmpty())
        m_watch->connectLater(200);
}

void PgConnection::resume()
{
    if (m_watch)
        m_watch->cancel();
    useSession(openSession(m_conninfo, folderText()));
}

void PgConnection::useSession(pg_conn *fresh)
{
    if (m_watch)
        m_watch->watch(nullptr);
    PQsetNoticeProcessor(fresh, &ignoreNotice, nullptr);
    PQfinish(m_conn);
    m_conn = fresh;
    m_prepared.clear();
    ++m_sequence;
    const auto failed = [this](pg_result *result) {
        const QString detail = primaryMessage(result, m_conn);
        const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        throw EngineError(unreachableText(state ? QByteArray(state) : QByteArray(), detail) +
                          u'\n' + engineText("Folder: %1").arg(folderText()));
    };
    const QByteArray timeout = "SET lock_timeout = " + QByteArray::number(m_busyTimeout);
    PgResult set(PQexec(m_conn, timeout.constData()));
    if (PQresultStatus(set.get()) != PGRES_COMMAND_OK)
        failed(set.get());
    // The record locks the old session held are taken again; those another session took
    // meanwhile are lost to their owners.
    if (!m_locks.isEmpty()) {
        QByteArray tables = "{";
        QByteArray rows = "{";
        for (auto it = m_locks.cbegin(); it != m_locks.cend(); ++it) {
            if (tables.size() > 1) {
                tables += ',';
                rows += ',';
            }
            tables += QByteArray::number(it.key().first);
            rows += QByteArray::number(it.key().second);
        }
        tables += '}';
        rows += '}';
        const char *values[] = {tables.constData(), rows.constData()};
        PgResult refused(
            PQexecParams(m_conn,
                         "SELECT t.a, t.b FROM unnest($1::int4[], $2::int4[]) AS t(a, b) "
                         "WHERE NOT pg_catalog.pg_try_advisory_lock(t.a, t.b)",
                         2, nullptr, values, nullptr, nullptr, 0));
        if (PQresultStatus(refused.get()) != PGRES_TUPLES_OK)
            failed(refused.get());
        for (int i = 0; i < refused.rows(); ++i) {
            const QPair<qint32, qint32> key(QByteArray(PQgetvalue(refused.get(), i, 0)).toInt(),
                                            QByteArray(PQgetvalue(refused.get(), i, 1)).toInt());
            m_lostLocks.insert(key, m_locks.take(key));
        }
    }
    m_sessionLost = false;
    if (m_watch)
        m_watch->watch(m_conn);
}

bool PgConnection::sessionGone()
{
    if (m_sessionLost)
        return true;
    const bool inside = serverTransaction();
    if (sessionAlive())
        return false;
    sessionEnded();
    if (inside)
        dropTransaction(QString::fromUtf8(PQerrorMessage(m_conn)));
    return true;
}

void PgConnection::ensureSession(const QString &displayPath)
{
    const bool lostBefore = m_transactionLost;
    if (!sessionGone())
        return;
    if (m_transactionLost && !lostBefore)
        loseTransaction(m_lostDetail, displayPath);
    resume();
}

void PgConnection::dropTransaction(const QString &detail)
{
    m_transactionLost = true;
    m_beginPending = false;
    m_lostDetail = detail;
    // The server let go of the transaction's record locks with the session.
    runReleases();
}

void PgConnection::loseTransaction(const QString &detail, const QString &displayPath)
{
    if (!m_transactionLost)
        dropTransaction(detail);
    QString text = lostTransactionText(detail);
    if (!displayPath.isEmpty())
        text += tableLine(displayPath);
    throw EngineError(text);
}

bool PgConnection::lockKept(const void *owner, qint32 table, qint32 row, const QString &displayPath)
{
    // A session the server ended is taken up first: that is when locks are found lost.
    if (!m_transactionLost)
        ensureSession(displayPath);
    const QPair<qint32, qint32> key(table, row);
    return m_lostLocks.value(key) != owner && m_locks.value(key) == owner;
}

void PgConnection::requireLockKept(const void *owner, qint32 table, qint32 row,
                                   const QString &displayPath)
{
    if (lockKept(owner, table, row, displayPath) || m_lostLocks.value({table, row}) != owner)
        return;
    m_lostLocks.remove({table, row});
    throw EngineError(engineText("Another user locked the record while the connection to the "
                                 "database server was lost.") +
                      tableLine(displayPath));
}

} // namespace platform::Internal
