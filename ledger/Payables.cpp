/*
 * Computes, posts and reads back supplier invoices, credit notes and payments. The free functions
 * work out taxes, allocations and ages in memory; the Impl methods do the table work and post
 * through a Ledger on the same connection. A posting takes its document number first, which makes
 * workstations wait for one another, then posts the ledger entry, writes the document with that
 * entry's number, and last moves the supplier's balance, in one transaction. Signs run through the
 * whole: an invoice is positive, a credit note or payment negative, and an open amount moves
 * towards zero as it is settled.
 */
#include "Payables.h"

#include "data/PayableSchemas.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/Localisation.h"

#include <QDateTime>
#include <QHash>
#include <QSysInfo>

#include <algorithm>

namespace ledger {

namespace {

QString trText(const char *english)
{
    return platform::tr2("Payables", QString::fromLatin1(english));
}

// Another workstation posting to the same supplier holds its rows until it commits.
constexpr int LockWaitMs = 15000;

QString kindCode(DocumentKind kind)
{
    switch (kind) {
    case DocumentKind::Invoice:
        return QStringLiteral("I");
    case DocumentKind::CreditNote:
        return QStringLiteral("C");
    case DocumentKind::Payment:
        break;
    }
    return QStringLiteral("P");
}

DocumentKind kindOf(const QString &code)
{
    if (code == QLatin1String("I"))
        return DocumentKind::Invoice;
    if (code == QLatin1String("C"))
        return DocumentKind::CreditNote;
    return DocumentKind::Payment;
}

// Documents of the same day go by number, which keeps the order of an allocation the same from one
// run to the next.
bool byAge(const OpenItem &a, const OpenItem &b)
{
    return std::tie(a.date, a.document) < std::tie(b.date, b.document);
}

// Company folders made before the payables lack their tables: they are made at first use.
void makeTables(const QString &companyFolder)
{
    for (const platform::TableSchema &schema : schemas::payableSchemas()) {
        if (platform::Table::exists(companyFolder, schema.fileName))
            continue;
        try {
            platform::Table::createTable(companyFolder, schema);
        } catch (const platform::EngineError &) {
            // Creation can also fail because another workstation made the table after the check
            // above. The table is then there, which is what counts, so the error goes on only when
            // it is still absent.
            if (!platform::Table::exists(companyFolder, schema.fileName))
                throw;
        }
    }
}

} // namespace

PurchaseTotals purchaseTotals(const QList<PurchaseLine> &lines, qint32 tax1Rate, qint32 tax2Rate,
                              QDate date, int dueDays, double discountPercent)
{
    PurchaseTotals t;
    Cents taxable1 = 0;
    Cents taxable2 = 0;
    for (const PurchaseLine &l : lines) {
        t.net += l.amount;
        if (l.tax1)
            taxable1 += l.amount;
        if (l.tax2)
            taxable2 += l.amount;
    }
    // Rates are in thousandths of a percent, so 100000 is the whole: 9975 on 100.00 is 997.5
    // cents, rounded to 9.98. The tax is taken once on the sum of the lines: two lines of 1.10 at
    // 5 % give 0.11, where rounding line by line would give 0.12. The second tax is not charged on
    // the first.
    t.tax1 = applyRate(taxable1, tax1Rate, 100000);
    t.tax2 = applyRate(taxable2, tax2Rate, 100000);
    t.total = t.net + t.tax1 + t.tax2;
    // The percentage as sup.db holds it, to a thousandth of a percent.
    const qint64 discountRate = qRound64(discountPercent * 1000.0);
    // The discount is reckoned on the total with its taxes: 2 % of 114.98 is 2.30. A percentage of
    // zero or below gives none.
    t.discount = discountRate > 0 ? applyRate(t.total, discountRate, 100000) : 0;
    // Negative days count as 0, so the due date is not before the purchase's own. Without a valid
    // date there is no due date.
    t.due = date.isValid() ? date.addDays(qMax(0, dueDays)) : QDate();
    return t;
}

// Splits a payment over a supplier's items, credits first and then the oldest debts. With an
// invoice open at 100.00, a credit of -30.00 and a payment of 50.00, the credit raises what can be
// spent to 80.00 and the invoice receives 80.00; the two applications sum to the 50.00 paid.
QList<PayableApplication> applyOldestFirst(const QList<OpenItem> &items, Cents amount, QDate date)
{
    QList<OpenItem> sorted = items;
    std::sort(sorted.begin(), sorted.end(), byAge);
    QList<PayableApplication> out;
    Cents left = amount;
    // What the supplier owes back is spent first, as if it were paid with the payment.
    for (const OpenItem &i : sorted)
        if (i.open < 0) {
            out.append({i.document, i.open, 0});
            // Subtracting a negative open amount raises what is left to spend.
            left -= i.open;
        }
    for (const OpenItem &i : sorted) {
        if (i.open <= 0 || left <= 0)
            continue;
        // The due date itself still earns the discount; an item without a valid due date earns
        // none.
        const Cents discount =
            date.isValid() && i.due.isValid() && date <= i.due ? i.discountOpen : 0;
        // The discount is given only when it closes the item: with 100.00 open and 2.00 of
        // discount, 98.00 is enough. The item then uses up 98.00 of the payment, not 100.00.
        if (left + discount >= i.open) {
            out.append({i.document, i.open - discount, discount});
            left -= i.open - discount;
        } else {
            // A part payment takes no discount, and the item keeps what discount it has open.
            // Nothing is left, so later items are passed over.
            out.append({i.document, left, 0});
            left = 0;
        }
    }
    // What the items did not need comes back off the credits first: a payment larger than
    // what is owed stays open in cash, not in credit notes.
    for (PayableApplication &a : out) {
        // With an invoice of 20.00, a credit of -30.00 and a payment of 10.00, 20.00 is left after
        // the invoice. The credit goes back to -10.00, and 20.00 less 10.00 is the payment. Had
        // 50.00 been paid, the credit would come back whole and 30.00 of the cash would stay open.
        if (left <= 0)
            break;
        if (a.amount < 0) {
            const Cents back = qMin(-a.amount, left);
            a.amount += back;
            left -= back;
        }
    }
    // A credit given back whole is now zero, and Impl::pay refuses an application that settles
    // nothing.
    out.removeIf([](const PayableApplication &a) { return a.amount == 0 && a.discount == 0; });
    return out;
}

PayableAging ageItems(const QList<QPair<PayableAgingRow, QList<OpenItem>>> &suppliers, QDate at)
{
    PayableAging aging;
    aging.at = at;
    for (const auto &[head, items] : suppliers) {
        PayableAgingRow row = head;
        bool any = false;
        for (const OpenItem &i : items) {
            // Settled items and those dated after `at` do not count. Without a valid `at`, no item
            // is left out for its date.
            if (i.open == 0 || (at.isValid() && i.date > at))
                continue;
            any = true;
            const qint64 days = i.date.daysTo(at);
            // Age runs from the document's date, not its due date: 30 days is still current, 31
            // falls in the next bucket. Without a valid `at`, daysTo gives 0 and the item is
            // current. The bucket is a reference, so the addition below lands in the row itself,
            // and a credit lowers it.
            Cents &bucket = days <= 30   ? row.current
                            : days <= 60 ? row.days31to60
                            : days <= 90 ? row.days61to90
                                         : row.over90;
            bucket += i.open;
            row.total += i.open;
        }
        // A supplier with no item counted gets no row. One whose items cancel out does, with a
        // total of zero.
        if (!any)
            continue;
        aging.total.current += row.current;
        aging.total.days31to60 += row.days31to60;
        aging.total.days61to90 += row.days61to90;
        aging.total.over90 += row.over90;
        aging.total.total += row.total;
        aging.rows.append(row);
    }
    return aging;
}

struct Payables::Impl
{
    Poster poster;
    // Empty when the connection is the caller's; db points to the connection in use either way.
    // Members are destroyed in reverse order, so the ledger, declared last, goes before the
    // connection it works on.
    std::unique_ptr<platform::Database> own;
    platform::Database *db = nullptr;
    std::unique_ptr<Ledger> ledger;

