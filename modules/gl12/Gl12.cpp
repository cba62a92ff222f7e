// Bank reconciliation: the posted lines of a bank account ticked against the statement, the
// statement's closing balance typed, the difference shown; saved only at a difference of zero.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"
#include "toolkit/FieldText.h"
#include "toolkit/Mnemonics.h"

#include "data/Schemas.h"
#include "engine/Table.h"
#include "ledger/Ledger.h"
#include "ledger/Reconciliation.h"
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

// Shows the lines of a chosen account with a tick on each, compares the ticked lines with the
// typed statement balance and saves the reconciliation once they agree. Window keeps the lines in
// m_rows, and the table shows them row for row. A tick made by mouse or Space changes the table
// item, whose change signal copies it into m_rows and refreshes the figures. Saving reads m_rows,
// not the table, and then loads the account again. Choosing another account also goes through
// load, which replaces both the lines and the table.
const char *const Context = "gl12";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

using toolkit::centsText;

// As an int: a QVariant of Qt::Alignment would register its type with Qt from this library,
// which leaves the process after the call.
void rightAligned(QTableWidgetItem &item)
{
    item.setData(Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter));
}

// The order must match the header labels and the column count of 6 given to the table in the
// constructor.
enum Column { TickColumn, DateColumn, EntryColumn, ReferenceColumn, TextColumn, AmountColumn };

// Row r of the table always stands for m_rows[r]. Only lines without a reconciliation number can
// change their tick; those already reconciled are shown but stay as they are.
class Window final : public QDialog
{
public:
    // Builds the widgets first, connects the signals after that and loads the first account last,
    // because load and showFigures use nearly all the widgets.
    explicit Window(const toolkit::Session &session)
        : m_session(session),
          m_reconciliations(session.companyFolder(), ledger::Poster{session.userName, {}})
    {
        setObjectName(QStringLiteral("gl12"));
        setWindowTitle(tx(QStringLiteral("Bank reconciliation")));
        resize(720, 480);
        auto *layout = new QVBoxLayout(this);
        auto *form = new QFormLayout;
        layout->addLayout(form);

        m_account = new QComboBox(this);
        m_account->setObjectName(QStringLiteral("Account"));
        m_account->setToolTip(tx(QStringLiteral("The bank account to reconcile")));
        // Filled before currentIndexChanged is connected: the first item added to a combo box
        // becomes the current one, and load would then run while the table and labels are still
        // null.
        fillAccounts();
        form->addRow(tx(QStringLiteral("Account")), m_account);

        m_date = new QDateEdit(platform::today(), this);
        m_date->setObjectName(QStringLiteral("StatementDate"));
        m_date->setCalendarPopup(true);
        m_date->setDisplayFormat(toolkit::dateEditFormat());
        m_date->setToolTip(tx(QStringLiteral("The date of the bank statement")));
        form->addRow(tx(QStringLiteral("Statement date")), m_date);

        m_balance = new QLineEdit(this);
        m_balance->setObjectName(QStringLiteral("StatementBalance"));
        m_balance->setAlignment(Qt::AlignRight);
        m_balance->setToolTip(tx(QStringLiteral("The closing balance of the bank statement")));
        form->addRow(tx(QStringLiteral("Statement balance")), m_balance);

        m_lines = new QTableWidget(0, 6, this);
        m_lines->setObjectName(QStringLiteral("Lines"));
        m_lines->setHorizontalHeaderLabels(
            {tx(QStringLiteral("Cleared")), tx(QStringLiteral("Date")), tx(QStringLiteral("Entry")),
             tx(QStringLiteral("Reference")), tx(QStringLiteral("Text")),
             tx(QStringLiteral("Amount"))});
        m_lines->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_lines->setSelectionMode(QAbstractItemView::SingleSelection);
        // No cell opens an editor. The check boxes still answer the mouse, since they depend on
        // the item's checkable flag and not on the edit triggers.
        m_lines->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Tab leaves the table for the Save button, as the tab order below sets, instead of
        // walking through the cells.
        m_lines->setTabKeyNavigation(false);
        m_lines->verticalHeader()->hide();
        m_lines->horizontalHeader()->setSectionResizeMode(TextColumn, QHeaderView::Stretch);
        m_lines->setToolTip(tx(QStringLiteral("Space ticks the lines the statement shows")));
        // The filter sees the keys before the table does, which eventFilter needs to take Space
        // for itself.
        m_lines->installEventFilter(this);
        layout->addWidget(m_lines, 1);

        auto *figures = new QFormLayout;
        m_cleared = figure(QStringLiteral("Cleared"));
        m_difference = figure(QStringLiteral("Difference"));
        m_book = figure(QStringLiteral("Book"));
        m_last = figure(QStringLiteral("Last"));
        // This label holds a sentence or the word None, not an amount, so it undoes the right
        // alignment that figure gives.
        m_last->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        figures->addRow(tx(QStringLiteral("Cleared balance")), m_cleared);
        figures->addRow(tx(QStringLiteral("Difference")), m_difference);
        figures->addRow(tx(QStringLiteral("Book balance")), m_book);
        figures->addRow(tx(QStringLiteral("Last reconciliation")), m_last);

        auto *bottom = new QHBoxLayout;
        bottom->addLayout(figures);
        bottom->addStretch(1);
        m_save = button(QStringLiteral("Save"), tx(QStringLiteral("&Save")));
        m_close = button(QStringLiteral("Close"), tx(QStringLiteral("&Close")));
        bottom->addWidget(m_save);
        bottom->addWidget(m_close);
        layout->addLayout(bottom);

        setTabOrder(m_account, m_date);
        setTabOrder(m_date, m_balance);
        setTabOrder(m_balance, m_lines);
        setTabOrder(m_lines, m_save);
        setTabOrder(m_save, m_close);
        toolkit::assignMnemonics(*this, {m_save, m_close});

        // load runs inside platform::guarded because it is called from a Qt signal, which an
        // exception must not pass through. The same holds for save, which throws platform::Error
        // to refuse.
        connect(m_account, &QComboBox::currentIndexChanged, this,
                [this] { platform::guarded([this] { load(); }); });
        // Works at each keystroke, so the difference follows the balance while it is still being
        // typed.
        connect(m_balance, &QLineEdit::textChanged, this, [this] { showFigures(); });
        // Enter after the balance goes on to the lines, as Tab does.
        connect(m_balance, &QLineEdit::returnPressed, m_lines,
                [this] { m_lines->setFocus(Qt::TabFocusReason); });
        // itemChanged comes for any cell, including those that load is setting. The column test
        // lets only ticks through, and m_filling holds back the ticks that load itself sets.
        connect(m_lines, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
            if (item->column() == TickColumn && !m_filling)
                tickFromItem(item->row());
        });
        connect(m_save, &QPushButton::clicked, this,
                [this] { platform::guarded([this] { save(); }); });
        connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
        platform::guarded([this] { load(); });
    }

