#pragma once

#include "ledger/Ledger.h"
#include "ledger/Money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace platform {
class Table;
}

// What the account windows read and write of the books: an account's period slots, its budget
// (the one part of glm.DB's slots a user types) and a posted entry whole.
namespace ledger {

using PeriodSlots = std::array<Cents, 14>; // slot n at [n - 1]; slot 14 brought forward

struct AccountSlots
{
    qint32 account = 0;
    QString description;
    QString type;
    PeriodSlots current{};
    PeriodSlots lastYear{};
    PeriodSlots budget{};
};

// The slots of the row a glm.DB table (all its fields declared) is on.
AccountSlots slotsOfRow(platform::Table &glm);

// Puts the budget into the glm.DB row being edited or appended; the caller's post writes it,
// with the rest of the row, under the record lock it already holds.
void setBudget(platform::Table &glm, const PeriodSlots &budget);

// One account of the company's chart, or nothing when it is not in it.
std::optional<AccountSlots> accountSlots(const QString &companyFolder, qint32 account);

// Ctrl_periods of the company: 12 or 13.
int periodCount(const QString &companyFolder);

// The accounts' French descriptions (glmfr.db), by account; none where the company keeps none.
QHash<qint32, QString> frenchDescriptions(const QString &companyFolder);

struct PostedLine
{
    qint32 line = 0;
    qint32 account = 0;
    Cents amount = 0; // debit positive
    QString text;
};

struct PostedEntry
{
    qint32 entry = 0;
    QDate date;
    int year = 0;
    int period = 0;
    QString journal;
    QString reference;
    QString description;
    qint32 reverses = 0;
    QString user;
    QString postedAt;
    QString workstation;
    QList<PostedLine> lines;
};

// A posted entry with its lines in their order, or nothing when no such entry was posted.
std::optional<PostedEntry> postedEntry(const QString &companyFolder, qint32 entry);

} // namespace ledger
