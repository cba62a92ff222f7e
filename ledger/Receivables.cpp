/*
 * Posts clients' invoices, credit notes, adjustments, receipts and returned cheques, and derives
 * open items and aging from them. A posting runs in one transaction that locks the client's row,
 * takes a document number, posts the ledger entry, stores the document with any lines and moves
 * the client's balance. Totals and open amounts are signed as owed by the client: an invoice's is
 * positive, a credit note's or a receipt's negative. The line table serves both sales and
 * receipts: a sale's line has item 0, a receipt's names the document it pays. The control account
 * must be set before the first posting.
 */
#include "Receivables.h"

#include "data/ReceivableSchemas.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/Localisation.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace ledger {

namespace {

QString trText(const char *english)
{
    return platform::tr2("Receivables", QString::fromLatin1(english));
}

// How long a second workstation waits for a client another one is posting to.
constexpr int clientLockWait = 15000;

// documentType() searches this list, so a type left out of it would be stored under its code and
// read back as an invoice.
const DocumentType allTypes[] = {DocumentType::Invoice, DocumentType::CreditNote,
                                 DocumentType::Adjustment, DocumentType::Receipt,
                                 DocumentType::Nsf};

} // namespace

// The letter is what Ardoc_type stores and what begins the ledger reference, as in I42 for invoice
// 42. Changing one would make documents already stored read back as another type.
QString documentCode(DocumentType type)
{
    switch (type) {
    case DocumentType::Invoice:
        return QStringLiteral("I");
    case DocumentType::CreditNote:
        return QStringLiteral("C");
    case DocumentType::Adjustment:
        return QStringLiteral("A");
    case DocumentType::Receipt:
        return QStringLiteral("R");
    case DocumentType::Nsf:
        return QStringLiteral("N");
    }
    return QStringLiteral("I");
}

// Inverse of documentCode(), by trying each type's letter. An empty or unknown code gives Invoice.
DocumentType documentType(const QString &code)
{
    for (DocumentType t : allTypes)
        if (documentCode(t) == code)
            return t;
    return DocumentType::Invoice;
}

// Terms of 1 count the days from the end of the month; other values count them from the document's
// date. For 10 February 2024, terms 1 with 10 days gives 29 February plus 10, or 10 March; other
// terms with 30 days give 11 March.
QDate dueDate(QDate date, int terms, int dueDays)
{
    if (!date.isValid())
        return {};
    if (terms == 1)
        return QDate(date.year(), date.month(), date.daysInMonth()).addDays(dueDays);
    return date.addDays(dueDays);
}

// Each tax is worked out once on the sum of the lines, so line-by-line roundings do not pile up,
// and the second tax is not charged on the first. Net 200.00 at a rate of 5000 bears 10.00. The
// figures are unsigned for a credit note; the sign is applied when it is posted.
SaleFigures saleFigures(const QList<SaleLine> &lines, bool tax1, bool tax2, qint32 tax1Rate,
                        qint32 tax2Rate)
{
    SaleFigures f;
    for (const SaleLine &l : lines)
        f.net += l.amount;
    // Thousandths of a percent: a rate of 100000 is the whole amount.
    f.tax1 = tax1 ? applyRate(f.net, tax1Rate, 100000) : 0;
    f.tax2 = tax2 ? applyRate(f.net, tax2Rate, 100000) : 0;
    f.total = f.net + f.tax1 + f.tax2;
    return f;
}

// True means the limit is exceeded. A limit of zero or less is no limit, and a balance equal to
// the limit is still within it: with 1000.00, a balance of 1000.00 gives false and 1000.01 gives
// true.
bool passesCreditLimit(Cents newBalance, Cents creditLimit)
{
    return creditLimit > 0 && newBalance > creditLimit;
}

// The upper bounds are inclusive: 30 days fall in bucket 0, 31 in bucket 1, 90 in bucket 2 and 91
// in bucket 3. Negative days, for an item not yet due, also fall in bucket 0.
int agingBucket(qint64 days)
{
    if (days <= 30)
        return 0;
    if (days <= 60)
        return 1;
    if (days <= 90)
        return 2;
    return 3;
}

// Holds the one connection and the poster that the public methods share. Tables are opened afresh
// for each piece of work but on this connection, so reads made during a posting belong to the same
// transaction as its writes.
struct Receivables::Impl
{
    Poster poster;
    platform::Database database{QStringLiteral("ReceivablesDatabase")};

    std::unique_ptr<platform::Table> open(const platform::TableSchema &schema)
    {
        auto table = std::make_unique<platform::Table>(schema.fileName);
        table->setDatabaseName(database.databaseName());
        schemas::declare(*table, schema);
        table->open();
        return table;
    }

