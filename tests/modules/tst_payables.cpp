// Purchases (ap04) and cash disbursements (ap05) run as the desktop runs them, typed into from
// the keyboard on a small chart; what they posted is read back from the tables.
#include "Fixtures.h"
#include "ModuleTestCase.h"
#include "PrintedLists.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "data/LedgerSchemas.h"
#include "data/PayableSchemas.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "ledger/Ledger.h"
#include "ledger/Payables.h"
#include "platform/Clock.h"
#include "platform/Localisation.h"
#include "shell/LogoMain.h"
#include "toolkit/PrintedList.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// A copy in memory of the test's own: the module's texts leave with its library.
QString copied(const QString &text)
{
    // The constructor from pointer and length allocates a new buffer, whereas copying the QString
    // would share the old one and dangle once the library is unloaded.
    return QString(text.constData(), text.size());
}

QString labelText(QDialog &d, const char *name)
{
    auto *label = d.findChild<QLabel *>(QString::fromLatin1(name));
    // An absent label comes back as a text naming it, so the comparison in the test fails with a
    // readable reason instead of a null pointer.
    return label ? copied(label->text()) : QStringLiteral("<no label %1>").arg(name);
}

// Chooses in a box by typing the start of its text, as the keyboard does.
void choose(QDialog &d, const char *box, const QString &typed)
{
    auto *combo = d.findChild<QComboBox *>(QString::fromLatin1(box));
    // A failed check here leaves just this helper: the case is marked as failed, but its caller
    // carries on with the next key.
    QVERIFY2(combo, box);
    // The focus stays on the box afterwards, which lets the callers go on with Tab from there.
    combo->setFocus();
    QTest::keyClicks(combo, typed);
    // Confirms that the typed prefix really selected an item; a prefix that matches nothing would
    // leave the former choice in place.
    QVERIFY2(combo->currentText().startsWith(typed), qPrintable(combo->currentText()));
}

QWidget *focused()
{
    // Asked again for each key, because Tab and Return move the focus between keys. It is null
    // while no window of the application has the focus, hence the wait for an active window at the
    // start of the scripts.
    return QApplication::focusWidget();
}

// Presses a button by its Alt letter in the shown window, whichever the language gives it.
void altKey(QDialog &d, const char *button)
{
    auto *b = d.findChild<QPushButton *>(QString::fromLatin1(button));
    QVERIFY2(b, button);
    const QString caption = b->text();
    // The letter after the ampersand is the button's Alt key. A caption without one, or with the
    // ampersand last, fails here with the caption as the message.
    const qsizetype amp = caption.indexOf(u'&');
    QVERIFY2(amp >= 0 && amp + 1 < caption.size(), qPrintable(caption));
    // Works for the letters A to Z, whose key codes are consecutive: for a caption "&Post" the P
    // is 15 after A, which gives Qt::Key_P.
    const auto key = Qt::Key(Qt::Key_A + (caption.at(amp + 1).toUpper().unicode() - u'A'));
    QTest::keyClick(focused(), key, Qt::AltModifier);
    // A button pressed by its shortcut stays down for a moment and emits its click on release.
    // Without this wait the caller would look at the results before the button's action had run.
    QTRY_VERIFY(!b->isDown());
}

} // namespace

// Each case starts from the chart, tax rates and two suppliers of prepareCase. The scripts given
// to run work the window with keys and copy what it shows into locals; after run returns, the
// locals and the table rows are compared. Earlier documents, where a case needs them, are posted
// directly through payables().
class TestPayablesOptions : public ModuleTestCase
{
    Q_OBJECT

