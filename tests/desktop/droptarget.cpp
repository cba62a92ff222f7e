// Another program on the same display, for the drag-out tests:
//   droptarget drop X Y W H   a window at that place that takes a drop; prints "ready" once it
//                             is on screen, "over" at every position a drag reaches in it,
//                             then "dropped <hex of the text/plain bytes>"
//   droptarget clipboard      prints "clipboard <hex of the clipboard's text/plain bytes>"
// and ends. The bytes go out in hex so that CR LF and TAB reach the test as they came.
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

void say(const char *what, const QByteArray &bytes = {})
{
    std::printf("%s %s\n", what, bytes.toHex().constData());
    std::fflush(stdout);
}

class DropTarget final : public QWidget
{
public:
    DropTarget()
    {
        setAcceptDrops(true);
        setWindowFlag(Qt::FramelessWindowHint);
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override { event->acceptProposedAction(); }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        event->acceptProposedAction();
        say("over");
    }
    void dropEvent(QDropEvent *event) override
    {
        // Read while the drop lasts, as a receiving program does.
        say("dropped", event->mimeData()->data(QStringLiteral("text/plain")));
        event->acceptProposedAction();
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("clipboard")) {
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        say("clipboard", data ? data->data(QStringLiteral("text/plain")) : QByteArray());
        return 0;
    }
    if (args.value(1) != QLatin1String("drop") || args.size() != 6) {
        std::fprintf(stderr, "usage: droptarget drop X Y W H | droptarget clipboard\n");
        return 2;
    }
    DropTarget target;
    target.setGeometry(args[2].toInt(), args[3].toInt(), args[4].toInt(), args[5].toInt());
    target.show();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (target.windowHandle() && target.windowHandle()->isExposed()) {
            poll.stop();
            say("ready");
        }
    });
    poll.start(20);
    // Nothing dropped within this time: the test has failed already; do not linger.
    QTimer::singleShot(60000, &app, [] { QCoreApplication::exit(1); });
    return app.exec();
}
