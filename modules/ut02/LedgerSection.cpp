/*
 * Adds the company's ledger settings to a dialog's form: the fiscal year start, its periods, two
 * tax rates and the accounts used by the ledger, the receivables and the payables. The constructor
 * reads the stored values into the "Before" members and fills the editors from them. problem()
 * checks what is typed and returns the first thing wrong as a text, and write() stores the
 * editors' values, using the same members to tell what changed. write() does no checking of its
 * own, so problem() has to come back empty first.
 */
#include "LedgerSection.h"

#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"
#include "toolkit/FieldText.h"
#include "toolkit/PickList.h"
#include "toolkit/Session.h"

#include "data/Schemas.h"
#include "engine/Table.h"
#include "ledger/Periods.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <functional>
#include <optional>

namespace ut02 {

namespace {

// The translation context of tx() and of the account pick list. The QT_TRANSLATE_NOOP captions
// below are marked with the same "ut02"; with a different name here they would not be found at run
// time.
const char *const Context = "ut02";

QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

// An account number whose F4 opens the chart, as the lookups of the entry windows do.
class AccountEdit final : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;
    // Set by accountEditor(); while it is empty, F4 is handled as in a plain QLineEdit.
    std::function<void()> lookup;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Only a bare F4 opens the lookup: with a modifier, as in Alt+F4, the key goes on to
        // QLineEdit.
        if (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier && lookup) {
            lookup();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

// Zero means that no account is set and shows as an empty field, which account() reads back as 0.
QString accountText(qint32 account)
{
    return account > 0 ? QString::number(account) : QString();
}

// Thousandths of a percent as a percentage: 9975 is "9.975".
QString rateText(qint32 rate)
{
    return toolkit::numberText(double(rate) / 1000.0);
}

} // namespace

LedgerSection::LedgerSection(QDialog &dialog, QFormLayout &form, const toolkit::Session &session)
    : m_session(session)
{
    {
        // The braces end this Ledger's life before the receivables and payables are read; those
        // two are temporaries, each gone at the end of its own statement.
        ledger::Ledger ledger(session.companyFolder(), {});
        m_before = ledger.parameters();
    }
    m_receivablesBefore = ledger::Receivables(session.companyFolder(), {}).settings();
    m_payablesBefore = ledger::Payables(session.companyFolder(), {}).accounts();
    m_periodsBefore = ledger::periodsPerYear(session.companyFolder());

    m_yearStart = new QLineEdit(&dialog);
    m_yearStart->setObjectName(QStringLiteral("YearStart"));
    // In the installation's date format, as every other date is typed and shown.
    m_yearStart->setPlaceholderText(toolkit::exampleDate());
    m_yearStart->setMaxLength(10);
    // An unset date shows as an empty field, and problem() does not ask for a date in an empty
    // one.
    m_yearStart->setText(m_before.yearStart.isValid() ? toolkit::dateText(m_before.yearStart)
                                                      : QString());
    m_yearStart->setToolTip(tx(QStringLiteral("The first day of the current fiscal year")));
    form.addRow(tx(QStringLiteral("Fiscal year start")), m_yearStart);

    m_periods = new QComboBox(&dialog);
    m_periods->setObjectName(QStringLiteral("Periods"));
    // The number of periods travels as the item's data, so problem() and write() read 12 or 13
    // whatever the language of the text.
    m_periods->addItem(tx(QStringLiteral("12 periods of a month")), 12);
    m_periods->addItem(tx(QStringLiteral("13 periods of four weeks")), 13);
    // Follows the order of the two items above; a stored value other than 13 selects the first.
    m_periods->setCurrentIndex(m_periodsBefore == 13 ? 1 : 0);
    m_periods->setToolTip(tx(QStringLiteral("How the fiscal year is divided into periods")));
    form.addRow(tx(QStringLiteral("Periods")), m_periods);

    m_retained = accountEditor(dialog, form, "RetainedEarnings",
                               QT_TRANSLATE_NOOP("ut02", "Retained earnings account"),
                               m_before.retainedEarnings);
    m_tax1Collected =
        accountEditor(dialog, form, "Tax1Collected",
                      QT_TRANSLATE_NOOP("ut02", "Tax 1 collected account"), m_before.tax1Collected);
    m_tax2Collected =
        accountEditor(dialog, form, "Tax2Collected",
                      QT_TRANSLATE_NOOP("ut02", "Tax 2 collected account"), m_before.tax2Collected);
    m_tax1Input =
        accountEditor(dialog, form, "Tax1Input", QT_TRANSLATE_NOOP("ut02", "Tax 1 paid account"),
                      m_before.tax1Input);
    m_tax2Input =
        accountEditor(dialog, form, "Tax2Input", QT_TRANSLATE_NOOP("ut02", "Tax 2 paid account"),
                      m_before.tax2Input);
    // Both rates share one form row: the row's label names tax 1, and a label between the editors
    // names tax 2.
    m_tax1Rate = rateEditor(dialog, "Tax1Rate", m_before.tax1Rate);
    m_tax2Rate = rateEditor(dialog, "Tax2Rate", m_before.tax2Rate);
    auto *rates = new QHBoxLayout;
    rates->addWidget(m_tax1Rate);
    rates->addWidget(new QLabel(tx(QStringLiteral("Tax 2")), &dialog));
    rates->addWidget(m_tax2Rate);
    form.addRow(tx(QStringLiteral("Tax 1 rate (%)")), rates);
    m_receivable = accountEditor(dialog, form, "Receivable",
                                 QT_TRANSLATE_NOOP("ut02", "Receivable control account"),
                                 m_receivablesBefore.receivable);
    m_revenue =
        accountEditor(dialog, form, "Revenue", QT_TRANSLATE_NOOP("ut02", "Sales revenue account"),
                      m_receivablesBefore.revenue);
    m_discount = accountEditor(dialog, form, "Discount",
                               QT_TRANSLATE_NOOP("ut02", "Discounts allowed account"),
                               m_receivablesBefore.discount);
    m_payable =
        accountEditor(dialog, form, "Payable", QT_TRANSLATE_NOOP("ut02", "Payable control account"),
                      m_payablesBefore.control);
    m_discountsEarned = accountEditor(dialog, form, "DiscountsEarned",
                                      QT_TRANSLATE_NOOP("ut02", "Discounts earned account"),
                                      m_payablesBefore.discounts);
}

QLineEdit *LedgerSection::rateEditor(QDialog &dialog, const char *name, qint32 rate)
{
    auto *editor = new QLineEdit(&dialog);
    editor->setObjectName(QString::fromLatin1(name));
    // Seven characters hold the longest rate that rate() needs to take, "100.000".
    editor->setMaxLength(7);
    editor->setText(rateText(rate));
    editor->setToolTip(tx(QStringLiteral("The tax's rate as a percentage, as in 9.975")));
    return editor;
}

// Reads a rate field back into thousandths of a percent, the reverse of rateText(): "9.975" gives
// 9975 and an empty field 0. Anything unreadable or out of range gives -1, which problem() turns
// into a message.
qint32 LedgerSection::rate(const QLineEdit *editor)
{
    const QString text = editor->text().trimmed();
    if (text.isEmpty())
        return 0;
    // Cents of a percent read exactly, then the third decimal.
    const std::optional<double> value = toolkit::readNumber(text);
    if (!value || *value < 0 || *value > 100)
        return -1;
    // Rounded, not cut off, because a product such as 9.975 * 1000 may land a hair beside 9975 in
    // binary.
    const qint64 thousandths = qRound64(*value * 1000.0);
    // The tolerance lets that binary error through but not a fourth decimal: 9.9751 gives 9975.1,
    // which is 0.1 away from 9975.
    if (qAbs(double(thousandths) - *value * 1000.0) > 1e-6)
        return -1; // more than three decimals
    return qint32(thousandths);
}

// Builds one account row, an editor with its lookup button, adds it to the form and returns the
// editor. The caption arrives untranslated and is translated here. The widgets belong to the
// dialog.
QLineEdit *LedgerSection::accountEditor(QDialog &dialog, QFormLayout &form, const char *name,
                                        const char *caption, qint32 account)
{
    auto *editor = new AccountEdit(&dialog);
    editor->setObjectName(QString::fromLatin1(name));
    // Nine digits at most, so a typed number fits the qint32 that account() returns.
    editor->setValidator(new QIntValidator(0, 999999999, editor));
    editor->setText(accountText(account));
    editor->setToolTip(tx(QStringLiteral("An account of the chart; F4 lists them")));
    auto *button = new QToolButton(&dialog);
    button->setObjectName(QString::fromLatin1(name) + QStringLiteral("Lookup"));
    button->setText(QStringLiteral("..."));
    button->setToolTip(tx(QStringLiteral("Choose from the chart of accounts (F4)")));
    // Without a focus of its own the button stays out of the Tab order, and a click on it does not
    // take the focus from the field being edited.
    button->setFocusPolicy(Qt::NoFocus);
    // Shared by F4 and the button. It reads m_session through `this`, so the section has to live
    // as long as the dialog can open the lookup.
    auto pick = [this, editor] {
        const QString code = toolkit::pickFromTable(
            Context, QStringLiteral("AccountPick"), tx(QStringLiteral("Chart of accounts")),
            {QStringLiteral(QT_TRANSLATE_NOOP("ut02", "Account #")),
             QStringLiteral(QT_TRANSLATE_NOOP("ut02", "Description"))},
            m_session, schemas::glm(),
            {QStringLiteral("Glm_account"), QStringLiteral("Glm_Description")});
        // An empty code leaves the number already in the field as it was.
        if (!code.isEmpty())
            editor->setText(code.trimmed());
        editor->setFocus();
    };
    editor->lookup = pick;
    // The editor is the connection's context, so the connection ends with the editor that the
    // lambda points to.
    QObject::connect(button, &QToolButton::clicked, editor, pick);
    auto *row = new QHBoxLayout;
    row->addWidget(editor);
    row->addWidget(button);
    form.addRow(tx(QString::fromLatin1(caption)), row);
    return editor;
}

qint32 LedgerSection::account(const QLineEdit *editor) const
{
    return editor->text().trimmed().toInt();
}

// Returns the message for an account that cannot be used and moves the focus to its field, or an
// empty string. `balanceSheet` adds the test of the account's type.
QString LedgerSection::accountProblem(QLineEdit *editor, bool balanceSheet)
{
    const qint32 number = account(editor);
    // No account is an accepted answer, so the chart is not opened for it.
    if (number == 0)
        return {};
    platform::Table glm;
    toolkit::openCompanyTable(glm, m_session, schemas::glm(), true);
    QString problem;
    // The type is read from the record that locate() has found, so that test can only follow a
    // successful search.
    if (!glm.locate(QStringLiteral("Glm_account"), number))
        problem = tx(QStringLiteral("Account %1 is not in the chart of accounts.")).arg(number);
    else if (balanceSheet &&
             !ledger::isBalanceSheetType(glm.fieldByName(QStringLiteral("Glm_type")).asString()))
        problem = tx(QStringLiteral("Account %1 is a revenue or expense account: retained "
                                    "earnings go to a balance-sheet account."))
                      .arg(number);
    if (!problem.isEmpty())
        editor->setFocus();
    return problem;
}

// Checks in the order date, fiscal year, rates, accounts and stops at the first problem, with the
// focus on the field to correct. It writes nothing.
QString LedgerSection::problem()
{
    const QString typed = m_yearStart->text().trimmed();
    const QDate start = toolkit::readDate(typed);
    if (!typed.isEmpty() && !start.isValid()) {
        m_yearStart->setFocus();
        return tx(QStringLiteral("\"%1\" is not a date: write the fiscal year start as %2."))
            .arg(typed, toolkit::exampleDate());
    }
    const int periods = m_periods->currentData().toInt();
    // yearBegun() is asked only when the start or the division differs from what was read, so the
    // other settings can still be changed during the year. With 12 periods stored, choosing 13
    // after an entry is posted is refused; leaving 12 passes.
    if ((start != m_before.yearStart || periods != m_periodsBefore) &&
        ledger::yearBegun(m_session.companyFolder())) {
        m_yearStart->setFocus();
        return tx(QStringLiteral("The fiscal year start and its periods change only before the "
                                 "year begins: a period is closed or an entry is posted."));
    }
    for (QLineEdit *editor : {m_tax1Rate, m_tax2Rate})
        if (rate(editor) < 0) {
            editor->setFocus();
            return tx(QStringLiteral("\"%1\" is not a rate: write a percentage from 0 to 100 "
                                     "with at most three decimals, as in 9.975."))
                .arg(editor->text().trimmed());
        }
    for (QLineEdit *editor :
         {m_retained, m_tax1Collected, m_tax2Collected, m_tax1Input, m_tax2Input, m_receivable,
          m_revenue, m_discount, m_payable, m_discountsEarned}) {
        // Only retained earnings must be a balance-sheet account; the others need just to exist in
        // the chart.
        const QString p = accountProblem(editor, editor == m_retained);
        if (!p.isEmpty())
            return p;
    }
    return {};
}

// Stores the section in up to four steps: periods, receivables, payables, ledger parameters. Each
// editor is read again here, and rate() would hand over its -1 for a text that problem() turns
// down.
void LedgerSection::write()
{
    const QString folder = m_session.companyFolder();
    ledger::setPeriodsPerYear(folder, m_periods->currentData().toInt());
    // What the section does not show is kept as it was.
    ledger::Parameters p = m_before;
    p.yearStart = toolkit::readDate(m_yearStart->text());
    p.retainedEarnings = account(m_retained);
    p.tax1Collected = account(m_tax1Collected);
    p.tax2Collected = account(m_tax2Collected);
    p.tax1Input = account(m_tax1Input);
    p.tax2Input = account(m_tax2Input);
    p.tax1Rate = rate(m_tax1Rate);
    p.tax2Rate = rate(m_tax2Rate);
    const ledger::ReceivableSettings r{account(m_receivable), account(m_revenue),
                                       account(m_discount)};
    // Compared field by field with what the constructor read, so the receivables settings are set
    // only when one of the three accounts differs. The user's name goes along for the write, while
    // the constructor's reads pass none.
    if (r.receivable != m_receivablesBefore.receivable ||
        r.revenue != m_receivablesBefore.revenue || r.discount != m_receivablesBefore.discount)
        ledger::Receivables(folder, {toolkit::session().userName, {}}).setSettings(r);
    const ledger::PayableAccounts a{account(m_payable), account(m_discountsEarned)};
    // The same rule for the two payables accounts.
    if (a.control != m_payablesBefore.control || a.discounts != m_payablesBefore.discounts)
        ledger::Payables(folder, {toolkit::session().userName, {}}).setAccounts(a);
    // Unchanged parameters are not written again: OK on the workstation's settings alone
    // leaves the books alone.
    if (p.yearStart == m_before.yearStart && p.retainedEarnings == m_before.retainedEarnings &&
        p.tax1Collected == m_before.tax1Collected && p.tax2Collected == m_before.tax2Collected &&
        p.tax1Input == m_before.tax1Input && p.tax2Input == m_before.tax2Input &&
        p.tax1Rate == m_before.tax1Rate && p.tax2Rate == m_before.tax2Rate)
        return;
    // Reached only when a parameter differs. All of `p` is handed over, the fields copied from
    // m_before included.
    ledger::Ledger ledger(folder, {toolkit::session().userName, {}});
    ledger.setParameters(p);
}

} // namespace ut02
