/*
 * Keeps the definitions of financial statements in a table of the company folder and works them
 * out against the chart of accounts. Statements does the storage: it reads, saves and removes
 * definitions, and loads each account's amounts by period. The free functions do the arithmetic on
 * those plain values without touching the database: accountFigures reduces an account to its
 * columns, and statementRows runs through a definition's lines to give the rows to show. Amounts
 * stay debit positive throughout and change sign only as a row is made.
 */
#include "Statements.h"

#include "ledger/Ledger.h"

#include "data/LedgerSchemas.h"
#include "data/Schemas.h"
#include "data/StatementSchemas.h"
#include "engine/Table.h"

#include <QHash>

#include <algorithm>

namespace ledger {

namespace {

using Kind = StatementLineKind;

// These letters are what the table stores, so kindOf must read back each one written here. The two
// also share a fallback: a kind or a letter they don't know is taken as an accounts line.
QString kindCode(Kind kind)
{
    switch (kind) {
    case Kind::Heading:
        return QStringLiteral("H");
    case Kind::Accounts:
        return QStringLiteral("A");
    case Kind::Subtotal:
        return QStringLiteral("S");
    case Kind::NetIncome:
        return QStringLiteral("N");
    }
    return QStringLiteral("A");
}

Kind kindOf(const QString &code)
{
    if (code == QLatin1String("H"))
        return Kind::Heading;
    if (code == QLatin1String("S"))
        return Kind::Subtotal;
    if (code == QLatin1String("N"))
        return Kind::NetIncome;
    return Kind::Accounts;
}

// A blank French text, spaces included, falls back to the English one, so a caption not yet
// translated still shows.
QString inLanguage(const QString &english, const QString &french, bool inFrench)
{
    return inFrench && !french.trimmed().isEmpty() ? french : english;
}

// For display only: the running sums take the figures before this, since mixing signs there would
// break the subtotals.
Figures withSign(Figures f, bool creditPositive)
{
    if (creditPositive)
        for (Cents &c : f)
            c = -c;
    return f;
}

void add(Figures &to, const Figures &f)
{
    for (int c = 0; c < statementColumns; ++c)
        to[c] += f[c];
}

// Looks at each column by itself, so amounts that cancel out between columns don't make an account
// count as empty.
bool allZero(const Figures &f)
{
    return std::all_of(f.begin(), f.end(), [](Cents c) { return c == 0; });
}

// Both ends belong to the range. The kind is tested first because the other kinds of line carry
// account numbers that mean nothing.
bool inRange(const StatementLine &line, qint32 account)
{
    return line.kind == Kind::Accounts && account >= line.from && account <= line.to;
}

StatementLine heading(const char *english, const char *french)
{
    StatementLine l;
    l.kind = Kind::Heading;
    l.caption = QString::fromUtf8(english);
    l.captionFr = QString::fromUtf8(french);
    return l;
}

StatementLine accounts(qint32 from, qint32 to, bool creditPositive)
{
    StatementLine l;
    l.kind = Kind::Accounts;
    l.from = from;
    l.to = to;
    l.creditPositive = creditPositive;
    return l;
}

// Serves net income lines as well as subtotals, though statementRows looks at the level only for a
// subtotal.
StatementLine total(Kind kind, int level, const char *english, const char *french,
                    bool creditPositive)
{
    StatementLine l;
    l.kind = kind;
    l.level = level;
    l.caption = QString::fromUtf8(english);
    l.captionFr = QString::fromUtf8(french);
    l.creditPositive = creditPositive;
    return l;
}

} // namespace

// The current column is the one period's amount, while the other three add up periods 1 to
// `period`. With 100, 50 and 25 in the first three periods and 1000 brought forward, period 3
// gives 25 for the period and 175 to date, or 1175 to date for a balance sheet account.
Figures accountFigures(const StatementAccount &a, int period)
{
    // Keeps the index inside the thirteen ordinary periods: 0 becomes 1 and 14 becomes 13, so the
    // brought forward slot is never added as if it were a period.
    const int p = qBound(1, period, 13);
    Figures f{};
    f[CurrentPeriod] = a.current[p - 1];
    for (int s = 0; s < p; ++s) {
        f[YearToDate] += a.current[s];
        f[LastYear] += a.lastYear[s];
        f[Budget] += a.budget[s];
    }
    // Only balance sheet accounts carry a balance into the year; the others start it from nothing,
    // so their brought forward slot is left out.
    if (a.balanceSheet) {
        f[YearToDate] += a.current[broughtForwardPeriod - 1];
        f[LastYear] += a.lastYear[broughtForwardPeriod - 1];
        f[Budget] += a.budget[broughtForwardPeriod - 1];
    }
    return f;
}

QList<StatementRow> statementRows(const StatementDefinition &definition,
                                  const QList<StatementAccount> &chart, int period, bool french)
{
    QList<StatementRow> rows;
    // Running sums per subtotal level, debit positive; index 0 unused.
    std::array<Figures, 10> sums{};
    // Each amount goes into every level at once, which lets a higher subtotal still hold what a
    // lower one has already shown and cleared.
    auto count = [&sums](const Figures &f) {
        for (int level = 1; level < int(sums.size()); ++level)
            add(sums[level], f);
    };
    for (const StatementLine &line : definition.lines) {
        const QString caption = inLanguage(line.caption, line.captionFr, french);
        switch (line.kind) {
        case Kind::Heading:
            rows.append({StatementRow::Kind::Heading, 0, caption, {}});
            break;
        case Kind::Accounts: {
            Figures range{};
            for (const StatementAccount &a : chart) {
                if (!inRange(line, a.account))
                    continue;
                const Figures f = accountFigures(a, period);
                add(range, f);
                // An account without amounts gets no row of its own when the line is detailed. A
                // line that isn't detailed gives its single row even at zero.
                if (line.detail && !allZero(f))
                    rows.append({StatementRow::Kind::Account, a.account,
                                 inLanguage(a.description, a.descriptionFr, french),
                                 withSign(f, line.creditPositive)});
            }
            if (!line.detail)
                rows.append(
                    {StatementRow::Kind::Line, 0, caption, withSign(range, line.creditPositive)});
            count(range);
            break;
        }
        // Taken from the whole chart, whatever ranges the definition names, and counted like an
        // accounts line so that the subtotals below include it. Revenue of -900 and expenses of
        // 700 make -200, shown as 200 when the line is credit positive.
        case Kind::NetIncome: {
            Figures income{};
            for (const StatementAccount &a : chart)
                if (!a.balanceSheet)
                    add(income, accountFigures(a, period));
            rows.append(
                {StatementRow::Kind::Line, 0, caption, withSign(income, line.creditPositive)});
            count(income);
            break;
        }
        case Kind::Subtotal: {
            // Level 0 is unused and 9 is the last one the array holds, so a stored level outside 1
            // to 9 is brought to the nearest end.
            const int level = qBound(1, line.level, int(sums.size()) - 1);
            rows.append({StatementRow::Kind::Subtotal, 0, caption,
                         withSign(sums[level], line.creditPositive)});
            // Clears its own level and those below, leaving the higher ones running. If
            // liabilities of -200 are followed by a level 1 subtotal, then equity of -300 by
            // another, they show 200 and 300, and a level 2 subtotal after them shows 500.
            for (int l = 1; l <= level; ++l)
                sums[l] = {};
            break;
        }
        }
    }
    return rows;
}

// Lists the accounts of the statement's own class that have an amount in some column up to
// `period` but fall in no accounts line. Such an account is missing from the rows, so a balance
// sheet may not balance because of it.
QList<qint32> accountsLeftOut(const StatementDefinition &definition,
                              const QList<StatementAccount> &chart, int period)
{
    QList<qint32> out;
    for (const StatementAccount &a : chart) {
        if (a.balanceSheet != definition.balanceSheet || allZero(accountFigures(a, period)))
            continue;
        if (std::none_of(definition.lines.begin(), definition.lines.end(),
                         [&a](const StatementLine &l) { return inRange(l, a.account); }))
            out.append(a.account);
    }
    return out;
}

QList<StatementDefinition> shippedStatements()
{
    StatementDefinition balance;
    balance.balanceSheet = true;
    balance.title = QStringLiteral("Balance sheet");
    balance.titleFr = QStringLiteral("Bilan");
    // Total assets is at level 2 although no level 1 comes before it: it has to clear both levels,
    // or the assets would still be in the total of liabilities and equity at the end. The net
    // income line brings in the year's result, which the 3000 to 3999 range doesn't hold.
    balance.lines = {
        heading("Assets", "Actif"),
        accounts(1000, 1999, false),
        total(Kind::Subtotal, 2, "Total assets", "Total de l'actif", false),
        heading("Liabilities", "Passif"),
        accounts(2000, 2999, true),
        total(Kind::Subtotal, 1, "Total liabilities", "Total du passif", true),
        heading("Shareholders' equity", "Avoir des actionnaires"),
        accounts(3000, 3999, true),
        total(Kind::NetIncome, 1, "Net income for the year", "Bénéfice net de l'exercice", true),
        total(Kind::Subtotal, 1, "Total shareholders' equity", "Total de l'avoir", true),
        total(Kind::Subtotal, 2, "Total liabilities and equity", "Total du passif et de l'avoir",
              true),
    };
    StatementDefinition income;
    income.balanceSheet = false;
    income.title = QStringLiteral("Income statement");
    income.titleFr = QStringLiteral("État des résultats");
    income.lines = {
        heading("Revenue", "Revenus"),
        accounts(4000, 4999, true),
        total(Kind::Subtotal, 1, "Total revenue", "Total des revenus", true),
        heading("Expenses", "Dépenses"),
        accounts(5000, 9999, false),
        total(Kind::Subtotal, 1, "Total expenses", "Total des dépenses", false),
        total(Kind::Subtotal, 2, "Net income", "Bénéfice net", true),
    };
    return {balance, income};
}

struct Statements::Impl
{
    QString folder;
    platform::Database database{QStringLiteral("StatementsDatabase")};

