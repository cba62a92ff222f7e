// Display of clients: a client's balance, its aging today and its open items; Enter on an
// item shows its lines and the payments it received.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"
#include "toolkit/FieldText.h"
#include "toolkit/Mnemonics.h"
#include "toolkit/PickList.h"

#include "data/Schemas.h"
#include "ledger/Receivables.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Ui.h"

#include <QDialog>
#include <QDialogButtonBox>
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

namespace {

// Shows one client at a time and drills down into its documents, without posting anything. A code
// typed or picked with F4 reaches showClient(), which reads the account, the aging and the open
// items from ledger::Receivables and fills the labels and two grids. showDocument() then opens the
// lines and payments of the current item in a second dialog. m_code and m_open tie the two steps
// together: they tell which client is on screen and which document stands behind each grid row, so
// they must change together with the grids.
const char *const Context = "ar04";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

using toolkit::centsText;

// A value outside the enumerators listed falls out of the switch and gives an empty text. There is
// no default label, so a compiler that warns about unhandled enumerators can point out a new type.
QString typeText(ledger::DocumentType type)
{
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

// The parent owns the grid. Rows are chosen whole and one at a time, cells can't be edited, and
// Tab moves on to the next widget rather than from cell to cell.
QTableWidget *grid(QWidget *parent, const QString &name, const QStringList &headings)
{
    auto *t = new QTableWidget(0, int(headings.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headings);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setTabKeyNavigation(false);
    t->verticalHeader()->hide();
    return t;
}

// Fills a grid with rows of texts; the columns from `firstNumber` on are amounts.
void fill(QTableWidget &t, const QList<QStringList> &rows, int firstNumber)
{
    t.setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            auto *item = new QTableWidgetItem(rows[r][c]);
            // With firstNumber 4, the items grid keeps columns 0 to 3 as text and aligns Total and
            // Open to the right; the aging grid passes 0, so all its cells count as amounts.
            if (c >= firstNumber)
                item->setData(Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter));
            t.setItem(r, c, item);
        }
    t.resizeColumnsToContents();
    // Starting on the first row gives Enter and the Details button a document to work on at once;
    // an empty grid has no current row.
    if (!rows.isEmpty())
        t.setCurrentCell(0, 0);
}

class Window final : public QDialog
{
public:
    // The session is kept by reference and must outlive the window; run() meets this by holding
    // the window in a local variable.
    explicit Window(const toolkit::Session &session)
        : m_session(session), m_ar(session.companyFolder(), ledger::Poster{session.userName, {}})
    {
        setObjectName(QStringLiteral("ar04"));
        setWindowTitle(tx(QStringLiteral("Display of clients")));
        resize(700, 480);
        auto *layout = new QVBoxLayout(this);
        auto *form = new QFormLayout;
        layout->addLayout(form);
        m_client = new QLineEdit(this);
        m_client->setObjectName(QStringLiteral("Client"));
        m_client->setMaxLength(10);
        m_client->setToolTip(tx(QStringLiteral("The client's code; F4 lists the clients")));
        m_client->installEventFilter(this);
        m_name = new QLabel(this);
        m_name->setObjectName(QStringLiteral("ClientName"));
        auto *clientRow = new QHBoxLayout;
        clientRow->addWidget(m_client);
        clientRow->addWidget(m_name, 1);
        form->addRow(tx(QStringLiteral("Client")), clientRow);
        m_balance = new QLabel(this);
        m_balance->setObjectName(QStringLiteral("Balance"));
        form->addRow(tx(QStringLiteral("Balance")), m_balance);

        m_aging = grid(this, QStringLiteral("Aging"),
                       {tx(QStringLiteral("Current")), tx(QStringLiteral("31-60 days")),
                        tx(QStringLiteral("61-90 days")), tx(QStringLiteral("Over 90 days"))});
        m_aging->setMaximumHeight(60);
        m_aging->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(m_aging);

        m_items = grid(this, QStringLiteral("Items"),
                       {tx(QStringLiteral("Document")), tx(QStringLiteral("Type")),
                        tx(QStringLiteral("Date")), tx(QStringLiteral("Due")),
                        tx(QStringLiteral("Total")), tx(QStringLiteral("Open"))});
        m_items->setToolTip(tx(QStringLiteral("Enter shows the document's lines and payments")));
        m_items->installEventFilter(this);
        layout->addWidget(m_items, 1);

        auto *bottom = new QHBoxLayout;
        bottom->addStretch(1);
        m_details = new QPushButton(tx(QStringLiteral("&Details")), this);
        m_details->setObjectName(QStringLiteral("Details"));
        // Push buttons in a dialog are auto-default unless told otherwise. Left so, Enter in the
        // client field would also press one of them.
        m_details->setAutoDefault(false);
        m_close = new QPushButton(tx(QStringLiteral("&Close")), this);
        m_close->setObjectName(QStringLiteral("Close"));
        m_close->setAutoDefault(false);
        bottom->addWidget(m_details);
        bottom->addWidget(m_close);
        layout->addLayout(bottom);
        setTabOrder(m_client, m_items);
        setTabOrder(m_items, m_details);
        setTabOrder(m_details, m_close);
        toolkit::assignMnemonics(*this, {m_details, m_close});

        // editingFinished comes on Enter and on loss of focus, so the same code can arrive more
        // than once; showClient() drops the repeats.
        connect(m_client, &QLineEdit::editingFinished, this,
                [this] { platform::guarded([this] { showClient(); }); });
        connect(m_items, &QTableWidget::cellDoubleClicked, this,
                [this] { platform::guarded([this] { showDocument(); }); });
        connect(m_details, &QPushButton::clicked, this,
                [this] { platform::guarded([this] { showDocument(); }); });
        connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    }

protected:
    // Returning true keeps the key from the watched widget and from the dialog. Both Return and
    // the keypad's Enter are caught, as Qt gives them different codes.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (watched == m_client && key == Qt::Key_F4) {
                platform::guarded([this] { pickClient(); });
                return true;
            }
            if (watched == m_items && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                platform::guarded([this] { showDocument(); });
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    void pickClient()
    {
        const QString code = toolkit::pickFromTable(
            Context, QStringLiteral("ClientLookup"), QT_TRANSLATE_NOOP(Context, "Clients"),
            {QT_TRANSLATE_NOOP(Context, "Client #"), QT_TRANSLATE_NOOP(Context, "Name")}, m_session,
            schemas::cli(), {QStringLiteral("Cli_code"), QStringLiteral("Cli_name")});
        // Focus goes back to the field even when nothing was picked. setText() doesn't emit
        // editingFinished, so a picked code has to be shown by an explicit call.
        m_client->setFocus();
        if (code.isEmpty())
            return;
        m_client->setText(code.trimmed());
        showClient();
    }

    void showClient()
    {
        const QString code = m_client->text().trimmed().toUpper();
        // Codes are compared trimmed and in upper case: with ABC on screen, typing abc reads
        // nothing again.
        if (code == m_code)
            return;
        // The old client is wiped before the new one is read. If the read throws, no document of
        // the former client stays under the new code.
        m_code.clear();
        m_name->clear();
        m_balance->clear();
        m_open.clear();
        m_aging->setRowCount(0);
        m_items->setRowCount(0);
        if (code.isEmpty())
            return;
        m_client->setText(code);
        const ledger::ClientAccount c = m_ar.client(code);
        // Set only after client() has returned: a lookup that throws leaves m_code empty, so the
        // same code typed again is tried afresh.
        m_code = code;
        m_name->setText(c.name);
        m_balance->setText(centsText(c.balance));
        // aging() takes no client, so the row for this one is searched for in the result. Buckets
        // 0 to 3 go under the four headings from Current to Over 90 days, counted by due date.
        const ledger::Aging aging = m_ar.aging(platform::today(), ledger::AgingBasis::DueDate);
        ledger::AgingRow row;
        for (const ledger::AgingRow &r : aging.rows)
            if (r.client == code)
                row = r;
        fill(*m_aging,
             {{centsText(row.buckets[0]), centsText(row.buckets[1]), centsText(row.buckets[2]),
               centsText(row.buckets[3])}},
             0);
        m_open = m_ar.openItems(code);
        QList<QStringList> rows;
        // m_open and the grid are filled in the same order and the grid isn't sorted, so grid row
        // r is m_open[r]; showDocument() relies on it.
        for (const ledger::Document &d : std::as_const(m_open))
            rows << QStringList{QString::number(d.number), typeText(d.type),
                                toolkit::dateText(d.date), toolkit::dateText(d.dueDate),
                                centsText(d.total),        centsText(d.open)};
        fill(*m_items, rows, 4);
    }

    void showDocument()
    {
        // currentRow() is -1 while the grid is empty, as before a client is chosen; Details and
        // Enter then do nothing.
        const int r = m_items->currentRow();
        if (r < 0 || r >= m_open.size())
            return;
        const ledger::Document &doc = m_open[r];
        QDialog dialog(this);
        dialog.setObjectName(QStringLiteral("ar04Document"));
        dialog.setWindowTitle(
            tx(QStringLiteral("%1 %2 of %3")).arg(typeText(doc.type)).arg(doc.number).arg(m_code));
        resizeToFit(dialog);
        auto *layout = new QVBoxLayout(&dialog);
        auto *lines = grid(&dialog, QStringLiteral("Lines"),
                           {tx(QStringLiteral("Account")), tx(QStringLiteral("Description")),
                            tx(QStringLiteral("Amount"))});
        QList<QStringList> lineRows;
        for (const ledger::SaleLine &l : m_ar.lines(doc.number))
            lineRows << QStringList{QString::number(l.account), l.text, centsText(l.amount)};
        // Taxes come from the document's figures and not from its lines; each becomes a row of its
        // own without an account number, left out when it is zero.
        if (doc.figures.tax1 != 0)
            lineRows << QStringList{QString(), tx(QStringLiteral("Tax 1")),
                                    centsText(doc.figures.tax1)};
        if (doc.figures.tax2 != 0)
            lineRows << QStringList{QString(), tx(QStringLiteral("Tax 2")),
                                    centsText(doc.figures.tax2)};
        fill(*lines, lineRows, 2);
        layout->addWidget(new QLabel(tx(QStringLiteral("Lines")), &dialog));
        layout->addWidget(lines, 1);
        auto *payments = grid(&dialog, QStringLiteral("Payments"),
                              {tx(QStringLiteral("Receipt")), tx(QStringLiteral("Date")),
                               tx(QStringLiteral("Amount")), tx(QStringLiteral("Discount")),
                               tx(QStringLiteral("Returned"))});
        QList<QStringList> paymentRows;
        // A returned payment is still listed with its amounts; the last column marks it NSF.
        for (const ledger::Payment &p : m_ar.payments(doc.number))
            paymentRows << QStringList{QString::number(p.receipt), toolkit::dateText(p.date),
                                       centsText(p.amount), centsText(p.discount),
                                       p.returned ? tx(QStringLiteral("NSF")) : QString()};
        fill(*payments, paymentRows, 2);
        layout->addWidget(new QLabel(tx(QStringLiteral("Payments")), &dialog));
        layout->addWidget(payments, 1);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
        buttons->button(QDialogButtonBox::Close)->setText(tx(QStringLiteral("&Close")));
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(buttons);
        platform::ui().execDialog(dialog);
    }

    static void resizeToFit(QDialog &dialog) { dialog.resize(560, 420); }

    const toolkit::Session &m_session;
    ledger::Receivables m_ar;
    // The code on screen, trimmed and in upper case; empty when no client is shown.
    QString m_code;
    QList<ledger::Document> m_open;
    QLineEdit *m_client = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_balance = nullptr;
    QTableWidget *m_aging = nullptr;
    QTableWidget *m_items = nullptr;
    QPushButton *m_details = nullptr;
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
