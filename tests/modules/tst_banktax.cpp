// Bank reconciliation (gl12) and the sales tax report (gl16), run as the desktop runs them on a
// small chart whose entries the test posts through the ledger; what they saved is read back
// from the tables.
#include "Fixtures.h"
#include "ModuleTestCase.h"
#include "PrintedLists.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "data/ReconciliationSchemas.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "ledger/Ledger.h"
#include "platform/Clock.h"
#include "platform/Localisation.h"
#include "platform/Registry.h"
#include "shell/LogoMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using ledger::credit;
using ledger::debit;

// A copy in memory of the test's own: the module's texts leave with its library.
QString copied(const QString &text)
{
    // A plain QString copy would share its data, and a literal's data lies inside the library that
    // holds it. Building from pointer and length allocates a buffer that outlives the library.
    return QString(text.constData(), text.size());
}

QString labelText(QDialog &d, const char *name)
{
    // A missing label comes back as a text naming it, so the comparison in the case fails readably
    // instead of dereferencing null.
    auto *label = d.findChild<QLabel *>(QString::fromLatin1(name));
    return label ? copied(label->text()) : QStringLiteral("<no label %1>").arg(name);
}

// The tick of every line shown, "entry:amount:x" for a ticked one, "entry:amount:-" otherwise.
QStringList ticks(QDialog &d)
{
    auto *lines = d.findChild<QTableWidget *>(QStringLiteral("Lines"));
    QStringList out;
    // Column 0 carries the check box, column 2 the entry number and column 5 the signed amount, so
    // an unticked cheque of 120.50 in entry 2 reads "2:-120.50:-".
    for (int r = 0; r < lines->rowCount(); ++r)
        out << QStringLiteral("%1:%2:%3")
                   .arg(lines->item(r, 2)->text(), lines->item(r, 5)->text(),
                        lines->item(r, 0)->checkState() == Qt::Checked ? QStringLiteral("x")
                                                                       : QStringLiteral("-"));
    return out;
}

// Chooses the account by typing its number into the account box, as the keyboard does.
void chooseAccount(QDialog &d, const QString &account)
{
    auto *box = d.findChild<QComboBox *>(QStringLiteral("Account"));
    QVERIFY(box);
    box->setFocus();
    QTest::keyClicks(box, account);
    // The typed digits must have moved the box to an item whose text begins with the number;
    // otherwise the lines read next would belong to another account.
    QVERIFY2(box->currentText().startsWith(account), qPrintable(box->currentText()));
}

// Ticks the lines at `rows` with Space, moving there with the arrow keys from the first line.
void tickRows(QDialog &d, const QList<int> &rows)
{
    auto *lines = d.findChild<QTableWidget *>(QStringLiteral("Lines"));
    lines->setFocus();
    // Ctrl is needed: Home alone goes to the first column of the current row, not to the first
    // row, and `at` counts from row 0.
    QTest::keyClick(lines, Qt::Key_Home, Qt::ControlModifier);
    int at = 0;
    // `rows` must be ascending, as the cursor only moves down. For {0, 2}: Space on row 0, Down
    // twice, Space on row 2. Space toggles, so naming a line that is already ticked unticks it,
    // unless it has been reconciled.
    for (int row : rows) {
        for (; at < row; ++at)
            QTest::keyClick(lines, Qt::Key_Down);
        QCOMPARE(lines->currentRow(), row);
        QTest::keyClick(lines, Qt::Key_Space);
    }
}

} // namespace

// Each case runs between the base's init() and cleanup(), so it starts with the chart below, a
// fixed clock and entry numbers from 1. Amounts are posted in cents and shown with two decimals:
// 50000 appears as 500.00. What a window shows is kept in locals of the case and compared after
// the window has closed.
class TestBankTax : public ModuleTestCase
{
    Q_OBJECT

