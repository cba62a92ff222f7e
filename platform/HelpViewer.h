#pragma once

#include <QString>

namespace platform {

// The help viewer: one window showing a help file's contents page. Help files are
// HTML fragments; a missing or unreadable file is reported in the viewer's own message.
void showHelpViewer(const QString &nativeFile);

} // namespace platform
