#pragma once

// Running module options as the desktop does: a program start, a login, then RunOption.
#include "Fixtures.h"
#include "ServerDatabase.h"

#include "DesktopApplication.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/Passwords.h"
#include "platform/Registry.h"
#include "shell/LogoMain.h"
#include "shell/Session.h"
#include "shell/Startup.h"
#include "tools/Setup.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// The backend a module test runs on: CTest runs the module tests once per backend.
inline bool modulesOnServer()
{
    return qEnvironmentVariable("TESS_TEST_BACKEND") == QLatin1String("postgresql");
}

// Stops a test of the PostgreSQL run that has no server to talk to (in init()).
#define TESS_REQUIRE_MODULE_BACKEND()                                                              \
    do {                                                                                           \
        if (modulesOnServer() && serverdb::connection().isEmpty())                                 \
            QSKIP("TESS_TEST_PG names no PostgreSQL server");                                      \
    } while (false)

// The installation a module test runs on: the set-up program's files on drive e:, or in the
// PostgreSQL run the same installation on the test server (drive p:, the program folder
// staying on disk), made anew for every test.
class ModuleInstallation : public TempInstallation
{
public:
    ModuleInstallation()
    {
        if (!modulesOnServer())
            return;
        platform::Registry().write(QStringLiteral("Drives"), QStringLiteral("p:"),
                                   serverdb::connection());
        platform::Registry().write(QStringLiteral("tsdesk"), QStringLiteral("datadrive"),
                                   QStringLiteral("p:"));
        dropSchemas();
        SetupOptions options;
        options.programFolder = programFolder();
        options.programFolderInstalled = true; // copied from the template already
        options.dataFolder = dataFolder();
        createInstallation(options);
    }
    ~ModuleInstallation()
    {
        if (modulesOnServer())
            dropSchemas();
    }

    // The data folder as the desktop names it.
    static QString dataText()
    {
        return modulesOnServer() ? QStringLiteral("p:\\tsdesk\\data")
                                 : QStringLiteral("e:\\tsdesk\\data");
    }
    // The data folder tables of the test are opened with: native on disk, the drive's text on
    // the server.
    QString dataFolder() const
    {
        return modulesOnServer() ? dataText() : TempInstallation::dataFolder();
    }
    QString companyFolder(int code = 1) const { return dataFolder() + QString::number(code); }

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

// Whether the folder holds the table of `schema` with every declared field, as the engine
// sees it on either backend.
inline bool tableOpens(const QString &folder, const platform::TableSchema &schema)
{
    platform::Table t;
    t.setDatabaseName(folder);
    schemas::declare(t, schema);
    t.setReadOnly(true);
    try {
        t.open();
    } catch (const platform::Error &) {
        return false;
    }
    return true;
}

inline ScriptedUi::Answer typing(const char *dialog, const QString &text)
{
    return {QString::fromLatin1(dialog), QDialog::Accepted, [text](QDialog &d) {
                auto *edit = d.findChild<QLineEdit *>(QStringLiteral("Password"));
                edit->clear();
                QTest::keyClicks(edit, text);
            }};
}

inline void click(QDialog &d, const char *button)
{
    QPushButton *b = d.findChild<QPushButton *>(QString::fromLatin1(button));
    // On failure the macro returns from this helper only; the handler that called it goes on to
    // its next step.
    QVERIFY2(b, button);
    b->click();
}

inline void type(QDialog &d, const char *editor, const QString &text)
{
    auto *edit = d.findChild<QLineEdit *>(QString::fromLatin1(editor));
    QVERIFY2(edit, editor);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

inline void selectRow(QDialog &d, const QString &code)
{
    auto *grid = d.findChild<QTableWidget *>(QStringLiteral("Grid"));
    for (int row = 0; row < grid->rowCount(); ++row)
        if (grid->item(row, 0)->text() == code) {
            grid->setCurrentCell(row, 0);
            return;
        }
    QFAIL(qPrintable(code));
}

// The installation's administrator, with a personal password (KIVU) already set on this
// machine.
inline void setAdministratorPassword(const QString &dataFolder)
{
    platform::Registry().write("tsdesk", "customer", "y");
    platform::Registry().write("tsdesk", "showtips", "N");
    platform::Table t;
    t.setDatabaseName(dataFolder);
    schemas::declare(t, schemas::user());
    t.open();
    QVERIFY(t.locate("User_code", "ADMIN"));
    t.edit();
    t.fieldByName("User_password").setValue(platform::hashPassword("KIVU"));
    t.post();
}
inline void setAdministratorPassword(const TempInstallation &install)
{
    setAdministratorPassword(install.dataFolder());
}
inline void setAdministratorPassword(const ModuleInstallation &install)
{
    setAdministratorPassword(install.dataFolder());
}

// A program start and a login, as a user makes them.
inline void loginAs(ScriptedUi &ui, const QString &password)
{
    if (desktopApp.LogoAppForm)
        destroyApplicationObjects(desktopApp);
    resetSession(desktopApp);
    platform::Localisation::instance().reset();
    createApplicationObjects(desktopApp);
    ui.queueDialog(typing("PasswordDlg", password));
    desktopApp.LogoAppForm->FormActivate();
    QCOMPARE(ui.pendingAnswers(), 0);
}
