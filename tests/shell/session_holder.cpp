// A stand-in for another running desktop: takes a session row the way the login does,
// prints its Session_id and holds the row until it is killed.
#include "data/DataModules.h"

#include <QCoreApplication>

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    TCo_DataModule co;
    co.Database2.params() = {QStringLiteral("path=") + QString::fromLocal8Bit(argv[1])};
    co.Database2.open();
    const int id = co.takeSessionRow();
    std::printf("%d\n", id);
    std::fflush(stdout);
    for (;;)
        pause();
}
