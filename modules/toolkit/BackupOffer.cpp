#include "BackupOffer.h"

#include "toolkit/Confirm.h"
#include "toolkit/Entry.h"
#include "toolkit/Session.h"

#include "platform/Ui.h"

namespace toolkit {

namespace {

const char *const Context = "toolkit";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

// Backs up the whole installation; true once the archive is written.
bool backUp(const Session &, QWidget *)
{
    // The archive is written by the set-up program until the toolkit makes it itself.
    platform::ui().message(tx(QStringLiteral("Back up the installation with tessellan-setup "
                                             "--backup FILE, then run this option again.")));
    return false;
}

} // namespace

bool offerBackup(const Session &session, QWidget *parent)
{
    switch (askYesNoCancel(parent, tx(QStringLiteral("Back up the installation first?")))) {
    case Answer::Yes:
        return backUp(session, parent);
    case Answer::No:
        return true;
    case Answer::Cancel:
        break;
    }
    return false;
}

} // namespace toolkit