    // Inside a transaction already open, the outer one commits.
    template <typename Work> auto inTransaction(Work work)
    {
        if (database.inTransaction())
            return work();
        database.startTransaction();
        try {
            // The result is kept until the commit has succeeded, so the work must return a value;
            // one with nothing to report returns true.
            auto result = work();
            database.commit();
            return result;
        } catch (...) {
            // The commit itself may have failed and ended the transaction, hence the test before
            // rolling back.
            if (database.inTransaction())
                database.rollback();
            throw;
        }
    }

    // With no settings row the defaults are returned. The posting methods test for a control
    // account of 0 and refuse.
    ReceivableSettings readSettings()
    {
        auto t = open(schemas::arpar());
        ReceivableSettings s;
        if (!t->isEmpty()) {
            t->first();
            s.receivable = t->fieldByName(QStringLiteral("Arpar_receivable")).asInteger();
            s.revenue = t->fieldByName(QStringLiteral("Arpar_revenue")).asInteger();
            s.discount = t->fieldByName(QStringLiteral("Arpar_discount")).asInteger();
        }
        return s;
    }

    // Must run inside the posting's transaction: the increment is then undone with the rest when a
    // later step fails. Callers take the number after their own checks, just before the ledger
    // entry that needs it in its reference.
    qint32 takeNumber()
    {
        auto t = open(schemas::arpar());
        t->setLockWait(clientLockWait);
        if (t->isEmpty())
            throw LedgerError(trText("The receivable control account is not set."));
        t->first();
        t->edit();
        platform::Field &f = t->fieldByName(QStringLiteral("Arpar_next_document"));
        // A counter that is still 0 gives document 1 and stores 2, so 0 stays free to mean no
        // document in fields such as Ardoc_reverses.
        const qint32 number = qMax(1, f.asInteger());
        f.setValue(number + 1);
        t->post();
        return number;
    }

    // Reads the row the table stands on without moving it, so it serves both a plain lookup and a
    // row locked for posting.
    static ClientAccount readClient(platform::Table &cli)
    {
        auto f = [&](const char *name) -> platform::Field & {
            return cli.fieldByName(QString::fromLatin1(name));
        };
        ClientAccount c;
        c.code = f("Cli_code").asString();
        c.name = f("Cli_name").asString();
        c.terms = f("Cli_terms").asInteger();
        c.dueDays = f("Cli_du_days").asInteger();
        c.taxFed = f("Cli_tax_fed").asBoolean();
        c.taxPro = f("Cli_tax_pro").asBoolean();
        c.poRequired = f("Cli_po_req").asBoolean();
        // The limit is stored in whole units, the balance with decimals: a stored 2500 becomes
        // 250000 cents. The conversion comes before the multiplication so that the product is
        // worked out in Cents.
        c.creditLimit = Cents(f("Cli_credit_limit").asInteger()) * 100;
        c.balance = centsFromStored(f("Cli_current_bal").asFloat());
        c.nsfDate = f("Cli_nsf_date").asDate();
        return c;
    }

    // The client's row, locked for this transaction: one workstation at a time moves a
    // client's balance.
    std::unique_ptr<platform::Table> lockClient(const QString &code)
    {
        // The table comes back positioned on the client and in edit. The caller must keep it to
        // the end of the posting, set its fields and call post(); if it throws first, the changes
        // in the row are not posted.
        auto cli = open(schemas::cli());
        cli->setLockWait(clientLockWait);
        if (code.isEmpty() || !cli->findKey({code}))
            throw LedgerError(trText("Client %1 is not in the client file.").arg(code));
        cli->edit();
        return cli;
    }

    // Adds in cents and converts back, so that fractions of the stored floating-point value do not
    // build up over many postings. It changes only the field; the caller posts the row.
    static void addToBalance(platform::Table &cli, Cents delta)
    {
        platform::Field &bal = cli.fieldByName(QStringLiteral("Cli_current_bal"));
        bal.setValue(storedFromCents(centsFromStored(bal.asFloat()) + delta));
    }

    static Document readDocument(platform::Table &t)
    {
        auto f = [&](const char *name) -> platform::Field & {
            return t.fieldByName(QString::fromLatin1(name));
        };
        auto money = [&](const char *name) { return centsFromStored(f(name).asFloat()); };
        Document d;
        d.number = f("Ardoc_number").asInteger();
        d.type = documentType(f("Ardoc_type").asString());
        d.client = f("Ardoc_client").asString();
        d.date = f("Ardoc_date").asDate();
        d.dueDate = f("Ardoc_due_date").asDate();
        d.po = f("Ardoc_po").asString();
        d.description = f("Ardoc_description").asString();
        // The figures stay unsigned while d.total carries the sign. A credit note of 100.00 plus
        // 5.00 tax has a figures total of 105.00 and a total of -105.00.
        d.figures = {money("Ardoc_net"), money("Ardoc_tax1"), money("Ardoc_tax2"), 0};
        d.figures.total = d.figures.net + d.figures.tax1 + d.figures.tax2;
        d.total = money("Ardoc_total");
        d.open = money("Ardoc_open");
        d.received = money("Ardoc_received");
        d.discount = money("Ardoc_discount");
        d.bank = f("Ardoc_bank").asInteger();
        d.reverses = f("Ardoc_reverses").asInteger();
        d.reversedBy = f("Ardoc_reversed_by").asInteger();
        d.entry = f("Ardoc_entry").asInteger();
        return d;
    }

