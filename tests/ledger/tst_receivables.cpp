// Receivables on real company folders, on disk and (the _pg run) on the server: sales with
// their taxes and terms, receipts applied and returned, and the books they leave, read back
// through SQL.
#include "LedgerFixture.h"
#include "TestMain.h"

#include "ledger/Receivables.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>

using ledger::Cents;
using ledger::DocumentType;
using ledgerfixture::Company;

namespace {

// The small chart with the two accounts receivables need besides: 2300 for the second tax and 5200
// for discounts. It is built once, and the reference stays valid until the program ends.
const QList<ledgerfixture::Account> &receivablesChart()
{
    static const QList<ledgerfixture::Account> chart = [] {
        QList<ledgerfixture::Account> c = ledgerfixture::smallChart();
        c.append({2300, "TVQ a payer", "Passif"});
        c.append({5200, "Discounts allowed", "Expense"});
        return c;
    }();
    return chart;
}

// One client as the tests write it, in field order: {"C1", true, false, 0, 30, 0, false} pays the
// first tax only, has 30 days, no credit limit and needs no purchase order.
struct ClientRow
{
    const char *code;
    bool fed;
    bool pro;
    // With 0 the days count from the document's date, with 1 from the end of its month;
    // dueDates_data() has an example of each.
    int terms;
    int dueDays;
    // The ledger works in cents, so 500 here reads back as 50000.
    int creditLimit; // dollars
    bool poRequired;
};

// A company with the receivables set up: receivable 1200, sales 4000, discounts 5200, taxes
// 5 % into 2200 and 9.975 % into 2300.
class Books
{
public:
    // The order matters: chart and tax parameters first, then the client table and its rows, and
    // the Receivables object last, when what it works on exists.
    explicit Books(const QList<ClientRow> &clients)
        : company(QDate(2026, 1, 1), 12, receivablesChart())
    {
        // Reads the parameters, changes the tax fields and writes them back, so the others keep
        // the values the company was made with.
        ledger::Parameters p = company.ledger->parameters();
        p.tax1Collected = 2200;
        p.tax2Collected = 2300;
        // Rates are in thousandths of a percent: 5000 is 5 %, 9975 is 9.975 %.
        p.tax1Rate = 5000;
        p.tax2Rate = 9975;
        company.ledger->setParameters(p);
        platform::Table::createTable(company.path(), schemas::cli());
        platform::Table cli;
        cli.setDatabaseName(company.path());
        schemas::declare(cli, schemas::cli());
        cli.open();
        for (const ClientRow &c : clients) {
            cli.append();
            auto set = [&](const char *f, const QVariant &v) {
                cli.fieldByName(QString::fromLatin1(f)).setValue(v);
            };
            set("Cli_code", QString::fromLatin1(c.code));
            set("Cli_name", QStringLiteral("Client ") + QString::fromLatin1(c.code));
            set("Cli_tax_fed", c.fed);
            set("Cli_tax_pro", c.pro);
            set("Cli_terms", c.terms);
            set("Cli_du_days", c.dueDays);
            set("Cli_credit_limit", c.creditLimit);
            set("Cli_po_req", c.poRequired);
            set("Cli_current_bal", 0.0);
            cli.post();
        }
        // The table is closed before the Receivables object starts work on the same folder.
        cli.close();
        ar = std::make_unique<ledger::Receivables>(
            company.path(), ledger::Poster{QStringLiteral("TESTER"), QStringLiteral("ws-7")});
        ar->setSettings({1200, 4000, 5200});
    }

    // Posts one document with a line on account 4000 for each amount and returns its number. A
    // credit note takes positive amounts and lowers the balance by them; an adjustment takes its
    // amount with its sign.
    qint32 sell(const char *client, QDate date, const QList<Cents> &amounts,
                DocumentType type = DocumentType::Invoice, const QString &po = {})
    {
        ledger::Sale s;
        s.type = type;
        s.client = QString::fromLatin1(client);
        s.date = date;
        s.po = po;
        for (Cents a : amounts)
            s.lines.append({4000, a, {}});
        return ar->postSale(s);
    }

    // Posts a receipt into account 1000 and returns its document number, which postNsf() and
    // openOf() take. The part of the amount that the applications leave over becomes a credit on
    // the receipt.
    qint32 receive(const char *client, QDate date, Cents amount,
                   const QList<ledger::Application> &applications)
    {
        return ar->postReceipt(
            {QString::fromLatin1(client), date, amount, 1000, QString(), applications});
    }

