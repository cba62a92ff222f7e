// StartBench's baseline: a bare Qt program that shows one dialog and quits once it is
// exposed, after writing a line to descriptor TESS_SHOWN_FD as the desktop's seam does.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWindow>

#include <unistd.h>

class Dialog final : public QDialog
{
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && windowHandle()->isExposed()) {
            [[maybe_unused]] auto n =
                ::write(qEnvironmentVariableIntValue("TESS_SHOWN_FD"), "x\n", 2);
            QCoreApplication::quit();
        }
        return false;
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Dialog dialog;
    (new QVBoxLayout(&dialog))->addWidget(new QLineEdit);
    dialog.winId();
    dialog.windowHandle()->installEventFilter(&dialog);
    dialog.show();
    return app.exec();
}