    void prepareCase() override
    {
        // The cases of gl12 type no statement date, yet expect 2026-03-31 in the saved row: it
        // comes from this clock. The base's cleanup() sets the clock back.
        platform::setNow(QDateTime(QDate(2026, 3, 31), QTime(10, 0)));
        const QList<std::tuple<int, const char *, const char *>> chart{
            {1000, "Cash on hand", "Asset"},
            {1020, "Bank", "Asset"},
            {1300, "GST/HST paid", "Asset"},
            {1310, "QST paid", "Asset"},
            {2200, "GST/HST collected", "Liability"},
            {2210, "QST collected", "Liability"},
            {3000, "Capital", "Capital"},
            {4000, "Sales", "Revenue"},
            {5000, "Purchases", "Expense"}};
        for (const auto &[account, description, type] : chart)
            addRow(schemas::glm(), {{"Glm_account", account},
                                    {"Glm_Description", description},
                                    {"Glm_type", type},
                                    {"Glm_summarize", "N"}});
        // Tax 1 is GST/HST and tax 2 is QST, each with an account for tax collected and one for
        // tax paid. The report finds its figures through these four numbers, so they must match
        // the chart above.
        ledger::Parameters p;
        p.yearStart = QDate(2026, 1, 1);
        p.retainedEarnings = 3000;
        p.tax1Collected = 2200;
        p.tax2Collected = 2210;
        p.tax1Input = 1300;
        p.tax2Input = 1310;
        books()->setParameters(p);
    }

    // The ledger of company 1, as another workstation posts into it.
    std::unique_ptr<ledger::Ledger> books()
    {
        // A new ledger for each call: in books()->post(e) it is destroyed at the end of the
        // statement, so the test keeps none open while an option works on the same tables.
        return std::make_unique<ledger::Ledger>(m_install->companyFolder(),
                                                ledger::Poster{"TESTER", "ws-1"});
    }

    void post(QDate date, const QList<ledger::Line> &lines, const QString &reference)
    {
        // Entries are numbered in the order of posting, and the cases rely on those numbers. The
        // lines of an entry must balance, and their order counts too, because the line number is
        // saved with a reconciled line.
        ledger::Entry e;
        e.date = date;
        e.reference = reference;
        e.description = QStringLiteral("Entry ") + reference;
        e.lines = lines;
        books()->post(e);
    }

    // Every row of a table of company 1, the named fields joined by blanks.
    QStringList tableRows(const platform::TableSchema &schema, const QStringList &fields)
    {
        // Opened afresh and read-only for each call, so the rows are those the option has written,
        // not what its window shows. This also works while the window is still open. An empty
        // table gives an empty list.
        platform::Table t;
        t.setDatabaseName(m_install->companyFolder());
        schemas::declare(t, schema);
        t.setReadOnly(true);
        t.open();
        QStringList out;
        for (t.first(); !t.eof(); t.next()) {
            QStringList values;
            for (const QString &f : fields)
                values << t.fieldByName(f).asString();
            out << values.join(u' ');
        }
        return out;
    }

    // The deposits and cheques of the bank account, and a line of another account.
    void postBankLines()
    {
        // Entries 1 to 3 move the bank by +500.00, -120.50 and +75.25, which makes a book balance
        // of 454.75. Entry 4 touches only account 1000, so it must stay out of the bank's lines,
        // and the next entry posted is number 5.
        post(QDate(2026, 1, 5), {debit(1020, 50000), credit(4000, 50000)}, "DEP1");
        post(QDate(2026, 1, 10), {credit(1020, 12050), debit(5000, 12050)}, "CHQ101");
        post(QDate(2026, 1, 20), {debit(1020, 7525), credit(4000, 7525)}, "DEP2");
        post(QDate(2026, 1, 21), {debit(1000, 999), credit(4000, 999)}, "CASH");
    }

private slots:
    // The lines fill the table's width, their text taking what the other columns leave, as
    // soon as an account's lines are shown.
    void reconciliationLinesFillTheWidth()
    {
        postBankLines();
        int used = 0, width = 0;
        m_ui->queueDialog({"gl12", QDialog::Rejected, [&](QDialog &d) {
                               // The window has to be really on screen before its table is
                               // measured: header and viewport get their final sizes from the
                               // layout of a shown window.
                               d.show();
                               QVERIFY(QTest::qWaitForWindowExposed(&d));
                               chooseAccount(d, "1020");
                               auto *lines = d.findChild<QTableWidget *>("Lines");
                               QHeaderView *header = lines->horizontalHeader();
                               // The sections must add up to the viewport exactly: a smaller sum
                               // leaves a gap at the right, a larger one needs scrolling.
                               for (int c = 0; c < header->count(); ++c)
                                   used += header->sectionSize(c);
                               width = lines->viewport()->width();
                           }});
        desktopApp.LogoAppForm->RunOption("gl12");
        QCOMPARE(m_ui->pendingAnswers(), 0);
        // Both numbers start at 0, so without this check the comparison below would also pass if
        // nothing had been measured.
        QVERIFY(width > 0);
        QCOMPARE(used, width);
    }