    // Stores the document as given, so the caller must have filled in the number, the signed
    // amounts and the ledger entry beforehand.
    void appendDocument(const Document &d)
    {
        auto t = open(schemas::ardoc());
        t->append();
        auto set = [&](const char *name, const QVariant &v) {
            t->fieldByName(QString::fromLatin1(name)).setValue(v);
        };
        // An invalid date is passed as an empty variant, not as an invalid QDate.
        auto date = [](QDate d) { return d.isValid() ? QVariant(d) : QVariant(); };
        set("Ardoc_number", d.number);
        set("Ardoc_type", documentCode(d.type));
        set("Ardoc_client", d.client);
        set("Ardoc_date", d.date);
        set("Ardoc_due_date", date(d.dueDate));
        set("Ardoc_po", d.po);
        set("Ardoc_description", d.description);
        set("Ardoc_net", storedFromCents(d.figures.net));
        set("Ardoc_tax1", storedFromCents(d.figures.tax1));
        set("Ardoc_tax2", storedFromCents(d.figures.tax2));
        set("Ardoc_total", storedFromCents(d.total));
        set("Ardoc_open", storedFromCents(d.open));
        set("Ardoc_received", storedFromCents(d.received));
        set("Ardoc_discount", storedFromCents(d.discount));
        set("Ardoc_bank", d.bank);
        set("Ardoc_reverses", d.reverses);
        set("Ardoc_reversed_by", d.reversedBy);
        set("Ardoc_entry", d.entry);
        set("Ardoc_user", poster.user);
        t->post();
    }

    // Starts at the client's first row in the by-client index and reads on until the code changes.
    // The order of the result is that of the index, and oldestFirst() depends on it.
    QList<Document> clientDocuments(const QString &client)
    {
        auto t = open(schemas::ardoc());
        t->setIndexName(QStringLiteral("Ardoc_by_client"));
        QList<Document> out;
        // The field reference follows the cursor, so the loop condition tests the current row
        // after each move.
        platform::Field &c = t->fieldByName(QStringLiteral("Ardoc_client"));
        for (bool on = t->findNearest({client}); on && !t->eof() && c.asString() == client;
             t->next())
            out.append(readDocument(*t));
        return out;
    }

    QString reference(DocumentType type, qint32 number)
    {
        return documentCode(type) + QString::number(number);
    }
};

// Prepares the folder before connecting: the ledger's tables first, then those of receivables that
// are not there yet. The poster is moved into place only after the temporary Ledger has used it.
Receivables::Receivables(const QString &companyFolder, Poster poster) : d(std::make_unique<Impl>())
{
    {
        const Ledger made(companyFolder, poster);
    }
    for (const platform::TableSchema &schema : schemas::receivableSchemas()) {
        if (platform::Table::exists(companyFolder, schema.fileName))
            continue;
        try {
            platform::Table::createTable(companyFolder, schema);
        } catch (const platform::EngineError &) {
            // Another workstation made it meanwhile.
            if (!platform::Table::exists(companyFolder, schema.fileName))
                throw;
        }
    }
    // Gives each instance constructed here a connection name of its own, so two of them in one
    // program do not share an alias.
    static int serial = 0;
    d->poster = std::move(poster);
    d->database.setDatabaseName(QStringLiteral("tessellan-receivables-%1").arg(++serial));
    d->database.params() = {QStringLiteral("path=") + companyFolder};
    d->database.open();
}

Receivables::~Receivables() = default;

ReceivableSettings Receivables::settings()
{
    return d->readSettings();
}

// The first call creates the single settings row and starts the numbering at 1. Later calls change
// only the three accounts and leave the counter alone; resetting it would hand out numbers already
// used.
void Receivables::setSettings(const ReceivableSettings &s)
{
    d->inTransaction([&] {
        auto t = d->open(schemas::arpar());
        if (t->isEmpty()) {
            t->append();
            t->fieldByName(QStringLiteral("Arpar_id")).setValue(1);
            t->fieldByName(QStringLiteral("Arpar_next_document")).setValue(1);
        } else {
            t->first();
            t->edit();
        }
        t->fieldByName(QStringLiteral("Arpar_receivable")).setValue(s.receivable);
        t->fieldByName(QStringLiteral("Arpar_revenue")).setValue(s.revenue);
        t->fieldByName(QStringLiteral("Arpar_discount")).setValue(s.discount);
        t->post();
        return true;
    });
}

