// Purchases: a supplier's invoice or credit note, its expense or asset lines and the input
// taxes worked out as they are typed; posting writes the document, the supplier's balance and
// the entry of journal AP together.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"
#include "toolkit/FieldText.h"
#include "toolkit/Mnemonics.h"

#include "data/Schemas.h"
#include "engine/Table.h"
#include "ledger/Payables.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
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

// Builds a purchase document in a modal window and hands it to the ledger. Lines typed in the
// entry boxes pass through addLine into m_rows, which the table mirrors row for row. purchase()
// gathers the header boxes and m_rows into one ledger::Purchase, and both showTotals and post work
// from that, so the figures shown and the document posted come from the same data. The tax, due
// date and discount arithmetic is left to m_payables. ShowDllForm starts it all by giving run to
// the toolkit.
const char *const Context = "ap04";

// Takes the text with its marks still in it: the & of a button caption and the %1 of the status
// message. A number is put in after this call, so the text looked up stays the same whatever the
// number is.
QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

using toolkit::centsText;

// The order must match the header labels given to m_lines and its column count of 5. A column
// added here needs a label there and an item in addLine.
enum Column { AccountColumn, TextColumn, AmountColumn, Tax1Column, Tax2Column };

// Keeps a reference to the session, so the session must outlive the window; run meets this by
// showing the window modally from its own stack. The child widgets belong to the window through
// Qt's parent links, and the pointers to them are never deleted here.
class Window final : public QDialog
{
public:
    explicit Window(const toolkit::Session &session)
        : m_session(session), m_payables(session.companyFolder(), {session.userName, {}})
    {
        setObjectName(QStringLiteral("ap04"));
        setWindowTitle(tx(QStringLiteral("Purchases")));
        resize(760, 520);
        auto *layout = new QVBoxLayout(this);
        auto *form = new QFormLayout;
        layout->addLayout(form);

        m_supplier = new QComboBox(this);
        m_supplier->setObjectName(QStringLiteral("Supplier"));
        m_supplier->setToolTip(tx(QStringLiteral("Type the supplier's code")));
        // Filled before any signal is connected. The first row added to an empty combo box changes
        // its current index, and showTotals would then run while most widget pointers are still
        // null.
        fillSuppliers();
        form->addRow(tx(QStringLiteral("Supplier")), m_supplier);

        m_kind = new QComboBox(this);
        m_kind->setObjectName(QStringLiteral("Kind"));
        // The position counts: purchase() takes index 1 as a credit note and any other index as an
        // invoice, so a new kind must not be put between these two without changing it there.
        m_kind->addItem(tx(QStringLiteral("Invoice")));
        m_kind->addItem(tx(QStringLiteral("Credit note")));
        form->addRow(tx(QStringLiteral("Document")), m_kind);

        m_date = new QDateEdit(platform::today(), this);
        m_date->setObjectName(QStringLiteral("Date"));
        m_date->setCalendarPopup(true);
        m_date->setDisplayFormat(toolkit::dateEditFormat());
        form->addRow(tx(QStringLiteral("Date")), m_date);

        m_reference = new QLineEdit(this);
        m_reference->setObjectName(QStringLiteral("Reference"));
        m_reference->setMaxLength(20);
        m_reference->setToolTip(tx(QStringLiteral("The supplier's number of the document")));
        form->addRow(tx(QStringLiteral("Reference")), m_reference);

        m_description = new QLineEdit(this);
        m_description->setObjectName(QStringLiteral("Description"));
        m_description->setMaxLength(60);
        form->addRow(tx(QStringLiteral("Description")), m_description);

        // The line being typed: Enter in its amount adds it.
        auto *line = new QGridLayout;
        m_account = new QComboBox(this);
        m_account->setObjectName(QStringLiteral("LineAccount"));
        m_account->setToolTip(tx(QStringLiteral("The expense or asset account")));
        fillAccounts();
        m_text = new QLineEdit(this);
        m_text->setObjectName(QStringLiteral("LineText"));
        m_text->setMaxLength(60);
        m_amount = new QLineEdit(this);
        m_amount->setObjectName(QStringLiteral("LineAmount"));
        m_amount->setAlignment(Qt::AlignRight);
        m_amount->setToolTip(tx(QStringLiteral("Before taxes; Enter adds the line")));
        m_tax1 = new QCheckBox(tx(QStringLiteral("Tax 1")), this);
        m_tax1->setObjectName(QStringLiteral("LineTax1"));
        // Both taxes start ticked. addLine leaves the ticks as they are, so a choice made for one
        // line carries over to the next.
        m_tax1->setChecked(true);
        m_tax2 = new QCheckBox(tx(QStringLiteral("Tax 2")), this);
        m_tax2->setObjectName(QStringLiteral("LineTax2"));
        m_tax2->setChecked(true);
        m_add = button(QStringLiteral("AddLine"), tx(QStringLiteral("&Add line")));
        line->addWidget(new QLabel(tx(QStringLiteral("Account")), this), 0, 0);
        line->addWidget(new QLabel(tx(QStringLiteral("Text")), this), 0, 1);
        line->addWidget(new QLabel(tx(QStringLiteral("Amount")), this), 0, 2);
        line->addWidget(m_account, 1, 0);
        line->addWidget(m_text, 1, 1);
        line->addWidget(m_amount, 1, 2);
        line->addWidget(m_tax1, 1, 3);
        line->addWidget(m_tax2, 1, 4);
        line->addWidget(m_add, 1, 5);
        line->setColumnStretch(1, 1);
        layout->addLayout(line);

        m_lines = new QTableWidget(0, 5, this);
        m_lines->setObjectName(QStringLiteral("Lines"));
        m_lines->setHorizontalHeaderLabels(
            {tx(QStringLiteral("Account")), tx(QStringLiteral("Text")),
             tx(QStringLiteral("Amount")), tx(QStringLiteral("Tax 1")),
             tx(QStringLiteral("Tax 2"))});
        m_lines->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_lines->setSelectionMode(QAbstractItemView::SingleSelection);
        // The cells are a view of m_rows. Text edited in place would not reach m_rows, so the
        // posted line would differ from the one shown.
        m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Tab leaves the table for the Post button instead of walking through its cells, which
        // keeps the tab order set below usable from the keyboard.
        m_lines->setTabKeyNavigation(false);
        m_lines->verticalHeader()->hide();
        m_lines->horizontalHeader()->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
        m_lines->setToolTip(tx(QStringLiteral("Delete removes the line")));
        // Key presses go to the focused table before the dialog, so Delete has to be caught with a
        // filter on the table itself.
        m_lines->installEventFilter(this);
        layout->addWidget(m_lines, 1);

        auto *figures = new QFormLayout;
        m_net = figure(QStringLiteral("Net"));
        m_tax1Total = figure(QStringLiteral("Tax1"));
        m_tax2Total = figure(QStringLiteral("Tax2"));
        m_total = figure(QStringLiteral("Total"));
        m_due = figure(QStringLiteral("Due"));
        m_discount = figure(QStringLiteral("Discount"));
        figures->addRow(tx(QStringLiteral("Before taxes")), m_net);
        figures->addRow(tx(QStringLiteral("Tax 1")), m_tax1Total);
        figures->addRow(tx(QStringLiteral("Tax 2")), m_tax2Total);
        figures->addRow(tx(QStringLiteral("Total")), m_total);
        auto *terms = new QFormLayout;
        terms->addRow(tx(QStringLiteral("Due")), m_due);
        terms->addRow(tx(QStringLiteral("Discount")), m_discount);

        auto *bottom = new QHBoxLayout;
        bottom->addLayout(figures);
        bottom->addLayout(terms);
        bottom->addStretch(1);
        m_post = button(QStringLiteral("Post"), tx(QStringLiteral("&Post")));
        m_close = button(QStringLiteral("Close"), tx(QStringLiteral("&Close")));
        bottom->addWidget(m_post);
        bottom->addWidget(m_close);
        layout->addLayout(bottom);

        // Qt links the tab order pair by pair, so each call starts from the widget that ended the
        // one before. A widget inserted in the chain needs both of its neighbours' calls changed.
        setTabOrder(m_supplier, m_kind);
        setTabOrder(m_kind, m_date);
        setTabOrder(m_date, m_reference);
        setTabOrder(m_reference, m_description);
        setTabOrder(m_description, m_account);
        setTabOrder(m_account, m_text);
        setTabOrder(m_text, m_amount);
        setTabOrder(m_amount, m_tax1);
        setTabOrder(m_tax1, m_tax2);
        setTabOrder(m_tax2, m_add);
        setTabOrder(m_add, m_lines);
        setTabOrder(m_lines, m_post);
        setTabOrder(m_post, m_close);
        toolkit::assignMnemonics(*this, {m_add, m_post, m_close});

        // Enter in the amount and the Add button run the same addLine. It reports bad input by
        // throwing, and exceptions must not pass through Qt's event loop, hence the guarded
        // wrapper around it.
        connect(m_amount, &QLineEdit::returnPressed, this,
                [this] { platform::guarded([this] { addLine(); }); });
        connect(m_add, &QPushButton::clicked, this,
                [this] { platform::guarded([this] { addLine(); }); });
        connect(m_post, &QPushButton::clicked, this,
                [this] { platform::guarded([this] { post(); }); });
        connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
        // Supplier, kind and date are all part of what the totals are worked out from, so a change
        // to any of them refreshes the figures without touching the lines.
        connect(m_supplier, &QComboBox::currentIndexChanged, this,
                [this] { platform::guarded([this] { showTotals(); }); });
        connect(m_kind, &QComboBox::currentIndexChanged, this,
                [this] { platform::guarded([this] { showTotals(); }); });
        connect(m_date, &QDateEdit::dateChanged, this,
                [this] { platform::guarded([this] { showTotals(); }); });
        // The combo boxes got their first selection before the connections existed, so the first
        // figures have to be asked for here.
        platform::guarded([this] { showTotals(); });
    }

protected:
    // Removes the current line when Delete is pressed without modifiers. Other keys and other
    // widgets go on to QDialog.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_lines && event->type() == QEvent::KeyPress) {
            // The cast holds because the event type was checked first; a KeyPress event is a
            // QKeyEvent.
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
                const int row = m_lines->currentRow();
                // The current row is -1 when no cell is current, as in an empty table.
                if (row >= 0 && row < m_rows.size()) {
                    // The same index goes from the list and from the table, which keeps them in
                    // step: with rows 0, 1 and 2, deleting 1 moves the old row 2 to index 1 in
                    // both. The totals come last because they read m_rows.
                    m_rows.removeAt(row);
                    m_lines->removeRow(row);
                    platform::guarded([this] { showTotals(); });
                }
                // The key is consumed even when there was no row to remove.
                return true;
            }
        }
        return QDialog::eventFilter(watched, event);
    }

