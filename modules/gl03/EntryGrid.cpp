/*
 * Lets the user type the lines of one journal entry in a grid and turns them into signed cents,
 * debits positive and credits negative. Text typed in a cell is committed by the delegate or by
 * commitTyping, raises itemChanged and reaches cellEdited, which fills in the account's name or
 * tidies the amount and then calls the owner's changed callback. A flag mutes that path while the
 * code itself writes cells. Totals are read leniently while typing goes on; lines() is the strict
 * reading, which commits an open cell first and throws at the first line it cannot accept.
 */
#include "EntryGrid.h"

#include "toolkit/Confirm.h"
#include "toolkit/Entry.h"
#include "toolkit/FieldText.h"
#include "toolkit/PickList.h"

#include "data/Schemas.h"
#include "ledger/Journals.h"
#include "platform/Error.h"
#include "platform/Ui.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QStyledItemDelegate>

namespace {

const char *const Context = "gl03";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

// Keys that leave a cell being typed in: the text stands and the grid moves on, as a
// spreadsheet does, rather than the view's own editing hints.
class CellDelegate final : public QStyledItemDelegate
{
public:
    explicit CellDelegate(EntryGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

protected:
    // Takes over the leaving keys while a cell editor is open; the grid's keyPressEvent handles
    // Tab, Enter and F4 when none is. Other keys, Escape among them, go to the base class.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        auto *editor = qobject_cast<QWidget *>(object);
        if (!editor || event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(object, event);
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_F4: {
            const int k = key->key();
            // Committing comes first, so that the typed text is in the cell and cellEdited has run
            // before the lookup or the move. Closing with NoHint keeps the view from choosing a
            // next cell of its own.
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            EntryGrid *grid = m_grid;
            // Up and Down stop at the edges: in a grid of 3 lines, Down on row 2 gives qBound(0,
            // 3, 2), which is 2. No line is added this way, unlike by advance().
            platform::guarded([grid, k] {
                if (k == Qt::Key_F4)
                    grid->lookUpAccount();
                else if (k == Qt::Key_Up || k == Qt::Key_Down)
                    grid->setCurrentCell(qBound(0, grid->currentRow() + (k == Qt::Key_Up ? -1 : 1),
                                                grid->rowCount() - 1),
                                         grid->currentColumn());
                else
                    grid->advance(k == Qt::Key_Backtab);
            });
            return true;
        }
        default:
            return QStyledItemDelegate::eventFilter(object, event);
        }
    }

private:
    EntryGrid *m_grid;
};

bool typedIn(int column)
{
    return column != EntryGrid::Name;
}

} // namespace

QString centsText(ledger::Cents cents)
{
    return ledger::formatCents(cents).replace(u'.', QLocale().decimalPoint());
}

EntryGrid::EntryGrid(const toolkit::Session &session, QWidget *parent)
    : QTableWidget(0, Columns, parent), m_session(session)
{
    setObjectName(QStringLiteral("Lines"));
    setHorizontalHeaderLabels({tx(QStringLiteral("Account")), tx(QStringLiteral("Name")),
                               tx(QStringLiteral("Debit")), tx(QStringLiteral("Credit")),
                               tx(QStringLiteral("Text"))});
    setToolTip(tx(QStringLiteral("Tab or Enter: next cell; F4: look up the account; Delete: "
                                 "delete the line")));
    setItemDelegate(new CellDelegate(this));
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true); // Tab moves between cells; Ctrl+Tab leaves the grid
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setStretchLastSection(true);
    setColumnWidth(Account, 80);
    setColumnWidth(Name, 170);
    setColumnWidth(Debit, 95);
    setColumnWidth(Credit, 95);
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_filling)
            platform::guarded([this, item] { cellEdited(item); });
    });
    addLine();
    setCurrentCell(0, Account);
}

void EntryGrid::addLine()
{
    // The flag is restored, not cleared, because setLines calls this while it is still filling;
    // clearing it would let the cells setLines writes next run cellEdited.
    const bool filling = m_filling;
    m_filling = true;
    const int row = rowCount();
    insertRow(row);
    for (int c = 0; c < Columns; ++c) {
        auto *item = new QTableWidgetItem;
        if (c == Debit || c == Credit)
            // An int: a flags value would register its type from this library, which goes.
            item->setData(Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter));
        if (!typedIn(c))
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        setItem(row, c, item);
    }
    m_filling = filling;
}

QString EntryGrid::cellText(int row, int column) const
{
    const QTableWidgetItem *i = item(row, column);
    return i ? i->text().trimmed() : QString();
}

