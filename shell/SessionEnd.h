#pragma once

class QGuiApplication;

// Saves the desktop when the session ends without the main window being closed: SIGTERM
// (which then ends the program), the session manager's request at logout or shutdown, and
// the application quitting. Call once; it acts on the main window of the moment.
void connectSessionEnd(QGuiApplication &app);
