/*
 * Gives module tests the moves of a user at the desktop. setAdministratorPassword writes the ADMIN
 * record the login checks, so it has to run before loginAs, which starts the program afresh and
 * answers the password dialog. The remaining helpers click, type and select rows inside dialog
 * handlers queued on ScriptedUi.
 */
#pragma once

// Running module options as the desktop does: a program start, a login, then RunOption.
#include "Fixtures.h"

#include "data/Schemas.h"
#include "platform/Localisation.h"
#include "platform/Passwords.h"
#include "platform/Registry.h"
#include "platform/Table.h"
#include "shell/LogoMain.h"
#include "shell/Session.h"
#include "shell/Startup.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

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
inline void setAdministratorPassword(const TempInstallation &install)
{
    platform::Registry().write("tsdesk", "customer", "y");
    platform::Registry().write("tsdesk", "showtips", "N");
    platform::Table t;
    t.setDatabaseName(install.dataFolder());
    schemas::declare(t, schemas::user());
    t.open();
    QVERIFY(t.locate("User_code", "ADMIN"));
    t.edit();
    // The hash is of KIVU while the tests type kivu, so a login succeeds only when the typed
    // letters are capitalised before the check.
    t.fieldByName("User_password").setValue(platform::hashPassword("KIVU"));
    t.post();
}

// A program start and a login, as a user makes them.
inline void loginAs(ScriptedUi &ui, const QString &password)
{
    if (LogoAppForm)
        destroyApplicationObjects();
    resetSession();
    platform::Localisation::instance().reset();
    createApplicationObjects();
    // FormActivate shows the password dialog, so its answer has to be waiting first; the count of
    // 0 afterwards proves that every queued dialog appeared.
    ui.queueDialog(typing("PasswordDlg", password));
    LogoAppForm->FormActivate();
    QCOMPARE(ui.pendingAnswers(), 0);
}