    void reconciliationSavedOnlyAtZeroAndKept()
    {
        postBankLines();
        QString shownDifference, differenceAtZero;
        QStringList before, after;
        run("gl12", [&](QDialog &d) {
            chooseAccount(d, "1020");
            before = ticks(d);
            // The first two lines clear 500.00 - 120.50 = 379.50. Against the 380.00 typed next,
            // 0.50 is left over and Save must refuse.
            tickRows(d, {0, 1});
            type(d, "StatementBalance", "380.00");
            shownDifference = labelText(d, "Difference");
            click(d, "Save");
            // Refused: nothing written, the ticks still as they were typed.
            QCOMPARE(tableRows(schemas::glrec(), {"Glrec_number"}), QStringList());
            // The same ticks against 379.50 leave 0.00, so this time Save goes through.
            type(d, "StatementBalance", "379.50");
            differenceAtZero = labelText(d, "Difference");
            click(d, "Save");
            after = ticks(d);
        });
        QCOMPARE(before, (QStringList{"1:500.00:-", "2:-120.50:-", "3:75.25:-"}));
        QCOMPARE(shownDifference, QStringLiteral("0.50"));
        // One message for two presses of Save: the refusal speaks, naming the difference, and the
        // successful save is silent.
        QCOMPARE(m_ui->messages.size(), 1);
        QVERIFY2(m_ui->messages[0].contains("0.50"), qPrintable(m_ui->messages[0]));
        QCOMPARE(differenceAtZero, QStringLiteral("0.00"));
        QCOMPARE(after, (QStringList{"1:500.00:x", "2:-120.50:x", "3:75.25:-"}));
        QCOMPARE(
            tableRows(schemas::glrec(), {"Glrec_account", "Glrec_number", "Glrec_statement_date",
                                         "Glrec_statement_balance", "Glrec_lines", "Glrec_user"}),
            QStringList{"1020 1 2026-03-31 379.5 2 Administrator"});
        QCOMPARE(tableRows(schemas::glrck(),
                           {"Glrck_entry", "Glrck_line", "Glrck_account", "Glrck_number"}),
                 (QStringList{"1 1 1020 1", "2 1 1020 1"}));

        // Reopened, the reconciled lines come ticked and Space leaves them so; a line posted
        // since comes unticked, and the next statement reconciles on from the last.
        post(QDate(2026, 2, 3), {credit(1020, 2000), debit(5000, 2000)}, "CHQ102");
        // The refusal's message is still in the list; cleared here, the later check for no
        // messages covers the second opening alone.
        m_ui->messages.clear();
        QStringList reopened, afterSpace, second;
        QString cleared, last;
        run("gl12", [&](QDialog &d) {
            chooseAccount(d, "1020");
            reopened = ticks(d);
            // Lines reconciled earlier count from the start, so Cleared begins at 379.50 rather
            // than at zero.
            cleared = labelText(d, "Cleared");
            last = labelText(d, "Last");
            tickRows(d, {0});
            afterSpace = ticks(d);
            // Row 0 is passed over this time. The two new lines bring the cleared sum to 379.50 +
            // 75.25 - 20.00 = 434.75, the balance typed next.
            tickRows(d, {2, 3});
            type(d, "StatementBalance", "434.75");
            click(d, "Save");
            second = ticks(d);
        });
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(reopened, (QStringList{"1:500.00:x", "2:-120.50:x", "3:75.25:-", "5:-20.00:-"}));
        QCOMPARE(cleared, QStringLiteral("379.50"));
        QCOMPARE(last, QStringLiteral("1, statement of 31/03/2026: 379.50"));
        QCOMPARE(afterSpace, reopened);
        QCOMPARE(second, (QStringList{"1:500.00:x", "2:-120.50:x", "3:75.25:x", "5:-20.00:x"}));
        // The second reconciliation counts the 2 lines it added, not the 4 that are ticked, and
        // the first row stays as it was saved.
        QCOMPARE(
            tableRows(schemas::glrec(), {"Glrec_number", "Glrec_statement_balance", "Glrec_lines"}),
            (QStringList{"1 379.5 2", "2 434.75 2"}));
    }

