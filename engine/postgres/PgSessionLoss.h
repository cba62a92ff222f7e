#pragma once

#include "PgConnection.h"

#include "platform/Error.h"

// What the PostgreSQL backend does when the server goes away: found, reported in the user's
// language, and taken up on a new session. Only the backend's own files include this.

namespace platform::Internal {

// Raised inside a round trip when the session turned out to be gone; the round trip's
// caller retries it or tells the user.
struct SessionGone
{
    QString detail;       // libpq's or the server's own text
    bool refused = false; // the server answered with an error: nothing of it was done
};

// The text of a session that could not be had, libpq's own on a line of its own.
QString unreachableText(const QByteArray &code, const QString &detail);
QString lostTransactionText(const QString &detail);
// libpq's own text as a line of its own after ours; empty when there is none.
QString ownLine(const QString &detail);
// "tessellan:login@machine": what a session names itself (cut to what the server keeps), so
// that a record lock it keeps names its holder.
QByteArray applicationName();
// A session connected now (raises EngineError naming the folder), or begun for the caller
// to finish (PQconnectPoll).
pg_conn *openSession(const QByteArray &conninfo, const QString &folderText);
pg_conn *startSession(const QByteArray &conninfo);
// The server's primary message of a failed result, or the session's last error.
QString primaryMessage(pg_result *result, pg_conn *conn);
void ignoreNotice(void *, const char *);

template <typename Body>
auto PgConnection::attempt(const QString &displayPath, bool retryable, Body &&body)
{
    for (int round = 0;; ++round) {
        ensureSession(displayPath);
        const bool inside = serverTransaction();
        const bool pending = m_beginPending;
        try {
            return body();
        } catch (const SessionGone &gone) {
            sessionEnded();
            if (inside || (pending && round > 0))
                loseTransaction(gone.detail, displayPath);
            m_beginPending = pending;
            if (round > 0 || (!retryable && !pending && !gone.refused)) {
                m_beginPending = false;
                QString text = retryable
                                   ? unreachableText({}, gone.detail)
                                   : engineText("The connection to the database server was lost; "
                                                "whether the change was written cannot be told.") +
                                         ownLine(gone.detail);
                if (!displayPath.isEmpty())
                    text += tableLine(displayPath);
                throw EngineError(text);
            }
        }
    }
}

} // namespace platform::Internal