// The Ledger is built on this object's connection, so it reads from the same folder and within a
// transaction already open.
Parameters Receivables::parameters()
{
    Ledger ledger(d->database, d->poster);
    return ledger.parameters();
}

ClientAccount Receivables::client(const QString &code)
{
    auto cli = d->open(schemas::cli());
    if (code.isEmpty() || !cli->findKey({code}))
        throw LedgerError(trText("Client %1 is not in the client file.").arg(code));
    return Impl::readClient(*cli);
}

// Works out what postSale() would charge, from the client's tax flags and the current rates, but
// without locking the client or checking the lines. postSale() calculates again under the lock, so
// a change made in between shows in the posted document.
SaleFigures Receivables::figures(const Sale &sale)
{
    const ClientAccount c = client(sale.client);
    const Parameters p = parameters();
    const bool taxed = sale.type != DocumentType::Adjustment;
    return saleFigures(sale.lines, taxed && c.taxFed, taxed && c.taxPro, p.tax1Rate, p.tax2Rate);
}

// Checks that need no table come first, before a lock is taken. The rest runs under the client's
// lock in one transaction, so a refusal by the ledger also undoes the number taken. Returns the
// document's number.
qint32 Receivables::postSale(const Sale &sale)
{
    if (sale.type != DocumentType::Invoice && sale.type != DocumentType::CreditNote &&
        sale.type != DocumentType::Adjustment)
        throw LedgerError(trText("Only an invoice, a credit note or an adjustment is a sale."));
    if (!sale.date.isValid())
        throw LedgerError(trText("The document has no date."));
    if (sale.lines.isEmpty())
        throw LedgerError(trText("The document has no lines."));
    for (const SaleLine &l : sale.lines) {
        if (l.account == 0)
            throw LedgerError(trText("A line of the document has no account."));
        // The document's type gives the direction, so negative lines are refused here. An
        // adjustment has no direction of its own and its lines may have either sign.
        if (sale.type != DocumentType::Adjustment && l.amount < 0)
            throw LedgerError(
                trText("The lines of an invoice or a credit note are positive amounts."));
    }
    return d->inTransaction([&] {
        auto cli = d->lockClient(sale.client);
        // Read from the locked row, so the terms and tax flags cannot be changed by another
        // posting before this one ends.
        const ClientAccount c = Impl::readClient(*cli);
        if (c.poRequired && sale.type == DocumentType::Invoice && sale.po.trimmed().isEmpty())
            throw LedgerError(
                trText("Client %1 requires a purchase-order number.").arg(sale.client));
        const ReceivableSettings s = d->readSettings();
        if (s.receivable == 0)
            throw LedgerError(trText("The receivable control account is not set."));
        Ledger ledger(d->database, d->poster);
        const Parameters p = ledger.parameters();
        // Adjustments bear no tax, whatever the client's flags say.
        const bool taxed = sale.type != DocumentType::Adjustment;
        const SaleFigures f =
            saleFigures(sale.lines, taxed && c.taxFed, taxed && c.taxPro, p.tax1Rate, p.tax2Rate);
        // Zero lines alone come to this, and so does an adjustment of 50.00 and -50.00.
        if (f.total == 0)
            throw LedgerError(trText("The document comes to zero."));
        if ((f.tax1 != 0 && p.tax1Collected == 0) || (f.tax2 != 0 && p.tax2Collected == 0))
            throw LedgerError(trText("The account of the tax collected is not set."));
        const qint32 number = d->takeNumber();
        // A credit note moves everything the other way.
        const Cents sign = sale.type == DocumentType::CreditNote ? -1 : 1;
        Entry e;
        e.date = sale.date;
        e.journal = QStringLiteral("AR");
        e.reference = d->reference(sale.type, number);
        e.description = sale.description.isEmpty() ? c.name : sale.description;
        e.lines.append(debit(s.receivable, sign * f.total, sale.client));
        // A line of zero is left out of the entry but is still stored with the document below, so
        // a line of text alone is kept.
        for (const SaleLine &l : sale.lines)
            if (l.amount != 0)
                e.lines.append(credit(l.account, sign * l.amount, l.text));
        if (f.tax1 != 0)
            e.lines.append(credit(p.tax1Collected, sign * f.tax1));
        if (f.tax2 != 0)
            e.lines.append(credit(p.tax2Collected, sign * f.tax2));
        Document doc;
        doc.number = number;
        doc.type = sale.type;
        doc.client = sale.client;
        doc.date = sale.date;
        doc.dueDate = dueDate(sale.date, c.terms, c.dueDays);
        doc.po = sale.po;
        doc.description = sale.description;
        doc.figures = f;
        doc.total = sign * f.total;
        // Nothing is applied yet, so the whole signed total is open; a credit note starts with a
        // negative open amount.
        doc.open = doc.total;
        // Posted before the document is stored, because the document records the entry's number.
        // postNsf() later needs such a number to reverse a receipt.
        doc.entry = ledger.post(e);
        d->appendDocument(doc);
        {
            auto lin = d->open(schemas::arlin());
            int i = 0;
            lin->appendRows([&](QVariantList &row) {
                if (i == sale.lines.size())
                    return false;
                const SaleLine &l = sale.lines[i];
                // The values follow the table's columns: number, line, account, item, amount,
                // discount, text. The item of 0 marks a sale's line for lines() and aging(). The
                // amount is stored unsigned, on a credit note too.
                row = {number, i + 1, l.account, 0, storedFromCents(l.amount), 0.0, l.text};
                ++i;
                return true;
            });
        }
        // The balance moves by the same signed amount that was put in the document's open field,
        // which keeps it equal to the sum of the client's open items.
        Impl::addToBalance(*cli, doc.total);
        // Sales figures count the net without taxes; a credit note lowers them and an adjustment
        // leaves them alone.
        if (sale.type != DocumentType::Adjustment) {
            auto add = [&](const char *name, Cents delta) {
                platform::Field &fld = cli->fieldByName(QString::fromLatin1(name));
                fld.setValue(storedFromCents(centsFromStored(fld.asFloat()) + delta));
            };
            add("Cli_sales_mth", sign * f.net);
            add("Cli_sales_ytd", sign * f.net);
        }
        if (sale.type == DocumentType::Invoice) {
            cli->fieldByName(QStringLiteral("Cli_last_sale")).setValue(storedFromCents(f.total));
            cli->fieldByName(QStringLiteral("Cli_date_last_sale")).setValue(sale.date);
        }
        // Writes the balance and the sales figures together, in the row held since the start of
        // the posting.
        cli->post();
        return number;
    });
}