    // Reads one stored amount as cents: first column of the first row. A statement that finds no
    // row gives 0, so a zero from here does not prove that the row exists.
    Cents money(const QString &file, const QString &statement, const QVariantList &values) const
    {
        return ledger::centsFromStored(
            company.sql(file, statement, values).value(0).value(0).toDouble());
    }
    // The running balance kept in the client's row, as opposed to sumOfOpen(), which adds it up
    // anew from the documents.
    Cents balance(const char *client) const
    {
        return money(QStringLiteral("cli.DB"),
                     QStringLiteral("SELECT cli_current_bal FROM cli WHERE cli_code = ?"),
                     {QString::fromLatin1(client)});
    }
    // What is still open of a document. For a receipt it is the unapplied rest, as a negative
    // amount.
    Cents openOf(qint32 document) const
    {
        return money(QStringLiteral("ardoc.db"),
                     QStringLiteral("SELECT ardoc_open FROM ardoc WHERE ardoc_number = ?"),
                     {document});
    }
    // Credits of receipts count in with their minus sign, so the result should equal balance(). A
    // client without documents would give NULL, which coalesce turns into 0.
    Cents sumOfOpen(const char *client) const
    {
        return money(QStringLiteral("ardoc.db"),
                     QStringLiteral("SELECT coalesce(sum(ardoc_open), 0) FROM ardoc "
                                    "WHERE ardoc_client = ?"),
                     {QString::fromLatin1(client)});
    }
    // The posted lines of an account, summed.
    Cents account(qint32 number) const
    {
        return money(QStringLiteral("gllin.db"),
                     QStringLiteral("SELECT coalesce(sum(gllin_amount), 0) FROM gllin "
                                    "WHERE gllin_account = ?"),
                     {number});
    }

    // Declared before the receivables, so the company is made first and destroyed last.
    Company company;
    std::unique_ptr<ledger::Receivables> ar;
};

// Gives the message of a LedgerError, or an empty string when the work goes through; other
// exceptions pass on to the caller.
QString refusal(const std::function<void()> &work)
{
    try {
        work();
    } catch (const ledger::LedgerError &e) {
        return e.message();
    }
    return {};
}

// The other workstation: `count` receipts of 1.00 from client C1, each applied oldest first.
int postReceipts(const QString &folder, int count)
{
    // Runs in a process of its own, so a failure has to leave as exit code 1, with the message on
    // the error output, for the waiting test to see it.
    try {
        ledger::Receivables ar(folder, {QStringLiteral("OTHER"), QStringLiteral("ws-9")});
        for (int i = 0; i < count; ++i) {
            const QString client = QStringLiteral("C1");
            // The list of applications is empty; the last argument, true, asks for oldest first.
            // What to pay is thus settled within the posting, against the items as they stand
            // then, not beforehand by this program.
            ar.postReceipt({client, QDate(2026, 1, 20), 100, 1000, QString(), {}, true});
        }
    } catch (const platform::Error &e) {
        qWarning("%s", qPrintable(e.message()));
        return 1;
    }
    return 0;
}

} // namespace

