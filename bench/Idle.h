#pragma once

// Runs the event loop until one whole turn of it delivers no event to any object: every
// posted event, ready timer (zero-time ones included) and window-system event handled, and
// whatever they queued in turn. Returns the turns it took, or -1 when the loop never went
// quiet (something re-arms itself at once).
#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace bench {

class EventCount final : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *) override
    {
        ++delivered;
        return false;
    }
    long delivered = 0;
};

inline int runUntilIdle(int maxTurns = 100000)
{
    EventCount count;
    QCoreApplication::instance()->installEventFilter(&count);
    int turns = 0;
    for (;; ++turns) {
        count.delivered = 0;
        QCoreApplication::sendPostedEvents();
        QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
        if (count.delivered == 0)
            break;
        if (turns == maxTurns) {
            turns = -1;
            break;
        }
    }
    QCoreApplication::instance()->removeEventFilter(&count);
    return turns;
}

} // namespace bench
