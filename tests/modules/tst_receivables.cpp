// The receivables' options run as the desktop runs them, typed into from the keyboard on a
// small chart: sales and adjustments (ar05), cash receipts (ar06), the display of a client
// (ar04) and the aging (ar07); what they posted is read back from the tables.
#include "Fixtures.h"
#include "ModuleTestCase.h"
#include "PrintedLists.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "data/LedgerSchemas.h"
#include "data/ReceivableSchemas.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "ledger/Ledger.h"
#include "ledger/Payables.h"
#include "ledger/Receivables.h"
#include "platform/Clock.h"
#include "platform/Localisation.h"
#include "shell/LogoMain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// A plain QString copy shares its characters; this one owns them. Texts read in a window's script
// are compared after the window has closed, so they are taken out through here.
QString copied(const QString &text)
{
    return QString(text.constData(), text.size());
}

QString labelText(QDialog &d, const char *name)
{
    auto *label = d.findChild<QLabel *>(QString::fromLatin1(name));
    return label ? copied(label->text()) : QStringLiteral("<no label %1>").arg(name);
}

// Keys into the widget that has the focus.
void keys(const QString &text)
{
    // The focus widget is null until a window is active, and Qt Test cannot send keys to null.
    // That is why the tests wait for the window to become active before they type this way.
    QTest::keyClicks(QApplication::focusWidget(), text);
}
void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), k, modifiers);
}
// Types into a cell as a user does: the first key opens its editor, which takes the rest.
void typeInCell(QTableWidget &table, int row, int column, const QString &text)
{
    table.setFocus();
    table.setCurrentCell(row, column);
    // The table itself gets the first character, which opens the editor with it: "225" goes as 2
    // to the table and 25 to the editor. A one-character text leaves nothing to add but Enter.
    QTest::keyClicks(&table, text.left(1));
    // findChild takes the first line edit it meets under the viewport, so no earlier editor may
    // still be there; the deferred deletions sent at the end of this function see to that, since
    // processEvents alone does not carry them out here.
    auto *editor = table.viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // Enter commits the value and closes the editor through posted events: let them run, and
    // the closed editor go, before the next one opens.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString focused()
{
    QWidget *w = QApplication::focusWidget();
    return w ? copied(w->objectName()) : QStringLiteral("<none>");
}

} // namespace

// The tests script an option's window from the keyboard, collect what it shows, and compare after
// it has closed, because a QCOMPARE that fails inside a lambda returns only from the lambda. The
// expected amounts and dates rest on the clients, rates and clock set in prepareCase, so a change
// there shifts results throughout the class.
class TestReceivablesOptions : public ModuleTestCase
{
    Q_OBJECT

