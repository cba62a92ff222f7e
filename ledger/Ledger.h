#pragma once

#include "ledger/FiscalCalendar.h"
#include "ledger/Money.h"
#include "platform/Error.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform {
class Database;
} // namespace platform

// The general ledger of one company folder: entries checked and posted, unposted batches,
// balances and the closing of periods and years. Every accounting module posts through it;
// nothing else writes gllin.db, gljrn.db or glm.DB's period slots.
namespace ledger {

// A refusal of the ledger: nothing was written.
class LedgerError : public platform::Error
{
public:
    using platform::Error::Error;
};

// The journals an entry comes from: the general ledger, receivables, payables, the time
// sheets' billing and payroll.
const QStringList &journals();

struct Line
{
    qint32 account = 0;
    Cents amount = 0; // a debit is positive, a credit negative
    QString text;
};

inline Line debit(qint32 account, Cents cents, const QString &text = {})
{
    return {account, cents, text};
}
inline Line credit(qint32 account, Cents cents, const QString &text = {})
{
    return {account, -cents, text};
}

struct Entry
{
    QDate date;
    QString journal = QStringLiteral("GL");
    QString reference;
    QString description;
    qint32 reverses = 0; // the entry this one reverses, 0 for none
    QList<Line> lines;
};

// Debits less credits: zero for an entry that balances.
Cents imbalance(const Entry &entry);

// Who posts, from where: written with every posted entry.
struct Poster
{
    QString user;
    QString workstation; // the machine's host name when empty
};

struct Parameters
{
    QDate yearStart; // the first day of the current fiscal year
    qint32 retainedEarnings = 0;
    qint32 tax1Collected = 0;
    qint32 tax2Collected = 0;
    qint32 tax1Input = 0;
    qint32 tax2Input = 0;
    // The sales taxes' rates in thousandths of a percent (5 % is 5000, 9.975 % is 9975): data
    // the office keeps, never constants.
    qint32 tax1Rate = 0;
    qint32 tax2Rate = 0;
};

// Entries saved to be edited again and posted later, together.
struct Batch
{
    qint32 number = 0;                      // 0 until saved
    QString journal = QStringLiteral("GL"); // every entry of a batch is of its journal
    QString description;
    QList<Entry> entries;
};

struct Balance
{
    qint32 account = 0;
    QString description;
    Cents balance = 0; // debit positive
};

struct TrialBalance
{
    int period = 0;
    QList<Balance> rows; // accounts whose balance is not zero, by account
    Cents debits = 0;
    Cents credits = 0; // as a positive amount
};

struct LedgerLine
{
    qint32 entry = 0;
    qint32 line = 0;
    QDate date;
    int period = 0;
    Cents amount = 0;
    QString text;
    QString entryDescription; // the entry's, for a line without a text of its own
    Cents running = 0;        // the balance after this line
};

struct AccountLedger
{
    qint32 account = 0;
    Cents opening = 0;
    QList<LedgerLine> lines;
    Cents closing = 0;
};

// A period slot of glm.DB that is not the sum of its posted lines.
struct SlotDifference
{
    qint32 account = 0;
    int year = 0;   // the fiscal year
    int slot = 0;   // 1 to 14
    Cents held = 0; // what the slot holds
    Cents lines = 0;
};

// Where a glm.DB slot 14 holds the balance brought forward: the opening entry and the year
// end post into this period.
constexpr int broughtForwardPeriod = 14;

// Whether glm.DB's Glm_type names a balance-sheet account (asset, liability, capital in
// either language) rather than revenue or expense.
bool isBalanceSheetType(const QString &glmType);

class Ledger final
{
public:
    // Opens the company folder (Windows form or native) on a connection of its own.
    Ledger(const QString &companyFolder, Poster poster);
    // On the caller's connection: while the caller holds a transaction on it, the ledger
    // writes in that transaction (a document and its entry commit together) and leaves the
    // commit or rollback to the caller.
    Ledger(platform::Database &database, Poster poster);
    ~Ledger();
    Ledger(const Ledger &) = delete;
    Ledger &operator=(const Ledger &) = delete;

    Parameters parameters();
    void setParameters(const Parameters &parameters);
    FiscalCalendar calendar();
    // Ctrl_gl_period: the first period still open.
    int currentPeriod();
    // The fiscal year now open, named by the calendar year it begins in.
    int currentYear();

    // Posts the entries in one transaction and returns their numbers; raises LedgerError,
    // with nothing written, when one of them cannot be posted.
    QList<qint32> post(const QList<Entry> &entries);
    qint32 post(const Entry &entry) { return post(QList<Entry>{entry}).constFirst(); }
    // The starting trial balance of a new company as one entry, dated the day before its
    // first period, into the balance brought forward.
    qint32 postOpeningBalances(const QList<Line> &lines, const QString &description = {});
    // A posted entry is never changed: this posts its opposite, naming it.
    qint32 reverse(qint32 entry, QDate date, const QString &description = {});

    // Saves a batch (a new one when its number is 0) and returns its number.
    qint32 saveBatch(const Batch &batch);
    Batch loadBatch(qint32 number);
    QList<qint32> unpostedBatches();
    void deleteBatch(qint32 number);
    // Posts every entry of the batch and removes it, in one transaction.
    QList<qint32> postBatch(qint32 number);

    // From the period slots, never the lines.
    TrialBalance trialBalance(int period);
    // An account's lines over periods of the current year, with the balance before them.
    AccountLedger accountLedger(qint32 account, int fromPeriod, int toPeriod);

    // Closes the current period and opens the next; after the last one, every period is
    // closed until the year end.
    void monthEnd();
    // Closes the year: revenue and expense into retained earnings, this year's slots to last
    // year's, the balance sheet carried forward into the new year's slot 14.
    void yearEnd();

    // Every slot of this year and last year against the sum of its posted lines.
    QList<SlotDifference> check();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ledger
