// Trial balance at a chosen period: each account's balance from the period slots, in a debit
// or a credit column, and their totals, which are equal unless a slot no longer matches its
// posted lines; then the line of the difference is red. Printed through the printed list.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"
#include "toolkit/PrintedList.h"

#include "ledger/Accounts.h"
#include "ledger/Ledger.h"
#include "platform/Error.h"
#include "platform/Ui.h"

#include <QBrush>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The translation context that tx passes with each text of this window and of its printed list.
const char *const Context = "gl08";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

// Converts to the stored form that amountText works on. Callers give it the size of an amount
// without its sign, as the column already tells debit from credit.
QString amount(ledger::Cents cents)
{
    return toolkit::amountText(ledger::storedFromCents(cents));
}

// What trialRows hands to fill and printList, so that the screen and the paper show the same rows.
struct Rows
{
    // Four cells a row, in the order of m_headings: account, description, debit, credit.
    QList<QStringList> rows;
    // Also tells fill how many rows at the end are not accounts: one when true, two when false.
    bool balanced = true;
};

// The rows shown and printed: the accounts, the totals and, when they differ, the difference
// on the side that is short.
Rows trialRows(const ledger::TrialBalance &tb, const QHash<qint32, QString> &french)
{
    Rows out;
    // A positive balance goes to the debit column and a negative one, without its sign, to the
    // credit column. An account at zero is still listed, with both cells empty. An account without
    // a French description keeps its own.
    for (const ledger::Balance &b : tb.rows)
        out.rows << QStringList{QString::number(b.account), french.value(b.account, b.description),
                                b.balance > 0 ? amount(b.balance) : QString(),
                                b.balance < 0 ? amount(-b.balance) : QString()};
    out.rows << QStringList{QString(), tx(QStringLiteral("Total")), amount(tb.debits),
                            amount(tb.credits)};
    // With debits of 100000 cents and credits of 99000 the difference is 1000. It is put in the
    // credit column, the side that needs it to reach the total of the other.
    const ledger::Cents difference = tb.debits - tb.credits;
    out.balanced = difference == 0;
    if (!out.balanced)
        out.rows << QStringList{QString(), tx(QStringLiteral("Out of balance")),
                                difference < 0 ? amount(-difference) : QString(),
                                difference > 0 ? amount(difference) : QString()};
    return out;
}

class TrialBalanceWindow : public QDialog
{
public:
    // The French descriptions, the grid and the status label have to be ready before fill is
    // called at the end, because fill uses them all.
    explicit TrialBalanceWindow(const toolkit::Session &session)
        : m_books(session.companyFolder(), {session.userName, {}}), m_company(session.companyName)
    {
        // In French, the accounts' French descriptions where the company keeps them.
        if (session.french())
            m_french = ledger::frenchDescriptions(session.companyFolder());
        setObjectName(QStringLiteral("gl08"));
        setWindowTitle(tx(QStringLiteral("Trial balance")));
        const int periods = ledger::periodCount(session.companyFolder());
        auto *layout = new QVBoxLayout(this);
        auto *top = new QHBoxLayout;
        auto *label = new QLabel(tx(QStringLiteral("P&eriod")), this);
        m_period = new QSpinBox(this);
        m_period->setObjectName(QStringLiteral("Period"));
        // The range comes before the value, which the spin box would otherwise limit to its
        // default range. Both are set before valueChanged is connected, so neither starts fill
        // while the grid does not exist yet.
        m_period->setRange(1, periods);
        // Starts at the current period, moved to the nearest one in range if it lies outside 1 to
        // periods.
        m_period->setValue(qBound(1, m_books.currentPeriod(), periods));
        m_period->setToolTip(tx(QStringLiteral("The balances at the end of this period")));
        label->setBuddy(m_period);
        top->addWidget(label);
        top->addWidget(m_period);
        top->addStretch(1);
        layout->addLayout(top);

        m_grid = new QTableWidget(0, 4, this);
        m_grid->setObjectName(QStringLiteral("Grid"));
        // The headings are kept while they are set, because printList gives the same ones to the
        // printed list.
        m_grid->setHorizontalHeaderLabels(m_headings = {
                                              tx(QStringLiteral("Account #")),
                                              tx(QStringLiteral("Description")),
                                              tx(QStringLiteral("Debit")),
                                              tx(QStringLiteral("Credit")),
                                          });
        m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grid->verticalHeader()->hide();
        // The description takes the width that is left; fill fits the other three columns to their
        // contents.
        m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        layout->addWidget(m_grid, 1);

        m_status = new QLabel(this);
        m_status->setObjectName(QStringLiteral("Status"));
        m_status->setWordWrap(true);
        // The label is red throughout, as it has a text only when the totals differ.
        QPalette red = m_status->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        m_status->setPalette(red);
        layout->addWidget(m_status);

        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto *print = button(QStringLiteral("Print"), tx(QStringLiteral("&Print...")));
        print->setToolTip(tx(QStringLiteral("Preview the trial balance to print it or save it")));
        auto *close = button(QStringLiteral("Close"), tx(QStringLiteral("C&lose")));
        buttons->addWidget(print);
        buttons->addWidget(close);
        layout->addLayout(buttons);

        // The spin box also reports a value while it is being typed, so typing 12 can fill the
        // grid for period 1 and then for period 12. An error in either goes to platform::guarded
        // and does not leave the slot.
        connect(m_period, &QSpinBox::valueChanged, this,
                [this] { platform::guarded([this] { fill(); }); });
        connect(print, &QPushButton::clicked, this,
                [this] { platform::guarded([this] { printList(); }); });
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        resize(640, 480);
        // Fills the grid for the first time. It is called directly, so an error here leaves the
        // constructor and the window is not shown.
        fill();
        m_period->setFocus();
        m_period->selectAll();
    }

private:
    QPushButton *button(const QString &name, const QString &caption)
    {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        b->setAutoDefault(false); // Enter in the period field does not close the window
        return b;
    }

