// Cash disbursements: a cheque or a transfer to a supplier, applied to the items ticked (the
// oldest first when none is), a discount taken where an item is paid in full by its due date.
// Posting writes the payment, what it settled, the supplier's balance and the entry of journal
// AP together.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"
#include "toolkit/FieldText.h"
#include "toolkit/Mnemonics.h"

#include "data/Schemas.h"
#include "engine/Table.h"
#include "ledger/AmountInWords.h"
#include "ledger/Payables.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <optional>

namespace {

// Pays a supplier from a chosen bank account and previews how the money will fall on the open
// items. load() reads the supplier's balance and items into m_open and the table, whose row
// numbers index m_open. Every change of amount or date, and each tick made with Space, goes to
// showApplication, which asks applications() for the split and writes it into the rows. post()
// calls applications() again for the payment it sends to m_payables, then reloads, because the
// payment has changed what is open.
const char *const Context = "ap05";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

using toolkit::centsText;

// The order must match the header labels of m_items and its column count of 8. load fills every
// column of a row, and showApplication later rewrites AppliedColumn.
enum Column {
    TickColumn,
    DocumentColumn,
    DateColumn,
    DueColumn,
    ReferenceColumn,
    OpenColumn,
    DiscountColumn,
    AppliedColumn
};

// Holds the session by reference, so it must not outlive it. The ledger access in m_payables is
// set up before the constructor's body runs, which fillBanks relies on.
class Window final : public QDialog
{
public:
    explicit Window(const toolkit::Session &session)
        : m_session(session), m_payables(session.companyFolder(), {session.userName, {}})
    {
        setObjectName(QStringLiteral("ap05"));
        setWindowTitle(tx(QStringLiteral("Cash disbursements")));
        resize(760, 520);
        auto *layout = new QVBoxLayout(this);
        auto *form = new QFormLayout;
        layout->addLayout(form);

        m_supplier = new QComboBox(this);
        m_supplier->setObjectName(QStringLiteral("Supplier"));
        m_supplier->setToolTip(tx(QStringLiteral("Type the supplier's code")));
        // The combo boxes are filled before the signals are connected, so no load() runs while the
        // table does not exist yet.
        fillSuppliers();
        form->addRow(tx(QStringLiteral("Supplier")), m_supplier);

        m_balance = new QLabel(this);
        m_balance->setObjectName(QStringLiteral("Balance"));
        form->addRow(tx(QStringLiteral("Balance")), m_balance);

        m_method = new QComboBox(this);
        m_method->setObjectName(QStringLiteral("Method"));
        // post() goes by position: index 1 is a transfer and any other index a cheque.
        m_method->addItem(tx(QStringLiteral("Hand-written cheque")));
        m_method->addItem(tx(QStringLiteral("Transfer")));
        form->addRow(tx(QStringLiteral("Paid by")), m_method);

        m_bank = new QComboBox(this);
        m_bank->setObjectName(QStringLiteral("Bank"));
        m_bank->setToolTip(tx(QStringLiteral("The bank account paid from")));
        fillBanks();
        form->addRow(tx(QStringLiteral("Bank account")), m_bank);

        m_date = new QDateEdit(platform::today(), this);
        m_date->setObjectName(QStringLiteral("Date"));
        m_date->setCalendarPopup(true);
        m_date->setDisplayFormat(toolkit::dateEditFormat());
        form->addRow(tx(QStringLiteral("Date")), m_date);

        m_reference = new QLineEdit(this);
        m_reference->setObjectName(QStringLiteral("Reference"));
        m_reference->setMaxLength(20);
        m_reference->setToolTip(tx(QStringLiteral("The cheque's or the transfer's number")));
        form->addRow(tx(QStringLiteral("Number")), m_reference);

        m_amount = new QLineEdit(this);
        m_amount->setObjectName(QStringLiteral("Amount"));
        m_amount->setAlignment(Qt::AlignRight);
        form->addRow(tx(QStringLiteral("Amount")), m_amount);

        m_words = new QLabel(this);
        m_words->setObjectName(QStringLiteral("Words"));
        m_words->setWordWrap(true);
        form->addRow(tx(QStringLiteral("In words")), m_words);

        m_items = new QTableWidget(0, 8, this);
        m_items->setObjectName(QStringLiteral("Items"));
        m_items->setHorizontalHeaderLabels(
            {tx(QStringLiteral("Pay")), tx(QStringLiteral("Document")), tx(QStringLiteral("Date")),
             tx(QStringLiteral("Due")), tx(QStringLiteral("Reference")), tx(QStringLiteral("Open")),
             tx(QStringLiteral("Discount")), tx(QStringLiteral("Applied"))});
        m_items->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_items->setSelectionMode(QAbstractItemView::SingleSelection);
        // Cell text is written by the code alone; a typed change would not reach m_open or the
        // payment.
        m_items->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_items->setTabKeyNavigation(false);
        m_items->verticalHeader()->hide();
        m_items->horizontalHeader()->setSectionResizeMode(ReferenceColumn, QHeaderView::Stretch);
        m_items->setToolTip(tx(
            QStringLiteral("Space chooses the items to pay; none chosen pays the oldest first")));
        // The table has the focus when Space is pressed, so the key must be caught on the table
        // and not in the dialog.
        m_items->installEventFilter(this);
        layout->addWidget(m_items, 1);

        auto *bottom = new QHBoxLayout;
        m_unapplied = new QLabel(this);
        m_unapplied->setObjectName(QStringLiteral("Unapplied"));
        bottom->addWidget(new QLabel(tx(QStringLiteral("Not applied")), this));
        bottom->addWidget(m_unapplied);
        bottom->addStretch(1);
        m_post = button(QStringLiteral("Post"), tx(QStringLiteral("&Post")));
        m_close = button(QStringLiteral("Close"), tx(QStringLiteral("&Close")));
        bottom->addWidget(m_post);
        bottom->addWidget(m_close);
        layout->addLayout(bottom);

        setTabOrder(m_supplier, m_method);
        setTabOrder(m_method, m_bank);
        setTabOrder(m_bank, m_date);
        setTabOrder(m_date, m_reference);
        setTabOrder(m_reference, m_amount);
        setTabOrder(m_amount, m_items);
        setTabOrder(m_items, m_post);
        setTabOrder(m_post, m_close);
        toolkit::assignMnemonics(*this, {m_post, m_close});

        // Another supplier means other items, so the whole table is read again. Amount and date,
        // below, change just the split over the items already loaded.
        connect(m_supplier, &QComboBox::currentIndexChanged, this,
                [this] { platform::guarded([this] { load(); }); });
        connect(m_amount, &QLineEdit::textChanged, this, [this] { showApplication(); });
        // The date is passed to the split of the payment along with the amount, so a new date can
        // change the discounts and with them the amounts applied.
        connect(m_date, &QDateEdit::dateChanged, this, [this] { showApplication(); });
        // Enter after the amount goes on to the items, as Tab does.
        connect(m_amount, &QLineEdit::returnPressed, m_items,
                [this] { m_items->setFocus(Qt::TabFocusReason); });
        connect(m_post, &QPushButton::clicked, this,
                [this] { platform::guarded([this] { post(); }); });
        connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
        // Shows the items of the supplier selected while filling the list, since that selection
        // came before the connection to load().
        platform::guarded([this] { load(); });
    }

protected:
    // Turns the tick of the current row on or off with Space, whichever column is current, and
    // works out the split again.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_items && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
                const int row = m_items->currentRow();
                // Guards against a current row of -1, when no cell is current, and keeps the row
                // within m_open.
                if (row >= 0 && row < m_open.size()) {
                    QTableWidgetItem *tick = m_items->item(row, TickColumn);
                    tick->setCheckState(tick->checkState() == Qt::Checked ? Qt::Unchecked
                                                                          : Qt::Checked);
                    showApplication();
                }
                // Consuming the key matters: passed on, Space would reach the table's own handling
                // of checkable cells, which could flip the tick back when the tick cell is
                // current.
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    QPushButton *button(const QString &name, const QString &caption)
    {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Without this, Enter in a field could press one of the dialog's buttons; here Enter in
        // the amount moves to the items and posts nothing.
        b->setAutoDefault(false);
        return b;
    }