    // The whole reconciliation from the keyboard: Tab from field to field, Enter from the
    // balance to the lines, Space and the arrows there, Alt+S to save, Escape to close.
    void keyboardOnly()
    {
        postBankLines();
        QStringList focusPath, saved;
        bool closed = false;
        run("gl12", [&](QDialog &d) {
            d.show();
            // Keys go to the application's focus widget, which exists only while one of its
            // windows is active.
            QVERIFY(QTest::qWaitForWindowActive(&d));
            auto focused = [&d] {
                QWidget *w = QApplication::focusWidget();
                return w ? copied(w->objectName()) : QStringLiteral("<none>");
            };
            // Focus is placed by hand just this once; from here on the keys alone must carry it
            // from field to field.
            d.findChild<QComboBox *>("Account")->setFocus();
            QTest::keyClicks(QApplication::focusWidget(), "1020");
            focusPath << focused();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            focusPath << focused();
            // Tab goes through the date's day, month and year before it leaves.
            for (int i = 0; i < 4 && focused() == QLatin1String("StatementDate"); ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // The loop gives up after four Tabs. If focus were still in the date, "StatementDate"
            // would be recorded twice and the path would not match.
            focusPath << focused();
            QTest::keyClicks(QApplication::focusWidget(), "379.50");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            focusPath << focused();
            // Enter must leave the first line current, as no arrow key is pressed before this
            // Space. With the second line below, the ticks make 379.50, the balance typed above.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
            // One Tab has to leave the table for the Save button, not step to the next cell.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            focusPath << focused();
            auto *save = d.findChild<QPushButton *>("Save");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::AltModifier);
            // A button's Alt letter presses it for a moment before it clicks.
            QTRY_VERIFY(!save->isDown());
            // Read before Escape, so the rows can only come from Alt+S and not from closing the
            // window.
            saved = tableRows(schemas::glrck(), {"Glrck_entry"});
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            // Checked inside the window's callback, because run() has the window closed afterwards
            // in any case and the effect of Escape could no longer be told apart.
            closed = !d.isVisible() && d.result() == QDialog::Rejected;
        });
        QCOMPARE(focusPath,
                 (QStringList{"Account", "StatementDate", "StatementBalance", "Lines", "Save"}));
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(saved, (QStringList{"1", "2"}));
        QVERIFY(closed);
    }

    void untickingTakesALineOffTheStatement()
    {
        postBankLines();
        QStringList shown;
        run("gl12", [&](QDialog &d) {
            chooseAccount(d, "1020");
            type(d, "StatementBalance", "500");
            // Nothing is ticked yet, so the whole 500.00 of the statement is the difference.
            shown << labelText(d, "Difference");
            // 500.00 + 75.25 = 575.25 is cleared, 75.25 more than the statement, so the difference
            // turns negative.
            tickRows(d, {0, 2});
            shown << labelText(d, "Cleared") << labelText(d, "Difference");
            tickRows(d, {2}); // unticks it again
            // Back to 500.00 and 0.00. The book balance stays at 454.75 whatever is ticked, since
            // it takes in all three bank lines.
            shown << labelText(d, "Cleared") << labelText(d, "Difference") << labelText(d, "Book");
            click(d, "Save");
        });
        QCOMPARE(shown, (QStringList{"500.00", "575.25", "-75.25", "500.00", "0.00", "454.75"}));
        QCOMPARE(m_ui->messages, QStringList());
        // The line that was ticked and unticked again leaves no trace in the table.
        QCOMPARE(tableRows(schemas::glrck(), {"Glrck_entry"}), QStringList{"1"});
    }