    // The fields are declared before the table opens, and the caller owns the table. Those opened
    // inside a transaction are local to the work, so they are gone before the commit.
    std::unique_ptr<platform::Table> open(const platform::TableSchema &schema, bool readOnly)
    {
        auto table = std::make_unique<platform::Table>(schema.fileName);
        table->setDatabaseName(database.databaseName());
        schemas::declare(*table, schema);
        table->setReadOnly(readOnly);
        table->open();
        return table;
    }

    // Any exception from the work or the commit reaches the caller after the rollback. The check
    // is there because a failed commit may already have ended the transaction. A plain return from
    // the work still commits.
    template <typename Work> void inTransaction(Work work)
    {
        database.startTransaction();
        try {
            work();
            database.commit();
        } catch (...) {
            if (database.inTransaction())
                database.rollback();
            throw;
        }
    }

    void removeRows(platform::Table &t, qint32 number)
    {
        platform::Field &s = t.fieldByName(QStringLiteral("Glfs_statement"));
        // Seeks again after each deletion instead of stepping on, and stops once the nearest row
        // belongs to another statement. A number with no rows deletes nothing.
        while (t.findNearest({number}) && !t.eof() && s.asInteger() == number)
            t.deleteRecord();
    }

    // Only appends, so the caller must first remove any rows the number already has.
    void write(platform::Table &t, const StatementDefinition &def)
    {
        auto row = [&](int line, const QString &kind, const StatementLine &l) {
            t.append();
            t.fieldByName(QStringLiteral("Glfs_statement")).setValue(def.number);
            t.fieldByName(QStringLiteral("Glfs_line")).setValue(line);
            t.fieldByName(QStringLiteral("Glfs_kind")).setValue(kind);
            t.fieldByName(QStringLiteral("Glfs_caption")).setValue(l.caption);
            t.fieldByName(QStringLiteral("Glfs_caption_fr")).setValue(l.captionFr);
            t.fieldByName(QStringLiteral("Glfs_from")).setValue(l.from);
            t.fieldByName(QStringLiteral("Glfs_to")).setValue(l.to);
            t.fieldByName(QStringLiteral("Glfs_level")).setValue(l.level);
            t.fieldByName(QStringLiteral("Glfs_credit")).setValue(l.creditPositive);
            t.fieldByName(QStringLiteral("Glfs_detail")).setValue(l.detail);
            t.post();
        };
        StatementLine own;
        own.caption = def.title;
        own.captionFr = def.titleFr;
        row(0, def.balanceSheet ? QStringLiteral("B") : QStringLiteral("I"), own);
        for (int i = 0; i < def.lines.size(); ++i)
            row(i + 1, kindCode(def.lines[i].kind), def.lines[i]);
    }

