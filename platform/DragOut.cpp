#include "DragOut.h"

#include <QClipboard>
#include <QDrag>
#include <QGuiApplication>
#include <QMimeData>
#include <QWidget>

namespace platform {

namespace {

// Plain text only, as the receivers of lists expect (no rich or HTML copy).
QMimeData *plainText(const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    return data;
}

class SystemDragOut final : public DragOut
{
public:
    void startTextDrag(QWidget *source, const QStringList &lines) override
    {
        startDragOfText(source, dragText(lines));
    }

    void startDragOfText(QWidget *source, const QString &text) override
    {
        // On the heap and never deleted here: a drop target in another process asks for the
        // data after exec() has returned, and the platform lets the drag go once it has.
        auto *drag = new QDrag(source);
        drag->setMimeData(plainText(text));
        drag->exec(Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::CopyAction);
    }

    void copyText(const QString &text) override
    {
        if (QClipboard *clipboard = QGuiApplication::clipboard())
            clipboard->setMimeData(plainText(text));
    }

    quint16 ctrlKeyState() override
    {
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier) ? 0x8000 : 0;
    }
};

SystemDragOut g_system;
DragOut *g_dragOut = nullptr;

} // namespace

QString dragText(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QLatin1String("\r\n");
    // The last line gets its end too: "a", "b" gives "a\r\nb\r\n", and no lines give an empty
    // text.
    return text;
}

bool ctrlHeld(quint16 keyState)
{
    return (keyState & 0x8000) != 0 || (keyState & 0x2000) != 0;
}

void DragOut::copyText(const QString &text)
{
    systemDragOut().copyText(text);
}

DragOut &dragOut()
{
    return g_dragOut ? *g_dragOut : g_system;
}

DragOut &systemDragOut()
{
    return g_system;
}

void setDragOut(DragOut *replacement)
{
    g_dragOut = replacement;
}

ScriptedDragOut::ScriptedDragOut()
{
    setDragOut(this);
}

ScriptedDragOut::~ScriptedDragOut()
{
    // Uninstalls only itself: if a later replacement has taken over, that one stays.
    if (&dragOut() == this)
        setDragOut(nullptr);
}

void ScriptedDragOut::startTextDrag(QWidget *source, const QStringList &lines)
{
    drags.append({source, lines, dragText(lines)});
    if (duringDrag)
        duringDrag();
}

void ScriptedDragOut::startDragOfText(QWidget *source, const QString &text)
{
    // "a\r\nb\r\n" splits into "a", "b" and an empty piece, which is dropped next.
    QStringList lines = text.split(QLatin1String("\r\n"));
    lines.removeLast(); // after the last line's end
    drags.append({source, lines, text});
    if (duringDrag)
        duringDrag();
}

quint16 ScriptedDragOut::ctrlKeyState()
{
    // With two states queued, successive queries read index 0, 1, 1; an empty queue gives -1.
    const int index = qMin(ctrlQueries++, int(ctrlStates.size()) - 1);
    return index < 0 ? 0 : ctrlStates[index];
}

} // namespace platform