    void prepareCase() override
    {
        // The clock is set so that the windows' default date is known: the due date expected for
        // the typed invoice counts from 15 January 2026.
        platform::setNow(QDateTime(QDate(2026, 1, 15), QTime(10, 0)));
        // The accounts serve distinct roles, so a posting to the wrong one shows at once: 1300 and
        // 1310 take the input taxes, 2000 is the payables control account and 4200 takes
        // discounts.
        const QList<std::tuple<int, const char *, const char *>> chart{
            {1020, "Bank", "Asset"},        {1300, "GST paid", "Asset"},
            {1310, "QST paid", "Asset"},    {2000, "Accounts payable", "Liability"},
            {3000, "Capital", "Capital"},   {4200, "Discounts earned", "Revenue"},
            {5000, "Purchases", "Expense"}, {5100, "Rent", "Expense"}};
        for (const auto &[account, description, type] : chart)
            addRow(schemas::glm(), {{"Glm_account", account},
                                    {"Glm_Description", description},
                                    {"Glm_type", type},
                                    {"Glm_summarize", "N"}});
        ledger::Parameters p;
        p.yearStart = QDate(2026, 1, 1);
        p.retainedEarnings = 3000;
        p.tax1Input = 1300;
        p.tax2Input = 1310;
        // Rates are in thousandths of a percent: 5000 is 5 % and 9975 is 9.975 %.
        p.tax1Rate = 5000;
        p.tax2Rate = 9975;
        ledger::Ledger(m_install->companyFolder(), {"TESTER", "ws-1"}).setParameters(p);
        // Terms of 30 days and a 2 % discount; the due dates and discounts expected for ACME below
        // derive from these two fields.
        addRow(schemas::sup(), {{"Sup_code", "ACME"},
                                {"Sup_name", "Acme Paper"},
                                {"Sup_du_days", 30},
                                {"Sup_pmt_discount", 2.0}});
        // BETA has no terms and no opening balance, so its balance field stays empty until
        // something is posted to it.
        addRow(schemas::sup(), {{"Sup_code", "BETA"}, {"Sup_name", "Beta Rentals"}});
        // The control account and the discount account, in that order. They are stored before any
        // case runs, because the postings below are expected on them.
        payables()->setAccounts({2000, 4200});
    }

    std::unique_ptr<ledger::Payables> payables()
    {
        // A new object on the same company folder for each call. The caller owns it, and what it
        // posts reaches the windows through the tables.
        return std::make_unique<ledger::Payables>(m_install->companyFolder(),
                                                  ledger::Poster{"TESTER", "ws-1"});
    }

    // Every row of a table of company 1, the named fields joined by blanks.
    QStringList tableRows(const platform::TableSchema &schema, const QStringList &fields,
                          const QString &index = {})
    {
        platform::Table t;
        t.setDatabaseName(m_install->companyFolder());
        schemas::declare(t, schema);
        t.setReadOnly(true);
        t.open();
        if (!index.isEmpty())
            t.setIndexName(index);
        QStringList out;
        for (t.first(); !t.eof(); t.next()) {
            QStringList values;
            // An empty field still takes its place in the join, so a supplier without a balance
            // reads "BETA " with a trailing blank. Amounts come without closing zeros: 11.50 reads
            // as 11.5.
            for (const QString &f : fields)
                values << t.fieldByName(f).asString();
            out << values.join(u' ');
        }
        return out;
    }

    QStringList lines()
    {
        // The ledger lines as entry number, account and amount. Debits are positive and credits
        // negative, so the amounts of one entry add up to zero.
        return tableRows(schemas::gllin(), {"Gllin_entry", "Gllin_account", "Gllin_amount"});
    }

