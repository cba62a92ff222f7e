/*
 * Shows help topics in one window that is reused while open. showHelpViewer() checks the file
 * before it touches the window, then hands over file and topic. The window remembers the folder
 * and topic rather than the file, so that a language switch can join them with the new language's
 * file name and load the same topic again.
 */
#include "HelpViewer.h"

#include "Localisation.h"
#include "NativePath.h"
#include "Ui.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace platform {

namespace {

QString helpTitle()
{
    return tr2("Help", QStringLiteral("Help")) + QStringLiteral(" - Tessellan");
}

bool readable(const QString &nativeFile)
{
    const QFileInfo info(nativeFile);
    return info.isFile() && info.isReadable();
}

class HelpWindow final : public QTextBrowser
{
public:
    HelpWindow()
    {
        // Closing deletes the window, which clears the QPointer in showHelpViewer(); the next call
        // then builds a new one.
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("HelpViewer"));
        resize(560, 480);
        setOpenExternalLinks(false);
        connect(&Localisation::instance(), &Localisation::languageChanged, this,
                &HelpWindow::followLanguage);
    }

    void showTopic(const QString &nativeFile, int topic)
    {
        m_folder = QFileInfo(nativeFile).absolutePath();
        m_topic = topic;
        load(nativeFile);
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QTextBrowser::keyPressEvent(e);
    }

private:
    void load(const QString &nativeFile)
    {
        QUrl url = QUrl::fromLocalFile(nativeFile);
        // Topic 521 adds the fragment "521"; topic 0 adds none, which leaves the page at its top.
        if (m_topic != 0)
            url.setFragment(QString::number(m_topic));
        // The files are not named .html; say what they hold.
        setSource(url, QTextDocument::HtmlResource);
        setWindowTitle(helpTitle());
    }

    // The same topic from the help file of the language now current, in the same folder.
    void followLanguage()
    {
        const QString file =
            nativePath(m_folder + u'/' + Localisation::instance().current().helpFile);
        // Without a readable file for the new language the old page stays, and only the title
        // changes.
        if (readable(file))
            load(file);
        else
            setWindowTitle(helpTitle());
    }

    QString m_folder;
    int m_topic = 0;
};

} // namespace

void showHelpViewer(const QString &nativeFile, int topic)
{
    if (!readable(nativeFile)) {
        ui().message(tr2("Help", QStringLiteral("Cannot open the help file %1.")).arg(nativeFile));
        return;
    }
    static QPointer<HelpWindow> viewer;
    if (!viewer)
        viewer = new HelpWindow;
    viewer->showTopic(nativeFile, topic);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

} // namespace platform
