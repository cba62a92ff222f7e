#include "HelpViewer.h"

#include "Localisation.h"
#include "NativePath.h"
#include "Ui.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QTextBrowser>
#include <QTimer>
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

// A window of its own holding the text, so that a screen reader meets a window with a
// document in it. Opened from a modal dialog it is that dialog's window, which the
// dialog's modality leaves usable.
class HelpWindow final : public QMainWindow
{
public:
    explicit HelpWindow(QWidget *owner) : QMainWindow(owner)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setObjectName(QStringLiteral("HelpViewer"));
        resize(560, 480);
        m_text = new QTextBrowser(this);
        m_text->setObjectName(QStringLiteral("HelpText"));
        m_text->setOpenExternalLinks(false);
        setCentralWidget(m_text);
        connect(&Localisation::instance(), &Localisation::languageChanged, this,
                &HelpWindow::followLanguage);
    }

    void showTopic(const QString &nativeFile, int topic)
    {
        m_folder = QFileInfo(nativeFile).absolutePath();
        m_topic = topic;
        load(nativeFile);
    }

    // Over the window it was asked from, kept on that window's screen.
    void placeOver(const QWidget *from)
    {
        if (!from)
            return;
        const QRect over = from->window()->frameGeometry();
        QRect placed(QPoint(), size());
        placed.moveCenter(over.center());
        if (const QScreen *s = from->screen()) {
            const QRect area = s->availableGeometry();
            placed.moveLeft(qBound(area.left(), placed.left(), area.right() - placed.width()));
            placed.moveTop(qBound(area.top(), placed.top(), area.bottom() - placed.height()));
        }
        move(placed.topLeft());
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
            close();
            return;
        }
        QMainWindow::keyPressEvent(e);
    }

private:
    void load(const QString &nativeFile)
    {
        QUrl url = QUrl::fromLocalFile(nativeFile);
        if (m_topic != 0)
            url.setFragment(QString::number(m_topic));
        // The files are not named .html; say what they hold.
        m_text->setSource(url, QTextDocument::HtmlResource);
        setWindowTitle(helpTitle());
        m_text->setAccessibleName(helpTitle());
        // Before the window is laid out the anchor has no place yet: scroll once it has.
        if (m_topic != 0)
            QTimer::singleShot(0, m_text, [text = m_text, anchor = QString::number(m_topic)] {
                text->scrollToAnchor(anchor);
            });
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

    QTextBrowser *m_text = nullptr;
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
    // A modal dialog blocks every window but its own: the viewer becomes one of them.
    QWidget *owner = QApplication::activeModalWidget();
    QWidget *from = owner ? owner : QApplication::activeWindow();
    static QPointer<HelpWindow> viewer;
    const bool fresh = !viewer || viewer->parentWidget() != owner;
    if (fresh) {
        if (viewer)
            viewer->close();
        viewer = new HelpWindow(owner);
    }
    viewer->showTopic(nativeFile, topic);
    if (fresh || !viewer->isVisible())
        viewer->placeOver(from);
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

} // namespace platform
