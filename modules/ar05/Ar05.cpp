// Sales and adjustments: invoices, credit notes and adjustments of a client typed one after
// the other, each with its lines and the taxes its client pays, posted with its entry.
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

// Enters one sales document after another and posts each through ledger::Receivables. The client
// lookup fills m_clientAccount, Enter in the amount adds to m_rows, and figures() derives net,
// taxes and total from those two, the document type and the tax rates; showFigures() has to run
// after any of them changes. post() checks the input, asks about the credit limit, hands over a
// ledger::Sale and then empties the form except for type and date. m_rows and the lines grid are
// two copies of one list and must be changed together.
const char *const Context = "ar05";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

using toolkit::centsText;

void rightAligned(QTableWidgetItem &item)
{
    item.setData(Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter));
}

// Positions in the lines grid. ledger::SaleLine is filled in another order, account, amount, text,
// so the two mustn't be mixed.
enum Column { AccountColumn, TextColumn, AmountColumn };

class Window final : public QDialog
{
public:
    explicit Window(const toolkit::Session &session)
        : m_session(session), m_ar(session.companyFolder(), ledger::Poster{session.userName, {}})
    {
        setObjectName(QStringLiteral("ar05"));
        setWindowTitle(tx(QStringLiteral("Sales and adjustments")));
        resize(700, 520);
        auto *layout = new QVBoxLayout(this);
        auto *form = new QFormLayout;
        layout->addLayout(form);

        m_type = new QComboBox(this);
        m_type->setObjectName(QStringLiteral("Type"));
        // The enumerator travels as item data, so type() doesn't depend on the caption's wording
        // or language or on the order of the entries.
        m_type->addItem(tx(QStringLiteral("Invoice")), int(ledger::DocumentType::Invoice));
        m_type->addItem(tx(QStringLiteral("Credit note")), int(ledger::DocumentType::CreditNote));
        m_type->addItem(tx(QStringLiteral("Adjustment")), int(ledger::DocumentType::Adjustment));
        form->addRow(tx(QStringLiteral("Document")), m_type);

        m_client = new QLineEdit(this);
        m_client->setObjectName(QStringLiteral("Client"));
        m_client->setMaxLength(10);
        m_client->setToolTip(tx(QStringLiteral("The client's code; F4 lists the clients")));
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
        m_due = new QLabel(this);
        m_due->setObjectName(QStringLiteral("DueDate"));
        auto *dateRow = new QHBoxLayout;
        dateRow->addWidget(m_date);
        dateRow->addWidget(new QLabel(tx(QStringLiteral("Due")), this));
        dateRow->addWidget(m_due, 1);
        form->addRow(tx(QStringLiteral("Date")), dateRow);

        m_po = new QLineEdit(this);
        m_po->setObjectName(QStringLiteral("PO"));
        m_po->setMaxLength(20);
        form->addRow(tx(QStringLiteral("Purchase order")), m_po);
        m_description = new QLineEdit(this);
        m_description->setObjectName(QStringLiteral("Description"));
        m_description->setMaxLength(60);
        form->addRow(tx(QStringLiteral("Description")), m_description);

        // A line is typed below the list and added by Enter in its amount.
        m_account = new QLineEdit(this);
        m_account->setObjectName(QStringLiteral("Account"));
        m_account->setToolTip(tx(QStringLiteral("The revenue account of the line")));
        m_text = new QLineEdit(this);
        m_text->setObjectName(QStringLiteral("Text"));
        m_text->setMaxLength(60);
        m_amount = new QLineEdit(this);
        m_amount->setObjectName(QStringLiteral("Amount"));
        m_amount->setAlignment(Qt::AlignRight);
        m_amount->setToolTip(tx(QStringLiteral("Enter adds the line")));
        auto *lineRow = new QHBoxLayout;
        lineRow->addWidget(m_account);
        lineRow->addWidget(m_text, 2);
        lineRow->addWidget(m_amount);
        form->addRow(tx(QStringLiteral("Line")), lineRow);

        m_lines = new QTableWidget(0, 3, this);
        m_lines->setObjectName(QStringLiteral("Lines"));
        m_lines->setHorizontalHeaderLabels({tx(QStringLiteral("Account")),
                                            tx(QStringLiteral("Description")),
                                            tx(QStringLiteral("Amount"))});
        m_lines->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_lines->setSelectionMode(QAbstractItemView::SingleSelection);
        m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_lines->setTabKeyNavigation(false);
        m_lines->verticalHeader()->hide();
        m_lines->horizontalHeader()->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
        m_lines->setToolTip(tx(QStringLiteral("Delete removes the line")));
        m_lines->installEventFilter(this);
        layout->addWidget(m_lines, 1);

        auto *figures = new QFormLayout;
        m_net = figure(QStringLiteral("Net"));
        m_tax1 = figure(QStringLiteral("Tax1"));
        m_tax2 = figure(QStringLiteral("Tax2"));
        m_total = figure(QStringLiteral("Total"));
        figures->addRow(tx(QStringLiteral("Net")), m_net);
        figures->addRow(tx(QStringLiteral("Tax 1")), m_tax1);
        figures->addRow(tx(QStringLiteral("Tax 2")), m_tax2);
        figures->addRow(tx(QStringLiteral("Total")), m_total);
        auto *bottom = new QHBoxLayout;
        bottom->addLayout(figures);
        bottom->addStretch(1);
        m_post = button(QStringLiteral("Post"), tx(QStringLiteral("&Post")));
        m_close = button(QStringLiteral("Close"), tx(QStringLiteral("&Close")));
        bottom->addWidget(m_post);
        bottom->addWidget(m_close);
        layout->addLayout(bottom);

        setTabOrder(m_type, m_client);
        setTabOrder(m_client, m_date);
        setTabOrder(m_date, m_po);
        setTabOrder(m_po, m_description);
        setTabOrder(m_description, m_account);
        setTabOrder(m_account, m_text);
        setTabOrder(m_text, m_amount);
        setTabOrder(m_amount, m_lines);
        setTabOrder(m_lines, m_post);
        setTabOrder(m_post, m_close);
        toolkit::assignMnemonics(*this, {m_post, m_close});

        // Signals are connected last. The first addItem() already changes m_type's index, and
        // showFigures() would then reach for labels that don't exist yet.
        connect(m_client, &QLineEdit::editingFinished, this,
                [this] { platform::guarded([this] { showClient(); }); });
        connect(m_date, &QDateEdit::dateChanged, this, [this] { showDue(); });
        connect(m_type, &QComboBox::currentIndexChanged, this, [this] { showFigures(); });
        connect(m_amount, &QLineEdit::returnPressed, this,
                [this] { platform::guarded([this] { addLine(); }); });
        connect(m_post, &QPushButton::clicked, this,
                [this] { platform::guarded([this] { post(); }); });
        connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
        // Read before startLine(), which takes the default revenue account from m_settings.
        platform::guarded([this] { m_settings = m_ar.settings(); });
        startLine();
        showFigures();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (watched == m_client && key->key() == Qt::Key_F4) {
                platform::guarded([this] { pickClient(); });
                return true;
            }
            if (watched == m_lines && key->key() == Qt::Key_Delete) {
                removeLine(m_lines->currentRow());
                return true;
            }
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
        // With auto-default left on, Enter in the amount would press a button as well as add the
        // line.
        b->setAutoDefault(false);
        return b;
    }

