/*
 * Gives a case its own installation with the administrator logged in, and takes both down
 * afterwards; in between, run() opens an option's window with a scripted answer and addRow() fills
 * company tables.
 */
#include "ModuleTestCase.h"

#include "platform/Clock.h"
#include "platform/ModuleString.h"

void ModuleTestCase::init()
{
    TESS_REQUIRE_MODULE_BACKEND();
    m_install = std::make_unique<ModuleInstallation>();
    m_ui = std::make_unique<ScriptedUi>();
    setAdministratorPassword(*m_install);
    loginAs(*m_ui, "kivu");
    prepareCase();
}

void ModuleTestCase::cleanup()
{
    platform::clearModuleString(desktopApp.LinkSection.CallContext);
    platform::setNow({});
    // The desktop's objects go first, while the installation they were logged in on still exists.
    destroyApplicationObjects(desktopApp);
    m_ui.reset();
    m_install.reset();
}

void ModuleTestCase::run(const QString &code, const std::function<void(QDialog &)> &inside)
{
    // Queued before RunOption, which opens the window that takes this answer.
    m_ui->queueDialog({code, QDialog::Rejected, inside});
    desktopApp.LogoAppForm->RunOption(code);
    QCOMPARE(m_ui->pendingAnswers(), 0);
}

void ModuleTestCase::addRow(const platform::TableSchema &schema, const QVariantMap &values)
{
    platform::Table t;
    t.setDatabaseName(m_install->companyFolder());
    schemas::declare(t, schema);
    t.open();
    t.append();
    for (auto it = values.begin(); it != values.end(); ++it)
        t.fieldByName(it.key()).setValue(it.value());
    t.post();
}
