// Cash receipts: a client's payment applied to its open items (oldest first unless chosen),
// with the discounts allowed, deposited to a bank account, what is left kept as a credit; and
// a cheque returned NSF, which reopens what it paid.
#include "toolkit/CompanyTables.h"
#include "toolkit/Confirm.h"
#include "toolkit/Entry.h"
#include "toolkit/FieldText.h"
#include "toolkit/Mnemonics.h"
#include "toolkit/PickList.h"

#include "data/Schemas.h"
#include "ledger/Receivables.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Ui.h"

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

// Takes a client's payment in one dialog and hands it to ledger::Receivables, which does the
// posting. Entering a client loads its account and open items, and the table shows them with row r
// standing for m_open[r]. The amount is then spread down the rows, until the user types into a row
// and so takes over the split. Posting checks the fields and builds a Receipt from them, and both
// it and a cheque return end by loading the same client afresh. Two flags steer this: one silences
// the table's change signal during program writes, the other records whose split is on screen.
const char *const Context = "ar06";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

using toolkit::centsText;

QString typeText(ledger::DocumentType type)
{
    // There is no default case, so a compiler that checks enum switches can report a type added
    // later. A value that matches no case falls through to the empty text below.
    switch (type) {
    case ledger::DocumentType::Invoice:
        return tx(QStringLiteral("Invoice"));
    case ledger::DocumentType::CreditNote:
        return tx(QStringLiteral("Credit note"));
    case ledger::DocumentType::Adjustment:
        return tx(QStringLiteral("Adjustment"));
    case ledger::DocumentType::Receipt:
        return tx(QStringLiteral("Receipt"));
    case ledger::DocumentType::Nsf:
        return tx(QStringLiteral("NSF"));
    }
    return {};
}

// The order is shared by the header labels and by the texts built in fillItems(), so a new column
// has to go into all three at the same place. The amounts stay last because fillItems()
// right-aligns everything from OpenColumn on.
enum Column {
    NumberColumn,
    TypeColumn,
    DateColumn,
    DueColumn,
    OpenColumn,
    AppliedColumn,
    DiscountColumn
};

