// Financial statements on a small chart whose books were posted through the ledger: a year
// posted and closed, two periods of the next, a budget typed into glm.DB. Every expected
// figure below is worked out by hand from the entries in initTestCase.
#include "LedgerFixture.h"
#include "TestMain.h"

#include "data/StatementSchemas.h"
#include "ledger/Statements.h"

#include <QtTest>

using ledger::credit;
using ledger::debit;
using ledger::StatementDefinition;
using ledger::StatementLine;
using ledger::StatementLineKind;
using ledgerfixture::Company;
using ledgerfixture::entry;

namespace {

// "kind account text | current ytd last-year budget" per row, amounts as the ledger writes
// them: what a reader compares with the hand-worked figures.
QStringList shown(const QList<ledger::StatementRow> &rows)
{
    QStringList out;
    for (const ledger::StatementRow &r : rows) {
        const char *kind = r.kind == ledger::StatementRow::Kind::Heading    ? "H"
                           : r.kind == ledger::StatementRow::Kind::Account  ? "A"
                           : r.kind == ledger::StatementRow::Kind::Subtotal ? "S"
                                                                            : "L";
        QString line = QString::fromLatin1(kind) + u' ';
        if (r.account)
            line += QString::number(r.account) + u' ';
        line += r.text;
        if (r.kind != ledger::StatementRow::Kind::Heading) {
            line += QStringLiteral(" |");
            for (ledger::Cents c : r.figures)
                line += u' ' + ledger::formatCents(c);
        }
        out << line;
    }
    return out;
}

StatementLine line(StatementLineKind kind, const QString &caption, qint32 from = 0, qint32 to = 0,
                   int level = 1, bool creditPositive = false, bool detail = true)
{
    StatementLine l;
    l.kind = kind;
    l.caption = caption;
    l.from = from;
    l.to = to;
    l.level = level;
    l.creditPositive = creditPositive;
    l.detail = detail;
    return l;
}

void setBudget(const QString &folder, qint32 account, int slot, double amount)
{
    platform::Table glm;
    glm.setDatabaseName(folder);
    schemas::declare(glm, schemas::glm());
    glm.open();
    QVERIFY(glm.findKey({account}));
    glm.edit();
    glm.fieldByName(QStringLiteral("Glm_budget%1").arg(slot)).setValue(amount);
    glm.post();
}

} // namespace

Q_DECLARE_METATYPE(ledger::StatementDefinition)

class TestStatements : public QObject
{
    Q_OBJECT

    std::unique_ptr<Company> m_company;

    StatementDefinition shipped(bool balanceSheet)
    {
        for (const StatementDefinition &d : ledger::shippedStatements())
            if (d.balanceSheet == balanceSheet)
                return d;
        return {};
    }

private slots:
    void initTestCase()
    {
        TESS_REQUIRE_BACKEND();
        m_company = std::make_unique<Company>(QDate(2025, 1, 1));
        ledger::Ledger &l = *m_company->ledger;
        l.postOpeningBalances({debit(1000, 1000000), credit(3000, 1000000)});
        // 2025: a sale with its tax in January; a purchase, the rent and interest in February.
        l.post(entry(QDate(2025, 1, 15),
                     {debit(1200, 525000), credit(4000, 500000), credit(2200, 25000)}));
        l.post(entry(QDate(2025, 2, 3), {debit(5000, 120000), credit(2000, 120000)}));
        l.post(entry(QDate(2025, 2, 28), {debit(5100, 80000), credit(1000, 80000)}));
        l.post(entry(QDate(2025, 2, 28), {debit(1000, 3550), credit(4100, 3550)}));
        l.yearEnd();
        // 2026: a cash sale in January; a receipt, a payment and the rent in February.
        l.post(entry(QDate(2026, 1, 20), {debit(1000, 70000), credit(4000, 70000)}));
        l.post(entry(QDate(2026, 2, 2), {debit(1000, 300000), credit(1200, 300000)}));
        l.post(entry(QDate(2026, 2, 10), {debit(2000, 50000), credit(1000, 50000)}));
        l.post(entry(QDate(2026, 2, 28), {debit(5100, 80000), credit(1000, 80000)}));
        QVERIFY(l.check().isEmpty());
        // The budget: sales of 600.00 and 650.00, the rent 800.00 a month.
        setBudget(m_company->path(), 4000, 1, -600.0);
        setBudget(m_company->path(), 4000, 2, -650.0);
        setBudget(m_company->path(), 5100, 1, 800.0);
        setBudget(m_company->path(), 5100, 2, 800.0);
    }
    void cleanupTestCase() { m_company.reset(); }

