#pragma once

#include "ledger/Ledger.h"
#include "ledger/Money.h"

#include <QDate>
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <memory>

// Bank reconciliation: the posted lines of a bank account ticked against a statement. Posted
// lines are never edited; a tick is a row of glrck.db keyed by the line's entry and number, and
// a reconciliation (glrec.db) is saved only when the ticked lines come to the statement's
// balance to the cent.
namespace ledger {

struct LineKey
{
    qint32 entry = 0;
    qint32 line = 0;
    friend bool operator==(const LineKey &, const LineKey &) = default;
};

inline size_t qHash(const LineKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.entry, key.line);
}

struct ReconciliationLine
{
    LineKey key;
    QDate date;
    QString reference;       // the entry's
    QString text;            // the line's own, else the entry's description
    Cents amount = 0;        // debit positive
    qint32 reconciledBy = 0; // the reconciliation that ticked it, 0 while open
    bool ticked = false;     // reconciled, or ticked for the statement in hand
};

struct ReconciliationFigures
{
    Cents cleared = 0;     // the ticked lines
    Cents outstanding = 0; // the lines not ticked
    Cents book = 0;        // every line: the account's balance
    Cents difference = 0;  // the statement's balance less the cleared balance
};

// What the window shows as lines are ticked: only the ticked lines count towards the
// statement, reconciled ones included (an earlier statement cleared them).
ReconciliationFigures reconciliationFigures(const QList<ReconciliationLine> &lines,
                                            Cents statementBalance);

struct SavedReconciliation
{
    qint32 number = 0; // of the account's reconciliations, from 1
    QDate statementDate;
    Cents statementBalance = 0;
    int lines = 0; // the lines it ticked
};

class Reconciliations final
{
public:
    // Opens the company folder (Windows form or native); the ledger's tables are made there at
    // its first use.
    Reconciliations(const QString &companyFolder, Poster poster);
    ~Reconciliations();
    Reconciliations(const Reconciliations &) = delete;
    Reconciliations &operator=(const Reconciliations &) = delete;

    // Every posted line of the account, by date and entry; those an earlier
    // reconciliation ticked come ticked. A year's balance brought forward is left out after the
    // first year of the account's lines: it only repeats the lines before it.
    QList<ReconciliationLine> lines(qint32 account);
    // The account's last saved reconciliation; number 0 when there is none.
    SavedReconciliation last(qint32 account);

    // Saves the reconciliation of `account` that ticks `ticked` besides the lines already
    // reconciled, and returns its number. Raises LedgerError, with nothing written, when the
    // statement's balance differs from the cleared balance, when a line is not a posted line of
    // the account still open (another workstation may have reconciled it meanwhile), or when
    // the statement is dated before the account's last one.
    qint32 save(qint32 account, QDate statementDate, Cents statementBalance,
                const QList<LineKey> &ticked);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ledger
