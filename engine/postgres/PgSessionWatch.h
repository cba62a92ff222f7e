#pragma once

#include <functional>

#include <QTimer>

class QSocketNotifier;
struct pg_conn;

namespace platform::Internal {

// A server session between two uses, watched from the event loop: the server's last words
// are heard when they come, not at the next use, and a new session is connected in the
// background without holding up the program, so that the record locks of the old one are
// taken again before another workstation takes them.
class SessionWatch final
{
public:
    // stirred: the watched socket has something to read. connected: a session connected in
    // the background, now the caller's. start: begins a connection (PQconnectStartParams).
    SessionWatch(std::function<void()> stirred, std::function<void(pg_conn *)> connected,
                 std::function<pg_conn *()> start);
    ~SessionWatch();
    SessionWatch(const SessionWatch &) = delete;
    SessionWatch &operator=(const SessionWatch &) = delete;

    // Watches this session's socket from now on (none: stops watching).
    void watch(pg_conn *session);
    // Connects a new session after delayMs, and again every second until one is had.
    void connectLater(int delayMs);
    // No background connection any more (the caller connects itself).
    void cancel();

private:
    void begin();
    void advance(int polled);

    std::function<void()> m_stirred;
    std::function<void(pg_conn *)> m_connected;
    std::function<pg_conn *()> m_start;
    QSocketNotifier *m_idle = nullptr;
    pg_conn *m_pending = nullptr;
    QSocketNotifier *m_progress = nullptr;
    QTimer m_again;
};

} // namespace platform::Internal