    void figures_data()
    {
        QTest::addColumn<StatementDefinition>("definition");
        QTest::addColumn<int>("period");
        QTest::addColumn<QStringList>("rows");
        using K = StatementLineKind;

        // Assets debit positive, liabilities and equity credit positive; the year's net
        // income (revenue less expenses) inside equity, so that both totals agree.
        QTest::newRow("balance sheet, February")
            << shipped(true) << 2
            << QStringList{"H Assets",
                           "A 1000 Cash | 1700.00 11635.50 9235.50 0.00",
                           "A 1200 Comptes clients | -3000.00 2250.00 5250.00 0.00",
                           "S Total assets | -1300.00 13885.50 14485.50 0.00",
                           "H Liabilities",
                           "A 2000 Accounts payable | -500.00 700.00 1200.00 0.00",
                           "A 2200 TPS a payer | 0.00 250.00 250.00 0.00",
                           "S Total liabilities | -500.00 950.00 1450.00 0.00",
                           "H Shareholders' equity",
                           "A 3000 Capital stock | 0.00 10000.00 10000.00 0.00",
                           "A 3100 Retained earnings | 0.00 3035.50 0.00 0.00",
                           "L Net income for the year | -800.00 -100.00 3035.50 -350.00",
                           "S Total shareholders' equity | -800.00 12935.50 13035.50 -350.00",
                           "S Total liabilities and equity | -1300.00 13885.50 14485.50 -350.00"};
        QTest::newRow("balance sheet, January")
            << shipped(true) << 1
            << QStringList{"H Assets",
                           "A 1000 Cash | 700.00 9935.50 10000.00 0.00",
                           "A 1200 Comptes clients | 0.00 5250.00 5250.00 0.00",
                           "S Total assets | 700.00 15185.50 15250.00 0.00",
                           "H Liabilities",
                           "A 2000 Accounts payable | 0.00 1200.00 0.00 0.00",
                           "A 2200 TPS a payer | 0.00 250.00 250.00 0.00",
                           "S Total liabilities | 0.00 1450.00 250.00 0.00",
                           "H Shareholders' equity",
                           "A 3000 Capital stock | 0.00 10000.00 10000.00 0.00",
                           "A 3100 Retained earnings | 0.00 3035.50 0.00 0.00",
                           "L Net income for the year | 700.00 700.00 5000.00 -200.00",
                           "S Total shareholders' equity | 700.00 13735.50 15000.00 -200.00",
                           "S Total liabilities and equity | 700.00 15185.50 15250.00 -200.00"};
        // Revenue credit positive, expenses debit positive; accounts with nothing in any
        // column (purchases this year have last year's) are kept when one column has one.
        QTest::newRow("income statement, February")
            << shipped(false) << 2
            << QStringList{"H Revenue",
                           "A 4000 Sales | 0.00 700.00 5000.00 1250.00",
                           "A 4100 Revenus d'interets | 0.00 0.00 35.50 0.00",
                           "S Total revenue | 0.00 700.00 5035.50 1250.00",
                           "H Expenses",
                           "A 5000 Purchases | 0.00 0.00 1200.00 0.00",
                           "A 5100 Loyer | 800.00 800.00 800.00 1600.00",
                           "S Total expenses | 800.00 800.00 2000.00 1600.00",
                           "S Net income | -800.00 -100.00 3035.50 -350.00"};

        // A range on one line; nested levels: a level-1 subtotal inside a level-2 one, which
        // still counts the lines before the level-1 subtotal.
        StatementDefinition nested;
        nested.balanceSheet = true;
        nested.lines = {line(K::Accounts, "Cash and receivables", 1000, 1299, 1, false, false),
                        line(K::Subtotal, "Current assets", 0, 0, 1),
                        line(K::Accounts, "Payables", 2000, 2099, 1, true, false),
                        line(K::Subtotal, "Payables again", 0, 0, 1, true),
                        line(K::Subtotal, "Assets less payables", 0, 0, 2),
                        line(K::Subtotal, "Nothing since", 0, 0, 2)};
        QTest::newRow("ranges on one line, nested subtotals")
            << nested << 2
            << QStringList{"L Cash and receivables | -1300.00 13885.50 14485.50 0.00",
                           "S Current assets | -1300.00 13885.50 14485.50 0.00",
                           "L Payables | -500.00 700.00 1200.00 0.00",
                           "S Payables again | -500.00 700.00 1200.00 0.00",
                           "S Assets less payables | -800.00 13185.50 13285.50 0.00",
                           "S Nothing since | 0.00 0.00 0.00 0.00"};

        // A range without accounts shows nothing in detail and zero on one line; an account
        // outside every range is left out of the statement's figures.
        StatementDefinition empty;
        empty.balanceSheet = false;
        empty.lines = {line(K::Accounts, "Nothing", 4200, 4999, 1, true, true),
                       line(K::Accounts, "Nothing again", 4200, 4999, 1, true, false),
                       line(K::Accounts, "Rent", 5100, 5100, 1, false, true),
                       line(K::Subtotal, "Total", 0, 0, 1)};
        QTest::newRow("empty range, one account")
            << empty << 2
            << QStringList{"L Nothing again | 0.00 0.00 0.00 0.00",
                           "A 5100 Loyer | 800.00 800.00 800.00 1600.00",
                           "S Total | 800.00 800.00 800.00 1600.00"};
    }
    void figures()
    {
        QFETCH(StatementDefinition, definition);
        QFETCH(int, period);
        QFETCH(QStringList, rows);
        ledger::Statements statements(m_company->path());
        const QStringList got =
            shown(ledger::statementRows(definition, statements.chart(), period, false));
        QCOMPARE(got, rows);
    }

