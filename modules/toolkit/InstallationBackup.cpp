#include "InstallationBackup.h"

#include "toolkit/Entry.h"
#include "toolkit/Session.h"

#include "platform/Error.h"
#include "platform/Ui.h"
#include "tools/Backup.h"

#include <QDate>
#include <QDir>
#include <QProgressBar>

namespace toolkit {

namespace {

const char *const Context = "toolkit";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

} // namespace

bool backUpInstallation(const Session &session, QWidget *parent, QProgressBar *bar)
{
    const QString suggested = QDir::home().filePath(
        QStringLiteral("tessellan-%1.tar")
            .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
    const QString file =
        platform::ui().saveFileName(parent, tx(QStringLiteral("Back up the installation")),
                                    suggested, tx(QStringLiteral("Backups (*.tar)")));
    if (file.isEmpty())
        return false;
    try {
        backupInstallation(session.dataFolder, file, [bar](int done, int total) {
            if (!bar)
                return;
            bar->setMaximum(total);
            bar->setValue(done);
            bar->repaint();
        });
    } catch (const platform::Error &e) {
        platform::ui().message(e.message());
        return false;
    }
    platform::ui().message(tx(QStringLiteral("The installation is backed up to %1.")).arg(file));
    return true;
}

} // namespace toolkit