// Each case sets up its own Books, so documents, balances and client figures start from nothing.
class TestReceivables : public QObject
{
    Q_OBJECT

private slots:
    void taxes_data()
    {
        QTest::addColumn<bool>("fed");
        QTest::addColumn<bool>("pro");
        QTest::addColumn<QList<Cents>>("lines");
        QTest::addColumn<Cents>("tax1");
        QTest::addColumn<Cents>("tax2");
        // 5 % of 100.00 is 5.00; 9.975 % is 9.975, rounded up to 9.98.
        QTest::newRow("both") << true << true << QList<Cents>{10000} << Cents(500) << Cents(998);
        QTest::newRow("federal only")
            << true << false << QList<Cents>{10000} << Cents(500) << Cents(0);
        // The second tax is 998 with or without the first, as it is reckoned on the net amount; on
        // 10500 it would be 1047.
        QTest::newRow("provincial only")
            << false << true << QList<Cents>{10000} << Cents(0) << Cents(998);
        QTest::newRow("none") << false << false << QList<Cents>{10000} << Cents(0) << Cents(0);
        // Per line 1.65 and 3.29 tenths of a cent: rounded each, 6 and 9 cents.
        QTest::newRow("rounded once per document")
            << true << true << QList<Cents>{33, 33, 33} << Cents(5) << Cents(10);
        // The net is 30 cents and 5 % of it 1.5, which becomes 2.
        QTest::newRow("half away from zero")
            << true << false << QList<Cents>{10, 20} << Cents(2) << Cents(0);
    }
    // Posts one invoice and follows its amounts to the document, the client's balance and the
    // ledger accounts.
    void taxes()
    {
        QFETCH(bool, fed);
        QFETCH(bool, pro);
        QFETCH(QList<Cents>, lines);
        QFETCH(Cents, tax1);
        QFETCH(Cents, tax2);
        Books b({{"C1", fed, pro, 0, 30, 0, false}});
        const qint32 n = b.sell("C1", QDate(2026, 1, 15), lines);
        // Tax is worked out on this sum. Three lines of 33 make 99: 5 % is 4.95, rounded to 5, and
        // 9.975 % is 9.875, rounded to 10.
        Cents net = 0;
        for (Cents a : lines)
            net += a;
        const QList<QVariantList> doc = b.company.sql(
            QStringLiteral("ardoc.db"),
            QStringLiteral("SELECT ardoc_net, ardoc_tax1, ardoc_tax2, ardoc_total, ardoc_open "
                           "FROM ardoc WHERE ardoc_number = ?"),
            {n});
        // Checked first, because the lines below index row 0.
        QCOMPARE(doc.size(), 1);
        QCOMPARE(ledger::centsFromStored(doc[0][0].toDouble()), net);
        QCOMPARE(ledger::centsFromStored(doc[0][1].toDouble()), tax1);
        QCOMPARE(ledger::centsFromStored(doc[0][2].toDouble()), tax2);
        QCOMPARE(ledger::centsFromStored(doc[0][3].toDouble()), net + tax1 + tax2);
        // Nothing is paid yet, so the whole total is open.
        QCOMPARE(b.openOf(n), net + tax1 + tax2);
        QCOMPARE(b.balance("C1"), net + tax1 + tax2);
        // Receivable debited, sales and the two taxes collected credited.
        QCOMPARE(b.account(1200), net + tax1 + tax2);
        // Credits are negative in the ledger, so the four accounts checked here add up to zero.
        QCOMPARE(b.account(4000), -net);
        QCOMPARE(b.account(2200), -tax1);
        QCOMPARE(b.account(2300), -tax2);
        // The invoice is the only posting in this company, so the first header row is its own.
        QCOMPARE(
            b.company
                .sql(QStringLiteral("gljrn.db"), QStringLiteral("SELECT gljrn_journal FROM gljrn"))
                .value(0)
                .value(0)
                .toString(),
            QStringLiteral("AR"));
        QVERIFY(b.company.ledger->check().isEmpty());
    }

    void clientFigures()
    {
        Books b({{"C1", true, false, 0, 30, 0, false}});
        // The client pays the 5 % tax only: 200.00 becomes 210.00, the next invoice 105.00 and the
        // credit note 42.00.
        b.sell("C1", QDate(2026, 2, 3), {20000});
        b.sell("C1", QDate(2026, 2, 9), {10000});
        b.sell("C1", QDate(2026, 2, 10), {4000}, DocumentType::CreditNote);
        // An adjustment bears no tax and no sales.
        b.sell("C1", QDate(2026, 2, 11), {-150}, DocumentType::Adjustment);
        const QList<QVariantList> row = b.company.sql(
            QStringLiteral("cli.DB"),
            QStringLiteral("SELECT cli_current_bal, cli_last_sale, cli_date_last_sale, "
                           "cli_sales_mth, cli_sales_ytd FROM cli WHERE cli_code = 'C1'"));
        // The credit note goes down with its tax, the adjustment with the bare 150: 27150 in all.
        QCOMPARE(ledger::centsFromStored(row[0][0].toDouble()), 21000 + 10500 - 4200 - 150);
        // The last sale is the invoice of 9 February with its tax. The later credit note and
        // adjustment move neither this figure nor its date.
        QCOMPARE(ledger::centsFromStored(row[0][1].toDouble()), 10500);
        QCOMPARE(row[0][2].toDate(), QDate(2026, 2, 9));
        // Sales are counted before tax and less credit notes: 20000 + 10000 - 4000. The adjustment
        // is left out.
        QCOMPARE(ledger::centsFromStored(row[0][3].toDouble()), 26000);
        QCOMPARE(ledger::centsFromStored(row[0][4].toDouble()), 26000);
        // The control account in the ledger and the client's row must tell the same balance, as
        // this is the only client.
        QCOMPARE(b.account(1200), b.balance("C1"));
        // The credit note takes back its 200 of the tax collected, leaving 1300.
        QCOMPARE(b.account(2200), -(1000 + 500 - 200));
        QCOMPARE(b.sumOfOpen("C1"), b.balance("C1"));
    }