// Applies a receipt to the client's documents, stores what is left as an open credit and posts the
// entry. An amount of zero is accepted when a discount is given, and then no bank is needed. With
// oldestFirst set, the applications passed in are replaced by those worked out here.
qint32 Receivables::postReceipt(const Receipt &receipt)
{
    if (!receipt.date.isValid())
        throw LedgerError(trText("The receipt has no date."));
    if (receipt.amount < 0)
        throw LedgerError(trText("The amount received is negative."));
    if (receipt.bank == 0 && receipt.amount != 0)
        throw LedgerError(trText("The receipt names no bank account."));
    return d->inTransaction([&] {
        auto cli = d->lockClient(receipt.client);
        Receipt r = receipt;
        // Under the client's lock: what another workstation paid meanwhile is no longer open.
        if (r.oldestFirst)
            r.applications = oldestFirst(r.client, r.amount);
        Cents applied = 0;
        Cents discount = 0;
        // Catches a document named twice. Each item has one application, checked once against its
        // open amount.
        QSet<qint32> items;
        for (const Application &a : std::as_const(r.applications)) {
            if (a.amount < 0 || a.discount < 0)
                throw LedgerError(trText("An amount applied is negative."));
            if (items.contains(a.item))
                throw LedgerError(trText("Document %1 is applied twice.").arg(a.item));
            items.insert(a.item);
            applied += a.amount;
            discount += a.discount;
        }
        // Discounts are left out of this comparison since no money comes in for them: 98.00
        // received may be applied as 98.00 with a discount of 2.00.
        if (applied > r.amount)
            throw LedgerError(trText("The amounts applied come to %1, more than the %2 received.")
                                  .arg(formatCents(applied), formatCents(r.amount)));
        // Neither part can be negative here, so the sum is zero only when both are.
        if (r.amount + discount == 0)
            throw LedgerError(trText("The receipt comes to zero."));
        const ReceivableSettings s = d->readSettings();
        if (s.receivable == 0)
            throw LedgerError(trText("The receivable control account is not set."));
        if (discount != 0 && s.discount == 0)
            throw LedgerError(trText("The account of the discounts allowed is not set."));
        {
            auto doc = d->open(schemas::ardoc());
            // Each item is checked and written in the same pass. If a later one is refused, the
            // exception rolls back the earlier writes.
            for (const Application &a : r.applications) {
                if (!doc->findKey({a.item}))
                    throw LedgerError(trText("Document %1 was never posted.").arg(a.item));
                const Document item = Impl::readDocument(*doc);
                if (item.client != r.client)
                    throw LedgerError(
                        trText("Document %1 is not of client %2.").arg(a.item).arg(r.client));
                if (item.date > r.date)
                    throw LedgerError(
                        trText("Document %1 is dated after the receipt.").arg(a.item));
                // Payment and discount both use up the item: 98.00 and 2.00 close an invoice with
                // 100.00 open. A credit note, whose open amount is negative, is refused even for
                // an application of zero.
                if (a.amount + a.discount > item.open)
                    throw LedgerError(trText("Document %1 has only %2 open.")
                                          .arg(a.item)
                                          .arg(formatCents(item.open)));
                doc->edit();
                doc->fieldByName(QStringLiteral("Ardoc_open"))
                    .setValue(storedFromCents(item.open - a.amount - a.discount));
                doc->post();
            }
        }
        const qint32 number = d->takeNumber();
        Ledger ledger(d->database, d->poster);
        Entry e;
        e.date = r.date;
        e.journal = QStringLiteral("AR");
        e.reference = d->reference(DocumentType::Receipt, number);
        e.description = r.description.isEmpty()
                            ? cli->fieldByName(QStringLiteral("Cli_name")).asString()
                            : r.description;
        if (r.amount != 0)
            e.lines.append(debit(r.bank, r.amount, r.client));
        if (discount != 0)
            e.lines.append(debit(s.discount, discount, r.client));
        // The receivable is credited for money and discount together: 98.00 to the bank and 2.00
        // to discounts make 100.00 here. Money not applied is credited too and stays as the
        // client's credit.
        e.lines.append(credit(s.receivable, r.amount + discount, r.client));
        Document doc;
        doc.number = number;
        doc.type = DocumentType::Receipt;
        doc.client = r.client;
        doc.date = r.date;
        doc.dueDate = r.date;
        doc.description = r.description;
        // For 150.00 received with 98.00 applied and a discount of 2.00, the total is -152.00 and
        // the open part -52.00. The item's open amount fell by 100.00, so open items and balance
        // both drop by 152.00.
        doc.total = -(r.amount + discount);
        doc.open = -(r.amount - applied);
        doc.received = r.amount;
        doc.discount = discount;
        doc.bank = r.bank;
        doc.entry = ledger.post(e);
        d->appendDocument(doc);
        if (!r.applications.isEmpty()) {
            auto lin = d->open(schemas::arlin());
            int i = 0;
            lin->appendRows([&](QVariantList &row) {
                if (i == r.applications.size())
                    return false;
                const Application &a = r.applications[i];
                // The account of 0 and the item number set these rows apart from a sale's lines.
                // postNsf() reads the amount and the discount back from here to reopen the items.
                row = {number,
                       i + 1,
                       0,
                       a.item,
                       storedFromCents(a.amount),
                       storedFromCents(a.discount),
                       QString()};
                ++i;
                return true;
            });
        }
        Impl::addToBalance(*cli, doc.total);
        cli->fieldByName(QStringLiteral("Cli_date_last_pmt")).setValue(r.date);
        cli->post();
        return number;
    });
}