    QList<StatementDefinition> read()
    {
        auto t = open(schemas::glfs(), true);
        QList<StatementDefinition> list;
        auto f = [&t](const char *name) -> platform::Field & {
            return t->fieldByName(QString::fromLatin1(name));
        };
        for (t->first(); !t->eof(); t->next()) {
            const qint32 number = f("Glfs_statement").asInteger();
            const QString kind = f("Glfs_kind").asString();
            if (f("Glfs_line").asInteger() == 0) {
                StatementDefinition def;
                def.number = number;
                def.balanceSheet = kind != QLatin1String("I");
                def.title = f("Glfs_caption").asString();
                def.titleFr = f("Glfs_caption_fr").asString();
                list.append(def);
                continue;
            }
            if (list.isEmpty() || list.last().number != number)
                continue; // lines of a statement without its own row
            StatementLine l;
            l.kind = kindOf(kind);
            l.caption = f("Glfs_caption").asString();
            l.captionFr = f("Glfs_caption_fr").asString();
            l.from = f("Glfs_from").asInteger();
            l.to = f("Glfs_to").asInteger();
            l.level = f("Glfs_level").asInteger();
            l.creditPositive = f("Glfs_credit").asBoolean();
            l.detail = f("Glfs_detail").asBoolean();
            list.last().lines.append(l);
        }
        return list;
    }

