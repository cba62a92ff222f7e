#pragma once

class QWidget;

namespace toolkit {

struct Session;

// Offers a backup of the installation before an option changes the books for good (month
// end, year end), through the dialog seam (objectName "YesNoCancel"): Yes backs up and goes
// on only once the backup is written, No goes on without one, Cancel stops. True to go on.
bool offerBackup(const Session &session, QWidget *parent);

} // namespace toolkit