    void taxReport_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // Each row is tax, collected, paid, and collected less paid. In the first quarter GST/HST
        // collects 50.00 on INV1 less 5.00 on the credit note, so 45.00; less the 10.00 paid on
        // BILL1 this gives 35.00.
        QTest::addColumn<QList<QStringList>>("rows");
        // Hand-computed from the entries of the case below.
        QTest::newRow("first quarter")
            << QDate(2026, 1, 1) << QDate(2026, 3, 31)
            << QList<QStringList>{{"GST/HST", "45.00", "10.00", "35.00"},
                                  {"QST", "99.75", "19.95", "79.80"},
                                  {"Total", "144.75", "29.95", "114.80"},
                                  {"Net amount to remit", "", "", "114.80"}};
        // February holds BILL1 alone. The net column goes negative, while the last line changes
        // its wording to a claim and shows the amount without a sign.
        QTest::newRow("purchases only: to claim")
            << QDate(2026, 2, 1) << QDate(2026, 2, 28)
            << QList<QStringList>{{"GST/HST", "0.00", "10.00", "-10.00"},
                                  {"QST", "0.00", "19.95", "-19.95"},
                                  {"Total", "0.00", "29.95", "-29.95"},
                                  {"Net amount to claim", "", "", "29.95"}};
        // CN1 falls on the first day and INV2 on the last. For GST/HST they cancel out, -5.00 +
        // 5.00 = 0.00. INV3, a day later, would raise QST from 9.98 to 19.98 if it were counted.
        QTest::newRow("a credit note and a later sale, both days counted")
            << QDate(2026, 3, 5) << QDate(2026, 4, 2)
            << QList<QStringList>{{"GST/HST", "0.00", "0.00", "0.00"},
                                  {"QST", "9.98", "0.00", "9.98"},
                                  {"Total", "9.98", "0.00", "9.98"},
                                  {"Net amount to remit", "", "", "9.98"}};
        // The range begins before the fiscal year and still shows only INV1. With the opening
        // 300.00 of account 2200 included, GST/HST would read 350.00 instead of 50.00.
        QTest::newRow("the opening balance is no tax of the period")
            << QDate(2025, 12, 1) << QDate(2026, 1, 31)
            << QList<QStringList>{{"GST/HST", "50.00", "0.00", "50.00"},
                                  {"QST", "99.75", "0.00", "99.75"},
                                  {"Total", "149.75", "0.00", "149.75"},
                                  {"Net amount to remit", "", "", "149.75"}};
    }

    void taxReport()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QList<QStringList>, rows);
        books()->postOpeningBalances({debit(1020, 30000), credit(2200, 30000)});
        post(QDate(2026, 1, 15),
             {debit(1020, 114975), credit(4000, 100000), credit(2200, 5000), credit(2210, 9975)},
             "INV1");
        post(QDate(2026, 2, 10),
             {debit(5000, 20000), debit(1300, 1000), debit(1310, 1995), credit(1020, 22995)},
             "BILL1");
        // A debit to the collected account: it must lower the tax collected, not appear as tax
        // paid.
        post(QDate(2026, 3, 5), {debit(2200, 500), debit(4000, 10000), credit(1020, 10500)}, "CN1");
        post(QDate(2026, 4, 2),
             {debit(1020, 11498), credit(4000, 10000), credit(2200, 500), credit(2210, 998)},
             "INV2");
        post(QDate(2026, 4, 3), {debit(1020, 1000), credit(2210, 1000)}, "INV3");
        QString title;
        // The option opens two windows named gl16, first the question for the dates and then the
        // list. Answers are used in order, so this one is queued before listRows() queues its own
        // and runs the option.
        m_ui->queueDialog({"gl16", QDialog::Accepted, [&](QDialog &d) {
                               title = copied(d.windowTitle());
                               d.findChild<QDateEdit *>("From")->setDate(from);
                               d.findChild<QDateEdit *>("To")->setDate(to);
                           }});
        QString listTitle, page;
        const QList<QStringList> shown = listRows(*m_ui, "gl16", "gl16", [&](QDialog &d) {
            listTitle = copied(d.windowTitle());
            // listRows() has already checked that the window is a PrintedList before it calls
            // this, so the cast to a reference does not throw.
            page = dynamic_cast<toolkit::PrintedList &>(d).html();
        });
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(title, QStringLiteral("GST/HST and QST report"));
        QCOMPARE(listTitle, title);
        QCOMPARE(shown, rows);
        // The printed page names whose books it is of.
        const auto &l = platform::Localisation::instance();
        // The dates are formatted by the same Localisation the desktop uses, so the expected
        // heading follows its date format instead of fixing one here.
        const QString heading = QStringLiteral("GST/HST and QST report - My company, from %1 to %2")
                                    .arg(l.formatDate(from), l.formatDate(to));
        QVERIFY2(page.contains(heading.toHtmlEscaped()), qPrintable(page.left(300)));
    }

    // Without a tax account in the parameters there is nothing to report: said, and no list.
    void taxReportWithoutTaxAccounts()
    {
        // Read, changed and written back, so the fiscal year and the retained earnings account
        // keep their values.
        ledger::Parameters p = books()->parameters();
        p.tax1Collected = p.tax2Collected = p.tax1Input = p.tax2Input = 0;
        books()->setParameters(p);
        m_ui->queueDialog({"gl16", QDialog::Accepted, {}});
        desktopApp.LogoAppForm->RunOption("gl16");
        // The answer must have been used: the option's window still opens, even though no report
        // follows.
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(m_ui->messages, QStringList{"The ledger's parameters name no tax account."});
    }

    // The desktop's rule for the menu item: "intl" set ("y" or "Y") names the taxes Tax 1 and
    // Tax 2, in either language.
    void taxReportCaptionFollowsTheInstallation_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("intl");
        QTest::addColumn<QStringList>("expected"); // title, first tax, second tax
        // Stored as int because a value streamed into a test row must have exactly the type of its
        // column, which the enumerators do not.
        const int english = platform::Localisation::English;
        const int french = platform::Localisation::French;
        QTest::newRow("English, intl Y")
            << english << "Y" << QStringList{"Tax 1 and Tax 2 report", "Tax 1", "Tax 2"};
        QTest::newRow("English, intl y")
            << english << "y" << QStringList{"Tax 1 and Tax 2 report", "Tax 1", "Tax 2"};
        QTest::newRow("English, intl N")
            << english << "N" << QStringList{"GST/HST and QST report", "GST/HST", "QST"};
        // Only the single letter counts; a longer word that begins with it leaves the Canadian
        // names in place.
        QTest::newRow("English, intl yes is not set")
            << english << "yes" << QStringList{"GST/HST and QST report", "GST/HST", "QST"};
        QTest::newRow("French, intl Y")
            << french << "Y" << QStringList{"Rapport Tax 1 et Tax 2", "Tax 1", "Tax 2"};
        QTest::newRow("French, intl N")
            << french << "N" << QStringList{"Rapport TPS/TVH et TVQ", "TPS/TVH", "TVQ"};
    }

    void taxReportCaptionFollowsTheInstallation()
    {
        QFETCH(int, language);
        QFETCH(QString, intl);
        QFETCH(QStringList, expected);
        // Both settings change after the login made by init(), so the option has to take them up
        // when it runs, without a new program start.
        desktopApp.LinkSection.LanguageId = language;
        platform::Registry().write("Settings", "intl", intl);
        QString title, listTitle;
        m_ui->queueDialog(
            {"gl16", QDialog::Accepted, [&](QDialog &d) { title = copied(d.windowTitle()); }});
        const QList<QStringList> shown = listRows(
            *m_ui, "gl16", "gl16", [&](QDialog &d) { listTitle = copied(d.windowTitle()); });
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(title, expected[0]);
        QCOMPARE(listTitle, expected[0]);
        // No entry was posted, yet the two taxes, the total and the net line are all listed. The
        // check also guards the indexing below.
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown[0][0], expected[1]);
        QCOMPARE(shown[1][0], expected[2]);
    }

    // Dates the wrong way round are refused and the first date is offered again: what the
    // user then types is the date, not a mix of it and the one refused.
    void taxReportDatesRetypedAfterARefusal()
    {
        QDate retyped;
        m_ui->queueDialog({"gl16", QDialog::Accepted, [](QDialog &d) {
                               d.findChild<QDateEdit *>("From")->setDate(QDate(2026, 3, 31));
                               d.findChild<QDateEdit *>("To")->setDate(QDate(2026, 1, 31));
                           }});
        m_ui->queueDialog({"gl16", QDialog::Accepted, [&retyped](QDialog &d) {
                               auto *from = d.findChild<QDateEdit *>("From");
                               // Typed with no selecting or clearing first, as a user would on
                               // being returned to the field. The eight digits fill day, month and
                               // year only if typing starts at the first part of the date.
                               QTest::keyClicks(from, "01012026");
                               retyped = from->date();
                           }});
        // The third window is the list, closed at once. As there is just one message, the retyped
        // date was accepted.
        m_ui->queueDialog({"gl16", QDialog::Rejected, {}});
        desktopApp.LogoAppForm->RunOption("gl16");
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(m_ui->messages, QStringList{"The first date is after the last."});
        QCOMPARE(retyped, QDate(2026, 1, 1));
    }
};

// Q_OBJECT in a .cpp file needs its moc output included after the class; through it QTest finds
// the private slots and runs them as cases.
TESS_TEST_MAIN(TestBankTax)
#include "tst_banktax.moc"
