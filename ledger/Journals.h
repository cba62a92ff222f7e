#pragma once

#include "ledger/Ledger.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

// What the journal options read of the books: posted entries by journal and dates, the
// batches waiting to be posted, the names of accounts. Reads only; posting stays in Ledger.
namespace ledger {

struct JournalEntry
{
    qint32 number = 0;
    QDate date;
    int year = 0;
    int period = 0;
    QString journal;
    QString reference;
    QString description;
    qint32 reverses = 0;
    QString user;
    QList<Line> lines;
};

// The posted entries of `journal` (every journal when empty) dated from `from` to `to`,
// with their lines, by journal and then by entry number.
QList<JournalEntry> postedEntries(const QString &companyFolder, const QString &journal, QDate from,
                                  QDate to);

// Whether anything was ever posted in the company's ledger.
bool hasPostedEntries(const QString &companyFolder);

struct BatchSummary
{
    qint32 number = 0;
    QString journal;
    QString description;
    QString user; // who saved it last
    int entries = 0;
    Cents debits = 0;
    Cents credits = 0; // as a positive amount
};

// The batches waiting to be posted, by number.
QList<BatchSummary> batchSummaries(const QString &companyFolder);

// The chart's descriptions of the accounts asked for; an account not in the chart is left out.
QHash<qint32, QString> accountNames(const QString &companyFolder, const QList<qint32> &accounts);

// The debits of an entry, and its credits as a positive amount.
Cents debitsOf(const QList<Line> &lines);
Cents creditsOf(const QList<Line> &lines);

} // namespace ledger
