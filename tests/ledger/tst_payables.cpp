/*
 * Checks supplier bookkeeping from three sides: pure calculations fed from data tables, postings
 * to real books on disk, and two processes writing to the same books at once. The tests that need
 * books build their own, post purchases or payments through them, and then read the tables back
 * with SQL, so a result is judged by what was stored and not by what the posting object reports.
 * The expected figures are whole cents worked out by hand, with debits positive and credits
 * negative. The executable also serves as its own second workstation: started with the right
 * arguments it makes payments instead of running tests.
 */
#include "LedgerFixture.h"
#include "TestMain.h"

#include "data/PayableSchemas.h"
#include "ledger/AmountInWords.h"
#include "ledger/Payables.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

using ledger::Cents;
using ledger::DocumentKind;
using ledger::OpenItem;
using ledger::Purchase;
using ledger::PurchaseLine;
using ledgerfixture::Account;
using ledgerfixture::Company;

// QtTest carries column values through QMetaType, and totals_data has a column of this list type.
// The macro must stand at global scope, so it cannot move into the unnamed namespace below.
Q_DECLARE_METATYPE(QList<PurchaseLine>)

namespace {

const QList<Account> &payablesChart()
{
    // The type words are deliberately usable in either language here: "Actif" stands beside
    // "Asset" and the French word for expense beside "Expense". The accented letter is written as
    // its two UTF-8 bytes. A hex escape runs on through any hex digit that follows, so a letter
    // from a to f right after it would need a split literal.
    static const QList<Account> chart{{1000, "Bank", "Asset"},
                                      {1300, "TPS a recevoir", "Actif"},
                                      {1310, "TVQ a recevoir", "Actif"},
                                      {1500, "Equipment", "Asset"},
                                      {2000, "Accounts payable", "Liability"},
                                      {3100, "Retained earnings", "Capital"},
                                      {4200, "Discounts earned", "Revenue"},
                                      {5000, "Purchases", "Expense"},
                                      {5100, "Loyer", "D\xC3\xA9pense"}};
    return chart;
}

// A company with the chart above, 5 % and 9.975 % taxes, and three suppliers.
struct Books
{
    // Sets up everything a posting needs in one fixed order: the company folder, the tax
    // parameters, the supplier table, and last the Payables object that works on that folder.
    Books() : c(QDate(2026, 1, 1), 12, payablesChart())
    {
        // The parameters are read, changed and written back whole, so the ones not named here keep
        // the values the company was created with.
        ledger::Parameters p = c.ledger->parameters();
        p.tax1Input = 1300;
        p.tax2Input = 1310;
        // Rates are in thousandths of a percent: 5000 is 5 % and 9975 is 9.975 %, which a whole
        // number of percent or of hundredths could not hold.
        p.tax1Rate = 5000;
        p.tax2Rate = 9975;
        c.ledger->setParameters(p);
        platform::Table::createTable(c.path(), schemas::sup());
        platform::Table sup;
        sup.setDatabaseName(c.path());
        schemas::declare(sup, schemas::sup());
        sup.open();
        // The terms differ so that each path is reached: ACME has 30 days and a 2 % discount, BETA
        // owes on the day of the document with no discount, and GAMMA has 45 days with a
        // fractional rate.
        const struct
        {
            const char *code;
            int days;
            double discount;
        } suppliers[] = {{"ACME", 30, 2.0}, {"BETA", 0, 0.0}, {"GAMMA", 45, 1.5}};
        for (const auto &s : suppliers) {
            sup.append();
            sup.fieldByName(QStringLiteral("Sup_code")).setValue(QString::fromLatin1(s.code));
            sup.fieldByName(QStringLiteral("Sup_name"))
                .setValue(QString::fromLatin1(s.code) + QStringLiteral(" Ltd"));
            sup.fieldByName(QStringLiteral("Sup_du_days")).setValue(s.days);
            sup.fieldByName(QStringLiteral("Sup_pmt_discount")).setValue(s.discount);
            sup.post();
        }
        payables = std::make_unique<ledger::Payables>(
            c.path(), ledger::Poster{QStringLiteral("TESTER"), QStringLiteral("ws-1")});
        // 2000 is the control account that carries what is owed to suppliers; 4200 receives the
        // discounts taken on payments. The expected entry lines and the aging tests depend on
        // these two numbers.
        payables->setAccounts({2000, 4200});
    }