    // ACME: an invoice of Jan 2, a credit note of Feb 20 and a part payment of Mar 1; BETA:
    // an invoice of Apr 10. No taxes.
    void postHistory()
    {
        // The order of posting matters, as documents are numbered in sequence: the ACME invoice is
        // 1, the credit note 2, the payment 3 and the BETA invoice 4. ACME is left owing 500.00 -
        // 50.00 - 200.00 = 250.00.
        auto p = payables();
        // Amounts are in cents and positive for both kinds; the kind decides the sign, so the
        // credit note of 5000 shows as -50.00.
        auto buy = [&](const char *supplier, QDate date, ledger::Cents cents,
                       ledger::DocumentKind kind = ledger::DocumentKind::Invoice) {
            ledger::Purchase purchase;
            purchase.supplier = QString::fromLatin1(supplier);
            purchase.date = date;
            purchase.kind = kind;
            // The month makes the reference predictable: R1 for the January invoice, R2 for the
            // February credit note.
            purchase.reference = QStringLiteral("R%1").arg(date.month());
            purchase.lines = {{5000, cents, QStringLiteral("Goods"), false, false}};
            p->post(purchase);
        };
        buy("ACME", QDate(2026, 1, 2), 50000);
        buy("ACME", QDate(2026, 2, 20), 5000, ledger::DocumentKind::CreditNote);
        ledger::PayablePayment pay;
        pay.supplier = QStringLiteral("ACME");
        pay.date = QDate(2026, 3, 1);
        pay.bank = 1020;
        pay.amount = 20000;
        // Item 1, 200.00 applied, no discount: the invoice stays open at 300.00. The number is
        // that of the first purchase above.
        pay.applications = {{1, 20000, 0}};
        p->pay(pay);
        buy("BETA", QDate(2026, 4, 10), 7525);
    }

private slots:
    // An invoice typed in: the taxes and terms shown as lines are added, then posted with Alt+P.
    void purchaseFromTheKeyboard()
    {
        QStringList shown;
        QString focusAfterLine;
        QStringList messages;
        run("ap04", [&](QDialog &d) {
            d.show();
            // Keys are sent to the widget with the focus, and there is none until the window is
            // active.
            QVERIFY(QTest::qWaitForWindowActive(&d));
            choose(d, "Supplier", "ACME");
            type(d, "Reference", "F-100");
            choose(d, "LineAccount", "5000");
            QTest::keyClick(focused(), Qt::Key_Tab);
            QTest::keyClicks(focused(), "Paper");
            QTest::keyClick(focused(), Qt::Key_Tab);
            QTest::keyClicks(focused(), "100.00");
            // Return in the amount field adds the line and must take the user back to the account
            // box, ready for the next one; the name is kept for the check after the run.
            QTest::keyClick(focused(), Qt::Key_Return);
            focusAfterLine = copied(focused()->objectName());
            // A pause, as a user makes between lines: the box searches anew.
            QTest::qWait(QApplication::keyboardInputInterval() + 100);
            QTest::keyClicks(focused(), "5100");
            // Two Tabs in a row pass over the line's text to reach the amount.
            QTest::keyClick(focused(), Qt::Key_Tab);
            QTest::keyClick(focused(), Qt::Key_Tab);
            QTest::keyClicks(focused(), "19.99");
            // The second tax off for this line: Tab to its box, Space, back to the amount.
            QTest::keyClick(focused(), Qt::Key_Tab);
            QTest::keyClick(focused(), Qt::Key_Tab);
            QCOMPARE(focused()->objectName(), QStringLiteral("LineTax2"));
            QTest::keyClick(focused(), Qt::Key_Space);
            // Tax boxes are ticked by default, so one Space clears this one; the check makes sure
            // it did not go the other way.
            QVERIFY(!d.findChild<QCheckBox *>("LineTax2")->isChecked());
            // Back over the first tax box to the amount, where Return adds the line.
            QTest::keyClick(focused(), Qt::Key_Backtab);
            QTest::keyClick(focused(), Qt::Key_Backtab);
            QTest::keyClick(focused(), Qt::Key_Return);
            // Read before posting, since a posted document is cleared from the window.
            for (const char *name : {"Net", "Tax1", "Tax2", "Total", "Due", "Discount"})
                shown << labelText(d, name);
            altKey(d, "Post");
            // Taken before Escape, so the list holds what adding and posting said and nothing from
            // closing.
            messages = m_ui->messages;
            // The window stays open after posting, with its grid emptied for another document.
            QCOMPARE(d.findChild<QTableWidget *>("Lines")->rowCount(), 0);
            QTest::keyClick(focused(), Qt::Key_Escape);
        });
        QCOMPARE(messages, QStringList());
        QCOMPARE(focusAfterLine, QStringLiteral("LineAccount"));
        // 5 % of 119.99 = 6.00, 9.975 % of 100.00 = 9.98, 2 % of 135.97 = 2.72.
        QCOMPARE(shown, (QStringList{"119.99", "6.00", "9.98", "135.97", "14/02/2026", "2.72"}));
        // Nothing is paid yet, so the open amount equals the total. The user is the one signed in
        // to the desktop, not the TESTER of the fixture's own postings.
        QCOMPARE(tableRows(schemas::apdoc(),
                           {"Apdoc_number", "Apdoc_supplier", "Apdoc_kind", "Apdoc_reference",
                            "Apdoc_amount", "Apdoc_open", "Apdoc_due_date", "Apdoc_user"}),
                 QStringList{"1 ACME I F-100 135.97 135.97 2026-02-14 Administrator"});
        QCOMPARE(tableRows(schemas::aplin(),
                           {"Aplin_line", "Aplin_account", "Aplin_amount", "Aplin_tax2"}),
                 (QStringList{"1 5000 100 True", "2 5100 19.99 False"}));
        // One entry carries the whole document: 100 + 19.99 + 6 + 9.98 in debits against 135.97
        // credited to the control account.
        QCOMPARE(lines(), (QStringList{"1 5000 100", "1 5100 19.99", "1 1300 6", "1 1310 9.98",
                                       "1 2000 -135.97"}));
        QCOMPARE(tableRows(schemas::gljrn(), {"Gljrn_journal", "Gljrn_reference"}),
                 QStringList{"AP F-100"});
        QCOMPARE(tableRows(schemas::sup(), {"Sup_code", "Sup_current_bal"}),
                 (QStringList{"ACME 135.97", "BETA "}));
    }