// Undoes a receipt whose cheque came back: reopens the items it paid, cancels its remaining
// credit, reverses its ledger entry and stores a document of its own. The receipt stays on file,
// marked with that document's number. A receipt can be returned only once.
qint32 Receivables::postNsf(qint32 receipt, QDate date, const QString &description)
{
    if (!date.isValid())
        throw LedgerError(trText("The returned cheque has no date."));
    return d->inTransaction([&] {
        Document rec;
        {
            auto doc = d->open(schemas::ardoc());
            if (!doc->findKey({receipt}))
                throw LedgerError(trText("Document %1 was never posted.").arg(receipt));
            // This first reading only tells which client to lock; what it says of an earlier
            // return may be out of date by the time the lock is held.
            rec = Impl::readDocument(*doc);
        }
        if (rec.type != DocumentType::Receipt)
            throw LedgerError(trText("Document %1 is not a receipt.").arg(receipt));
        auto cli = d->lockClient(rec.client);
        // Read again under the client's lock: another workstation may have returned it.
        auto doc = d->open(schemas::ardoc());
        doc->findKey({receipt});
        rec = Impl::readDocument(*doc);
        if (rec.reversedBy != 0)
            throw LedgerError(trText("Receipt %1 was already returned by document %2.")
                                  .arg(receipt)
                                  .arg(rec.reversedBy));
        if (date < rec.date)
            throw LedgerError(trText("The returned cheque is dated before the receipt."));
        {
            auto lin = d->open(schemas::arlin());
            platform::Field &n = lin->fieldByName(QStringLiteral("Arlin_number"));
            for (bool on = lin->findNearest({receipt});
                 on && !lin->eof() && n.asInteger() == receipt; lin->next()) {
                const qint32 item = lin->fieldByName(QStringLiteral("Arlin_item")).asInteger();
                // The discount comes back along with the payment: an item closed by 98.00 and 2.00
                // is open for 100.00 again.
                const Cents back =
                    centsFromStored(lin->fieldByName(QStringLiteral("Arlin_amount")).asFloat()) +
                    centsFromStored(lin->fieldByName(QStringLiteral("Arlin_discount")).asFloat());
                if (!doc->findKey({item}))
                    throw LedgerError(trText("Document %1 was never posted.").arg(item));
                doc->edit();
                platform::Field &open = doc->fieldByName(QStringLiteral("Ardoc_open"));
                open.setValue(storedFromCents(centsFromStored(open.asFloat()) + back));
                doc->post();
            }
        }
        const qint32 number = d->takeNumber();
        Ledger ledger(d->database, d->poster);
        Document nsf;
        nsf.number = number;
        nsf.type = DocumentType::Nsf;
        nsf.client = rec.client;
        nsf.date = date;
        nsf.dueDate = date;
        nsf.description = description;
        // The opposite of the receipt's total, so the balance returns to what it was before the
        // receipt. For a total of -152.00, the items regain 100.00 and the receipt's own credit of
        // 52.00 disappears, which makes the same 152.00.
        nsf.total = -rec.total;
        nsf.received = rec.received;
        nsf.discount = rec.discount;
        nsf.bank = rec.bank;
        nsf.reverses = receipt;
        // The reversal starts from the entry stored with the receipt and bears the date of the
        // return, not the receipt's.
        nsf.entry = ledger.reverse(rec.entry, date,
                                   description.isEmpty() ? trText("Returned cheque") : description);
        // The loop above moved this table to the items paid, so the receipt has to be found again
        // before it is changed.
        doc->findKey({receipt});
        doc->edit();
        doc->fieldByName(QStringLiteral("Ardoc_open")).setValue(0.0);
        // This mark makes a second return fail, shows the payment as returned in payments() and
        // leads aging() to the date of the return.
        doc->fieldByName(QStringLiteral("Ardoc_reversed_by")).setValue(number);
        doc->post();
        d->appendDocument(nsf);
        Impl::addToBalance(*cli, nsf.total);
        cli->fieldByName(QStringLiteral("Cli_nsf_date")).setValue(date);
        cli->post();
        return number;
    });
}

