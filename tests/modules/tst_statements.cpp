// Financial statements on the sample chart the set-up program writes, with a few entries
// posted through the ledger: their layout kept by glfs, typed as a user types, and printed by
// gl10 (the list's rows checked against figures worked out by hand from the entries below).
#include "Fixtures.h"
#include "ModuleTestCase.h"
#include "PrintedLists.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "ledger/Ledger.h"
#include "ledger/Statements.h"
#include "platform/Localisation.h"
#include "shell/LogoMain.h"
#include "toolkit/Confirm.h"
#include "tools/Setup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

using ledger::credit;
using ledger::debit;
using ledger::StatementLine;
using Kind = ledger::StatementLineKind;

namespace {

QString copy(const QString &text)
{
    return QString(text.constData(), text.size());
}

void showActive(QDialog &d)
{
    d.show();
    QApplication::setActiveWindow(&d);
    QVERIFY(QTest::qWaitForWindowActive(&d));
}

QWidget *focused()
{
    return QApplication::focusWidget();
}

// Keys as the user presses them, into whatever holds the focus.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(), Qt::Key(key), modifiers);
}
void typeText(const QString &text)
{
    QWidget *w = focused();
    if (auto *edit = qobject_cast<QLineEdit *>(w))
        edit->selectAll();
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(w, c.toLatin1());
        else // an accented letter, as a keyboard layout types it
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
// A button's Alt letter: the button shows itself pressed and clicks a moment later.
void alt(char letter)
{
    QWidget *window = focused()->window();
    QTest::keyClick(focused(), letter, Qt::AltModifier);
    const QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
    QTRY_VERIFY(
        std::none_of(buttons.begin(), buttons.end(), [](QPushButton *b) { return b->isDown(); }));
}

// An amount as the lists show it.
QString money(double units)
{
    return QLocale().toString(units, 'f', 2);
}

QStringList row(const QString &account, const QString &text, const QList<double> &figures)
{
    QStringList r{account, text};
    for (double f : figures)
        r << money(f);
    while (r.size() < 6)
        r << money(0);
    return r;
}
QStringList heading(const QString &text)
{
    return {QString(), text, QString(), QString(), QString(), QString()};
}

StatementLine line(Kind kind, const QString &caption, const QString &captionFr, qint32 from,
                   qint32 to, int level, bool creditPositive, bool detail)
{
    StatementLine l;
    l.kind = kind;
    l.caption = caption;
    l.captionFr = captionFr;
    l.from = from;
    l.to = to;
    l.level = level;
    l.creditPositive = creditPositive;
    l.detail = detail;
    return l;
}

} // namespace

class TestStatements : public ModuleTestCase
{
    Q_OBJECT

    // The sample chart (twenty accounts), a fiscal year from January and these entries:
    // opening cash 10000.00 against capital; in January a sale of 1000.00 with both taxes
    // (50.00, 99.75) on account; in February a purchase of 400.00 on account, the rent of
    // 900.00 paid from the bank, 200.00 received from the client and 35.50 of interest.
    void prepareCase() override
    {
        const QString folder = m_install->companyFolder();
        fillCompany(folder, 20);
        ledger::Ledger books(folder, {QStringLiteral("ADMIN"), QStringLiteral("ws-1")});
        ledger::Parameters p;
        p.yearStart = QDate(2026, 1, 1);
        p.retainedEarnings = 3100;
        books.setParameters(p);
        books.postOpeningBalances({debit(1000, 1000000), credit(3000, 1000000)});
        auto post = [&books](QDate date, const QList<ledger::Line> &lines) {
            ledger::Entry e;
            e.date = date;
            e.reference = QStringLiteral("T");
            e.lines = lines;
            books.post(e);
        };
        post({2026, 1, 15},
             {debit(1210, 114975), credit(4010, 100000), credit(2200, 5000), credit(2210, 9975)});
        post({2026, 2, 3}, {debit(5010, 40000), credit(2010, 40000)});
        post({2026, 2, 28}, {debit(5200, 90000), credit(1010, 90000)});
        post({2026, 2, 28}, {debit(1010, 20000), credit(1210, 20000)});
        post({2026, 2, 28}, {debit(1010, 3550), credit(4100, 3550)});
    }

    // Runs gl10 for the statement at `index` and `period`, both chosen with the keys.
    QList<QStringList> printed(int index, int period, QString *title = nullptr)
    {
        m_ui->queueDialog({"StatementChoice", QDialog::Accepted, [=](QDialog &d) {
                               showActive(d);
                               auto *choice = d.findChild<QComboBox *>("Statement");
                               choice->setFocus();
                               for (int i = 0; i < index; ++i)
                                   press(Qt::Key_Down);
                               press(Qt::Key_Tab);
                               QCOMPARE(focused()->objectName(), QStringLiteral("Period"));
                               press(Qt::Key_A, Qt::ControlModifier);
                               QTest::keyClicks(focused(), QString::number(period));
                           }});
        QList<QStringList> rows = listRows(*m_ui, "gl10", "gl10", [this, title](QDialog &d) {
            if (title)
                *title = copy(d.windowTitle());
            m_pdfName = copy(dynamic_cast<toolkit::PrintedList &>(d).suggestedFileName());
        });
        return rows;
    }

