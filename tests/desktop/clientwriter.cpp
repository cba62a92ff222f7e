// Another workstation writing the clients of a company folder (native path) through the
// table engine: "clientwriter FOLDER CODE NAME" renames client CODE to NAME, or adds it when
// there is none. Prints "done" or the error.
#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/Error.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: clientwriter FOLDER CODE NAME\n");
        return 2;
    }
    try {
        platform::Table clients;
        clients.setDatabaseName(args[1]);
        schemas::declare(clients, schemas::cli(), {"Cli_code", "Cli_name"});
        clients.open();
        if (clients.findKey({args[2]})) {
            clients.edit();
        } else {
            clients.append();
            clients.fieldByName(QStringLiteral("Cli_code")).setValue(args[2]);
        }
        clients.fieldByName(QStringLiteral("Cli_name")).setValue(args[3]);
        clients.post();
        clients.close();
    } catch (const platform::Error &e) {
        std::printf("%s\n", qPrintable(QString(e.message()).replace(u'\n', u' ')));
        return 1;
    }
    std::printf("done\n");
    return 0;
}
