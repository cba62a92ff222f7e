// The general ledger's account options on a small chart with a few posted entries, run as the
// desktop runs them: the maintenance of accounts' budget, the display of accounts, the trial
// balance and the general ledger. Figures are worked out by hand below.
#include "Fixtures.h"
#include "ModuleTestCase.h"
#include "PrintedLists.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "ledger/Ledger.h"
#include "platform/Localisation.h"
#include "shell/LogoMain.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

namespace {

// Sets up a seven-account chart with five entries, then runs four ledger options through scripted
// dialogs and compares grids, printed lists and messages with figures worked out by hand. Expected
// amounts are in cents and pass through money(), while the slots of glm hold whole units with
// decimals, so 20000 here is 200.0 there. stored and setSlot reach the table without going through
// a window, which lets a test check a save or imitate an outside change. Texts needed after an
// option has ended are copied while its window exists.
QString money(qint64 cents)
{
    return QLocale().toString(double(cents) / 100.0, 'f', 2);
}

// A date as the installation's format shows it.
QString date(QDate d)
{
    return platform::Localisation::instance().formatDate(d);
}

// A copy of a text: the module's literals leave with its library.
QString copy(const QString &text)
{
    // An ordinary QString copy shares the buffer, which for a literal lies in the library itself.
    // Building from pointer and size allocates new characters.
    return QString(text.constData(), text.size());
}

// A copy of a cell's text.
QString cell(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    // A cell that was never filled has no item; it reads as empty text, so it compares equal to a
    // cell filled with nothing.
    if (!item)
        return {};
    const QString text = item->text();
    return QString(text.constData(), text.size());
}

// Gives the slot in units, not cents. A missing account gives -1, which no test here expects as a
// value, so the comparison fails instead of passing by chance.
double stored(const ModuleInstallation &install, int account, const QString &field)
{
    platform::Table glm;
    glm.setDatabaseName(install.companyFolder());
    schemas::declare(glm, schemas::glm());
    // Reading needs no write access, and this object cannot change what it checks.
    glm.setReadOnly(true);
    glm.open();
    if (!glm.findKey({account}))
        return -1;
    return glm.fieldByName(field).asFloat();
}

// Writes a slot as only the ledger or a damaged file would: straight into glm.DB.
void setSlot(const ModuleInstallation &install, int account, const QString &field, double value)
{
    platform::Table glm;
    glm.setDatabaseName(install.companyFolder());
    schemas::declare(glm, schemas::glm());
    glm.open();
    // A failed check leaves this helper alone; the calling test runs on with the failure recorded.
    QVERIFY(glm.findKey({account}));
    glm.edit();
    glm.fieldByName(field).setValue(value);
    glm.post();
}

// Takes the rows as shown, from top to bottom, with the total lines included, so order and
// omissions are compared too.
QList<QStringList> gridRows(const QTableWidget *grid)
{
    QList<QStringList> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < grid->columnCount(); ++c)
            row << cell(grid, r, c);
        rows << row;
    }
    return rows;
}

// Types the period into the trial balance or the general ledger.
void typePeriod(QDialog &d, const char *name, int period)
{
    auto *box = d.findChild<QSpinBox *>(QString::fromLatin1(name));
    QVERIFY2(box, name);
    // Without the selection the digits would join the old number: typing 2 beside a 3 could read
    // 32.
    box->selectAll();
    QTest::keyClicks(box, QString::number(period));
    // The box keeps to its own range, so this shows that the period was accepted before figures
    // are read for it.
    QCOMPARE(box->value(), period);
}

} // namespace

class TestGlAccounts : public ModuleTestCase
{
    Q_OBJECT

    QList<qint32> m_entries; // opening, sale, rent, receipt, purchase