    // Works out the rows for the chosen period and rebuilds the whole grid from them. It runs once
    // at the start and again at each change of the period.
    void fill()
    {
        // Kept in a member because printList prints these rows without working them out again.
        m_shown = trialRows(m_books.trialBalance(m_period->value()), m_french);
        m_grid->setRowCount(int(m_shown.rows.size()));
        // The index of the totals row. With 40 accounts there are 41 rows when balanced and 42
        // when not, and in both cases this gives 40.
        const int totals = int(m_shown.rows.size()) - (m_shown.balanced ? 1 : 2);
        for (int r = 0; r < m_shown.rows.size(); ++r)
            for (int c = 0; c < 4; ++c) {
                auto *item = new QTableWidgetItem(m_shown.rows[r][c]);
                if (c >= 2)
                    // A plain int: a QVariant of the flags type would register a metatype
                    // that points into this library after it is unloaded.
                    item->setData(Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter));
                if (r >= totals) {
                    QFont font = item->font();
                    font.setBold(true);
                    item->setFont(font);
                }
                // Only the difference can come after the totals, so a balanced list has no red
                // row.
                if (r > totals)
                    item->setForeground(QBrush(Qt::red));
                m_grid->setItem(r, c, item);
            }
        // Done after the cells are filled, since the widths follow their texts.
        m_grid->resizeColumnToContents(0);
        m_grid->resizeColumnToContents(2);
        m_grid->resizeColumnToContents(3);
        // Set on every fill, so the warning of one period is cleared when the next one balances.
        m_status->setText(
            m_shown.balanced
                ? QString()
                : tx(QStringLiteral("The debits and the credits are not equal: a period slot no "
                                    "longer matches its posted lines. tessellan-setup --check "
                                    "names the accounts and periods.")));
    }

    void printList()
    {
        // The company and the period's last day: a printed page names whose books and which
        // fiscal year it is of.
        const int period = m_period->value();
        // The period number alone does not tell the year, so the date comes from the calendar of
        // the books' current year.
        const QDate end = m_books.calendar().periodEnd(m_books.currentYear(), period);
        toolkit::PrintedList list(tx(QStringLiteral("Trial balance - %1, period %2 ending %3"))
                                      .arg(m_company)
                                      .arg(period)
                                      .arg(toolkit::dateText(end)),
                                  m_headings, m_shown.rows, this);
        // The account number counts as numeric here, along with the debit and the credit.
        list.setNumericColumns({0, 2, 3});
        list.setObjectName(QStringLiteral("gl08"));
        platform::ui().execDialog(list);
    }

    ledger::Ledger m_books;
    QString m_company;
    // Stays empty unless the session is French, and each lookup in trialRows then falls back on
    // the account's own description.
    QHash<qint32, QString> m_french;
    QSpinBox *m_period = nullptr;
    QTableWidget *m_grid = nullptr;
    QLabel *m_status = nullptr;
    QStringList m_headings;
    Rows m_shown;
};

// The window ends with this function, and its result is not looked at, since it only displays and
// prints.
bool run(const toolkit::Session &session)
{
    TrialBalanceWindow window(session);
    platform::ui().execDialog(window);
    return true;
}

} // namespace

// Outside the unnamed namespace so that it has external linkage; everything else in the module is
// internal to it.
int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
