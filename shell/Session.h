#pragma once

#include <QString>

struct Application;
struct RegistrySettings;

// Reads a string slot as text (null reads as empty).
QString linkText(const char *slot);
// Replaces a string slot with a counted copy of `text` (empty text stores null).
void setLinkText(const char *&slot, const QString &text);

// Puts the settings read at start into the session record (customer, language, folders)
// and beside it (payroll, tips, window placement).
void recordStartSettings(Application &app, const RegistrySettings &settings);

// The session record and the start settings back to the program-start state: every string
// empty, every integer 0. The application's objects are left as they are.
void resetSession(Application &app);
