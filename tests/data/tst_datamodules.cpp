// The data modules against table files made by the set-up program.
#include "Fixtures.h"
#include "TestMain.h"
#include "Unprivileged.h"

#include "data/DataModules.h"
#include "data/Installation.h"
#include "data/Schemas.h"
#include "platform/Error.h"
#include "platform/Localisation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestDataModules : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives a stored account type and the description expected in English, then in
    // French. The stored text may be in either language.
    void accountTypeDescription_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("Liability") << "Liability"
                                   << "Liability"
                                   << "Passif";
        // A type stored in French must still be translated for an English user.
        QTest::newRow("Passif") << "Passif"
                                << "Liability"
                                << "Passif";
        // The stored capitals matter here: "expense" comes back in English exactly as stored,
        // while the "asset" and "capital" rows expect a capital letter.
        QTest::newRow("lower-case expense") << "expense"
                                            << "expense" << QString::fromUtf8("D\xc3\xa9pense");
        QTest::newRow("Depense") << QString::fromUtf8("D\xc3\xa9pense") << "Expense"
                                 << QString::fromUtf8("D\xc3\xa9pense");
        QTest::newRow("asset") << "asset"
                               << "Asset"
                               << "Actif";
        QTest::newRow("Revenue") << "Revenue"
                                 << "Revenue"
                                 << "Revenu";
        QTest::newRow("Capital") << "capital"
                                 << "Capital"
                                 << "Capital";
        // A type outside the known ones is returned unchanged in both languages.
        QTest::newRow("unknown") << "Other"
                                 << "Other"
                                 << "Other";
    }
    void accountTypeDescription()
    {
        QFETCH(QString, stored);
        QFETCH(QString, english);
        QFETCH(QString, french);
        QCOMPARE(TGl_DataModule::typeDescription(stored, false), english);
        QCOMPARE(TGl_DataModule::typeDescription(stored, true), french);
    }

    // Pins field positions and spellings as well as counts, so a field inserted, dropped or
    // renamed in the schema shows up here.
    void employeeFieldNames()
    {
        const platform::TableSchema emp = schemas::emp();
        QCOMPARE(emp.fields.size(), 171);
        // Positions count from 0, so with 171 fields the last is 170.
        QCOMPARE(emp.fields[61].name, QStringLiteral("Emp_Ded1"));
        QCOMPARE(emp.fields[100].name, QStringLiteral("Emp_YTD_Ded10"));
        QCOMPARE(emp.fields[112].name, QStringLiteral("Emp_#_children"));
        QCOMPARE(emp.fields[170].name, QStringLiteral("Emp_ytd_mr19_17"));
        QStringList names;
        for (const platform::FieldDef &f : emp.fields)
            names << f.name;
        // The prefix is in capitals for this one field. The comparison is case-sensitive, so
        // tidying the spelling in the schema would fail the test.
        QVERIFY(names.contains("EMP_Ded7_Taxable"));
        QVERIFY(!names.contains("Emp_Ded7_Taxable"));
        QVERIFY(names.contains("Emp_YTD_ded2"));
        QVERIFY(names.contains("Emp_YTD_Ded3"));
        // removeDuplicates returns how many entries it removed, so 0 means that every name is
        // unique.
        QCOMPARE(names.removeDuplicates(), 0);
        QCOMPARE(schemas::glm().fields.size(), 46);
        QCOMPARE(schemas::cli().fields.size(), 38);
        QCOMPARE(schemas::sup().fields.size(), 28);
        // The component name is the table's name followed by the field's, without the # sign:
        // Emp_#_children becomes Emp__children.
        TEmp_DataModule module;
        QCOMPARE(module.Emp_TableEmp__children->componentName(),
                 QStringLiteral("Emp_TableEmp__children"));
    }

    void companyTablesOpenWithEveryDeclaredField()
    {
        // Declared first so that it is destroyed last, after the data modules that use its files.
        TempInstallation install(true);
        platform::Localisation::instance().reset();
        TCo_DataModule co;
        TGl_DataModule gl;
        TAr_DataModule ar;
        TAp_DataModule ap;
        TEmp_DataModule emp;
        co.Database1.params() = {QStringLiteral("path=e:\\tsdesk\\data2")};
        // The database is pointed at its folder and opened before any of the five tables, which
        // belong to five different modules.
        co.Database1.open();
        for (platform::Table *t :
             {&co.Ctrl_table, &gl.Gl_Table, &ar.Ar_Table, &ap.Ap_Table, &emp.Emp_Table}) {
            t->open();
            QVERIFY2(t->recordCount() > 0, qPrintable(t->tableName()));
            t->close();
        }
        // The computed description follows the language.
        gl.Gl_Table.open();
        // locate also moves to the record it finds, and the checks below read the description from
        // that record.
        QVERIFY(gl.Gl_Table.locate("Glm_type", QStringLiteral("Passif")));
        QCOMPARE(gl.Gl_Tableglm_type_desc->asString(), QStringLiteral("Liability"));
        platform::Localisation::instance().setCurrent(platform::Localisation::French);
        // The description is computed, so the new language shows after a refresh. The table must
        // still be on the same record for the comparison to hold.
        gl.Gl_Table.refresh();
        QCOMPARE(gl.Gl_Tableglm_type_desc->asString(), QStringLiteral("Passif"));
        platform::Localisation::instance().reset();
        // The loop above closed this table, and editing a closed table must throw.
        QVERIFY_THROWS_EXCEPTION(platform::EngineError, ar.Ar_Table.edit());
    }

    // 0 means every session row is held by another instance; a data folder that cannot be
    // written must say so instead.
    void readOnlyDataFolderIsNotEverySessionInUse()
    {
        TempInstallation install;
        // Returns the row number or the error message as one text, so that both outcomes can be
        // compared in the same way.
        const auto take = [] {
            TCo_DataModule co;
            try {
                return QString::number(co.takeSessionRow());
            } catch (const platform::AccessError &e) {
                return e.message();
            }
        };
        unprivileged::readOnly(install.path());
        const QString readOnly = unprivileged::inChild(take);
        // Made writable again before the check, because a failing QVERIFY2 leaves the function at
        // once and would leave the folder read-only.
        unprivileged::writable(install.path());
        QVERIFY2(readOnly.startsWith(QStringLiteral("The data folder \\tsdesk\\data (") +
                                     install.dataFolder() + QStringLiteral(") cannot be written")),
                 qPrintable(readOnly));
        // The same call succeeds once the folder can be written, which shows that the refusal came
        // from the folder and not from the session rows.
        QCOMPARE(take(), QStringLiteral("1"));
    }

    // A settings write killed on the way leaves its temporary file beside tessellan.ini; the
    // next reading of the settings removes it, but not one a write still running may own.
    void lostSettingsTemporariesGo()
    {
        QTemporaryDir dir;
        setInstallationSetting(dir.path(), QStringLiteral("Colour"), QStringLiteral("blue"));
        const auto leftover = [&](const QString &name, int ageSeconds) {
            QFile file(dir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[Installation]\n");
            file.flush();
            QVERIFY(file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds),
                                     QFileDevice::FileModificationTime));
        };
        leftover(QStringLiteral("tessellan.ini.Ab3xYz"), 3600);
        leftover(QStringLiteral("tessellan.ini.Qw9eRt"), 0);
        leftover(QStringLiteral("notes.txt.Ab3xYz"), 3600);
        QCOMPARE(installationSetting(dir.path(), QStringLiteral("Colour")), QStringLiteral("blue"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
                 QStringList({QStringLiteral("notes.txt.Ab3xYz"), QStringLiteral("tessellan.ini"),
                              QStringLiteral("tessellan.ini.Qw9eRt")}));
    }

    void desktopRowsOfOtherUsersStayHidden()
    {
        TempInstallation install;
        TUserDataModule users;
        users.User_table.setDatabaseName("e:\\tsdesk\\data");
        users.Desktop_table.setDatabaseName("e:\\tsdesk\\data");
        users.User_table.open();
        users.Desktop_table.open();
        // Three rows are written before any user is known: two for ADMIN and one for OTHER.
        for (const char *owner : {"ADMIN", "OTHER", "ADMIN"}) {
            users.Desktop_table.append();
            users.Desktop_table.fieldByName("Desktop_user").setValue(QString::fromLatin1(owner));
            users.Desktop_table.fieldByName("Desktop_Component_type").setValue(7);
            users.Desktop_table.post();
        }
        QVERIFY(users.findByPassword(QStringLiteral("KIVU")));
        // The rows are read again now that the password has picked the user. Of the three, the two
        // of ADMIN remain.
        users.Desktop_table.refresh();
        QCOMPARE(users.Desktop_table.recordCount(), 2);
        // The count alone could be right with the wrong rows, so the owner of each is checked too.
        for (users.Desktop_table.first(); !users.Desktop_table.eof(); users.Desktop_table.next())
            QCOMPARE(users.Desktop_table.fieldByName("Desktop_user").asString(),
                     QStringLiteral("ADMIN"));
    }
};

// The test class is declared in a source file, so the code moc generates for it is included below.
TESS_TEST_GUILESS_MAIN(TestDataModules)
#include "tst_datamodules.moc"