    // Reads the running balance kept on the supplier's row. An unknown supplier gives no row, and
    // the chained value(0) calls then turn into 0 rather than a failure, so a misspelt code looks
    // like a settled account.
    Cents balance(const QString &supplier) const
    {
        return ledger::centsFromStored(
            c.sql(QStringLiteral("sup.db"),
                  QStringLiteral("SELECT sup_current_bal FROM sup WHERE sup_code = ?"), {supplier})
                .value(0)
                .value(0)
                .toDouble());
    }
    // Adds up what is still open on the supplier's documents, the independent figure that
    // balance() must match. Each amount is turned into cents before it is added, so errors of
    // binary fractions cannot pile up in the sum.
    Cents openSum(const QString &supplier) const
    {
        Cents sum = 0;
        for (const QVariantList &row :
             c.sql(QStringLiteral("apdoc.db"),
                   QStringLiteral("SELECT apdoc_open FROM apdoc WHERE apdoc_supplier = ?"),
                   {supplier}))
            sum += ledger::centsFromStored(row.value(0).toDouble());
        return sum;
    }
    // Account and cents of every posted line of one entry, in line order.
    QStringList entryLines(qint32 entry) const
    {
        // Each line becomes text such as "2000 -13597", account then cents, so that a whole entry
        // can be compared in one step. The ORDER BY matters because the tests compare the lines in
        // sequence.
        QStringList out;
        for (const QVariantList &row :
             c.sql(QStringLiteral("gllin.db"),
                   QStringLiteral("SELECT gllin_account, gllin_amount FROM gllin WHERE "
                                  "gllin_entry = ? ORDER BY gllin_line"),
                   {entry}))
            out << QStringLiteral("%1 %2")
                       .arg(row[0].toLongLong())
                       .arg(ledger::centsFromStored(row[1].toDouble()));
        return out;
    }
    // Finds the ledger entry behind a document number. Payments are looked up the same way as
    // invoices, since both are rows of apdoc. An unknown number gives 0.
    qint32 entryOf(qint32 document) const
    {
        return c
            .sql(QStringLiteral("apdoc.db"),
                 QStringLiteral("SELECT apdoc_entry FROM apdoc WHERE apdoc_number = ?"), {document})
            .value(0)
            .value(0)
            .toInt();
    }

    // Declared before payables on purpose: members are built in this order and destroyed in
    // reverse, so the folder exists before Payables is given its path and outlives it.
    Company c;
    std::unique_ptr<ledger::Payables> payables;
};

// Builds a purchase with amounts given as positive cents, for a credit note too; the kind alone
// turns the signs around when it is posted. The reference is the same on every document, so the
// tests also rely on a repeated reference being accepted.
Purchase purchase(const char *supplier, QDate date, const QList<PurchaseLine> &lines,
                  DocumentKind kind = DocumentKind::Invoice)
{
    Purchase p;
    p.supplier = QString::fromLatin1(supplier);
    p.date = date;
    p.kind = kind;
    p.reference = QStringLiteral("F-1");
    p.lines = lines;
    return p;
}

// Builds a payment from bank account 1000. With no applications given, pay() itself spreads the
// amount over the open items, as postAndPay shows; the refusal tests name the item to force a
// particular application.
ledger::PayablePayment payment(const char *supplier, QDate date, Cents amount,
                               const QList<ledger::PayableApplication> &applications = {})
{
    ledger::PayablePayment p;
    p.supplier = QString::fromLatin1(supplier);
    p.date = date;
    p.bank = 1000;
    p.amount = amount;
    p.reference = QStringLiteral("CHQ");
    p.applications = applications;
    return p;
}

// A child process: pays `count` times one dollar to a supplier, as a second workstation.
int payFromChild(const QString &folder, const QString &supplier, int count)
{
    // The exit code is what the parent checks, so a failure has to become 1 here. The first
    // exception ends the loop and the remaining payments are not made; its message goes to the
    // error output, which the parent forwards.
    try {
        ledger::Payables payables(folder, {QStringLiteral("CHILD"), QStringLiteral("ws-2")});
        for (int i = 0; i < count; ++i) {
            ledger::PayablePayment p;
            p.supplier = supplier;
            p.date = QDate(2026, 2, 1);
            p.bank = 1000;
            p.amount = 100;
            payables.pay(p);
        }
        return 0;
    } catch (const std::exception &e) {
        qWarning("%s", e.what());
        return 1;
    }
}

} // namespace

