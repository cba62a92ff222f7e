// End of month (gl13), end of year (gl14) and the ledger's parameters in ut02, run as the
// desktop runs them on a small chart; what they did is read back from the tables.
#include "Fixtures.h"
#include "ModuleTestCase.h"
#include "TestMain.h"

#include "toolkit/Confirm.h"

#include "DesktopApplication.h"
#include "data/LedgerSchemas.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "ledger/Ledger.h"
#include "shell/LogoMain.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace {

// Rows of the chart as plain literals, which prepareCase writes into glm. The type matters beyond
// display, because the ledger's checks go by it: 4000 is refused as the retained earnings account
// since it is a Revenue account.
struct Account
{
    int number;
    const char *description;
    const char *type;
};

// The tests depend on these numbers: setUpLedger closes the year into 3100, the lookup picks 2200,
// and 9999 must stay absent because a refusal row types it as an unknown account.
const QList<Account> chart{{1000, "Cash", "Asset"},
                           {2000, "Accounts payable", "Liability"},
                           {2200, "GST payable", "Liability"},
                           {3100, "Retained earnings", "Capital"},
                           {4000, "Sales", "Revenue"},
                           {5000, "Purchases", "Expense"}};

// Building from pointer and length copies the characters. Copying the QString itself would only
// share its data, which for a literal lies in the library that holds it, so the text could not be
// read once that library is unloaded.
QString copied(const QString &text)
{
    return QString(text.constData(), text.size());
}

// Enter on the window's default button, as the user presses it.
ScriptedUi::Answer pressEnter(const char *window)
{
    // The dialog must be shown first: QDialog passes Enter on only to a default button that is
    // visible. The work is started by that button's click, so the window's own result can stay
    // Rejected, and the answers for the questions it raises have to be queued after this one.
    return {QString::fromLatin1(window), QDialog::Rejected, [](QDialog &d) {
                d.show();
                QTest::keyClick(&d, Qt::Key_Return);
            }};
}

// Answers the Confirm dialog and, when question is given, hands its text out through the pointer.
// The script runs later, while the option is running, so the string pointed to must still exist
// then; null means that the text is not wanted.
ScriptedUi::Answer confirmAnswer(bool yes, QString *question = nullptr)
{
    return {QStringLiteral("Confirm"), yes ? QDialog::Accepted : QDialog::Rejected,
            [question](QDialog &d) {
                // A copy: the text may live in the option's library, gone once it returns.
                if (question)
                    *question = copied(d.findChild<QLabel *>("Question")->text());
            }};
}

// The backup offer: Yes, No (toolkit::NoResult) or Cancel.
ScriptedUi::Answer backupAnswer(int result)
{
    return {QStringLiteral("YesNoCancel"), result, {}};
}

// Both lines carry the same amount, so the entry balances. entry(date, 1000, 4000, 100) debits
// Cash 1.00 and credits Sales 1.00; a credit is stored negative, so 4000 then holds -100 for that
// period.
ledger::Entry entry(QDate date, qint32 debit, qint32 credit, ledger::Cents cents)
{
    ledger::Entry e;
    e.date = date;
    e.reference = QStringLiteral("T");
    e.description = QStringLiteral("Test");
    e.lines = {ledger::debit(debit, cents), ledger::credit(credit, cents)};
    return e;
}

} // namespace

// A test queues the answers for the dialogs in the order they will open, runs the option through
// the desktop, checks that no answer is left over, and then compares messages, tables or sizes.
// The order matters because a question can be asked while the window that raised it is still being
// scripted.
class TestPeriods : public ModuleTestCase
{
    Q_OBJECT

    void prepareCase() override
    {
        // Only the chart is laid down here. The ledger's parameters are left out so that a test
        // can start without them; the tests that need a fiscal year call setUpLedger.
        for (const Account &a : chart)
            addRow(schemas::glm(), {{"Glm_account", a.number},
                                    {"Glm_Description", a.description},
                                    {"Glm_type", a.type},
                                    {"Glm_summarize", "N"}});
    }

    // Makes a new Ledger on each call, so that a check after an option has run does not rest on an
    // object created before it.
    std::unique_ptr<ledger::Ledger> books()
    {
        return std::make_unique<ledger::Ledger>(m_install->companyFolder(),
                                                ledger::Poster{"TESTER", "ws-1"});
    }

