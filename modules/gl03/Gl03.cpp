// General journal entries: batches of entries typed line by line, saved unposted to be edited
// again and posted by the update of the general journal; and, while nothing is posted yet,
// a new company's opening balances as one entry.
#include "EntryGrid.h"

#include "toolkit/CompanyTables.h"
#include "toolkit/Confirm.h"
#include "toolkit/Entry.h"
#include "toolkit/FieldText.h"

#include "ledger/Journals.h"
#include "ledger/Ledger.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const char *const Context = "gl03";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

// Enter in a field of the entry goes on to the next field, as Tab does.
class FieldEdit final : public QLineEdit
{
public:
    FieldEdit(const QString &name, int maxLength, QWidget *parent) : QLineEdit(parent)
    {
        setObjectName(name);
        setMaxLength(maxLength);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The key stops here: QLineEdit would let Enter go on to the dialog, where it could press
        // a default button.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            focusNextChild();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

QPushButton *button(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(hint);
    b->setAutoDefault(false); // Enter belongs to the grid and the fields
    return b;
}

// "Debits 150.00   Credits 100.00   Difference 50.00"
QString differenceText(const EntryGrid &grid)
{
    // Built from the lenient totals, so it can be shown while a line is half typed. The difference
    // is debits less credits and turns negative when the credits are larger: 100.00 against 150.00
    // gives -5000 cents.
    return tx(QStringLiteral("Debits %1   Credits %2   Difference %3"))
        .arg(centsText(grid.debits()), centsText(grid.credits()),
             centsText(grid.debits() - grid.credits()));
}

// The opening balances of a company where nothing is posted yet: one entry into the
// balances brought forward.
bool enterOpeningBalances(QWidget *parent, const toolkit::Session &session, ledger::Ledger &books)
{
    // Runs the dialog to its end and returns whether an entry was posted. The slot of the Post
    // button refers to these locals, which stay alive until execDialog has returned.
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("OpeningBalances"));
    dialog.setWindowTitle(tx(QStringLiteral("Opening balances")));
    auto *layout = new QVBoxLayout(&dialog);
    auto *intro = new QLabel(tx(QStringLiteral("The balance of each balance-sheet account on the "
                                               "day before the fiscal year begins (%1)."))
                                 .arg(toolkit::dateText(books.calendar().yearStart().addDays(-1))),
                             &dialog);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    auto *grid = new EntryGrid(session, &dialog);
    layout->addWidget(grid, 1);
    auto *difference = new QLabel(differenceText(*grid), &dialog);
    difference->setObjectName(QStringLiteral("Difference"));
    layout->addWidget(difference);
    grid->changed = [grid, difference] { difference->setText(differenceText(*grid)); };
    auto *row = new QHBoxLayout;
    layout->addLayout(row);
    row->addStretch();
    QPushButton *post = button(&dialog, "Post", tx(QStringLiteral("&Post")),
                               tx(QStringLiteral("Post the opening balances")));
    QPushButton *cancel = button(&dialog, "Cancel", tx(QStringLiteral("Cancel")),
                                 tx(QStringLiteral("Close without posting")));
    row->addWidget(post);
    row->addWidget(cancel);
    bool posted = false;
    QObject::connect(post, &QPushButton::clicked, &dialog, [&] {
        platform::guarded([&] {
            // lines() comes before the totals: it commits a cell still being typed in and refuses
            // bad text, so the totals taken next are of the same figures as the lines.
            const QList<ledger::Line> lines = grid->lines();
            const ledger::Cents difference = grid->debits() - grid->credits();
            // Debits of 150.00 and credits of 100.00 differ by 5000 cents and are refused. The
            // sign is dropped for the message, which gives 50.00 whichever side is larger.
            if (difference != 0)
                throw platform::Error(
                    tx(QStringLiteral("The debits and credits differ by %1: "
                                      "the opening balances must balance."))
                        .arg(centsText(difference < 0 ? -difference : difference)));
            if (!toolkit::confirm(&dialog, tx(QStringLiteral("Post the opening balances?"))))
                return;
            // If this throws, posted stays false and the dialog is not accepted, so the typed
            // balances are still there to correct. Declining the question above leaves the dialog
            // open in the same way.
            const qint32 entry =
                books.postOpeningBalances(lines, tx(QStringLiteral("Opening balances")));
            posted = true;
            platform::ui().message(
                tx(QStringLiteral("The opening balances were posted as entry %1.")).arg(entry));
            dialog.accept();
        });
    });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    dialog.resize(640, 420);
    grid->setFocus();
    platform::ui().execDialog(dialog);
    return posted;
}

// Edits one batch in memory, m_batch, of which the form shows the entry at m_current. What is
// typed lives in the form until storeCurrent() copies it back, so that must happen before another
// entry is shown or the batch is saved. The list selects entries and the box at the top selects
// batches. Apart from the opening balances, save() is the one place that writes to the ledger.
class JournalWindow final : public QDialog
{
public:
    JournalWindow(const toolkit::Session &session, ledger::Ledger &books)
        : m_session(session), m_books(books)
    {
        setObjectName(QStringLiteral("gl03"));
        setWindowTitle(tx(QStringLiteral("General journal entries")));
        auto *layout = new QVBoxLayout(this);

        auto *top = new QFormLayout;
        layout->addLayout(top);
        m_batchBox = new QComboBox(this);
        m_batchBox->setObjectName(QStringLiteral("Batch"));
        m_batchBox->setToolTip(tx(QStringLiteral("A new batch, or one saved to be edited again")));
        top->addRow(tx(QStringLiteral("&Batch")), m_batchBox);
        m_batchDescription = new FieldEdit(QStringLiteral("BatchDescription"), 60, this);
        top->addRow(tx(QStringLiteral("Batch d&escription")), m_batchDescription);

        m_entries = new QTableWidget(0, 5, this);
        m_entries->setObjectName(QStringLiteral("Entries"));
        m_entries->setHorizontalHeaderLabels(
            {tx(QStringLiteral("Entry")), tx(QStringLiteral("Date")),
             tx(QStringLiteral("Reference")), tx(QStringLiteral("Description")),
             tx(QStringLiteral("Difference"))});
        m_entries->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_entries->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_entries->setSelectionMode(QAbstractItemView::SingleSelection);
        m_entries->verticalHeader()->hide();
        m_entries->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
        m_entries->setMaximumHeight(130);
        m_entries->setToolTip(tx(QStringLiteral("The entries of the batch")));
        layout->addWidget(m_entries);

        auto *entry = new QHBoxLayout;
        layout->addLayout(entry);
        m_date = new FieldEdit(QStringLiteral("Date"), 10, this);
        m_date->setToolTip(
            tx(QStringLiteral("The entry's date, e.g. %1")).arg(toolkit::exampleDate()));
        m_reference = new FieldEdit(QStringLiteral("Reference"), 20, this);
        m_description = new FieldEdit(QStringLiteral("Description"), 60, this);
        auto *dateLabel = new QLabel(tx(QStringLiteral("&Date")), this);
        dateLabel->setBuddy(m_date);
        auto *referenceLabel = new QLabel(tx(QStringLiteral("&Reference")), this);
        referenceLabel->setBuddy(m_reference);
        auto *descriptionLabel = new QLabel(tx(QStringLiteral("Descr&iption")), this);
        descriptionLabel->setBuddy(m_description);
        entry->addWidget(dateLabel);
        entry->addWidget(m_date);
        entry->addWidget(referenceLabel);
        entry->addWidget(m_reference);
        entry->addWidget(descriptionLabel);
        entry->addWidget(m_description, 1);

        m_grid = new EntryGrid(session, this);
        layout->addWidget(m_grid, 1);
        m_difference = new QLabel(this);
        m_difference->setObjectName(QStringLiteral("Difference"));
        layout->addWidget(m_difference);
        m_status = new QLabel(this);
        m_status->setObjectName(QStringLiteral("Status"));
        layout->addWidget(m_status);

        auto *buttons = new QHBoxLayout;
        layout->addLayout(buttons);
        QPushButton *newEntry = button(this, "NewEntry", tx(QStringLiteral("&New entry")),
                                       tx(QStringLiteral("Start a new entry in the batch")));
        QPushButton *deleteEntry =
            button(this, "DeleteEntry", tx(QStringLiteral("Dele&te entry")),
                   tx(QStringLiteral("Delete the entry shown from the batch")));
        QPushButton *saveButton = button(this, "Save", tx(QStringLiteral("&Save")),
                                         tx(QStringLiteral("Save the batch, unposted")));
        m_opening = button(this, "Opening", tx(QStringLiteral("&Opening balances")),
                           tx(QStringLiteral("The opening balances of a new company")));
        QPushButton *close =
            button(this, "Close", tx(QStringLiteral("&Close")), tx(QStringLiteral("Close")));
        for (QPushButton *b : {newEntry, deleteEntry, saveButton, m_opening})
            buttons->addWidget(b);
        buttons->addStretch();
        buttons->addWidget(close);

        // Wraps a handler so that it runs inside platform::guarded, as an exception must not
        // travel through Qt's signal code. The body is copied into the slot, since the wrapper's
        // own parameter is gone after the call.
        auto guard = [](auto body) { return [body] { platform::guarded(body); }; };
        connect(newEntry, &QPushButton::clicked, this, guard([this] { newEntryClick(); }));
        connect(deleteEntry, &QPushButton::clicked, this, guard([this] { deleteEntryClick(); }));
        connect(saveButton, &QPushButton::clicked, this, guard([this] { save(); }));
        connect(m_opening, &QPushButton::clicked, this, guard([this] { openingClick(); }));
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        connect(m_entries, &QTableWidget::currentCellChanged, this,
                [this](int row, int, int previous) {
                    // A move to another column of the same row is no change of entry, and row is
                    // -1 when the list loses its current cell. The flag shuts out the moves that
                    // refreshEntries and showEntry make themselves.
                    if (!m_showing && row != previous && row >= 0)
                        platform::guarded([this, row, previous] { showEntry(row, previous); });
                });
        connect(m_batchBox, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (!m_showing)
                platform::guarded([this, index] { batchChosen(index); });
        });
        m_grid->changed = [this] {
            m_dirty = true;
            showDifference();
            showTypedInList();
        };
        // textEdited comes from the user's typing, unlike textChanged, so the setText calls in
        // loadBatch and showEntry do not mark the batch as changed.
        for (QLineEdit *edit : {m_batchDescription, m_date, m_reference, m_description})
            connect(edit, &QLineEdit::textEdited, this, [this] {
                m_dirty = true;
                m_status->clear();
                showTypedInList();
            });

