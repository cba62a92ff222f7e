// The report writer (definitions -> rows, filters, order, totals), its two options run as the
// desktop runs them for each module, and the CSV export of printed lists read back.
#include "Fixtures.h"
#include "ModuleFixture.h"
#include "TestMain.h"

#include "toolkit/Confirm.h"
#include "toolkit/PrintedList.h"
#include "toolkit/ReportWriter.h"

#include "DesktopApplication.h"
#include "data/ReportSchemas.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "shell/LogoMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using toolkit::FilterOp;
using toolkit::ReportDefinition;
using toolkit::ReportFilter;

// QTest data columns and QFETCH carry values in a QVariant, so both types have to be known to the
// meta-type system. The macro must stand at global scope, outside the unnamed namespace, and ahead
// of the first addColumn that uses the type.
Q_DECLARE_METATYPE(QList<ReportFilter>)
Q_DECLARE_METATYPE(ReportDefinition)

namespace {

// Copies: texts made in a module library leave with it.
QString copied(const QString &text)
{
    // Building from pointer and length duplicates the characters. Returning the text itself would
    // only share its buffer, and the buffer of a QStringLiteral lies in the library that holds the
    // literal, so it would dangle once that library is unloaded.
    return QString(text.constData(), text.size());
}

// Copying the list alone would share its strings, so each one goes through the overload above.
QStringList copied(const QStringList &texts)
{
    QStringList out;
    for (const QString &t : texts)
        out << copied(t);
    return out;
}

// Sets the module, code, table and columns only, for cases where the pairing of module and table,
// or the code itself, is what matters. The title, filters, order, totals and headings stay as a
// new definition has them.
ReportDefinition reportOn(const QString &module, const QString &code, const QString &table,
                          const QStringList &columns)
{
    ReportDefinition d;
    d.module = module;
    d.code = code;
    d.table = table;
    d.columns = columns;
    return d;
}

// A report on the clients under the fixed code R1 and title Clients, which later checks rely on,
// as in "R1 - Clients".
ReportDefinition clientReport(const QStringList &columns, const QList<ReportFilter> &filters = {},
                              const QString &sort = {}, bool descending = false,
                              const QStringList &totals = {}, const QStringList &headings = {})
{
    // The values follow the order in which ReportDefinition declares its fields, so a field added
    // or moved there must be matched here and in the expected definition of maintainedWithTheKeys.
    return {"ar", "R1", "Clients", "cli.DB", columns, filters, sort, descending, totals, headings};
}

// Key presses and focus changes need an active window, so the cases that work by keyboard call
// this first. A failed QVERIFY returns from this helper only: the test is marked failed, but the
// caller goes on.
void showActive(QDialog &d)
{
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
}

// Typed key by key, letters beyond ASCII too (QTest::keyClicks takes ASCII only).
void typeInto(QDialog &d, const char *editor, const QString &text)
{
    // The editor is found by its object name, so renaming a widget in a dialog breaks these tests.
    // The check after it returns before a null pointer is used.
    auto *edit = d.findChild<QLineEdit *>(QString::fromLatin1(editor));
    QVERIFY2(edit, editor);
    edit->setFocus();
    // The first key typed replaces the selected old text. With an empty text no key is sent and
    // the old value stays, so a case that must clear an editor presses Backspace itself.
    edit->selectAll();
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(edit, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Reduces rows to their first cell, the client code in these tests, so that selection and order
// are checked in one comparison. A row without cells gives an empty string rather than an
// assertion.
QStringList firstColumn(const QList<QStringList> &rows)
{
    QStringList out;
    for (const QStringList &row : rows)
        out << row.value(0);
    return out;
}

} // namespace

// Two kinds of test share this fixture. Some call the report functions directly on the tables; the
// others log in, run an option by its code and act on its dialogs. Both work on an installation
// made anew for each test and each data row, so no stored report passes from one to the next.
class TestReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<ModuleInstallation> m_install;
    // Holds the script for the dialogs: a name, the result to give and a callback that works on
    // the window. An entry must be queued before the action that opens its dialog; afterwards
    // messages shows what the user was told, and pendingAnswers should be 0.
    std::unique_ptr<ScriptedUi> m_ui;

    // Two folders are in play: client rows are written to and reported from the company folder,
    // while report definitions are saved in and loaded from the data folder. Swapping them would
    // leave a test looking at the wrong tables.
    QString company() const { return m_install->companyFolder(); }
    QString data() const { return m_install->dataFolder(); }

    // Four clients whose values the cases below pick among.
    void addClients()
    {
        platform::Table t;
        t.setDatabaseName(company());
        schemas::declare(t, schemas::cli());
        t.open();
        // C1 and C3 share a city that differs only in case, C2 holds a comma and a line break, C3
        // quotes and a negative balance, and C4 lacks a city, a limit and a tax flag. The balances
        // add up to 10.10 + 0.20 - 3.35 + 0.10 = 7.05. Changing a value here shifts the expected
        // codes, totals and CSV lines below.
        const struct
        {
            const char *code, *name, *city;
            QVariant credit, balance, created, taxed;
            const char *comments;
        } clients[] = {
            {"C1", "Alpha Inc", "Montr\u00e9al", 5000, 10.10, QDate(2026, 1, 15), true, ""},
            {"C2", "beta, ltd", "Qu\u00e9bec", 1000, 0.20, QDate(2025, 6, 1), false,
             "line one\nline two"},
            {"C3", "Gamma \"G\"", "MONTR\u00c9AL", 2500, -3.35, QVariant(), false, ""},
            {"C4", "Delta", "", QVariant(), 0.10, QDate(2026, 3, 1), QVariant(), ""},
        };
        for (const auto &c : clients) {
            t.append();
            t.fieldByName("Cli_code").setValue(c.code);
            t.fieldByName("Cli_name").setValue(QString::fromUtf8(c.name));
            // C4 has no city, and its field is left untouched rather than set to an empty string.
            // The cases "empty" and "not empty" depend on that.
            if (*c.city)
                t.fieldByName("Cli_city").setValue(QString::fromUtf8(c.city));
            // An invalid QVariant stands for no value: C4 has no credit limit, C3 no creation date
            // and C4 no tax flag.
            t.fieldByName("Cli_credit_limit").setValue(c.credit);
            t.fieldByName("Cli_current_bal").setValue(c.balance);
            t.fieldByName("Cli_date_created").setValue(c.created);
            t.fieldByName("Cli_tax_fed").setValue(c.taxed);
            if (*c.comments)
                t.fieldByName("Cli_comments").setValue(QString::fromUtf8(c.comments));
            t.post();
        }
    }

    QList<ReportDefinition> storedReports(const QString &module)
    {
        return toolkit::loadReports(data(), module);
    }

private slots:
    // Runs before each test and each data row. The installation comes first and cleanup lets go of
    // it last, since the interface script and the application work on top of it.
    void init()
    {
        TESS_REQUIRE_MODULE_BACKEND();
        m_install = std::make_unique<ModuleInstallation>();
        m_ui = std::make_unique<ScriptedUi>();
    }
    void cleanup()
    {
        // The tests that only call the report functions may have no main form to take down. Where
        // there is one, it goes while the scripted interface and the installation folder still
        // exist.
        if (desktopApp.LogoAppForm)
            destroyApplicationObjects(desktopApp);
        // Undoes the fixed date that printedAndSavedAsCsv sets. It stands here rather than in that
        // test because cleanup also runs after a failure, and a frozen clock would otherwise reach
        // the next test.
        platform::setNow({});
        m_ui.reset();
        m_install.reset();
    }

    void rowsOfADefinition_data()
    {
        QTest::addColumn<QList<ReportFilter>>("filters");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QStringList>("codes");
        // Tells whether the rows should come in the order of an index or be sorted in memory. Only
        // the three sorts by name, amount and date expect false.
        QTest::addColumn<bool>("byIndex");
        using L = QList<ReportFilter>;
        QTest::newRow("all, in key order")
            << L{} << "" << false << QStringList{"C1", "C2", "C3", "C4"} << true;
        QTest::newRow("text equal, case aside") << L{{"Cli_city", FilterOp::Equal, "montr\u00e9al"}}
                                                << "" << false << QStringList{"C1", "C3"} << true;
        // Typed without its accent, the city still finds both C1 and C3, so the comparison ignores
        // accents as well as case.
        QTest::newRow("text equal, accents aside")
            << L{{"Cli_city", FilterOp::Equal, "MONTREAL"}} << "" << false
            << QStringList{"C1", "C3"} << true;
        QTest::newRow("contains, accents aside") << L{{"Cli_city", FilterOp::Contains, "quebec"}}
                                                 << "" << false << QStringList{"C2"} << true;
        QTest::newRow("begins with") << L{{"Cli_name", FilterOp::StartsWith, "B"}} << "" << false
                                     << QStringList{"C2"} << true;
        // The comma is part of the value looked for: ", L" finds "beta, ltd", again whatever the
        // case.
        QTest::newRow("contains a comma") << L{{"Cli_name", FilterOp::Contains, ", L"}} << ""
                                          << false << QStringList{"C2"} << true;
        // The filter says 0.2 and the client has 0.20. Compared as amounts they are equal, while
        // compared as text they would not be.
        QTest::newRow("money to the cent") << L{{"Cli_current_bal", FilterOp::Equal, "0.2"}} << ""
                                           << false << QStringList{"C2"} << true;
        // C4 owes exactly 0.10 and must stay out, which a rounding error in a floating-point
        // comparison could upset. C3 is out because its balance is negative.
        QTest::newRow("money greater") << L{{"Cli_current_bal", FilterOp::Greater, "0.10"}} << ""
                                       << false << QStringList{"C1", "C2"} << true;
        // C4 has no limit. Read as 0 it would pass "at most 2500", so this pins down that an empty
        // number fails the comparison.
        QTest::newRow("whole number at most, empty left out")
            << L{{"Cli_credit_limit", FilterOp::LessOrEqual, "2500"}} << "" << false
            << QStringList{"C2", "C3"} << true;
        // C3 has no date and is left out, although an empty date sorts before the others in the
        // case "by date, empty first".
        QTest::newRow("date before") << L{{"Cli_date_created", FilterOp::Less, "2026-01-01"}} << ""
                                     << false << QStringList{"C2"} << true;
        // With Equal and NotEqual an empty value is allowed and tests whether the field is empty;
        // C4 is the one client without a city.
        QTest::newRow("empty") << L{{"Cli_city", FilterOp::Equal, ""}} << "" << false
                               << QStringList{"C4"} << true;
        QTest::newRow("not empty") << L{{"Cli_city", FilterOp::NotEqual, ""}} << "" << false
                                   << QStringList{"C1", "C2", "C3"} << true;
        // The French word is understood while the session has not been switched to French. C4,
        // whose flag is empty, does not count as true.
        QTest::newRow("logical in French") << L{{"Cli_tax_fed", FilterOp::Equal, "oui"}} << ""
                                           << false << QStringList{"C1"} << true;
        // The city alone would keep C1 and C3. The balance of -3.35 then drops C3, so both
        // conditions must hold.
        QTest::newRow("two filters, both kept")
            << L{{"Cli_city", FilterOp::Equal, "Montr\u00e9al"},
                 {"Cli_current_bal", FilterOp::GreaterOrEqual, "0"}}
            << "" << false << QStringList{"C1"} << true;
        // Alpha, beta, Delta, Gamma. An order by character code would put the lower-case beta last
        // and give C1, C4, C3, C2.
        QTest::newRow("by name in memory, case aside")
            << L{} << "Cli_name" << false << QStringList{"C1", "C2", "C4", "C3"} << false;
        // From high to low the balances are 10.10, 0.20, 0.10 and -3.35. Sorted as text they could
        // not be relied on to come out this way.
        QTest::newRow("by amount in memory, descending")
            << L{} << "Cli_current_bal" << true << QStringList{"C1", "C2", "C4", "C3"} << false;
        QTest::newRow("by date, empty first")
            << L{} << "Cli_date_created" << false << QStringList{"C3", "C2", "C1", "C4"} << false;
        // Descending order on the key still counts as served by the index, so it needs no sort in
        // memory. tooManyRowsToSortInMemory relies on the same thing for a large table.
        QTest::newRow("by the key's index, descending")
            << L{} << "Cli_code" << true << QStringList{"C4", "C3", "C2", "C1"} << true;
    }
    void rowsOfADefinition()
    {
        QFETCH(QList<ReportFilter>, filters);
        QFETCH(QString, sort);
        QFETCH(bool, descending);
        QFETCH(QStringList, codes);
        QFETCH(bool, byIndex);
        addClients();
        // The definition goes straight to the report writer without being saved, so a failure here
        // concerns the reading of rows and not the storage.
        const toolkit::ReportOutput out = toolkit::runReport(
            company(), clientReport({"Cli_code", "Cli_name"}, filters, sort, descending));
        QCOMPARE(firstColumn(out.rows), codes);
        QCOMPARE(out.sortedByIndex, byIndex);
        // The definition gives no headings, so each column falls back on the label of its field:
        // Code for Cli_code, Name for Cli_name.
        QCOMPARE(out.headings, (QStringList{"Code", "Name"}));
        QVERIFY(out.totalsLine.isEmpty());
    }

    // Money is summed in cents, whole numbers in units; the label goes in the first column
    // without a total; only the filtered rows count.
    void totals_data()
    {
        QTest::addColumn<QList<ReportFilter>>("filters");
        QTest::addColumn<qint64>("balanceCents");
        QTest::addColumn<qint64>("credit");
        // In cents 1010 + 20 - 335 + 10 = 705, and the limits give 5000 + 1000 + 2500 = 8500, the
        // missing limit of C4 adding nothing.
        QTest::newRow("all") << QList<ReportFilter>{} << qint64(705) << qint64(8500);
        // The filter drops C4 and its 10 cents, so 705 becomes 695. The credit stays at 8500
        // because C4 has no limit.
        QTest::newRow("filtered") << QList<ReportFilter>{{"Cli_city", FilterOp::NotEqual, ""}}
                                  << qint64(695) << qint64(8500);
    }
    void totals()
    {
        QFETCH(QList<ReportFilter>, filters);
        QFETCH(qint64, balanceCents);
        QFETCH(qint64, credit);
        addClients();
        const toolkit::ReportOutput out = toolkit::runReport(
            company(), clientReport({"Cli_code", "Cli_current_bal", "Cli_credit_limit"}, filters,
                                    {}, false, {"Cli_current_bal", "Cli_credit_limit"}));
        // A column without a total holds nullopt rather than 0, so a real sum of zero can be told
        // apart from no sum.
        QCOMPARE(out.totals.value(0), std::nullopt);
        QCOMPARE(out.totals.value(1), std::optional<qint64>(balanceCents));
        QCOMPARE(out.totals.value(2), std::optional<qint64>(credit));
        // These are positions among the chosen columns, counted from 0: the balance and the credit
        // limit, but not the code.
        QCOMPARE(out.numeric, (QList<int>{1, 2}));
        QCOMPARE(out.totalsLine.value(0), QStringLiteral("Total"));
        // The stored total is in cents and the printed line shows units with two decimals in the
        // session's locale, so 705 becomes 7.05 where the decimal sign is a point.
        QCOMPARE(out.totalsLine.value(1), QLocale().toString(double(balanceCents) / 100, 'f', 2));
        QCOMPARE(out.totalsLine.value(2), QString::number(credit));
    }

    // Each row breaks a single rule and expects the exact message, so rewording a message means
    // changing it here too. All the definitions belong to module ar, which is the module
    // refusedDefinitions looks in afterwards.
    void refusedDefinitions_data()
    {
        QTest::addColumn<ReportDefinition>("definition");
        QTest::addColumn<QString>("message");
        QTest::newRow("no code") << reportOn("ar", "", "cli.DB", {"Cli_code"})
                                 << "A report needs a code.";
        QTest::newRow("no column") << clientReport({}) << "A report needs at least one column.";
        // The field belongs to the table, so the only thing wrong is that a report of ar asks for
        // the suppliers' table.
        QTest::newRow("another module's table")
            << reportOn("ar", "R", "sup.db", {"Sup_code"})
            << "The reports of this module cannot read the table sup.db.";
        QTest::newRow("unknown field") << clientReport({"Cli_code", "Cli_shoe_size"})
                                       << "The table cli.DB has no field Cli_shoe_size.";
        QTest::newRow("amount not a number")
            << clientReport({"Cli_code"}, {{"Cli_current_bal", FilterOp::Greater, "ten"}})
            << "The filter on Current bal (Cli_current_bal): ten is not an amount.";
        // An empty value means "is empty" for Equal, but nothing can be greater than it in a
        // useful way, so the definition is refused when saved rather than when run.
        QTest::newRow("greater than nothing")
            << clientReport({"Cli_code"}, {{"Cli_name", FilterOp::Greater, ""}})
            << "The filter on Name (Cli_name) needs a value.";
        QTest::newRow("total of a text")
            << clientReport({"Cli_code", "Cli_name"}, {}, {}, false, {"Cli_name"})
            << "Only a column of numbers has a total: Name (Cli_name) has none.";
        // The helper's headings are set afterwards to leave its other defaults alone. A comma in a
        // heading is accepted, as "Solde, $" shows in storedDefinitions.
        ReportDefinition semicolon = clientReport({"Cli_code"});
        semicolon.headings = {"Code; client"};
        QTest::newRow("heading with a semicolon")
            << semicolon << "A column heading cannot hold a semicolon or a line break.";
        // The balance is a number but is not among the columns, so its total would have nowhere to
        // stand. The message is the same as for a text column.
        QTest::newRow("total of a column not shown")
            << clientReport({"Cli_code"}, {}, {}, false, {"Cli_current_bal"})
            << "Only a column of numbers has a total: Current bal (Cli_current_bal) has none.";
    }
    void refusedDefinitions()
    {
        QFETCH(ReportDefinition, definition);
        QFETCH(QString, message);
        try {
            toolkit::saveReport(data(), definition);
            // Reached only if saveReport did not throw. The catch block then checks which rule
            // refused the definition.
            QFAIL("saved");
        } catch (const platform::Error &e) {
            QCOMPARE(e.message(), message);
        }
        // A refusal must come before anything is written, so the list of stored reports is still
        // empty.
        QVERIFY(storedReports("ar").isEmpty());
    }

    // Past the limit, a sort no index serves is refused with the reason; the key's index
    // still orders any number of rows.
    void tooManyRowsToSortInMemory()
    {
        platform::Table t;
        t.setDatabaseName(company());
        // Declares just the two fields these reports use, the key they show and the name they sort
        // by, which keeps a table of this size small.
        schemas::declare(t, schemas::cli(), {"Cli_code", "Cli_name"});
        t.open();
        int n = 0;
        t.appendRows([&n](QVariantList &row) {
            // The test is "greater than", so the row with n equal to the limit is still added.
            // With a limit of 100000 the keys run from K000000 to K100000, one row more than
            // memory may sort. Returning false ends the appending.
            if (n > toolkit::InMemorySortLimit)
                return false;
            // Six digits with leading zeros make the text order of the keys the same as their
            // numeric order. Without the padding K99999 would sort after K100000.
            row = {QStringLiteral("K%1").arg(n, 6, 10, QLatin1Char('0')), QString::number(n % 7)};
            ++n;
            return true;
        });
        // The rows are finished and the table closed before the report opens it by itself.
        t.close();
        try {
            toolkit::runReport(company(), clientReport({"Cli_code"}, {}, "Cli_name"));
            QFAIL("sorted");
        } catch (const platform::Error &e) {
            // Only the start of the message is compared, which holds the limit and the field. The
            // rest may be reworded without breaking the test.
            QVERIFY2(e.message().startsWith("The report has more than 100000 rows to sort by Name"),
                     qPrintable(e.message()));
        }
        const toolkit::ReportOutput out =
            toolkit::runReport(company(), clientReport({"Cli_code"}, {}, "Cli_code", true));
        // No row is cut off at the limit: all 100001 come back, and in descending order the last
        // key added is the first row.
        QCOMPARE(out.rows.size(), toolkit::InMemorySortLimit + 1);
        QCOMPARE(out.rows.first().value(0), QStringLiteral("K100000"));
    }

    // A data folder made before the reports gets their table at the first save; a definition
    // comes back as it was written, and a code is one report per module.
    void storedDefinitions()
    {
        QVERIFY(platform::Table::exists(data(), schemas::rptdef().fileName));
        // A new installation already has the definitions table, so dropping it recreates an older
        // data folder.
        platform::Table::dropTable(data(), schemas::rptdef().fileName);
        QVERIFY(!platform::Table::exists(data(), schemas::rptdef().fileName));
        // Loading without the table gives an empty list rather than an error, and the table is not
        // needed until something is saved.
        QVERIFY(storedReports("ar").isEmpty());
        ReportDefinition d = clientReport({"Cli_code", "Cli_current_bal"},
                                          {{"Cli_city", FilterOp::Contains, "Mont"},
                                           {"Cli_current_bal", FilterOp::GreaterOrEqual, "1.5"}},
                                          "Cli_name", true, {"Cli_current_bal"});
        // Headings go by position with the columns. The empty one leaves Cli_code its own label;
        // the second holds a comma, which has to survive being stored.
        d.headings = {"", "Solde, $"};
        toolkit::saveReport(data(), d);
        QVERIFY(platform::Table::exists(data(), schemas::rptdef().fileName));
        // The whole definition is compared, both filters, the descending flag and the headings
        // included, so a field lost on the way to disk shows up here.
        QCOMPARE(storedReports("ar"), QList<ReportDefinition>{d});
        QVERIFY(storedReports("ap").isEmpty());
        ReportDefinition same = d;
        same.title = "Again";
        // Without a third argument saveReport takes the definition for a new one, and R1 already
        // exists in ar. The different title does not help, because module and code identify a
        // report.
        QVERIFY_THROWS_EXCEPTION(platform::Error, toolkit::saveReport(data(), same));
        ReportDefinition renamed = d;
        renamed.code = "R2";
        // The third argument names the report being replaced. R1 becomes R2 in one call, and the
        // next check finds one report, not the old one and the new one.
        toolkit::saveReport(data(), renamed, "R1");
        QCOMPARE(storedReports("ar"), QList<ReportDefinition>{renamed});
        toolkit::removeReport(data(), "ar", "R2");
        QVERIFY(storedReports("ar").isEmpty());
    }

    // ar091 as a user makes a report: a code and title typed, columns and totals ticked with
    // the space bar, a filter and the order chosen with the keys, saved with Alt+V.
    void maintainedWithTheKeys()
    {
        setAdministratorPassword(*m_install);
        loginAs(*m_ui, "kivu");
        // Finds an item by the field name in its user data rather than by its label, which depends
        // on headings and language. Space toggles the box, so ticking the same field twice would
        // clear it.
        auto tick = [](QListWidget *list, const QString &field) {
            for (int i = 0; i < list->count(); ++i)
                if (list->item(i)->data(Qt::UserRole).toString() == field) {
                    list->setFocus();
                    list->setCurrentRow(i);
                    QTest::keyClick(list, Qt::Key_Space);
                    return;
                }
            QFAIL(qPrintable(field));
        };
        // The callback runs while the option's window is open, inside RunOption below, so the
        // locals it takes by reference are still alive.
        m_ui->queueDialog({"ar091", QDialog::Rejected, [&](QDialog &d) {
                               showActive(d);
                               // Typed in small letters, the code is expected back as BAL. The
                               // filter value "mont" further down keeps its case.
                               type(d, "Code", "bal");
                               typeInto(d, "Title", "Balances \u00e0 Montr\u00e9al");
                               auto *columns = d.findChild<QListWidget *>("Columns");
                               tick(columns, "Cli_code");
                               tick(columns, "Cli_current_bal");
                               tick(d.findChild<QListWidget *>("Totals"), "Cli_current_bal");
                               // The balance first, under a heading of its own.
                               for (int i = 0; i < columns->count(); ++i)
                                   if (columns->item(i)->data(Qt::UserRole) == "Cli_current_bal")
                                       columns->setCurrentRow(i);
                               auto *up = d.findChild<QPushButton *>("Up");
                               // Each press moves the column one place up and the selection moves
                               // with it, so the loop ends once the balance is on top.
                               while (columns->currentRow() > 0)
                                   QTest::keyClick(up, Qt::Key_Space);
                               // The heading belongs to the selected column, so it must be typed
                               // while the balance is still the current row.
                               typeInto(d, "Heading", "Solde");
                               auto *field = d.findChild<QComboBox *>("Filter1Field");
                               field->setFocus();
                               // Typing in a closed combo box picks the entry that starts with
                               // those letters, which makes the test depend on the English labels.
                               QTest::keyClicks(field, "City");
                               auto *op = d.findChild<QComboBox *>("Filter1Operator");
                               op->setFocus();
                               QTest::keyClicks(op, "begins");
                               type(d, "Filter1Value", "mont");
                               auto *sort = d.findChild<QComboBox *>("Sort");
                               sort->setFocus();
                               QTest::keyClicks(sort, "Current"); // a space would open the list
                               // A button's mnemonic clicks it a moment later, as it shows it down.
                               QTest::keyClick(&d, 'd', Qt::AltModifier);
                               // Waits for the box to be checked before Alt+V is sent. Otherwise
                               // the report could be saved while still in ascending order.
                               QTRY_VERIFY(d.findChild<QCheckBox *>("Descending")->isChecked());
                               QTest::keyClick(&d, 'v', Qt::AltModifier);
                               // The save also happens a moment after the key. The new entry in
                               // the list is the sign that it is done, and the window must not
                               // close before that.
                               QTRY_COMPARE(d.findChild<QListWidget *>("Reports")->count(), 1);
                           }});
        desktopApp.LogoAppForm->RunOption("ar091");
        QCOMPARE(m_ui->messages, QStringList());
        // No answer left over means that the option did open the window queued for it. Otherwise
        // the callback and its checks would be skipped without notice.
        QCOMPARE(m_ui->pendingAnswers(), 0);
        // The order of the columns follows the move with Up, and the headings follow the columns:
        // "Solde" for the balance, then an empty one for the code.
        const ReportDefinition expected{"ar",
                                        "BAL",
                                        "Balances \u00e0 Montr\u00e9al",
                                        "cli.DB",
                                        {"Cli_current_bal", "Cli_code"},
                                        {{"Cli_city", FilterOp::StartsWith, "mont"}},
                                        "Cli_current_bal",
                                        true,
                                        {"Cli_current_bal"},
                                        {"Solde", ""}};
        QCOMPARE(storedReports("ar"), QList<ReportDefinition>{expected});

        // Shown again at the next call; a refused save names the fault and keeps the window.
        QString shownTitle, firstColumn;
        m_ui->queueDialog({"ar091", QDialog::Rejected, [&](QDialog &d) {
                               shownTitle = copied(d.findChild<QLineEdit *>("Title")->text());
                               firstColumn =
                                   copied(d.findChild<QListWidget *>("Columns")->item(0)->text());
                               auto *value = d.findChild<QLineEdit *>("Filter1Value");
                               value->setFocus();
                               value->selectAll();
                               // typeInto with an empty text would send no key and leave "mont" in
                               // place, so the selected text is erased with Backspace.
                               QTest::keyClick(value, Qt::Key_Backspace);
                               click(d, "Save");
                           }});
        desktopApp.LogoAppForm->RunOption("ar091");
        QCOMPARE(shownTitle, expected.title);
        QCOMPARE(firstColumn, QStringLiteral("Solde (Cli_current_bal)"));
        QCOMPARE(m_ui->messages, QStringList{"The filter on City (Cli_city) needs a value."});
        // The refused save left the stored report untouched, still with its filter on "mont".
        QCOMPARE(storedReports("ar"), QList<ReportDefinition>{expected});

        // Deleted after the question.
        m_ui->messages.clear();
        m_ui->queueDialog({"ar091", QDialog::Rejected, [&](QDialog &d) {
                               // The question appears during the click on Delete, so its answer
                               // has to be queued first.
                               m_ui->queueDialog({"Confirm", QDialog::Accepted, {}});
                               click(d, "Delete");
                           }});
        desktopApp.LogoAppForm->RunOption("ar091");
        QCOMPARE(m_ui->messages, QStringList());
        QVERIFY(storedReports("ar").isEmpty());
    }

    // Escape with a change asks whether to save it: Yes saves, No leaves the report as it was,
    // Cancel keeps the window open with the change.
    void leftWithChangesAsks_data()
    {
        // The answer is the result code the question's dialog ends with. "No" is
        // toolkit::NoResult, apart from accepted and rejected, which stand for Yes and Cancel.
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("open");
        QTest::newRow("yes") << int(QDialog::Accepted) << "Changed" << false;
        QTest::newRow("no") << toolkit::NoResult << "Clients" << false;
        QTest::newRow("cancel") << int(QDialog::Rejected) << "Clients" << true;
    }
    void leftWithChangesAsks()
    {
        QFETCH(int, answer);
        QFETCH(QString, stored);
        QFETCH(bool, open);
        // Stored beforehand under the title Clients, so that "no" and "cancel" have an earlier
        // title to come back to.
        toolkit::saveReport(data(), clientReport({"Cli_code"}));
        setAdministratorPassword(*m_install);
        loginAs(*m_ui, "kivu");
        bool stillOpen = false;
        m_ui->queueDialog({"ar091", QDialog::Rejected, [&](QDialog &d) {
                               showActive(d);
                               type(d, "Title", "Changed");
                               // Queued before Escape, because the question opens while that key
                               // is being handled.
                               m_ui->queueDialog({"YesNoCancel", answer, {}});
                               QTest::keyClick(&d, Qt::Key_Escape);
                               // Read inside the callback, right after the question is answered.
                               // Once RunOption has returned the window is closed in all three
                               // cases and would tell nothing.
                               stillOpen = d.isVisible();
                           }});
        desktopApp.LogoAppForm->RunOption("ar091");
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(stillOpen, open);
        QCOMPARE(storedReports("ar").value(0).title, stored);
    }

    // Each module's maintenance offers its own tables, under its own option code.
    void eachModuleItsTables_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("table");
        QTest::newRow("gl") << "gl18"
                            << "glm.DB";
        QTest::newRow("ar") << "ar091"
                            << "cli.DB";
        QTest::newRow("ap") << "ap071"
                            << "sup.db";
        QTest::newRow("pa") << "pa3011"
                            << "emp.DB";
    }
    void eachModuleItsTables()
    {
        QFETCH(QString, option);
        QFETCH(QString, table);
        setAdministratorPassword(*m_install);
        loginAs(*m_ui, "kivu");
        QStringList tables;
        m_ui->queueDialog({option, QDialog::Rejected, [&](QDialog &d) {
                               // The item data holds the bare file name, whereas the text shown
                               // adds a translated label, as in "Comptes (glm.DB)". Comparing the
                               // data keeps this test free of the language.
                               auto *box = d.findChild<QComboBox *>("Table");
                               for (int i = 0; i < box->count(); ++i)
                                   tables << copied(box->itemData(i).toString());
                           }});
        desktopApp.LogoAppForm->RunOption(option);
        QCOMPARE(m_ui->messages, QStringList());
        // The whole list is compared, so a table offered to the wrong module fails as well as a
        // missing one.
        QCOMPARE(tables, QStringList{table});
    }