    void dueDates_data()
    {
        QTest::addColumn<int>("terms");
        QTest::addColumn<int>("days");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("due");
        // 15 January plus 30 days.
        QTest::newRow("net 30") << 0 << 30 << QDate(2026, 1, 15) << QDate(2026, 2, 14);
        QTest::newRow("on receipt") << 0 << 0 << QDate(2026, 1, 15) << QDate(2026, 1, 15);
        // From the month's end, 31 January, 10 days on.
        QTest::newRow("month end plus 10") << 1 << 10 << QDate(2026, 1, 15) << QDate(2026, 2, 10);
        // Zero days after the month's end: the last day of February itself, the 28th in 2026.
        QTest::newRow("end of February") << 1 << 0 << QDate(2026, 2, 2) << QDate(2026, 2, 28);
        // 30 days reach 31 December and the other 15 run into the next year.
        QTest::newRow("across the year") << 0 << 45 << QDate(2026, 12, 1) << QDate(2027, 1, 15);
    }
    void dueDates()
    {
        QFETCH(int, terms);
        QFETCH(int, days);
        QFETCH(QDate, date);
        QFETCH(QDate, due);
        Books b({{"C1", false, false, terms, days, 0, false}});
        const qint32 n = b.sell("C1", date, {1000});
        // The due date is worked out when the sale is posted and stored with the document.
        QCOMPARE(b.company
                     .sql(QStringLiteral("ardoc.db"),
                          QStringLiteral("SELECT ardoc_due_date FROM ardoc WHERE ardoc_number = ?"),
                          {n})
                     .value(0)
                     .value(0)
                     .toDate(),
                 due);
    }

    void creditLimitAndPurchaseOrder()
    {
        Books b({{"C1", false, false, 0, 30, 500, true}});
        const ledger::ClientAccount c = b.ar->client(QStringLiteral("C1"));
        // The client's row holds 500 in dollars; the ledger hands it out in cents.
        QCOMPARE(c.creditLimit, Cents(50000));
        // A balance equal to the limit is still within it; one cent more passes it. A limit of 0
        // means none, whatever the balance.
        QVERIFY(!ledger::passesCreditLimit(50000, c.creditLimit));
        QVERIFY(ledger::passesCreditLimit(50001, c.creditLimit));
        QVERIFY(!ledger::passesCreditLimit(99999999, 0)); // no limit
        // The client needs a purchase order and none is given. Only part of the message is
        // compared.
        QVERIFY(refusal([&] {
                    b.sell("C1", QDate(2026, 1, 5), {1000});
                }).contains(QStringLiteral("purchase-order")));
        // The refused sale left neither a ledger entry nor a document, so the one below is the
        // first.
        QCOMPARE(b.company.count(QStringLiteral("gljrn.db")), 0);
        QCOMPARE(b.company.count(QStringLiteral("ardoc.db")), 0);
        b.sell("C1", QDate(2026, 1, 5), {1000}, DocumentType::Invoice, QStringLiteral("PO-1"));
        QCOMPARE(b.balance("C1"), Cents(1000));
    }