    // A calendar year from 2026-01-01 closing into 3100.
    void setUpLedger()
    {
        ledger::Parameters p;
        // With this start and twelve periods the periods are the calendar months: 2026-01-31 is
        // the last day of period 1 and 2026-12-31 that of period 12, which the expected questions
        // and refusals count on.
        p.yearStart = QDate(2026, 1, 1);
        p.retainedEarnings = 3100;
        books()->setParameters(p);
    }

    // Reads one field of a table's first row, which is the row wanted in glpar and ctrl. An empty
    // table gives an invalid QVariant, whose toInt() is 0, so a comparison with 0 does not tell an
    // absent row from a stored zero.
    QVariant field(const platform::TableSchema &schema, const QString &name)
    {
        platform::Table t;
        t.setDatabaseName(m_install->companyFolder());
        schemas::declare(t, schema);
        t.setReadOnly(true);
        t.open();
        if (t.isEmpty())
            return {};
        t.first();
        return t.fieldByName(name).value();
    }

    // Account -> its 14 slots of one group, in cents.
    QList<ledger::Cents> slotsOf(int account, const char *group)
    {
        platform::Table glm;
        glm.setDatabaseName(m_install->companyFolder());
        schemas::declare(glm, schemas::glm());
        glm.setReadOnly(true);
        glm.open();
        QList<ledger::Cents> out;
        if (!glm.locate("Glm_account", account))
            return out;
        // The slots are separate fields numbered from 1, as in Glm_current1 to Glm_current14. An
        // entry goes to the slot of its period, and slot 14 takes the balance that the year end
        // carries forward.
        for (int s = 1; s <= 14; ++s)
            out << ledger::centsFromStored(
                glm.fieldByName(QString::fromLatin1(group) + QString::number(s)).asFloat());
        return out;
    }

    // slot counts from 1 like the fields, the list from 0: only(2, -100000) puts the amount at
    // index 1 and leaves zeros in the other thirteen. slot has to be from 1 to 14.
    static QList<ledger::Cents> only(int slot, ledger::Cents cents)
    {
        QList<ledger::Cents> out(14, 0);
        out[slot - 1] = cents;
        return out;
    }

    // An empty result means that the entry was accepted, and then it really is in the books: 1.00
    // from 4000 to 1000 on that date, which later checks of the slots must count. Exceptions other
    // than LedgerError pass through to the caller.
    QString postRefusal(QDate date)
    {
        try {
            books()->post(entry(date, 1000, 4000, 100));
        } catch (const ledger::LedgerError &e) {
            return e.message();
        }
        return {};
    }

    // The backup is offered only after Yes, so its answer is queued only then; otherwise it would
    // be left over and the last check would fail. When that check fails it returns from this
    // helper alone, and the calling test goes on with its own checks.
    void runMonthEnd(bool yes, int backup, QString *question = nullptr)
    {
        m_ui->queueDialog(pressEnter("gl13"));
        m_ui->queueDialog(confirmAnswer(yes, question));
        if (yes)
            m_ui->queueDialog(backupAnswer(backup));
        desktopApp.LogoAppForm->RunOption("gl13");
        QCOMPARE(m_ui->pendingAnswers(), 0);
    }

    // The parameters window with the ledger's editors typed into, then `result`.
    ScriptedUi::Answer typedParameters(const QMap<QString, QString> &typed, bool thirteen,
                                       int result = QDialog::Accepted)
    {
        // The script runs after this function has returned, so it captures by value; references to
        // typed or thirteen would dangle.
        return {"ut02", result, [=](QDialog &d) {
                    d.show();
                    for (auto it = typed.begin(); it != typed.end(); ++it)
                        type(d, qPrintable(it.key()), it.value());
                    auto *periods = d.findChild<QComboBox *>("Periods");
                    periods->setFocus();
                    QTest::keyClick(periods, thirteen ? Qt::Key_End : Qt::Key_Home);
                }};
    }

    QString editorText(QDialog &d, const char *name)
    {
        return copied(d.findChild<QLineEdit *>(name)->text());
    }