// Keeps credits as well as debts: a credit note or a receipt not fully applied appears with a
// negative open amount.
QList<Document> Receivables::openItems(const QString &client)
{
    QList<Document> out;
    for (const Document &doc : d->clientDocuments(client))
        if (doc.open != 0)
            out.append(doc);
    return out;
}

QList<Document> Receivables::documents(const QString &client)
{
    return d->clientDocuments(client);
}

Document Receivables::document(qint32 number)
{
    auto doc = d->open(schemas::ardoc());
    if (!doc->findKey({number}))
        throw LedgerError(trText("Document %1 was never posted.").arg(number));
    return Impl::readDocument(*doc);
}

// Returns a sale's lines only. A receipt's rows are skipped, so its number gives an empty list, as
// does a number with no rows.
QList<SaleLine> Receivables::lines(qint32 number)
{
    auto lin = d->open(schemas::arlin());
    QList<SaleLine> out;
    platform::Field &n = lin->fieldByName(QStringLiteral("Arlin_number"));
    for (bool on = lin->findNearest({number}); on && !lin->eof() && n.asInteger() == number;
         lin->next()) {
        if (lin->fieldByName(QStringLiteral("Arlin_item")).asInteger() != 0)
            continue;
        out.append({lin->fieldByName(QStringLiteral("Arlin_account")).asInteger(),
                    centsFromStored(lin->fieldByName(QStringLiteral("Arlin_amount")).asFloat()),
                    lin->fieldByName(QStringLiteral("Arlin_text")).asString()});
    }
    return out;
}

// Collects the applications made to a document through the by-item index, then looks up each
// receipt for its date. Returned receipts stay in the list with their flag set, so the amounts
// cannot simply be added up as paid.
QList<Payment> Receivables::payments(qint32 item)
{
    QList<Payment> out;
    {
        auto lin = d->open(schemas::arlin());
        lin->setIndexName(QStringLiteral("Arlin_by_item"));
        platform::Field &i = lin->fieldByName(QStringLiteral("Arlin_item"));
        for (bool on = lin->findNearest({item}); on && !lin->eof() && i.asInteger() == item;
             lin->next()) {
            Payment p;
            p.receipt = lin->fieldByName(QStringLiteral("Arlin_number")).asInteger();
            p.amount = centsFromStored(lin->fieldByName(QStringLiteral("Arlin_amount")).asFloat());
            p.discount =
                centsFromStored(lin->fieldByName(QStringLiteral("Arlin_discount")).asFloat());
            out.append(p);
        }
    }
    auto doc = d->open(schemas::ardoc());
    for (Payment &p : out)
        if (doc->findKey({p.receipt})) {
            const Document r = Impl::readDocument(*doc);
            p.date = r.date;
            p.returned = r.reversedBy != 0;
        }
    return out;
}

QList<Application> Receivables::oldestFirst(const QString &client, Cents amount)
{
    QList<Application> out;
    for (const Document &doc : d->clientDocuments(client)) {
        if (amount <= 0)
            break;
        if (doc.open <= 0)
            continue;
        const Cents paid = qMin(amount, doc.open);
        out.append({doc.number, paid, 0});
        amount -= paid;
    }
    return out;
}

