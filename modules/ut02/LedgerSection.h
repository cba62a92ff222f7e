#pragma once

#include "ledger/Ledger.h"
#include "ledger/Payables.h"
#include "ledger/Receivables.h"

#include <QString>

class QComboBox;
class QDialog;
class QFormLayout;
class QLineEdit;

namespace toolkit {
struct Session;
}

namespace ut02 {

// The company's general-ledger parameters in the parameters window: the fiscal year's start
// and division, the retained earnings account, the four tax accounts and the two taxes' rates,
// and the receivables' accounts (control, revenue, discounts), each account typed or picked
// from the chart (F4 or its button).
class LedgerSection final
{
public:
    LedgerSection(QDialog &dialog, QFormLayout &form, const toolkit::Session &session);

    // Why what is typed cannot be written (its editor focused), or an empty text.
    QString problem();
    // Writes the parameters; raises ledger::LedgerError when the ledger refuses them.
    void write();

private:
    QLineEdit *accountEditor(QDialog &dialog, QFormLayout &form, const char *name,
                             const char *caption, qint32 account);
    QString accountProblem(QLineEdit *editor, bool balanceSheet);
    qint32 account(const QLineEdit *editor) const;
    QLineEdit *rateEditor(QDialog &dialog, const char *name, qint32 rate);
    // A rate typed as a percentage, in thousandths of a percent; -1 when it is none.
    static qint32 rate(const QLineEdit *editor);

    const toolkit::Session &m_session;
    ledger::Parameters m_before;
    int m_periodsBefore = 12;
    QLineEdit *m_yearStart = nullptr;
    QComboBox *m_periods = nullptr;
    QLineEdit *m_retained = nullptr;
    QLineEdit *m_tax1Collected = nullptr;
    QLineEdit *m_tax2Collected = nullptr;
    QLineEdit *m_tax1Input = nullptr;
    QLineEdit *m_tax2Input = nullptr;
    QLineEdit *m_tax1Rate = nullptr;
    QLineEdit *m_tax2Rate = nullptr;
    ledger::ReceivableSettings m_receivablesBefore;
    QLineEdit *m_receivable = nullptr;
    QLineEdit *m_revenue = nullptr;
    QLineEdit *m_discount = nullptr;
    ledger::PayableAccounts m_payablesBefore;
    QLineEdit *m_payable = nullptr;
    QLineEdit *m_discountsEarned = nullptr;
};

} // namespace ut02