    // A credit note chosen with the arrow key, and what is refused before anything is posted.
    void creditNoteAndRefusals()
    {
        QStringList messages;
        QString total;
        run("ap04", [&](QDialog &d) {
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            choose(d, "Supplier", "BETA");
            // Posting with no lines is the first refusal; the window stays open and the script
            // goes on in it.
            altKey(d, "Post");
            // The second refusal: a negative amount is not a way to enter a credit note, which is
            // chosen by its kind.
            type(d, "LineAmount", "-5");
            QTest::keyClick(focused(), Qt::Key_Return);
            // Holds the two refusals. The list in m_ui is counted again after the run, to show
            // that the valid credit note added no message.
            messages = m_ui->messages;
            auto *kind = d.findChild<QComboBox *>("Kind");
            kind->setFocus();
            // One step down from the default, Invoice, to Credit note.
            QTest::keyClick(kind, Qt::Key_Down);
            choose(d, "LineAccount", "5100");
            // Typed as a positive amount; the kind turns the total to -11.50.
            type(d, "LineAmount", "10.00");
            QTest::keyClick(focused(), Qt::Key_Return);
            total = labelText(d, "Total");
            altKey(d, "Post");
            QTest::keyClick(focused(), Qt::Key_Escape);
        });
        QCOMPARE(messages.size(), 2);
        QCOMPARE(messages[0], QStringLiteral("Add the document's lines first."));
        QCOMPARE(messages[1], QStringLiteral("Type the line's amount before taxes, above zero."));
        QCOMPARE(m_ui->messages.size(), 2);
        // 10.00 + 0.50 + 1.00 (9.975 % is 0.9975)
        QCOMPARE(total, QStringLiteral("-11.50"));
        // A single row, so neither refused attempt left a document behind.
        QCOMPARE(tableRows(schemas::apdoc(), {"Apdoc_kind", "Apdoc_amount", "Apdoc_open"}),
                 QStringList{"C -11.5 -11.5"});
        // The signs of an invoice reversed: expense and taxes are credited, 10 + 0.5 + 1, and the
        // control account is debited with 11.5.
        QCOMPARE(lines(), (QStringList{"1 5100 -10", "1 1300 -0.5", "1 1310 -1", "1 2000 11.5"}));
        QCOMPARE(tableRows(schemas::sup(), {"Sup_code", "Sup_current_bal"}),
                 (QStringList{"ACME ", "BETA -11.5"}));
    }