// Rebuilds each open amount as it stood at the date from the documents' totals and the
// applications, because Ardoc_open holds only the present state. The amounts are then spread by
// age over clients and totals, and the control account's balance at the same date is set beside
// them.
Aging Receivables::aging(QDate asOf, AgingBasis basis)
{
    Aging result;
    result.asOf = asOf;
    // All documents are loaded, later ones included, because a receipt must be able to find the
    // document that returned it.
    QMap<qint32, Document> docs;
    {
        auto doc = d->open(schemas::ardoc());
        for (doc->first(); !doc->eof(); doc->next()) {
            const Document x = Impl::readDocument(*doc);
            docs.insert(x.number, x);
        }
    }
    // A receipt counts at asOf when it is dated by then and was not returned by then.
    auto standing = [&](const Document &r) {
        if (r.date > asOf)
            return false;
        // A receipt of 10 March returned on 20 March still counts on the 19th but not on the 20th.
        // One whose returning document is not found is taken as standing.
        const auto nsf = docs.constFind(r.reversedBy);
        return r.reversedBy == 0 || nsf == docs.constEnd() || nsf->date > asOf;
    };
    QHash<qint32, Cents> open;
    for (const Document &x : docs) {
        if (x.date > asOf)
            continue;
        // Starts from the money received and not from the total, which includes discounts: a
        // discount settles an item but leaves no credit. A returned receipt starts at 0, and the
        // returning document gets no amount of its own because the items it reopened carry the
        // debt.
        if (x.type == DocumentType::Receipt)
            open[x.number] = standing(x) ? -(x.received) : 0;
        else if (x.type != DocumentType::Nsf)
            open[x.number] = x.total;
    }
    {
        auto lin = d->open(schemas::arlin());
        for (lin->first(); !lin->eof(); lin->next()) {
            const qint32 item = lin->fieldByName(QStringLiteral("Arlin_item")).asInteger();
            if (item == 0)
                continue;
            const auto r =
                docs.constFind(lin->fieldByName(QStringLiteral("Arlin_number")).asInteger());
            // An application takes effect with its receipt. If that is later than the date or was
            // returned by then, the item keeps its full amount.
            if (r == docs.constEnd() || !standing(*r))
                continue;
            const Cents amount =
                centsFromStored(lin->fieldByName(QStringLiteral("Arlin_amount")).asFloat());
            const Cents discount =
                centsFromStored(lin->fieldByName(QStringLiteral("Arlin_discount")).asFloat());
            // An invoice of 100.00 paid by 98.00 with a discount of 2.00 falls to 0, while a
            // receipt of 150.00 goes from -150.00 to -52.00. postReceipt() refuses an item dated
            // after its receipt, so an item reached here already has its starting amount.
            open[item] -= amount + discount;
            // What a receipt applied is no longer its credit.
            open[r->number] += amount;
        }
    }
    QMap<QString, AgingRow> rows;
    for (auto it = open.constBegin(); it != open.constEnd(); ++it) {
        if (it.value() == 0)
            continue;
        const Document &x = docs[it.key()];
        // Ages from the due date if asked and there is one, otherwise from the document's date. An
        // item not yet due gives negative days and lands in the first bucket.
        const QDate from = basis == AgingBasis::DueDate && x.dueDate.isValid() ? x.dueDate : x.date;
        const int bucket = agingBucket(from.daysTo(asOf));
        AgingRow &row = rows[x.client];
        row.client = x.client;
        // Credits are aged by their own date, so a bucket may be negative or hold a debt and a
        // credit that cancel out.
        row.buckets[bucket] += it.value();
        row.total += it.value();
        result.totals.buckets[bucket] += it.value();
        result.totals.total += it.value();
    }
    {
        auto cli = d->open(schemas::cli());
        // The map is sorted, so the rows come out by client code. A client no longer in the file
        // keeps its row, without a name looked up here.
        for (AgingRow &row : rows) {
            if (cli->findKey({row.client}))
                row.name = cli->fieldByName(QStringLiteral("Cli_name")).asString();
            // Tests the buckets rather than the total: a client with 50.00 in one and -50.00 in
            // another totals zero but is still listed. A row with all buckets at zero adds nothing
            // to the totals either.
            if (std::any_of(std::begin(row.buckets), std::end(row.buckets),
                            [](Cents c) { return c != 0; }))
                result.rows.append(row);
        }
    }
    const ReceivableSettings s = d->readSettings();
    if (s.receivable != 0) {
        Ledger ledger(d->database, d->poster);
        // Takes the account's opening balance and adds the movements dated up to the date asked
        // for, reading all periods of the calendar so that none is missed. Without a control
        // account this part is skipped.
        const AccountLedger al = ledger.accountLedger(s.receivable, 1, ledger.calendar().periods());
        result.control = al.opening;
        for (const LedgerLine &l : al.lines)
            if (l.date <= asOf)
                result.control += l.amount;
    }
    return result;
}

} // namespace ledger
