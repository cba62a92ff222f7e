// The general journal options as the desktop runs them, on a small chart of company 1: entries
// typed into gl03 by keys, saved and edited again; gl05 posting a batch or refusing it whole;
// the edit list gl04 and the transaction journals gl06 read against hand-made figures. What is
// written is read back through the engine, never through the options.
#include "Fixtures.h"
#include "ModuleTestCase.h"
#include "PrintedLists.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "data/LedgerSchemas.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "ledger/Ledger.h"
#include "platform/Clock.h"
#include "platform/Localisation.h"
#include "shell/LogoMain.h"
#include "toolkit/Confirm.h"
#include "toolkit/FieldText.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// Gives back a string with a buffer of its own: building from a pointer and a length always copies
// the characters, where a plain QString copy would share them with text.
QString copy(const QString &text)
{
    return QString(text.constData(), text.size());
}

// A failed QVERIFY returns from this function alone, so the caller still goes on. The wait matters
// because keys are later sent to the focus widget, and there is none until the window is active.
void showActive(QDialog &d)
{
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
}

// Null when no widget of the program holds the focus, so the key helpers below need an active
// window first.
QWidget *focused()
{
    return QApplication::focusWidget();
}

// Keys typed one at a time into whatever holds the focus, as a cell's editor takes it over
// after the first key.
void typeKeys(const QString &text)
{
    // The focus is asked for again at each character: the first key on a grid cell opens its
    // editor, and the next key must go to that editor and not to the grid. toLatin1() gives 0 for
    // a character outside Latin-1, so the text has to stay within that set.
    for (const QChar c : text)
        QTest::keyClick(focused(), c.toLatin1());
}

// Sends one key to the widget holding the focus at that moment, which inside an edited cell is its
// editor.
void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), k, modifiers);
}

// A button's or a label's Alt letter. A button's is clicked a moment later, as it is seen
// pressed first.
void alt(char letter)
{
    // The window is taken before the key is sent, since the key may move the focus elsewhere.
    QWidget *window = focused()->window();
    QTest::keyClick(window, letter, Qt::AltModifier);
    // QTRY_VERIFY keeps the event loop running until each button is up again. Without that wait a
    // case would read the status or the messages before the button's click had been carried out.
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        QTRY_VERIFY(!button->isDown());
}

// One line typed into the lines grid from its account cell: account, debit, credit, text,
// then Tab on to the next line.
void typeLine(const QString &account, const QString &debit, const QString &credit,
              const QString &text)
{
    // An empty string types nothing, so its cell is just passed by the Tab: "4000", "", "150", ""
    // leaves the debit empty and puts 150 into the credit. Tab has to skip the name column, which
    // sits between account and debit, and the account cell must be current at the start.
    for (const QString &cell : {account, debit, credit, text}) {
        typeKeys(cell);
        key(Qt::Key_Tab);
    }
}

// A date as the lists show it: in the program's short date format.
QString shown(QDate date)
{
    // Uses the running program's own formatter, so that expected texts hold whatever short date
    // format is set.
    return platform::Localisation::instance().formatDate(date);
}

// Rows with their ISO dates in the program's format, as a list shows them.
QList<QStringList> datesShown(QList<QStringList> rows)
{
    // The rows came in by value, so the caller's table stays as it was. A cell that does not read
    // as an ISO date, such as "R1" or "80.00", is left alone, so the whole table can be passed
    // without saying which column holds dates.
    for (QStringList &row : rows)
        for (QString &cell : row)
            if (const QDate d = QDate::fromString(cell, Qt::ISODate); d.isValid())
                cell = shown(d);
    return rows;
}

// A missing label yields a text that no case expects, so the comparison fails with a readable
// message instead of the test crashing on a null pointer.
QString labelText(QDialog &d, const char *name)
{
    auto *label = d.findChild<QLabel *>(QString::fromLatin1(name));
    return label ? copy(label->text()) : QStringLiteral("<no label>");
}

// Builds an entry in memory without checking it, so a case can hand in lines that do not balance.
// The description follows from the reference: "R1" gives "Entry R1", which the printed lists are
// compared with.
ledger::Entry entry(QDate date, const QString &reference, const QList<ledger::Line> &lines,
                    const QString &journal = QStringLiteral("GL"))
{
    ledger::Entry e;
    e.date = date;
    e.reference = reference;
    e.description = QStringLiteral("Entry ") + reference;
    e.journal = journal;
    e.lines = lines;
    return e;
}

} // namespace

// Qt Test runs the private slots as cases and feeds a case from the slot of the same name ending
// in _data, so helpers belong outside that section. A QCOMPARE that fails inside a dialog's lambda
// leaves the lambda alone; most results are therefore gathered in locals and compared once run()
// is back.
class TestJournal : public ModuleTestCase
{
    Q_OBJECT