// QtTest runs the private slots as tests, and calls a slot ending in _data first to fill the table
// for the slot of the same name. No test leaves state behind for another, so they can be run
// singly or moved.
class TestPayables : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls this before the tests and runs none of them if it fails.
    void initTestCase() { TESS_REQUIRE_BACKEND(); }

    void amountInWords_data()
    {
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        // Taking cents as a qint64 parameter gives each value the exact type of its column, which
        // QtTest insists on, even where a row passes a plain int such as 2100.
        auto row = [](const char *name, qint64 cents, const char *en, const char *fr) {
            QTest::newRow(name) << cents << QString::fromUtf8(en) << QString::fromUtf8(fr);
        };
        row("0.01", 1, "Zero and 01/100", "Z\xC3\xA9ro et 01/100");
        row("1", 100, "One and 00/100", "Un et 00/100");
        // French joins with "et" in 21 and 71 but not in 81 or 91, so these four rows need
        // separate treatment and cannot be replaced by one another.
        row("21", 2100, "Twenty-one and 00/100", "Vingt et un et 00/100");
        row("71", 7100, "Seventy-one and 00/100", "Soixante et onze et 00/100");
        row("80", 8000, "Eighty and 00/100", "Quatre-vingts et 00/100");
        row("81", 8100, "Eighty-one and 00/100", "Quatre-vingt-un et 00/100");
        row("91", 9100, "Ninety-one and 00/100", "Quatre-vingt-onze et 00/100");
        row("100", 10000, "One hundred and 00/100", "Cent et 00/100");
        row("101", 10100, "One hundred one and 00/100", "Cent un et 00/100");
        // "Cent" takes an s when multiplied and last, as in 200, and loses it when another number
        // follows, as in 280. "Quatre-vingts" behaves alike.
        row("200", 20000, "Two hundred and 00/100", "Deux cents et 00/100");
        row("280.50", 28050, "Two hundred eighty and 50/100", "Deux cent quatre-vingts et 50/100");
        row("1,000", 100000, "One thousand and 00/100", "Mille et 00/100");
        // "Mille" is a number, so "quatre-vingt" loses its s before it and a single thousand is
        // "Mille" without "un". "Million" is a noun: it takes "Un", its own plural, and leaves the
        // s of "quatre-vingts" in place, as the row for 80,000,000 shows.
        row("80,000", 8000000, "Eighty thousand and 00/100", "Quatre-vingt mille et 00/100");
        row("200,001", 20000100, "Two hundred thousand one and 00/100",
            "Deux cent mille un et 00/100");
        row("1,000,000", 100000000, "One million and 00/100", "Un million et 00/100");
        row("80,000,000", 8000000000LL, "Eighty million and 00/100",
            "Quatre-vingts millions et 00/100");
        // The amount in cents is far above what 32 bits hold, so the row also guards the width of
        // the arithmetic.
        row("999,999,999.99", 99999999999LL,
            "Nine hundred ninety-nine million nine hundred ninety-nine thousand nine hundred "
            "ninety-nine and 99/100",
            "Neuf cent quatre-vingt-dix-neuf millions neuf cent quatre-vingt-dix-neuf mille neuf "
            "cent quatre-vingt-dix-neuf et 99/100");
    }
    void amountInWords()
    {
        QFETCH(qint64, cents);
        QFETCH(QString, english);
        QFETCH(QString, french);
        QCOMPARE(ledger::amountInWords(cents, ledger::WordsLanguage::English), english);
        QCOMPARE(ledger::amountInWords(cents, ledger::WordsLanguage::French), french);
    }

    // Each tax rounded once on the document's taxable lines; the due date and discount from
    // the supplier's terms.
    void totals_data()
    {
        QTest::addColumn<QList<PurchaseLine>>("lines");
        QTest::addColumn<int>("days");
        QTest::addColumn<double>("discount");
        // The rows write these values with an LL suffix because QtTest checks the type of every
        // value against its column, and a plain int would not match qint64.
        QTest::addColumn<qint64>("tax1");
        QTest::addColumn<qint64>("tax2");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<qint64>("discountCents");
        QTest::addColumn<QDate>("due");
        const QDate d(2026, 1, 15);
        // 5 % of 119.99 = 5.9995; 9.975 % of 100.00 = 9.975; 2 % of 135.97 = 2.7194.
        QTest::newRow("both taxes, one line without the second")
            << QList<PurchaseLine>{{5000, 10000, {}, true, true}, {5100, 1999, {}, true, false}}
            << 30 << 2.0 << 600LL << 998LL << 13597LL << 272LL << QDate(2026, 2, 14);
        // Per line 0.005 would round to 0.01 twice; once on the document it is 0.01.
        QTest::newRow("rounded once per document")
            << QList<PurchaseLine>{{5000, 10, {}, true, false}, {5000, 10, {}, true, false}} << 0
            << 0.0 << 1LL << 0LL << 21LL << 0LL << d;
        // With no tax the discount is plain: 2.5 % of 2500.00 is 62.50. The due date is January 15
        // plus 10 days.
        QTest::newRow("untaxed") << QList<PurchaseLine>{{1500, 250000, {}, false, false}} << 10
                                 << 2.5 << 0LL << 0LL << 250000LL << 6250LL << QDate(2026, 1, 25);
        // 100.00 + 5.00 + 9.98 = 114.98, of which 1.5 % is 1.7247.
        QTest::newRow("fractional discount")
            << QList<PurchaseLine>{{5000, 10000, {}, true, true}} << 45 << 1.5 << 500LL << 998LL
            << 11498LL << 172LL << QDate(2026, 3, 1);
    }
    void totals()
    {
        QFETCH(QList<PurchaseLine>, lines);
        QFETCH(int, days);
        QFETCH(double, discount);
        const ledger::PurchaseTotals t =
            ledger::purchaseTotals(lines, 5000, 9975, QDate(2026, 1, 15), days, discount);
        // The casts make the type equal to the column's, since QTEST compares only values of the
        // same type.
        QTEST(qint64(t.tax1), "tax1");
        QTEST(qint64(t.tax2), "tax2");
        QTEST(qint64(t.total), "total");
        QTEST(qint64(t.discount), "discountCents");
        QTEST(t.due, "due");
    }

    // Credits first, then the oldest items; a discount only on an item paid in full by its due
    // date; what the items do not need comes back off the credits.
    void applyOldestFirst_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("expected"); // item:amount:discount ...
        // 128.00 and the credit of 20.00 give 148.00. Item 1 takes 98.00 and item 2 takes 49.00,
        // which leaves 1.00, so only 19.00 of the credit is used.
        QTest::newRow("everything, discounts open")
            << 12800LL << QDate(2026, 2, 1) << QStringLiteral("3:-1900:0 1:9800:200 2:4900:100");
        // After February 9 no discount is left: 50.00 plus the 20.00 credit all goes to item 1 as
        // a part payment.
        QTest::newRow("after the due dates, part of the oldest")
            << 5000LL << QDate(2026, 2, 20) << QStringLiteral("3:-2000:0 1:7000:0");
        // 79.00 plus 20.00 is 99.00. Item 1 is settled by 98.00 and its 2.00 discount, and the
        // last 1.00 starts on item 2, which earns no discount as it stays partly open.
        QTest::newRow("the discount settles the oldest")
            << 7900LL << QDate(2026, 2, 1) << QStringLiteral("3:-2000:0 1:9800:200 2:100:0");
        // 77.00 plus 20.00 is 97.00, one dollar short of the 98.00 that would settle item 1, so
        // the whole sum is applied without a discount.
        QTest::newRow("too little for a discount")
            << 7700LL << QDate(2026, 2, 1) << QStringLiteral("3:-2000:0 1:9700:0");
        // The credit note stays open; 53.00 of the payment stays open in cash.
        QTest::newRow("more than is owed")
            << 20000LL << QDate(2026, 2, 1) << QStringLiteral("1:9800:200 2:4900:100");
    }
    void applyOldestFirst()
    {
        QFETCH(qint64, amount);
        QFETCH(QDate, date);
        // The newer invoice is listed before the older one, so the expected order can only come
        // from the dates and not from the order of the list or chance.
        const QList<OpenItem> items{
            {2, DocumentKind::Invoice, {}, QDate(2026, 1, 10), QDate(2026, 2, 9), 5000, 5000, 100},
            {1, DocumentKind::Invoice, {}, QDate(2026, 1, 5), QDate(2026, 2, 4), 10000, 10000, 200},
            {3, DocumentKind::CreditNote, {}, QDate(2026, 1, 7), {}, -2000, -2000, 0}};
        QStringList got;
        for (const ledger::PayableApplication &a : ledger::applyOldestFirst(items, amount, date))
            got << QStringLiteral("%1:%2:%3").arg(a.item).arg(a.amount).arg(a.discount);
        QTEST(got.join(u' '), "expected");
    }

    // An invoice, a credit note and a payment with its discount: the entries, the balance and
    // the open items, against figures worked by hand.
    void postAndPay()
    {
        Books b;
        const qint32 invoice = b.payables->post(purchase(
            "ACME", QDate(2026, 1, 15),
            {{5000, 10000, QStringLiteral("Paper"), true, true}, {5100, 1999, {}, true, false}}));
        // The lines of the purchase come first, then the first tax, the second tax and the
        // supplier's account. The debits 10000 + 1999 + 600 + 998 add up to the credit of 13597.
        QCOMPARE(b.entryLines(b.entryOf(invoice)),
                 (QStringList{"5000 10000", "5100 1999", "1300 600", "1310 998", "2000 -13597"}));
        QCOMPARE(b.balance(QStringLiteral("ACME")), 13597);
        const qint32 credit = b.payables->post(purchase(
            "ACME", QDate(2026, 1, 20), {{5000, 1000, {}, true, true}}, DocumentKind::CreditNote));
        // 10.00, 0.50 and 0.9975 = 1.00
        QCOMPARE(b.entryLines(b.entryOf(credit)),
                 (QStringList{"5000 -1000", "1300 -50", "1310 -100", "2000 1150"}));
        QCOMPARE(b.balance(QStringLiteral("ACME")), 12447);
        // 135.97 - 11.50 - 2.72 discount = 121.75 settles both.
        const qint32 paid = b.payables->pay(payment("ACME", QDate(2026, 2, 10), 12175));
        // February 10 is within the 30 days that end on February 14, so the discount counts. The
        // debit to 2000 is the cash and the discount together, 12175 + 272 = 12447, which is
        // exactly the balance before the payment.
        QCOMPARE(b.entryLines(b.entryOf(paid)),
                 (QStringList{"2000 12447", "1000 -12175", "4200 -272"}));
        QCOMPARE(b.balance(QStringLiteral("ACME")), 0);
        QVERIFY(b.payables->openItems(QStringLiteral("ACME")).isEmpty());
        // The invoice read back must show who paid it: one application, dated by the payment and
        // carrying the discount, while the credit note's share is not listed as a second one.
        const ledger::PayableDocument doc = b.payables->document(invoice);
        QCOMPARE(doc.lines.size(), 2);
        QCOMPARE(doc.applications.size(), 1);
        QCOMPARE(doc.applications[0].payment, paid);
        QCOMPARE(doc.applications[0].discount, 272);
        QCOMPARE(doc.applications[0].date, QDate(2026, 2, 10));
        QVERIFY(b.c.ledger->check().isEmpty());
    }

    // A refused document leaves nothing behind: no entry, no document, no balance moved.
    void refusals_data()
    {
        QTest::addColumn<int>("which");
        QTest::newRow("unknown supplier") << 0;
        QTest::newRow("account not in the chart") << 1;
        QTest::newRow("closed year") << 2;
        QTest::newRow("more than is open") << 3;
        QTest::newRow("discount after the due date") << 4;
    }
    void refusals()
    {
        QFETCH(int, which);
        Books b;
        const qint32 invoice =
            b.payables->post(purchase("ACME", QDate(2026, 1, 15), {{5000, 10000, {}, true, true}}));
        // Counted after the one valid invoice, so whatever the refused call adds would show as a
        // difference from here.
        const qint64 lines = b.c.count(QStringLiteral("gllin.db"));
        const qint64 docs = b.c.count(QStringLiteral("apdoc.db"));
        const Cents before = b.balance(QStringLiteral("ACME"));
        switch (which) {
        case 0:
            QVERIFY_THROWS_EXCEPTION(ledger::LedgerError,
                                     b.payables->post(purchase("NOBODY", QDate(2026, 1, 15),
                                                               {{5000, 100, {}, true, true}})));
            break;
        case 1:
            QVERIFY_THROWS_EXCEPTION(ledger::LedgerError,
                                     b.payables->post(purchase("ACME", QDate(2026, 1, 15),
                                                               {{5999, 100, {}, true, true}})));
            break;
        // December 31, 2025 is the last day before the company's first fiscal year.
        case 2:
            QVERIFY_THROWS_EXCEPTION(ledger::LedgerError,
                                     b.payables->post(purchase("ACME", QDate(2025, 12, 31),
                                                               {{5000, 100, {}, true, true}})));
            break;
        // The invoice comes to 100.00 + 5.00 + 9.98 = 114.98, so applying 200.00 to it asks for
        // more than is open.
        case 3:
            QVERIFY_THROWS_EXCEPTION(
                ledger::LedgerError,
                b.payables->pay(payment("ACME", QDate(2026, 1, 20), 20000, {{invoice, 20000, 0}})));
            break;
        // The invoice was due on February 14. 110.00 and a discount of 0.01 stay below the 114.98
        // open, so the amount cannot be what causes the refusal.
        case 4:
            QVERIFY_THROWS_EXCEPTION(
                ledger::LedgerError,
                b.payables->pay(payment("ACME", QDate(2026, 3, 1), 11000, {{invoice, 11000, 1}})));
            break;
        }
        QCOMPARE(b.c.count(QStringLiteral("gllin.db")), lines);
        QCOMPARE(b.c.count(QStringLiteral("apdoc.db")), docs);
        QCOMPARE(b.balance(QStringLiteral("ACME")), before);
        // The document number taken before the refusal went back with it.
        QCOMPARE(
            b.payables->post(purchase("ACME", QDate(2026, 1, 16), {{5000, 100, {}, false, false}})),
            invoice + 1);
    }

    // Random purchases, credit notes and payments: the subledger and the ledger agree.
    void randomBooks_data()
    {
        QTest::addColumn<quint32>("seed");
        // Fixed seeds make a failure repeatable, and each row is named after its seed.
        for (quint32 seed : {1u, 7u, 2027u})
            QTest::newRow(qPrintable(QString::number(seed))) << seed;
    }
    void randomBooks()
    {
        QFETCH(quint32, seed);
        Books b;
        QRandomGenerator random(seed);
        const char *const suppliers[] = {"ACME", "BETA", "GAMMA"};
        QDate date(2026, 1, 1);
        for (int step = 0; step < 30; ++step) {
            // Steps of 0 to 3 days keep the dates in order, with several documents possible on one
            // day. Thirty steps reach April 1 at the latest.
            date = date.addDays(random.bounded(4));
            const char *s = suppliers[random.bounded(3)];
            // Out of ten, five are invoices, two are credit notes and three are payments. A
            // payment may exceed what is owed, so money left open in the supplier's favour is
            // covered as well.
            const int what = random.bounded(10);
            if (what < 5) {
                QList<PurchaseLine> lines;
                // The braces matter: values in a braced list are evaluated from left to right, so
                // a seed gives the same purchase with every compiler. Arguments of an ordinary
                // call have no such order.
                for (int i = 0, n = 1 + random.bounded(3); i < n; ++i)
                    lines.append({random.bounded(2) ? 5000 : 1500,
                                  1 + random.bounded(50000),
                                  {},
                                  random.bounded(2) == 0,
                                  random.bounded(3) != 0});
                b.payables->post(purchase(s, date, lines));
            } else if (what < 7) {
                b.payables->post(purchase(s, date,
                                          {{5100, 1 + random.bounded(5000), {}, true, true}},
                                          DocumentKind::CreditNote));
            } else {
                b.payables->pay(payment(s, date, 1 + random.bounded(60000)));
            }
        }
        Cents owed = 0;
        for (const char *s : suppliers) {
            const QString code = QString::fromLatin1(s);
            // The running balance and the open amounts are stored in different tables, so an
            // application that updates one without the other shows up here.
            QCOMPARE(b.balance(code), b.openSum(code));
            owed += b.balance(code);
        }
        // This date is later than any document above, so the aging covers all of them and must
        // agree with today's balances and with the control account.
        const ledger::PayableAging aging = b.payables->aging(QDate(2026, 12, 31));
        QCOMPARE(aging.total.total, owed);
        QCOMPARE(aging.control, owed);
        QCOMPARE(aging.difference, 0);
        QCOMPARE(aging.total.current + aging.total.days31to60 + aging.total.days61to90 +
                     aging.total.over90,
                 owed);
        QVERIFY(b.c.ledger->check().isEmpty());
    }

    // Aging by the document's date at a chosen date, and a difference the control account
    // shows when something else posted to it.
    void aging()
    {
        Books b;
        b.payables->post(purchase("ACME", QDate(2026, 1, 1), {{1500, 10000, {}, false, false}}));
        b.payables->post(purchase("ACME", QDate(2026, 2, 15), {{1500, 2000, {}, false, false}}));
        b.payables->post(purchase("BETA", QDate(2026, 3, 20), {{1500, 300, {}, false, false}}));
        b.payables->post(purchase("BETA", QDate(2026, 4, 30), {{1500, 40, {}, false, false}}));
        ledger::PayableAging a = b.payables->aging(QDate(2026, 4, 15));
        // GAMMA has no documents, so it gets no row; a supplier with nothing owed is left out.
        QCOMPARE(a.rows.size(), 2);
        // 104, 59 and 26 days.
        QCOMPARE(a.rows[0].over90, 10000);
        QCOMPARE(a.rows[0].days31to60, 2000);
        QCOMPARE(a.rows[1].current, 300);
        QCOMPARE(a.total.total, 12300);
        // BETA's 0.40 of April 30 is in neither the aging nor the control account at April 15.
        QCOMPARE(a.control, 12300);
        QCOMPARE(a.difference, 0);
        // Posted straight to the ledger, so the control account falls by 5.00 while no supplier's
        // document changes.
        b.c.ledger->post(ledgerfixture::entry(
            QDate(2026, 4, 1), {ledger::debit(2000, 500), ledger::credit(1000, 500)}));
        a = b.payables->aging(QDate(2026, 5, 31));
        QCOMPARE(a.total.total, 12340);
        // The difference is the aging total less the control account: 12340 - 11840 = 500.
        QCOMPARE(a.difference, 500);
    }

    // Two workstations paying the same supplier at once both succeed, one after the other.
    void twoWorkstations()
    {
        Books b;
        b.payables->post(purchase("BETA", QDate(2026, 1, 15), {{1500, 50000, {}, false, false}}));
        QList<QProcess *> children;
        // Both children are started before either is waited for, otherwise they would run one
        // after the other and never compete for the books.
        for (int i = 0; i < 2; ++i) {
            auto *child = new QProcess(this);
            child->setProcessChannelMode(QProcess::ForwardedChannels);
            // Runs this same executable; main recognises the four arguments and makes 40 payments
            // of 1.00 instead of testing.
            child->start(QCoreApplication::applicationFilePath(),
                         {QStringLiteral("--pay"), b.c.path(), QStringLiteral("BETA"),
                          QStringLiteral("40")});
            children << child;
        }
        for (QProcess *child : children) {
            QVERIFY(child->waitForFinished(120000));
            QCOMPARE(child->exitCode(), 0);
        }
        // Two times 40 payments of 100 cents make 8000. A balance written over by the other
        // process would lose a payment and come out higher.
        QCOMPARE(b.balance(QStringLiteral("BETA")), 50000 - 8000);
        QCOMPARE(b.openSum(QStringLiteral("BETA")), 50000 - 8000);
        // One invoice and 80 payments. The entry count below must be 81 too, since two documents
        // sharing an entry number would make it smaller.
        QCOMPARE(b.c.count(QStringLiteral("apdoc.db")), 81);
        QCOMPARE(b.c.sql(QStringLiteral("apdoc.db"),
                         QStringLiteral("SELECT count(DISTINCT apdoc_entry) FROM apdoc"))
                     .value(0)
                     .value(0)
                     .toInt(),
                 81);
        QVERIFY(b.c.ledger->check().isEmpty());
    }
};

int main(int argc, char **argv)
{
    // Decided before QtTest sees the arguments, because it would reject --pay as an unknown
    // option. The count of 5 includes the program name. A count argument that is not a number
    // becomes 0, which makes no payments and still exits with 0.
    if (argc == 5 && qstrcmp(argv[1], "--pay") == 0) {
        QCoreApplication app(argc, argv);
        return payFromChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                            QByteArray(argv[4]).toInt());
    }
    // The application object must exist before the tests run, as twoWorkstations asks it for the
    // path of the executable.
    QCoreApplication app(argc, argv);
    tesstest::CaughtPerCase<TestPayables> test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_payables.moc"