    // A cheque applied to the item chosen with Space, its discount taken, the amount in words in
    // the session's language.
    void paymentFromTheKeyboard_data()
    {
        // The same payment runs once per language; just the words differ, so the amounts and
        // postings must not depend on it.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("words");
        QTest::newRow("English") << int(platform::Localisation::English)
                                 << QStringLiteral("Ninety-eight and 00/100");
        QTest::newRow("French") << int(platform::Localisation::French)
                                << QStringLiteral("Quatre-vingt-dix-huit et 00/100");
    }
    void paymentFromTheKeyboard()
    {
        QFETCH(int, language);
        QFETCH(QString, words);
        // Set before the window opens, so that its words are formed in this language.
        desktopApp.LinkSection.LanguageId = language;
        {
            // The block ends the life of this object before the window starts work on the same
            // tables.
            auto p = payables();
            for (const QDate date : {QDate(2026, 1, 2), QDate(2026, 1, 10)}) {
                ledger::Purchase purchase;
                purchase.supplier = QStringLiteral("ACME");
                purchase.date = date;
                // Two invoices of 100.00 without taxes, numbered 1 and 2. A 2 % discount on one is
                // 2.00, so a cheque of 98.00 settles exactly one of them.
                purchase.lines = {{5000, 10000, {}, false, false}};
                p->post(purchase);
            }
        }
        QString shownWords, balance, unapplied;
        QStringList applied;
        run("ap05", [&](QDialog &d) {
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            choose(d, "Supplier", "ACME");
            balance = labelText(d, "Balance");
            choose(d, "Bank", "1020");
            type(d, "Reference", "CHQ-7");
            type(d, "Amount", "98.00");
            // Read as soon as the amount is typed, before Return moves the focus to the items.
            shownWords = labelText(d, "Words");
            QTest::keyClick(focused(), Qt::Key_Return);
            QCOMPARE(focused()->objectName(), QStringLiteral("Items"));
            // The newer of the two: the oldest would be paid without a choice.
            QTest::keyClick(focused(), Qt::Key_Down);
            QTest::keyClick(focused(), Qt::Key_Space);
            auto *items = d.findChild<QTableWidget *>("Items");
            // The eighth column holds what the payment clears on each item, discount included:
            // 100.00 for the chosen one, though the cheque is for 98.00.
            for (int r = 0; r < items->rowCount(); ++r)
                applied << copied(items->item(r, 7)->text());
            unapplied = labelText(d, "Unapplied");
            altKey(d, "Post");
            QTest::keyClick(focused(), Qt::Key_Escape);
        });
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(balance, QStringLiteral("200.00"));
        QCOMPARE(shownWords, words);
        QCOMPARE(applied, (QStringList{"0.00", "100.00"}));
        QCOMPARE(unapplied, QStringLiteral("0.00"));
        // Payment 3 on item 2, with the 98 paid and the 2 of discount kept apart.
        QCOMPARE(tableRows(schemas::apapp(),
                           {"Apapp_payment", "Apapp_item", "Apapp_amount", "Apapp_discount"}),
                 QStringList{"3 2 98 2"});
        // Item 1 keeps its full 100 open, while item 2 and the payment are both at zero. The
        // payment method is filled on the payment alone, hence the trailing blanks on the
        // invoices.
        QCOMPARE(tableRows(schemas::apdoc(), {"Apdoc_number", "Apdoc_open", "Apdoc_method"}),
                 (QStringList{"1 100 ", "2 0 ", "3 0 C"}));
        // Skips the four lines of the two invoices, two for each. The payment debits the control
        // account with 100 and credits the bank with 98 and the discounts with 2.
        QCOMPARE(lines().mid(4), (QStringList{"3 2000 100", "3 1020 -98", "3 4200 -2"}));
        QCOMPARE(tableRows(schemas::sup(), {"Sup_code", "Sup_current_bal"}),
                 (QStringList{"ACME 100", "BETA "}));
    }