    void prepareCase() override
    {
        // Accounts 4444 and 9999 must stay out of this chart: cases below use them as numbers that
        // are not in it.
        for (const auto &[account, name, type] :
             {std::tuple{1000, "Cash", "Asset"}, std::tuple{1200, "Receivables", "Asset"},
              std::tuple{3000, "Capital stock", "Capital"},
              std::tuple{3100, "Retained earnings", "Capital"},
              std::tuple{4000, "Sales", "Revenue"}, std::tuple{5100, "Rent", "Expense"}})
            addRow(schemas::glm(), {{"Glm_account", account},
                                    {"Glm_Description", name},
                                    {"Glm_type", type},
                                    {"Glm_summarize", "N"}});
        // The year starts in January, so a period has the number of its month: an entry of 10
        // March lands in period 3, one of 2 April in period 4. The expected slots and the closed
        // period case rest on this.
        ledger::Parameters p;
        p.yearStart = QDate(2026, 1, 1);
        p.retainedEarnings = 3100;
        books()->setParameters(p);
        // The clock is fixed so that nothing depends on the day the tests are run.
        platform::setNow(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
    }

    // The company's books as another workstation opens them, to set up what a case needs.
    std::unique_ptr<ledger::Ledger> books()
    {
        // Each call makes a new ledger object. Used as books()->..., it is destroyed at the end of
        // that statement, so the cases keep no ledger of their own open while an option runs.
        return std::make_unique<ledger::Ledger>(m_install->companyFolder(),
                                                ledger::Poster{"TESTER", "ws-1"});
    }

    // The first open period, as the month end leaves it in ctrl.DB.
    void setFirstOpenPeriod(int period)
    {
        // Writes straight into the control table instead of running a month end. A period below
        // the number set here counts as closed: with 4, an entry of March is refused.
        platform::Table t;
        t.setDatabaseName(m_install->companyFolder());
        schemas::declare(t, schemas::ctrl());
        t.open();
        // The table may have no record yet, in which case one with 12 periods is added. Otherwise
        // the first record is edited and its other fields keep their values. Either append() or
        // edit() must come before a field is set, and post() writes the record.
        if (t.isEmpty()) {
            t.append();
            t.fieldByName("Ctrl_periods").setValue(12);
        } else {
            t.first();
            t.edit();
        }
        t.fieldByName("Ctrl_gl_period").setValue(period);
        t.post();
    }

    // Opens a fresh table at each call, so a case sees what is stored now. It is read-only, so
    // checking cannot change what is checked. The caller owns the table, which goes when the
    // pointer does.
    std::unique_ptr<platform::Table> open(const platform::TableSchema &schema)
    {
        auto t = std::make_unique<platform::Table>();
        t->setDatabaseName(m_install->companyFolder());
        schemas::declare(*t, schema);
        t->setReadOnly(true);
        t->open();
        return t;
    }

    // A batch's lines as stored: "entry line date reference account cents text".
    QStringList batchLines(int batch)
    {
        // The lines come in the order the table yields them, without sorting here, so the expected
        // lists check that order too.
        QStringList out;
        auto t = open(schemas::glbln());
        for (t->first(); !t->eof(); t->next()) {
            if (t->fieldByName("Glbln_batch").asInteger() != batch)
                continue;
            // Amounts are signed cents, debits positive and credits negative: a credit of 75.00
            // reads -7500. A line without a text ends in a blank, as in "1 2 2026-03-10 R1 4000
            // -15000 ", and the expected strings have to keep that blank.
            out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                       .arg(t->fieldByName("Glbln_entry").asInteger())
                       .arg(t->fieldByName("Glbln_line").asInteger())
                       .arg(t->fieldByName("Glbln_date").asDate().toString(Qt::ISODate))
                       .arg(t->fieldByName("Glbln_reference").asString())
                       .arg(t->fieldByName("Glbln_account").asInteger())
                       .arg(ledger::centsFromStored(t->fieldByName("Glbln_amount").asFloat()))
                       .arg(t->fieldByName("Glbln_text").asString());
        }
        return out;
    }

    // The slots of glm.DB that are not zero: "account slot cents".
    QStringList slotsTaken()
    {
        // An empty list means that no balance has moved in any of the 14 slots, which is how the
        // refusing cases show that nothing was posted.
        QStringList out;
        auto t = open(schemas::glm());
        for (t->first(); !t->eof(); t->next())
            for (int s = 1; s <= 14; ++s) {
                // Compared as whole cents, so that the stored floating value needs no tolerance.
                const qint64 cents = ledger::centsFromStored(
                    t->fieldByName(QStringLiteral("Glm_current%1").arg(s)).asFloat());
                if (cents != 0)
                    out << QStringLiteral("%1 %2 %3")
                               .arg(t->fieldByName("Glm_account").asInteger())
                               .arg(s)
                               .arg(cents);
            }
        return out;
    }

    // Posted lines: "entry line account year period cents".
    QStringList postedLines()
    {
        // Covers the whole table and not one batch, so a case also notices lines it did not
        // expect. Entry numbers here are those given at posting: the two entries of a first batch
        // read 1 and 2.
        QStringList out;
        auto t = open(schemas::gllin());
        for (t->first(); !t->eof(); t->next())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(t->fieldByName("Gllin_entry").asInteger())
                       .arg(t->fieldByName("Gllin_line").asInteger())
                       .arg(t->fieldByName("Gllin_account").asInteger())
                       .arg(t->fieldByName("Gllin_year").asInteger())
                       .arg(t->fieldByName("Gllin_period").asInteger())
                       .arg(ledger::centsFromStored(t->fieldByName("Gllin_amount").asFloat()));
        return out;
    }

    // Counts by walking the table from the first record to the end; an empty table gives 0.
    qint64 rows(const platform::TableSchema &schema)
    {
        auto t = open(schema);
        qint64 n = 0;
        for (t->first(); !t->eof(); t->next())
            ++n;
        return n;
    }

    // Two entries of March: a sale of 150.00 and rent of 80.00 paid in cash.
    qint32 saveMarchBatch(const QList<ledger::Line> &rentLines = {ledger::debit(5100, 8000),
                                                                  ledger::credit(1000, 8000)},
                          QDate rentDate = QDate(2026, 3, 12))
    {
        // Saved through the ledger and not through gl03, so the cases on posting and listing do
        // not depend on the entry window. Saving accepts a batch that does not balance or names an
        // unknown account, and cases pass such rentLines on purpose. The result is the batch's
        // number.
        ledger::Batch b;
        b.description = QStringLiteral("March");
        b.entries = {entry(QDate(2026, 3, 10), "R1",
                           {ledger::debit(1000, 15000, "Cash sale"), ledger::credit(4000, 15000)}),
                     entry(rentDate, "RENT3", rentLines)};
        return books()->saveBatch(b);
    }

private slots:
    void entriesTypedByKeysAreSavedAndEditedAgain()
    {
        QStringList differences;
        QString nameShown, status;
        run("gl03", [&](QDialog &d) {
            showActive(d);
            auto *date = d.findChild<QLineEdit *>("Date");
            date->setFocus();
            // Selecting all makes the first key typed replace the date already in the field
            // instead of adding to it.
            date->selectAll();
            typeKeys("2026-03-10");
            key(Qt::Key_Tab);
            typeKeys("R1");
            key(Qt::Key_Return); // Enter goes on as Tab does
            typeKeys("Sale");
            key(Qt::Key_Tab);
            // The grid itself has the focus here, with its first account cell current and no
            // editor open, which is the state typeLine needs to start from.
            QCOMPARE(copy(focused()->objectName()), QStringLiteral("Lines"));
            typeLine("1000", "150", "", "Cash sale");
            // Read between the two lines, this shows that the totals follow the typing: 150.00 of
            // debits stand alone until the credit is typed.
            differences << labelText(d, "Difference");
            auto *grid = d.findChild<QTableWidget *>("Lines");
            nameShown = copy(grid->item(0, 1)->text());
            // Four Tabs from the account cell pass debit, credit and text and then leave the line,
            // so the second typeLine finds an account cell waiting.
            QCOMPARE(grid->rowCount(), 2); // Tab past the last cell made a new line
            typeLine("4000", "", "150", "");
            differences << labelText(d, "Difference");

            alt('n'); // New entry
            // Nothing is selected by hand for the new entry. The window has to put the focus on
            // the date and leave it ready to be typed over, or the next keys would not give
            // 2026-03-12.
            QCOMPARE(copy(focused()->objectName()), QStringLiteral("Date"));
            typeKeys("2026-03-12");
            key(Qt::Key_Tab);
            typeKeys("RENT3");
            key(Qt::Key_Tab);
            typeKeys("Rent");
            key(Qt::Key_Tab);
            // The account by its lookup, found by a word of its name.
            m_ui->queueDialog({"AccountLookup", QDialog::Accepted, [](QDialog &pick) {
                                   QTest::keyClicks(pick.findChild<QLineEdit *>("Search"), "ren");
                               }});
            // The answer was queued first because the lookup opens and closes while this key is
            // being handled; the account is already in the cell on the next line.
            key(Qt::Key_F4);
            QCOMPARE(copy(grid->item(0, 0)->text()), QStringLiteral("5100"));
            typeKeys("80");
            // Three Tabs lead from the debit over credit and text to the account cell of the next
            // line.
            key(Qt::Key_Tab);
            key(Qt::Key_Tab);
            key(Qt::Key_Tab);
            // The credit is 5.00 short on purpose. The batch must still be saved, since balance is
            // not asked for before posting, and the second half of the case puts it right.
            typeLine("1000", "", "75", "");
            differences << labelText(d, "Difference");
            alt('s');
            status = labelText(d, "Status");
        });
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(nameShown, QStringLiteral("Cash"));
        // The totals are those of the entry on screen and not of the batch: the third reads 80.00
        // against 75.00, a difference of 5.00, without the 150.00 of the first entry.
        QCOMPARE(differences, (QStringList{"Debits 150.00   Credits 0.00   Difference 150.00",
                                           "Debits 150.00   Credits 150.00   Difference 0.00",
                                           "Debits 80.00   Credits 75.00   Difference 5.00"}));
        QCOMPARE(status, QStringLiteral("Batch 1 saved."));
        QCOMPARE(
            batchLines(1),
            (QStringList{"1 1 2026-03-10 R1 1000 15000 Cash sale", "1 2 2026-03-10 R1 4000 -15000 ",
                         "2 1 2026-03-12 RENT3 5100 8000 ", "2 2 2026-03-12 RENT3 1000 -7500 "}));

        // Opened again: the batch chosen by keys, its second entry put right.
        QStringList seen;
        run("gl03", [&](QDialog &d) {
            showActive(d);
            auto *batch = d.findChild<QComboBox *>("Batch");
            batch->setFocus();
            // Down moves the combo box off its first item, so the saved batch is the item after
            // that one.
            key(Qt::Key_Down);
            auto *entries = d.findChild<QTableWidget *>("Entries");
            QCOMPARE(entries->rowCount(), 2);
            entries->setFocus();
            // Moves from the first entry to the second, whose reference must then appear in the
            // form.
            key(Qt::Key_Down);
            seen << copy(d.findChild<QLineEdit *>("Reference")->text())
                 << labelText(d, "Difference");
            auto *grid = d.findChild<QTableWidget *>("Lines");
            grid->setFocus();
            // The columns are account, name, debit, credit and text, so column 3 of row 1 is the
            // credit of the second line.
            grid->setCurrentCell(1, 3); // the credit of 75.00
            typeKeys("80");
            // Return closes the cell's editor and hands its text to the grid, without which the
            // totals would still show 75.00.
            key(Qt::Key_Return);
            seen << labelText(d, "Difference");
            alt('s');
            seen << labelText(d, "Status")
                 << copy(d.findChild<QLineEdit *>("Reference")->text()); // still on its entry
        });
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(seen, (QStringList{"RENT3", "Debits 80.00   Credits 75.00   Difference 5.00",
                                    "Debits 80.00   Credits 80.00   Difference 0.00",
                                    "Batch 1 saved.", "RENT3"}));
        QCOMPARE(
            batchLines(1),
            (QStringList{"1 1 2026-03-10 R1 1000 15000 Cash sale", "1 2 2026-03-10 R1 4000 -15000 ",
                         "2 1 2026-03-12 RENT3 5100 8000 ", "2 2 2026-03-12 RENT3 1000 -8000 "}));
        // Still one batch: the second save replaced batch 1 instead of adding another beside it.
        QCOMPARE(rows(schemas::glbat()), 1);
    }

    // What cannot be saved is named, its cell made current, and nothing is written.
    // The list of the batch's entries follows the form as it is typed, not only once the
    // user has gone to another entry.
    void entriesListFollowsTheTyping()
    {
        QStringList listed;
        // The entry is neither left nor saved before the list is read, so its row can hold these
        // values only if the form passes them on while they are typed.
        run("gl03", [&](QDialog &d) {
            showActive(d);
            auto *date = d.findChild<QLineEdit *>("Date");
            date->setFocus();
            date->selectAll();
            typeKeys("2026-03-10");
            key(Qt::Key_Tab);
            typeKeys("R1");
            key(Qt::Key_Tab);
            typeKeys("Sale");
            key(Qt::Key_Tab);
            typeLine("1000", "150", "", "");
            auto *entries = d.findChild<QTableWidget *>("Entries");
            for (int c = 0; c < entries->columnCount(); ++c)
                listed << copy(entries->item(0, c)->text());
        });
        // The last column reads 150.00 although there is no credit yet, so it shows the debits
        // typed and not the difference or a balanced amount.
        QCOMPARE(listed, (QStringList{"1", shown({2026, 3, 10}), "R1", "Sale", "150.00"}));
    }

    // Each row breaks one thing in an otherwise good entry, so that the message and the place the
    // focus goes to can be tied to it.
    void saveRefusesWhatCannotBeRead_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QStringList>("secondLine"); // account, debit, credit
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("account not in the chart")
            << "2026-03-10"
            << "R1" << QStringList{"4444", "", "10"}
            << "Line 2: account 4444 is not in the chart of accounts."
            << "Lines";
        QTest::newRow("no account") << "2026-03-10"
                                    << "R1" << QStringList{"", "", "10"} << "Line 2 has no account."
                                    << "Lines";
        // The amount is a digit one followed by a capital letter O, which looks like 10 but must
        // not be read as a number.
        QTest::newRow("not an amount")
            << "2026-03-10"
            << "R1" << QStringList{"4000", "", "1O"} << "Line 2: 1O is not an amount."
            << "Lines";
        // There is no month 13. The %1 stands for the example date, which depends on the date
        // format in use and is therefore filled in by the case itself.
        QTest::newRow("no date") << "2026-13-10"
                                 << "R1" << QStringList{"4000", "", "10"}
                                 << "2026-13-10 is not a date: type it as %1."
                                 << "Date";
        QTest::newRow("no reference")
            << "2026-03-10"
            << "" << QStringList{"4000", "", "10"} << "Entry 1 has no reference."
            << "Reference";
    }
    void saveRefusesWhatCannotBeRead()
    {
        QFETCH(QString, date);
        QFETCH(QString, reference);
        QFETCH(QStringList, secondLine);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QString focusAfter;
        run("gl03", [&](QDialog &d) {
            showActive(d);
            auto *dateField = d.findChild<QLineEdit *>("Date");
            dateField->setFocus();
            dateField->selectAll();
            typeKeys(date);
            key(Qt::Key_Tab);
            typeKeys(reference);
            // Goes straight to the grid, so the description stays as it was; it is not among the
            // things a refusal names here.
            d.findChild<QTableWidget *>("Lines")->setFocus();
            typeLine("1000", "10", "", "");
            typeLine(secondLine[0], secondLine[1], secondLine[2], "");
            alt('s');
            // Read right after the refusal, before Escape can move the focus. "Lines" means that
            // the grid has it and not an open cell editor.
            focusAfter = copy(focused()->objectName());
            // A refused save leaves the changes unsaved, so Escape asks about them; NoResult is
            // the answer No, which closes the window without writing.
            m_ui->queueDialog({"YesNoCancel", toolkit::NoResult, {}});
            key(Qt::Key_Escape);
        });
        // arg() is called just where the message has a place for it, as Qt warns when there is
        // none.
        QCOMPARE(
            m_ui->messages,
            QStringList{message.contains("%1") ? message.arg(toolkit::exampleDate()) : message});
        QCOMPARE(focusAfter, focus);
        // Both tables are checked, as a save given up halfway could leave a batch without lines or
        // lines without a batch.
        QCOMPARE(rows(schemas::glbat()), 0);
        QCOMPARE(rows(schemas::glbln()), 0);
    }

