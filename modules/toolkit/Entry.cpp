#include "Entry.h"

#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDirIterator>
#include <QEvent>
#include <QFontMetrics>
#include <QScreen>
#include <QSet>
#include <QWidget>

#include <exception>

namespace toolkit {

namespace {

// Filled on entry to runOption and emptied on exit, so a reference from session() shows an empty
// session afterwards.
Session g_session;

// A small dialog (a few dates, a question) is made wide enough for the window system to show
// its whole title beside the frame's buttons, rather than cut in the middle.
void fitTitle(QDialog &dialog)
{
    QFont bold = dialog.font();
    bold.setBold(true);
    // The frame's icon and its three buttons, with some room on each side.
    constexpr int frameButtons = 120;
    int wanted = QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + frameButtons;
    if (const QScreen *screen = dialog.screen())
        wanted = qMin(wanted, screen->availableGeometry().width());
    if (dialog.minimumWidth() < wanted && dialog.maximumWidth() >= wanted)
        dialog.setMinimumWidth(wanted);
}

// The desktop's seam, handed every text as a copy of its own.
class DetachingUi final : public platform::Ui
{
public:
    explicit DetachingUi(platform::Ui &host) : m_host(host) {}
    void message(const QString &text) override { m_host.message(detached(text)); }
    int execDialog(QDialog &dialog) override
    {
        fitTitle(dialog);
        return m_host.execDialog(dialog);
    }
    QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override
    {
        return m_host.openFileName(parent, detached(caption), detached(folder), detached(filter));
    }
    QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override
    {
        return m_host.saveFileName(parent, detached(caption), detached(folder), detached(filter));
    }
    void showHelp(const QString &nativeFile) override { m_host.showHelp(detached(nativeFile)); }

private:
    platform::Ui &m_host;
};

void loadOwnTranslations()
{
    // The desktop read every translation resource before this library was loaded.
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    QDirIterator it(QStringLiteral(":/i18n/toolkit"), {QStringLiteral("*_fr.qm")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        platform::Localisation::instance().loadTranslations(it.next());
}

int overrideCursorDepth()
{
    // QApplication keeps a stack but shows only its top; count by popping a copy.
    int depth = 0;
    QList<QCursor> popped;
    while (QApplication::overrideCursor()) {
        // The cursor is copied before the pop destroys it. Prepending turns the order round: A, B,
        // C come off as C, B, A but are kept as A, B, C, so pushing them in list order rebuilds
        // the stack.
        popped.prepend(*QApplication::overrideCursor());
        QApplication::restoreOverrideCursor();
        ++depth;
    }
    for (const QCursor &c : popped)
        QApplication::setOverrideCursor(c);
    return depth;
}

// Puts the application back as the option found it.
class StateGuard
{
public:
    StateGuard() : m_cursors(overrideCursorDepth())
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            m_windows.insert(w);
    }
    ~StateGuard()
    {
        // Widgets whose code lives in the module must go before its library is unloaded.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Windows that were there before the option are kept, and so are tooltips, which Qt
        // manages itself.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (!m_windows.contains(w) && w->windowType() != Qt::ToolTip)
                delete w;
        // Only the surplus is popped: a depth of 1 on entry and 3 now gives two pops.
        for (int depth = overrideCursorDepth(); depth > m_cursors; --depth)
            QApplication::restoreOverrideCursor();
    }

private:
    int m_cursors;
    QSet<QWidget *> m_windows;
};

} // namespace

QString detached(const QString &text)
{
    // This constructor copies the characters. An ordinary copy would share them, and those of a
    // QStringLiteral lie in the library's own memory, which goes when it is unloaded.
    return QString(text.constData(), text.size());
}

const Session &session()
{
    return g_session;
}

QString tr(const char *context, const QString &english)
{
    return platform::Localisation::instance().translate(context, english, g_session.languageId);
}

int32_t runOption(const TLinkSection &link, const std::function<bool(const Session &)> &option,
                  bool beforeLogin)
{
    // An option that aborts or fails still answers 1; 0 means that it returned false or that no
    // user was logged in.
    int32_t result = 1;
    try {
        loadOwnTranslations();
        g_session = sessionFrom(link);
        if (g_session.userName.isEmpty() && !beforeLogin) {
            g_session = Session();
            return 0;
        }
        // Locals go in reverse order: the desktop's Ui is put back first, then DetachingUi goes,
        // and the guard clears leftover windows last.
        StateGuard guard;
        platform::Ui &host = platform::ui();
        DetachingUi detaching(host);
        platform::setUi(&detaching);
        struct Restore
        {
            platform::Ui &host;
            ~Restore() { platform::setUi(&host); }
        } restore{host};
        // Errors are caught inside this scope, so their messages still pass through DetachingUi.
        // Abort ends the option without a message.
        try {
            result = option(g_session) ? 1 : 0;
        } catch (const platform::Abort &) {
        } catch (const platform::Error &e) {
            platform::ui().message(e.message());
        } catch (const std::exception &e) {
            platform::ui().message(
                tr("Toolkit", QStringLiteral("The option stopped on an error: %1"))
                    .arg(QString::fromUtf8(e.what())));
        } catch (...) {
            platform::ui().message(
                tr("Toolkit", QStringLiteral("The option stopped on an unknown error.")));
        }
    } catch (...) {
        // Even the error box failed; the desktop must still get its answer.
    }
    g_session = Session();
    return result;
}

} // namespace toolkit