    // The rows of the printed list the window's Print button shows.
    QList<QStringList> printedRows(QDialog &window, const char *code)
    {
        QList<QStringList> rows;
        // Queued before the click, because the list opens while Print is being handled. The code
        // may be the same as the window's own, as with gl08: the window's answer is already in use
        // by then, so this one goes to the list.
        m_ui->queueDialog({QString::fromLatin1(code), QDialog::Rejected, [&rows](QDialog &d) {
                               // Gives null if the dialog that came up is not a printed list,
                               // which the next check reports.
                               auto *list = dynamic_cast<toolkit::PrintedList *>(&d);
                               QVERIFY(list);
                               for (const QStringList &row : list->rows()) {
                                   QStringList copy;
                                   for (const QString &text : row)
                                       copy << QString(text.constData(), text.size());
                                   rows << copy;
                               }
                           }});
        click(window, "Print");
        return rows;
    }

protected:
    // The figures used throughout follow from here. Cash goes 5000 - 800 + 1000 = 5200,
    // receivables 1130 - 1000 = 130, and rent 800 + 250.50 = 1050.50. Retained earnings gets no
    // entry and so stays at zero.
    void prepareCase() override
    {
        const struct
        {
            int account;
            const char *description;
            const char *type;
        } chart[] = {{1000, "Cash", "Asset"},
                     {1200, "Receivables", "Asset"},
                     {2000, "Payables", "Liability"},
                     {3000, "Capital stock", "Capital"},
                     {3100, "Retained earnings", "Capital"},
                     {4000, "Sales", "Revenue"},
                     {5000, "Rent", "Expense"}};
        for (const auto &a : chart)
            addRow(schemas::glm(), {{"Glm_account", a.account},
                                    {"Glm_Description", a.description},
                                    {"Glm_type", a.type},
                                    {"Glm_summarize", "N"}});
        ledger::Ledger books(m_install->companyFolder(), {QStringLiteral("ADMIN"), {}});
        ledger::Parameters p;
        // With the year starting in January and twelve periods, a period's number is its month:
        // the entry of 3 February belongs to period 2. The parameters are set before anything is
        // posted.
        p.yearStart = QDate(2026, 1, 1);
        p.retainedEarnings = 3100;
        books.setParameters(p);
        using ledger::credit;
        using ledger::debit;
        // The tests pick entries by position, 2 for the rent and 3 for the receipt, so numbers
        // from an earlier preparation must not stay in front.
        m_entries.clear();
        m_entries << books.postOpeningBalances({debit(1000, 500000), credit(3000, 500000)});
        // The entry's description differs from the texts of its lines, so a test can tell which of
        // the two a window shows.
        auto entry = [&](QDate date, const char *reference, QList<ledger::Line> lines) {
            ledger::Entry e;
            e.date = date;
            e.reference = QString::fromLatin1(reference);
            e.description = QStringLiteral("Entry ") + e.reference;
            e.lines = std::move(lines);
            m_entries << books.post(e);
        };
        entry({2026, 1, 15}, "S1", {debit(1200, 113000, "Sale"), credit(4000, 113000, "Sale")});
        entry({2026, 2, 3}, "R1", {debit(5000, 80000, "Rent"), credit(1000, 80000, "Rent")});
        entry({2026, 2, 20}, "C1", {debit(1000, 100000, "Paid"), credit(1200, 100000, "Paid")});
        entry({2026, 3, 10}, "P1", {debit(5000, 25050, "Repairs"), credit(2000, 25050, "Repairs")});
    }

private slots:
    // Row r of the grid is period r + 1, and columns 0, 1 and 2 are this year, last year and
    // budget. Only the budget takes typing.
    void budgetTypedAndReadBackOtherSlotsRefused()
    {
        run("gl01", [](QDialog &d) {
            selectRow(d, "1000");
            d.findChild<QTabWidget *>("FormTabs")->setCurrentIndex(1);
            auto *grid = d.findChild<QTableWidget *>("Periods");
            QVERIFY(grid);
            QCOMPARE(grid->rowCount(), 12);
            // February: rent paid out and the receipt in.
            QCOMPARE(cell(grid, 1, 0), money(20000));
            // This year's and last year's slots take no typing.
            for (int column : {0, 1}) {
                grid->setCurrentCell(1, column);
                QTest::keyClicks(grid, "999");
                // An open cell editor would be a QLineEdit inside the grid; finding none shows
                // that the keys started no editing.
                QVERIFY(!grid->findChild<QLineEdit *>());
            }
            QCOMPARE(cell(grid, 1, 0), money(20000));
            QCOMPARE(cell(grid, 1, 1), money(0));
            grid->setCurrentCell(1, 2);
            QTest::keyClick(grid, Qt::Key_F2);
            auto *editor = grid->findChild<QLineEdit *>();
            QVERIFY(editor);
            // F2 opens the editor on the present amount, so it is selected for the typing to
            // replace it.
            editor->selectAll();
            QTest::keyClicks(editor, "1250.75");
            QTest::keyClick(editor, Qt::Key_Return);
            // The view commits what the editor holds in the next turn of the event loop.
            QTRY_COMPARE(cell(grid, 1, 2), money(125075));
            click(d, "Save");
        });
        QCOMPARE(m_ui->messages, QStringList());
        // The table holds units. The slot beside it and this year's amount are read as well, to
        // show that saving touched neither.
        QCOMPARE(stored(*m_install, 1000, "Glm_budget2"), 1250.75);
        QCOMPARE(stored(*m_install, 1000, "Glm_budget1"), 0.0);
        QCOMPARE(stored(*m_install, 1000, "Glm_current2"), 200.0);
        QString shown;
        // A second run of the option starts from the table, so the amount comes from what was
        // saved and not from the first form.
        run("gl01", [&shown](QDialog &d) {
            selectRow(d, "1000");
            shown = cell(d.findChild<QTableWidget *>("Periods"), 1, 2);
        });
        QCOMPARE(shown, money(125075));
    }