    // Leaving with changes asks whether to save them; Cancel stays in the window.
    void leavingWithChangesAsks_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<int>("batches");
        // The three buttons come back as Accepted for Yes, NoResult for No and Rejected for
        // Cancel. Yes must save even though the entry typed has a debit of 10 and no credit.
        QTest::newRow("yes") << int(QDialog::Accepted) << false << 1;
        QTest::newRow("no") << toolkit::NoResult << false << 0;
        QTest::newRow("cancel") << int(QDialog::Rejected) << true << 0;
    }
    void leavingWithChangesAsks()
    {
        QFETCH(int, answer);
        QFETCH(bool, stays);
        QFETCH(int, batches);
        // This local hides the method open() within the case; rows() still reaches the method.
        bool open = false;
        run("gl03", [&](QDialog &d) {
            showActive(d);
            auto *reference = d.findChild<QLineEdit *>("Reference");
            reference->setFocus();
            typeKeys("R1");
            d.findChild<QTableWidget *>("Lines")->setFocus();
            typeLine("1000", "10", "", "");
            m_ui->queueDialog({"YesNoCancel", answer, {}});
            key(Qt::Key_Escape);
            // Asked inside the lambda, where the dialog certainly still exists. A hidden window
            // means that it was left.
            open = d.isVisible();
        });
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(open, stays);
        QCOMPARE(rows(schemas::glbat()), batches);
    }

    void deleteOfALineAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("linesLeft");
        // Two lines are typed but three rows are counted, since Tab past the second line's text
        // has added an empty one.
        QTest::newRow("kept") << int(QDialog::Rejected) << 3;
        QTest::newRow("deleted") << int(QDialog::Accepted) << 2;
    }
    void deleteOfALineAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(int, linesLeft);
        int left = 0;
        QString difference;
        run("gl03", [&](QDialog &d) {
            showActive(d);
            auto *grid = d.findChild<QTableWidget *>("Lines");
            grid->setFocus();
            typeLine("1000", "20", "", "");
            typeLine("4000", "", "20", "");
            m_ui->queueDialog({"Confirm", answer, {}});
            // The empty third row is current after the typing, so two steps up reach the first
            // line, the debit of 20.00.
            key(Qt::Key_Up);
            key(Qt::Key_Up);
            key(Qt::Key_Delete);
            left = grid->rowCount();
            difference = labelText(d, "Difference");
            m_ui->queueDialog({"YesNoCancel", toolkit::NoResult, {}}); // leave it unsaved
            key(Qt::Key_Escape);
        });
        QCOMPARE(left, linesLeft);
        // With the debit gone, 0.00 less 20.00 gives -20.00: the difference is debits less credits
        // and carries its sign.
        QCOMPARE(difference, linesLeft == 3 ? QStringLiteral("Debits 20.00   Credits 20.00   "
                                                             "Difference 0.00")
                                            : QStringLiteral("Debits 0.00   Credits 20.00   "
                                                             "Difference -20.00"));
        QCOMPARE(rows(schemas::glbat()), 0);
    }

    void updatePostsTheBatch()
    {
        // Posting takes the batch out of glbat and glbln and puts its lines into gllin, with the
        // amounts added to the accounts' slots; each of these places is checked below.
        const qint32 batch = saveMarchBatch();
        run("gl05", [&](QDialog &d) {
            showActive(d);
            m_ui->queueDialog({"Confirm", QDialog::Accepted, {}});
            key(Qt::Key_Return);
        });
        QCOMPARE(m_ui->messages, QStringList{"2 entries were posted (entries 1 to 2)."});
        // Slot 3 is March. Cash takes 15000 from the sale and loses 8000 for the rent, which
        // leaves 7000, and the three slots together come to zero.
        QCOMPARE(slotsTaken(), (QStringList{"1000 3 7000", "4000 3 -15000", "5100 3 8000"}));
        QCOMPARE(postedLines(), (QStringList{"1 1 1000 2026 3 15000", "1 2 4000 2026 3 -15000",
                                             "2 1 5100 2026 3 8000", "2 2 1000 2026 3 -8000"}));
        QCOMPARE(rows(schemas::glbat()), 0);
        QCOMPARE(batchLines(batch), QStringList());
    }

    void updateAsksFirst()
    {
        saveMarchBatch();
        run("gl05", [&](QDialog &d) {
            // Turning the question down must leave the batch waiting, with nothing posted and no
            // message shown.
            m_ui->queueDialog({"Confirm", QDialog::Rejected, {}});
            click(d, "Post");
        });
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(postedLines(), QStringList());
        QCOMPARE(rows(schemas::glbat()), 1);
    }

    // In the unbalanced row the sound entry R1 comes before the faulty one, so finding nothing
    // posted shows that the batch is checked as a whole. The debit of 80.00 less the credit of
    // 75.00 gives the 5.00 in the message.
    void updateRefusesTheWholeBatchNamingTheEntry_data()
    {
        QTest::addColumn<QList<ledger::Line>>("rent");
        QTest::addColumn<int>("firstOpenPeriod");
        QTest::addColumn<QString>("message");
        QTest::newRow("unbalanced")
            << QList<ledger::Line>{ledger::debit(5100, 8000), ledger::credit(1000, 7500)} << 1
            << "Batch 1 was not posted, nothing was written: The debits and credits of entry "
               "RENT3 differ by 5.00.";
        // These lines balance, so the date alone is at fault: March is period 3 and the first open
        // one is 4. Both entries are dated in March, and the message names the first.
        QTest::newRow("closed period")
            << QList<ledger::Line>{ledger::debit(5100, 8000), ledger::credit(1000, 8000)} << 4
            << "Batch 1 was not posted, nothing was written: Entry R1 is dated 2026-03-10, in "
               "period 3, which is closed.";
    }
    void updateRefusesTheWholeBatchNamingTheEntry()
    {
        QFETCH(QList<ledger::Line>, rent);
        QFETCH(int, firstOpenPeriod);
        QFETCH(QString, message);
        setFirstOpenPeriod(firstOpenPeriod);
        const qint32 batch = saveMarchBatch(rent);
        // Kept so that the batch can be compared line by line afterwards: a refusal must leave it
        // as it was, ready to be corrected.
        const QStringList before = batchLines(batch);
        run("gl05", [&](QDialog &d) {
            m_ui->queueDialog({"Confirm", QDialog::Accepted, {}});
            click(d, "Post");
        });
        QCOMPARE(m_ui->messages, QStringList{message});
        QCOMPARE(slotsTaken(), QStringList());
        QCOMPARE(postedLines(), QStringList());
        QCOMPARE(rows(schemas::gljrn()), 0);
        QCOMPARE(batchLines(batch), before);
    }

    // Of several batches, the one chosen is posted and the others wait.
    void updatePostsTheBatchChosen()
    {
        const qint32 first = saveMarchBatch();
        ledger::Batch other;
        other.description = QStringLiteral("April");
        other.entries = {entry(QDate(2026, 4, 2), "A1",
                               {ledger::debit(1200, 4400), ledger::credit(4000, 4400)})};
        const qint32 second = books()->saveBatch(other);
        QStringList listed;
        run("gl05", [&](QDialog &d) {
            showActive(d);
            auto *grid = d.findChild<QTableWidget *>("Grid");
            // Each row gives the batch's number, description, count of entries and total of
            // debits. For March that is 2 entries and 150.00 + 80.00 = 230.00.
            for (int r = 0; r < grid->rowCount(); ++r)
                listed << copy(grid->item(r, 0)->text() + ' ' + grid->item(r, 1)->text() + ' ' +
                               grid->item(r, 2)->text() + ' ' + grid->item(r, 3)->text());
            // The first row is current when the window opens, so one step down chooses the April
            // batch.
            key(Qt::Key_Down);
            m_ui->queueDialog({"Confirm", QDialog::Accepted, [&](QDialog &c) {
                                   listed << copy(c.findChild<QLabel *>("Question")->text());
                               }});
            key(Qt::Key_Return);
        });
        // The question is the third item, taken while it was on screen. It names the chosen batch
        // and has the singular wording for a single entry.
        QCOMPARE(listed, (QStringList{QStringLiteral("%1 March 2 230.00").arg(first),
                                      QStringLiteral("%1 April 1 44.00").arg(second),
                                      QStringLiteral("Post the entry of batch %1 to the general "
                                                     "ledger?")
                                          .arg(second)}));
        QCOMPARE(m_ui->messages, QStringList{"1 entry was posted (entry 1)."});
        // April is period 4, and slot 3 is absent because the March batch was not touched; its
        // four lines are still there.
        QCOMPARE(slotsTaken(), (QStringList{"1200 4 4400", "4000 4 -4400"}));
        QCOMPARE(batchLines(second), QStringList());
        QCOMPARE(batchLines(first).size(), 4);
    }

    void noBatchNothingToUpdate_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("message");
        QTest::newRow("English") << 10 << "No batch is waiting to be posted.";
        QTest::newRow("French") << 21062 << "Aucun lot n'attend d'être comptabilisé.";
    }
    void noBatchNothingToUpdate()
    {
        QFETCH(int, language);
        QFETCH(QString, message);
        desktopApp.LinkSection.LanguageId = language;
        // Started directly and not through run(), since the case expects a message and no window
        // to work in. The language has to be set before the option starts.
        desktopApp.LogoAppForm->RunOption("gl05");
        QCOMPARE(m_ui->messages, QStringList{message});
    }

    // A batch posted from another workstation while it is open here is not saved again under
    // its number, which would post it twice; saving again keeps the entries as a new batch.
    void aBatchPostedMeanwhileIsNotSavedAgain()
    {
        const qint32 batch = saveMarchBatch();
        QStringList status;
        run("gl03", [&](QDialog &d) {
            showActive(d);
            auto *choice = d.findChild<QComboBox *>("Batch");
            choice->setFocus();
            key(Qt::Key_Down);
            // Posts the batch while the window still holds its entries, as a second workstation
            // could do between opening and saving.
            books()->postBatch(batch);
            d.findChild<QLineEdit *>("Description")->setFocus();
            // Changes the batch in the window, so that there is something to save when Alt+S
            // follows.
            typeKeys(" again");
            alt('s');
            status << labelText(d, "Status");
            alt('s');
            status << labelText(d, "Status");
        });
        QCOMPARE(m_ui->messages, QStringList{QStringLiteral("Batch %1 was posted or deleted "
                                                            "meanwhile. Save again to keep these "
                                                            "entries as a new batch.")
                                                 .arg(batch)});
        // The first save leaves the status empty and shows the message; the second gives the next
        // number. The number of the posted batch is not used again, although its lines have gone.
        QCOMPARE(status, (QStringList{"", QStringLiteral("Batch %1 saved.").arg(batch + 1)}));
        QCOMPARE(batchLines(batch), QStringList());
        QCOMPARE(batchLines(batch + 1).size(), 4);
        // Two journal entries are those of the one posting; four would mean that the batch had
        // been posted twice.
        QCOMPARE(rows(schemas::gljrn()), 2);
    }

    void openingBalancesTypedByKeys()
    {
        QString difference;
        bool offeredAfter = true;
        run("gl03", [&](QDialog &d) {
            showActive(d);
            // Offered as long as nothing is posted in this company; the case goes on to show that
            // posting the balances withdraws it.
            QVERIFY(d.findChild<QPushButton *>("Opening")->isEnabled());
            // The dialog is worked from inside its own callback, and the confirmation is queued
            // there just before Alt+P asks for it. That key does the posting; the Rejected given
            // here merely closes the dialog.
            m_ui->queueDialog({"OpeningBalances", QDialog::Rejected, [&](QDialog &o) {
                                   showActive(o);
                                   o.findChild<QTableWidget *>("Lines")->setFocus();
                                   typeLine("1000", "500", "", "");
                                   typeLine("1200", "250.5", "", "");
                                   typeLine("3000", "", "750.50", "");
                                   difference = labelText(o, "Difference");
                                   m_ui->queueDialog({"Confirm", QDialog::Accepted, {}});
                                   alt('p');
                               }});
            alt('o');
            offeredAfter = d.findChild<QPushButton *>("Opening")->isEnabled();
        });
        QCOMPARE(m_ui->messages, QStringList{"The opening balances were posted as entry 1."});
        QCOMPARE(difference, QStringLiteral("Debits 750.50   Credits 750.50   Difference 0.00"));
        // Opening balances go to slot 14 and not to a period. The amount typed as 250.5 is stored
        // as 25050 cents, and 500.00 + 250.50 matches the capital of 750.50.
        QCOMPARE(slotsTaken(), (QStringList{"1000 14 50000", "1200 14 25050", "3000 14 -75050"}));
        QVERIFY(!offeredAfter);
        // Opened anew, the window must reach the same answer from the stored books and not from
        // what it remembers.
        run("gl03",
            [&](QDialog &d) { offeredAfter = d.findChild<QPushButton *>("Opening")->isEnabled(); });
        QVERIFY(!offeredAfter);
    }

    // Every window fits a screen of 800 by 600, and its Alt letters differ, in either language.
    void windowsFitAndTheirAltLettersDiffer_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("language");
        for (const char *option : {"gl03", "gl05", "gl06"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 English").arg(option))) << option << 10;
            QTest::newRow(qPrintable(QStringLiteral("%1 French").arg(option))) << option << 21062;
        }
    }
    void windowsFitAndTheirAltLettersDiffer()
    {
        QFETCH(QString, option);
        QFETCH(int, language);
        desktopApp.LinkSection.LanguageId = language;
        // Without a batch waiting, gl05 shows a message and no window, so there would be nothing
        // to measure.
        if (option == u"gl05")
            saveMarchBatch();
        QSize size, least;
        QStringList letters;
        run(option, [&](QDialog &d) {
            size = d.size();
            // The least size is checked as well as the actual one: a window can open small enough
            // while its contents ask for more than the screen has.
            least = d.minimumSizeHint();
            QStringList texts;
            for (QPushButton *b : d.findChildren<QPushButton *>())
                texts << b->text();
            // A label takes an Alt letter when it has a buddy to pass the focus to; other labels
            // are left out.
            for (QLabel *l : d.findChildren<QLabel *>())
                if (l->buddy())
                    texts << l->text();
            for (const QString &text : texts) {
                const qsizetype at = text.indexOf(u'&');
                // The letter after the ampersand is the one that counts, in lower case so that
                // "&Save" and "&search" would be seen to clash. An ampersand at the very end has
                // no letter and is skipped.
                if (at >= 0 && at + 1 < text.size())
                    letters << copy(text.at(at + 1).toLower());
            }
        });
        QVERIFY2(size.width() <= 800 && size.height() <= 600, qPrintable(option));
        QVERIFY2(least.width() <= 800 && least.height() <= 600, qPrintable(option));
        // Without this, a window in which no letters were found would pass the comparison below.
        QVERIFY(!letters.isEmpty());
        QStringList unique = letters;
        unique.removeDuplicates();
        QCOMPARE(letters.size(), unique.size());
    }

    void editListOfTheBatch()
    {
        // The engine saves account 9999 and an entry that does not balance, as the edit list is
        // meant to show such things before posting. The rent entry has debits of 80.00 + 0.10 =
        // 80.10 against 75.00, hence 5.10.
        const qint32 batch = saveMarchBatch({ledger::debit(5100, 8000, "March"),
                                             ledger::credit(1000, 7500), ledger::debit(9999, 10)});
        const QList<QStringList> listed = listRows(*m_ui, "gl04", "gl04");
        QCOMPARE(m_ui->messages, QStringList());
        // Each entry has a heading, its lines and a total, with debits and credits in the last two
        // columns. The batch adds up to 150.00 + 80.10 = 230.10 against 150.00 + 75.00 = 225.00.
        const QList<QStringList> expected{
            {"1", "2026-03-10", "R1", "", "Entry R1", "", "", ""},
            {"", "", "", "1000", "Cash", "Cash sale", "150.00", ""},
            {"", "", "", "4000", "Sales", "", "", "150.00"},
            {"", "", "", "", "Total of entry 1", "", "150.00", "150.00"},
            {"2", "2026-03-12", "RENT3", "", "Entry RENT3", "", "", ""},
            {"", "", "", "5100", "Rent", "March", "80.00", ""},
            {"", "", "", "1000", "Cash", "", "", "75.00"},
            {"", "", "", "9999", "(not in the chart)", "", "0.10", ""},
            {"", "", "", "", "Total of entry 2", "Does not balance by 5.10", "80.10", "75.00"},
            {"", "", "", "", QStringLiteral("Total of batch %1").arg(batch), "", "230.10",
             "225.00"}};
        QCOMPARE(listed, datesShown(expected));
    }

    // Of several batches, the edit list lists the one picked, found by its number.
    void editListOfTheBatchPicked()
    {
        saveMarchBatch();
        ledger::Batch other;
        other.description = QStringLiteral("April");
        other.entries = {entry(QDate(2026, 4, 2), "A1",
                               {ledger::debit(1200, 4400), ledger::credit(4000, 4400)})};
        const qint32 second = books()->saveBatch(other);
        // With two batches waiting the option asks which one to list; in the case above, with one,
        // no such answer is queued.
        m_ui->queueDialog({"ChooseBatch", QDialog::Accepted, [&](QDialog &pick) {
                               QTest::keyClicks(pick.findChild<QLineEdit *>("Search"),
                                                QString::number(second));
                           }});
        const QList<QStringList> listed = listRows(*m_ui, "gl04", "gl04");
        QCOMPARE(m_ui->messages, QStringList());
        // Five rows are one heading, two lines, the entry's total and the batch's total, so
        // nothing of the March batch has come in.
        QCOMPARE(listed.size(), 5);
        QCOMPARE(listed.first().value(2), QStringLiteral("A1"));
        QCOMPARE(listed.last(),
                 (QStringList{"", "", "", "", QStringLiteral("Total of batch %1").arg(second), "",
                              "44.00", "44.00"}));
    }

    void transactionJournalsByJournalAndDates_data()
    {
        QTest::addColumn<int>("journalChoice"); // 0 all journals, 1 GL ...
        QTest::addColumn<QList<QStringList>>("expected");
        // The list starts at entry 2 because entry 1, of 27 February, lies before the dates asked
        // for. INV9 is within them but belongs to AR.
        QTest::newRow("GL in March")
            << 1
            << QList<QStringList>{{"GL", "2", "2026-03-05", "M1", "", "Entry M1", "", "", ""},
                                  {"", "", "", "", "5100", "Rent", "", "80.00", ""},
                                  {"", "", "", "", "1000", "Cash", "", "", "80.00"},
                                  {"GL", "", "", "", "", "Total of the journal General ledger", "",
                                   "80.00", "80.00"},
                                  {"", "", "", "", "", "Total", "", "80.00", "80.00"}};
        // Journals are listed one after the other, each with its own total, and the last row adds
        // them: 80.00 + 33.33 = 113.33.
        QTest::newRow("all in March")
            << 0
            << QList<QStringList>{{"GL", "2", "2026-03-05", "M1", "", "Entry M1", "", "", ""},
                                  {"", "", "", "", "5100", "Rent", "", "80.00", ""},
                                  {"", "", "", "", "1000", "Cash", "", "", "80.00"},
                                  {"GL", "", "", "", "", "Total of the journal General ledger", "",
                                   "80.00", "80.00"},
                                  {"AR", "3", "2026-03-06", "INV9", "", "Entry INV9", "", "", ""},
                                  {"", "", "", "", "1200", "Receivables", "inv 9", "33.33", ""},
                                  {"", "", "", "", "4000", "Sales", "", "", "33.33"},
                                  {"AR", "", "", "", "", "Total of the journal Accounts receivable",
                                   "", "33.33", "33.33"},
                                  {"", "", "", "", "", "Total", "", "113.33", "113.33"}};
    }
    void transactionJournalsByJournalAndDates()
    {
        QFETCH(int, journalChoice);
        QFETCH(QList<QStringList>, expected);
        // Posted at once without a batch, and numbered 1 to 4 in this order. F1 and A1 lie just
        // outside March on either side, so a list that ignored one of its dates would show an
        // entry too many.
        books()->post(
            {entry(QDate(2026, 2, 27), "F1",
                   {ledger::debit(1000, 1000), ledger::credit(4000, 1000)}),
             entry(QDate(2026, 3, 5), "M1",
                   {ledger::debit(5100, 8000), ledger::credit(1000, 8000)}),
             entry(QDate(2026, 3, 6), "INV9",
                   {ledger::debit(1200, 3333, "inv 9"), ledger::credit(4000, 3333)}, "AR"),
             entry(QDate(2026, 4, 1), "A1",
                   {ledger::debit(1000, 500), ledger::credit(4000, 500)})});
        m_ui->queueDialog({"gl06", QDialog::Accepted, [&](QDialog &d) {
                               // The choice is set by its place in the box and not by its text,
                               // with 0 for all journals.
                               d.findChild<QComboBox *>("Journal")->setCurrentIndex(journalChoice);
                               d.findChild<QDateEdit *>("From")->setDate(QDate(2026, 3, 1));
                               d.findChild<QDateEdit *>("To")->setDate(QDate(2026, 3, 31));
                           }});
        const QList<QStringList> listed = listRows(*m_ui, "gl06", "gl06");
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(listed, datesShown(expected));
    }
};

// The .moc file has to be included below because the class with Q_OBJECT is defined in this source
// file and not in a header; without it the meta-object that finds the test slots would not be
// linked.
TESS_TEST_MAIN(TestJournal)
#include "tst_journal.moc"
