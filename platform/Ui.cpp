/*
 * Shows message boxes, modal dialogs and file choosers through one replaceable object, and turns
 * errors that escape a handler into a message. ui() returns the installed replacement or else the
 * widget version, and guarded() reports through it, so a replacement receives the error texts too.
 * The widget version also hands its boxes and dialogs to a one-time reporter that signals when the
 * first is painted and idle.
 */
#include "Ui.h"

#include "Error.h"
#include "HelpViewer.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QTimer>

#include <exception>

#include <unistd.h>

namespace platform {

namespace {

// With TESS_SHOWN_FD=n, the first dialog or message box to reach the screen writes a line
// to descriptor n once it is painted and the event loop has nothing left to do: a start-up
// benchmark watches the other end of that pipe, and stops where a user could type.
class ExposureReport final : public QObject
{
public:
    static void watch(QWidget &dialog)
    {
        static int fd = qEnvironmentVariableIsSet("TESS_SHOWN_FD")
                            ? qEnvironmentVariableIntValue("TESS_SHOWN_FD")
                            : -1;
        // The dialog becomes the reporter's parent, so a dialog that closes unpainted takes the
        // reporter with it.
        if (fd >= 0)
            dialog.installEventFilter(new ExposureReport(&dialog, fd));
        // The static is spent after the first call, so later dialogs get no reporter.
        fd = -1;
    }

private:
    ExposureReport(QWidget *dialog, int fd) : QObject(dialog), m_fd(fd) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && m_fd >= 0 && !m_painted) {
            m_painted = true;
            // A zero timer lets the current paint finish before the idle check starts; m_painted
            // keeps repaints from starting a second one.
            QTimer::singleShot(0, this, &ExposureReport::reportWhenIdle);
        }
        return false;
    }
    // Idle: one whole turn of the loop delivers no event to any object.
    void reportWhenIdle()
    {
        struct Count final : QObject
        {
            bool eventFilter(QObject *, QEvent *) override
            {
                ++delivered;
                return false;
            }
            long delivered = 0;
        } count;
        QCoreApplication::instance()->installEventFilter(&count);
        // The limit ends the wait when something, such as an animation, keeps delivering events;
        // the line is then written anyway.
        for (int turn = 0; turn < 100000; ++turn) {
            count.delivered = 0;
            QCoreApplication::sendPostedEvents();
            // Without WaitForMoreEvents this returns at once on an empty queue, which is what lets
            // a turn end with a count of zero.
            QAbstractEventDispatcher::instance()->processEvents(QEventLoop::AllEvents);
            if (count.delivered == 0)
                break;
        }
        QCoreApplication::instance()->removeEventFilter(&count);
        // Eight bytes: the seven letters and the newline.
        [[maybe_unused]] const ssize_t written = ::write(m_fd, "exposed\n", 8);
        m_fd = -1;
        deleteLater();
    }
    int m_fd;
    bool m_painted = false;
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
    // The pointer is kept as is, so a replacement must stay alive until another call takes it out.
    g_ui = replacement;
}

bool guarded(const std::function<void()> &body)
{
    // Clauses are tried in order, so Abort and Error must stay ahead of std::exception, which
    // would otherwise catch them if they derive from it.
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