    // What a statement would silently leave out is named: for a balance sheet its
    // balance-sheet accounts outside every range, for an income statement its revenue and
    // expense accounts; accounts with nothing in any column are not.
    void accountsLeftOut_data()
    {
        QTest::addColumn<bool>("balanceSheet");
        QTest::addColumn<QList<qint32>>("ranges"); // from, to, ...
        QTest::addColumn<QList<qint32>>("leftOut");
        QTest::newRow("shipped balance sheet")
            << true << QList<qint32>{1000, 1999, 2000, 2999, 3000, 3999} << QList<qint32>{};
        QTest::newRow("balance sheet without the taxes")
            << true << QList<qint32>{1000, 2199, 3000, 3999} << QList<qint32>{2200};
        QTest::newRow("income statement of sales only")
            << false << QList<qint32>{4000, 4000} << QList<qint32>{4100, 5000, 5100};
    }
    void accountsLeftOut()
    {
        QFETCH(bool, balanceSheet);
        QFETCH(QList<qint32>, ranges);
        QFETCH(QList<qint32>, leftOut);
        StatementDefinition d;
        d.balanceSheet = balanceSheet;
        for (int i = 0; i + 1 < ranges.size(); i += 2)
            d.lines << line(StatementLineKind::Accounts, {}, ranges[i], ranges[i + 1]);
        ledger::Statements statements(m_company->path());
        QCOMPARE(ledger::accountsLeftOut(d, statements.chart(), 2), leftOut);
    }

    // In French: the statement's captions and the accounts' descriptions from glmfr.db, the
    // English where an account has no French.
    void french()
    {
        const QString folder = m_company->path();
        if (!platform::Table::exists(folder, schemas::glmfr().fileName))
            platform::Table::createTable(folder, schemas::glmfr());
        {
            platform::Table fr;
            fr.setDatabaseName(folder);
            schemas::declare(fr, schemas::glmfr());
            fr.open();
            fr.append();
            fr.fieldByName("Glmfr_account").setValue(4000);
            fr.fieldByName("Glmfr_description").setValue(QStringLiteral("Ventes"));
            fr.post();
        }
        ledger::Statements statements(folder);
        const QStringList got =
            shown(ledger::statementRows(shipped(false), statements.chart(), 2, true));
        QCOMPARE(got.mid(0, 4),
                 (QStringList{"H Revenus", "A 4000 Ventes | 0.00 700.00 5000.00 1250.00",
                              "A 4100 Revenus d'interets | 0.00 0.00 35.50 0.00",
                              "S Total des revenus | 0.00 700.00 5035.50 1250.00"}));
        QCOMPARE(got.last(), QStringLiteral("S Bénéfice net | -800.00 -100.00 3035.50 -350.00"));
        platform::Table::dropTable(folder, schemas::glmfr().fileName);
    }

    // A company without statements gets the shipped ones at first use; a saved one reads back
    // as written, a new one takes the next number, and a removed one is gone, its lines too.
    void storedDefinitions()
    {
        Company company;
        QVERIFY(!platform::Table::exists(company.path(), schemas::glfs().fileName));
        ledger::Statements statements(company.path());
        QList<StatementDefinition> stored = statements.definitions();
        QList<StatementDefinition> expected = ledger::shippedStatements();
        expected[0].number = 1;
        expected[1].number = 2;
        QCOMPARE(stored, expected);

        StatementDefinition mine;
        mine.balanceSheet = false;
        mine.title = QStringLiteral("Sales");
        mine.titleFr = QStringLiteral("Ventes");
        mine.lines = {line(StatementLineKind::Heading, "Sales"),
                      line(StatementLineKind::Accounts, "All sales", 4000, 4099, 1, true, false),
                      line(StatementLineKind::Subtotal, "Total", 0, 0, 3, true)};
        mine.lines[0].captionFr = QStringLiteral("Ventes");
        mine.number = statements.save(mine);
        QCOMPARE(mine.number, 3);
        stored[1].lines.removeLast();
        stored[1].title = QStringLiteral("Results");
        QCOMPARE(statements.save(stored[1]), 2);

        ledger::Statements again(company.path());
        QCOMPARE(again.definitions(), (QList<StatementDefinition>{stored[0], stored[1], mine}));
        again.remove(2);
        QCOMPARE(again.definitions(), (QList<StatementDefinition>{stored[0], mine}));
        QCOMPARE(company.count(QStringLiteral("glfs.db")), 1 + 11 + 1 + 3);
    }
};

TESS_TEST_MAIN(TestStatements)
#include "tst_statements.moc"