// Unreadable or empty text counts as 0, so that the totals can be shown while a line is half
// typed; lines() is where unreadable text is refused.
ledger::Cents EntryGrid::cents(int row, int column) const
{
    return toolkit::readCents(cellText(row, column)).value_or(0);
}

void EntryGrid::setLines(const QList<ledger::Line> &lines)
{
    m_filling = true;
    setRowCount(0);
    QList<qint32> accounts;
    for (const ledger::Line &l : lines)
        accounts << l.account;
    const QHash<qint32, QString> names = ledger::accountNames(m_session.companyFolder(), accounts);
    for (const ledger::Line &l : lines) {
        addLine();
        const int row = rowCount() - 1;
        item(row, Account)->setText(QString::number(l.account));
        item(row, Name)->setText(names.value(l.account));
        // The sign picks the column: 15000 shows as a debit of 150.00, -10000 as a credit of
        // 100.00, and 0 leaves both cells blank.
        if (l.amount > 0)
            item(row, Debit)->setText(centsText(l.amount));
        else if (l.amount < 0)
            item(row, Credit)->setText(centsText(-l.amount));
        item(row, Text)->setText(l.text);
    }
    addLine();
    m_filling = false;
    setCurrentCell(0, Account);
}

bool EntryGrid::isEmpty() const
{
    for (int r = 0; r < rowCount(); ++r)
        for (int c : {Account, Debit, Credit, Text})
            if (!cellText(r, c).isEmpty())
                return false;
    return true;
}

