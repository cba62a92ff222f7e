#pragma once

// The fixture base of the module test programs: every case starts logged in on an
// installation of its own, on the backend of the run.
#include "ModuleFixture.h"

#include <QObject>

#include <functional>
#include <memory>

class ModuleTestCase : public QObject
{
    Q_OBJECT

protected:
    std::unique_ptr<ModuleInstallation> m_install;
    std::unique_ptr<ScriptedUi> m_ui;

    // What a program adds to every case once its user is logged in.
    virtual void prepareCase() {}

    // Runs the option with `inside` acting in its window, which is then closed.
    void run(const QString &code, const std::function<void(QDialog &)> &inside);
    // Writes one row into a table of company 1.
    void addRow(const platform::TableSchema &schema, const QVariantMap &values);

private slots:
    void init();
    // The clock and the call context too: a case that sets them leaves them to no other.
    void cleanup();
};
