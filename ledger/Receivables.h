#pragma once

#include "ledger/Ledger.h"
#include "ledger/Money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

// The receivables of one company folder: sales, credit notes and adjustments, cash receipts
// applied to open items and returned cheques, each posted to the ledger (journal AR) in the
// same transaction as the document, the client's balance and figures. A document stays an
// open item while part of it is unpaid, so a client's balance is always the sum of its open
// items.
namespace ledger {

enum class DocumentType { Invoice, CreditNote, Adjustment, Receipt, Nsf };

// The letter ardoc.db stores ("I", "C", "A", "R", "N") and back.
QString documentCode(DocumentType type);
DocumentType documentType(const QString &code);

struct ReceivableSettings
{
    qint32 receivable = 0; // the control account
    qint32 revenue = 0;    // the revenue account a new line starts with
    qint32 discount = 0;   // where the discounts allowed on receipts go
};

// What a sale needs of its client (cli.DB).
struct ClientAccount
{
    QString code;
    QString name;
    int terms = 0; // 0 net Cli_du_days after the date, 1 that many days after its month's end
    int dueDays = 0;
    bool taxFed = false;
    bool taxPro = false;
    bool poRequired = false;
    Cents creditLimit = 0; // 0 for none
    Cents balance = 0;
    QDate nsfDate;
};

// The day a document of `date` falls due under the client's terms.
QDate dueDate(QDate date, int terms, int dueDays);

struct SaleLine
{
    qint32 account = 0;
    Cents amount = 0; // before taxes; an adjustment's may be negative
    QString text;
};

struct SaleFigures
{
    Cents net = 0;
    Cents tax1 = 0;
    Cents tax2 = 0;
    Cents total = 0;
};

// The taxes of a document: each one on the sum of its lines, rounded once (half away from
// zero), at a rate in thousandths of a percent; an adjustment bears none.
SaleFigures saleFigures(const QList<SaleLine> &lines, bool tax1, bool tax2, qint32 tax1Rate,
                        qint32 tax2Rate);

// Whether a balance that becomes `newBalance` passes the client's credit limit.
bool passesCreditLimit(Cents newBalance, Cents creditLimit);

struct Sale
{
    DocumentType type = DocumentType::Invoice; // Invoice, CreditNote or Adjustment
    QString client;
    QDate date;
    QString po;
    QString description;
    QList<SaleLine> lines;
};

struct Application
{
    qint32 item = 0;    // the document applied to
    Cents amount = 0;   // paid
    Cents discount = 0; // allowed besides
};

struct Receipt
{
    QString client;
    QDate date;
    Cents amount = 0; // received, deposited to the bank account
    qint32 bank = 0;
    QString description;
    QList<Application> applications; // what is left of amount stays a credit
    // Applied to the open invoices oldest first as they stand when it is posted (under the
    // client's lock), in place of `applications`.
    bool oldestFirst = false;
};

struct Document
{
    qint32 number = 0;
    DocumentType type = DocumentType::Invoice;
    QString client;
    QDate date;
    QDate dueDate;
    QString po;
    QString description;
    SaleFigures figures;
    Cents total = 0; // what it moved the client's balance by
    Cents open = 0;  // what of it is still open
    Cents received = 0;
    Cents discount = 0;
    qint32 bank = 0;
    qint32 reverses = 0;
    qint32 reversedBy = 0;
    qint32 entry = 0;
};

// A receipt's application to an item, as the item's history shows it.
struct Payment
{
    qint32 receipt = 0;
    QDate date;
    Cents amount = 0;
    Cents discount = 0;
    bool returned = false; // the receipt came back NSF
};

enum class AgingBasis { DueDate, DocumentDate };

struct AgingRow
{
    QString client;
    QString name;
    Cents buckets[4] = {0, 0, 0, 0}; // current (to 30 days), 31-60, 61-90, over 90
    Cents total = 0;
};

struct Aging
{
    QDate asOf;
    QList<AgingRow> rows; // clients with an open amount, by code
    AgingRow totals;
    Cents control = 0; // the control account's balance in the ledger at asOf
};

// The bucket (0 to 3) of an item `days` old.
int agingBucket(qint64 days);

class Receivables final
{
public:
    // Opens the company folder on a connection of its own; the receivables' and the
    // ledger's tables are made there at their first use.
    Receivables(const QString &companyFolder, Poster poster);
    ~Receivables();
    Receivables(const Receivables &) = delete;
    Receivables &operator=(const Receivables &) = delete;

    ReceivableSettings settings();
    void setSettings(const ReceivableSettings &settings);
    Parameters parameters();

    // Raises LedgerError when there is no such client.
    ClientAccount client(const QString &code);
    // The figures a sale would post, with its client's taxes and the ledger's rates.
    SaleFigures figures(const Sale &sale);

    // Each posts the document and its entry together and returns the document's number;
    // LedgerError, with nothing written, when it cannot be posted.
    qint32 postSale(const Sale &sale);
    qint32 postReceipt(const Receipt &receipt);
    // The receipt came back: its applications are undone, its credit dropped, the entry
    // reversed, and the client's Cli_nsf_date set.
    qint32 postNsf(qint32 receipt, QDate date, const QString &description = {});

    // The client's items with something open, oldest first (by date, then number).
    QList<Document> openItems(const QString &client);
    // The client's documents, oldest first.
    QList<Document> documents(const QString &client);
    Document document(qint32 number);
    QList<SaleLine> lines(qint32 number);
    QList<Payment> payments(qint32 item);
    // `amount` applied to the client's open invoices oldest first.
    QList<Application> oldestFirst(const QString &client, Cents amount);

    // What was open at the end of `asOf`, by client and age.
    Aging aging(QDate asOf, AgingBasis basis);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ledger
