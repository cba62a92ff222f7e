/*
 * Takes, waits for, names and releases record locks, which are session-level advisory locks keyed
 * by a table number and a row number. The server keeps other sessions out, while m_locks tells the
 * owners inside this process apart. A key enters m_locks once the server has granted the lock and
 * leaves it before the server is asked to release it.
 */
#include "PgConnection.h"

#include "PgSessionLoss.h"
#include "PgSql.h"

#include "platform/Error.h"

#include <libpq-fe.h>

namespace platform::Internal {

using PgSql::UnlockSql;

namespace {

constexpr char ApplicationPrefix[] = "tessellan:";

} // namespace

bool PgConnection::tryLock(const void *owner, qint32 table, qint32 row, const QString &displayPath,
                           const Statement *then, PgResult *result)
{
    const QPair<qint32, qint32> key(table, row);
    // A key already held here is answered without the server: true for the same owner, false for
    // another. Asking the server again would succeed and stack a second hold, which a single
    // unlock would not undo. `then` does not run in this case and *result stays untouched.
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
        // The failure of the unlock is swallowed above so that the caller sees the error that came
        // first. m_locks needs no undoing, as the key was not yet entered.
        throw;
    }
    // A refused lock is an ordinary false, not an error, so `then` went through in the same round
    // trip; its result is dropped here.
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
    // The order matters: the limit is set before the wait and put back before `then`, which so
    // runs under the usual busy timeout. set_config with false outlasts the transaction, hence the
    // explicit restore.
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
    // Index 3 follows queue, take and restore.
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
    // The last '@' splits the name, so a user name may contain one itself. After the 10-character
    // prefix, clerk@pc7 has its '@' at 15: mid(10, 5) gives clerk and mid(16) gives pc7.
    const qsizetype at = name.lastIndexOf(u'@');
    if (name.startsWith(QLatin1String(ApplicationPrefix)) && at > 0) {
        const qsizetype start = qsizetype(sizeof ApplicationPrefix - 1);
        return engineText("%1 on %2").arg(name.mid(start, at - start), name.mid(at + 1));
    }
    // A session named otherwise: the server's user, and where it connects from.
    const QString user = found.value(0, 1).toString();
    // client_addr is null for a session on a Unix-domain socket; the user is then named alone.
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
    // A key that is free or held by another owner is left alone.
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
    // Iterates over a copy, because unlock() removes entries from m_locks during the loop.
    const auto held = m_locks;
    for (auto it = held.begin(); it != held.end(); ++it) {
        if (it.value() == owner)
            unlock(owner, it.key().first, it.key().second, displayPath);
    }
}

} // namespace platform::Internal