    void receipts_data()
    {
        // Two invoices of 100.00 (Jan 5) and 200.00 (Jan 10), then one receipt.
        QTest::addColumn<bool>("oldestFirst");
        QTest::addColumn<Cents>("amount");
        QTest::addColumn<Cents>("discountOnSecond");
        QTest::addColumn<Cents>("chosenOnSecond"); // when not oldest first
        QTest::addColumn<Cents>("firstOpen");
        QTest::addColumn<Cents>("secondOpen");
        QTest::addColumn<Cents>("credit");
        // 25000 pays the 10000 of the first invoice and 15000 of the second, leaving 5000.
        QTest::newRow("oldest first, part of the second")
            << true << Cents(25000) << Cents(0) << Cents(0) << Cents(0) << Cents(5000) << Cents(0);
        // Both invoices take 30000; the other 5000 stays on the receipt as a credit, hence the
        // minus.
        QTest::newRow("oldest first, more than owed")
            << true << Cents(35000) << Cents(0) << Cents(0) << Cents(0) << Cents(0) << Cents(-5000);
        // The second invoice goes down by 15000 and the 500 discount to 4500. The first is not
        // touched, and 25000 - 15000 = 10000 stays as credit; a discount uses up none of the money
        // received.
        QTest::newRow("chosen with a discount, the rest unapplied")
            << false << Cents(25000) << Cents(500) << Cents(15000) << Cents(10000) << Cents(4500)
            << Cents(-10000);
        // 19000 paid and 1000 allowed settle the 20000 in full, with nothing left on the receipt.
        QTest::newRow("chosen, paid in full by the discount")
            << false << Cents(19000) << Cents(1000) << Cents(19000) << Cents(10000) << Cents(0)
            << Cents(0);
    }
    // Posts a receipt, checks each place its amounts reach, then returns the cheque and expects
    // every one of them back where it was.
    void receipts()
    {
        QFETCH(bool, oldestFirst);
        QFETCH(Cents, amount);
        QFETCH(Cents, discountOnSecond);
        QFETCH(Cents, chosenOnSecond);
        QFETCH(Cents, firstOpen);
        QFETCH(Cents, secondOpen);
        QFETCH(Cents, credit);
        // The second client pays nothing; its 7000 shows that receipts and returns leave other
        // clients alone, and it is part of the control account's 37000.
        Books b({{"C1", false, false, 0, 30, 0, false}, {"C2", false, false, 0, 30, 0, false}});
        const qint32 first = b.sell("C1", QDate(2026, 1, 5), {10000});
        const qint32 second = b.sell("C1", QDate(2026, 1, 10), {20000});
        b.sell("C2", QDate(2026, 1, 4), {7000});
        // An application is the item, the amount paid on it and the discount. Oldest first, the
        // ledger itself makes the list out of the amount.
        const QList<ledger::Application> apps =
            oldestFirst ? b.ar->oldestFirst(QStringLiteral("C1"), amount)
                        : QList<ledger::Application>{{second, chosenOnSecond, discountOnSecond}};
        const qint32 r = b.receive("C1", QDate(2026, 1, 20), amount, apps);
        QCOMPARE(b.openOf(first), firstOpen);
        QCOMPARE(b.openOf(second), secondOpen);
        QCOMPARE(b.openOf(r), credit);
        // Discount and money both lower what is owed: in the third row 30000 - 25000 - 500 = 4500,
        // which is also 10000 + 4500 - 10000 from the open items.
        QCOMPARE(b.balance("C1"), 30000 - amount - discountOnSecond);
        QCOMPARE(b.sumOfOpen("C1"), b.balance("C1"));
        QCOMPARE(b.balance("C2"), Cents(7000));
        // The bank side gets the money alone, account 5200 the discount, and the receivable is
        // credited with the two together.
        QCOMPARE(b.account(1000), amount);
        QCOMPARE(b.account(5200), discountOnSecond);
        QCOMPARE(b.account(1200), 37000 - amount - discountOnSecond);
        QCOMPARE(b.company
                     .sql(QStringLiteral("cli.DB"),
                          QStringLiteral("SELECT cli_date_last_pmt FROM cli WHERE cli_code = 'C1'"))
                     .value(0)
                     .value(0)
                     .toDate(),
                 QDate(2026, 1, 20));

        // The cheque comes back: everything it paid is open again, its credit gone.
        const qint32 nsf = b.ar->postNsf(r, QDate(2026, 1, 25));
        // Each invoice has its full amount open again, the discount included.
        QCOMPARE(b.openOf(first), Cents(10000));
        QCOMPARE(b.openOf(second), Cents(20000));
        // The unapplied credit goes with the cheque: in the second row from -5000 to 0.
        QCOMPARE(b.openOf(r), Cents(0));
        QCOMPARE(b.balance("C1"), Cents(30000));
        // Money and discount are both taken back in the ledger, so these accounts net to zero.
        QCOMPARE(b.account(1000), Cents(0));
        QCOMPARE(b.account(5200), Cents(0));
        QCOMPARE(b.account(1200), Cents(37000));
        QCOMPARE(b.company
                     .sql(QStringLiteral("cli.DB"),
                          QStringLiteral("SELECT cli_nsf_date FROM cli WHERE cli_code = 'C1'"))
                     .value(0)
                     .value(0)
                     .toDate(),
                 QDate(2026, 1, 25));
        // The payment stays on record after the return, marked as returned.
        const QList<ledger::Payment> paid = b.ar->payments(second);
        // Paying oldest first, a receipt reaches the second invoice only with what exceeds the
        // 10000 of the first.
        if (!oldestFirst || amount > 10000) {
            QCOMPARE(paid.size(), 1);
            QCOMPARE(paid[0].receipt, r);
            QVERIFY(paid[0].returned);
        }
        // A receipt can be returned once; the refusal gives the number of the document that
        // returned it.
        QVERIFY(
            refusal([&] { b.ar->postNsf(r, QDate(2026, 1, 26)); }).contains(QString::number(nsf)));
        QVERIFY(b.company.ledger->check().isEmpty());
    }