protected:
    // Makes Space tick the current line whichever of its columns is current. Space with a modifier
    // goes on to the table as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_lines && event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier) {
                toggle(m_lines->currentRow());
                // The key stops here. Were it passed on with the tick cell current, the table
                // would toggle the check box a second time and undo the first.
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
        // Enter in a field does not save: only the button does.
        b->setAutoDefault(false);
        return b;
    }

    // The balance-sheet accounts, where a bank account is.
    void fillAccounts()
    {
        // Glm_type is asked for as an extra field because the filter reads it. The data kept with
        // each item is read back in load and save as the account number.
        toolkit::addCompanyRows(*m_account, m_session, schemas::glm(),
                                QStringLiteral("Glm_account"), QStringLiteral("Glm_Description"),
                                {QStringLiteral("Glm_type")}, [](platform::Table &glm) {
                                    return ledger::isBalanceSheetType(
                                        glm.fieldByName(QStringLiteral("Glm_type")).asString());
                                });
    }

    // Rebuilds the lines, the last reconciliation and the table for the chosen account. It runs at
    // the start, when the account changes and after a save. The statement date and balance typed
    // by the user are left alone.
    void load()
    {
        // Stays set while the items go in, so that setting a check state is not taken for the
        // user's tick.
        m_filling = true;
        m_lines->setRowCount(0);
        m_rows.clear();
        if (m_account->currentIndex() >= 0)
            m_rows = m_reconciliations.lines(m_account->currentData().toInt());
        m_last->clear();
        // With no account to choose the index is -1: the table stays empty and the label blank.
        if (m_account->currentIndex() >= 0) {
            const ledger::SavedReconciliation last =
                m_reconciliations.last(m_account->currentData().toInt());
            // Number 0 means that the account has no saved reconciliation yet.
            m_last->setText(last.number == 0 ? tx(QStringLiteral("None"))
                                             : tx(QStringLiteral("%1, statement of %2: %3"))
                                                   .arg(last.number)
                                                   .arg(toolkit::dateText(last.statementDate),
                                                        centsText(last.statementBalance)));
        }
        m_lines->setRowCount(int(m_rows.size()));
        for (int r = 0; r < m_rows.size(); ++r) {
            const ledger::ReconciliationLine &l = m_rows[r];
            auto *tick = new QTableWidgetItem;
            // A line that is already reconciled lacks the user-checkable flag: its check box is
            // drawn, but the mouse cannot change it. It can still be selected, and its tooltip
            // names the reconciliation.
            tick->setFlags(l.reconciledBy ? Qt::ItemIsEnabled | Qt::ItemIsSelectable
                                          : Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                                                Qt::ItemIsUserCheckable);
            // The tick comes from the line as read, so lines can appear already ticked.
            tick->setCheckState(l.ticked ? Qt::Checked : Qt::Unchecked);
            if (l.reconciledBy)
                tick->setToolTip(
                    tx(QStringLiteral("Reconciled by reconciliation %1")).arg(l.reconciledBy));
            m_lines->setItem(r, TickColumn, tick);
            m_lines->setItem(r, DateColumn, new QTableWidgetItem(toolkit::dateText(l.date)));
            auto *entry = new QTableWidgetItem(QString::number(l.key.entry));
            rightAligned(*entry);
            m_lines->setItem(r, EntryColumn, entry);
            m_lines->setItem(r, ReferenceColumn, new QTableWidgetItem(l.reference));
            m_lines->setItem(r, TextColumn, new QTableWidgetItem(l.text));
            auto *amount = new QTableWidgetItem(centsText(l.amount));
            rightAligned(*amount);
            m_lines->setItem(r, AmountColumn, amount);
        }
        // Each column but the text as wide as its contents; the text stretches over the rest.
        for (int c = 0; c < m_lines->columnCount(); ++c)
            if (c != TextColumn)
                m_lines->resizeColumnToContents(c);
        // Makes the first line current, so Space has a line to act on as soon as the table gets
        // the focus.
        if (!m_rows.isEmpty())
            m_lines->setCurrentCell(0, TickColumn);
        m_filling = false;
        // Works out the figures once for the whole account, in place of the refreshes held back
        // while filling.
        showFigures();
    }

    // Changes only the table item. The itemChanged signal then calls tickFromItem, which brings
    // m_rows and the figures into line, so neither is touched here.
    void toggle(int row)
    {
        // An empty table has -1 as its current row, which is refused here. The reconciled test is
        // needed as well, since setting the state from code ignores the item's flags.
        if (row < 0 || row >= m_rows.size() || m_rows[row].reconciledBy)
            return;
        QTableWidgetItem *tick = m_lines->item(row, TickColumn);
        tick->setCheckState(tick->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }

    // The one place where a tick made by the user reaches m_rows. Mouse and Space both end up
    // here.
    void tickFromItem(int row)
    {
        if (row < 0 || row >= m_rows.size() || m_rows[row].reconciledBy)
            return;
        m_rows[row].ticked = m_lines->item(row, TickColumn)->checkState() == Qt::Checked;
        showFigures();
    }

    // Gives no value when the text cannot be read as an amount. The callers differ in what they do
    // then: showFigures blanks the difference, save refuses.
    std::optional<ledger::Cents> statementBalance() const
    {
        return toolkit::readCents(m_balance->text().trimmed());
    }

    // Without a readable balance, 0 is passed in its place so that the cleared and book balances
    // can still be shown. The difference is then left blank, because one measured against 0 would
    // look like a real result.
    void showFigures()
    {
        const std::optional<ledger::Cents> balance = statementBalance();
        const ledger::ReconciliationFigures f =
            ledger::reconciliationFigures(m_rows, balance.value_or(0));
        m_cleared->setText(centsText(f.cleared));
        m_book->setText(centsText(f.book));
        m_difference->setText(balance ? centsText(f.difference) : QString());
    }

    // Goes from the account to the balance to the difference and throws at the first that fails,
    // so nothing is written until all three hold.
    void save()
    {
        if (m_account->currentIndex() < 0)
            throw platform::Error(tx(QStringLiteral("Choose the bank account first.")));
        const std::optional<ledger::Cents> balance = statementBalance();
        if (!balance) {
            // Puts the cursor in the field with its text selected, so that the next key typed
            // replaces what could not be read.
            m_balance->setFocus();
            m_balance->selectAll();
            throw platform::Error(
                tx(QStringLiteral("Type the statement's closing balance as an amount.")));
        }
        QList<ledger::LineKey> ticked;
        // Sends only the lines newly ticked. Of a ticked line with reconciledBy 4, a ticked one
        // with 0 and an unticked one with 0, just the second goes into the list.
        for (const ledger::ReconciliationLine &l : std::as_const(m_rows))
            if (l.ticked && !l.reconciledBy)
                ticked << l.key;
        // Worked out afresh from all the lines and the balance just read, not taken from the label
        // on screen.
        const ledger::ReconciliationFigures f = ledger::reconciliationFigures(m_rows, *balance);
        if (f.difference != 0)
            throw platform::Error(
                tx(QStringLiteral("The difference is %1: a reconciliation is saved only when "
                                  "it is zero."))
                    .arg(centsText(f.difference)));
        const qint32 number = m_reconciliations.save(m_account->currentData().toInt(),
                                                     m_date->date(), *balance, ticked);
        // Reads the account again so that the lines just saved show as reconciled and the last
        // reconciliation is the new one.
        load();
        toolkit::showStatus(tx(QStringLiteral("Reconciliation %1 saved.")).arg(number));
    }

    // A reference, so the session must outlive the window; run keeps the window on its own stack
    // and meets this.
    const toolkit::Session &m_session;
    ledger::Reconciliations m_reconciliations;
    // Matched to the table by row number. Sorting the table would break the match, and ticks would
    // land on other lines.
    QList<ledger::ReconciliationLine> m_rows;
    // True while load fills the table; the itemChanged handler then ignores ticks.
    bool m_filling = false;
    QComboBox *m_account = nullptr;
    QDateEdit *m_date = nullptr;
    QLineEdit *m_balance = nullptr;
    QTableWidget *m_lines = nullptr;
    QLabel *m_cleared = nullptr;
    QLabel *m_difference = nullptr;
    QLabel *m_book = nullptr;
    QLabel *m_last = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_close = nullptr;
};

// The window is a local variable, so it and its widgets are gone before the call returns to the
// caller.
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