    void displayDrillsDownFromPeriodToLineToEntry()
    {
        // Written before the window opens. The two amounts differ from each other and from this
        // year's 200.00, so swapped columns would show.
        setSlot(*m_install, 1000, "Glm_ly2", 150.25);
        setSlot(*m_install, 1000, "Glm_budget2", 300);
        const qint32 receipt = m_entries[3];
        run("gl07", [&](QDialog &d) {
            auto *pages = d.findChild<QStackedWidget *>("Pages");
            // Counts how often the window is closed by Escape, which the end of this test needs to
            // tell from going back a page.
            QSignalSpy closed(&d, &QDialog::rejected);
            type(d, "Account", "1000");
            QTest::keyClick(d.findChild<QLineEdit *>("Account"), Qt::Key_Return);
            auto *balances = d.findChild<QTableWidget *>("Balances");
            // One row for the balance brought forward and twelve for the periods, so here row n is
            // period n, unlike the grid of gl01.
            QCOMPARE(balances->rowCount(), 13);
            // Brought forward, then periods 1 and 2: this year, last year, budget, balance.
            QCOMPARE(cell(balances, 0, 1), money(500000));
            QCOMPARE(cell(balances, 1, 1), money(0));
            QCOMPARE(cell(balances, 2, 1), money(20000));
            QCOMPARE(cell(balances, 2, 2), money(15025));
            QCOMPARE(cell(balances, 2, 3), money(30000));
            // This year's balance at the end of each period.
            QCOMPARE(cell(balances, 1, 4), money(500000));
            // 5000.00 brought forward plus 200.00 for February. Cash does not move afterwards, so
            // period 12 ends on the same 5200.00.
            QCOMPARE(cell(balances, 2, 4), money(520000));
            QCOMPARE(cell(balances, 12, 4), money(520000));

            // Row 2 is period 2, and Return opens its lines on the second page.
            balances->setCurrentCell(2, 0);
            QTest::keyClick(balances, Qt::Key_Return);
            QCOMPARE(pages->currentIndex(), 1);
            auto *lines = d.findChild<QTableWidget *>("Lines");
            // The opening balance, the rent paid out, the receipt in.
            QCOMPARE(lines->rowCount(), 3);
            // Column 3 is the debit, 4 the credit and 5 the running balance: 5000, then 5000 - 800
            // = 4200, then 4200 + 1000 = 5200.
            QCOMPARE(cell(lines, 0, 5), money(500000));
            QCOMPARE(cell(lines, 1, 4), money(80000));
            QCOMPARE(cell(lines, 1, 5), money(420000));
            QCOMPARE(cell(lines, 2, 0), QString::number(receipt));
            QCOMPARE(cell(lines, 2, 3), money(100000));
            QCOMPARE(cell(lines, 2, 5), money(520000));

            lines->setCurrentCell(2, 0);
            QTest::keyClick(lines, Qt::Key_Return);
            QCOMPARE(pages->currentIndex(), 2);
            const QString title = d.findChild<QLabel *>("EntryTitle")->text();
            // The title is checked for the entry's number and reference only, leaving its wording
            // free.
            QVERIFY2(title.contains(QString::number(receipt)) && title.contains("C1"),
                     qPrintable(title));
            auto *entry = d.findChild<QTableWidget *>("EntryLines");
            QCOMPARE(entry->rowCount(), 2);
            // The debit stands in column 3 and the credit in column 4, so each line is read at its
            // own side.
            QCOMPARE((QStringList{cell(entry, 0, 0), cell(entry, 0, 1), cell(entry, 0, 3)}),
                     (QStringList{"1000", "Cash", money(100000)}));
            QCOMPARE((QStringList{cell(entry, 1, 0), cell(entry, 1, 1), cell(entry, 1, 4)}),
                     (QStringList{"1200", "Receivables", money(100000)}));

            // Escape goes back one page at a time, from entry to lines to balances. Only from the
            // first page does it close the window, which is why the count is still 0 until the
            // last key.
            QTest::keyClick(entry, Qt::Key_Escape);
            QCOMPARE(pages->currentIndex(), 1);
            QTest::keyClick(lines, Qt::Key_Escape);
            QCOMPARE(pages->currentIndex(), 0);
            QCOMPARE(closed.count(), 0);
            QTest::keyClick(balances, Qt::Key_Escape);
            QCOMPARE(closed.count(), 1);
        });
        QCOMPARE(m_ui->messages, QStringList());
    }