class Window final : public QDialog
{
public:
    explicit Window(const toolkit::Session &session)
        : m_session(session), m_ar(session.companyFolder(), ledger::Poster{session.userName, {}})
    {
        setObjectName(QStringLiteral("ar06"));
        setWindowTitle(tx(QStringLiteral("Cash receipts")));
        resize(720, 520);
        auto *layout = new QVBoxLayout(this);
        auto *form = new QFormLayout;
        layout->addLayout(form);

        m_client = new QLineEdit(this);
        m_client->setObjectName(QStringLiteral("Client"));
        m_client->setMaxLength(10);
        m_client->setToolTip(tx(QStringLiteral("The client's code; F4 lists the clients")));
        // The filter lets eventFilter() see F4 before the line edit does.
        m_client->installEventFilter(this);
        m_clientName = new QLabel(this);
        m_clientName->setObjectName(QStringLiteral("ClientName"));
        auto *clientRow = new QHBoxLayout;
        clientRow->addWidget(m_client);
        clientRow->addWidget(m_clientName, 1);
        form->addRow(tx(QStringLiteral("Client")), clientRow);

        m_date = new QDateEdit(platform::today(), this);
        m_date->setObjectName(QStringLiteral("Date"));
        m_date->setCalendarPopup(true);
        m_date->setDisplayFormat(toolkit::dateEditFormat());
        form->addRow(tx(QStringLiteral("Date")), m_date);

        m_amount = new QLineEdit(this);
        m_amount->setObjectName(QStringLiteral("Amount"));
        m_amount->setAlignment(Qt::AlignRight);
        m_amount->setToolTip(tx(QStringLiteral("Enter applies it to the oldest items first")));
        form->addRow(tx(QStringLiteral("Amount received")), m_amount);

        m_bank = new QLineEdit(this);
        m_bank->setObjectName(QStringLiteral("Bank"));
        m_bank->setToolTip(tx(QStringLiteral("The bank account of the deposit")));
        form->addRow(tx(QStringLiteral("Bank account")), m_bank);

        m_items = new QTableWidget(0, 7, this);
        m_items->setObjectName(QStringLiteral("Items"));
        m_items->setHorizontalHeaderLabels(
            {tx(QStringLiteral("Document")), tx(QStringLiteral("Type")), tx(QStringLiteral("Date")),
             tx(QStringLiteral("Due")), tx(QStringLiteral("Open")), tx(QStringLiteral("Applied")),
             tx(QStringLiteral("Discount"))});
        m_items->setSelectionMode(QAbstractItemView::SingleSelection);
        // A digit typed on a cell starts editing at once, without a double click or the edit key
        // first.
        m_items->setEditTriggers(QAbstractItemView::AnyKeyPressed |
                                 QAbstractItemView::DoubleClicked |
                                 QAbstractItemView::EditKeyPressed);
        // Tab leaves the table instead of walking its cells, so the tab order set below can go on
        // to the buttons.
        m_items->setTabKeyNavigation(false);
        m_items->verticalHeader()->hide();
        m_items->setToolTip(tx(QStringLiteral("Type the amount applied or the discount")));
        layout->addWidget(m_items, 1);

        auto *figures = new QFormLayout;
        m_balance = figure(QStringLiteral("Balance"));
        m_unapplied = figure(QStringLiteral("Unapplied"));
        figures->addRow(tx(QStringLiteral("Balance")), m_balance);
        figures->addRow(tx(QStringLiteral("Unapplied")), m_unapplied);
        auto *bottom = new QHBoxLayout;
        bottom->addLayout(figures);
        bottom->addStretch(1);
        m_oldest = button(QStringLiteral("OldestFirst"), tx(QStringLiteral("&Oldest first")));
        m_post = button(QStringLiteral("Post"), tx(QStringLiteral("&Post")));
        m_nsf = button(QStringLiteral("Nsf"), tx(QStringLiteral("&NSF...")));
        m_close = button(QStringLiteral("Close"), tx(QStringLiteral("&Close")));
        for (QPushButton *b : {m_oldest, m_post, m_nsf, m_close})
            bottom->addWidget(b);
        layout->addLayout(bottom);

        // Each call places its second widget right after its first, so the chain works when the
        // pairs are given in this order.
        setTabOrder(m_client, m_date);
        setTabOrder(m_date, m_amount);
        setTabOrder(m_amount, m_bank);
        setTabOrder(m_bank, m_items);
        setTabOrder(m_items, m_oldest);
        setTabOrder(m_oldest, m_post);
        setTabOrder(m_post, m_nsf);
        setTabOrder(m_nsf, m_close);
        toolkit::assignMnemonics(*this, {m_oldest, m_post, m_nsf, m_close});

        // editingFinished comes both on Enter and when the field loses focus, so showClient() is
        // called for unchanged codes too and has to cope with that.
        connect(m_client, &QLineEdit::editingFinished, this,
                [this] { platform::guarded([this] { showClient(); }); });
        // Enter goes back to the automatic split even if amounts were typed into the table. The
        // tab focus reason makes the line edit select its text, so typing replaces the bank
        // account already there.
        connect(m_amount, &QLineEdit::returnPressed, this, [this] {
            applyOldestFirst();
            m_bank->setFocus(Qt::TabFocusReason);
        });
        // Until an item is typed into, the amount goes to the oldest items as it is typed.
        connect(m_amount, &QLineEdit::textChanged, this, [this] {
            if (m_chosen)
                showUnapplied();
            else
                applyOldestFirst();
        });
        // The signal comes for program writes as well as for typing, and m_filling tells them
        // apart. Emptying a cell by hand counts as a choice too.
        connect(m_items, &QTableWidget::itemChanged, this, [this] {
            if (m_filling)
                return;
            m_chosen = true;
            showUnapplied();
        });
        connect(m_oldest, &QPushButton::clicked, this, [this] { applyOldestFirst(); });
        connect(m_post, &QPushButton::clicked, this,
                [this] { platform::guarded([this] { post(); }); });
        connect(m_nsf, &QPushButton::clicked, this,
                [this] { platform::guarded([this] { returnCheque(); }); });
        connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The event type is tested before the cast, since other kinds of event pass through here
        // and are not QKeyEvents. Returning true keeps F4 from going any further.
        if (watched == m_client && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(event)->key() == Qt::Key_F4) {
            platform::guarded([this] { pickClient(); });
            return true;
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    QLabel *figure(const QString &name)
    {
        auto *label = new QLabel(this);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setMinimumWidth(100);
        return label;
    }

    QPushButton *button(const QString &name, const QString &caption)
    {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Push buttons in a QDialog are auto-default otherwise, and Enter in a field such as
        // Amount would also click one of them.
        b->setAutoDefault(false);
        return b;
    }

    void pickClient()
    {
        const QString code = toolkit::pickFromTable(
            Context, QStringLiteral("ClientLookup"), QT_TRANSLATE_NOOP(Context, "Clients"),
            {QT_TRANSLATE_NOOP(Context, "Client #"), QT_TRANSLATE_NOOP(Context, "Name")}, m_session,
            schemas::cli(), {QStringLiteral("Cli_code"), QStringLiteral("Cli_name")});
        // Focus returns to the field before the answer is looked at, so a cancelled lookup leaves
        // the user there as well.
        m_client->setFocus();
        if (code.isEmpty())
            return;
        m_client->setText(code.trimmed());
        // setText() does not emit editingFinished, so the chosen client has to be loaded
        // explicitly.
        showClient();
    }

    // Makes the code in the field the current client, or clears the current client when the field
    // is empty. The old client's state is dropped before the new one is looked up, so a failed
    // lookup cannot leave the old code ready for posting.
    void showClient()
    {
        const QString code = m_client->text().trimmed().toUpper();
        // Passing through the field without changing it must not rebuild the table, which would
        // wipe amounts typed there. reload() empties m_code first to get past this test.
        if (code == m_code && !m_code.isEmpty())
            return;
        m_code.clear();
        m_clientName->clear();
        m_balance->clear();
        m_open.clear();
        if (!code.isEmpty()) {
            m_client->setText(code);
            const ledger::ClientAccount c = m_ar.client(code);
            // Set after client() has returned: if that call throws, m_code stays empty, and post()
            // and returnCheque() stop at their first check.
            m_code = code;
            m_clientName->setText(c.name);
            m_balance->setText(centsText(c.balance));
            m_open = m_ar.openItems(code);
        }
        fillItems();
    }

    // Rebuilds the table from m_open, row for row, then splits the amount again. Since
    // applyOldestFirst() resets m_chosen, amounts typed for the previous contents are forgotten.
    void fillItems()
    {
        // Without the flag, filling cells could be taken for typing and would set m_chosen.
        m_filling = true;
        m_items->setRowCount(int(m_open.size()));
        for (int r = 0; r < m_open.size(); ++r) {
            const ledger::Document &doc = m_open[r];
            const QStringList texts{QString::number(doc.number),
                                    typeText(doc.type),
                                    toolkit::dateText(doc.date),
                                    toolkit::dateText(doc.dueDate),
                                    centsText(doc.open),
                                    QString(),
                                    QString()};
            for (int c = 0; c < texts.size(); ++c) {
                auto *item = new QTableWidgetItem(texts[c]);
                // Only what is owed takes a payment.
                const bool editable = (c == AppliedColumn || c == DiscountColumn) && doc.open > 0;
                item->setFlags(editable
                                   ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable
                                   : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                if (c >= OpenColumn)
                    item->setData(Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter));
                // The table takes ownership of the item and deletes the one it replaces, so
                // nothing is freed here.
                m_items->setItem(r, c, item);
            }
        }
        m_items->resizeColumnsToContents();
        if (!m_open.isEmpty())
            m_items->setCurrentCell(0, AppliedColumn);
        m_filling = false;
        // This has to wait until all rows have their items, because applyOldestFirst() writes to
        // them without a null check.
        applyOldestFirst();
    }

    // An empty field counts as zero, which allows a receipt that brings in no money. Text that
    // cannot be read gives no value, and callers can tell that apart from zero.
    std::optional<ledger::Cents> amount() const
    {
        const QString text = m_amount->text().trimmed();
        return text.isEmpty() ? std::optional<ledger::Cents>(0) : toolkit::readCents(text);
    }

    // Reads an amount typed into the table, with blank as zero. Unreadable or negative text
    // throws, naming the document: post() lets that through and so stops before posting, while
    // showUnapplied() catches it.
    ledger::Cents cell(int row, int column) const
    {
        const QString text = m_items->item(row, column)->text().trimmed();
        if (text.isEmpty())
            return 0;
        const std::optional<ledger::Cents> cents = toolkit::readCents(text);
        if (!cents || *cents < 0)
            throw platform::Error(tx(QStringLiteral("\"%1\" on document %2 is not an amount."))
                                      .arg(text, m_items->item(row, NumberColumn)->text()));
        return *cents;
    }

    // Walks the rows in the order of m_open, giving each as much as is left, up to its open
    // amount. With 150.00 received and items open for 100.00, -20.00 and 80.00, they get 100.00,
    // nothing and 50.00. Whatever remains after the last row shows as unapplied. Discounts are
    // cleared, as the automatic split gives none.
    void applyOldestFirst()
    {
        m_chosen = false;
        ledger::Cents left = amount().value_or(0);
        m_filling = true;
        for (int r = 0; r < m_open.size(); ++r) {
            const ledger::Cents open = m_open[r].open;
            // Credits have a negative open amount and are passed over. Without the test, qMin
            // would pick the negative figure and increase what is left.
            const ledger::Cents paid = open > 0 ? qMin(left, open) : 0;
            left -= paid;
            m_items->item(r, AppliedColumn)->setText(paid > 0 ? centsText(paid) : QString());
            m_items->item(r, DiscountColumn)->setText(QString());
        }
        m_filling = false;
        showUnapplied();
    }

    // Shows the amount received less the Applied column: 100.00 received with 60.00 and 30.00
    // applied leaves 10.00. Discounts are not counted, since they use up none of the money. A
    // negative figure means that more is applied than was received.
    void showUnapplied()
    {
        try {
            ledger::Cents applied = 0;
            for (int r = 0; r < m_items->rowCount(); ++r)
                applied += cell(r, AppliedColumn);
            const std::optional<ledger::Cents> received = amount();
            m_unapplied->setText(received ? centsText(*received - applied) : QString());
        } catch (const platform::Error &) {
            // This runs on every change, so an unreadable cell blanks the figure instead of
            // raising a message while the user is still typing.
            m_unapplied->clear();
        }
    }

    // Checks the fields, builds the receipt and posts it. Each failed check on a field moves the
    // focus there before it throws, so the user can correct it directly.
    void post()
    {
        if (m_code.isEmpty()) {
            m_client->setFocus();
            throw platform::Error(tx(QStringLiteral("Type the client's code first.")));
        }
        const std::optional<ledger::Cents> received = amount();
        if (!received || *received < 0) {
            m_amount->setFocus();
            m_amount->selectAll();
            throw platform::Error(tx(QStringLiteral("Type the amount received.")));
        }
        bool ok = false;
        const qint32 bank = m_bank->text().trimmed().toInt(&ok);
        // The bank account is required when there is money to deposit. With a zero amount the
        // field may stay blank, and toInt() then gives 0 as the bank.
        if (*received > 0 && (!ok || bank <= 0)) {
            m_bank->setFocus();
            throw platform::Error(tx(QStringLiteral("Type the bank account of the deposit.")));
        }
        ledger::Receipt receipt;
        receipt.client = m_code;
        receipt.date = m_date->date();
        receipt.amount = *received;
        receipt.bank = bank;
        // Left to the oldest first, they are taken as they stand when it posts: another
        // workstation may have been paid meanwhile.
        receipt.oldestFirst = !m_chosen;
        // Under the automatic split the loop does not run and the list of applications stays
        // empty. Otherwise row r supplies the amounts for document m_open[r], and a bad cell
        // throws here, before anything is posted.
        for (int r = 0; r < m_open.size() && m_chosen; ++r) {
            const ledger::Cents applied = cell(r, AppliedColumn);
            const ledger::Cents discount = cell(r, DiscountColumn);
            // A row with a discount alone is kept, for example 0.00 applied with a 5.00 discount.
            // Rows with neither are left out.
            if (applied != 0 || discount != 0)
                receipt.applications.append({m_open[r].number, applied, discount});
        }
        // If posting throws, the lines below are skipped, and the amount and the split stay on
        // screen for another try.
        const qint32 number = m_ar.postReceipt(receipt);
        toolkit::showStatus(tx(QStringLiteral("Receipt %1 posted.")).arg(number));
        // Cleared before reload(), which would otherwise spread the amount just posted over the
        // items still open. The date and the bank account are kept for the next receipt.
        m_amount->clear();
        reload();
        m_client->setFocus();
        m_client->selectAll();
    }

    // Loads the current client again to show its new balance and items. The field is set back to
    // the loaded code in case something else has been typed there.
    void reload()
    {
        const QString code = m_code;
        m_code.clear();
        m_client->setText(code);
        showClient();
    }

    // Lists the client's receipts that have not been reversed, asks which one came back and
    // confirms before posting. Giving up at either step changes nothing.
    void returnCheque()
    {
        if (m_code.isEmpty()) {
            m_client->setFocus();
            throw platform::Error(tx(QStringLiteral("Type the client's code first.")));
        }
        QList<QStringList> rows;
        // A receipt with a reversing document is left out, so it is not offered for return a
        // second time.
        for (const ledger::Document &doc : m_ar.documents(m_code))
            if (doc.type == ledger::DocumentType::Receipt && doc.reversedBy == 0)
                rows.append({QString::number(doc.number), toolkit::dateText(doc.date),
                             centsText(doc.received)});
        if (rows.isEmpty())
            throw platform::Error(tx(QStringLiteral("The client has no receipt to return.")));
        const QString picked = toolkit::pickCode(
            Context, QStringLiteral("ReceiptLookup"), QT_TRANSLATE_NOOP(Context, "Receipts"),
            {QT_TRANSLATE_NOOP(Context, "Receipt"), QT_TRANSLATE_NOOP(Context, "Date"),
             QT_TRANSLATE_NOOP(Context, "Amount")},
            rows);
        if (picked.isEmpty())
            return;
        const qint32 receipt = picked.toInt();
        if (!toolkit::confirm(this, tx(QStringLiteral("Receipt %1 came back NSF: reopen what it "
                                                      "paid and reverse its deposit?"))
                                        .arg(receipt)))
            return;
        // The return is dated by the window's Date field, not by the date of the receipt.
        const qint32 number = m_ar.postNsf(receipt, m_date->date());
        toolkit::showStatus(tx(QStringLiteral("Returned cheque %1 posted.")).arg(number));
        // The amount field is not cleared here, so anything typed there is spread again over the
        // reloaded items.
        reload();
    }

    // Held by reference, so the session must outlive the window.
    const toolkit::Session &m_session;
    ledger::Receivables m_ar;
    // The client that is loaded, trimmed and in capitals, or empty if there is none. It can differ
    // from the text in m_client while a new code is being typed, and posting goes by this one.
    QString m_code;
    // Must stay in step with the table, since rows are matched to documents by index.
    QList<ledger::Document> m_open;
    // A plain flag, not a counter: applyOldestFirst() sets it to false when it ends, so code that
    // calls it while filling loses its protection from there on.
    bool m_filling = false;
    bool m_chosen = false; // an item was typed into: its amounts are the user's
    QLineEdit *m_client = nullptr;
    QLabel *m_clientName = nullptr;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_bank = nullptr;
    QTableWidget *m_items = nullptr;
    QLabel *m_balance = nullptr;
    QLabel *m_unapplied = nullptr;
    QPushButton *m_oldest = nullptr;
    QPushButton *m_post = nullptr;
    QPushButton *m_nsf = nullptr;
    QPushButton *m_close = nullptr;
};

bool run(const toolkit::Session &session)
{
    Window window(session);
    // The dialog's result is ignored because the window posts as it goes, and closing it has
    // nothing left to save.
    platform::ui().execDialog(window);
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
