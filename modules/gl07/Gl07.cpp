// Display of accounts: an account's balance in each period this year and last year beside its
// budget, its posted lines of a period, and a line's whole entry. Enter goes down a level,
// Escape back up.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"
#include "toolkit/PickList.h"

#include "data/Schemas.h"
#include "engine/Table.h"
#include "ledger/Accounts.h"
#include "ledger/Ledger.h"
#include "platform/Error.h"
#include "platform/Ui.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

// The translation context that tx passes with each text. The hints in showPage repeat it as a
// literal, so a change here has to be made there too.
const char *const Context = "gl07";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

// amountText works on the stored form of an amount, so the cents are converted on the way.
QString amount(ledger::Cents cents)
{
    return toolkit::amountText(ledger::storedFromCents(cents));
}

// Starts without rows: each show method sets the row count and then fills the rows with setRow.
// The column indexes given to setRow as `numbers` count along these headings.
QTableWidget *makeGrid(QWidget *parent, const QString &name, const QStringList &headings)
{
    auto *grid = new QTableWidget(0, int(headings.size()), parent);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(headings);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    return grid;
}

// Fills one row; the cells of `numbers` are amounts, right-aligned.
void setRow(QTableWidget *grid, int row, const QStringList &cells, const QList<int> &numbers,
            const QVariant &key = {})
{
    for (int c = 0; c < cells.size(); ++c) {
        auto *item = new QTableWidgetItem(cells[c]);
        if (numbers.contains(c))
            // A plain int: a QVariant of the flags type would register a metatype that
            // points into this library after it is unloaded.
            item->setData(Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter));
        // The key sits on the first cell only, where showLines and showEntry look for it. A row
        // filled without a key has an invalid QVariant there, which is how showEntry knows the
        // opening balance.
        if (c == 0 && key.isValid())
            item->setData(Qt::UserRole, key);
        // The grid takes ownership and deletes the item that stood in the cell before. The row
        // count must already cover this row, as setItem does not add rows.
        grid->setItem(row, c, item);
    }
}

// A positive amount is a debit and a negative one a credit. Zero leaves both columns empty.
QString debitText(ledger::Cents cents)
{
    return cents > 0 ? amount(cents) : QString();
}
// The column tells the side, so the sign is dropped: -1250 cents is shown as the amount of 1250.
QString creditText(ledger::Cents cents)
{
    return cents < 0 ? amount(-cents) : QString();
}

class AccountDisplay : public QDialog
{
public:
    // The values are the levels from top to bottom and also the indexes of m_pages and of the two
    // arrays in showPage. reject goes up by subtracting one, so all these orders have to stay the
    // same.
    enum Page { Balances, Lines, Entry };

