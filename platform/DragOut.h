#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace platform {

// Text dragged out to other programs or copied to the clipboard, and the Ctrl key state that
// chooses what is dragged. Tests install a scripted version so that no real drag loop runs.
class DragOut
{
public:
    virtual ~DragOut() = default;

    // Starts a drag of `lines` as plain text (each line followed by CR LF) with copy, move
    // and link allowed; returns when the user drops or cancels. The outcome is not reported:
    // the source never changes its data because of a drop.
    virtual void startTextDrag(QWidget *source, const QStringList &lines) = 0;
    // The same for text already in that form (dragText()), handed over whole: a long list
    // is written once, not kept line by line beside it.
    virtual void startDragOfText(QWidget *source, const QString &text) = 0;
    // Puts text of that form on the clipboard as plain text; by default the system's, for a
    // replacement that scripts only the drags.
    virtual void copyText(const QString &text);
    // The 16-bit state of the Ctrl key as the system reports it (0x8000: held).
    virtual quint16 ctrlKeyState() = 0;
};

// The text a drop receives for `lines`.
QString dragText(const QStringList &lines);
// Ctrl counts as held when bit 15 or bit 13 of the key state is set.
bool ctrlHeld(quint16 keyState);

// The process's seam: the real implementation unless a test installed another.
DragOut &dragOut();
// The real implementation, whatever is installed (for a test that scripts only a part).
DragOut &systemDragOut();
// Installs `replacement` (not owned); nullptr restores the real implementation.
void setDragOut(DragOut *replacement);

// Records every drag instead of running it; answers the Ctrl key state from a queue (the
// last answer repeats; none queued: not held). Installs itself for its lifetime.
class ScriptedDragOut final : public DragOut
{
public:
    ScriptedDragOut();
    ~ScriptedDragOut() override;
    ScriptedDragOut(const ScriptedDragOut &) = delete;
    ScriptedDragOut &operator=(const ScriptedDragOut &) = delete;

    struct Drag
    {
        QWidget *source = nullptr;
        QStringList lines;
        QString dropped; // what a drop receives
        QString text() const { return dropped; }
    };
    QList<Drag> drags;
    QStringList copies; // texts put on the clipboard
    QList<quint16> ctrlStates;
    int ctrlQueries = 0;
    // Runs inside the drag, as a drop would (the source's state during the drag loop).
    std::function<void()> duringDrag;

    void holdCtrl(bool held) { ctrlStates = {quint16(held ? 0x8000 : 0)}; }

    void startTextDrag(QWidget *source, const QStringList &lines) override;
    // Recorded with the lines the text holds.
    void startDragOfText(QWidget *source, const QString &text) override;
    void copyText(const QString &text) override { copies.append(text); }
    quint16 ctrlKeyState() override;
};

} // namespace platform
