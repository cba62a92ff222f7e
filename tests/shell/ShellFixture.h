#pragma once

#include "DesktopApplication.h"
#include "Fixtures.h"
#include "platform/Localisation.h"
#include "shell/LogoMain.h"
#include "shell/Session.h"
#include "shell/Startup.h"

// A fresh program start inside the test process: the session record and the language as
// at program start, then every window and data module created.
inline void startDesktop()
{
    resetSession(desktopApp);
    platform::Localisation::instance().reset();
    createApplicationObjects(desktopApp);
    desktopApp.LogoAppForm->libraryLoader().setProgramFolder(testDoubleFolder());
}
