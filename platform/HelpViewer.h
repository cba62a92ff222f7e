#pragma once

#include <QString>

namespace platform {

// The help viewer: one window showing a help file. Help files are HTML fragments; a topic
// is the anchor named by its number (<a name="521">), 0 the contents page at the top. The
// window shows the current language's help file from the same folder and follows a
// language switch; Esc closes it. It opens over the window it was asked from, scrolled to
// the topic; asked from a modal dialog it is a window of that dialog, so that it can be
// read, scrolled and closed while the dialog stays open. A missing or unreadable file is
// reported as a message.
void showHelpViewer(const QString &nativeFile, int topic = 0);

} // namespace platform
