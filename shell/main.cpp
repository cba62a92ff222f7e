#include "Startup.h"

#include "platform/VersionResource.h"

#include <QApplication>
#include <QTextStream>

// The program file's version resource, read back by GetFileVersion.
__attribute__((section(TESS_VERSION_SECTION), used)) static const char versionResource[] =
    "\\StringFileInfo\\040904E4\\FileVersion=" TESSELLAN_FILE_VERSION "\0"
    "\\StringFileInfo\\040904E4\\ProductName=Tessellan";

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    nameApplication();
    if (app.arguments().contains(QStringLiteral("--folders"))) {
        QTextStream out(stdout);
        return printFolders(out);
    }
    return runProgram(app);
}