    ledger::DocumentType type() const
    {
        return ledger::DocumentType(m_type->currentData().toInt());
    }

    void pickClient()
    {
        const QString code = toolkit::pickFromTable(
            Context, QStringLiteral("ClientLookup"), QT_TRANSLATE_NOOP(Context, "Clients"),
            {QT_TRANSLATE_NOOP(Context, "Client #"), QT_TRANSLATE_NOOP(Context, "Name")}, m_session,
            schemas::cli(), {QStringLiteral("Cli_code"), QStringLiteral("Cli_name")});
        // Cancelling the list also brings the user back to the field and keeps the client already
        // there. A picked code is loaded by an explicit call, since setText() doesn't emit
        // editingFinished.
        m_client->setFocus();
        if (code.isEmpty())
            return;
        m_client->setText(code.trimmed());
        showClient();
    }

    void showClient()
    {
        // The former account is dropped before the lookup. If client() throws, none is left behind
        // and post() refuses, so a document can't go to the client typed earlier.
        m_clientAccount.reset();
        m_clientName->clear();
        const QString code = m_client->text().trimmed().toUpper();
        if (!code.isEmpty()) {
            m_client->setText(code);
            m_clientAccount = m_ar.client(code);
            m_clientName->setText(m_clientAccount->name);
        }
        // An emptied field comes through here as well: with no account the due date goes blank and
        // the taxes fall away.
        showDue();
        showFigures();
    }

