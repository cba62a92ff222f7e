// End of year procedure: revenue and expense closed into retained earnings, the balance
// sheet carried into the new year, after the user has said yes and been offered a backup,
// since only restoring one undoes it.
#include "toolkit/BackupOffer.h"
#include "toolkit/CompanyTables.h"
#include "toolkit/Confirm.h"
#include "toolkit/Entry.h"

#include "ledger/Ledger.h"
#include "platform/Ui.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shows the fiscal year about to end and closes it on request. The dates and the retained earnings
// account are read once, before the dialog opens, while unposted batches are looked up at each
// click. The handler first turns away a year that is not ready, then asks, offers a backup, runs
// the year end and reports it. The dialog closes only after that last step; a stop on the way
// leaves it open with the year unchanged.
const char *const Context = "gl14";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

// In the installation's date format, as every other window writes dates.
QString day(QDate date)
{
    return toolkit::dateText(date);
}

// Joins the numbers for a message, so that 3, 5 and 8 give "3, 5, 8". An empty list gives empty
// text, and the caller tests for that before using it.
QString numbers(const QList<qint32> &list)
{
    QStringList names;
    for (qint32 n : list)
        names.append(QString::number(n));
    return names.join(QStringLiteral(", "));
}

bool run(const toolkit::Session &session)
{
    ledger::Ledger ledger(session.companyFolder(), {session.userName, {}});
    const ledger::FiscalCalendar calendar = ledger.calendar();
    const int year = ledger.currentYear();
    const QDate first = calendar.startOfYear(year);
    // The day before the next year begins: a next start of 1 January gives 31 December.
    const QDate last = calendar.startOfYear(year + 1).addDays(-1);
    const QDate next = calendar.startOfYear(year + 1);
    // Zero or less counts as not set. It is shown as a dash below and stops the closing at the
    // click. An account set while this window is open is seen only when the window is opened
    // again.
    const qint32 retained = ledger.parameters().retainedEarnings;

    QDialog dialog;
    dialog.setObjectName(QStringLiteral("gl14"));
    dialog.setWindowTitle(tx(QStringLiteral("End of year procedure")));
    auto *layout = new QVBoxLayout(&dialog);
    auto *state = new QLabel(&dialog);
    state->setObjectName(QStringLiteral("State"));
    state->setWordWrap(true);
    state->setText(tx(QStringLiteral("Fiscal year from %1 to %2; the next begins on %3. Revenue "
                                     "and expense close into account %4."))
                       .arg(day(first), day(last), day(next))
                       .arg(retained > 0 ? QString::number(retained) : QStringLiteral("-")));
    layout->addWidget(state);
    auto *note = new QLabel(tx(QStringLiteral("The year's balances become last year's, revenue and "
                                              "expense accounts start the new year at zero and "
                                              "the balance sheet is carried forward. Only "
                                              "restoring a backup undoes it.")),
                            &dialog);
    note->setObjectName(QStringLiteral("Note"));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *buttons = new QDialogButtonBox(&dialog);
    // As the box's accepted signal is not connected, a click runs the handler below without
    // closing the dialog by itself.
    QPushButton *close =
        buttons->addButton(tx(QStringLiteral("&Close the year")), QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("CloseYear"));
    // Enter presses this button, but the question in the handler still comes before anything is
    // closed.
    close->setDefault(true);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("Cancel"));
    layout->addWidget(buttons);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(close, &QPushButton::clicked, &dialog, [&] {
        // An exception from yearEnd leaves this block at once, so neither the message of success
        // nor the accept follows it.
        platform::guarded([&] {
            // Said before the question, since the user has batches to post or delete first.
            if (const QList<qint32> batches = ledger.unpostedBatches(); !batches.isEmpty()) {
                platform::ui().message(
                    tx(QStringLiteral("Batches %1 are not posted yet: post or delete them before "
                                      "the year end."))
                        .arg(numbers(batches)));
                // Leaves the dialog open. The next click looks the batches up again, so those
                // posted or deleted meanwhile no longer stop the closing.
                return;
            }
            // Tested before the question, so the user is not asked to confirm, or offered a backup
            // for, a closing that has no account to close into.
            if (retained <= 0) {
                platform::ui().message(tx(QStringLiteral(
                    "The retained earnings account is not set: set it in the maintenance of "
                    "parameters before the year end.")));
                return;
            }
            // Names the dates once more, since this is the last point at which the year to be
            // closed can be checked.
            const QString question =
                tx(QStringLiteral("Close the fiscal year from %1 to %2 and begin the next on %3? "
                                  "Nothing can be posted into the year afterwards, and only "
                                  "restoring a backup undoes this."))
                    .arg(day(first), day(last), day(next));
            // Evaluated left to right: a no to the question skips the offer of a backup, and a
            // false from either leaves the year open.
            if (!toolkit::confirm(&dialog, question) || !toolkit::offerBackup(session, &dialog))
                return;
            ledger.yearEnd();
            // The dates were read before yearEnd ran, so they still mean the year just closed and
            // the one that follows it.
            platform::ui().message(
                tx(QStringLiteral("The fiscal year from %1 to %2 is closed; the year from %3 is "
                                  "open."))
                    .arg(day(first), day(last), day(next)));
            // The window's texts describe the closed year from here on, so it is not left open for
            // a second click.
            dialog.accept();
        });
    });
    dialog.resize(dialog.sizeHint().boundedTo(QSize(640, 400)));
    platform::ui().execDialog(dialog);
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