private:
    // The minimum width keeps a place for the figure while its label is empty, as Due and Discount
    // are for a credit note.
    QLabel *figure(const QString &name)
    {
        auto *label = new QLabel(this);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setMinimumWidth(90);
        return label;
    }

    QPushButton *button(const QString &name, const QString &caption)
    {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the
        // amount box would then also press one of them. With this off, Enter there just adds the
        // line.
        b->setAutoDefault(false);
        return b;
    }

    // The supplier's code becomes the item's data, which purchase() reads back as a string; the
    // visible text is not parsed.
    void fillSuppliers()
    {
        toolkit::addCompanyRows(*m_supplier, m_session, schemas::sup(), QStringLiteral("Sup_code"),
                                QStringLiteral("Sup_name"));
    }

    // Works as fillSuppliers does, but addLine reads the account back from the item's data as an
    // integer.
    void fillAccounts()
    {
        toolkit::addCompanyRows(*m_account, m_session, schemas::glm(),
                                QStringLiteral("Glm_account"), QStringLiteral("Glm_Description"));
    }

    // Takes a snapshot of the window as it stands and checks nothing; post makes its checks before
    // calling it. A line still being typed is left out until addLine has put it in m_rows.
    ledger::Purchase purchase() const
    {
        ledger::Purchase p;
        p.supplier = m_supplier->currentData().toString();
        p.kind = m_kind->currentIndex() == 1 ? ledger::DocumentKind::CreditNote
                                             : ledger::DocumentKind::Invoice;
        p.date = m_date->date();
        p.reference = m_reference->text().trimmed();
        p.description = m_description->text().trimmed();
        p.lines = m_rows;
        return p;
    }

    // Checks the line being typed, adds it to m_rows and the table together, then clears the boxes
    // for the next one. Nothing is changed in either if a check fails.
    void addLine()
    {
        if (m_account->currentIndex() < 0)
            throw platform::Error(tx(QStringLiteral("Choose the line's account first.")));
        const std::optional<qint64> amount = toolkit::readCents(m_amount->text().trimmed());
        // Covers both text that cannot be read as an amount and amounts of zero or less. A credit
        // note's lines are typed above zero too, since the kind carries the difference. Focus and
        // selection are set before the throw so that the next keystroke replaces the bad amount.
        if (!amount || *amount <= 0) {
            m_amount->setFocus();
            m_amount->selectAll();
            throw platform::Error(
                tx(QStringLiteral("Type the line's amount before taxes, above zero.")));
        }
        const ledger::PurchaseLine l{m_account->currentData().toInt(), *amount,
                                     m_text->text().trimmed(), m_tax1->isChecked(),
                                     m_tax2->isChecked()};
        m_rows.append(l);
        // The row count before the insert is the index just appended to m_rows, so the new table
        // row and the new list entry share it.
        const int r = m_lines->rowCount();
        m_lines->insertRow(r);
        m_lines->setItem(r, AccountColumn, new QTableWidgetItem(QString::number(l.account)));
        m_lines->setItem(r, TextColumn, new QTableWidgetItem(l.text));
        auto *shown = new QTableWidgetItem(centsText(l.amount));
        shown->setData(Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter));
        m_lines->setItem(r, AmountColumn, shown);
        const QString yes = tx(QStringLiteral("Yes"));
        m_lines->setItem(r, Tax1Column, new QTableWidgetItem(l.tax1 ? yes : QString()));
        m_lines->setItem(r, Tax2Column, new QTableWidgetItem(l.tax2 ? yes : QString()));
        m_text->clear();
        m_amount->clear();
        // The account keeps its selection, so several lines on one account need just a text and an
        // amount each.
        m_account->setFocus(Qt::TabFocusReason);
        showTotals();
    }

    // Works everything out afresh from m_rows and the header boxes, so it can be called after any
    // change. Without a supplier it returns early, before the ledger is asked.
    void showTotals()
    {
        if (m_supplier->currentIndex() < 0)
            return;
        const ledger::Purchase p = purchase();
        const ledger::PurchaseTotals t = m_payables.totals(p);
        // Turns the sign of a credit note's figures relative to what totals() returned: a net of
        // 12500 cents is shown as 12500 for an invoice and as -12500 for a credit note.
        const ledger::Cents sign = p.kind == ledger::DocumentKind::CreditNote ? -1 : 1;
        m_net->setText(centsText(sign * t.net));
        m_tax1Total->setText(centsText(sign * t.tax1));
        m_tax2Total->setText(centsText(sign * t.tax2));
        m_total->setText(centsText(sign * t.total));
        // A due date and a discount are shown for an invoice; for a credit note both labels are
        // emptied, which also removes what an earlier invoice left there.
        const bool invoice = sign > 0;
        m_due->setText(invoice ? toolkit::dateText(t.due) : QString());
        m_discount->setText(invoice ? centsText(t.discount) : QString());
    }

    // Posts the document and empties the window for the next one, keeping the supplier, kind and
    // date.
    void post()
    {
        if (m_supplier->currentIndex() < 0)
            throw platform::Error(tx(QStringLiteral("Choose the supplier first.")));
        if (m_rows.isEmpty())
            throw platform::Error(tx(QStringLiteral("Add the document's lines first.")));
        // The clearing comes after this call on purpose: if posting throws, the lines and header
        // stay as typed and can be posted again.
        const qint32 number = m_payables.post(purchase());
        m_rows.clear();
        m_lines->setRowCount(0);
        m_reference->clear();
        m_description->clear();
        showTotals();
        m_supplier->setFocus(Qt::TabFocusReason);
        toolkit::showStatus(tx(QStringLiteral("Document %1 posted.")).arg(number));
    }

    const toolkit::Session &m_session;
    ledger::Payables m_payables;
    // The lines of the document, in table order. It changes in addLine, eventFilter and post, each
    // time together with m_lines, because a table row number is used as an index into it.
    QList<ledger::PurchaseLine> m_rows;
    QComboBox *m_supplier = nullptr;
    QComboBox *m_kind = nullptr;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_reference = nullptr;
    QLineEdit *m_description = nullptr;
    QComboBox *m_account = nullptr;
    QLineEdit *m_text = nullptr;
    QLineEdit *m_amount = nullptr;
    // The ticks for the line being typed; the tax figures of the whole document are in m_tax1Total
    // and m_tax2Total.
    QCheckBox *m_tax1 = nullptr;
    QCheckBox *m_tax2 = nullptr;
    QPushButton *m_add = nullptr;
    QTableWidget *m_lines = nullptr;
    QLabel *m_net = nullptr;
    QLabel *m_tax1Total = nullptr;
    QLabel *m_tax2Total = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_due = nullptr;
    QLabel *m_discount = nullptr;
    QPushButton *m_post = nullptr;
    QPushButton *m_close = nullptr;
};

// Returns true however the window was closed; a posted document is not reported back through it.
bool run(const toolkit::Session &session)
{
    Window window(session);
    platform::ui().execDialog(window);
    return true;
}

} // namespace

// Stands outside the unnamed namespace so that other parts of the program can link to it, unlike
// the rest of this code.
int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