    // The aging at a date the user types: by days since each document's date, the total agreeing
    // with the control account; an entry posted to the control account by hand shows as the
    // difference.
    void agingAtADate()
    {
        postHistory();
        // Runs the aging once for the given date and returns its rows. The answer to the date
        // window is queued first, because listRows then opens the option that asks for it.
        auto aged = [&](const QString &at) {
            m_ui->queueDialog({"ap06", QDialog::Accepted, [at](QDialog &d) {
                                   auto *edit = d.findChild<QDateEdit *>("At");
                                   edit->setFocus();
                                   // Typing must start in the day section, or the digits would
                                   // land in whichever section was current.
                                   edit->setSelectedSection(QDateTimeEdit::DaySection);
                                   // Each full section moves on to the next.
                                   QTest::keyClicks(edit, QString(at).remove(u'/'));
                               }});
            return listRows(*m_ui, "ap06", "ap06");
        };
        // At April 30: 118, 69 and 60 days for ACME; 20 days for BETA.
        QCOMPARE(aged("30/04/2026"),
                 (QList<QStringList>{
                     {"ACME", "Acme Paper", "0.00", "0.00", "-50.00", "300.00", "250.00"},
                     {"BETA", "Beta Rentals", "75.25", "0.00", "0.00", "0.00", "75.25"},
                     {"", "Total", "75.25", "0.00", "-50.00", "300.00", "325.25"},
                     {"", "Payable control account", "", "", "", "", "325.25"},
                     {"", "Difference", "", "", "", "", "0.00"}}));
        // At March 31 BETA's invoice is not yet there.
        const QList<QStringList> march = aged("31/03/2026");
        // One supplier, then the total, the control account and the difference. A supplier with
        // nothing at the date gets no row.
        QCOMPARE(march.size(), 4);
        // The same items sit one column earlier than in April: the invoice is now 88 days old and
        // the credit note 39.
        QCOMPARE(march[1],
                 (QStringList{"", "Total", "0.00", "-50.00", "300.00", "0.00", "250.00"}));
        QCOMPARE(march[3].last(), QStringLiteral("0.00"));
        // Posted straight to the ledger, past the payables, so the control account moves while the
        // suppliers' items stay as they were. Its date falls before 30 April and so counts in the
        // list asked for next.
        ledger::Entry e;
        e.date = QDate(2026, 4, 2);
        e.reference = QStringLiteral("ADJ");
        e.lines = {ledger::debit(2000, 1000), ledger::credit(1020, 1000)};
        ledger::Ledger(m_install->companyFolder(), {"TESTER", "ws-1"}).post(e);
        const QList<QStringList> after = aged("30/04/2026");
        // The debit of 10.00 lowers the control account from 325.25 to 315.25, and the items still
        // total 325.25, so the difference is 10.00.
        QCOMPARE(after[3].last(), QStringLiteral("315.25"));
        QCOMPARE(after[4].last(), QStringLiteral("10.00"));
        QCOMPARE(m_ui->messages, QStringList());
    }