    // Ctrl_gl_period, 1 while ctrl.DB has no row yet.
    int glPeriod()
    {
        const QVariant v = field(schemas::ctrl(), "Ctrl_gl_period");
        return v.isValid() ? v.toInt() : 1;
    }

private slots:
    // Runs without setUpLedger, so ut02 starts with no parameters stored. The first half reads the
    // tables after the window is accepted; the second reopens the window and compares what its
    // editors show.
    void ledgerParametersTypedAndReadBack()
    {
        // Tax 1 collected picked from the chart: F4, the number typed into the list's search.
        m_ui->queueDialog({"ut02", QDialog::Accepted, [this](QDialog &d) {
                               d.show();
                               type(d, "YearStart", "01/07/2026");
                               type(d, "RetainedEarnings", "3100");
                               type(d, "Tax1Input", "1000");
                               auto *periods = d.findChild<QComboBox *>("Periods");
                               periods->setFocus();
                               QTest::keyClick(periods, Qt::Key_End);
                               auto *tax1 = d.findChild<QLineEdit *>("Tax1Collected");
                               tax1->setFocus();
                               // F4 opens the AccountPick dialog from inside this script, so that
                               // answer is queued next and is used before this window's own
                               // result.
                               QTest::keyClick(tax1, Qt::Key_F4);
                           }});
        m_ui->queueDialog(
            {"AccountPick", QDialog::Accepted, [](QDialog &d) { type(d, "Search", "2200"); }});
        desktopApp.LogoAppForm->RunOption("ut02");
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(field(schemas::glpar(), "Glpar_year_start").toDate(), QDate(2026, 7, 1));
        QCOMPARE(field(schemas::glpar(), "Glpar_retained_earnings").toInt(), 3100);
        QCOMPARE(field(schemas::glpar(), "Glpar_tax1_collected").toInt(), 2200);
        QCOMPARE(field(schemas::glpar(), "Glpar_tax1_input").toInt(), 1000);
        // An editor left blank is stored as 0, and 0 is shown as blank again when the window is
        // reopened below.
        QCOMPARE(field(schemas::glpar(), "Glpar_tax2_collected").toInt(), 0);
        // With thirteen periods the second begins on 29 July, 28 days after 1 July; with calendar
        // months it would be 1 August.
        QCOMPARE(field(schemas::ctrl(), "Ctrl_periods").toInt(), 13);
        // The thirteen periods are the ledger's: the second begins four weeks in.
        QCOMPARE(books()->calendar().periodStart(2026, 2), QDate(2026, 7, 29));

        QStringList shown;
        int periods = 0;
        run("ut02", [&](QDialog &d) {
            for (const char *name : {"YearStart", "RetainedEarnings", "Tax1Collected",
                                     "Tax2Collected", "Tax1Input", "Tax2Input"})
                shown << editorText(d, name);
            periods = d.findChild<QComboBox *>("Periods")->currentData().toInt();
            const QSize size = d.sizeHint();
            QVERIFY2(size.width() <= 800 && size.height() <= 600,
                     qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height())));
        });
        // The year's start in the installation's date format, as typed.
        QCOMPARE(shown, (QStringList{"01/07/2026", "3100", "2200", "", "1000", ""}));
        QCOMPARE(periods, 13);
    }

    // One wrong entry per row, with the start of the message it must bring. Where posted is true
    // an entry goes into the year first, which is what fixes the year's start and its periods.
    void ledgerParametersRefused_data()
    {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("thirteen");
        QTest::addColumn<bool>("posted");
        QTest::addColumn<QString>("message");
        QTest::newRow("not a date")
            << "YearStart"
            << "2026-13-01" << false << false << "\"2026-13-01\" is not a date";
        QTest::newRow("not in the chart")
            << "Tax2Input"
            << "9999" << false << false << "Account 9999 is not in the chart of accounts.";
        QTest::newRow("retained earnings into revenue")
            << "RetainedEarnings"
            << "4000" << false << false << "Account 4000 is a revenue or expense account";
        // The date typed is the one already set, so only the thirteen periods are a change here;
        // the next row moves the start and leaves the periods alone.
        QTest::newRow("periods once the year has begun")
            << "YearStart"
            << "2026-01-01" << true << true
            << "The fiscal year start and its periods change only before the year begins";
        QTest::newRow("year start once the year has begun")
            << "YearStart"
            << "2026-02-01" << false << true
            << "The fiscal year start and its periods change only before the year begins";
    }
    void ledgerParametersRefused()
    {
        QFETCH(QString, editor);
        QFETCH(QString, text);
        QFETCH(bool, thirteen);
        QFETCH(bool, posted);
        QFETCH(QString, message);
        setUpLedger();
        if (posted)
            books()->post(entry(QDate(2026, 1, 10), 1000, 4000, 100));
        m_ui->queueDialog(typedParameters({{editor, text}}, thirteen));
        // The refusal brings the window up again, so a second ut02 answer is needed to cancel it.
        // Were the typed value accepted, this answer would be left pending.
        m_ui->queueDialog({"ut02", QDialog::Rejected, {}});
        desktopApp.LogoAppForm->RunOption("ut02");
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(m_ui->messages.size(), 1);
        QVERIFY2(m_ui->messages[0].startsWith(message), qPrintable(m_ui->messages[0]));
        QCOMPARE(field(schemas::glpar(), "Glpar_year_start").toDate(), QDate(2026, 1, 1));
        QCOMPARE(field(schemas::glpar(), "Glpar_retained_earnings").toInt(), 3100);
        QCOMPARE(field(schemas::glpar(), "Glpar_tax2_input").toInt(), 0);
        const QVariant periods = field(schemas::ctrl(), "Ctrl_periods");
        // ctrl may have no row yet, which counts the same as the twelve periods the year was set
        // up with.
        QVERIFY(!periods.isValid() || periods.toInt() == 12);
        // Nothing of the registry either.
        QCOMPARE(platform::Registry().read("Settings", "DateFmt", "<missing>"),
                 QStringLiteral("<missing>"));
    }

    void monthEndAsksThenCloses_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("backup");
        QTest::addColumn<int>("periodAfter");
        QTest::newRow("No") << false << 0 << 1;
        QTest::newRow("Yes, then Cancel at the backup") << true << int(QDialog::Rejected) << 1;
        // Yes to the backup, none written (no file chosen): the period stays open.
        QTest::newRow("Yes, the backup not made") << true << int(QDialog::Accepted) << 1;
        // NoResult is the answer No to the backup offer: the period is closed all the same and
        // period 2 opens. In the other rows period 1 stays open.
        QTest::newRow("Yes, without a backup") << true << toolkit::NoResult << 2;
    }
    void monthEndAsksThenCloses()
    {
        QFETCH(bool, yes);
        QFETCH(int, backup);
        QFETCH(int, periodAfter);
        setUpLedger();
        books()->post(entry(QDate(2026, 1, 10), 1000, 4000, 12345));
        QString question;
        runMonthEnd(yes, backup, &question);
        QVERIFY2(question.startsWith("Close period 1 (01/01/2026 to 31/01/2026) and open period "
                                     "2?"),
                 qPrintable(question));
        QVERIFY(question.contains("only restoring a backup undoes this"));
        QCOMPARE(glPeriod(), periodAfter);
        if (periodAfter == 1) {
            for (const QString &message : m_ui->messages)
                QVERIFY2(!message.contains("is closed"), qPrintable(message));
            QCOMPARE(postRefusal(QDate(2026, 1, 20)), QString());
            return;
        }
        QCOMPARE(m_ui->messages, QStringList{"Period 1 is closed; period 2 is open."});
        QVERIFY(postRefusal(QDate(2026, 1, 20)).contains("which is closed"));
        QCOMPARE(postRefusal(QDate(2026, 2, 3)), QString());
        // January holds the -12345 posted above. The refused entry of 20 January must add nothing
        // to it, while the one accepted for 3 February leaves -100 in slot 2, which is index 1.
        QList<ledger::Cents> sales = only(1, -12345);
        sales[1] = -100;
        QCOMPARE(slotsOf(4000, "Glm_current"), sales);
    }

    // The small windows of the ledger's options are wide enough for their whole title beside
    // the frame's buttons, in either language, and their questions wrap rather than run
    // across the screen.
    void titlesShownWholeAndQuestionsWrapped_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("language");
        const struct
        {
            const char *option;
            const char *window;
        } windows[] = {{"gl13", "gl13"},
                       {"gl14", "gl14"},
                       {"gl10", "StatementChoice"},
                       {"gl16", "gl16"},
                       {"gl09", "gl09"}};
        for (const auto &w : windows) {
            QTest::addRow("%s English", w.option) << w.option << w.window << 10;
            QTest::addRow("%s French", w.option) << w.option << w.window << 21062;
        }
    }
    void titlesShownWholeAndQuestionsWrapped()
    {
        QFETCH(QString, option);
        QFETCH(QString, window);
        QFETCH(int, language);
        const auto before = desktopApp.LinkSection.LanguageId;
        // desktopApp outlives the test and the checks below can return early, so a guard puts the
        // language back on every way out.
        const auto restore = qScopeGuard([before] { desktopApp.LinkSection.LanguageId = before; });
        desktopApp.LinkSection.LanguageId = language;
        setUpLedger();
        int width = 0, titleWidth = 0;
        m_ui->queueDialog({window, QDialog::Rejected, [&](QDialog &d) {
                               d.show();
                               QVERIFY(QTest::qWaitForWindowExposed(&d));
                               QFont bold = d.font();
                               bold.setBold(true);
                               // The window's frame draws the title, so its width cannot be asked
                               // of the dialog; it is estimated with the dialog's own font in
                               // bold.
                               titleWidth = QFontMetrics(bold).horizontalAdvance(d.windowTitle());
                               width = d.width();
                               d.hide();
                           }});
        desktopApp.LogoAppForm->RunOption(option);
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QVERIFY(titleWidth > 0);
        // The title, the frame's icon and its three buttons.
        QVERIFY2(width >= titleWidth + 100,
                 qPrintable(QStringLiteral("%1 for a title of %2").arg(width).arg(titleWidth)));
        QVERIFY2(width <= 800, qPrintable(QString::number(width)));

        if (option != u"gl13")
            return;
        QSize question;
        m_ui->queueDialog({"gl13", QDialog::Rejected, [](QDialog &d) {
                               d.show();
                               QTest::keyClick(&d, Qt::Key_Return);
                           }});
        m_ui->queueDialog({"Confirm", QDialog::Rejected, [&question](QDialog &d) {
                               d.show();
                               QVERIFY(QTest::qWaitForWindowExposed(&d));
                               question = d.size();
                               d.hide();
                           }});
        desktopApp.LogoAppForm->RunOption(option);
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QVERIFY2(
            question.width() <= 640,
            qPrintable(QStringLiteral("%1 x %2").arg(question.width()).arg(question.height())));
    }

    void monthEndRefusedWhileABatchHoldsThePeriod()
    {
        setUpLedger();
        ledger::Batch saved;
        // 31 January is the last day of period 1, so the batch still belongs to it. Here the
        // refusal comes after the question and the backup offer: runMonthEnd checks that both
        // answers were used.
        saved.entries = {entry(QDate(2026, 1, 31), 1000, 4000, 500)};
        QCOMPARE(books()->saveBatch(saved), 1);
        runMonthEnd(true, toolkit::NoResult);
        QCOMPARE(m_ui->messages,
                 QStringList{"Batch 1 holds entries of period 1 that are not posted yet."});
        QCOMPARE(glPeriod(), 1);
    }

    void monthEndOfTheLastPeriodLeavesTheYearEnd()
    {
        setUpLedger();
        // Eleven month ends, i from 1 to 11, leave period 12 open for the window to close.
        for (int i = 1; i < 12; ++i)
            books()->monthEnd();
        QString question;
        runMonthEnd(true, toolkit::NoResult, &question);
        QVERIFY2(question.startsWith("Close period 12 (01/12/2026 to 31/12/2026), the last of the "
                                     "year?"),
                 qPrintable(question));
        QVERIFY(postRefusal(QDate(2026, 12, 31)).contains("closed"));
        // Run again, the window says so and its button is off: Enter asks nothing.
        QString note;
        bool closeEnabled = true;
        m_ui->queueDialog({"gl13", QDialog::Rejected, [&](QDialog &d) {
                               note = copied(d.findChild<QLabel *>("Note")->text());
                               closeEnabled =
                                   d.findChild<QPushButton *>("ClosePeriod")->isEnabled();
                               d.show();
                               QTest::keyClick(&d, Qt::Key_Return);
                           }});
        desktopApp.LogoAppForm->RunOption("gl13");
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(note,
                 QStringLiteral("Every period of the year is closed: the year end comes next."));
        QVERIFY(!closeEnabled);
    }

    void yearEndRefusedBeforeItAsks_data()
    {
        QTest::addColumn<bool>("batch");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("an unposted batch")
            << true << "Batches 1 are not posted yet: post or delete them before the year end.";
        QTest::newRow("no retained earnings account")
            << false
            << "The retained earnings account is not set: set it in the maintenance of "
               "parameters before the year end.";
    }
    void yearEndRefusedBeforeItAsks()
    {
        QFETCH(bool, batch);
        QFETCH(QString, refusal);
        setUpLedger();
        if (batch) {
            ledger::Batch saved;
            saved.description = QStringLiteral("Not yet");
            // Dated in June although period 1 is still the open one: for the year end a batch of a
            // later period counts too.
            saved.entries = {entry(QDate(2026, 6, 1), 1000, 4000, 500)};
            QCOMPARE(books()->saveBatch(saved), 1);
        } else {
            // The stored parameters are read first and only the retained earnings account is
            // cleared, so that the year start written back is the one the last check expects.
            ledger::Parameters p = books()->parameters();
            p.retainedEarnings = 0;
            books()->setParameters(p);
        }
        // No question is asked, only the refusal: the scripted seam fails on a dialog it was
        // given no answer for.
        m_ui->queueDialog(pressEnter("gl14"));
        desktopApp.LogoAppForm->RunOption("gl14");
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(m_ui->messages, QStringList{refusal});
        QCOMPARE(field(schemas::glpar(), "Glpar_year_start").toDate(), QDate(2026, 1, 1));
    }

    // Closes the year while period 1 is still open, so the month ends are not a condition for it.
    // The first run answers No and must leave the tables unchanged; the second answers Yes and
    // declines the backup.
    void yearEndClosesIncomeIntoRetainedEarnings()
    {
        setUpLedger();
        {
            // The enclosing braces destroy this ledger before the option works on the same tables.
            auto l = books();
            l->post(entry(QDate(2026, 2, 10), 1000, 4000, 100000)); // sales 1000.00
            l->post(entry(QDate(2026, 3, 5), 5000, 1000, 30000));   // purchases 300.00
            l->post(entry(QDate(2026, 3, 6), 1000, 2000, 5000));    // a loan of 50.00
        }
        const auto before = slotsOf(4000, "Glm_current");

        // No leaves the books as they were.
        QString question;
        m_ui->queueDialog(pressEnter("gl14"));
        m_ui->queueDialog(confirmAnswer(false, &question));
        desktopApp.LogoAppForm->RunOption("gl14");
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(question, QStringLiteral("Close the fiscal year from 01/01/2026 to 31/12/2026 and "
                                          "begin the next on 01/01/2027? Nothing can be posted "
                                          "into the year afterwards, and only restoring a backup "
                                          "undoes this."));
        QCOMPARE(slotsOf(4000, "Glm_current"), before);
        QCOMPARE(field(schemas::glpar(), "Glpar_year_start").toDate(), QDate(2026, 1, 1));

        m_ui->queueDialog(pressEnter("gl14"));
        m_ui->queueDialog(confirmAnswer(true));
        m_ui->queueDialog(backupAnswer(toolkit::NoResult));
        desktopApp.LogoAppForm->RunOption("gl14");
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(m_ui->messages, QStringList{"The fiscal year from 01/01/2026 to 31/12/2026 is "
                                             "closed; the year from 01/01/2027 is open."});
        const QList<ledger::Cents> zero(14, 0);
        QCOMPARE(slotsOf(4000, "Glm_current"), zero);
        QCOMPARE(slotsOf(5000, "Glm_current"), zero);
        // The year's slots move to Glm_ly in their own places: February's sales stay in slot 2 and
        // March's purchases in slot 3.
        QCOMPARE(slotsOf(4000, "Glm_ly"), only(2, -100000));
        QCOMPARE(slotsOf(5000, "Glm_ly"), only(3, 30000));
        // Net income 700.00, a credit to retained earnings; the balance sheet carried forward.
        QCOMPARE(slotsOf(3100, "Glm_current"), only(14, -70000));
        // Cash is 1000.00 received less 300.00 paid plus 50.00 borrowed, 750.00. With -700.00 in
        // 3100 and -50.00 in 2000 the balances carried forward add up to zero.
        QCOMPARE(slotsOf(1000, "Glm_current"), only(14, 75000));
        QCOMPARE(slotsOf(2000, "Glm_current"), only(14, -5000));
        QCOMPARE(field(schemas::glpar(), "Glpar_year_start").toDate(), QDate(2027, 1, 1));
        QCOMPARE(glPeriod(), 1);
        // Period 1 now means January 2027, so a date in the closed year is refused while 20
        // January 2027 is accepted.
        QVERIFY(postRefusal(QDate(2026, 12, 20)).size() > 0);
        QCOMPARE(postRefusal(QDate(2027, 1, 20)), QString());
    }
};

TESS_TEST_MAIN(TestPeriods)
#include "tst_periods.moc"
