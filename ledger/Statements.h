#pragma once

#include "ledger/Money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <memory>

// Financial statements: layouts stored per company (lines, headings, ranges of accounts,
// subtotals) and their figures for a period, computed from glm.DB's period slots only.
namespace ledger {

enum class StatementLineKind {
    Heading,   // a caption without amounts
    Accounts,  // the accounts of a range, both ends included
    Subtotal,  // the lines since the last subtotal of its level or a higher one
    NetIncome, // revenue less expenses: every income-statement account, by its type
};

struct StatementLine
{
    StatementLineKind kind = StatementLineKind::Accounts;
    QString caption;   // English
    QString captionFr; // French; the English is shown when empty
    qint32 from = 0;   // Accounts
    qint32 to = 0;
    int level = 1; // Subtotal: 1 to 9
    // Shown with the sign turned: a credit balance reads positive (liabilities, revenue).
    bool creditPositive = false;
    bool detail = true; // Accounts: one row per account, else one row for the range

    bool operator==(const StatementLine &) const = default;
};

struct StatementDefinition
{
    qint32 number = 0; // 0 until saved
    bool balanceSheet = true;
    QString title; // English
    QString titleFr;
    QList<StatementLine> lines;

    bool operator==(const StatementDefinition &) const = default;
};

// The four figures of a statement row.
enum StatementColumn { CurrentPeriod, YearToDate, LastYear, Budget };
constexpr int statementColumns = 4;
using Figures = std::array<Cents, statementColumns>;

// One account as a statement reads it: glm.DB's slots (slot 14 at index 13).
struct StatementAccount
{
    qint32 account = 0;
    QString description;
    QString descriptionFr; // from glmfr.db, empty when it has none
    bool balanceSheet = true;
    std::array<Cents, 14> current{};
    std::array<Cents, 14> lastYear{};
    std::array<Cents, 14> budget{};
};

// The figures of an account at period `period`: the period's change; the balance at its end
// (this year, and the same period of last year), and the budget to its end. A balance-sheet
// account counts its brought-forward slot in the last three; a revenue or expense account
// only the year's periods. Debit positive.
Figures accountFigures(const StatementAccount &account, int period);

struct StatementRow
{
    enum class Kind { Heading, Account, Line, Subtotal };
    Kind kind = Kind::Line;
    qint32 account = 0; // Account rows
    QString text;       // caption, or the account's description, in the language asked
    Figures figures{};  // as shown: the line's sign applied
};

// The rows of a statement for a period, in the language asked. Subtotals add the figures as
// debits and credits, whatever sign their lines are shown with, and show their own sign.
// Accounts whose four figures are zero are left out of a detailed range.
QList<StatementRow> statementRows(const StatementDefinition &definition,
                                  const QList<StatementAccount> &chart, int period, bool french);

// Accounts with an amount in any column that no line of the statement takes in: for a
// balance sheet its balance-sheet accounts outside every range, for an income statement
// its revenue and expense accounts outside every range.
QList<qint32> accountsLeftOut(const StatementDefinition &definition,
                              const QList<StatementAccount> &chart, int period);

// The balance sheet and income statement a new company gets, laid out for the sample chart
// (assets 1000-1999, liabilities 2000-2999, equity 3000-3999, revenue 4000-4999, expenses
// 5000-9999).
QList<StatementDefinition> shippedStatements();

// The statements of one company folder, stored in glfs.db (made at first use, with the
// shipped statements when it holds none).
class Statements final
{
public:
    explicit Statements(const QString &companyFolder);
    ~Statements();
    Statements(const Statements &) = delete;
    Statements &operator=(const Statements &) = delete;

    QList<StatementDefinition> definitions();
    // Writes the statement whole in one transaction (a new one when its number is 0) and
    // returns its number.
    qint32 save(const StatementDefinition &definition);
    void remove(qint32 number);

    // The chart with its slots and French descriptions, by account.
    QList<StatementAccount> chart();
    // Ctrl_gl_period and Ctrl_periods.
    int currentPeriod();
    int periods();
    // The last day of a period of the fiscal year now open; invalid while the ledger has no
    // fiscal year.
    QDate periodEnd(int period);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ledger