    void refusedReceipts_data()
    {
        QTest::addColumn<int>("item"); // 1 the invoice of C1, 2 that of C2
        QTest::addColumn<Cents>("amount");
        QTest::addColumn<Cents>("applied");
        QTest::addColumn<Cents>("discount");
        QTest::addColumn<QString>("refusal");
        // 20000 was received, enough for the 10001 applied, so what is open on the invoice is the
        // limit that counts.
        QTest::newRow("more than open") << 1 << Cents(20000) << Cents(10001) << Cents(0)
                                        << QStringLiteral("has only 100.00 open");
        // Payment and discount are held together against the open amount: 9900 + 101 = 10001, one
        // cent too much.
        QTest::newRow("discount past open") << 1 << Cents(9900) << Cents(9900) << Cents(101)
                                            << QStringLiteral("has only 100.00 open");
        // The invoice has room for 6000, but only 5000 came in.
        QTest::newRow("more applied than received")
            << 1 << Cents(5000) << Cents(6000) << Cents(0) << QStringLiteral("more than");
        QTest::newRow("another client's item")
            << 2 << Cents(1000) << Cents(1000) << Cents(0) << QStringLiteral("is not of client");
    }
    void refusedReceipts()
    {
        QFETCH(int, item);
        QFETCH(Cents, amount);
        QFETCH(Cents, applied);
        QFETCH(Cents, discount);
        // This column hides the function of the same name, which is why the call below is written
        // ::refusal.
        QFETCH(QString, refusal);
        Books b({{"C1", false, false, 0, 30, 0, false}, {"C2", false, false, 0, 30, 0, false}});
        const qint32 mine = b.sell("C1", QDate(2026, 1, 5), {10000});
        const qint32 theirs = b.sell("C2", QDate(2026, 1, 5), {10000});
        // Counted after the two invoices, so the comparison below shows whether the refused
        // receipt posted an entry.
        const qint64 entries = b.company.count(QStringLiteral("gljrn.db"));
        const QString why = ::refusal([&] {
            b.receive("C1", QDate(2026, 1, 9), amount,
                      {{item == 1 ? mine : theirs, applied, discount}});
        });
        QVERIFY2(why.contains(refusal), qPrintable(why));
        // Nothing may be half done: no entry, the invoice open in full, the balance as before, and
        // no document beyond the two invoices.
        QCOMPARE(b.company.count(QStringLiteral("gljrn.db")), entries);
        QCOMPARE(b.openOf(mine), Cents(10000));
        QCOMPARE(b.balance("C1"), Cents(10000));
        QCOMPARE(b.company.count(QStringLiteral("ardoc.db")), 2);
    }

