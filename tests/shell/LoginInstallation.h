#pragma once

#include "Fixtures.h"
#include "ServerDatabase.h"

#include "platform/Error.h"
#include "platform/NativePath.h"
#include "platform/Registry.h"
#include "tools/Setup.h"

// The backend a login test runs on: CTest runs the session-row tests once per backend.
inline bool loginOnServer()
{
    return qEnvironmentVariable("TESS_TEST_BACKEND") == QLatin1String("postgresql");
}

// The installation a login test starts on: the set-up program's files on drive e:, or in the
// PostgreSQL run the same installation made on the test server (drive p:, the program folder
// staying on disk). The server's installation is made anew for every test.
class LoginInstallation : public TempInstallation
{
public:
    explicit LoginInstallation(int sessions) : TempInstallation(false, sessions)
    {
        if (!loginOnServer())
            return;
        const QString server = serverdb::connection();
        if (server.isEmpty())
            throw platform::Error(QStringLiteral("TESS_TEST_PG names no PostgreSQL server"));
        platform::Registry().write(QStringLiteral("Drives"), QStringLiteral("p:"), server);
        platform::Registry().write(QStringLiteral("tsdesk"), QStringLiteral("datadrive"),
                                   QStringLiteral("p:"));
        dropSchemas();
        SetupOptions options;
        options.programFolder = programFolder();
        options.programFolderInstalled = true; // copied from the template already
        options.dataFolder = dataFolder();
        options.sessions = sessions;
        createInstallation(options);
    }
    ~LoginInstallation()
    {
        if (loginOnServer())
            dropSchemas();
    }

    // The data folder in the form the program is given it.
    static QString dataText()
    {
        return loginOnServer() ? QStringLiteral("p:\\tsdesk\\data")
                               : QStringLiteral("e:\\tsdesk\\data");
    }
    QString dataFolder() const
    {
        return loginOnServer() ? QStringLiteral("p:\\tsdesk\\data")
                               : TempInstallation::dataFolder();
    }

private:
    // Every folder of the drive: the data folder and the company folders tests add.
    static void dropSchemas()
    {
        serverdb::run(serverdb::connection(),
                      "DO $$DECLARE s text; BEGIN FOR s IN SELECT nspname FROM pg_namespace "
                      "WHERE nspname LIKE 'tsdesk/%' LOOP EXECUTE 'DROP SCHEMA ' || "
                      "quote_ident(s) || ' CASCADE'; END LOOP; END$$");
    }
};
