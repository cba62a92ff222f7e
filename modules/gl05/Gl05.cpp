// Update of the general journal: posts a saved batch, all of its entries or none of them.
#include "toolkit/Confirm.h"
#include "toolkit/Entry.h"

#include "ledger/Journals.h"
#include "ledger/Ledger.h"
#include "platform/Error.h"
#include "platform/Ui.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Shows the waiting batches in a grid and posts the chosen one once the user confirms.
// UpdateWindow fills its grid from the batch summaries, and postChosen reads the batch number and
// entry count back from the current row. After a successful posting the grid is filled again, so
// several batches can be posted in one sitting. The ledger object belongs to run, and the window
// only borrows it.
const char *const Context = "gl05";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

QString centsText(ledger::Cents cents)
{
    // Relies on formatCents writing a '.' before the decimals, which is then exchanged for the
    // locale's own sign.
    return ledger::formatCents(cents).replace(u'.', QLocale().decimalPoint());
}

// Holds references to the session and the ledger, so both must outlive the window; run ensures
// this by creating the ledger before it.
class UpdateWindow final : public QDialog
{
public:
    UpdateWindow(const toolkit::Session &session, ledger::Ledger &books)
        : m_session(session), m_books(books)
    {
        setObjectName(QStringLiteral("gl05"));
        setWindowTitle(tx(QStringLiteral("Update general journal")));
        auto *layout = new QVBoxLayout(this);
        m_grid = new QTableWidget(0, 5, this);
        m_grid->setObjectName(QStringLiteral("Grid"));
        m_grid->setHorizontalHeaderLabels(
            {tx(QStringLiteral("Batch")), tx(QStringLiteral("Description")),
             tx(QStringLiteral("Entries")), tx(QStringLiteral("Debits")),
             tx(QStringLiteral("Credits"))});
        m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grid->verticalHeader()->hide();
        m_grid->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        m_grid->setToolTip(tx(QStringLiteral("The batches waiting to be posted; Enter posts the "
                                             "one chosen")));
        layout->addWidget(m_grid, 1);
        auto *buttons = new QHBoxLayout;
        layout->addLayout(buttons);
        buttons->addStretch();
        auto *post = new QPushButton(tx(QStringLiteral("&Post")), this);
        post->setObjectName(QStringLiteral("Post"));
        post->setToolTip(tx(QStringLiteral("Post every entry of the batch chosen")));
        post->setDefault(true);
        auto *close = new QPushButton(tx(QStringLiteral("&Close")), this);
        close->setObjectName(QStringLiteral("Close"));
        // An auto-default button becomes the default while it has the focus; switching that off
        // here leaves Post as the button that Enter triggers.
        close->setAutoDefault(false);
        buttons->addWidget(post);
        buttons->addWidget(close);
        // postChosen throws platform::Error when posting fails, and an exception must not travel
        // through Qt's signal delivery, so the call is wrapped in guarded. The double click below
        // needs the same.
        connect(post, &QPushButton::clicked, this,
                [this] { platform::guarded([this] { postChosen(); }); });
        connect(m_grid, &QTableWidget::cellDoubleClicked, this,
                [this] { platform::guarded([this] { postChosen(); }); });
        connect(close, &QPushButton::clicked, this, &QDialog::reject);
        fill();
        m_grid->setFocus();
        resize(620, 360);
    }

    // Lets run find out, right after construction, whether there is anything to show.
    int batchCount() const { return m_grid->rowCount(); }

private:
    void fill()
    {
        // Dropping the old rows first lets the same method serve both the first filling and the
        // refresh after a posting; the table deletes the items it owned.
        m_grid->setRowCount(0);
        for (const ledger::BatchSummary &b : ledger::batchSummaries(m_session.companyFolder())) {
            const int row = m_grid->rowCount();
            m_grid->insertRow(row);
            const QStringList cells{QString::number(b.number), b.description,
                                    QString::number(b.entries), centsText(b.debits),
                                    centsText(b.credits)};
            for (int c = 0; c < cells.size(); ++c) {
                auto *item = new QTableWidgetItem(cells[c]);
                // Column 1 is the description and keeps the default alignment; numbers and amounts
                // line up on the right.
                if (c != 1)
                    // An int: a flags value would register its type from this library, which goes.
                    item->setData(Qt::TextAlignmentRole, int(Qt::AlignRight | Qt::AlignVCenter));
                m_grid->setItem(row, c, item);
            }
        }
        // With the first row current, Enter can post without a selection being made first.
        if (m_grid->rowCount() > 0)
            m_grid->setCurrentCell(0, 0);
    }

    void postChosen()
    {
        // The current row is -1 when the grid is empty, as it is once the last batch has been
        // posted with the window still open.
        const int row = m_grid->currentRow();
        if (row < 0)
            return;
        // Columns 0 and 2 must stay the plain numbers that fill writes there, since they are
        // parsed back from their text. Both items exist because fill sets every cell of a row.
        const qint32 batch = m_grid->item(row, 0)->text().toInt();
        const int entries = m_grid->item(row, 2)->text().toInt();
        const QString question =
            entries == 1
                ? tx(QStringLiteral("Post the entry of batch %1 to the general ledger?")).arg(batch)
                : tx(QStringLiteral("Post the %1 entries of batch %2 to the general ledger?"))
                      .arg(entries)
                      .arg(batch);
        if (!toolkit::confirm(this, question))
            return;
        QList<qint32> posted;
        // The message says nothing was written, which holds only as long as postBatch throws
        // LedgerError without keeping any part of the batch. Since the error leaves the method
        // here, the grid is not refilled and keeps its selection.
        try {
            posted = m_books.postBatch(batch);
        } catch (const ledger::LedgerError &e) {
            throw platform::Error(
                tx(QStringLiteral("Batch %1 was not posted, nothing was written: %2"))
                    .arg(batch)
                    .arg(e.message()));
        }
        // Refilled before the message, so the grid behind it already shows the batches that
        // remain.
        fill();
        if (posted.isEmpty())
            return;
        // The first and last numbers are shown as a range, so postBatch has to return them in
        // ascending order: 41, 42 and 43 read as 3 entries, 41 to 43.
        platform::ui().message(
            posted.size() == 1
                ? tx(QStringLiteral("1 entry was posted (entry %1).")).arg(posted.constFirst())
                : tx(QStringLiteral("%1 entries were posted (entries %2 to %3)."))
                      .arg(posted.size())
                      .arg(posted.constFirst())
                      .arg(posted.constLast()));
    }

    const toolkit::Session &m_session;
    ledger::Ledger &m_books;
    QTableWidget *m_grid;
};

bool run(const toolkit::Session &session)
{
    ledger::Ledger books(session.companyFolder(), {session.userName, {}});
    UpdateWindow window(session, books);
    // The window is built before this test because its constructor does the reading; with no rows
    // it is never shown.
    if (window.batchCount() == 0) {
        platform::ui().message(tx(QStringLiteral("No batch is waiting to be posted.")));
        return true;
    }
    platform::ui().execDialog(window);
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