    std::unique_ptr<platform::Table> open(const platform::TableSchema &schema)
    {
        auto table = std::make_unique<platform::Table>(schema.fileName);
        table->setDatabaseName(db->databaseName());
        schemas::declare(*table, schema);
        table->setLockWait(LockWaitMs);
        table->open();
        return table;
    }

    // Runs work in a transaction and returns its result. Work has to return a value, which is why
    // setAccounts ends its own with true.
    template <typename Work> auto inTransaction(Work work)
    {
        // A transaction already open belongs to the caller, who commits it or rolls it back. An
        // exception from work passes through untouched, and the caller must then roll back, or a
        // half-made posting could be committed.
        if (db->inTransaction())
            return work();
        platform::Database &database = *db;
        database.startTransaction();
        try {
            auto result = work();
            database.commit();
            return result;
        } catch (...) {
            if (database.inTransaction())
                database.rollback();
            throw;
        }
    }

    PayableAccounts readAccounts()
    {
        auto t = open(schemas::appar());
        PayableAccounts a;
        // With no row yet both accounts stay as PayableAccounts sets them up. The row is made by
        // setAccounts and not here.
        if (!t->isEmpty()) {
            t->first();
            a.control = t->fieldByName(QStringLiteral("Appar_control")).asInteger();
            a.discounts = t->fieldByName(QStringLiteral("Appar_discounts")).asInteger();
        }
        return a;
    }

