// Display of suppliers: a supplier's balance and open items; for the item chosen, its lines
// and the payments applied to it (for a payment, the items it settled). Print lists the open
// items.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"
#include "toolkit/FieldText.h"
#include "toolkit/Mnemonics.h"
#include "toolkit/PrintedList.h"

#include "data/Schemas.h"
#include "engine/Table.h"
#include "ledger/Payables.h"
#include "platform/Error.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Context for the lookups in tx, which all texts of this window pass through.
const char *const Context = "ap03";

// Translates at once, unlike a text that is only marked, so headings and captions keep the
// language in force when they were built.
QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

using toolkit::centsText;

QString kindText(ledger::DocumentKind kind)
{
    switch (kind) {
    case ledger::DocumentKind::Invoice:
        return tx(QStringLiteral("Invoice"));
    case ledger::DocumentKind::CreditNote:
        return tx(QStringLiteral("Credit note"));
    case ledger::DocumentKind::Payment:
        // Leaves the switch for the return below, which also gives a text to a value outside the
        // three kinds.
        break;
    }
    return tx(QStringLiteral("Payment"));
}

QTableWidget *grid(QWidget *parent, const QString &name, const QStringList &headings)
{
    // Starts without rows; the callers set the row count before they fill cells. The parent owns
    // the grid, so nobody deletes it by hand.
    auto *t = new QTableWidget(0, int(headings.size()), parent);
    t->setObjectName(name);
    t->setHorizontalHeaderLabels(headings);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab would otherwise move from cell to cell and hold the focus inside the grid. Switched off,
    // it follows the tab order set in the constructor.
    t->setTabKeyNavigation(false);
    t->verticalHeader()->hide();
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

// Row r must already exist. The numeric list holds column indexes from 0, which have to be
// adjusted when a column is inserted.
void setRow(QTableWidget *t, int r, const QStringList &cells, const QList<int> &numeric)
{
    for (int c = 0; c < cells.size(); ++c) {
        auto *item = new QTableWidgetItem(cells[c]);
        if (numeric.contains(c))
            item->setData(Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter));
        // The grid takes ownership of the item and deletes the one that stood there before.
        t->setItem(r, c, item);
    }
}

// Shows one supplier at a time. Choosing a supplier runs load, which fills the item grid and
// selects its first row; that selection in turn runs showDetails. The member m_open ties the parts
// together: row r of the item grid is entry r of m_open, and print uses the same list.
class Window final : public QDialog
{
public:
    explicit Window(const toolkit::Session &session)
        : m_session(session), m_payables(session.companyFolder(), {session.userName, {}})
    {
        setObjectName(QStringLiteral("ap03"));
        setWindowTitle(tx(QStringLiteral("Display of suppliers")));
        resize(720, 520);
        auto *layout = new QVBoxLayout(this);
        auto *form = new QFormLayout;
        layout->addLayout(form);
        m_supplier = new QComboBox(this);
        m_supplier->setObjectName(QStringLiteral("Supplier"));
        m_supplier->setToolTip(tx(QStringLiteral("Type the supplier's code")));
        // Filled before the change signal is connected, so adding the rows does not start a load.
        fillSuppliers();
        form->addRow(tx(QStringLiteral("Supplier")), m_supplier);
        m_balance = new QLabel(this);
        m_balance->setObjectName(QStringLiteral("Balance"));
        form->addRow(tx(QStringLiteral("Balance")), m_balance);

        m_items = grid(this, QStringLiteral("Items"),
                       {tx(QStringLiteral("Document")), tx(QStringLiteral("Kind")),
                        tx(QStringLiteral("Date")), tx(QStringLiteral("Due")),
                        tx(QStringLiteral("Reference")), tx(QStringLiteral("Amount")),
                        tx(QStringLiteral("Open"))});
        layout->addWidget(m_items, 2);
        m_details = grid(this, QStringLiteral("Details"),
                         {tx(QStringLiteral("Line or payment")), tx(QStringLiteral("Account")),
                          tx(QStringLiteral("Date")), tx(QStringLiteral("Amount")),
                          tx(QStringLiteral("Discount")), tx(QStringLiteral("Text"))});
        layout->addWidget(m_details, 1);

        auto *bottom = new QHBoxLayout;
        bottom->addStretch(1);
        m_print = new QPushButton(tx(QStringLiteral("&Print")), this);
        m_print->setObjectName(QStringLiteral("Print"));
        // Buttons in a QDialog are auto-default, so Enter in another control could press one.
        // Switching this off for both keeps Enter from printing or closing.
        m_print->setAutoDefault(false);
        m_close = new QPushButton(tx(QStringLiteral("&Close")), this);
        m_close->setObjectName(QStringLiteral("Close"));
        m_close->setAutoDefault(false);
        bottom->addWidget(m_print);
        bottom->addWidget(m_close);
        layout->addLayout(bottom);
        // Each call links one pair, so the four must stay in this sequence to form the chain from
        // supplier to Close.
        setTabOrder(m_supplier, m_items);
        setTabOrder(m_items, m_details);
        setTabOrder(m_details, m_print);
        setTabOrder(m_print, m_close);
        toolkit::assignMnemonics(*this, {m_print, m_close});

        connect(m_supplier, &QComboBox::currentIndexChanged, this,
                [this] { platform::guarded([this] { load(); }); });
        // Fires for a change of column too, so moving sideways within a row reads the document
        // again. The row is -1 when the grid loses its current cell.
        connect(m_items, &QTableWidget::currentCellChanged, this,
                [this](int row) { platform::guarded([this, row] { showDetails(row); }); });
        connect(m_print, &QPushButton::clicked, this,
                [this] { platform::guarded([this] { print(); }); });
        connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
        // Loads the supplier selected at the start. It has to follow the connections, because the
        // details appear only through the signal of the item grid.
        platform::guarded([this] { load(); });
    }

private:
    void fillSuppliers()
    {
        toolkit::addCompanyRows(*m_supplier, m_session, schemas::sup(), QStringLiteral("Sup_code"),
                                QStringLiteral("Sup_name"));
    }