    // For display only: post() passes the document's date to the ledger but not this due date. It
    // is worked out from the client's terms and days, so both a new date and a new client lead
    // here.
    void showDue()
    {
        m_due->setText(m_clientAccount
                           ? toolkit::dateText(ledger::dueDate(
                                 m_date->date(), m_clientAccount->terms, m_clientAccount->dueDays))
                           : QString());
    }

    void startLine()
    {
        // A revenue account of 0 counts as none set and leaves the field empty instead of showing
        // 0.
        m_account->setText(m_settings.revenue ? QString::number(m_settings.revenue) : QString());
        m_text->clear();
        m_amount->clear();
    }

    void addLine()
    {
        bool ok = false;
        // toInt() reports letters, an empty field and numbers too large for 32 bits through ok.
        // Whether the account exists isn't looked up here.
        const qint32 account = m_account->text().trimmed().toInt(&ok);
        if (!ok || account <= 0) {
            m_account->setFocus();
            m_account->selectAll();
            throw platform::Error(tx(QStringLiteral("Type the line's account number.")));
        }
        const std::optional<ledger::Cents> amount = toolkit::readCents(m_amount->text().trimmed());
        // Only a missing or zero amount is refused, so a negative one that readCents() accepts
        // becomes a line. Both checks come before the append, so a refused line changes neither
        // m_rows nor the grid.
        if (!amount || *amount == 0) {
            m_amount->selectAll();
            throw platform::Error(tx(QStringLiteral("Type the line's amount.")));
        }
        m_rows.append({account, *amount, m_text->text().trimmed()});
        // rowCount() before the insert is the index of the new last row: with two lines it is 2,
        // which is also the place of the entry just appended to m_rows.
        const int r = m_lines->rowCount();
        m_lines->insertRow(r);
        m_lines->setItem(r, AccountColumn, new QTableWidgetItem(QString::number(account)));
        m_lines->setItem(r, TextColumn, new QTableWidgetItem(m_rows.last().text));
        auto *cell = new QTableWidgetItem(centsText(*amount));
        rightAligned(*cell);
        m_lines->setItem(r, AmountColumn, cell);
        startLine();
        // startLine() has reset the account, so typing resumes at the text.
        m_text->setFocus();
        showFigures();
    }

    void removeLine(int row)
    {
        // Delete in a grid without a current row passes -1. The range is checked against m_rows,
        // and both copies lose the same index.
        if (row < 0 || row >= m_rows.size())
            return;
        m_rows.removeAt(row);
        m_lines->removeRow(row);
        showFigures();
    }

    ledger::SaleFigures figures() const
    {
        // An adjustment carries no tax, nor does anything before a client is known. taxed is true
        // only when m_clientAccount has a value, so the && in the call below keeps taxFed and
        // taxPro from being read out of an empty optional.
        const bool taxed = type() != ledger::DocumentType::Adjustment && m_clientAccount;
        return ledger::saleFigures(m_rows, taxed && m_clientAccount->taxFed,
                                   taxed && m_clientAccount->taxPro, m_parameters.tax1Rate,
                                   m_parameters.tax2Rate);
    }

    void showFigures()
    {
        // The tax rates are read once, on the first call, and kept for the life of the window. The
        // flag is set after the read, so a read that throws is tried again next time.
        if (!m_parametersRead) {
            m_parameters = m_ar.parameters();
            m_parametersRead = true;
        }
        const ledger::SaleFigures f = figures();
        m_net->setText(centsText(f.net));
        m_tax1->setText(centsText(f.tax1));
        m_tax2->setText(centsText(f.tax2));
        m_total->setText(centsText(f.total));
    }

