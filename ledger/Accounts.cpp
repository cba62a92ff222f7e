/*
 * Reads accounts, budgets, the period count and posted entries from a company folder's tables, and
 * puts a budget into a row. The readers that take a folder open their own read-only tables and
 * hand back copied values, so a result outlives its table. slotsOfRow and setBudget instead work
 * on the row where the caller's table stands and do not move it. Amounts are converted to cents on
 * reading and back on writing.
 */
#include "Accounts.h"

#include "data/LedgerSchemas.h"
#include "data/Schemas.h"
#include "engine/Table.h"

namespace ledger {

namespace {

QString slotName(const char *group, int slot)
{
    return QString::fromLatin1(group) + QString::number(slot);
}

PeriodSlots readGroup(platform::Table &glm, const char *group)
{
    // Field names count from 1 and the array from 0: Glm_current1 goes to s[0], Glm_current14 to
    // s[13].
    PeriodSlots s{};
    for (int i = 0; i < 14; ++i)
        s[i] = centsFromStored(glm.fieldByName(slotName(group, i + 1)).asFloat());
    return s;
}

void openRead(platform::Table &t, const QString &companyFolder, const platform::TableSchema &schema)
{
    t.setDatabaseName(companyFolder);
    schemas::declare(t, schema);
    t.setReadOnly(true);
    t.open();
}

} // namespace

AccountSlots slotsOfRow(platform::Table &glm)
{
    AccountSlots a;
    a.account = glm.fieldByName(QStringLiteral("Glm_account")).asInteger();
    a.description = glm.fieldByName(QStringLiteral("Glm_Description")).asString();
    a.type = glm.fieldByName(QStringLiteral("Glm_type")).asString();
    a.current = readGroup(glm, "Glm_current");
    a.lastYear = readGroup(glm, "Glm_ly");
    a.budget = readGroup(glm, "Glm_budget");
    return a;
}

void setBudget(platform::Table &glm, const PeriodSlots &budget)
{
    // All fourteen slots are replaced, so a caller changing one period must pass the other
    // thirteen as they were.
    for (int i = 0; i < 14; ++i)
        glm.fieldByName(slotName("Glm_budget", i + 1)).setValue(storedFromCents(budget[i]));
}

std::optional<AccountSlots> accountSlots(const QString &companyFolder, qint32 account)
{
    platform::Table glm;
    openRead(glm, companyFolder, schemas::glm());
    if (!glm.findKey({account}))
        return std::nullopt;
    return slotsOfRow(glm);
}

int periodCount(const QString &companyFolder)
{
    platform::Table ctrl;
    openRead(ctrl, companyFolder, schemas::ctrl());
    // An empty control table counts as 12 periods; otherwise its first row decides.
    if (ctrl.isEmpty())
        return 12;
    ctrl.first();
    // As the ledger's calendar reads it: anything but 13 is 12.
    return ctrl.fieldByName(QStringLiteral("Ctrl_periods")).asInteger() == 13 ? 13 : 12;
}

QHash<qint32, QString> frenchDescriptions(const QString &companyFolder)
{
    QHash<qint32, QString> out;
    const platform::TableSchema schema = schemas::glmfr();
    if (!platform::Table::exists(companyFolder, schema.fileName))
        return out;
    platform::Table fr;
    openRead(fr, companyFolder, schema);
    // Both references are taken once and give the values of whichever row the loop has reached.
    const platform::Field &account = fr.fieldByName(QStringLiteral("Glmfr_account"));
    const platform::Field &text = fr.fieldByName(QStringLiteral("Glmfr_description"));
    // Blank texts are left out, so an account found in the result has a text to show. The text is
    // stored untrimmed, and a later row for the same account replaces the earlier one.
    for (fr.first(); !fr.eof(); fr.next())
        if (!text.asString().trimmed().isEmpty())
            out.insert(account.asInteger(), text.asString());
    return out;
}

std::optional<PostedEntry> postedEntry(const QString &companyFolder, qint32 entry)
{
    if (!platform::Table::exists(companyFolder, schemas::gljrn().fileName))
        return std::nullopt;
    // The header is copied into e inside its own block, so its table is gone before the lines'
    // table opens.
    PostedEntry e;
    {
        platform::Table jrn;
        openRead(jrn, companyFolder, schemas::gljrn());
        if (!jrn.findKey({entry}))
            return std::nullopt;
        auto text = [&jrn](const char *name) {
            return jrn.fieldByName(QString::fromLatin1(name)).asString();
        };
        e.entry = entry;
        e.date = jrn.fieldByName(QStringLiteral("Gljrn_date")).asDate();
        e.year = jrn.fieldByName(QStringLiteral("Gljrn_year")).asInteger();
        e.period = jrn.fieldByName(QStringLiteral("Gljrn_period")).asInteger();
        e.journal = text("Gljrn_journal");
        e.reference = text("Gljrn_reference");
        e.description = text("Gljrn_description");
        e.reverses = jrn.fieldByName(QStringLiteral("Gljrn_reverses")).asInteger();
        e.user = text("Gljrn_user");
        e.postedAt = text("Gljrn_posted_at");
        e.workstation = text("Gljrn_workstation");
    }
    platform::Table lin;
    openRead(lin, companyFolder, schemas::gllin());
    platform::Field &number = lin.fieldByName(QStringLiteral("Gllin_entry"));
    // The search is given the entry number alone and may stop on another entry's line, so the
    // number is tested before the first line is taken. The loop ends at the next entry's first
    // line; an entry without lines comes back with an empty list.
    for (bool on = lin.findNearest({entry}); on && !lin.eof() && number.asInteger() == entry;
         lin.next())
        e.lines.append({lin.fieldByName(QStringLiteral("Gllin_line")).asInteger(),
                        lin.fieldByName(QStringLiteral("Gllin_account")).asInteger(),
                        centsFromStored(lin.fieldByName(QStringLiteral("Gllin_amount")).asFloat()),
                        lin.fieldByName(QStringLiteral("Gllin_text")).asString()});
    return e;
}

} // namespace ledger