        setTabOrder(m_batchBox, m_batchDescription);
        setTabOrder(m_batchDescription, m_entries);
        setTabOrder(m_entries, m_date);
        setTabOrder(m_date, m_reference);
        setTabOrder(m_reference, m_description);
        setTabOrder(m_description, m_grid);

        fillBatchBox(0);
        loadBatch(0);
        resize(780, 540);
    }

    void reject() override
    {
        // The Close button, Escape and the window's own close control come through here. When
        // saving throws, QDialog::reject is not reached and the window stays open with what was
        // typed.
        platform::guarded([this] {
            if (keepChanges())
                QDialog::reject();
        });
    }

private:
    // Asks what to do with unsaved changes; false to stay where the user is.
    bool keepChanges()
    {
        if (!m_dirty)
            return true;
        switch (
            toolkit::askYesNoCancel(this, tx(QStringLiteral("Save the changes to the batch?")))) {
        case toolkit::Answer::Yes:
            // save() throws when the batch cannot be saved, so this answer gives true only once
            // the batch is stored.
            save();
            return true;
        case toolkit::Answer::No:
            // Cleared because the answer gives up the changes; the caller goes on to close the
            // window or load another batch.
            m_dirty = false;
            return true;
        case toolkit::Answer::Cancel:
            break;
        }
        return false;
    }