    // A supplier's open items; an item's lines and the payments applied to it as the arrow keys
    // move to it, and the open items printed.
    void displayOfSuppliers()
    {
        postHistory();
        QStringList items, invoiceDetails, creditDetails;
        QString balance;
        QList<QStringList> printed;
        QStringList totals;
        // Joins each row with bars. A cell without an item gives an empty text, so the later
        // columns keep their places.
        auto cells = [](QTableWidget *t) {
            QStringList out;
            for (int r = 0; r < t->rowCount(); ++r) {
                QStringList row;
                for (int c = 0; c < t->columnCount(); ++c)
                    row << (t->item(r, c) ? copied(t->item(r, c)->text()) : QString());
                out << row.join(u'|');
            }
            return out;
        };
        run("ap03", [&](QDialog &d) {
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            choose(d, "Supplier", "ACME");
            balance = labelText(d, "Balance");
            auto *grid = d.findChild<QTableWidget *>("Items");
            items = cells(grid);
            grid->setFocus();
            // Read before any arrow key: the first item's details must already be there.
            invoiceDetails = cells(d.findChild<QTableWidget *>("Details"));
            QTest::keyClick(grid, Qt::Key_Down);
            creditDetails = cells(d.findChild<QTableWidget *>("Details"));
            // Queued before Print is pressed, because the list opens inside the running window and
            // needs its answer at once. It bears the same option name as that window.
            m_ui->queueDialog({"ap03", QDialog::Rejected, [&](QDialog &l) {
                                   auto *list = dynamic_cast<toolkit::PrintedList *>(&l);
                                   QVERIFY(list);
                                   // The texts are copied cell by cell, because the list and its
                                   // module are gone by the time they are compared.
                                   for (const QStringList &row : list->rows()) {
                                       QStringList copy;
                                       for (const QString &c : row)
                                           copy << copied(c);
                                       printed << copy;
                                   }
                                   for (const QString &c : list->totalsLine())
                                       totals << copied(c);
                               }});
            altKey(d, "Print");
            QTest::keyClick(focused(), Qt::Key_Escape);
        });
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(balance, QStringLiteral("250.00"));
        // The invoice is due 30 days after 2 January and stays open at 500.00 - 200.00 = 300.00.
        // The credit note has no due date.
        QCOMPARE(items, (QStringList{"1|Invoice|02/01/2026|01/02/2026|R1|500.00|300.00",
                                     "2|Credit note|20/02/2026||R2|-50.00|-50.00"}));
        // The document's own line comes first, then payment 3 with the 200.00 applied and a
        // discount of 0.00.
        QCOMPARE(invoiceDetails,
                 (QStringList{"Line 1|5000||500.00||Goods", "Payment 3||01/03/2026|200.00|0.00|"}));
        // The line keeps the amount as entered, 50.00, although the item itself shows -50.00.
        QCOMPARE(creditDetails, QStringList{"Line 1|5000||50.00||Goods"});
        QCOMPARE(printed.size(), 2);
        QCOMPARE(printed[1][0], QStringLiteral("2"));
        // The total is that of the open amounts, 300.00 - 50.00, and agrees with the balance shown
        // in the window.
        QCOMPARE(totals.last(), QStringLiteral("250.00"));
    }

    // Tab walks every field in reading order, once, to the last button;
    // Escape closes; the window fits a screen of 800 by 600.
    void tabOrder_data()
    {
        // The path lists object names in the order Tab should reach them, so a field added to or
        // moved in one of these windows needs its row changed too.
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("path");
        QTest::newRow("ap04") << "ap04"
                              << QStringList{"Supplier",    "Kind",        "Date",     "Reference",
                                             "Description", "LineAccount", "LineText", "LineAmount",
                                             "LineTax1",    "LineTax2",    "AddLine",  "Lines",
                                             "Post",        "Close"};
        QTest::newRow("ap05") << "ap05"
                              << QStringList{"Supplier", "Method", "Bank", "Date", "Reference",
                                             "Amount",   "Items",  "Post", "Close"};
        QTest::newRow("ap03") << "ap03"
                              << QStringList{"Supplier", "Items", "Details", "Print", "Close"};
    }
    void tabOrder()
    {
        QFETCH(QString, option);
        QStringList walked;
        bool closed = false;
        bool fits = false;
        run(option, [&](QDialog &d) {
            d.show();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            d.findChild<QComboBox *>("Supplier")->setFocus();
            // A date's day, month and year are one field.
            for (int i = 0; i < 40 && walked.size() < 20; ++i) {
                const QString name = copied(focused()->objectName());
                // Just repeats in a row are dropped. A field reached again later is recorded a
                // second time and makes the comparison fail.
                if (walked.isEmpty() || walked.last() != name)
                    walked << name;
                if (name == QLatin1String("Close"))
                    break;
                QTest::keyClick(focused(), Qt::Key_Tab);
            }
            // The minimum hint is checked besides the size, since a window can be small enough now
            // while its contents ask for more room than the screen has.
            fits = d.width() <= 800 && d.height() <= 600 && d.minimumSizeHint().width() <= 800 &&
                   d.minimumSizeHint().height() <= 600;
            QTest::keyClick(focused(), Qt::Key_Escape);
            // Read here while the window still exists; Escape must both hide it and count as a
            // cancel.
            closed = !d.isVisible() && d.result() == QDialog::Rejected;
        });
        // Compared after the run: a failing check inside the script would leave the lambda early
        // and skip the Escape that closes the window.
        QTEST(walked, "path");
        QVERIFY(closed);
        QVERIFY(fits);
    }
};

TESS_TEST_MAIN(TestPayablesOptions)
#include "tst_payables.moc"
