// The program's own start (runProgram), logged in by a seam that answers the password
// dialog: "at-once" answers it without showing it, "in-dialog" runs the dialog and answers
// once the desktop has been completed from the dialog's event loop (cancels it after 10 s).
// Prints whether the desktop was complete when the dialog was asked, then the desktop's
// outline after login, then "end", and ends without saving anything.
#include "StartOutline.h"

#include "shell/LogoMain.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    nameApplication();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode != QLatin1String("at-once") && mode != QLatin1String("in-dialog"))
        return 2;
    FactoryLoginUi ui;
    bool completeWhenAsked = true;
    ui.answer = [&](QDialog &dialog) {
        // runProgram owns the objects: the window is the dialog's parent.
        auto *form = qobject_cast<TLogoAppForm *>(dialog.parentWidget());
        completeWhenAsked = form->desktopComplete();
        int result = QDialog::Accepted;
        if (mode == QLatin1String("in-dialog")) {
            QTimer poll;
            QObject::connect(&poll, &QTimer::timeout, &dialog, [&dialog, form] {
                if (form->desktopComplete())
                    dialog.accept();
            });
            poll.start(1);
            QTimer::singleShot(10000, &dialog, &QDialog::reject);
            result = dialog.exec();
        }
        // The rest of the login runs before this.
        QTimer::singleShot(0, [&, form] {
            std::printf("complete when asked %d\n", int(completeWhenAsked));
            for (const QString &line : desktopOutline(*form))
                std::printf("%s\n", qPrintable(line));
            for (const QString &message : std::as_const(ui.messages))
                std::printf("message %s\n", qPrintable(message));
            std::printf("end\n");
            std::fflush(stdout);
            std::_Exit(0);
        });
        return result;
    };
    platform::setUi(&ui);
    return runProgram(app);
}
