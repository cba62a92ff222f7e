// The sales tax report: for a date range, the tax collected and the input tax credits of the
// two taxes and the net amount to remit or to claim. Installations outside Canada ("intl" set)
// name the taxes Tax 1 and Tax 2, as the desktop's menu does.
#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"
#include "toolkit/FieldText.h"
#include "toolkit/PrintedList.h"

#include "ledger/SalesTax.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "platform/Ui.h"

#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLocale>
#include <QPushButton>

namespace {

// Asks for two dates, has the ledger work out the sales taxes between them and shows the result as
// a printable list. The names of the taxes are settled first, from a setting, and the same set of
// words then serves the dialog, the rows and the titles. ask gives back dates only when they are
// in order, so the ledger call does not see a range that runs backwards. The list ends with a
// total and one net line that says whether money is owed or due back.
const char *const Context = "gl16";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

using toolkit::centsText;

// "intl" counts as set when it is "y" or "Y".
bool international()
{
    // The "N" is the default, so an installation without the setting gets the GST/HST and QST
    // names.
    const QString intl = platform::Registry().read(QStringLiteral("Settings"),
                                                   QStringLiteral("intl"), QStringLiteral("N"));
    // The length is tested first, so empty text is not indexed. It also means that a longer word
    // such as "yes" does not count as set.
    return intl.size() == 1 && intl[0].toLower() == u'y';
}

// Filled by position in wording, so the order of the fields must match the order of the texts
// there.
struct Wording
{
    QString title; // of the window and the list
    QString tax1;
    QString tax2;
};

// Chooses all three texts together, so that a title and tax names from different sets cannot be
// mixed.
Wording wording()
{
    if (international())
        return {tx(QStringLiteral("Tax 1 and Tax 2 report")), tx(QStringLiteral("Tax 1")),
                tx(QStringLiteral("Tax 2"))};
    return {tx(QStringLiteral("GST/HST and QST report")), tx(QStringLiteral("GST/HST")),
            tx(QStringLiteral("QST"))};
}

// Asks for the dates; false when the user gives up.
bool ask(const Wording &words, QDate &from, QDate &to)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("gl16"));
    dialog.setWindowTitle(words.title);
    auto *form = new QFormLayout(&dialog);
    const QDate today = platform::today();
    // Starts at the month to date: opened on 17 May, it offers 1 May to 17 May.
    auto *fromEdit = new QDateEdit(QDate(today.year(), today.month(), 1), &dialog);
    fromEdit->setObjectName(QStringLiteral("From"));
    fromEdit->setCalendarPopup(true);
    fromEdit->setDisplayFormat(toolkit::dateEditFormat());
    fromEdit->setToolTip(tx(QStringLiteral("The first date of the entries counted")));
    auto *toEdit = new QDateEdit(today, &dialog);
    toEdit->setObjectName(QStringLiteral("To"));
    toEdit->setCalendarPopup(true);
    toEdit->setDisplayFormat(toolkit::dateEditFormat());
    toEdit->setToolTip(tx(QStringLiteral("The last date of the entries counted")));
    form->addRow(tx(QStringLiteral("From")), fromEdit);
    form->addRow(tx(QStringLiteral("To")), toEdit);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(tx(QStringLiteral("Cancel")));
    // Shared by the OK button and the loop below. Equal dates pass, which allows a report of a
    // single day. Otherwise it tells the user, moves the focus to the first date and returns
    // false.
    auto datesInOrder = [fromEdit, toEdit] {
        if (fromEdit->date() <= toEdit->date())
            return true;
        platform::ui().message(tx(QStringLiteral("The first date is after the last.")));
        fromEdit->setFocus();
        // Its first part only: typing over the whole text of a date editor keeps whatever
        // parts the keys do not reach.
        fromEdit->setSelectedSection(fromEdit->sectionAt(0));
        return false;
    };
    // Accepts only dates in order, so the dialog stays open with its entries for the user to
    // correct.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, datesInOrder] {
        if (datesInOrder())
            dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // Checks again after the dialog ends, in case it was accepted by another way than the OK
    // button. After a normal OK the dates pass and the loop runs once.
    do {
        if (platform::ui().execDialog(dialog) != QDialog::Accepted)
            return false;
    } while (!datesInOrder());
    // The caller's dates are written only here, after both tests, so giving up leaves them
    // untouched.
    from = fromEdit->date();
    to = toEdit->date();
    return true;
}

bool run(const toolkit::Session &session)
{
    const Wording words = wording();
    QDate from, to;
    // Giving up returns true, the same as a finished report.
    if (!ask(words, from, to))
        return true;
    const ledger::SalesTaxReport report = ledger::salesTaxReport(session.companyFolder(), from, to);
    QList<QStringList> rows;
    // Keeps the cells in the order of the list's headings: name, collected, input credits, net.
    auto taxRow = [&rows](const QString &name, const ledger::TaxFigures &tax) {
        rows << QStringList{name, centsText(tax.collected), centsText(tax.input),
                            centsText(tax.net())};
    };
    taxRow(words.tax1, report.tax1);
    taxRow(words.tax2, report.tax2);
    // The two sums are made here, but the net is the report's own, the same value that decides the
    // last line.
    rows << QStringList{tx(QStringLiteral("Total")),
                        centsText(report.tax1.collected + report.tax2.collected),
                        centsText(report.tax1.input + report.tax2.input), centsText(report.net())};
    const ledger::Cents net = report.net();
    // The wording carries the sign, so the amount is shown without it: a net of -30.00 reads as
    // 30.00 to claim, while the Total row keeps the signed value. A net of zero counts as an
    // amount to remit. The two empty cells keep the amount in the Net column.
    rows << QStringList{net < 0 ? tx(QStringLiteral("Net amount to claim"))
                                : tx(QStringLiteral("Net amount to remit")),
                        {},
                        {},
                        centsText(net < 0 ? -net : net)};
    const QString title =
        tx(QStringLiteral("%1 - %2, from %3 to %4"))
            .arg(words.title, session.companyName, toolkit::dateText(from), toolkit::dateText(to));
    toolkit::PrintedList list(title,
                              {tx(QStringLiteral("Tax")), tx(QStringLiteral("Tax collected")),
                               tx(QStringLiteral("Input tax credits")), tx(QStringLiteral("Net"))},
                              rows);
    // Leaves out column 0, which holds the names of the taxes.
    list.setNumericColumns({1, 2, 3});
    list.setObjectName(QStringLiteral("gl16"));
    list.setWindowTitle(words.title);
    platform::ui().execDialog(list);
    return true;
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    return toolkit::runOption(Link, run);
}
