#pragma once

#include "toolkit/Session.h"

#include "ledger/Ledger.h"

#include <QTableWidget>

#include <functional>

// The lines of one entry typed as in a spreadsheet: account, its name (shown only), debit,
// credit and text. Tab and Enter go to the next cell to type in, past the last one to a new
// line; the arrows move; a key typed on a cell starts typing in it; F4 looks up the account;
// Delete asks before a line goes.
class EntryGrid final : public QTableWidget
{
public:
    enum Column { Account, Name, Debit, Credit, Text, Columns };

    EntryGrid(const toolkit::Session &session, QWidget *parent);

    void setLines(const QList<ledger::Line> &lines);
    // The typed lines, empty ones left out; throws platform::Error naming the first line
    // that cannot be read, with that cell made current.
    QList<ledger::Line> lines();
    // Debits and credits of what reads as amounts, as positive cents.
    ledger::Cents debits() const;
    ledger::Cents credits() const;
    bool isEmpty() const;
    // Ends the typing in a cell, its text kept.
    void commitTyping();

    // Called after a cell changed by typing or by a lookup.
    std::function<void()> changed;

    // The account lookup of the current line (F4).
    void lookUpAccount();
    // To the next cell to type in (the previous one when `backwards`), past the last cell
    // of the last line to a new line.
    void advance(bool backwards);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void addLine();
    void cellEdited(QTableWidgetItem *item);
    void showAccountName(int row);
    ledger::Cents cents(int row, int column) const;
    QString cellText(int row, int column) const;

    const toolkit::Session &m_session;
    bool m_filling = false;
};

// Cents as the windows show them: two decimals, the locale's decimal separator.
QString centsText(ledger::Cents cents);