    // Builds the widgets first and shows an account last, because showAccount and showPage use the
    // grids, the labels and the page stack without testing them for null.
    explicit AccountDisplay(const toolkit::Session &session)
        : m_session(session), m_books(session.companyFolder(), {session.userName, {}}),
          m_periods(ledger::periodCount(session.companyFolder()))
    {
        setObjectName(QStringLiteral("gl07"));
        setWindowTitle(tx(QStringLiteral("Display of accounts")));
        toolkit::openCompanyTable(m_glm, session, schemas::glm(), true);

        auto *layout = new QVBoxLayout(this);
        auto *top = new QHBoxLayout;
        auto *label = new QLabel(tx(QStringLiteral("&Account")), this);
        m_account = new QLineEdit(this);
        m_account->setObjectName(QStringLiteral("Account"));
        m_account->setMaxLength(10);
        m_account->setToolTip(tx(QStringLiteral("Type an account number and press Enter")));
        label->setBuddy(m_account);
        auto *find = button(QStringLiteral("Find"), tx(QStringLiteral("&Find...")));
        find->setToolTip(tx(QStringLiteral("Choose the account from the chart")));
        m_name = new QLabel(this);
        m_name->setObjectName(QStringLiteral("AccountName"));
        top->addWidget(label);
        top->addWidget(m_account);
        top->addWidget(find);
        top->addWidget(m_name, 1);
        layout->addLayout(top);

        m_pages = new QStackedWidget(this);
        m_pages->setObjectName(QStringLiteral("Pages"));
        m_balances = makeGrid(m_pages, QStringLiteral("Balances"),
                              {tx(QStringLiteral("Period")), tx(QStringLiteral("This year")),
                               tx(QStringLiteral("Last year")), tx(QStringLiteral("Budget")),
                               tx(QStringLiteral("Balance"))});
        auto *linesPage = new QWidget(m_pages);
        auto *linesLayout = new QVBoxLayout(linesPage);
        m_linesTitle = new QLabel(linesPage);
        m_linesTitle->setObjectName(QStringLiteral("LinesTitle"));
        m_lines = makeGrid(linesPage, QStringLiteral("Lines"),
                           {tx(QStringLiteral("Entry")), tx(QStringLiteral("Date")),
                            tx(QStringLiteral("Text")), tx(QStringLiteral("Debit")),
                            tx(QStringLiteral("Credit")), tx(QStringLiteral("Balance"))});
        linesLayout->addWidget(m_linesTitle);
        linesLayout->addWidget(m_lines, 1);
        auto *entryPage = new QWidget(m_pages);
        auto *entryLayout = new QVBoxLayout(entryPage);
        m_entryTitle = new QLabel(entryPage);
        m_entryTitle->setObjectName(QStringLiteral("EntryTitle"));
        m_entryTitle->setWordWrap(true);
        m_entry = makeGrid(entryPage, QStringLiteral("EntryLines"),
                           {tx(QStringLiteral("Account")), tx(QStringLiteral("Description")),
                            tx(QStringLiteral("Text")), tx(QStringLiteral("Debit")),
                            tx(QStringLiteral("Credit"))});
        entryLayout->addWidget(m_entryTitle);
        entryLayout->addWidget(m_entry, 1);
        // Added in the order of Page, since showPage uses the enum value as the index.
        m_pages->addWidget(m_balances);
        m_pages->addWidget(linesPage);
        m_pages->addWidget(entryPage);
        layout->addWidget(m_pages, 1);

        auto *bottom = new QHBoxLayout;
        m_hint = new QLabel(this);
        m_hint->setObjectName(QStringLiteral("Hint"));
        bottom->addWidget(m_hint, 1);
        auto *close = button(QStringLiteral("Close"), tx(QStringLiteral("C&lose")));
        bottom->addWidget(close);
        layout->addLayout(bottom);

        // Text that is no number, or one too large for an int, becomes 0 in toInt and is then
        // looked up as account 0.
        connect(m_account, &QLineEdit::returnPressed, this,
                [this] { guard([this] { showAccount(m_account->text().trimmed().toInt()); }); });
        connect(find, &QPushButton::clicked, this, [this] { guard([this] { findAccount(); }); });
        // Names the base class so that the override below is passed by: Close ends the window from
        // whichever page is open, while Escape goes up one level.
        connect(close, &QPushButton::clicked, this, [this] { QDialog::reject(); });
        // Enter on a row activates it. The row number is enough, because showLines and showEntry
        // read what they need from the key of its first cell.
        connect(m_balances, &QTableWidget::activated, this,
                [this](const QModelIndex &index) { guard([&] { showLines(index.row()); }); });
        connect(m_lines, &QTableWidget::activated, this,
                [this](const QModelIndex &index) { guard([&] { showEntry(index.row()); }); });
        setTabOrder(m_account, find);
        setTabOrder(find, m_balances);
        setTabOrder(m_balances, close);
        resize(720, 520);

        // Opens on the first account of the chart; an empty chart leaves the balances grid without
        // rows. This call does not go through guard, so an error here leaves the constructor and
        // no window is shown.
        if (m_glm.first(); !m_glm.eof())
            showAccount(m_glm.fieldByName(QStringLiteral("Glm_account")).asInteger());
        else
            showPage(Balances);
        // Comes after the first account is shown, because showPage has just moved the focus to a
        // grid.
        m_account->setFocus();
    }

    QStackedWidget *pages() const { return m_pages; }

protected:
    // Escape goes back up a level; from the balances it closes the window.
    void reject() override
    {
        // From the entry (2) this shows the lines (1), then the balances (0), and the next Escape
        // closes. The pages are not filled again on the way up, so each grid still has its rows
        // and its current row.
        if (m_pages->currentIndex() > Balances)
            showPage(Page(m_pages->currentIndex() - 1));
        else
            QDialog::reject();
    }

private:
    QPushButton *button(const QString &name, const QString &caption)
    {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(name);
        // Enter in the grids and the account field is theirs, never a button's.
        b->setAutoDefault(false);
        return b;
    }