    // The code is kept as the item's data, and load() and post() read it from there as a string.
    void fillSuppliers()
    {
        toolkit::addCompanyRows(*m_supplier, m_session, schemas::sup(), QStringLiteral("Sup_code"),
                                QStringLiteral("Sup_name"));
    }

    // The balance-sheet accounts, where a bank account is.
    void fillBanks()
    {
        // Read once and captured by value, so the filter does not ask the ledger again for each
        // account row.
        const qint32 control = m_payables.accounts().control;
        // Glm_type is requested besides the two displayed fields because the filter reads it. An
        // account is offered when it is not the control account and its type is a balance-sheet
        // type; both conditions must hold.
        toolkit::addCompanyRows(
            *m_bank, m_session, schemas::glm(), QStringLiteral("Glm_account"),
            QStringLiteral("Glm_Description"), {QStringLiteral("Glm_type")},
            [control](platform::Table &glm) {
                return glm.fieldByName(QStringLiteral("Glm_account")).asInteger() != control &&
                       ledger::isBalanceSheetType(
                           glm.fieldByName(QStringLiteral("Glm_type")).asString());
            });
    }

    // Replaces the table and m_open with the selected supplier's items, all unticked. Any ticks
    // made before are lost, so it is called when the supplier changes and after a payment, not
    // when the amount or date does.
    void load()
    {
        // Table and list are emptied together before anything is read. If reading then fails or no
        // supplier is selected, no row of the previous supplier is left to be ticked or paid.
        m_items->setRowCount(0);
        m_open.clear();
        if (m_supplier->currentIndex() < 0)
            return;
        const QString code = m_supplier->currentData().toString();
        m_balance->setText(centsText(m_payables.supplierBalance(code)));
        m_open = m_payables.openItems(code);
        // Sets all the rows at once, so row r of the table stands for m_open[r] throughout the
        // loop.
        m_items->setRowCount(int(m_open.size()));
        for (int r = 0; r < m_open.size(); ++r) {
            const ledger::OpenItem &i = m_open[r];
            auto *tick = new QTableWidgetItem;
            // The flags are listed in full and leave out ItemIsEditable, so the cell can be ticked
            // but not typed in.
            tick->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            tick->setCheckState(Qt::Unchecked);
            m_items->setItem(r, TickColumn, tick);
            m_items->setItem(r, DocumentColumn, new QTableWidgetItem(QString::number(i.document)));
            m_items->setItem(r, DateColumn, new QTableWidgetItem(toolkit::dateText(i.date)));
            // An item without a valid due date gets an empty cell.
            m_items->setItem(
                r, DueColumn,
                new QTableWidgetItem((i.due.isValid() ? toolkit::dateText(i.due) : QString())));
            m_items->setItem(r, ReferenceColumn, new QTableWidgetItem(i.reference));
            m_items->setItem(r, OpenColumn, amountItem(i.open));
            m_items->setItem(r, DiscountColumn, amountItem(i.discountOpen));
            // A zero for now, but the cell item must exist: showApplication sets its text without
            // checking for null.
            m_items->setItem(r, AppliedColumn, amountItem(0));
        }
        m_items->resizeColumnsToContents();
        // Makes the first row current, so Space works as soon as the table gets the focus. An
        // empty table has no cell to choose.
        if (!m_open.isEmpty())
            m_items->setCurrentCell(0, TickColumn);
        // Comes last because it reads the tick item and writes the applied item of each row, and
        // an amount may already be typed when the supplier changes.
        showApplication();
    }