    // ar09 lists the module's reports; Enter shows the one chosen in a printed list with its
    // totals, and the list saves as CSV: UTF-8, a header row, fields quoted as RFC 4180 asks.
    void printedAndSavedAsCsv()
    {
        addClients();
        toolkit::saveReport(
            data(),
            clientReport({"Cli_code", "Cli_name", "Cli_city", "Cli_current_bal", "Cli_comments"},
                         {}, "", false, {"Cli_current_bal"}, {"", "", "", "Solde, $", ""}));
        // A report of another module, there to show that ar09 does not offer it: the list of
        // reports is expected to hold R1 alone.
        toolkit::saveReport(data(), reportOn("ap", "S", "sup.db", {"Sup_code"}));
        setAdministratorPassword(*m_install);
        loginAs(*m_ui, "kivu");
        // The suggested file name ends in the current date, so the clock is fixed to make it
        // predictable. cleanup releases it.
        platform::setNow(QDateTime(QDate(2026, 12, 18), QTime(9, 30)));
        const QString documents = m_install->path() + "/Documents";
        QVERIFY(QDir().mkpath(documents));
        // On Linux Qt looks up the Documents folder in this file under XDG_CONFIG_HOME. Pointing
        // it into the installation keeps the export out of the user's own folder, and closing the
        // file puts its contents on disk before the option runs.
        QFile dirs(qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs");
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
        dirs.close();

        QStringList offered, totals, suggested;
        QList<QStringList> rows;
        QString listName, title;
        m_ui->queueDialog({"ar09", QDialog::Rejected, [&](QDialog &d) {
                               auto *list = d.findChild<QListWidget *>("Reports");
                               for (int i = 0; i < list->count(); ++i)
                                   offered << copied(list->item(i)->text());
                               // Three windows nest here: the choice of report, the printed list
                               // and the file chooser. Each is queued from the callback of the one
                               // before, ahead of the key or click that opens it.
                               m_ui->queueDialog(
                                   {"ar09", QDialog::Rejected, [&](QDialog &shown) {
                                        // Casting to a reference throws if the window is not a
                                        // PrintedList, so a wrong window cannot be read as one.
                                        auto &printed = dynamic_cast<toolkit::PrintedList &>(shown);
                                        listName = copied(printed.objectName());
                                        title = copied(printed.windowTitle());
                                        // The rows come from a window of the module library and
                                        // are checked after the option has ended, hence the deep
                                        // copies.
                                        for (const QStringList &row : printed.rows())
                                            rows << copied(row);
                                        totals = copied(printed.totalsLine());
                                        printed.exportPdf(m_install->path() + "/report.pdf");
                                        m_ui->queueDialog(
                                            {"ExportCsv", QDialog::Accepted, [&](QDialog &chooser) {
                                                 auto &files = static_cast<QFileDialog &>(chooser);
                                                 // The suggestion is only noted, not changed.
                                                 // Accepting the chooser as it stands makes the CSV
                                                 // land at the suggested path, where it is read
                                                 // further down.
                                                 suggested = copied(files.selectedFiles());
                                             }});
                                        click(shown, "Csv");
                                    }});
                               showActive(d);
                               list->setFocus();
                               QTest::keyClick(list, Qt::Key_Return);
                           }});
        desktopApp.LogoAppForm->RunOption("ar09");
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(offered, QStringList{"R1 - Clients"});
        QCOMPARE(listName, QStringLiteral("ar09"));
        QCOMPARE(title, QStringLiteral("Clients"));
        QCOMPARE(firstColumn(rows), (QStringList{"C1", "C2", "C3", "C4"}));
        // The label takes the first column, the total its own, and the columns between and after
        // stay empty, so the line has as many cells as a row.
        QCOMPARE(totals, (QStringList{"Total", "", "", QLocale().toString(7.05, 'f', 2), ""}));

        // The totals are printed under the rows.
        QProcess reader;
        // Needs the pdftotext program on the machine. The option -layout keeps the cells of a row
        // on one line of text, and the final "-" sends the result to standard output.
        reader.start("pdftotext", {"-layout", m_install->path() + "/report.pdf", "-"});
        // Also false if the program could not be started, so a missing pdftotext fails the test
        // instead of passing it on empty output.
        QVERIFY(reader.waitForFinished(30000));
        const QStringList printedLines =
            QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // C4 is the last row in key order, so the line after it must be the totals. An index above
        // 0 also means that something, such as the headings, is printed before it.
        const qsizetype lastRow = printedLines.indexOf(QRegularExpression("^C4 .*"));
        QVERIFY2(lastRow > 0, qPrintable(printedLines.join(u'\n')));
        const QString under = printedLines.value(lastRow + 1);
        QVERIFY2(under.contains(QRegularExpression("^Total +7\\.05$")), qPrintable(under));
        // The memo's line break holds in its cell.
        QVERIFY2(printedLines.indexOf(QRegularExpression("^ +line two$")) > 0,
                 qPrintable(printedLines.join(u'\n')));

        const QString file = documents + "/ar09_1_2026-12-18.csv";
        QCOMPARE(suggested, QStringList{file});
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(csv.readAll());
        // Where the locale writes decimals with a comma, 10.10 becomes 10,10 and must be quoted to
        // stay one field. The lambda is called on the spot to build the text expected for C1.
        const QString balance = [](double v) {
            const QString t = QLocale().toString(v, 'f', 2);
            return t.contains(u',') ? u'"' + t + u'"' : t;
        }(10.10);
        // Records end in CR LF while the memo of C2 holds a bare LF, so splitting on both
        // characters does not cut that record in two. The heading with a comma is quoted, the
        // others are not.
        QCOMPARE(text.section("\r\n", 0, 0),
                 QStringLiteral("Code,Name,City,\"Solde, $\",Comments"));
        // C1 has no comments, and its empty last field shows as the closing comma.
        QCOMPARE(text.section("\r\n", 1, 1), "C1,Alpha Inc,Montr\u00e9al," + balance + ",");
        QVERIFY2(text.contains("\r\nC2,\"beta, ltd\",Qu\u00e9bec,"), qPrintable(text));
        QVERIFY2(text.contains(",\"line one\nline two\"\r\n"), qPrintable(text));
        // Quotes inside a field are doubled and the field is quoted as a whole, so Gamma "G" ends
        // in three quote marks.
        QVERIFY2(text.contains("\r\nC3,\"Gamma \"\"G\"\"\",MONTR\u00c9AL,"), qPrintable(text));
        // The totals are the last record of the file and end with a line break like the rows.
        QVERIFY2(text.endsWith("\r\nTotal,,,7.05,\r\n"), qPrintable(text));
        QCOMPARE(desktopApp.LogoAppForm->StatusPanels[0]->text(), "Written to " + file);
    }

    // The windows and the operators in the session's language.
    void inFrench()
    {
        setAdministratorPassword(*m_install);
        loginAs(*m_ui, "kivu");
        // Set after the login and before the option runs, so that the windows opened from here on
        // are built in French.
        desktopApp.LinkSection.LanguageId = 21062;
        QString title, save, table;
        QStringList operators;
        m_ui->queueDialog({"gl18", QDialog::Rejected, [&](QDialog &d) {
                               title = copied(d.windowTitle());
                               table = copied(d.findChild<QComboBox *>("Table")->currentText());
                               save = copied(d.findChild<QPushButton *>("Save")->text());
                               auto *op = d.findChild<QComboBox *>("Filter1Operator");
                               for (int i = 0; i < op->count(); ++i)
                                   operators << copied(op->itemText(i));
                           }});
        desktopApp.LogoAppForm->RunOption("gl18");
        QCOMPARE(title, QStringLiteral("Maintenance des rapports"));
        QCOMPARE(save, QStringLiteral("&Enregistrer"));
        QCOMPARE(table, QStringLiteral("Comptes (glm.DB)"));
        // The operators are checked by position: the seventh entry is "begins with", so a new
        // operator placed before it would move this index.
        QCOMPARE(operators.value(6), QStringLiteral("commence par"));
        // No dialog is queued for this call: with no report stored, the option answers with a
        // message only, here in French.
        desktopApp.LogoAppForm->RunOption("gl19");
        QCOMPARE(m_ui->messages,
                 QStringList{"Aucun rapport n'est encore d\u00e9fini : cr\u00e9ez-en un avec "
                             "l'option Maintenance des rapports."});
    }

    void noReportYet()
    {
        setAdministratorPassword(*m_install);
        loginAs(*m_ui, "kivu");
        // The payroll listing option is run without a queued window, so the message is all the
        // user gets when there is nothing to list.
        desktopApp.LogoAppForm->RunOption("pa301");
        QCOMPARE(m_ui->messages,
                 QStringList{
                     "No report is defined yet: make one with the option Maintenance of reports."});
    }

    // Every printed list has the CSV button, not only the reports.
    void anyListSavesAsCsv()
    {
        setAdministratorPassword(*m_install);
        loginAs(*m_ui, "kivu");
        const QString file = m_install->path() + "/companies.csv";
        m_ui->queueDialog({"ut07", QDialog::Rejected, [&](QDialog &d) {
                               m_ui->queueDialog(
                                   {"ExportCsv", QDialog::Accepted, [&](QDialog &chooser) {
                                        // Replaces the suggested name with a path inside the
                                        // installation, so no Documents folder has to be set up as
                                        // in printedAndSavedAsCsv.
                                        static_cast<QFileDialog &>(chooser).selectFile(file);
                                    }});
                               click(d, "Csv");
                           }});
        desktopApp.LogoAppForm->RunOption("ut07");
        QCOMPARE(m_ui->messages, QStringList());
        QFile csv(file);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        // Splitting on LF alone leaves the CR at the end of each line, which is why the header
        // expected below ends in \r.
        const QList<QByteArray> lines = csv.readAll().split('\n');
        QCOMPARE(lines.value(0), QByteArray("Number,Name,Folder,Password\r"));
        QVERIFY2(lines.value(1).startsWith("1,"), lines.value(1).constData());
    }
};

// TestReports declares Q_OBJECT in a source file rather than a header, so the moc output has to be
// included after the class, as the last line does.
TESS_TEST_MAIN(TestReports)
#include "tst_reports.moc"
