#pragma once

#include <QString>

struct Application;

// Reads a string slot as text (null reads as empty).
QString linkText(const char *slot);
// Replaces a string slot with a counted copy of `text` (empty text stores null).
void setLinkText(const char *&slot, const QString &text);

// The session record and the start settings back to the program-start state: every string
// empty, every integer 0. The application's objects are left as they are.
void resetSession(Application &app);
