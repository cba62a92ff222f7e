/*
 * Puts one translated question to the user and turns the answer into go on or stop; after Yes the
 * result is that of backUpInstallation, so a false from it stops the caller too.
 */
#include "BackupOffer.h"

#include "toolkit/Confirm.h"
#include "toolkit/Entry.h"
#include "toolkit/InstallationBackup.h"
#include "toolkit/Session.h"

namespace toolkit {

namespace {

const char *const Context = "toolkit";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

} // namespace

bool offerBackup(const Session &session, QWidget *parent)
{
    switch (askYesNoCancel(parent, tx(QStringLiteral("Back up the installation first?")))) {
    case Answer::Yes:
        return backUpInstallation(session, parent);
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

} // namespace toolkit