    void post()
    {
        // This check comes first because later steps read m_clientAccount.
        if (!m_clientAccount) {
            m_client->setFocus();
            throw platform::Error(tx(QStringLiteral("Type the client's code first.")));
        }
        if (m_rows.isEmpty()) {
            m_amount->setFocus();
            throw platform::Error(tx(QStringLiteral("The document has no lines.")));
        }
        // Only invoices ask for the number; a credit note or an adjustment goes through with the
        // field empty, even for such a client.
        if (type() == ledger::DocumentType::Invoice && m_clientAccount->poRequired &&
            m_po->text().trimmed().isEmpty()) {
            m_po->setFocus();
            throw platform::Error(
                tx(QStringLiteral("This client requires a purchase-order number.")));
        }
        const ledger::SaleFigures f = figures();
        // Read again: another workstation may have moved the balance since the code was typed.
        const ledger::ClientAccount now = m_ar.client(m_clientAccount->code);
        // A credit note typed with positive lines lowers the balance: 500.00 with a credit note of
        // 100.00 gives 500.00 - 100.00 = 400.00. Invoices and adjustments are added as they are.
        const ledger::Cents sign = type() == ledger::DocumentType::CreditNote ? -1 : 1;
        const ledger::Cents newBalance = now.balance + sign * f.total;
        // Asked only when the document raises the balance: a credit note of 100.00 gives -100.00
        // here and skips the question, as does a negative adjustment. confirm() comes last in the
        // chain, so it appears just when the limit is passed, and a refusal leaves the form as
        // typed.
        if (sign * f.total > 0 && ledger::passesCreditLimit(newBalance, now.creditLimit) &&
            !toolkit::confirm(this, tx(QStringLiteral("The new balance of %1 passes the credit "
                                                      "limit of %2. Post the document anyway?"))
                                        .arg(centsText(newBalance), centsText(now.creditLimit))))
            return;
        ledger::Sale sale;
        sale.type = type();
        sale.client = m_clientAccount->code;
        sale.date = m_date->date();
        sale.po = m_po->text().trimmed();
        sale.description = m_description->text().trimmed();
        sale.lines = m_rows;
        // The form is cleared after this call, so if posting throws, the typed document is still
        // there to be corrected and posted again.
        const qint32 number = m_ar.postSale(sale);
        toolkit::showStatus(tx(QStringLiteral("Document %1 posted.")).arg(number));
        // Ready for the next document of the batch.
        m_rows.clear();
        m_lines->setRowCount(0);
        m_po->clear();
        m_description->clear();
        m_client->clear();
        // clear() on the field doesn't emit editingFinished, so the account, name and due date
        // have to be emptied by hand. Type and date stay for the next document.
        m_clientAccount.reset();
        m_clientName->clear();
        m_due->clear();
        startLine();
        showFigures();
        m_client->setFocus();
    }

    // Held by reference; the session must outlive the window.
    const toolkit::Session &m_session;
    ledger::Receivables m_ar;
    ledger::ReceivableSettings m_settings;
    ledger::Parameters m_parameters;
    bool m_parametersRead = false;
    // Empty until a code has been looked up with success, and again after each posting; figures(),
    // showDue() and post() test it before use.
    std::optional<ledger::ClientAccount> m_clientAccount;
    // The lines that get posted. The grid only shows them, and entry i must stay at grid row i.
    QList<ledger::SaleLine> m_rows;
    QComboBox *m_type = nullptr;
    QLineEdit *m_client = nullptr;
    QLabel *m_clientName = nullptr;
    QDateEdit *m_date = nullptr;
    QLabel *m_due = nullptr;
    QLineEdit *m_po = nullptr;
    QLineEdit *m_description = nullptr;
    QLineEdit *m_account = nullptr;
    QLineEdit *m_text = nullptr;
    QLineEdit *m_amount = nullptr;
    QTableWidget *m_lines = nullptr;
    QLabel *m_net = nullptr;
    QLabel *m_tax1 = nullptr;
    QLabel *m_tax2 = nullptr;
    QLabel *m_total = nullptr;
    QPushButton *m_post = nullptr;
    QPushButton *m_close = nullptr;
};

bool run(const toolkit::Session &session)
{
    Window window(session);
    platform::ui().execDialog(window);
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