    void aging_data()
    {
        QTest::addColumn<int>("basis");
        QTest::addColumn<QDate>("asOf");
        QTest::addColumn<QList<Cents>>("buckets");
        // Invoices 100.00 Jan 2 (due Feb 1), 200.00 Feb 20 (due Mar 22), 400.00 Apr 10 (due
        // May 10); a receipt of 50.00 on Mar 1 applied to the first, returned Apr 20.
        QTest::newRow("by document date, Apr 30")
            << int(ledger::AgingBasis::DocumentDate) << QDate(2026, 4, 30)
            << QList<Cents>{40000, 0, 20000, 10000};
        // On 30 April the invoice due 10 May is not due yet and stands in the first bucket. The
        // one due 22 March is 39 days late and in the second, the one due 1 February 88 days late
        // and in the third.
        QTest::newRow("by due date, Apr 30")
            << int(ledger::AgingBasis::DueDate) << QDate(2026, 4, 30)
            << QList<Cents>{40000, 20000, 10000, 0};
        // The April invoice does not exist yet and the receipt is not yet returned: 10000 - 5000 =
        // 5000, 72 days old, beside 20000 that is 23 days old.
        QTest::newRow("by document date, Mar 15: the receipt standing")
            << int(ledger::AgingBasis::DocumentDate) << QDate(2026, 3, 15)
            << QList<Cents>{20000, 0, 5000, 0};
        // By due date the same 5000 is 42 days late and moves up one bucket.
        QTest::newRow("by due date, Mar 15")
            << int(ledger::AgingBasis::DueDate) << QDate(2026, 3, 15)
            << QList<Cents>{20000, 5000, 0, 0};
    }
    // The whole history, the return included, is posted before the question is asked, so an
    // earlier date has to be answered from the state of that day, not from what is open now.
    void aging()
    {
        QFETCH(int, basis);
        QFETCH(QDate, asOf);
        QFETCH(QList<Cents>, buckets);
        Books b({{"C1", false, false, 0, 30, 0, false}});
        const qint32 first = b.sell("C1", QDate(2026, 1, 2), {10000});
        b.sell("C1", QDate(2026, 2, 20), {20000});
        b.sell("C1", QDate(2026, 4, 10), {40000});
        const qint32 r = b.receive("C1", QDate(2026, 3, 1), 5000, {{first, 5000, 0}});
        b.ar->postNsf(r, QDate(2026, 4, 20));
        // The basis travels through the test table as an int and is turned back into the
        // enumeration here.
        const ledger::Aging a = b.ar->aging(asOf, ledger::AgingBasis(basis));
        QCOMPARE(a.rows.size(), 1);
        QCOMPARE(a.rows[0].client, QStringLiteral("C1"));
        QCOMPARE(a.rows[0].name, QStringLiteral("Client C1"));
        Cents total = 0;
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(a.totals.buckets[i], buckets[i]);
            total += buckets[i];
        }
        // The spread over the buckets must lose nothing, and the control account must hold the
        // same sum at that date.
        QCOMPARE(a.totals.total, total);
        QCOMPARE(a.control, total);
    }

    // Two workstations take receipts from the same client at once: each waits for the other's
    // and both balances come out exact.
    void twoWorkstations()
    {
        Books b({{"C1", false, false, 0, 30, 0, false}});
        // The first invoice is small enough to be paid off midway, so the receipts pass from one
        // item to the next while both processes are at work.
        const qint32 first = b.sell("C1", QDate(2026, 1, 5), {1500});
        const qint32 second = b.sell("C1", QDate(2026, 1, 6), {5000});
        constexpr int each = 12;
        QProcess one;
        QProcess two;
        // Both children are this same program, started with --receive. They are both started
        // before either is waited for, so that their postings overlap; their error output shows up
        // in this test's.
        for (QProcess *p : {&one, &two}) {
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--receive"), b.company.path(), QString::number(each)});
        }
        for (QProcess *p : {&one, &two}) {
            QVERIFY(p->waitForFinished(120000));
            // The exit code means something only after a normal exit, so a crash is ruled out
            // first.
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
        }
        // 24 receipts of 100 take 2400 off 6500 and leave 4100. A lost update would leave more.
        QCOMPARE(b.balance("C1"), Cents(6500 - 2 * each * 100));
        QCOMPARE(b.sumOfOpen("C1"), b.balance("C1"));
        // 1500 of the 2400 settle the older invoice; the other 900 come off the second, 5000 - 900
        // = 4100.
        QCOMPARE(b.openOf(first), Cents(0));
        QCOMPARE(b.openOf(second), Cents(6500 - 2 * each * 100));
        QCOMPARE(b.account(1200), b.balance("C1"));
        QCOMPARE(b.account(1000), Cents(2 * each * 100));
        // Two invoices and 24 receipts, each with a number of its own.
        QCOMPARE(b.company.count(QStringLiteral("ardoc.db")), 2 + 2 * each);
        QVERIFY(b.company.ledger->check().isEmpty());
    }

    // Random sales, credit notes, adjustments, receipts and returned cheques over a few
    // clients: every balance is the sum of its open items, the aging at any date is the
    // control account's balance then, and the ledger's slots agree with its lines.
    void randomHistory()
    {
        const quint32 seed = 20260104;
        QRandomGenerator rng(seed);
        // The clients differ in taxes and terms: both taxes, the first alone with month-end terms,
        // and none at all.
        Books b({{"A", true, true, 0, 30, 0, false},
                 {"B", true, false, 1, 15, 0, false},
                 {"C", false, false, 0, 0, 0, false}});
        const char *const clients[] = {"A", "B", "C"};
        QList<qint32> receipts;
        QList<QDate> checkpoints;
        QDate date(2026, 1, 1);
        for (int step = 0; step < 60; ++step) {
            // Dates only go forward, by 0 to 3 days. Sixty steps cover 180 days at most, so they
            // stay within 2026, where no period is closed.
            date = date.addDays(rng.bounded(4));
            const char *client = clients[rng.bounded(3)];
            // Of ten values four are sales, one a credit note, one an adjustment, three receipts
            // and one a returned cheque.
            const int what = rng.bounded(10);
            if (what < 4) {
                QList<Cents> lines;
                for (int i = 0, n = 1 + rng.bounded(3); i < n; ++i)
                    lines.append(1 + rng.bounded(50000));
                b.sell(client, date, lines);
            } else if (what == 4) {
                b.sell(client, date, {1 + rng.bounded(5000)}, DocumentType::CreditNote);
            } else if (what == 5) {
                // Draws from -2000 to 1999 and moves zero and above up by one, so the adjustment
                // is never zero.
                Cents adjustment = Cents(rng.bounded(4000)) - 2000;
                if (adjustment >= 0)
                    ++adjustment;
                b.sell(client, date, {adjustment}, DocumentType::Adjustment);
            } else if (what < 9) {
                const Cents amount = 1 + rng.bounded(60000);
                // The list is empty when the client owes nothing; the receipt is then posted as
                // credit alone.
                QList<ledger::Application> apps =
                    b.ar->oldestFirst(QString::fromLatin1(client), amount);
                if (!apps.isEmpty() && rng.bounded(2) == 0) {
                    // A discount on the last item paid, within what stays open of it.
                    const ledger::Document item = b.ar->document(apps.last().item);
                    // Half of what the payment leaves open: with 10000 open and 6000 paid the
                    // discount is 2000, so the two together stay within the item. An item paid in
                    // full gets 0.
                    apps.last().discount = (item.open - apps.last().amount) / 2;
                }
                receipts.append(b.receive(client, date, amount, apps));
            } else if (!receipts.isEmpty()) {
                // Taken out of the list, because a second return of the same receipt would be
                // refused and end the test.
                const qint32 r = receipts.takeAt(rng.bounded(int(receipts.size())));
                b.ar->postNsf(r, date);
            }
            // Keeps the dates after steps 15, 30, 45 and 60, to ask for the aging at days that
            // later documents have since passed.
            if (step % 15 == 14)
                checkpoints.append(date);
        }
        Cents all = 0;
        for (const char *c : clients) {
            // The balance is reached in three ways: kept in the client's row, summed through SQL,
            // and summed from openItems().
            QCOMPARE(b.balance(c), b.sumOfOpen(c));
            Cents items = 0;
            for (const ledger::Document &d : b.ar->openItems(QString::fromLatin1(c)))
                items += d.open;
            QCOMPARE(items, b.balance(c));
            all += b.balance(c);
        }
        // The clients' balances together must be the balance of the receivable account.
        QCOMPARE(b.account(1200), all);
        checkpoints.append(date);
        for (const QDate &at : checkpoints)
            for (auto basis : {ledger::AgingBasis::DueDate, ledger::AgingBasis::DocumentDate}) {
                // The basis changes only how the amounts spread over the buckets, so both must
                // come to the control figure of that date.
                const ledger::Aging a = b.ar->aging(at, basis);
                QCOMPARE(a.totals.total, a.control);
                // Adds up the rows anew, so that the totals line is checked against them bucket by
                // bucket.
                Cents rows[4] = {0, 0, 0, 0};
                for (const ledger::AgingRow &r : a.rows)
                    for (int i = 0; i < 4; ++i)
                        rows[i] += r.buckets[i];
                for (int i = 0; i < 4; ++i)
                    QCOMPARE(rows[i], a.totals.buckets[i]);
            }
        // At the last date nothing lies in the future, so the aging must equal the present
        // balances.
        QCOMPARE(b.ar->aging(date, ledger::AgingBasis::DueDate).totals.total, all);
        QVERIFY(b.company.ledger->check().isEmpty());
    }
};

// One program in two roles: the test itself and, started by twoWorkstations(), the other
// workstation.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Looked at before Qt Test sees the arguments, as --receive is none of its options. The four
    // are the program, the option, the company folder and the number of receipts.
    if (argc == 4 && qstrcmp(argv[1], "--receive") == 0)
        return postReceipts(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    tesstest::CaughtPerCase<TestReceivables> test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_receivables.moc"
