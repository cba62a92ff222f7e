#include "HelpViewer.h"

#include "Localisation.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QTextBrowser>

namespace platform {

void showHelpViewer(const QString &nativeFile)
{
    QFile file(nativeFile);
    if (!file.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(
            QApplication::activeWindow(), tr2("Help", QStringLiteral("Help")),
            tr2("Help", QStringLiteral("Cannot open the help file %1.")).arg(nativeFile));
        return;
    }
    static QPointer<QTextBrowser> viewer;
    if (!viewer) {
        viewer = new QTextBrowser;
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        viewer->setObjectName(QStringLiteral("HelpViewer"));
        viewer->resize(560, 480);
        viewer->setOpenExternalLinks(false);
    }
    viewer->setWindowTitle(tr2("Help", QStringLiteral("Help")) + QStringLiteral(" - Tessellan"));
    viewer->setHtml(QString::fromUtf8(file.readAll()));
    viewer->show();
    viewer->raise();
    viewer->activateWindow();
}

} // namespace platform