    void prepareCase() override
    {
        // A fixed clock makes the dates reproducible. An invoice left at today's date is dated 10
        // March; 30 days later is 9 April for C1, and for C2 the end of March plus 10 days is 10
        // April.
        platform::setNow(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
        const QList<std::tuple<int, const char *, const char *>> chart{
            {1020, "Bank", "Asset"},
            {1200, "Accounts receivable", "Asset"},
            {2000, "Accounts payable", "Liability"},
            {2200, "GST/HST collected", "Liability"},
            {2210, "QST collected", "Liability"},
            {3000, "Capital", "Capital"},
            {4000, "Sales", "Revenue"},
            {4100, "Service revenue", "Revenue"},
            {5200, "Discounts allowed", "Expense"},
            {4200, "Discounts earned", "Revenue"}};
        for (const auto &[account, description, type] : chart)
            addRow(schemas::glm(), {{"Glm_account", account},
                                    {"Glm_Description", description},
                                    {"Glm_type", type},
                                    {"Glm_summarize", "N"}});
        // Both taxes, net 30; the federal tax only, end of month plus 10, a limit of 100.00 and
        // purchase orders.
        addRow(schemas::cli(), {{"Cli_code", "C1"},
                                {"Cli_name", "Alpha Inc."},
                                {"Cli_tax_fed", true},
                                {"Cli_tax_pro", true},
                                {"Cli_terms", 0},
                                {"Cli_du_days", 30},
                                {"Cli_current_bal", 0.0}});
        // With the federal tax alone a sale of 100.00 comes to 105.00, just past this client's
        // limit, which is what creditLimitAndPurchaseOrder needs.
        addRow(schemas::cli(), {{"Cli_code", "C2"},
                                {"Cli_name", "Beta Ltd."},
                                {"Cli_tax_fed", true},
                                {"Cli_tax_pro", false},
                                {"Cli_terms", 1},
                                {"Cli_du_days", 10},
                                {"Cli_credit_limit", 100},
                                {"Cli_po_req", true},
                                {"Cli_current_bal", 0.0}});
        ledger::Parameters p;
        p.yearStart = QDate(2026, 1, 1);
        p.retainedEarnings = 3000;
        p.tax1Collected = 2200;
        p.tax2Collected = 2210;
        // Rates are whole thousandths of a percent: 5000 is 5 % and 9975 is 9.975 %. On 100.00 the
        // taxes are 5.00 and 9.975, rounded to 9.98, which makes the 114.98 seen in many of the
        // tests.
        p.tax1Rate = 5000;
        p.tax2Rate = 9975;
        ledger::Ledger(m_install->companyFolder(), {"TESTER", "ws-1"}).setParameters(p);
        // The control account, the default revenue account and the discounts, in that order. A
        // line typed without an account goes to the revenue one, 4000.
        receivables()->setSettings({1200, 4000, 5200});
    }

    // Each call makes its own Receivables on the company's folder, so one that posts while a
    // window is open can stand for another workstation.
    std::unique_ptr<ledger::Receivables> receivables()
    {
        return std::make_unique<ledger::Receivables>(m_install->companyFolder(),
                                                     ledger::Poster{"TESTER", "ws-1"});
    }

    // Every row of a table of company 1 in primary-key order, the named fields joined by blanks.
    QStringList tableRows(const platform::TableSchema &schema, const QStringList &fields)
    {
        platform::Table t;
        t.setDatabaseName(m_install->companyFolder());
        schemas::declare(t, schema);
        t.setReadOnly(true);
        t.open();
        QStringList out;
        // Amounts come back without trailing zeros, so 7.50 reads "7.5" and 100.00 reads "100". An
        // empty field still gets its separator, which is why some expected rows end in a blank.
        for (t.first(); !t.eof(); t.next()) {
            QStringList values;
            for (const QString &f : fields)
                values << t.fieldByName(f).asString();
            out << values.join(u' ');
        }
        return out;
    }

    // The blank after the code keeps C1 from matching a code such as C10. The NSF date is the last
    // field and stays empty until a receipt is returned.
    QString clientRow(const char *code)
    {
        for (const QString &row :
             tableRows(schemas::cli(), {"Cli_code", "Cli_current_bal", "Cli_last_sale",
                                        "Cli_date_last_sale", "Cli_sales_ytd", "Cli_nsf_date"}))
            if (row.startsWith(QString::fromLatin1(code) + u' '))
                return row;
        return {};
    }

    // The client's code, then Tab: the window shows the name.
    static void typeClient(QDialog &d, const QString &code)
    {
        // The focus is set first because keys() types into whatever has it. Leaving the editor
        // with Tab is what makes the window look the client up; "c1" finds C1 as well.
        d.findChild<QLineEdit *>("Client")->setFocus();
        keys(code);
        key(Qt::Key_Tab);
    }

    // A line from the line editors: account (kept when empty), text, amount and Enter.
    static void typeLine(QDialog &d, const QString &account, const QString &text,
                         const QString &amount)
    {
        auto *edit = d.findChild<QLineEdit *>("Account");
        edit->setFocus();
        if (!account.isEmpty()) {
            edit->selectAll();
            keys(account);
        }
        key(Qt::Key_Tab);
        keys(text);
        key(Qt::Key_Tab);
        keys(amount);
        // Tab has gone from the account to the text and then to the amount. Enter here adds the
        // line and leaves the focus in Text, so a line for another account has to go back to
        // Account first.
        key(Qt::Key_Return);
    }

private slots:
    // An invoice typed from the keyboard alone: its taxes shown as typed and rounded once,
    // posted by Alt+P into the document, the client and the ledger.
    void invoiceFromTheKeyboard()
    {
        QStringList shown;
        QStringList path;
        run("ar05", [&](QDialog &d) {
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            typeClient(d, "c1");
            shown << labelText(d, "ClientName") << labelText(d, "DueDate");
            path << focused();
            typeLine(d, {}, "Consulting", "100.00");
            path << focused();
            typeLine(d, "4100", "Parts", "50.01");
            shown << labelText(d, "Net") << labelText(d, "Tax1") << labelText(d, "Tax2")
                  << labelText(d, "Total");
            // The second line goes, and comes back.
            d.findChild<QTableWidget *>("Lines")->setFocus();
            // Row 1 is the second line. Without it the total falls back to 114.98: 100.00 plus
            // 5.00 plus 9.98.
            d.findChild<QTableWidget *>("Lines")->setCurrentCell(1, 0);
            key(Qt::Key_Delete);
            shown << labelText(d, "Total");
            typeLine(d, "4100", "Parts", "50.01");
            key(Qt::Key_P, Qt::AltModifier);
            // An Alt key presses the button with an animation: it goes down now and clicks a
            // moment later, as it comes up. Waiting until it is no longer down means that the
            // posting has run before the labels are read.
            QTRY_VERIFY(!d.findChild<QPushButton *>("Post")->isDown());
            shown << labelText(d, "Total") << focused();
            key(Qt::Key_Escape);
        });
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(path, (QStringList{"Date", "Text"}));
        // 150.01 at 5 % is 7.5005, at 9.975 % 14.963...: once each on the whole document.
        QCOMPARE(shown, (QStringList{"Alpha Inc.", "09/04/2026", "150.01", "7.50", "14.96",
                                     "172.47", "114.98", "0.00", "Client"}));
        QCOMPARE(
            tableRows(schemas::ardoc(),
                      {"Ardoc_number", "Ardoc_type", "Ardoc_client", "Ardoc_date", "Ardoc_due_date",
                       "Ardoc_net", "Ardoc_tax1", "Ardoc_tax2", "Ardoc_total", "Ardoc_open"}),
            QStringList{"1 I C1 2026-03-10 2026-04-09 150.01 7.5 14.96 172.47 172.47"});
        QCOMPARE(tableRows(schemas::arlin(), {"Arlin_number", "Arlin_account", "Arlin_amount"}),
                 (QStringList{"1 4000 100", "1 4100 50.01"}));
        QCOMPARE(clientRow("C1"), QStringLiteral("C1 172.47 172.47 2026-03-10 150.01 "));
        QCOMPARE(
            tableRows(schemas::gllin(), {"Gllin_account", "Gllin_amount"}),
            (QStringList{"1200 172.47", "4000 -100", "4100 -50.01", "2200 -7.5", "2210 -14.96"}));
    }

    // Past the credit limit the window warns: No leaves the document to change, Yes posts it.
    // A client that requires purchase orders is asked for one.
    void creditLimitAndPurchaseOrder()
    {
        QStringList messages;
        run("ar05", [&](QDialog &d) {
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            // F4 lists the clients; the code typed into the list's search picks one.
            m_ui->queueDialog({"ClientLookup", QDialog::Accepted,
                               [](QDialog &list) { type(list, "Search", "C2"); }});
            d.findChild<QLineEdit *>("Client")->setFocus();
            // The key opens the list at once, so its answer had to be queued before; when the key
            // returns, the chosen client is already in the window.
            key(Qt::Key_F4);
            QCOMPARE(labelText(d, "ClientName"), QStringLiteral("Beta Ltd."));
            QCOMPARE(labelText(d, "DueDate"), QStringLiteral("10/04/2026"));
            typeLine(d, {}, "Goods", "100.00");
            click(d, "Post"); // no purchase order
            messages = m_ui->messages;
            type(d, "PO", "PO-77");
            // The total of 105.00 passes the limit of 100.00, so Post asks. After No nothing is in
            // ardoc and the typed document is still in the window, so the next Post needs nothing
            // typed again.
            m_ui->queueDialog({"Confirm", QDialog::Rejected, {}});
            click(d, "Post");
            QCOMPARE(tableRows(schemas::ardoc(), {"Ardoc_number"}), QStringList());
            QCOMPARE(labelText(d, "Total"), QStringLiteral("105.00"));
            m_ui->queueDialog({"Confirm", QDialog::Accepted, {}});
            click(d, "Post");
        });
        QCOMPARE(messages, QStringList{"This client requires a purchase-order number."});
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(tableRows(schemas::ardoc(),
                           {"Ardoc_client", "Ardoc_po", "Ardoc_due_date", "Ardoc_total"}),
                 QStringList{"C2 PO-77 2026-04-10 105"});
        QCOMPARE(clientRow("C2"), QStringLiteral("C2 105 105 2026-03-10 100 "));
    }

    // A credit note and an adjustment: no tax on the adjustment, both lower the balance.
    void creditNoteAndAdjustment()
    {
        // 200.00 with 10.00 and 19.95 of tax makes 229.95, the balance that the two documents then
        // lower.
        receivables()->postSale(
            {ledger::DocumentType::Invoice, "C1", QDate(2026, 3, 1), {}, {}, {{4000, 20000, {}}}});
        run("ar05", [&](QDialog &d) {
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            d.findChild<QWidget *>("Type")->setFocus();
            key(Qt::Key_Down); // Credit note
            typeClient(d, "C1");
            typeLine(d, {}, "Returned", "40.00");
            click(d, "Post");
            // The window keeps its type after posting, so one more Down from Credit note reaches
            // Adjustment.
            d.findChild<QWidget *>("Type")->setFocus();
            key(Qt::Key_Down); // Adjustment
            typeClient(d, "C1");
            typeLine(d, {}, "Rounding", "-0.45");
            QCOMPARE(labelText(d, "Tax1"), QStringLiteral("0.00"));
            click(d, "Post");
        });
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(tableRows(schemas::ardoc(), {"Ardoc_type", "Ardoc_total"}),
                 (QStringList{"I 229.95", "C -45.99", "A -0.45"}));
        // 229.95 less 45.99 less 0.45 is 183.51. The year's sales drop by the credit note's net,
        // from 200 to 160, but not by the adjustment, and the last sale stays the invoice's.
        QCOMPARE(clientRow("C1"), QStringLiteral("C1 183.51 229.95 2026-03-01 160 "));
    }

    // Three invoices of C1 (100.00, 200.00, 50.00 before taxes: both taxes) and one of C2.
    QList<qint32> postInvoices()
    {
        // Qt Test runs a private slot as a test only if it returns void and takes no arguments, so
        // this helper and items() can stand among the slots without being run.
        auto ar = receivables();
        QList<qint32> numbers;
        // The documents are numbered 1 to 4 in this order and come to 114.98, 229.95, 10.50 and
        // 57.49 with taxes. Number 3 is C2's, which is why the rows of C1 go 1, 2, 4, and the next
        // receipt is document 5.
        for (const auto &[client, date, cents] :
             QList<std::tuple<const char *, QDate, ledger::Cents>>{{"C1", QDate(2026, 1, 5), 10000},
                                                                   {"C1", QDate(2026, 2, 5), 20000},
                                                                   {"C2", QDate(2026, 2, 6), 1000},
                                                                   {"C1", QDate(2026, 3, 1), 5000}})
            numbers << ar->postSale({ledger::DocumentType::Invoice,
                                     client,
                                     date,
                                     QStringLiteral("PO"),
                                     {},
                                     {{4000, cents, {}}}});
        return numbers;
    }

    // Takes the number, the open amount, the payment and the discount of each row. An empty
    // discount still gets its separator, so a row without one ends in a blank, as in "1 114.98
    // 114.98 ".
    QStringList items(QDialog &d)
    {
        auto *t = d.findChild<QTableWidget *>("Items");
        QStringList out;
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList cells;
            for (int c : {0, 4, 5, 6})
                cells << copied(t->item(r, c)->text());
            out << cells.join(u' ');
        }
        return out;
    }

