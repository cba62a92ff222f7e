/*
 * Builds a small company in a temporary folder for the ledger tests. Constructing a Company
 * creates and fills the control and chart tables, then opens a ledger on the folder and gives it
 * its parameters, so a test can post at once. Tests make entries with entry(), post them through
 * the public ledger member, and check the stored result with the SQL helpers, which go around the
 * ledger. Amounts are handled as whole cents, converted from the stored decimal values when slots
 * are read back.
 */
#pragma once

#include "TableFixture.h"

#include "data/LedgerSchemas.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "ledger/Ledger.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

// A company folder holding only what the ledger reads: ctrl.DB and a small chart in glm.DB, on disk
// or on the test server as TESS_TEST_BACKEND says. What the tests read back they read through SQL,
// never through the ledger.
namespace ledgerfixture {

// The strings are UTF-8 and must outlive the chart, as only their pointers are kept; string
// literals do.
struct Account
{
    qint32 account;
    const char *description;
    const char *type;
};

// Types written as the sample chart writes them, in both languages.
inline const QList<Account> &smallChart()
{
    static const QList<Account> chart{{1000, "Cash", "Asset"},
                                      {1200, "Comptes clients", "Actif"},
                                      {2000, "Accounts payable", "Liability"},
                                      {2200, "TPS a payer", "Passif"},
                                      {3000, "Capital stock", "Capital"},
                                      {3100, "Retained earnings", "Capital"},
                                      {4000, "Sales", "Revenue"},
                                      {4100, "Revenus d'interets", "Revenu"},
                                      {5000, "Purchases", "Expense"},
                                      {5100, "Loyer", "Dépense"}};
    return chart;
}

// Each Company has a folder of its own, so several can exist in one test run without sharing
// books.
class Company
{
public:
    // The period count goes into ctrl.DB and the year start into the ledger's parameters. A chart
    // passed in place of the default should still hold accounts 3100 and 2200, which the
    // parameters below name.
    Company(QDate yearStart = QDate(2026, 1, 1), int periods = 12,
            const QList<Account> &chart = smallChart())
    {
        const QString f = folder.path();
        // The ledger's own tables it makes itself, at its first use of the folder.
        for (const platform::TableSchema &s : {schemas::ctrl(), schemas::glm()})
            platform::Table::createTable(f, s);
        {
            // Each table lives in its own block, so it is closed again before the ledger opens the
            // same folder.
            platform::Table ctrl;
            ctrl.setDatabaseName(f);
            schemas::declare(ctrl, schemas::ctrl());
            ctrl.open();
            ctrl.append();
            ctrl.fieldByName(QStringLiteral("Ctrl_periods")).setValue(periods);
            ctrl.fieldByName(QStringLiteral("Ctrl_gl_period")).setValue(1);
            ctrl.post();
        }
        {
            platform::Table glm;
            glm.setDatabaseName(f);
            schemas::declare(glm, schemas::glm());
            glm.open();
            for (const Account &a : chart) {
                glm.append();
                glm.fieldByName(QStringLiteral("Glm_account")).setValue(a.account);
                glm.fieldByName(QStringLiteral("Glm_Description"))
                    .setValue(QString::fromUtf8(a.description));
                glm.fieldByName(QStringLiteral("Glm_type")).setValue(QString::fromUtf8(a.type));
                glm.fieldByName(QStringLiteral("Glm_summarize")).setValue(QStringLiteral("N"));
                glm.post();
            }
        }
        // Created only once both tables are filled. The poster's names are what posted entries
        // later show as user and workstation.
        ledger = std::make_unique<ledger::Ledger>(
            f, ledger::Poster{QStringLiteral("TESTER"), QStringLiteral("ws-7")});
        ledger::Parameters p;
        p.yearStart = yearStart;
        p.retainedEarnings = 3100;
        p.tax1Collected = 2200;
        ledger->setParameters(p);
    }

    QString path() const { return folder.path(); }
    // Rows of one statement on one table file (the table is named after the file's stem).
    QList<QVariantList> sql(const QString &file, const QString &statement,
                            const QVariantList &values = {}) const
    {
        // Being const does not make this read-only: an UPDATE or DELETE statement changes the
        // company's files as well.
        return fixture::query(folder.filePath(file), statement, values);
    }
    qint64 count(const QString &file) const
    {
        // Takes the part before the first dot in lower case, so "glm.DB" counts the rows of glm.
        // An empty result reads as 0.
        const QString table = file.section(u'.', 0, 0).toLower();
        return sql(file, QStringLiteral("SELECT count(*) FROM ") + table)
            .value(0)
            .value(0)
            .toLongLong();
    }
    // Every slot of glm.DB, "account group slot cents" for those not zero.
    QStringList slotsTaken() const
    {
        QStringList out;
        QString columns;
        // The order matters below: result columns 1 to 14 are the current slots and 15 to 28 the
        // ly slots, after the account in column 0.
        for (const char *g : {"glm_current", "glm_ly"})
            for (int i = 1; i <= 14; ++i)
                columns += QStringLiteral(", ") + QString::fromLatin1(g) + QString::number(i);
        for (const QVariantList &row :
             sql(QStringLiteral("glm.DB"), QStringLiteral("SELECT glm_account") + columns +
                                               QStringLiteral(" FROM glm ORDER BY glm_account")))
            for (int c = 1; c < row.size(); ++c) {
                // A null slot converts to 0.0 and is left out just like a zero one. For the
                // others, column 17 becomes "ly", slot (17 - 1) % 14 + 1 = 3.
                const qint64 cents = ledger::centsFromStored(row[c].toDouble());
                if (cents != 0)
                    out.append(QStringLiteral("%1 %2 %3 %4")
                                   .arg(row[0].toLongLong())
                                   .arg(c <= 14 ? QStringLiteral("current") : QStringLiteral("ly"))
                                   .arg((c - 1) % 14 + 1)
                                   .arg(cents));
            }
        return out;
    }

    // Declared before the ledger so that it is destroyed after it: the ledger never outlives its
    // folder.
    fixture::Folder folder;
    std::unique_ptr<ledger::Ledger> ledger;
};

// Only fills in the structure: nothing is posted, and whether the lines balance is left to the
// caller.
inline ledger::Entry entry(QDate date, const QList<ledger::Line> &lines,
                           const QString &reference = QStringLiteral("R1"))
{
    ledger::Entry e;
    e.date = date;
    e.reference = reference;
    e.description = QStringLiteral("Test entry");
    e.lines = lines;
    return e;
}

} // namespace ledgerfixture
