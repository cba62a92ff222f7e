#pragma once

#include "Application.h"
#include "LogoMain.h"

class QApplication;
class QTextStream;
class TTimer_dlg;

// Creates the windows and data modules of the program, in the order the rest of the
// program relies on, then applies the date and currency settings. The time clock dialog
// waits until it is first opened. With DesktopBuild::AfterFirstDialog the main window holds
// only what the login needs until its completeDesktop(). They go into `app`, which keeps its
// session record and settings.
void createApplicationObjects(Application &app, DesktopBuild build = DesktopBuild::AtOnce);
// The time clock dialog, built when first asked for (Timer_dlg stays null until then).
TTimer_dlg &timeClockDialog(Application &app);
// Destroys them again (tests run several start-ups in one process).
void destroyApplicationObjects(Application &app);

// The program's start: the application objects, owned here, the desktop shown and completed
// behind the first dialog, the event loop until the program ends, and the objects destroyed
// again. Returns the event loop's result.
int runProgram(QApplication &app);

// Names the application. No display name is set: the window system would append it to
// every window title.
void nameApplication();

// `tessellan --folders`: starts as far as the login (showing nothing), then prints the
// program folder, data folder and module library folder it found, and whether each module
// library there loads. Returns 0 when nothing would have been shown (the wallpaper loaded)
// and every module library loads, 1 otherwise.
int printFolders(QTextStream &out);