    void displayFindsTheAccountInThePickList()
    {
        QString name, brought;
        run("gl07", [&](QDialog &d) {
            // Queued inside the running window, before Find opens the list. The text matches the
            // description of 3000; account 3100 has it only as its type.
            m_ui->queueDialog({"gl07Accounts", QDialog::Accepted, [](QDialog &pick) {
                                   QTest::keyClicks(pick.findChild<QLineEdit *>("Search"),
                                                    "capital");
                               }});
            click(d, "Find");
            name = d.findChild<QLabel *>("AccountName")->text();
            name = QString(name.constData(), name.size());
            brought = cell(d.findChild<QTableWidget *>("Balances"), 0, 1);
        });
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(name, QStringLiteral("Capital stock"));
        // The display gives one signed figure, so capital's credit of 5000.00 is negative.
        QCOMPARE(brought, money(-500000));
    }

    void displayRefusesAnAccountNotInTheChart()
    {
        run("gl07", [](QDialog &d) {
            type(d, "Account", "1999");
            QTest::keyClick(d.findChild<QLineEdit *>("Account"), Qt::Key_Return);
        });
        QCOMPARE(m_ui->messages.size(), 1);
        QVERIFY2(m_ui->messages[0].contains("1999"), qPrintable(m_ui->messages[0]));
    }

