/*
 * Shows message boxes, modal dialogs and file choosers through Qt widgets, behind an interface
 * whose implementation can be swapped at run time. ui() picks the installed replacement or else
 * the built-in widget version, and guarded() reports errors through whichever is current. In the
 * widget version, message boxes and dialogs pass ExposureReport::watch() before their modal loop
 * starts, so that the first one can announce its appearance on a pipe.
 */
#include "Ui.h"

#include "Error.h"
#include "HelpViewer.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QWindow>

#include <exception>

#include <unistd.h>

namespace platform {

namespace {

// With TESS_SHOWN_FD=n, the first dialog or message box to reach the screen writes a line
// to descriptor n: a start-up benchmark watches the other end of that pipe.
class ExposureReport final : public QObject
{
public:
    static void watch(QWidget &dialog)
    {
        // Read from the environment on the first call and set to -1 below, so later dialogs get no
        // filter. The report is a child of the dialog and is destroyed with it.
        static int fd = qEnvironmentVariableIsSet("TESS_SHOWN_FD")
                            ? qEnvironmentVariableIntValue("TESS_SHOWN_FD")
                            : -1;
        if (fd >= 0)
            dialog.installEventFilter(new ExposureReport(&dialog, fd));
        fd = -1;
    }

private:
    ExposureReport(QWidget *dialog, int fd) : QObject(dialog), m_fd(fd) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window exists once the widget is shown; it is exposed a little later.
        auto *dialog = qobject_cast<QWidget *>(watched);
        if (dialog && event->type() == QEvent::Show && dialog->windowHandle())
            dialog->windowHandle()->installEventFilter(this);
        auto *window = qobject_cast<QWindow *>(watched);
        if (window && m_fd >= 0 && event->type() == QEvent::Expose && window->isExposed()) {
            [[maybe_unused]] const ssize_t written = ::write(m_fd, "exposed\n", 8);
            // Deletion waits for the event loop, so a second Expose could arrive first; the -1
            // keeps the line from being written twice.
            m_fd = -1;
            deleteLater();
        }
        // False lets the dialog and its window handle the event as usual.
        return false;
    }
    int m_fd;
};

class WidgetUi final : public Ui
{
public:
    void message(const QString &text) override
    {
        QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text,
                        QMessageBox::Ok, QApplication::activeWindow());
        ExposureReport::watch(box);
        box.exec();
    }
    int execDialog(QDialog &dialog) override
    {
        ExposureReport::watch(dialog);
        return dialog.exec();
    }
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override
    {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override
    {
        return QFileDialog::getSaveFileName(parent, caption, folder, filter);
    }
};

WidgetUi g_widgetUi;
Ui *g_ui = nullptr;

} // namespace

QString Ui::saveFileName(QWidget *, const QString &, const QString &, const QString &)
{
    return {};
}

void Ui::showHelp(const QString &nativeFile)
{
    showHelpViewer(nativeFile);
}

void Ui::showHelpTopic(const QString &nativeFile, int topic)
{
    showHelpViewer(nativeFile, topic);
}

Ui &ui()
{
    return g_ui ? *g_ui : g_widgetUi;
}

void setUi(Ui *replacement)
{
    g_ui = replacement;
}

bool guarded(const std::function<void()> &body)
{
    // Abort counts as success, since no box was shown for it. Exceptions outside the three kinds
    // caught here pass on to the caller.
    try {
        body();
        return true;
    } catch (const Abort &) {
        return true; // silent by design
    } catch (const Error &e) {
        ui().message(e.message());
    } catch (const std::exception &e) {
        ui().message(QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace platform