    void fillBatchBox(qint32 current)
    {
        // Clearing and refilling the box moves its current index, which could otherwise run
        // batchChosen in the middle of the refill.
        m_showing = true;
        m_batchBox->clear();
        m_batchBox->addItem(tx(QStringLiteral("New batch")), 0);
        for (const ledger::BatchSummary &b : ledger::batchSummaries(m_session.companyFolder()))
            m_batchBox->addItem(tx(QStringLiteral("Batch %1: %2")).arg(b.number).arg(b.description),
                                b.number);
        // The items carry their batch number, 0 for a new batch. findData gives -1 for a number
        // that is not listed, and qMax turns that into index 0, the new batch.
        m_batchBox->setCurrentIndex(qMax(0, m_batchBox->findData(current)));
        m_showing = false;
        m_opening->setEnabled(!ledger::hasPostedEntries(m_session.companyFolder()));
    }

    void batchChosen(int index)
    {
        const qint32 number = m_batchBox->itemData(index).toInt();
        if (number == m_batch.number)
            return;
        if (!keepChanges()) {
            m_showing = true;
            m_batchBox->setCurrentIndex(qMax(0, m_batchBox->findData(m_batch.number)));
            m_showing = false;
            return;
        }
        loadBatch(number);
    }

    void loadBatch(qint32 number)
    {
        // Number 0 means a new, empty batch. An entry is added when there is none, because the
        // form needs one to show and m_current must have one to point at.
        m_batch = number ? m_books.loadBatch(number) : ledger::Batch();
        if (m_batch.entries.isEmpty())
            m_batch.entries.append(blankEntry());
        m_batchDescription->setText(m_batch.description);
        // No entry is current while the batches change over; otherwise refreshEntries would use an
        // index from the old batch on the new one.
        m_current = -1;
        refreshEntries();
        showEntry(0, -1);
        // Cleared at the end, so that nothing done while loading counts as a change by the user.
        m_dirty = false;
        m_status->clear();
    }