    QString m_pdfName; // what the last list's PDF export suggests

    QList<ledger::StatementDefinition> stored()
    {
        return ledger::Statements(m_install->companyFolder()).definitions();
    }

private slots:
    // The shipped balance sheet balances: assets 10285.25 = liabilities 549.75 + equity
    // 9735.50, which holds the year's net income (1035.50 of revenue less 1300.00 of
    // expenses); February's changes balance too (-864.50).
    void balanceSheet()
    {
        QString title;
        const QList<QStringList> rows = printed(0, 2, &title);
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(title, QStringLiteral("Balance sheet - My company, period 2 ending 28/02/2026"));
        QVERIFY2(m_pdfName.startsWith("gl10_1_"), qPrintable(m_pdfName));
        const QList<QStringList> expected{
            heading("Assets"),
            row("1000", "Encaisse", {0, 10000}),
            row("1010", "Cash in bank", {-664.50, -664.50}),
            row("1210", "Accounts receivable", {-200, 949.75}),
            row({}, "Total assets", {-864.50, 10285.25}),
            heading("Liabilities"),
            row("2010", "Accounts payable", {400, 400}),
            row("2200", "TPS à payer", {0, 50}),
            row("2210", "TVQ à payer", {0, 99.75}),
            row({}, "Total liabilities", {400, 549.75}),
            heading("Shareholders' equity"),
            row("3000", "Capital-actions", {0, 10000}),
            row({}, "Net income for the year", {-1264.50, -264.50}),
            row({}, "Total shareholders' equity", {-1264.50, 9735.50}),
            row({}, "Total liabilities and equity", {-864.50, 10285.25})};
        QCOMPARE(rows, expected);
    }

    // An account the chart gained outside every range of the balance sheet is named before
    // the list, which leaves it out of its totals (which then do not agree).
    void accountOutsideEveryRangeNamed()
    {
        addRow(schemas::glm(), {{"Glm_account", 12000},
                                {"Glm_Description", "Deposits"},
                                {"Glm_type", "Asset"},
                                {"Glm_summarize", "N"}});
        ledger::Ledger books(m_install->companyFolder(), {QStringLiteral("ADMIN"), {}});
        ledger::Entry e;
        e.date = QDate(2026, 2, 5);
        e.lines = {debit(12000, 15000), credit(1010, 15000)};
        books.post(e);
        const QList<QStringList> rows = printed(0, 2);
        QCOMPARE(m_ui->messages,
                 QStringList{"Accounts 12000 have amounts but lie outside every range of the "
                             "statement, whose totals leave them out."});
        QCOMPARE(rows[4], row({}, "Total assets", {-1014.50, 10135.25}));
        QCOMPARE(rows.last(), row({}, "Total liabilities and equity", {-864.50, 10285.25}));
    }