void EntryGrid::commitTyping()
{
    // A shortcut (Alt+S) takes no focus from the cell being typed in: its text is taken here.
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QList<ledger::Line> EntryGrid::lines()
{
    commitTyping();
    QList<qint32> typed;
    // An unreadable account goes into the lookup as 0; the second loop refuses such a line before
    // it consults the chart.
    for (int r = 0; r < rowCount(); ++r)
        typed << cellText(r, Account).toInt();
    const QHash<qint32, QString> chart = ledger::accountNames(m_session.companyFolder(), typed);
    QList<ledger::Line> out;
    int place = 0;
    for (int r = 0; r < rowCount(); ++r) {
        const QString account = cellText(r, Account);
        const QString debit = cellText(r, Debit);
        const QString credit = cellText(r, Credit);
        const QString text = cellText(r, Text);
        if (account.isEmpty() && debit.isEmpty() && credit.isEmpty() && text.isEmpty())
            continue;
        ++place;
        auto refuse = [&](int column, const QString &message) {
            setCurrentCell(r, column);
            setFocus();
            throw platform::Error(message);
        };
        bool isNumber = false;
        const qint32 number = account.toInt(&isNumber);
        if (!isNumber || number <= 0)
            refuse(Account, tx(QStringLiteral("Line %1 has no account.")).arg(place));
        if (!chart.contains(number))
            refuse(Account,
                   tx(QStringLiteral("Line %1: account %2 is not in the chart of accounts."))
                       .arg(place)
                       .arg(number));
        ledger::Cents amount = 0;
        for (int c : {Debit, Credit}) {
            const QString typed = c == Debit ? debit : credit;
            if (typed.isEmpty())
                continue;
            const std::optional<qint64> value = toolkit::readCents(typed);
            if (!value || *value < 0)
                refuse(c,
                       tx(QStringLiteral("Line %1: %2 is not an amount.")).arg(place).arg(typed));
            // A debit of 150.00 adds 15000 and a credit of 100.00 gives -10000. In a line that
            // passes the check below one side is blank or zero, so the sum is the other side's
            // amount.
            amount += c == Debit ? *value : -*value;
        }
        // A zero typed beside an amount passes; two amounts other than zero do not.
        if (cents(r, Debit) != 0 && cents(r, Credit) != 0)
            refuse(Credit, tx(QStringLiteral("Line %1 has both a debit and a credit.")).arg(place));
        out.append({number, amount, text});
    }
    return out;
}

ledger::Cents EntryGrid::debits() const
{
    ledger::Cents sum = 0;
    // A negative amount counts as 0 here and in credits(); lines() refuses it.
    for (int r = 0; r < rowCount(); ++r)
        sum += qMax<ledger::Cents>(0, cents(r, Debit));
    return sum;
}

ledger::Cents EntryGrid::credits() const
{
    ledger::Cents sum = 0;
    for (int r = 0; r < rowCount(); ++r)
        sum += qMax<ledger::Cents>(0, cents(r, Credit));
    return sum;
}

// An empty account gives an empty name, a number in the chart gives its name, and anything else
// gives the notice that it is not in the chart. This only informs the user; the refusal comes from
// lines().
void EntryGrid::showAccountName(int row)
{
    const QString typed = cellText(row, Account);
    bool isNumber = false;
    const qint32 number = typed.toInt(&isNumber);
    QString name;
    if (!typed.isEmpty()) {
        const QHash<qint32, QString> names =
            isNumber ? ledger::accountNames(m_session.companyFolder(), {number})
                     : QHash<qint32, QString>();
        name = names.isEmpty() ? tx(QStringLiteral("(not in the chart)")) : names.value(number);
    }
    m_filling = true;
    item(row, Name)->setText(name);
    m_filling = false;
}

void EntryGrid::cellEdited(QTableWidgetItem *edited)
{
    const int row = edited->row();
    const int column = edited->column();
    if (column == Account) {
        showAccountName(row);
    } else if (column == Debit || column == Credit) {
        // One line is a debit or a credit: an amount typed on one side clears the other.
        m_filling = true;
        const std::optional<qint64> value = toolkit::readCents(edited->text().trimmed());
        // Text that is not an amount stays as typed, for lines() to point at. A zero is formatted
        // but leaves the other side alone, so it does not wipe an amount there.
        if (value) {
            edited->setText(centsText(*value));
            if (*value != 0)
                item(row, column == Debit ? Credit : Debit)->setText({});
        }
        m_filling = false;
    }
    // Called last, when the name and the opposite cell are settled, so that the owner's totals are
    // computed from the final texts.
    if (changed)
        changed();
}

void EntryGrid::advance(bool backwards)
{
    int row = qMax(0, currentRow());
    int column = qMax(0, currentColumn());
    // Steps until it reaches a column that is typed in: from Account it passes Name to Debit, and
    // from Text it wraps to Account of the next row, adding a line after the last one. Backwards,
    // Account of row 1 goes to Text of row 0, and Account of row 0 stays.
    do {
        column += backwards ? -1 : 1;
        if (column < 0) {
            if (row == 0) {
                column = Account;
                break;
            }
            --row;
            column = Columns - 1;
        } else if (column >= Columns) {
            ++row;
            column = Account;
            if (row == rowCount())
                addLine();
        }
    } while (!typedIn(column));
    setCurrentCell(row, column);
}

void EntryGrid::lookUpAccount()
{
    const int row = qMax(0, currentRow());
    const QString code = toolkit::pickFromTable(
        Context, QStringLiteral("AccountLookup"), QT_TRANSLATE_NOOP(Context, "Accounts"),
        {QT_TRANSLATE_NOOP(Context, "Account"), QT_TRANSLATE_NOOP(Context, "Description")},
        m_session, schemas::glm(),
        {QStringLiteral("Glm_account"), QStringLiteral("Glm_Description")});
    setFocus();
    if (code.isEmpty())
        return;
    item(row, Account)->setText(code.trimmed()); // itemChanged shows the name
    setCurrentCell(row, Debit);
}

void EntryGrid::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (event->modifiers() & Qt::ControlModifier) {
            // The QWidget version is named because the view's own one turns the move back into a
            // Tab between cells, which would keep the focus in the grid.
            QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab);
            return;
        }
        if (event->modifiers() & Qt::AltModifier)
            break;
        advance(event->key() == Qt::Key_Backtab);
        return;
    case Qt::Key_F4:
        platform::guarded([this] { lookUpAccount(); });
        return;
    case Qt::Key_Delete: {
        const int row = currentRow();
        if (row < 0)
            return;
        bool blank = true;
        for (int c : {Account, Debit, Credit, Text})
            blank = blank && cellText(row, c).isEmpty();
        if (!blank && !toolkit::confirm(this, tx(QStringLiteral("Delete line %1?")).arg(row + 1)))
            return;
        removeRow(row);
        // The grid keeps at least one line to type in. Deleting row 2, the last of 3, leaves two
        // rows, and the qMin below puts the cursor on row 1.
        if (rowCount() == 0)
            addLine();
        setCurrentCell(qMin(row, rowCount() - 1), Account);
        // Removing a row raises no itemChanged, so the owner is told here; its totals would
        // otherwise still count the deleted line.
        if (changed)
            changed();
        return;
    }
    default:
        break;
    }
    QTableWidget::keyPressEvent(event);
}