    ledger::Entry blankEntry() const
    {
        ledger::Entry e;
        e.date = platform::today();
        return e;
    }

    // The form's entry into the batch; throws naming what cannot be read.
    void storeCurrent()
    {
        if (m_current < 0)
            return;
        ledger::Entry &e = m_batch.entries[m_current];
        const QString dateTyped = m_date->text().trimmed();
        const QDate date = toolkit::readDate(dateTyped);
        if (!date.isValid()) {
            m_date->setFocus();
            m_date->selectAll();
            throw platform::Error(tx(QStringLiteral("%1 is not a date: type it as %2."))
                                      .arg(dateTyped, toolkit::exampleDate()));
        }
        e.date = date;
        e.reference = m_reference->text().trimmed();
        e.description = m_description->text().trimmed();
        // lines() commits an open cell and throws on a line it cannot accept, with the cell made
        // current; the entry's former lines are replaced only when it returns.
        e.lines = m_grid->lines();
    }

    static bool isBlank(const ledger::Entry &e)
    {
        // The date is left out because blankEntry fills it in: an entry with nothing but a date
        // counts as blank, and save() drops it.
        return e.reference.isEmpty() && e.description.isEmpty() && e.lines.isEmpty();
    }

    void refreshEntries()
    {
        m_showing = true;
        m_entries->setRowCount(int(m_batch.entries.size()));
        for (int r = 0; r < m_batch.entries.size(); ++r) {
            const ledger::Entry &e = m_batch.entries[r];
            const QStringList cells{QString::number(r + 1), toolkit::dateText(e.date), e.reference,
                                    e.description, centsText(ledger::imbalance(e))};
            for (int c = 0; c < cells.size(); ++c)
                m_entries->setItem(r, c, new QTableWidgetItem(cells[c]));
        }
        if (m_current >= 0)
            m_entries->setCurrentCell(m_current, 0);
        m_showing = false;
    }

    void showEntry(int row, int previous)
    {
        // The caller passes -1 for previous when the form must not be copied back, because its
        // entry is already stored, deleted or of another batch.
        if (previous >= 0 && m_current >= 0) {
            try {
                storeCurrent();
            } catch (...) {
                // The form still holds the refused entry, so the list goes back to its row; the
                // exception goes on, to be reported to the user.
                m_showing = true;
                m_entries->setCurrentCell(m_current, 0);
                m_showing = false;
                throw;
            }
        }
        m_current = row;
        const ledger::Entry &e = m_batch.entries[row];
        m_date->setText(toolkit::dateText(e.date));
        m_reference->setText(e.reference);
        m_description->setText(e.description);
        m_grid->setLines(e.lines);
        // Redrawn after the store above, which may have changed the row of the entry just left.
        refreshEntries();
        showDifference();
    }

    void showDifference() { m_difference->setText(differenceText(*m_grid)); }

    // The current entry's row of the list as the form holds it, typed but not yet stored.
    void showTypedInList()
    {
        if (m_showing || m_current < 0 || m_current >= m_entries->rowCount())
            return;
        // Unlike storeCurrent, this takes the text as it comes: a date that cannot be read yet is
        // shown as typed, since refusing it would interrupt the typing. The entry in m_batch is
        // not touched.
        const QString dateTyped = m_date->text().trimmed();
        const QDate date = toolkit::readDate(dateTyped);
        const QStringList cells{QString::number(m_current + 1),
                                date.isValid() ? toolkit::dateText(date) : dateTyped,
                                m_reference->text().trimmed(), m_description->text().trimmed(),
                                centsText(m_grid->debits() - m_grid->credits())};
        for (int c = 0; c < cells.size(); ++c)
            if (QTableWidgetItem *item = m_entries->item(m_current, c))
                item->setText(cells[c]);
    }

    void newEntryClick()
    {
        // Stored first, so that an entry which cannot be read stops the click before anything is
        // added.
        storeCurrent();
        ledger::Entry e = blankEntry();
        e.date = m_batch.entries[m_current].date; // entries of a batch are mostly of one day
        m_batch.entries.append(e);
        m_current = -1;
        refreshEntries();
        showEntry(int(m_batch.entries.size()) - 1, -1);
        m_dirty = true;
        m_date->setFocus();
        m_date->selectAll();
    }