    // The next document number, under appar.db's record lock: every posting of the payables
    // passes here first, so two workstations post one after the other.
    qint32 takeDocumentNumber(PayableAccounts *accounts)
    {
        auto t = open(schemas::appar());
        if (t->isEmpty())
            throw LedgerError(trText("The payable control account is not set."));
        t->first();
        // The accounts are read after the edit has locked the row, so they are the ones in force
        // for this posting. The lock must come before the reads of open items and balances that
        // follow in post and pay.
        t->edit();
        accounts->control = t->fieldByName(QStringLiteral("Appar_control")).asInteger();
        accounts->discounts = t->fieldByName(QStringLiteral("Appar_discounts")).asInteger();
        platform::Field &next = t->fieldByName(QStringLiteral("Appar_next_document"));
        const qint32 number = qMax(1, next.asInteger());
        next.setValue(number + 1);
        t->post();
        // The counter has already moved by now; the rollback that follows the exception takes it
        // back.
        if (accounts->control == 0)
            throw LedgerError(trText("The payable control account is not set."));
        return number;
    }

    struct SupplierTerms
    {
        QString name;
        int dueDays = 0;
        double discountPercent = 0;
    };

    SupplierTerms terms(const QString &code)
    {
        auto sup = open(schemas::sup());
        if (code.isEmpty() || !sup->findKey({code}))
            throw LedgerError(trText("Supplier %1 does not exist.").arg(code));
        // These fill the struct by position: name, days until due, discount percentage.
        return {sup->fieldByName(QStringLiteral("Sup_name")).asString(),
                sup->fieldByName(QStringLiteral("Sup_du_days")).asInteger(),
                sup->fieldByName(QStringLiteral("Sup_pmt_discount")).asFloat()};
    }

    // Adds `owed` to the supplier's balance; `purchase` is the invoice or credit note's total.
    void moveSupplier(const QString &code, Cents owed, QDate date, bool payment, Cents purchase)
    {
        auto sup = open(schemas::sup());
        if (!sup->findKey({code}))
            throw LedgerError(trText("Supplier %1 does not exist.").arg(code));
        sup->edit();
        auto add = [&](const char *name, Cents cents) {
            // The stored double is turned into cents before the addition and back after it, so
            // binary fractions do not build up over many postings.
            platform::Field &f = sup->fieldByName(QString::fromLatin1(name));
            f.setValue(storedFromCents(centsFromStored(f.asFloat()) + cents));
        };
        add("Sup_current_bal", owed);
        if (payment) {
            sup->fieldByName(QStringLiteral("Sup_date_last_pmt")).setValue(date);
        } else {
            // Only an invoice changes the last purchase. A credit note comes in negative and
            // lowers the month's and the year's purchases below.
            if (purchase > 0) {
                sup->fieldByName(QStringLiteral("Sup_date_last_purch")).setValue(date);
                sup->fieldByName(QStringLiteral("Sup_last_purch"))
                    .setValue(storedFromCents(purchase));
            }
            add("Sup_purch_mth", purchase);
            add("Sup_purch_ytd", purchase);
        }
        sup->post();
    }

