#include "SessionEnd.h"

#include "LogoMain.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The signal handler may only write to a descriptor; the GUI thread reads the other end.
int g_terminationPipe[2] = {-1, -1};

extern "C" void onTermination(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_terminationPipe[0], &byte, 1);
}

// The read end of the pipe, made the first time it is asked for, with the handler of SIGTERM.
QSocketNotifier *terminationNotifier(QGuiApplication &app)
{
    const QString name = QStringLiteral("terminationNotifier");
    if (auto *notifier = app.findChild<QSocketNotifier *>(name, Qt::FindDirectChildrenOnly))
        return notifier;
    if (g_terminationPipe[0] >= 0 ||
        ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_terminationPipe) != 0)
        return nullptr;
    auto *notifier = new QSocketNotifier(g_terminationPipe[1], QSocketNotifier::Read, &app);
    notifier->setObjectName(name);
    struct sigaction action = {};
    action.sa_handler = onTermination;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    return notifier;
}

} // namespace

void connectSessionEnd(QGuiApplication &app, TLogoAppForm &form)
{
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                     [&form] { form.saveForSessionEnd(false); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &form,
                     [&form] { form.saveForSessionEnd(true); });

    QSocketNotifier *notifier = terminationNotifier(app);
    if (!notifier)
        return;
    QObject::connect(notifier, &QSocketNotifier::activated, &form, [&form] {
        char byte = 0;
        [[maybe_unused]] const ssize_t got = ::read(g_terminationPipe[1], &byte, 1);
        form.saveForSessionEnd(true);
        // quit() asks the windows to close first and gives up while a modal dialog (the
        // password dialog, say) is open; exit() ends every event loop, the dialog's too.
        QCoreApplication::exit(0);
    });
}