    // The table takes ownership of the item once setItem is called with it, so nothing here
    // deletes it.
    static QTableWidgetItem *amountItem(ledger::Cents cents)
    {
        auto *item = new QTableWidgetItem(centsText(cents));
        item->setData(Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter));
        return item;
    }

    // Empty when the text cannot be read as an amount. The sign is not checked: showApplication
    // and post each test for above zero themselves.
    std::optional<ledger::Cents> amount() const
    {
        return toolkit::readCents(m_amount->text().trimmed());
    }

    // The ticked items, or every one when none is.
    QList<ledger::PayableApplication> applications() const
    {
        QList<ledger::OpenItem> chosen;
        for (int r = 0; r < m_open.size(); ++r)
            if (m_items->item(r, TickColumn)->checkState() == Qt::Checked)
                chosen << m_open[r];
        return ledger::applyOldestFirst(chosen.isEmpty() ? m_open : chosen, amount().value_or(0),
                                        m_date->date());
    }

    // Refreshes the amount in words, the Applied column and the unapplied rest; nothing is written
    // to the ledger. With an amount that is unreadable or not above zero, the words are blank and
    // every item shows zero.
    void showApplication()
    {
        const ledger::Cents paid = amount().value_or(0);
        m_words->setText(paid > 0 ? ledger::amountInWords(
                                        paid, m_session.french() ? ledger::WordsLanguage::French
                                                                 : ledger::WordsLanguage::English)
                                  : QString());
        const QList<ledger::PayableApplication> apps =
            paid > 0 ? applications() : QList<ledger::PayableApplication>{};
        ledger::Cents applied = 0;
        for (int r = 0; r < m_open.size(); ++r) {
            ledger::Cents onItem = 0;
            // Matches applications to rows by document number. The value is assigned and not
            // summed, so this counts on one application per document; a row without one keeps
            // zero.
            for (const ledger::PayableApplication &a : apps)
                if (a.item == m_open[r].document)
                    onItem = a.amount + a.discount;
            m_items->item(r, AppliedColumn)->setText(centsText(onItem));
        }
        for (const ledger::PayableApplication &a : apps)
            applied += a.amount;
        // Discounts are left out here because they are not money paid. If 9800 cents are paid and
        // applied to an item with a discount of 200, the row shows 10000 while the unapplied rest
        // is 9800 - 9800 = 0.
        m_unapplied->setText(centsText(paid - applied));
    }

