// End of month procedure: closes the ledger's current period, after the user has said yes
// and been offered a backup, since only restoring one undoes it.
#include "toolkit/BackupOffer.h"
#include "toolkit/CompanyTables.h"
#include "toolkit/Confirm.h"
#include "toolkit/Entry.h"

#include "ledger/Ledger.h"
#include "ledger/Periods.h"
#include "platform/Ui.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shows where the fiscal year stands and closes the current period on request. The year, period
// and calendar are read once, before the dialog opens, and all its texts are built from them. The
// button's handler then goes through a fixed order: question, offer of a backup, month end,
// message, and only then does the dialog close. A refusal on the way leaves the dialog open and
// the period as it was.
const char *const Context = "gl13";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

// In the installation's date format, as every other window writes dates.
QString day(QDate date)
{
    return toolkit::dateText(date);
}

bool run(const toolkit::Session &session)
{
    // This one object gives the figures shown and does the closing. The click handler captures it
    // by reference, which holds because execDialog returns before run's locals go.
    ledger::Ledger ledger(session.companyFolder(), {session.userName, {}});
    const ledger::FiscalCalendar calendar = ledger.calendar();
    const int year = ledger.currentYear();
    const int period = ledger.currentPeriod();
    // Decides both the text of the note and whether the button can be used.
    const bool everyClosed = ledger::everyPeriodClosed(session.companyFolder());

    QDialog dialog;
    dialog.setObjectName(QStringLiteral("gl13"));
    dialog.setWindowTitle(tx(QStringLiteral("End of month procedure")));
    auto *layout = new QVBoxLayout(&dialog);
    auto *state = new QLabel(&dialog);
    state->setObjectName(QStringLiteral("State"));
    state->setWordWrap(true);
    // The year's last day is the day before the next year starts: if that is 1 April, the year
    // shown ends on 31 March.
    state->setText(
        tx(QStringLiteral("Fiscal year from %1 to %2, period %3 of %4: from %5 to %6."))
            .arg(day(calendar.startOfYear(year)), day(calendar.startOfYear(year + 1).addDays(-1)))
            .arg(period)
            .arg(calendar.periods())
            .arg(day(calendar.periodStart(year, period)), day(calendar.periodEnd(year, period))));
    layout->addWidget(state);
    auto *note = new QLabel(
        everyClosed ? tx(QStringLiteral("Every period of the year is closed: the year end comes "
                                        "next."))
                    : tx(QStringLiteral("Closing the period stops any posting into it and opens "
                                        "the next. Only restoring a backup undoes it.")),
        &dialog);
    note->setObjectName(QStringLiteral("Note"));
    note->setWordWrap(true);
    layout->addWidget(note);
    auto *buttons = new QDialogButtonBox(&dialog);
    // The box's accepted signal is left unconnected. The work hangs on this button's own click, so
    // pressing it does not by itself close the dialog.
    QPushButton *close = buttons->addButton(tx(QStringLiteral("&Close period %1")).arg(period),
                                            QDialogButtonBox::AcceptRole);
    close->setObjectName(QStringLiteral("ClosePeriod"));
    close->setDefault(true);
    // Once every period is closed there is none left for monthEnd to close from here, and the note
    // points to the year end instead.
    close->setEnabled(!everyClosed);
    QPushButton *cancel = buttons->addButton(QDialogButtonBox::Cancel);
    cancel->setObjectName(QStringLiteral("Cancel"));
    layout->addWidget(buttons);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    QObject::connect(close, &QPushButton::clicked, &dialog, [&] {
        // An exception from the closing skips the message and the accept below, so success is not
        // announced for a month end that failed.
        platform::guarded([&] {
            // The last period has its own wording because no next one opens. With 12 periods,
            // closing 3 speaks of opening 4, while closing 12 names no period 13.
            const QString question =
                period < calendar.periods()
                    ? tx(QStringLiteral("Close period %1 (%2 to %3) and open period %4? Nothing "
                                        "can be posted into it afterwards, and only restoring a "
                                        "backup undoes this."))
                          .arg(period)
                          .arg(day(calendar.periodStart(year, period)),
                               day(calendar.periodEnd(year, period)))
                          .arg(period + 1)
                    : tx(QStringLiteral("Close period %1 (%2 to %3), the last of the year? Nothing "
                                        "can be posted into the year afterwards until its year "
                                        "end, and only restoring a backup undoes this."))
                          .arg(period)
                          .arg(day(calendar.periodStart(year, period)),
                               day(calendar.periodEnd(year, period)));
            // The backup is offered only after a yes. If either call returns false, monthEnd is
            // not reached.
            if (!toolkit::confirm(&dialog, question) || !toolkit::offerBackup(session, &dialog))
                return;
            ledger.monthEnd();
            // period still holds the number read before the closing, so it names the period just
            // closed and period + 1 the one now open.
            platform::ui().message(
                period < calendar.periods()
                    ? tx(QStringLiteral("Period %1 is closed; period %2 is open."))
                          .arg(period)
                          .arg(period + 1)
                    : tx(QStringLiteral("Period %1 is closed: every period of the year is closed "
                                        "and the year end comes next."))
                          .arg(period));
            // Closing the dialog matters here: its texts and the button's caption still speak of
            // the old period.
            dialog.accept();
        });
    });
    // Caps each side on its own: a hint of 700 by 200 becomes 640 by 200.
    dialog.resize(dialog.sizeHint().boundedTo(QSize(640, 400)));
    platform::ui().execDialog(dialog);
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