    // The slots run their work through here because showAccount and showEntry throw
    // platform::Error, and Qt does not support exceptions that leave a slot and pass through its
    // event loop.
    void guard(const std::function<void()> &body) { platform::guarded(body); }

    // Switches the page, its hint and the focus together. With the focus in the page's grid, the
    // next Enter acts on a row there and not on the account field.
    void showPage(Page page)
    {
        m_pages->setCurrentIndex(page);
        // QT_TRANSLATE_NOOP only marks the texts for translation; tx translates the chosen one
        // when the page is shown. One hint for each value of Page, in its order.
        static const char *const hints[] = {
            QT_TRANSLATE_NOOP("gl07", "Enter: the period's lines. Escape: close."),
            QT_TRANSLATE_NOOP("gl07", "Enter: the line's entry. Escape: back to the periods."),
            QT_TRANSLATE_NOOP("gl07", "Escape: back to the lines.")};
        m_hint->setText(tx(QString::fromLatin1(hints[page])));
        QTableWidget *grids[] = {m_balances, m_lines, m_entry};
        grids[page]->setFocus();
    }

    void findAccount()
    {
        const QString code = toolkit::pickFromTable(
            Context, QStringLiteral("gl07Accounts"), QT_TRANSLATE_NOOP(Context, "Accounts"),
            {QT_TRANSLATE_NOOP(Context, "Account #"), QT_TRANSLATE_NOOP(Context, "Description")},
            m_session, schemas::glm(),
            {QStringLiteral("Glm_account"), QStringLiteral("Glm_Description")});
        // An empty code means no account was chosen, and the one on display stays.
        if (!code.isEmpty())
            showAccount(code.toInt());
    }

    // Loads one account into m_shown and fills the balances page from it. Every way to an account
    // ends here: the typed number, the picked one and the first one at the start.
    void showAccount(qint32 account)
    {
        m_glm.refresh();
        // The lookup comes before anything on display is changed. If it fails, the former account
        // stays with its grid and page, and the text in the field is selected to be typed over.
        if (!m_glm.findKey({account})) {
            m_account->selectAll();
            throw platform::Error(
                tx(QStringLiteral("Account %1 is not in the chart of accounts.")).arg(account));
        }
        // showLines later reads the account from m_shown and not from the current row of m_glm,
        // because showEntry moves that row when it looks up names.
        m_shown = ledger::slotsOfRow(m_glm);
        m_account->setText(QString::number(account));
        m_name->setText(m_shown.description);
        // The balance brought forward first, then each period of the year: its slots and
        // this year's balance at its end.
        m_balances->setRowCount(m_periods + 1);
        // Period p is at index p - 1 and the balance brought forward at index 13. More than 13
        // periods would therefore read the brought forward slot as a period.
        ledger::Cents balance = m_shown.current[13];
        setRow(m_balances, 0,
               {tx(QStringLiteral("Brought forward")), amount(m_shown.current[13]),
                amount(m_shown.lastYear[13]), QString(), amount(balance)},
               {1, 2, 3, 4}, ledger::broughtForwardPeriod);
        for (int p = 1; p <= m_periods; ++p) {
            // The slots hold each period's movement, so the balance is their running sum. With
            // 50000 cents brought forward and slots of 12000 and -2000, the balance column shows
            // 50000, 62000 and 60000 cents as amounts.
            balance += m_shown.current[p - 1];
            setRow(m_balances, p,
                   {QString::number(p), amount(m_shown.current[p - 1]),
                    amount(m_shown.lastYear[p - 1]), amount(m_shown.budget[p - 1]),
                    amount(balance)},
                   {1, 2, 3, 4}, p);
        }
        m_balances->resizeColumnsToContents();
        // Row 0 is the balance brought forward, so period p is at row p. The current period is
        // kept within the rows: with 12 periods, 14 selects row 12 and 0 selects row 1.
        m_balances->setCurrentCell(qMax(1, qMin(m_books.currentPeriod(), m_periods)), 0);
        showPage(Balances);
    }