    // Checks supplier, bank account and amount in that order, and the first one missing stops the
    // posting with its message.
    void post()
    {
        if (m_supplier->currentIndex() < 0)
            throw platform::Error(tx(QStringLiteral("Choose the supplier first.")));
        if (m_bank->currentIndex() < 0)
            throw platform::Error(tx(QStringLiteral("Choose the bank account first.")));
        const std::optional<ledger::Cents> paid = amount();
        // The optional is tested before it is read. Focus and selection are set ahead of the
        // throw, so the wrong amount can be typed over at once.
        if (!paid || *paid <= 0) {
            m_amount->setFocus();
            m_amount->selectAll();
            throw platform::Error(tx(QStringLiteral("Type the amount paid, above zero.")));
        }
        ledger::PayablePayment p;
        p.supplier = m_supplier->currentData().toString();
        p.date = m_date->date();
        p.method = m_method->currentIndex() == 1 ? ledger::PaymentMethod::Transfer
                                                 : ledger::PaymentMethod::Cheque;
        p.reference = m_reference->text().trimmed();
        p.bank = m_bank->currentData().toInt();
        p.amount = *paid;
        // Worked out from the ticks, amount and date as they are now, by the same method as the
        // preview, so the payment does not depend on the text in the table.
        p.applications = applications();
        // Nothing is cleared until this returns: if it throws, the amount, number and ticks stay
        // for another try.
        const qint32 number = m_payables.pay(p);
        // Clearing the amount fires showApplication at once, while m_open and the table still hold
        // the old rows; they match each other, so that is harmless. load() then brings in the new
        // balance and items.
        m_amount->clear();
        m_reference->clear();
        load();
        m_supplier->setFocus(Qt::TabFocusReason);
        toolkit::showStatus(tx(QStringLiteral("Payment %1 posted.")).arg(number));
    }

    const toolkit::Session &m_session;
    ledger::Payables m_payables;
    // The open items of the selected supplier, one for each table row and in the same order.
    // load() is where it changes; replacing it elsewhere without rebuilding the rows would break
    // the row lookups.
    QList<ledger::OpenItem> m_open;
    QComboBox *m_supplier = nullptr;
    QLabel *m_balance = nullptr;
    QComboBox *m_method = nullptr;
    QComboBox *m_bank = nullptr;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_reference = nullptr;
    QLineEdit *m_amount = nullptr;
    QLabel *m_words = nullptr;
    QTableWidget *m_items = nullptr;
    QLabel *m_unapplied = nullptr;
    QPushButton *m_post = nullptr;
    QPushButton *m_close = nullptr;
};

// The window lives on the stack and closes before the session reference goes out of use. The
// result is true whether or not a payment was posted.
bool run(const toolkit::Session &session)
{
    Window window(session);
    platform::ui().execDialog(window);
    return true;
}

} // namespace

// Kept out of the unnamed namespace so that it can be linked to from outside; run is handed over
// as the function to call.
int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
