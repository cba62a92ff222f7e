#pragma once

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace platform {

// Every message box and modal dialog goes through here, so tests can script them
// and assert what was shown.
class Ui
{
public:
    virtual ~Ui() = default;

    // A plain message box with an OK button (also the application's default error box).
    virtual void message(const QString &text) = 0;
    // Runs a dialog modally and returns its result (QDialog::Accepted / Rejected).
    virtual int execDialog(QDialog &dialog) = 0;
    // A file-open dialog; an empty result means cancelled.
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter) = 0;
    // A file-save dialog; an empty result means cancelled. Doubles that script no saving
    // cancel.
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                                 const QString &filter);
    // Opens the contents page of a help file (native path) in the help viewer.
    virtual void showHelp(const QString &nativeFile);
    // Opens one topic of a help file (native path) in the help viewer.
    virtual void showHelpTopic(const QString &nativeFile, int topic);
};

// The process's seam: the real implementation unless a test installed another.
Ui &ui();
// Installs `replacement` (not owned); nullptr restores the real implementation.
void setUi(Ui *replacement);

// Runs a handler body; an error that escapes it is shown in the default error box
// rather than travelling through the event loop. Returns false when one was shown.
bool guarded(const std::function<void()> &body);

} // namespace platform