    void showLines(int row)
    {
        const int period = m_balances->item(row, 0)->data(Qt::UserRole).toInt();
        if (period < 1 || period > m_periods)
            return; // the balance brought forward has no lines of this year to show
        // The same period is given as first and last, so the opening balance is the one just
        // before it.
        const ledger::AccountLedger lines = m_books.accountLedger(m_shown.account, period, period);
        m_linesTitle->setText(tx(QStringLiteral("%1 %2, period %3"))
                                  .arg(m_shown.account)
                                  .arg(m_shown.description)
                                  .arg(period));
        m_lines->setRowCount(int(lines.lines.size()) + 1);
        // Has no key, so Enter on this row opens nothing.
        setRow(m_lines, 0,
               {QString(), QString(), tx(QStringLiteral("Opening balance")), QString(), QString(),
                amount(lines.opening)},
               {3, 4, 5});
        for (int i = 0; i < lines.lines.size(); ++i) {
            const ledger::LedgerLine &l = lines.lines[i];
            // One row lower than the line's index, because the opening balance takes row 0. The
            // key is the entry number, which showEntry uses to find the whole entry.
            setRow(m_lines, i + 1,
                   {QString::number(l.entry), toolkit::dateText(l.date), l.text,
                    debitText(l.amount), creditText(l.amount), amount(l.running)},
                   {0, 3, 4, 5}, l.entry);
        }
        m_lines->resizeColumnsToContents();
        // Starts on the first posted line, so a second Enter opens its entry; a period without
        // lines has only the opening balance to stand on.
        m_lines->setCurrentCell(lines.lines.isEmpty() ? 0 : 1, 0);
        showPage(Lines);
    }

    void showEntry(int row)
    {
        const QVariant key = m_lines->item(row, 0)->data(Qt::UserRole);
        if (!key.isValid())
            return; // the opening balance is no entry
        const std::optional<ledger::PostedEntry> e =
            ledger::postedEntry(m_session.companyFolder(), key.toInt());
        // Thrown before the title and the grid are touched, so the lines page stays as it was.
        if (!e)
            throw platform::Error(
                tx(QStringLiteral("Entry %1 was never posted.")).arg(key.toInt()));
        // Reference and description go in with one arg call, the last one, so that a % sign
        // followed by a digit in either is not taken for a place still to be filled.
        QString title = tx(QStringLiteral("Entry %1 of %2, journal %3, period %4: %5 %6"))
                            .arg(e->entry)
                            .arg(toolkit::dateText(e->date), e->journal)
                            .arg(e->period)
                            .arg(e->reference, e->description);
        // Zero means that the entry reverses no other, and the title then leaves this line out.
        if (e->reverses)
            title += u'\n' + tx(QStringLiteral("Reverses entry %1.")).arg(e->reverses);
        title += u'\n' + tx(QStringLiteral("Posted by %1 on %2 from %3."))
                             .arg(e->user, e->postedAt, e->workstation);
        m_entryTitle->setText(title);
        m_entry->setRowCount(int(e->lines.size()));
        for (int i = 0; i < e->lines.size(); ++i) {
            const ledger::PostedLine &l = e->lines[i];
            // Each line may be on a different account, so its name is looked up in the chart. An
            // account that is not found there still gets its row, with an empty description.
            const QString name =
                m_glm.findKey({l.account})
                    ? m_glm.fieldByName(QStringLiteral("Glm_Description")).asString()
                    : QString();
            setRow(m_entry, i,
                   {QString::number(l.account), name, l.text, debitText(l.amount),
                    creditText(l.amount)},
                   {0, 3, 4});
        }
        m_entry->resizeColumnsToContents();
        m_entry->setCurrentCell(0, 0);
        showPage(Entry);
    }

    // Held by reference, so the session has to outlive the window. run keeps to this, as its
    // window ends before it returns.
    const toolkit::Session &m_session;
    ledger::Ledger m_books;
    // Read once when the window is made. It sets the number of rows in showAccount and the limit
    // that showLines tests, which have to agree.
    const int m_periods;
    platform::Table m_glm;
    // The account on display, replaced only by a successful lookup in showAccount.
    ledger::AccountSlots m_shown;
    QLineEdit *m_account = nullptr;
    QLabel *m_name = nullptr;
    QStackedWidget *m_pages = nullptr;
    QTableWidget *m_balances = nullptr;
    QLabel *m_linesTitle = nullptr;
    QTableWidget *m_lines = nullptr;
    QLabel *m_entryTitle = nullptr;
    QTableWidget *m_entry = nullptr;
    QLabel *m_hint = nullptr;
};

// The window lives on the stack for as long as execDialog runs. How it was closed makes no
// difference to the result.
bool run(const toolkit::Session &session)
{
    AccountDisplay window(session);
    platform::ui().execDialog(window);
    return true;
}

} // namespace

// Stands outside the unnamed namespace, where it would have internal linkage and could not be
// found from outside the library.
int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