    void deleteEntryClick()
    {
        if (!toolkit::confirm(
                this, tx(QStringLiteral("Delete entry %1 from the batch?")).arg(m_current + 1)))
            return;
        // The form is not stored first, so an entry with unreadable text can be deleted as well.
        m_batch.entries.removeAt(m_current);
        if (m_batch.entries.isEmpty())
            m_batch.entries.append(blankEntry());
        // The entry that moves up is shown in place of the deleted one, or the one before it at
        // the end: with 3 entries and m_current 2, two are left and next is 1.
        const int next = qMin(m_current, int(m_batch.entries.size()) - 1);
        m_current = -1;
        showEntry(next, -1);
        m_dirty = true;
    }

    // Checks and stores the whole batch: the form goes into m_batch, a copy without the blank
    // entries is checked, and the copy is saved and loaded again. m_batch keeps its entries until
    // the save has succeeded, so a refusal loses nothing that was stored from the form.
    void save()
    {
        storeCurrent();
        ledger::Batch batch = m_batch;
        batch.description = m_batchDescription->text().trimmed();
        batch.entries.clear();
        int kept = 0; // the place of the entry shown among those saved
        for (int i = 0; i < m_batch.entries.size(); ++i) {
            const ledger::Entry &e = m_batch.entries[i];
            if (isBlank(e))
                continue;
            // With a blank entry at 0 and the user on entry 2, entry 1 goes to place 0 and the
            // current one to place 1, so kept is 1. If the current entry is itself blank, kept
            // stays 0.
            if (i == m_current)
                kept = int(batch.entries.size());
            if (e.reference.isEmpty()) {
                // Selecting another row runs showEntry through the list's signal, so the form
                // shows the entry at fault before the focus goes to its reference.
                m_entries->setCurrentCell(i, 0);
                m_reference->setFocus();
                throw platform::Error(tx(QStringLiteral("Entry %1 has no reference.")).arg(i + 1));
            }
            batch.entries.append(e);
        }
        if (batch.entries.isEmpty())
            throw platform::Error(tx(QStringLiteral("The batch holds no entry to save.")));
        // Saved under its number once posted elsewhere, the batch would be posted twice.
        if (batch.number != 0 && !m_books.unpostedBatches().contains(batch.number)) {
            const qint32 gone = batch.number;
            // Number 0 makes the next save treat this as a new batch, while its entries stay in
            // the window.
            m_batch.number = 0;
            fillBatchBox(0);
            throw platform::Error(
                tx(QStringLiteral("Batch %1 was posted or deleted meanwhile. Save again to keep "
                                  "these entries as a new batch."))
                    .arg(gone));
        }
        const qint32 number = m_books.saveBatch(batch);
        // Shown again as stored, on the entry the user was at, blank entries gone.
        fillBatchBox(number);
        loadBatch(number);
        if (kept > 0)
            showEntry(kept, -1);
        // Set after loadBatch, which clears the status.
        m_status->setText(tx(QStringLiteral("Batch %1 saved.")).arg(number));
    }

    void openingClick()
    {
        // Once they are posted the books hold an entry, and opening balances are no longer
        // offered; a cancelled dialog leaves the button as it was.
        if (enterOpeningBalances(this, m_session, m_books))
            m_opening->setEnabled(false);
    }

    const toolkit::Session &m_session;
    ledger::Ledger &m_books;
    // The batch as last loaded, with the entries stored from the form since; its number is 0 until
    // it is first saved.
    ledger::Batch m_batch;
    // Index into m_batch.entries of the entry in the form, or -1 while there is none.
    int m_current = -1;
    bool m_dirty = false;
    // Set while the code itself moves the list or the box, so that their signals are not taken for
    // the user's choices.
    bool m_showing = false;
    QComboBox *m_batchBox;
    QLineEdit *m_batchDescription;
    QTableWidget *m_entries;
    QLineEdit *m_date;
    QLineEdit *m_reference;
    QLineEdit *m_description;
    EntryGrid *m_grid;
    QLabel *m_difference;
    QLabel *m_status;
    QPushButton *m_opening;
};

bool run(const toolkit::Session &session)
{
    ledger::Ledger books(session.companyFolder(), {session.userName, {}});
    JournalWindow window(session, books);
    platform::ui().execDialog(window);
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
