#pragma once

#include "ledger/Ledger.h"
#include "ledger/Money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

namespace platform {
class Database;
} // namespace platform

// Accounts payable: suppliers' invoices and credit notes, the payments applied to them, the
// open items and their aging. A document, its supplier's balance and its ledger entry are
// written in one transaction of the company folder, or nothing is. Amounts owed to a supplier
// are positive: an invoice's open amount is positive, a credit note's or an unapplied
// payment's negative, and Sup_current_bal is the sum of the supplier's open items.
namespace ledger {

enum class DocumentKind { Invoice, CreditNote, Payment };
enum class PaymentMethod { Cheque, Transfer };

struct PurchaseLine
{
    qint32 account = 0; // the expense or asset account
    Cents amount = 0;   // before taxes, positive (on a credit note too)
    QString text;
    bool tax1 = true;
    bool tax2 = true;
};

struct Purchase
{
    QString supplier;
    DocumentKind kind = DocumentKind::Invoice; // Invoice or CreditNote
    QDate date;
    QString reference; // the supplier's number
    QString description;
    QList<PurchaseLine> lines;
};

// What a purchase comes to: each tax rounded once on the document's taxable lines.
struct PurchaseTotals
{
    Cents net = 0;
    Cents tax1 = 0;
    Cents tax2 = 0;
    Cents total = 0;
    Cents discount = 0; // what paying by the due date saves
    QDate due;
};

// rates in thousandths of a percent, discountPercent as sup.db holds it (2.5 for 2.5 %).
PurchaseTotals purchaseTotals(const QList<PurchaseLine> &lines, qint32 tax1Rate, qint32 tax2Rate,
                              QDate date, int dueDays, double discountPercent);

struct OpenItem
{
    qint32 document = 0;
    DocumentKind kind = DocumentKind::Invoice;
    QString reference;
    QDate date;
    QDate due;
    Cents amount = 0;       // the document's, signed as owed
    Cents open = 0;         // what is still owed on it
    Cents discountOpen = 0; // the discount still to be taken by the due date
};

struct PayableApplication
{
    qint32 item = 0;
    Cents amount = 0;   // paid on the item (negative for a credit note used up)
    Cents discount = 0; // taken
};

// Spreads `amount` over open items oldest first (by date, then number). An item paid in full
// by its due date (the payment's date no later) takes its open discount; credit notes and
// unapplied payments add to what there is to spread.
QList<PayableApplication> applyOldestFirst(const QList<OpenItem> &items, Cents amount, QDate date);

struct PayablePayment
{
    QString supplier;
    QDate date;
    PaymentMethod method = PaymentMethod::Cheque;
    QString reference; // the cheque's or the transfer's number
    qint32 bank = 0;
    Cents amount = 0;                       // paid out, positive
    QList<PayableApplication> applications; // empty: oldest first
};

struct DocumentLine
{
    qint32 account = 0;
    Cents amount = 0;
    QString text;
    bool tax1 = false;
    bool tax2 = false;
};

struct DocumentApplication
{
    qint32 payment = 0;
    qint32 item = 0;
    QDate date;
    Cents amount = 0;
    Cents discount = 0;
};

struct PayableDocument
{
    qint32 number = 0; // 0 when there is no such document
    QString supplier;
    DocumentKind kind = DocumentKind::Invoice;
    QDate date;
    QDate due;
    QString reference;
    QString description;
    Cents net = 0;
    Cents tax1 = 0;
    Cents tax2 = 0;
    Cents amount = 0; // signed as owed
    Cents discount = 0;
    Cents open = 0;
    Cents discountOpen = 0;
    qint32 bank = 0;
    PaymentMethod method = PaymentMethod::Cheque;
    qint32 entry = 0;
    QList<DocumentLine> lines;
    QList<DocumentApplication> applications; // a payment's, or those made to an item
};

struct PayableAgingRow
{
    QString supplier; // empty on the total row
    QString name;
    Cents current = 0; // 0 to 30 days past the document's date
    Cents days31to60 = 0;
    Cents days61to90 = 0;
    Cents over90 = 0;
    Cents total = 0;
};

struct PayableAging
{
    QDate at;
    QList<PayableAgingRow> rows; // suppliers with open items, by code
    PayableAgingRow total;
    Cents control = 0;    // the payable control account's balance at the date, as owed
    Cents difference = 0; // total less control
};

// Ages open items at a date by their document's date: a document dated after it is left out.
PayableAging ageItems(const QList<QPair<PayableAgingRow, QList<OpenItem>>> &suppliers, QDate at);

struct PayableAccounts
{
    qint32 control = 0;   // accounts payable, a liability
    qint32 discounts = 0; // discounts earned on payments
};

class Payables final
{
public:
    // Opens the company folder (Windows form or native) on a connection of its own.
    Payables(const QString &companyFolder, Poster poster);
    // On the caller's connection, as the ledger does.
    Payables(platform::Database &database, Poster poster);
    ~Payables();
    Payables(const Payables &) = delete;
    Payables &operator=(const Payables &) = delete;

    PayableAccounts accounts();
    void setAccounts(const PayableAccounts &accounts);

    // The totals the purchase would post with its supplier's terms and today's rates.
    PurchaseTotals totals(const Purchase &purchase);
    // Posts an invoice or a credit note to journal AP: expense lines and input taxes against
    // the control account. Returns the document's number; raises LedgerError with nothing
    // written when the purchase or its entry is refused.
    qint32 post(const Purchase &purchase);
    // Posts a payment: the control account against the bank and the discounts earned.
    qint32 pay(const PayablePayment &payment);

    QList<OpenItem> openItems(const QString &supplier);
    Cents supplierBalance(const QString &supplier);
    PayableDocument document(qint32 number);
    QList<PayableDocument> documents(const QString &supplier);
    PayableAging aging(QDate at);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ledger
