#pragma once

class QGuiApplication;
class TLogoAppForm;

// Saves the desktop of `form` when the session ends without the window being closed:
// SIGTERM (which then ends the program), the session manager's request at logout or
// shutdown, and the application quitting. Call once per main window; the connections end
// with the window.
void connectSessionEnd(QGuiApplication &app, TLogoAppForm &form);