    // Writes the amounts with the signs they come with. Bank, due date and method are stored as
    // null where the document has none, and readDocument must be kept in step with the fields set
    // here.
    void writeDocument(const PayableDocument &doc)
    {
        auto t = open(schemas::apdoc());
        t->append();
        auto set = [&](const char *name, const QVariant &value) {
            t->fieldByName(QString::fromLatin1(name)).setValue(value);
        };
        set("Apdoc_number", doc.number);
        set("Apdoc_supplier", doc.supplier);
        set("Apdoc_kind", kindCode(doc.kind));
        set("Apdoc_date", doc.date);
        set("Apdoc_due_date", doc.due.isValid() ? QVariant(doc.due) : QVariant());
        set("Apdoc_reference", doc.reference);
        set("Apdoc_description", doc.description);
        set("Apdoc_net", storedFromCents(doc.net));
        set("Apdoc_tax1", storedFromCents(doc.tax1));
        set("Apdoc_tax2", storedFromCents(doc.tax2));
        set("Apdoc_amount", storedFromCents(doc.amount));
        set("Apdoc_discount", storedFromCents(doc.discount));
        set("Apdoc_open", storedFromCents(doc.open));
        set("Apdoc_discount_open", storedFromCents(doc.discountOpen));
        set("Apdoc_bank", doc.bank ? QVariant(doc.bank) : QVariant());
        set("Apdoc_method",
            doc.kind == DocumentKind::Payment
                ? QVariant(doc.method == PaymentMethod::Cheque ? QStringLiteral("C")
                                                               : QStringLiteral("T"))
                : QVariant());
        set("Apdoc_entry", doc.entry);
        set("Apdoc_user", poster.user);
        set("Apdoc_posted_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
        set("Apdoc_workstation",
            poster.workstation.isEmpty() ? QSysInfo::machineHostName() : poster.workstation);
        t->post();
    }

    PayableDocument readDocument(platform::Table &t)
    {
        auto f = [&](const char *name) -> platform::Field & {
            return t.fieldByName(QString::fromLatin1(name));
        };
        PayableDocument d;
        d.number = f("Apdoc_number").asInteger();
        d.supplier = f("Apdoc_supplier").asString();
        d.kind = kindOf(f("Apdoc_kind").asString());
        d.date = f("Apdoc_date").asDate();
        d.due = f("Apdoc_due_date").asDate();
        d.reference = f("Apdoc_reference").asString();
        d.description = f("Apdoc_description").asString();
        d.net = centsFromStored(f("Apdoc_net").asFloat());
        d.tax1 = centsFromStored(f("Apdoc_tax1").asFloat());
        d.tax2 = centsFromStored(f("Apdoc_tax2").asFloat());
        d.amount = centsFromStored(f("Apdoc_amount").asFloat());
        d.discount = centsFromStored(f("Apdoc_discount").asFloat());
        d.open = centsFromStored(f("Apdoc_open").asFloat());
        d.discountOpen = centsFromStored(f("Apdoc_discount_open").asFloat());
        d.bank = f("Apdoc_bank").asInteger();
        // A document that is not a payment has no method stored and reads as Cheque, so the method
        // means something only when the kind is Payment.
        d.method = f("Apdoc_method").asString() == QLatin1String("T") ? PaymentMethod::Transfer
                                                                      : PaymentMethod::Cheque;
        d.entry = f("Apdoc_entry").asInteger();
        return d;
    }

    QList<PayableDocument> supplierDocuments(const QString &supplier)
    {
        auto t = open(schemas::apdoc());
        t->setIndexName(QStringLiteral("Apdoc_by_supplier"));
        platform::Field &code = t->fieldByName(QStringLiteral("Apdoc_supplier"));
        QList<PayableDocument> out;
        // The index keeps a supplier's documents together, so the walk starts at the nearest key
        // and ends at the first other code. The code is compared because findNearest may stop on a
        // neighbour when the supplier has no documents.
        for (bool on = t->findNearest({supplier}); on && !t->eof(); t->next()) {
            if (code.asString() != supplier)
                break;
            out.append(readDocument(*t));
        }
        return out;
    }

    QList<OpenItem> openItems(const QString &supplier)
    {
        QList<OpenItem> out;
        for (const PayableDocument &d : supplierDocuments(supplier)) {
            // Credits and payments made ahead have a negative open amount and are kept, so that a
            // later payment can spend them.
            if (d.open == 0)
                continue;
            out.append(
                {d.number, d.kind, d.reference, d.date, d.due, d.amount, d.open, d.discountOpen});
        }
        std::sort(out.begin(), out.end(), byAge);
        return out;
    }

    qint32 post(const Purchase &p)
    {
        if (p.kind == DocumentKind::Payment)
            throw LedgerError(trText("A payment is not a purchase."));
        if (!p.date.isValid())
            throw LedgerError(trText("The purchase has no date."));
        if (p.lines.isEmpty())
            throw LedgerError(trText("The purchase has no lines."));
        for (const PurchaseLine &l : p.lines)
            if (l.amount <= 0)
                throw LedgerError(trText("Every line of a purchase has an amount above zero: a "
                                         "credit note is entered as one."));
        // The checks above need no table and come before the transaction. Those inside depend on
        // stored data, and an exception from them undoes the number already taken.
        return inTransaction([&] {
            PayableAccounts accounts;
            const qint32 number = takeDocumentNumber(&accounts);
            const SupplierTerms supplier = terms(p.supplier);
            const Parameters params = ledger->parameters();
            const PurchaseTotals t =
                purchaseTotals(p.lines, params.tax1Rate, params.tax2Rate, p.date, supplier.dueDays,
                               supplier.discountPercent);
            // A tax account is needed only when its tax comes to something, so an office that
            // charges neither tax can leave both unset.
            if ((t.tax1 != 0 && params.tax1Input == 0) || (t.tax2 != 0 && params.tax2Input == 0))
                throw LedgerError(trText("The input tax account of the ledger is not set."));
            const bool invoice = p.kind == DocumentKind::Invoice;
            // Lines are entered as positive amounts; this turns the whole entry round for a credit
            // note.
            const Cents sign = invoice ? 1 : -1;
            Entry e;
            e.date = p.date;
            e.journal = QStringLiteral("AP");
            e.reference = p.reference.isEmpty() ? QString::number(number) : p.reference.left(20);
            e.description = (p.description.isEmpty() ? supplier.name : p.description).left(60);
            for (const PurchaseLine &l : p.lines)
                e.lines.append({l.account, sign * l.amount, l.text});
            if (t.tax1)
                e.lines.append({params.tax1Input, sign * t.tax1, {}});
            if (t.tax2)
                e.lines.append({params.tax2Input, sign * t.tax2, {}});
            // The control line is the opposite of the lines and taxes together, so the entry
            // balances: 100.00 with taxes of 5.00 and 9.98 is debited, and 114.98 credited to the
            // control account.
            e.lines.append({accounts.control, -sign * t.total, p.supplier});
            PayableDocument d;
            d.number = number;
            d.supplier = p.supplier;
            d.kind = p.kind;
            d.date = p.date;
            // A credit note has neither due date nor discount; applyOldestFirst spends it whatever
            // its date.
            d.due = invoice ? t.due : QDate();
            d.reference = p.reference.left(20);
            d.description = p.description.left(60);
            d.net = sign * t.net;
            d.tax1 = sign * t.tax1;
            d.tax2 = sign * t.tax2;
            d.amount = sign * t.total;
            d.discount = invoice ? t.discount : 0;
            d.open = d.amount;
            d.discountOpen = d.discount;
            // Posted before the document is written, because the document records the entry's
            // number. The ledger joins the transaction open on this connection, so a failure
            // further down takes the entry back too.
            d.entry = ledger->post(e);
            writeDocument(d);
            {
                auto lin = open(schemas::aplin());
                qsizetype i = 0;
                lin->appendRows([&](QVariantList &row) {
                    if (i == p.lines.size())
                        return false;
                    const PurchaseLine &l = p.lines[i];
                    // The lines keep their amounts as entered, positive for a credit note too,
                    // while the document's own amounts carry the sign.
                    row = {number, int(i + 1), l.account,      storedFromCents(l.amount),
                           l.tax1, l.tax2,     l.text.left(60)};
                    ++i;
                    return true;
                });
            }
            moveSupplier(p.supplier, d.amount, p.date, false, d.amount);
            return number;
        });
    }

    qint32 pay(const PayablePayment &p)
    {
        if (!p.date.isValid())
            throw LedgerError(trText("The payment has no date."));
        if (p.amount <= 0)
            throw LedgerError(trText("The payment's amount is not above zero."));
        if (p.bank == 0)
            throw LedgerError(trText("The payment names no bank account."));
        return inTransaction([&] {
            PayableAccounts accounts;
            const qint32 number = takeDocumentNumber(&accounts);
            const SupplierTerms supplier = terms(p.supplier);
            // Read again under the locks: another workstation may have paid meanwhile.
            const QList<OpenItem> items = openItems(p.supplier);
            // Applications given by the caller are used as they are and must pass the same checks
            // as computed ones.
            const QList<PayableApplication> applications =
                p.applications.isEmpty() ? applyOldestFirst(items, p.amount, p.date)
                                         : p.applications;
            // A working copy of the open items, reduced as the applications are checked. An item
            // named twice is thus held to what the first application left of it.
            QHash<qint32, OpenItem> byNumber;
            for (const OpenItem &i : items)
                byNumber.insert(i.document, i);
            Cents applied = 0;
            Cents discounts = 0;
            for (const PayableApplication &a : applications) {
                const auto it = byNumber.find(a.item);
                if (it == byNumber.end())
                    throw LedgerError(trText("Item %1 is not an open item of supplier %2.")
                                          .arg(a.item)
                                          .arg(p.supplier));
                OpenItem &i = *it;
                const Cents settles = a.amount + a.discount;
                // An application must go towards zero and not past it: an item open at 100.00
                // takes from 0.01 to 100.00, a credit of -30.00 takes from -0.01 to -30.00. Zero
                // is refused on both sides.
                const bool sameSign = i.open > 0 ? settles > 0 && settles <= i.open
                                                 : settles < 0 && settles >= i.open;
                // A discount cannot be negative, exceed what is still open of it, or be taken
                // after the due date.
                if (!sameSign || a.discount < 0 || a.discount > i.discountOpen ||
                    (a.discount != 0 && p.date > i.due))
                    throw LedgerError(trText("The amount applied to item %1 is more than is open "
                                             "on it, or its discount is no longer open.")
                                          .arg(a.item));
                i.open -= settles;
                // A closed item loses the rest of its discount; otherwise a settled document would
                // still show one open.
                i.discountOpen = i.open == 0 ? 0 : i.discountOpen - a.discount;
                applied += a.amount;
                discounts += a.discount;
            }
            // The sum is net of credits: 80.00 on an invoice and -30.00 from a credit note use
            // 50.00 of the payment. Applying less than the payment is allowed.
            if (applied > p.amount)
                throw LedgerError(trText("The amounts applied come to more than the payment."));
            if (discounts != 0 && accounts.discounts == 0)
                throw LedgerError(trText("The account of discounts earned is not set."));
            Entry e;
            e.date = p.date;
            e.journal = QStringLiteral("AP");
            e.reference = p.reference.isEmpty() ? QString::number(number) : p.reference.left(20);
            e.description = supplier.name.left(60);
            // The debt falls by the cash and the discount together: paying 98.00 with 2.00 of
            // discount debits the control account 100.00 and credits the bank 98.00 and discounts
            // 2.00.
            e.lines.append({accounts.control, p.amount + discounts, p.supplier});
            e.lines.append({p.bank, -p.amount, {}});
            if (discounts)
                e.lines.append({accounts.discounts, -discounts, {}});
            PayableDocument d;
            d.number = number;
            d.supplier = p.supplier;
            d.kind = DocumentKind::Payment;
            d.date = p.date;
            d.reference = p.reference.left(20);
            d.amount = -p.amount;
            // Paying 50.00 with 20.00 applied leaves -30.00, which openItems later lists like a
            // credit note.
            d.open = -(p.amount - applied); // what is paid ahead stays open, owed back
            d.bank = p.bank;
            d.method = p.method;
            d.entry = ledger->post(e);
            writeDocument(d);
            {
                auto doc = open(schemas::apdoc());
                for (const PayableApplication &a : applications) {
                    // The copy already holds the final amounts, so an item applied twice is
                    // written twice with the same values.
                    const OpenItem &i = byNumber[a.item];
                    if (!doc->findKey({a.item}))
                        throw LedgerError(trText("Item %1 is not an open item of supplier %2.")
                                              .arg(a.item)
                                              .arg(p.supplier));
                    doc->edit();
                    doc->fieldByName(QStringLiteral("Apdoc_open"))
                        .setValue(storedFromCents(i.open));
                    doc->fieldByName(QStringLiteral("Apdoc_discount_open"))
                        .setValue(storedFromCents(i.discountOpen));
                    doc->post();
                }
            }
            {
                auto app = open(schemas::apapp());
                qsizetype i = 0;
                app->appendRows([&](QVariantList &row) {
                    if (i == applications.size())
                        return false;
                    const PayableApplication &a = applications[i];
                    // Kept so that document can show, from either side, which payment settled
                    // which item.
                    row = {number, a.item, storedFromCents(a.amount), storedFromCents(a.discount)};
                    ++i;
                    return true;
                });
            }
            // The whole payment counts, with the part not applied, since that part stays open on
            // the payment's own document. The balance so keeps moving by the same amount as the
            // supplier's open items.
            moveSupplier(p.supplier, -(p.amount + discounts), p.date, true, 0);
            return number;
        });
    }
};

Payables::Payables(const QString &companyFolder, Poster poster) : d(std::make_unique<Impl>())
{
    static int serial = 0;
    d->own = std::make_unique<platform::Database>(QStringLiteral("PayablesDatabase"));
    d->db = d->own.get();
    // A name of its own per object, because the tables opened later find their connection by it.
    d->db->setDatabaseName(QStringLiteral("tessellan-payables-%1").arg(++serial));
    d->db->params() = {QStringLiteral("path=") + companyFolder};
    d->db->open();
    makeTables(companyFolder);
    // Copied before the move below, which may leave the argument empty.
    d->poster = poster;
    d->ledger = std::make_unique<Ledger>(*d->db, std::move(poster));
}

Payables::Payables(platform::Database &database, Poster poster) : d(std::make_unique<Impl>())
{
    d->db = &database;
    // The caller may hand over a connection not yet open. It is opened here and stays the
    // caller's, who must keep it alive longer than this object.
    if (!database.connected())
        database.open();
    makeTables(database.folder());
    d->poster = poster;
    d->ledger = std::make_unique<Ledger>(database, std::move(poster));
}

// Defined here, where Impl is complete, as the unique_ptr holding it requires.
Payables::~Payables() = default;

PayableAccounts Payables::accounts()
{
    return d->readAccounts();
}

void Payables::setAccounts(const PayableAccounts &accounts)
{
    d->inTransaction([&] {
        auto t = d->open(schemas::appar());
        // The first call makes the single row and starts the numbering at 1. Later calls change
        // the accounts and leave the counter alone, since setting it back would give numbers out
        // twice.
        if (t->isEmpty()) {
            t->append();
            t->fieldByName(QStringLiteral("Appar_id")).setValue(1);
            t->fieldByName(QStringLiteral("Appar_next_document")).setValue(1);
        } else {
            t->first();
            t->edit();
        }
        t->fieldByName(QStringLiteral("Appar_control")).setValue(accounts.control);
        t->fieldByName(QStringLiteral("Appar_discounts")).setValue(accounts.discounts);
        t->post();
        return true;
    });
}

PurchaseTotals Payables::totals(const Purchase &purchase)
{
    // Works out what post would, with the same function and no writing. Post reads the rates and
    // terms again, so a change made in between shows in the posted document.
    const Impl::SupplierTerms terms = d->terms(purchase.supplier);
    const Parameters params = d->ledger->parameters();
    return purchaseTotals(purchase.lines, params.tax1Rate, params.tax2Rate, purchase.date,
                          terms.dueDays, terms.discountPercent);
}

qint32 Payables::post(const Purchase &purchase)
{
    return d->post(purchase);
}

qint32 Payables::pay(const PayablePayment &payment)
{
    return d->pay(payment);
}

QList<OpenItem> Payables::openItems(const QString &supplier)
{
    return d->openItems(supplier);
}

Cents Payables::supplierBalance(const QString &supplier)
{
    auto sup = d->open(schemas::sup());
    // An unknown supplier has a balance of 0 here, where post and pay raise an error.
    if (!sup->findKey({supplier}))
        return 0;
    return centsFromStored(sup->fieldByName(QStringLiteral("Sup_current_bal")).asFloat());
}

PayableDocument Payables::document(qint32 number)
{
    PayableDocument doc;
    {
        auto t = d->open(schemas::apdoc());
        // An unknown number gives back a default document, not an error.
        if (!t->findKey({number}))
            return doc;
        doc = d->readDocument(*t);
    }
    if (doc.kind != DocumentKind::Payment) {
        auto lin = d->open(schemas::aplin());
        platform::Field &n = lin->fieldByName(QStringLiteral("Aplin_document"));
        // Lines are found by the first part of their key, and the walk ends where another
        // document's lines begin.
        for (bool on = lin->findNearest({number}); on && !lin->eof(); lin->next()) {
            if (n.asInteger() != number)
                break;
            doc.lines.append(
                {lin->fieldByName(QStringLiteral("Aplin_account")).asInteger(),
                 centsFromStored(lin->fieldByName(QStringLiteral("Aplin_amount")).asFloat()),
                 lin->fieldByName(QStringLiteral("Aplin_text")).asString(),
                 lin->fieldByName(QStringLiteral("Aplin_tax1")).asBoolean(),
                 lin->fieldByName(QStringLiteral("Aplin_tax2")).asBoolean()});
        }
    }
    auto app = d->open(schemas::apapp());
    // One table serves both directions: a payment lists the items it settled, while an invoice or
    // credit note lists its payments, through the index by item.
    const bool payment = doc.kind == DocumentKind::Payment;
    if (!payment)
        app->setIndexName(QStringLiteral("Apapp_by_item"));
    platform::Field &key =
        app->fieldByName(payment ? QStringLiteral("Apapp_payment") : QStringLiteral("Apapp_item"));
    QList<DocumentApplication> apps;
    for (bool on = app->findNearest({number}); on && !app->eof(); app->next()) {
        if (key.asInteger() != number)
            break;
        apps.append(
            {app->fieldByName(QStringLiteral("Apapp_payment")).asInteger(),
             app->fieldByName(QStringLiteral("Apapp_item")).asInteger(),
             {},
             centsFromStored(app->fieldByName(QStringLiteral("Apapp_amount")).asFloat()),
             centsFromStored(app->fieldByName(QStringLiteral("Apapp_discount")).asFloat())});
    }
    auto doc2 = d->open(schemas::apdoc());
    // The date shown is the payment's in both directions: the document's own when it is the
    // payment, otherwise read from the payment's document.
    for (DocumentApplication &a : apps)
        if (doc2->findKey({payment ? a.item : a.payment}))
            a.date = payment ? doc.date : doc2->fieldByName(QStringLiteral("Apdoc_date")).asDate();
    doc.applications = apps;
    return doc;
}

QList<PayableDocument> Payables::documents(const QString &supplier)
{
    return d->supplierDocuments(supplier);
}

PayableAging Payables::aging(QDate at)
{
    QList<QPair<PayableAgingRow, QList<OpenItem>>> suppliers;
    {
        auto sup = d->open(schemas::sup());
        platform::Field &code = sup->fieldByName(QStringLiteral("Sup_code"));
        platform::Field &name = sup->fieldByName(QStringLiteral("Sup_name"));
        QList<PayableAgingRow> heads;
        for (sup->first(); !sup->eof(); sup->next()) {
            PayableAgingRow row;
            row.supplier = code.asString();
            row.name = name.asString();
            heads.append(row);
        }
        // The suppliers are gathered first, then openItems opens the documents for one after the
        // other.
        for (const PayableAgingRow &h : heads)
            suppliers.append({h, d->openItems(h.supplier)});
    }
    PayableAging aging = ageItems(suppliers, at);
    const qint32 control = d->readAccounts().control;
    if (control != 0) {
        const FiscalCalendar cal = d->ledger->calendar();
        // A date in the current year needs the lines up to its own period. With another date or
        // none, the whole year is read and the date test below decides.
        const int period = at.isValid() && cal.yearOf(at) == d->ledger->currentYear()
                               ? cal.periodOf(at)
                               : cal.periods();
        // Up to the date itself, not the end of its period; what is owed is the credit balance.
        const AccountLedger lines = d->ledger->accountLedger(control, 1, period);
        // Starts from the balance before period 1 and adds the lines up to the date. A debit is
        // positive in the ledger, so a debt of 114.98 comes out as -114.98 and is negated below.
        Cents balance = lines.opening;
        for (const LedgerLine &l : lines.lines)
            if (!at.isValid() || l.date <= at)
                balance += l.amount;
        aging.control = -balance;
    }
    // Zero when the suppliers' open items agree with the control account; positive when the items
    // come to more than the ledger shows.
    aging.difference = aging.total.total - aging.control;
    return aging;
}

} // namespace ledger