    // Reads from the first row only; the fallback is for a table with no rows, not for a field
    // left at zero.
    int control(const char *field, int fallback)
    {
        auto t = open(schemas::ctrl(), true);
        if (t->isEmpty())
            return fallback;
        t->first();
        return t->fieldByName(QString::fromLatin1(field)).asInteger();
    }
};

Statements::Statements(const QString &companyFolder) : d(std::make_unique<Impl>())
{
    static int serial = 0;
    d->folder = companyFolder;
    // The counter gives each object a database name of its own within the process.
    d->database.setDatabaseName(QStringLiteral("tessellan-statements-%1").arg(++serial));
    d->database.params() = {QStringLiteral("path=") + companyFolder};
    d->database.open();
    // Company folders made before the statements were stored lack their table.
    const platform::TableSchema schema = schemas::glfs();
    if (!platform::Table::exists(companyFolder, schema.fileName)) {
        try {
            platform::Table::createTable(companyFolder, schema);
        } catch (const platform::EngineError &) {
            // Another workstation made it meanwhile.
            if (!platform::Table::exists(companyFolder, schema.fileName))
                throw;
        }
    }
}

Statements::~Statements() = default;

// An empty table is filled with the shipped statements, so removing the last statement brings them
// back at the next call. The second read returns what is stored, whether this workstation wrote it
// or another did.
QList<StatementDefinition> Statements::definitions()
{
    QList<StatementDefinition> list = d->read();
    if (!list.isEmpty())
        return list;
    d->inTransaction([&] {
        auto t = d->open(schemas::glfs(), false);
        if (!t->isEmpty())
            return; // another workstation wrote them meanwhile
        qint32 number = 0;
        for (StatementDefinition def : shippedStatements()) {
            def.number = ++number;
            d->write(*t, def);
        }
    });
    return d->read();
}

qint32 Statements::save(const StatementDefinition &definition)
{
    StatementDefinition def = definition;
    d->inTransaction([&] {
        auto t = d->open(schemas::glfs(), false);
        // Number 0 asks for a new statement, numbered one above the last row in the table's order.
        // With 1, 2 and 3 stored, the new one is 4; had 3 been removed first, it would be 3 again.
        if (def.number == 0) {
            qint32 highest = 0;
            platform::Field &s = t->fieldByName(QStringLiteral("Glfs_statement"));
            if (!t->isEmpty()) {
                t->last();
                highest = s.asInteger();
            }
            def.number = highest + 1;
        }
        // The old rows go first, or a definition that has become shorter would keep its former
        // last lines. Both steps share the transaction, so a failure between them leaves the old
        // definition in place.
        d->removeRows(*t, def.number);
        d->write(*t, def);
    });
    return def.number;
}

void Statements::remove(qint32 number)
{
    d->inTransaction([&] {
        auto t = d->open(schemas::glfs(), false);
        d->removeRows(*t, number);
    });
}

QList<StatementAccount> Statements::chart()
{
    QHash<qint32, QString> french;
    const platform::TableSchema fr = schemas::glmfr();
    // The table of French descriptions may be absent. An account without one gets an empty string
    // here, and inLanguage then shows the English.
    if (platform::Table::exists(d->folder, fr.fileName)) {
        auto t = d->open(fr, true);
        platform::Field &account = t->fieldByName(QStringLiteral("Glmfr_account"));
        platform::Field &text = t->fieldByName(QStringLiteral("Glmfr_description"));
        for (t->first(); !t->eof(); t->next())
            french.insert(account.asInteger(), text.asString());
    }
    auto glm = d->open(schemas::glm(), true);
    // Looked up once, before the walk, and read again at every record. The fields are numbered
    // from 1 and the lists from 0, so Glm_current14 is at index 13, where accountFigures expects
    // the balance brought forward.
    QList<platform::Field *> slotFields[3];
    const char *groups[] = {"Glm_current", "Glm_ly", "Glm_budget"};
    for (int g = 0; g < 3; ++g)
        for (int s = 1; s <= 14; ++s)
            slotFields[g].append(
                &glm->fieldByName(QString::fromLatin1(groups[g]) + QString::number(s)));
    platform::Field &account = glm->fieldByName(QStringLiteral("Glm_account"));
    platform::Field &description = glm->fieldByName(QStringLiteral("Glm_Description"));
    platform::Field &type = glm->fieldByName(QStringLiteral("Glm_type"));
    QList<StatementAccount> chart;
    for (glm->first(); !glm->eof(); glm->next()) {
        StatementAccount a;
        a.account = account.asInteger();
        a.description = description.asString();
        a.descriptionFr = french.value(a.account);
        a.balanceSheet = isBalanceSheetType(type.asString());
        for (int s = 0; s < 14; ++s) {
            a.current[s] = centsFromStored(slotFields[0][s]->asFloat());
            a.lastYear[s] = centsFromStored(slotFields[1][s]->asFloat());
            a.budget[s] = centsFromStored(slotFields[2][s]->asFloat());
        }
        chart.append(a);
    }
    return chart;
}

// A stored period below 1 is read as 1.
int Statements::currentPeriod()
{
    return qMax(1, d->control("Ctrl_gl_period", 1));
}

// Any stored count other than 13 means twelve periods.
int Statements::periods()
{
    return d->control("Ctrl_periods", 12) == 13 ? 13 : 12;
}

// Gives an invalid date when the ledger's parameters are absent or hold no valid year start. The
// period is held to the year's own count, so 13 gives the end of period 12 in a year of twelve.
QDate Statements::periodEnd(int period)
{
    const platform::TableSchema schema = schemas::glpar();
    if (!platform::Table::exists(d->folder, schema.fileName))
        return {};
    auto t = d->open(schema, true);
    if (t->isEmpty())
        return {};
    t->first();
    const QDate start = t->fieldByName(QStringLiteral("Glpar_year_start")).asDate();
    if (!start.isValid())
        return {};
    const FiscalCalendar calendar(start, periods());
    return calendar.periodEnd(calendar.yearOf(start), qBound(1, period, periods()));
}

} // namespace ledger
