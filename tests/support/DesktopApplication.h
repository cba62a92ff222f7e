#pragma once

#include "shell/Application.h"

// The application objects of the program starts a test makes in its own process, as
// runProgram owns them in the program.
inline Application desktopApp;