    void load()
    {
        // Everything is emptied before any reading. If a read fails, or no supplier is chosen, the
        // items of the previous supplier are neither shown nor printed.
        m_items->setRowCount(0);
        m_details->setRowCount(0);
        m_open.clear();
        if (m_supplier->currentIndex() < 0)
            return;
        const QString code = m_supplier->currentData().toString();
        m_balance->setText(centsText(m_payables.supplierBalance(code)));
        m_open = m_payables.openItems(code);
        m_items->setRowCount(int(m_open.size()));
        // Columns 0, 5 and 6 are the document number, the amount and the open amount, aligned
        // right.
        for (int r = 0; r < m_open.size(); ++r)
            setRow(m_items, r, itemCells(m_open[r]), {0, 5, 6});
        m_items->resizeColumnsToContents();
        // Must come after m_open and the rows are filled, since it triggers showDetails for row 0
        // straight away.
        if (!m_open.isEmpty())
            m_items->setCurrentCell(0, 0);
    }

    // Used for both the screen and the printed list, so the seven cells must match the headings in
    // the constructor and in print. A missing due date gives an empty cell.
    static QStringList itemCells(const ledger::OpenItem &i)
    {
        return {QString::number(i.document),
                kindText(i.kind),
                toolkit::dateText(i.date),
                (i.due.isValid() ? toolkit::dateText(i.due) : QString()),
                i.reference,
                centsText(i.amount),
                centsText(i.open)};
    }

    void showDetails(int row)
    {
        m_details->setRowCount(0);
        // Covers the -1 sent when the grid is emptied, and a row that m_open does not hold.
        if (row < 0 || row >= m_open.size())
            return;
        // Finds the document by row number, which works only while the grid keeps the order of
        // m_open. Sorting the grid would break this link.
        const ledger::PayableDocument doc = m_payables.document(m_open[row].document);
        QList<QStringList> rows;
        for (int i = 0; i < doc.lines.size(); ++i) {
            const ledger::DocumentLine &l = doc.lines[i];
            rows << QStringList{tx(QStringLiteral("Line %1")).arg(i + 1),
                                QString::number(l.account),
                                {},
                                centsText(l.amount),
                                {},
                                l.text};
        }
        // An application joins a payment and an item, and the row names the other side: the
        // settled item when the document is a payment, otherwise the payment.
        const bool payment = doc.kind == ledger::DocumentKind::Payment;
        for (const ledger::DocumentApplication &a : doc.applications)
            rows << QStringList{payment ? tx(QStringLiteral("Settled %1")).arg(a.item)
                                        : tx(QStringLiteral("Payment %1")).arg(a.payment),
                                {},
                                toolkit::dateText(a.date),
                                centsText(a.amount),
                                centsText(a.discount),
                                {}};
        // The rows are collected first, because lines and applications share one grid and its row
        // count must be set before cells are placed.
        m_details->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r)
            setRow(m_details, r, rows[r], {1, 3, 4});
        m_details->resizeColumnsToContents();
    }

    void print()
    {
        // Thrown as an error and not ignored, so the click handler wraps this method in
        // platform::guarded.
        if (m_supplier->currentIndex() < 0)
            throw platform::Error(tx(QStringLiteral("Choose the supplier first.")));
        QList<QStringList> rows;
        // Prints the items already loaded and does not read them again, so the paper agrees with
        // the screen.
        for (const ledger::OpenItem &i : std::as_const(m_open))
            rows << itemCells(i);
        toolkit::PrintedList list(
            tx(QStringLiteral("Open items of %1")).arg(m_supplier->currentText()),
            {tx(QStringLiteral("Document")), tx(QStringLiteral("Kind")), tx(QStringLiteral("Date")),
             tx(QStringLiteral("Due")), tx(QStringLiteral("Reference")),
             tx(QStringLiteral("Amount")), tx(QStringLiteral("Open"))},
            rows, this);
        list.setNumericColumns({0, 5, 6});
        // One cell per column: the word goes under Reference and the figure under Open. The figure
        // is the label's text, which comes from supplierBalance and is not a sum of the printed
        // rows.
        list.setTotalsLine({{}, {}, {}, {}, tx(QStringLiteral("Balance")), {}, m_balance->text()});
        list.setObjectName(QStringLiteral("ap03"));
        platform::ui().execDialog(list);
    }

    // Only a reference, so the session must outlive the window. It does in run, where the window
    // is a local variable.
    const toolkit::Session &m_session;
    ledger::Payables m_payables;
    QList<ledger::OpenItem> m_open;
    // This and the pointers below own nothing; the widgets are children of the dialog and are
    // deleted with it.
    QComboBox *m_supplier = nullptr;
    QLabel *m_balance = nullptr;
    QTableWidget *m_items = nullptr;
    QTableWidget *m_details = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_close = nullptr;
};

bool run(const toolkit::Session &session)
{
    // Lives on the stack, so the window and its open items are gone once the dialog has closed and
    // this function returns.
    Window window(session);
    platform::ui().execDialog(window);
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