    // Each row gives the balances at the end of a period, opening balances and earlier periods
    // included, so period 1 already holds the January sale. Accounts at zero are left out:
    // payables until period 3, retained earnings throughout. Debits are in column 2 and credits in
    // column 3. Both sides come to 5000 + 1130 = 6130 in period 1, and to 5200 + 130 + 1050.50 =
    // 6380.50 in period 3.
    void trialBalanceAtAPeriod_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QList<QStringList>>("rows");
        // Period 2: cash 5000 - 800 + 1000, receivables 1130 - 1000, rent 800; capital 5000,
        // sales 1130.
        QTest::newRow("period 2") << 2
                                  << QList<QStringList>{
                                         {"1000", "Cash", money(520000), ""},
                                         {"1200", "Receivables", money(13000), ""},
                                         {"3000", "Capital stock", "", money(500000)},
                                         {"4000", "Sales", "", money(113000)},
                                         {"5000", "Rent", money(80000), ""},
                                         {"", "Total", money(613000), money(613000)}};
        // Period 3 adds the repairs on credit: rent 800 + 250.50, payables 250.50.
        QTest::newRow("period 3") << 3
                                  << QList<QStringList>{
                                         {"1000", "Cash", money(520000), ""},
                                         {"1200", "Receivables", money(13000), ""},
                                         {"2000", "Payables", "", money(25050)},
                                         {"3000", "Capital stock", "", money(500000)},
                                         {"4000", "Sales", "", money(113000)},
                                         {"5000", "Rent", money(105050), ""},
                                         {"", "Total", money(638050), money(638050)}};
        // Before the first period: the opening balances alone.
        QTest::newRow("period 1") << 1
                                  << QList<QStringList>{
                                         {"1000", "Cash", money(500000), ""},
                                         {"1200", "Receivables", money(113000), ""},
                                         {"3000", "Capital stock", "", money(500000)},
                                         {"4000", "Sales", "", money(113000)},
                                         {"", "Total", money(613000), money(613000)}};
    }

    void trialBalanceAtAPeriod()
    {
        QFETCH(int, period);
        QFETCH(QList<QStringList>, rows);
        QList<QStringList> shown, printed;
        QString status;
        run("gl08", [&](QDialog &d) {
            // The period comes first, since both the grid and the list printed from the same
            // window are expected to follow it.
            typePeriod(d, "Period", period);
            shown = gridRows(d.findChild<QTableWidget *>("Grid"));
            status = d.findChild<QLabel *>("Status")->text();
            printed = printedRows(d, "gl08");
        });
        QCOMPARE(shown, rows);
        QCOMPARE(printed, rows);
        // An empty status goes with a trial balance whose two sides agree; the test of the red
        // line shows the other case.
        QCOMPARE(status, QString());
        QCOMPARE(m_ui->messages, QStringList());
    }

    // The keyboard alone: the period typed, then Alt+P prints; the period's own Alt letter
    // differs, else Alt+P would only move between the two.
    void trialBalancePrintedByItsAltLetter()
    {
        QList<QStringList> printed;
        // The window and its printed list share one code, so two answers are queued: the first
        // plays in the window and the second in the list that Alt+P opens from it.
        m_ui->queueDialog({"gl08", QDialog::Rejected, [&](QDialog &d) {
                               d.show();
                               // Qt handles Alt shortcuts in the active window, so being merely
                               // visible is not enough here.
                               QVERIFY(QTest::qWaitForWindowActive(&d));
                               typePeriod(d, "Period", 2);
                               QTest::keyClick(&d, Qt::Key_P, Qt::AltModifier);
                               // Keeps the window alive and the event loop turning until the list
                               // has used its answer; ending the script earlier could close the
                               // window before it prints.
                               QTRY_COMPARE(m_ui->pendingAnswers(), 0);
                           }});
        m_ui->queueDialog({"gl08", QDialog::Rejected, [&printed](QDialog &d) {
                               auto *list = dynamic_cast<toolkit::PrintedList *>(&d);
                               QVERIFY(list);
                               printed << QStringList{copy(list->windowTitle())};
                               printed.last() << copy(list->html());
                           }});
        desktopApp.LogoAppForm->RunOption("gl08");
        QCOMPARE(m_ui->pendingAnswers(), 0);
        // The page names the company and the period's last day, which says its fiscal year.
        QCOMPARE(printed.size(), 1);
        const QString title = QStringLiteral("Trial balance - My company, period 2 ending %1")
                                  .arg(date({2026, 2, 28}));
        QCOMPARE(printed[0].value(0), title);
        // The title is looked for in its escaped form because the page is HTML.
        QVERIFY(printed[0].value(1).contains(title.toHtmlEscaped()));
    }

    // In French the trial balance and the general ledger name the accounts by the French
    // descriptions the company keeps, and by their own where it keeps none.
    void frenchDescriptionsInFrench()
    {
        // Only cash gets a French description. Receivables has none and so tests the fallback to
        // its own.
        addRow(schemas::glmfr(), {{"Glmfr_account", 1000}, {"Glmfr_description", "Encaisse"}});
        const auto before = desktopApp.LinkSection.LanguageId;
        // The language belongs to the whole desktop, and a failed check returns early; the guard
        // puts it back on either path.
        const auto restore = qScopeGuard([before] { desktopApp.LinkSection.LanguageId = before; });
        QStringList trial;
        for (int language : {10, 21062}) {
            desktopApp.LinkSection.LanguageId = language;
            run("gl08", [&](QDialog &d) {
                // In period 1 cash and receivables both have a balance, so they are rows 0 and 1
                // in both languages.
                typePeriod(d, "Period", 1);
                const QList<QStringList> rows = gridRows(d.findChild<QTableWidget *>("Grid"));
                trial << rows.value(0).value(1) << rows.value(1).value(1);
            });
        }
        // Two names for English, then two for French: only the third differs from its English
        // counterpart.
        QCOMPARE(trial, (QStringList{"Cash", "Receivables", "Encaisse", "Receivables"}));

        // The same account at both ends makes a range of one, so the first row of the list is the
        // opening line of cash.
        m_ui->queueDialog({"gl09", QDialog::Accepted, [](QDialog &d) {
                               type(d, "FromAccount", "1000");
                               type(d, "ToAccount", "1000");
                           }});
        const QList<QStringList> ledgerRows = listRows(*m_ui, "gl09", "gl09");
        // Only the start is compared, because the account's name is followed by the wording of the
        // opening line.
        QVERIFY2(ledgerRows.value(0).value(3).startsWith("Encaisse"),
                 qPrintable(ledgerRows.value(0).value(3)));
    }

    // A window's Alt letters differ from one another, in either language.
    void altLettersDiffer_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("language");
        for (const char *option : {"gl01", "gl07", "gl08", "gl09"}) {
            QTest::addRow("%s English", option) << QString::fromLatin1(option) << 10;
            QTest::addRow("%s French", option) << QString::fromLatin1(option) << 21062;
        }
    }
    void altLettersDiffer()
    {
        QFETCH(QString, option);
        QFETCH(int, language);
        const auto before = desktopApp.LinkSection.LanguageId;
        const auto restore = qScopeGuard([before] { desktopApp.LinkSection.LanguageId = before; });
        desktopApp.LinkSection.LanguageId = language;
        QStringList letters;
        run(option, [&](QDialog &d) {
            QStringList texts;
            for (QAbstractButton *b : d.findChildren<QAbstractButton *>())
                if (!b->isHidden())
                    texts << b->text();
            for (QLabel *l : d.findChildren<QLabel *>())
                if (l->buddy())
                    texts << l->text();
            for (const QString &text : texts) {
                const qsizetype at = text.indexOf(u'&');
                // A doubled ampersand stands for the character itself, and one at the end has no
                // letter after it. Lower case makes &P and &p the same letter: "&Print" gives p.
                if (at >= 0 && at + 1 < text.size() && text.at(at + 1) != u'&')
                    letters << copy(text.at(at + 1).toLower());
            }
        });
        // With no letters collected, the comparison below would pass without having tested
        // anything.
        QVERIFY(!letters.isEmpty());
        QStringList unique = letters;
        unique.removeDuplicates();
        // Letters p, e, p give 3 against 2 once duplicates are removed, and the test fails.
        QCOMPARE(letters.size(), unique.size());
    }

    void trialBalanceOutOfBalanceShownRed()
    {
        // February's cash slot says 250.00 where its lines sum to 200.00.
        setSlot(*m_install, 1000, "Glm_current2", 250.0);
        run("gl08", [&](QDialog &d) {
            typePeriod(d, "Period", 2);
            auto *grid = d.findChild<QTableWidget *>("Grid");
            const QList<QStringList> rows = gridRows(grid);
            QCOMPARE(rows.value(rows.size() - 2),
                     (QStringList{"", "Total", money(618000), money(613000)}));
            QCOMPARE(rows.last(), (QStringList{"", "Out of balance", "", money(5000)}));
            // Each cell of the last line is checked for red, and the total line above it for the
            // absence of red, so colouring the whole foot would fail.
            for (int c = 0; c < grid->columnCount(); ++c) {
                QCOMPARE(grid->item(grid->rowCount() - 1, c)->foreground().color(),
                         QColor(Qt::red));
                QVERIFY(grid->item(grid->rowCount() - 2, c)->foreground().color() !=
                        QColor(Qt::red));
            }
            QVERIFY(d.findChild<QLabel *>("Status")->text().contains("--check"));
            // Back at a balanced period the red line goes.
            typePeriod(d, "Period", 1);
            QCOMPARE(gridRows(grid).last(),
                     (QStringList{"", "Total", money(613000), money(613000)}));
            QCOMPARE(d.findChild<QLabel *>("Status")->text(), QString());
        });
    }

    // The columns are account, date, entry number, text, debit, credit and balance. The list is
    // checked in full for cash, and then against the trial balance for the other accounts.
    void generalLedgerLinesAndClosingBalancesAgreeWithTrialBalance()
    {
        m_ui->queueDialog({"gl09", QDialog::Accepted, [](QDialog &d) {
                               typePeriod(d, "FromPeriod", 1);
                               typePeriod(d, "ToPeriod", 3);
                           }});
        const QList<QStringList> rows = listRows(*m_ui, "gl09", "gl09");
        QCOMPARE(m_ui->messages, QStringList());
        // Cash: the opening balance, the rent paid out, the receipt in, the closing line with
        // the periods' debits and credits.
        const QList<QStringList> cash{
            {"1000", "", "", "Cash: opening balance", "", "", money(500000)},
            {"", date({2026, 2, 3}), QString::number(m_entries[2]), "Rent", "", money(80000),
             money(420000)},
            {"", date({2026, 2, 20}), QString::number(m_entries[3]), "Paid", money(100000), "",
             money(520000)},
            {"", "", "", "Closing balance", money(100000), money(80000), money(520000)}};
        // Cash has the lowest number and so comes first. Its closing line sums the movements,
        // 1000.00 debit and 800.00 credit, and 5000 + 1000 - 800 gives the 5200.00 at the end.
        QCOMPARE(rows.mid(0, cash.size()), cash);

        // Every account's closing balance is its balance in the trial balance at period 3.
        QMap<QString, QString> closing, trial;
        QString account;
        for (const QStringList &row : rows) {
            // The account number stands on the opening line alone, so it is remembered until the
            // closing line of that account is reached.
            if (!row[0].isEmpty())
                account = row[0];
            if (row[3] == "Closing balance")
                closing[account] = row[6];
        }
        QList<QStringList> trialRows;
        run("gl08", [&](QDialog &d) {
            typePeriod(d, "Period", 3);
            trialRows = gridRows(d.findChild<QTableWidget *>("Grid"));
        });
        // The total line has no account and is skipped. The trial balance puts credits in a column
        // of their own, while the ledger shows them as negative, hence the minus in front.
        // Comparing whole maps also catches an account listed in one but not the other.
        for (const QStringList &row : trialRows)
            if (!row[0].isEmpty())
                trial[row[0]] = row[2].isEmpty() ? "-" + row[3] : row[2];
        QCOMPARE(closing, trial);
    }

    void generalLedgerOfARangeOfAccountsAndPeriods()
    {
        m_ui->queueDialog({"gl09", QDialog::Accepted, [](QDialog &d) {
                               type(d, "FromAccount", "1200");
                               type(d, "ToAccount", "2000");
                               typePeriod(d, "FromPeriod", 2);
                               typePeriod(d, "ToPeriod", 2);
                           }});
        const QList<QStringList> rows = listRows(*m_ui, "gl09", "gl09");
        // Receivables: 1130 at the end of January, the receipt in February. Payables moved
        // only in March: nothing to list.
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0], (QStringList{"1200", "", "", "Receivables: opening balance", "", "",
                                       money(113000)}));
        // 1130.00 less the 1000.00 received leaves 130.00. A line leaves its unused side blank,
        // whereas the closing line below writes a zero total as an amount.
        QCOMPARE(rows[1], (QStringList{"", date({2026, 2, 20}), QString::number(m_entries[3]),
                                       "Paid", "", money(100000), money(13000)}));
        QCOMPARE(rows[2], (QStringList{"", "", "", "Closing balance", money(0), money(100000),
                                       money(13000)}));
    }

    // A line typed without a text of its own is listed by its entry's description, as the
    // bank reconciliation lists it; a line's own text comes first.
    void generalLedgerNamesALineWithoutTextByItsEntry()
    {
        // Declared outside the block because the rows are searched for it later; the ledger object
        // itself is gone before the option runs.
        qint32 number = 0;
        {
            ledger::Ledger books(m_install->companyFolder(), {QStringLiteral("ADMIN"), {}});
            ledger::Entry e;
            e.date = QDate(2026, 3, 20);
            e.reference = QStringLiteral("RENT4");
            e.description = QStringLiteral("April rent paid ahead");
            // The first line has no text, and the second has one that differs from the entry's
            // description, so the two sources cannot be confused.
            e.lines = {ledger::debit(5000, 80000), ledger::credit(1000, 80000, "Cheque 12")};
            number = books.post(e);
        }
        m_ui->queueDialog({"gl09", QDialog::Accepted, [](QDialog &d) {
                               type(d, "FromAccount", "1000");
                               type(d, "ToAccount", "5000");
                               typePeriod(d, "FromPeriod", 3);
                               typePeriod(d, "ToPeriod", 3);
                           }});
        QString title;
        // The last argument is run on the list's dialog, the only place where its title can be
        // read. A range of one period is named as a single period there.
        const QList<QStringList> rows = listRows(
            *m_ui, "gl09", "gl09", [&title](QDialog &d) { title = copy(d.windowTitle()); });
        QCOMPARE(title, QStringLiteral("General ledger - My company, period 3"));
        QStringList texts;
        // Filters by entry number, since the range also holds opening lines and the March
        // purchase.
        for (const QStringList &row : rows)
            if (row[2] == QString::number(number))
                texts << row[3];
        // The list goes by account, so the line on 1000 comes before the one on 5000, although the
        // entry was written the other way round.
        QCOMPARE(texts, (QStringList{"Cheque 12", "April rent paid ahead"}));
    }

    void generalLedgerRefusesARangeTheWrongWayRound()
    {
        m_ui->queueDialog({"gl09", QDialog::Accepted, [](QDialog &d) {
                               type(d, "FromAccount", "5000");
                               type(d, "ToAccount", "1000");
                           }});
        // After the refusal the same window is asked for again; this empty answer dismisses it. No
        // answer is queued for a printed list, as none should appear.
        m_ui->queueDialog({"gl09", QDialog::Rejected, {}});
        desktopApp.LogoAppForm->RunOption("gl09");
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(m_ui->messages, QStringList{"The first account is after the last."});
    }

    void budgetChangedByAnotherUserMeanwhileIsNotOverwritten()
    {
        run("gl01", [this](QDialog &d) {
            selectRow(d, "4000");
            // Another workstation writes a budget after the row was shown here.
            setSlot(*m_install, 4000, "Glm_budget3", 75.0);
            auto *grid = d.findChild<QTableWidget *>("Periods");
            grid->setCurrentCell(0, 2);
            QTest::keyClick(grid, Qt::Key_F2);
            auto *editor = grid->findChild<QLineEdit *>();
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, "10");
            QTest::keyClick(editor, Qt::Key_Return);
            // The typed amount does reach the cell, so what follows tests the save and not the
            // editing.
            QTRY_COMPARE(cell(grid, 0, 2), money(1000));
            click(d, "Save");
            QCOMPARE(m_ui->messages.size(), 1);
            click(d, "Cancel");
            // Cancel reloads the row: period 3 now shows the other user's 75.00, and neither
            // budget stored below has been overwritten.
            QCOMPARE(cell(grid, 2, 2), money(7500));
        });
        QVERIFY2(m_ui->messages.value(0).contains("Another user"),
                 qPrintable(m_ui->messages.value(0)));
        QCOMPARE(stored(*m_install, 4000, "Glm_budget3"), 75.0);
        QCOMPARE(stored(*m_install, 4000, "Glm_budget1"), 0.0);
    }

    void trialBalanceInFrench()
    {
        const auto language = desktopApp.LinkSection.LanguageId;
        const auto restore =
            qScopeGuard([language] { desktopApp.LinkSection.LanguageId = language; });
        desktopApp.LinkSection.LanguageId = 21062;
        // January's cash slot should be zero, so the debits are 1.00 too high in period 1 and
        // later. No period needs typing, because whichever one the window opens on is out of
        // balance.
        setSlot(*m_install, 1000, "Glm_current1", 1.0);
        QString title;
        QStringList headings, last;
        run("gl08", [&](QDialog &d) {
            title = QString(d.windowTitle().constData(), d.windowTitle().size());
            auto *grid = d.findChild<QTableWidget *>("Grid");
            for (int c = 0; c < grid->columnCount(); ++c) {
                const QString text = grid->horizontalHeaderItem(c)->text();
                headings << QString(text.constData(), text.size());
            }
            last = gridRows(grid).last();
        });
        QCOMPARE(title, QStringLiteral("Balance de vérification"));
        QCOMPARE(headings, (QStringList{"# Compte", "Description", "Débit", "Crédit"}));
        // The missing 1.00 is on the credit side, hence the last column.
        QCOMPARE(last, (QStringList{"", "Écart", "", money(100)}));
    }

    void budgetOfAThirteenthPeriod()
    {
        {
            // Changed through a table object that is gone at the end of the block, before the
            // option reads the number of periods.
            platform::Table ctrl;
            ctrl.setDatabaseName(m_install->companyFolder());
            schemas::declare(ctrl, schemas::ctrl());
            ctrl.open();
            ctrl.first();
            ctrl.edit();
            ctrl.fieldByName("Ctrl_periods").setValue(13);
            ctrl.post();
        }
        run("gl01", [](QDialog &d) {
            selectRow(d, "3100");
            auto *grid = d.findChild<QTableWidget *>("Periods");
            QCOMPARE(grid->rowCount(), 13);
            // Row 12 is the thirteenth period, as rows count from 0.
            grid->setCurrentCell(12, 2);
            // Typing on the cell opens the editor with this first character in it. The rest goes
            // to the editor without selecting, so "4" and "2.5" make 42.5.
            QTest::keyClicks(grid, "4");
            auto *editor = grid->findChild<QLineEdit *>();
            QVERIFY(editor);
            QTest::keyClicks(editor, "2.5");
            QTest::keyClick(editor, Qt::Key_Enter);
            QTRY_COMPARE(cell(grid, 12, 2), money(4250));
            click(d, "Save");
        });
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(stored(*m_install, 3100, "Glm_budget13"), 42.5);
        // The twelfth slot must stay at zero, which shows that the last row was not stored one
        // slot too early.
        QCOMPARE(stored(*m_install, 3100, "Glm_budget12"), 0.0);
    }

    // Each window shows whole on an 800 x 600 screen, in either language.
    void windowsFitTheSmallestScreen_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("language");
        for (const char *option : {"gl01", "gl07", "gl08", "gl09"}) {
            QTest::addRow("%s English", option) << QString::fromLatin1(option) << 10;
            QTest::addRow("%s French", option) << QString::fromLatin1(option) << 21062;
        }
    }

    void windowsFitTheSmallestScreen()
    {
        QFETCH(QString, option);
        QFETCH(int, language);
        const auto before = desktopApp.LinkSection.LanguageId;
        const auto restore = qScopeGuard([before] { desktopApp.LinkSection.LanguageId = before; });
        desktopApp.LinkSection.LanguageId = language;
        QSize size, least;
        m_ui->queueDialog({option, QDialog::Rejected, [&](QDialog &d) {
                               d.show();
                               QVERIFY(QTest::qWaitForWindowExposed(&d));
                               // Taken while the window is shown, so that the title bar and
                               // borders are counted where the platform draws them.
                               size = d.frameGeometry().size();
                               // The first size alone would not do: a layout may ask for a minimum
                               // larger than 800 x 600, and both are checked.
                               least = d.minimumSizeHint();
                               d.hide();
                           }});
        desktopApp.LogoAppForm->RunOption(option);
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QVERIFY2(size.width() <= 800 && size.height() <= 600,
                 qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        QVERIFY2(least.width() <= 800 && least.height() <= 600,
                 qPrintable(QStringLiteral("%1 x %2").arg(least.width()).arg(least.height())));
    }

    void budgetThatIsNotAnAmountRefused()
    {
        run("gl01", [this](QDialog &d) {
            selectRow(d, "5000");
            auto *grid = d.findChild<QTableWidget *>("Periods");
            grid->setCurrentCell(0, 2);
            QTest::keyClick(grid, Qt::Key_F2);
            auto *editor = grid->findChild<QLineEdit *>();
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, "12x");
            QTest::keyClick(editor, Qt::Key_Return);
            // The amount is judged when the editor commits, in a later turn of the event loop, so
            // the message is waited for before the cell is read.
            QTRY_COMPARE(m_ui->messages.size(), 1);
            QCOMPARE(cell(grid, 0, 2), money(0));
            // Saving after the refusal must not bring the bad text back: the stored slot is still
            // zero.
            click(d, "Save");
        });
        QCOMPARE(stored(*m_install, 5000, "Glm_budget1"), 0.0);
    }
};

TESS_TEST_MAIN(TestGlAccounts)
#include "tst_glaccounts.moc"