    // The income statement's net income is revenue less expenses, the balance sheet's net
    // income line; in French with the accounts' French descriptions where glmfr.db has one.
    void incomeStatement_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QList<QStringList>>("expected");
        QTest::newRow("English") << int(platform::Localisation::English)
                                 << QList<QStringList>{
                                        heading("Revenue"),
                                        row("4010", "Sales", {0, 1000}),
                                        row("4100", "Revenus d'intérêts", {35.50, 35.50}),
                                        row({}, "Total revenue", {35.50, 1035.50}),
                                        heading("Expenses"),
                                        row("5010", "Purchases", {400, 400}),
                                        row("5200", "Loyer", {900, 900}),
                                        row({}, "Total expenses", {1300, 1300}),
                                        row({}, "Net income", {-1264.50, -264.50})};
        QTest::newRow("French") << int(platform::Localisation::French)
                                << QList<QStringList>{
                                       heading("Revenus"),
                                       row("4010", "Ventes", {0, 1000}),
                                       row("4100", "Revenus d'intérêts", {35.50, 35.50}),
                                       row({}, "Total des revenus", {35.50, 1035.50}),
                                       heading("Dépenses"),
                                       row("5010", "Achats", {400, 400}),
                                       row("5200", "Loyer", {900, 900}),
                                       row({}, "Total des dépenses", {1300, 1300}),
                                       row({}, "Bénéfice net", {-1264.50, -264.50})};
    }
    void incomeStatement()
    {
        QFETCH(int, language);
        QFETCH(QList<QStringList>, expected);
        for (const auto &[account, french] : {std::pair{4010, "Ventes"}, {5010, "Achats"}})
            addRow(schemas::glmfr(),
                   {{"Glmfr_account", account}, {"Glmfr_description", QString::fromUtf8(french)}});
        desktopApp.LinkSection.LanguageId = language;
        QString title;
        QCOMPARE(printed(1, 2, &title), expected);
        QCOMPARE(title,
                 language == platform::Localisation::French
                     ? QStringLiteral(
                           "État des résultats - My company, période 2 se terminant le 28/02/2026")
                     : QStringLiteral("Income statement - My company, period 2 ending 28/02/2026"));
    }

    // A line, a range and a subtotal added to the shipped income statement with the keys,
    // saved, read back as stored and shown again at the next opening; gl10 then prints it.
    void linesTypedAndSaved()
    {
        QSize size, least;
        run("glfs", [&](QDialog &d) {
            showActive(d);
            size = d.size();
            least = d.minimumSizeHint();
            d.findChild<QComboBox *>("Statement")->setFocus();
            press(Qt::Key_Down); // the income statement
            auto *grid = d.findChild<QTableWidget *>("Lines");
            QCOMPARE(grid->rowCount(), 7);
            // Sales only in the first range: the interest gets one of its own.
            grid->setFocus();
            press(Qt::Key_Down);
            d.findChild<QLineEdit *>("To")->setFocus();
            typeText("4099");
            // After "Total revenue": a heading, a range on one line and its subtotal.
            grid->setFocus();
            press(Qt::Key_Down);
            alt('a');
            QCOMPARE(focused()->objectName(), QStringLiteral("LineKind"));
            press(Qt::Key_Up); // Heading
            press(Qt::Key_Tab);
            typeText("Other revenue");
            press(Qt::Key_Tab);
            typeText("Autres revenus");
            press(Qt::Key_Return);
            QVERIFY2(!d.findChild<QLineEdit *>("From")->isEnabled(), "a heading has no range");

            grid->setFocus();
            press(Qt::Key_Insert);
            QCOMPARE(focused()->objectName(), QStringLiteral("LineKind"));
            press(Qt::Key_Tab);
            typeText("Interest");
            press(Qt::Key_Tab);
            typeText("Intérêts");
            press(Qt::Key_Tab);
            typeText("4100");
            press(Qt::Key_Tab);
            typeText("4199");
            press(Qt::Key_Tab);
            QCOMPARE(focused()->objectName(), QStringLiteral("Credit"));
            QVERIFY(static_cast<QCheckBox *>(focused())->isChecked()); // as the line above
            press(Qt::Key_Tab);
            QCOMPARE(focused()->objectName(), QStringLiteral("Detail"));
            press(Qt::Key_Space); // one row for the range

            alt('a');
            press(Qt::Key_Down);
            press(Qt::Key_Down); // Subtotal
            press(Qt::Key_Tab);
            typeText("Total other revenue");
            press(Qt::Key_Tab);
            typeText("Total des autres revenus");
            press(Qt::Key_Tab);
            QCOMPARE(focused()->objectName(), QStringLiteral("Level"));
            press(Qt::Key_Tab);
            press(Qt::Key_Space); // credit shown positive: on, then off
            press(Qt::Key_Space);
            QCOMPARE(grid->rowCount(), 10);
            alt('s');
        });
        QCOMPARE(m_ui->messages, QStringList());
        // The window fits a screen of 800 by 600.
        QVERIFY2(size.width() <= 800 && size.height() <= 600 && least.width() <= 800 &&
                     least.height() <= 600,
                 qPrintable(QStringLiteral("%1x%2, at least %3x%4")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(least.width())
                                .arg(least.height())));

        ledger::StatementDefinition income = stored().value(1);
        QCOMPARE(income.lines.size(), 10);
        QCOMPARE(income.lines[1].to, 4099);
        QCOMPARE(income.lines.mid(3, 3),
                 (QList<StatementLine>{
                     line(Kind::Heading, "Other revenue", "Autres revenus", 0, 0, 1, true, true),
                     line(Kind::Accounts, "Interest", "Intérêts", 4100, 4199, 1, true, false),
                     line(Kind::Subtotal, "Total other revenue", "Total des autres revenus", 0, 0,
                          1, true, true)}));

        QStringList captions;
        run("glfs", [&captions](QDialog &d) {
            d.findChild<QComboBox *>("Statement")->setCurrentIndex(1);
            auto *grid = d.findChild<QTableWidget *>("Lines");
            for (int r = 0; r < grid->rowCount(); ++r)
                captions << copy(grid->item(r, 1)->text());
        });
        QCOMPARE(captions, (QStringList{"Revenue", "", "Total revenue", "Other revenue", "Interest",
                                        "Total other revenue", "Expenses", "", "Total expenses",
                                        "Net income"}));

        const QList<QStringList> rows = printed(1, 2);
        QCOMPARE(rows.mid(1, 5),
                 (QList<QStringList>{row("4010", "Sales", {0, 1000}),
                                     row({}, "Total revenue", {0, 1000}), heading("Other revenue"),
                                     row({}, "Interest", {35.50, 35.50}),
                                     row({}, "Total other revenue", {35.50, 35.50})}));
        QCOMPARE(rows.last(), row({}, "Net income", {-1264.50, -264.50}));
    }

    // A statement made from nothing with the keys (a line moved up among them), saved as the
    // third, then deleted after the question.
    void newStatementThenDeleted()
    {
        run("glfs", [](QDialog &d) {
            showActive(d);
            d.findChild<QComboBox *>("Statement")->setFocus();
            alt('n');
            QCOMPARE(focused()->objectName(), QStringLiteral("Title"));
            typeText("Cash only");
            press(Qt::Key_Tab);
            typeText("Encaisse seulement");
            press(Qt::Key_Tab);
            press(Qt::Key_Down); // an income statement
            alt('a');
            press(Qt::Key_Tab);
            press(Qt::Key_Tab);
            press(Qt::Key_Tab);
            QCOMPARE(focused()->objectName(), QStringLiteral("From"));
            typeText("1000");
            press(Qt::Key_Tab);
            typeText("1099");
            // A heading added after the range, then moved above it.
            alt('a');
            press(Qt::Key_Up);
            press(Qt::Key_Tab);
            typeText("Cash");
            alt('u');
            QCOMPARE(d.findChild<QTableWidget *>("Lines")->currentRow(), 0);
            alt('s');
        });
        QCOMPARE(m_ui->messages, QStringList());
        const QList<ledger::StatementDefinition> three = stored();
        QCOMPARE(three.size(), 3);
        QCOMPARE(three[2].number, 3);
        QCOMPARE(three[2].title, QStringLiteral("Cash only"));
        QCOMPARE(three[2].titleFr, QStringLiteral("Encaisse seulement"));
        QVERIFY(!three[2].balanceSheet);
        QCOMPARE(three[2].lines,
                 (QList<StatementLine>{line(Kind::Heading, "Cash", {}, 0, 0, 1, false, true),
                                       line(Kind::Accounts, {}, {}, 1000, 1099, 1, false, true)}));

        m_ui->queueDialog({"glfs", QDialog::Rejected, [](QDialog &d) {
                               showActive(d);
                               auto *choice = d.findChild<QComboBox *>("Statement");
                               choice->setFocus();
                               press(Qt::Key_End);
                               QCOMPARE(choice->currentText(), QStringLiteral("Cash only"));
                               alt('m');
                               QCOMPARE(choice->count(), 2);
                           }});
        m_ui->queueDialog({"Confirm", QDialog::Accepted, {}});
        desktopApp.LogoAppForm->RunOption("glfs");
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(stored(), three.mid(0, 2));
    }

    // Leaving with changes asks first: No keeps the statement as stored, Cancel stays in the
    // window, Yes saves; a statement that cannot be printed is refused with the reason.
    void leavingWithChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("title");
        QTest::newRow("no") << int(toolkit::NoResult) << "Balance sheet";
        QTest::newRow("yes") << int(QDialog::Accepted) << "Statement of position";
    }
    void leavingWithChanges()
    {
        QFETCH(int, answer);
        QFETCH(QString, title);
        bool openAfterCancel = false;
        m_ui->queueDialog({"glfs", QDialog::Rejected, [&openAfterCancel](QDialog &d) {
                               showActive(d);
                               d.findChild<QLineEdit *>("Title")->setFocus();
                               typeText("Statement of position");
                               press(Qt::Key_Escape);
                               openAfterCancel = d.isVisible();
                               press(Qt::Key_Escape);
                           }});
        m_ui->queueDialog({"YesNoCancel", QDialog::Rejected, {}}); // Cancel: still open
        m_ui->queueDialog({"YesNoCancel", answer, {}});
        desktopApp.LogoAppForm->RunOption("glfs");
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QVERIFY(openAfterCancel);
        QCOMPARE(stored().value(0).title, title);
    }

    void refusedWhenItCannotBePrinted()
    {
        run("glfs", [](QDialog &d) {
            showActive(d);
            auto *grid = d.findChild<QTableWidget *>("Lines");
            grid->setFocus();
            press(Qt::Key_Down); // the assets' range
            d.findChild<QLineEdit *>("From")->setFocus();
            typeText("2000");
            alt('s');
        });
        QCOMPARE(m_ui->messages,
                 QStringList{"Line 2: the accounts run from a first account to a last one, the "
                             "first not after the last."});
        QCOMPARE(stored().value(0).lines.value(1).from, 1000);
    }
};

TESS_TEST_MAIN(TestStatements)
#include "tst_statements.moc"
