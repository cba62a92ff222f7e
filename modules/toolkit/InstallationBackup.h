#pragma once

class QProgressBar;
class QWidget;

namespace toolkit {

struct Session;

// Backs up the session's whole installation into an archive the user names (the save dialog
// seam), the progress shown in `bar` when given, and says where it went or why it could not.
// For the options that offer a backup before they change the books (month end, year end).
// True when the archive was written.
bool backUpInstallation(const Session &session, QWidget *parent, QProgressBar *bar = nullptr);

} // namespace toolkit
