/*
 * Watches an idle libpq session from the Qt event loop and connects a replacement for it in the
 * background. A notifier on the idle socket fires once and hands over to the stirred callback.
 * Separately, a one-shot timer begins a connection, and a second notifier drives its polling step
 * by step until the connected callback receives it. An attempt that fails is dropped and the timer
 * set again.
 */
#include "PgSessionWatch.h"

#include <QSocketNotifier>

#include <libpq-fe.h>

namespace platform::Internal {

namespace {

constexpr int RetryMs = 1000;

// A notifier may be let go of from within its own signal: it goes when the event loop is back.
void dispose(QSocketNotifier *&notifier)
{
    if (!notifier)
        return;
    notifier->setEnabled(false);
    QObject::disconnect(notifier, nullptr, nullptr, nullptr);
    notifier->deleteLater();
    notifier = nullptr;
}

} // namespace

SessionWatch::SessionWatch(std::function<void()> stirred, std::function<void(pg_conn *)> connected,
                           std::function<pg_conn *()> start)
    : m_stirred(std::move(stirred)), m_connected(std::move(connected)), m_start(std::move(start))
{
    m_again.setSingleShot(true);
    QObject::connect(&m_again, &QTimer::timeout, [this] { begin(); });
}

SessionWatch::~SessionWatch()
{
    dispose(m_idle);
    cancel();
}

void SessionWatch::watch(pg_conn *session)
{
    dispose(m_idle);
    if (!session || PQsocket(session) < 0)
        return;
    m_idle = new QSocketNotifier(PQsocket(session), QSocketNotifier::Read);
    QObject::connect(m_idle, &QSocketNotifier::activated, [this] {
        // Heard once: the caller watches again if the session goes on.
        dispose(m_idle);
        m_stirred();
    });
}

void SessionWatch::connectLater(int delayMs)
{
    // An attempt already under way is left to finish; if only the timer is running, it starts over
    // with the new delay.
    if (!m_pending)
        m_again.start(delayMs);
}

void SessionWatch::cancel()
{
    m_again.stop();
    // The notifier goes before PQfinish closes the socket it listens on. PQfinish accepts null, so
    // this also works with nothing pending.
    dispose(m_progress);
    PQfinish(m_pending);
    m_pending = nullptr;
}

void SessionWatch::begin()
{
    cancel();
    m_pending = m_start();
    if (!m_pending || PQstatus(m_pending) == CONNECTION_BAD) {
        cancel();
        m_again.start(RetryMs);
        return;
    }
    // libpq's own loop: as though the first poll had asked to write.
    advance(PGRES_POLLING_WRITING);
}

void SessionWatch::advance(int polled)
{
    dispose(m_progress);
    switch (polled) {
    case PGRES_POLLING_OK:
        // m_pending is emptied before the call, so a cancel() made from inside the callback does
        // not close the session just handed over.
        m_connected(std::exchange(m_pending, nullptr));
        return;
    case PGRES_POLLING_READING:
    case PGRES_POLLING_WRITING: {
        const int socket = PQsocket(m_pending);
        if (socket >= 0) {
            // Made anew at each step, because libpq may change both the direction and the socket
            // between polls.
            m_progress = new QSocketNotifier(socket, polled == PGRES_POLLING_READING
                                                         ? QSocketNotifier::Read
                                                         : QSocketNotifier::Write);
            QObject::connect(m_progress, &QSocketNotifier::activated,
                             [this] { advance(PQconnectPoll(m_pending)); });
            return;
        }
        break;
    }
    default:
        break;
    }
    cancel();
    m_again.start(RetryMs);
}

} // namespace platform::Internal
