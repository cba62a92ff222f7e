#pragma once

// Creates every window and data module of the program, in the order the rest of the
// program relies on, then applies the date and currency settings.
void createApplicationObjects();
// Destroys them again (tests run several start-ups in one process).
void destroyApplicationObjects();

// Names the application. No display name is set: the window system would append it to
// every window title.
void nameApplication();