    // In the first row 502.42 pays the 402.42 owed and leaves 100.00 unapplied. The receipt is
    // document 5 and stays open at -100, which is then the client's whole balance.
    void receiptsByKeys_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("open"); // document open after posting
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QStringList>("ledger"); // bank, discounts, receivable
        // Invoices of 114.98, 229.95 and 57.49 for C1.
        QTest::newRow("oldest first, the rest unapplied")
            << false
            << QStringList{"1 114.98 114.98 ", "2 229.95 229.95 ", "4 57.49 57.49 ", "100.00"}
            << QStringList{"1 0", "2 0", "4 0", "5 -100"} << QStringLiteral("-100")
            << QStringList{"1020 502.42", "1200 -502.42"};
        // Only invoice 2 is paid: 225.00 and a discount of 4.95 clear its 229.95. The discount
        // uses no cash, so 502.42 - 225.00 = 277.42 stays unapplied, yet it lowers the balance:
        // 402.42 - 502.42 - 4.95 = -104.95. The receivable is credited with 507.37, cash and
        // discount together.
        QTest::newRow("chosen with a discount")
            << true << QStringList{"1 114.98 0 ", "2 229.95 225 4.95", "4 57.49 0 ", "277.42"}
            << QStringList{"1 114.98", "2 0", "4 57.49", "5 -277.42"} << QStringLiteral("-104.95")
            << QStringList{"1020 502.42", "1200 -507.37", "5200 4.95"};
    }
    // A receipt of 502.42 typed from the keyboard: Enter in the amount applies it oldest first,
    // or amounts typed into the items choose; Alt+P posts it.
    void receiptsByKeys()
    {
        QFETCH(bool, chosen);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, open);
        QFETCH(QString, balance);
        QFETCH(QStringList, ledger);
        postInvoices();
        QStringList seen;
        run("ar06", [&](QDialog &d) {
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            typeClient(d, "C1");
            key(Qt::Key_Tab); // past the date's sections
            // Tab steps through the parts of the date before it leaves the editor, so it is
            // pressed until the focus has moved on; the bound of three keeps a focus that never
            // moves from looping forever.
            for (int i = 0; i < 3 && focused() == QLatin1String("Date"); ++i)
                key(Qt::Key_Tab);
            keys("502.42");
            key(Qt::Key_Return);
            QCOMPARE(focused(), QStringLiteral("Bank"));
            keys("1020");
            if (chosen) {
                // Enter in the amount has already spread the receipt over the items, so the two
                // invoices that are not to be paid need an explicit 0.
                auto *t = d.findChild<QTableWidget *>("Items");
                typeInCell(*t, 0, 5, "0");
                typeInCell(*t, 1, 5, "225");
                typeInCell(*t, 1, 6, "4.95");
                typeInCell(*t, 2, 5, "0");
            }
            seen = items(d);
            seen << labelText(d, "Unapplied");
            key(Qt::Key_P, Qt::AltModifier);
            QTRY_VERIFY(!d.findChild<QPushButton *>("Post")->isDown());
        });
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(seen, shown);
        QStringList opens;
        for (const QString &row :
             tableRows(schemas::ardoc(), {"Ardoc_number", "Ardoc_client", "Ardoc_open"}))
            if (row.contains(u" C1 "))
                opens << row.section(u' ', 0, 0) + u' ' + row.section(u' ', 2, 2);
        QCOMPARE(opens, open);
        QCOMPARE(clientRow("C1").section(u' ', 1, 1), balance);
        QStringList accounts;
        // Entries 1 to 4 are the invoices, so entry 5 is the receipt's. Sorting the lines
        // afterwards frees the comparison from the order in which they were posted.
        for (const QString &row :
             tableRows(schemas::gllin(), {"Gllin_entry", "Gllin_account", "Gllin_amount"}))
            if (row.startsWith(u"5 "))
                accounts << row.section(u' ', 1);
        accounts.sort();
        QCOMPARE(accounts, ledger);
    }

    // Another workstation takes a receipt for the same client while the amount is on screen:
    // left to the oldest first, the window's receipt goes to what is still open when it posts.
    void oldestFirstAsTheItemsStand()
    {
        const QList<qint32> invoices = postInvoices();
        QStringList before;
        run("ar06", [&](QDialog &d) {
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            typeClient(d, "C1");
            // 150.00 covers the 114.98 of invoice 1 and leaves 35.02 for invoice 2. That split is
            // out of date as soon as the other receipt below has paid invoice 1.
            type(d, "Amount", "150");
            type(d, "Bank", "1020");
            before = items(d);
            receivables()->postReceipt(
                {"C1", QDate(2026, 3, 9), 11498, 1020, {}, {{invoices[0], 11498, 0}}});
            // Posting works the split out again from what is open now: invoice 1 is paid, so all
            // of the 150.00 goes to invoice 2 and leaves 79.95. The balance is 402.42 - 114.98 -
            // 150.00 = 137.44.
            key(Qt::Key_P, Qt::AltModifier);
            QTRY_VERIFY(!d.findChild<QPushButton *>("Post")->isDown());
        });
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(before, (QStringList{"1 114.98 114.98 ", "2 229.95 35.02 ", "4 57.49  "}));
        QStringList opens;
        for (const QString &row :
             tableRows(schemas::ardoc(), {"Ardoc_number", "Ardoc_client", "Ardoc_open"}))
            if (row.contains(u" C1 "))
                opens << row.section(u' ', 0, 0) + u' ' + row.section(u' ', 2, 2);
        QCOMPARE(opens, (QStringList{"1 0", "2 79.95", "4 57.49", "5 0", "6 0"}));
        QCOMPARE(clientRow("C1").section(u' ', 1, 1), QStringLiteral("137.44"));
    }

    // A cheque back NSF from the window: the receipt chosen from the client's, confirmed, and
    // everything it paid open again.
    void nsfFromTheWindow()
    {
        const QList<qint32> invoices = postInvoices();
        // Only 114.98 of the 200.00 is applied, so the reversal has to undo both the payment of
        // invoice 1 and the unapplied 85.02.
        const qint32 receipt = receivables()->postReceipt(
            {"C1", QDate(2026, 3, 5), 20000, 1020, {}, {{invoices[0], 11498, 0}}});
        run("ar06", [&](QDialog &d) {
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            typeClient(d, "C1");
            m_ui->queueDialog({"ReceiptLookup", QDialog::Accepted, [&](QDialog &picker) {
                                   auto *search = picker.findChild<QLineEdit *>("Search");
                                   search->setFocus();
                                   QTest::keyClicks(search, QString::number(receipt));
                               }});
            m_ui->queueDialog({"Confirm", QDialog::Accepted, {}});
            key(Qt::Key_N, Qt::AltModifier);
            QTRY_VERIFY(!d.findChild<QPushButton *>("Nsf")->isDown());
            QCOMPARE(labelText(d, "Balance"), QStringLiteral("402.42"));
        });
        QCOMPARE(m_ui->messages, QStringList());
        // The reversal is a document of its own, number 6 of type N. It and the receipt name each
        // other in Ardoc_reverses and Ardoc_reversed_by, and neither has anything left open.
        QCOMPARE(tableRows(schemas::ardoc(), {"Ardoc_number", "Ardoc_type", "Ardoc_open",
                                              "Ardoc_reverses", "Ardoc_reversed_by"}),
                 (QStringList{"1 I 114.98 0 0", "2 I 229.95 0 0", "3 I 10.5 0 0", "4 I 57.49 0 0",
                              "5 R 0 0 6", "6 N 0 5 0"}));
        QCOMPARE(clientRow("C1"), QStringLiteral("C1 402.42 57.49 2026-03-01 350 2026-03-10"));
    }

    // At 10 March invoice 1, due 4 February, is 34 days late and falls in the second column.
    // Invoice 2, due 7 March, and invoice 4, not yet due, share the first: 229.95 + 57.49 =
    // 287.44. C2's invoice is due that very day and is in the first column too.
    void aging_data()
    {
        QTest::addColumn<bool>("byDocumentDate");
        QTest::addColumn<bool>("entryOutside"); // a GL entry to the control account
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QStringList>("totals");
        const QStringList totalsByDue{"", "Total", "297.94", "114.98", "0.00", "0.00", "412.92"};
        QTest::newRow("by due date")
            << false << false
            << QList<QStringList>{{"C1", "Alpha Inc.", "287.44", "114.98", "0.00", "0.00",
                                   "402.42"},
                                  {"C2", "Beta Ltd.", "10.50", "0.00", "0.00", "0.00", "10.50"},
                                  {"", "Receivable control account", "", "", "", "", "412.92"},
                                  {"", "The total equals the control account.", "", "", "", "", ""}}
            << totalsByDue;
        // Counted from the documents' own dates the ages are 64, 33 and 9 days for C1 and 32 for
        // C2, so each of C1's invoices has a column to itself.
        QTest::newRow("by document date")
            << true << false
            << QList<QStringList>{{"C1", "Alpha Inc.", "57.49", "229.95", "114.98", "0.00",
                                   "402.42"},
                                  {"C2", "Beta Ltd.", "0.00", "10.50", "0.00", "0.00", "10.50"},
                                  {"", "Receivable control account", "", "", "", "", "412.92"},
                                  {"", "The total equals the control account.", "", "", "", "", ""}}
            << QStringList{"", "Total", "57.49", "240.45", "114.98", "0.00", "412.92"};
        // An entry of 10.00 made straight to 1200 has no client behind it. The list's total does
        // not change, the control account reads 422.92, and the difference is total less control,
        // -10.00.
        QTest::newRow("the ledger differs")
            << false << true
            << QList<QStringList>{{"C1", "Alpha Inc.", "287.44", "114.98", "0.00", "0.00",
                                   "402.42"},
                                  {"C2", "Beta Ltd.", "10.50", "0.00", "0.00", "0.00", "10.50"},
                                  {"", "Receivable control account", "", "", "", "", "422.92"},
                                  {"", "Difference", "", "", "", "", "-10.00"}}
            << totalsByDue;
    }
    // The aging at March 10 of the invoices above: a row per client, the total under them, and
    // the control account's balance set against it.
    void aging()
    {
        QFETCH(bool, byDocumentDate);
        QFETCH(bool, entryOutside);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QStringList, totals);
        postInvoices();
        // A receipt after the date counts for nothing yet.
        receivables()->postReceipt({"C1", QDate(2026, 3, 11), 5000, 1020, {}, {}, true});
        // The receipt of 11 March belongs to 1200 as well, so the expected 412.92 also shows that
        // the control account is read as at 10 March. The entry below is dated 2 March and
        // therefore counts.
        if (entryOutside) {
            ledger::Entry e;
            e.date = QDate(2026, 3, 2);
            e.reference = QStringLiteral("GL1");
            e.lines = {ledger::debit(1200, 1000), ledger::credit(3000, 1000)};
            ledger::Ledger(m_install->companyFolder(), {"TESTER", "ws-1"}).post(e);
        }
        m_ui->queueDialog({"ar07", QDialog::Accepted, [&](QDialog &d) {
                               d.show();
                               QVERIFY(QTest::qWaitForWindowActive(&d));
                               auto *basis = d.findChild<QWidget *>("Basis");
                               basis->setFocus();
                               if (byDocumentDate)
                                   QTest::keyClick(basis, Qt::Key_Down);
                           }});
        QStringList totalsShown;
        const QList<QStringList> shown = listRows(*m_ui, "ar07", "ar07", [&](QDialog &d) {
            // The totals are not among the rows that listRows returns, so they are taken from the
            // window while it is open. The cast relies on the list of ar07 being a
            // toolkit::PrintedList.
            for (const QString &cell : static_cast<toolkit::PrintedList &>(d).totalsLine())
                totalsShown << copied(cell);
        });
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(shown, rows);
        QCOMPARE(totalsShown, totals);
    }

    // Every cell of a grid, a row as its cells joined by "|".
    static QStringList cells(QDialog &d, const char *name)
    {
        auto *t = d.findChild<QTableWidget *>(QString::fromLatin1(name));
        QStringList out;
        for (int r = 0; t && r < t->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < t->columnCount(); ++c)
                row << copied(t->item(r, c)->text());
            out << row.join(u'|');
        }
        return out;
    }

    // A client's balance, aging and open items; Enter on an item shows its lines and payments.
    void displayOfAClient()
    {
        const QList<qint32> invoices = postInvoices();
        receivables()->postReceipt(
            {"C1", QDate(2026, 3, 5), 15000, 1020, {}, {{invoices[1], 15000, 0}}});
        QStringList shown, aging, items, lines, payments;
        run("ar04", [&](QDialog &d) {
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            typeClient(d, "c1");
            shown << labelText(d, "ClientName") << labelText(d, "Balance") << focused();
            aging = cells(d, "Aging");
            items = cells(d, "Items");
            m_ui->queueDialog({"ar04Document", QDialog::Rejected, [&](QDialog &doc) {
                                   lines = cells(doc, "Lines");
                                   payments = cells(doc, "Payments");
                               }});
            // Once the client is typed the focus is in the Items grid, at its first row. Down
            // moves to invoice 2, and Enter opens ar04Document, whose answer is already queued.
            key(Qt::Key_Down);
            key(Qt::Key_Return);
        });
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(shown, (QStringList{"Alpha Inc.", "252.42", "Items"}));
        // The payment of 150.00 leaves 79.95 open on invoice 2. With the 57.49 of invoice 4 that
        // makes 137.44 in the first column, and invoice 1, more than 30 days past due, stands in
        // the second.
        QCOMPARE(aging, QStringList{"137.44|114.98|0.00|0.00"});
        QCOMPARE(items, (QStringList{"1|Invoice|05/01/2026|04/02/2026|114.98|114.98",
                                     "2|Invoice|05/02/2026|07/03/2026|229.95|79.95",
                                     "4|Invoice|01/03/2026|31/03/2026|57.49|57.49"}));
        QCOMPARE(lines, (QStringList{"4000||200.00", "|Tax 1|10.00", "|Tax 2|19.95"}));
        QCOMPARE(payments, QStringList{"5|05/03/2026|150.00|0.00|"});
    }

    // The parameters window keeps the taxes' rates and the receivables' accounts: shown as
    // stored, typed as percentages, refused when they are none, and still fitting 800x600.
    void parametersOfTheReceivables()
    {
        QStringList before;
        // Both rounds of ut02 are queued before the single RunOption, because the refused rate
        // brings the window back within the same run. The second script types only that rate, yet
        // the accounts typed in the first round are stored: the window kept them.
        m_ui->queueDialog(
            {"ut02", QDialog::Accepted, [&](QDialog &d) {
                 d.show();
                 for (const char *name :
                      {"Tax1Rate", "Tax2Rate", "Receivable", "Revenue", "Discount"})
                     before << copied(d.findChild<QLineEdit *>(name)->text());
                 const QSize size = d.sizeHint();
                 QVERIFY2(size.width() <= 800 && size.height() <= 600,
                          qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
                 type(d, "Tax1Rate", "5.5");
                 type(d, "Tax2Rate", "9.9751");
                 type(d, "Receivable", "1020");
                 type(d, "Revenue", "4100");
                 // The payables' two accounts sit beside the receivables'.
                 type(d, "Payable", "2000");
                 type(d, "DiscountsEarned", "4200");
             }});
        // Four decimals are refused; the window comes back.
        m_ui->queueDialog(
            {"ut02", QDialog::Accepted, [&](QDialog &d) { type(d, "Tax2Rate", "14"); }});
        desktopApp.LogoAppForm->RunOption("ut02");
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(before, (QStringList{"5", "9.975", "1200", "4000", "5200"}));
        QCOMPARE(m_ui->messages,
                 QStringList{"\"9.9751\" is not a rate: write a percentage from 0 to 100 with at "
                             "most three decimals, as in 9.975."});
        const ledger::Parameters p = ledger::Ledger(m_install->companyFolder(), {}).parameters();
        // 5.5 % is held as 5500 and 14 % as 14000, in thousandths of a percent; the fourth decimal
        // of 9.9751 would not fit that unit.
        QCOMPARE(p.tax1Rate, 5500);
        QCOMPARE(p.tax2Rate, 14000);
        QCOMPARE(
            tableRows(schemas::arpar(), {"Arpar_receivable", "Arpar_revenue", "Arpar_discount"}),
            QStringList{"1020 4100 5200"});
        const ledger::PayableAccounts payables =
            ledger::Payables(m_install->companyFolder(), {}).accounts();
        QCOMPARE(payables.control, 2000);
        QCOMPARE(payables.discounts, 4200);
        // The next sale takes them up.
        receivables()->postSale(
            {ledger::DocumentType::Invoice, "C1", QDate(2026, 3, 1), {}, {}, {{4100, 10000, {}}}});
        // 100.00 with 5.50 and 14.00 of tax makes 119.50, now debited to 1020 instead of 1200, so
        // the sale uses both the rates and the control account that ut02 stored.
        QCOMPARE(tableRows(schemas::gllin(), {"Gllin_account", "Gllin_amount"}),
                 (QStringList{"1020 119.5", "4100 -100", "2200 -5.5", "2210 -14"}));
    }

    void bothLanguages_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("expected"); // ar05's refusal, ar07's title and last rows
        QTest::newRow("English") << int(platform::Localisation::English)
                                 << QStringList{"This client requires a purchase-order number.",
                                                "Aging of accounts", "Receivable control account",
                                                "The total equals the control account."};
        QTest::newRow("French") << int(platform::Localisation::French)
                                << QStringList{"Ce client exige un numéro de bon de commande.",
                                               "Âge des comptes",
                                               "Compte de contrôle des comptes clients",
                                               "Le total égale le compte de contrôle."};
    }
    // The windows, their messages and the list speak the session's language.
    void bothLanguages()
    {
        QFETCH(int, language);
        QFETCH(QStringList, expected);
        desktopApp.LinkSection.LanguageId = language;
        postInvoices();
        run("ar05", [&](QDialog &d) {
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            typeClient(d, "C2");
            typeLine(d, {}, "Goods", "10");
            // C2 requires a purchase order and none is typed, so Post is refused. That refusal is
            // the message compared below, and the document does not reach the aging.
            click(d, "Post");
        });
        m_ui->queueDialog({"ar07", QDialog::Accepted, {}});
        QString title;
        const QList<QStringList> shown =
            listRows(*m_ui, "ar07", "ar07", [&](QDialog &d) { title = copied(d.windowTitle()); });
        // Two clients, the control account and the closing remark make four rows; the count is
        // checked before shown[2] and shown[3] are read.
        QCOMPARE(shown.size(), 4);
        QCOMPARE((QStringList{m_ui->messages.value(0), title, shown[2][1], shown[3][1]}), expected);
    }

    void windowsFit_data()
    {
        QTest::addColumn<QString>("option");
        for (const char *code : {"ar04", "ar05", "ar06"})
            QTest::newRow(code) << QString::fromLatin1(code);
    }
    // Each window fits a screen of 800x600 as it opens, in either language.
    void windowsFit()
    {
        QFETCH(QString, option);
        for (int language :
             {int(platform::Localisation::English), int(platform::Localisation::French)}) {
            desktopApp.LinkSection.LanguageId = language;
            QSize size, least;
            // The sizes are carried out of the script so that a failed check ends the test itself
            // and not just the lambda. The minimum size hint is checked as well, because a layout
            // that needs more than the screen would not fit even if the window opened smaller.
            run(option, [&](QDialog &d) {
                size = d.size();
                least = d.minimumSizeHint();
            });
            QVERIFY2(size.width() <= 800 && size.height() <= 600,
                     qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
            QVERIFY2(least.width() <= 800 && least.height() <= 600,
                     qPrintable(QStringLiteral("%1x%2").arg(least.width()).arg(least.height())));
        }
    }
};

// The class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// here, after the declaration.
TESS_TEST_MAIN(TestReceivablesOptions)
#include "tst_receivables.moc"
