// The printed lists of a company's tables and of the time sheet, run as the desktop runs them.
#include "Fixtures.h"
#include "ModuleFixture.h"
#include "TestMain.h"

#include "toolkit/PrintedList.h"

#include "data/Schemas.h"
#include "data/TimerSchemas.h"
#include "engine/Table.h"
#include "platform/Clock.h"
#include "platform/Registry.h"
#include "shell/LogoMain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QGraphicsView>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>

namespace {

// Finds a table's schema by its file name up to the dot, ignoring case. The dot is part of the
// match, so "cli" cannot pick a file whose longer name merely begins with those letters. A table
// used by a new test must be in this list.
platform::TableSchema schemaOf(const QString &table)
{
    const QList<platform::TableSchema> all{schemas::cli(),   schemas::sup(),   schemas::glm(),
                                           schemas::emp(),   schemas::tbdos(), schemas::tbtask(),
                                           schemas::tbtmpd()};
    for (const platform::TableSchema &s : all)
        if (s.fileName.startsWith(table + u'.', Qt::CaseInsensitive))
            return s;
    // An unknown name gives a default-constructed schema, not an error, so a mistyped table name
    // shows up only later, in the code that uses the schema.
    return {};
}

// One word of a PDF as pdftotext reads it back, in points from the page's top left.
struct PdfWord
{
    QString text;
    QRectF box;
};

// The size is in points, like the word boxes, so the two can be compared directly.
struct PdfPage
{
    QSizeF size;
    QList<PdfWord> words;
};

// Runs pdftotext with -bbox, which writes a page tag followed by one tag for each word with its
// box, and collects the words under their page. When the tool is missing, fails or takes over 30
// seconds, it warns and returns an empty list, which callers notice by checking the number of
// pages.
QList<PdfPage> pdfWords(const QString &file)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"), {"-bbox", file, "-"});
    if (!reader.waitForFinished(30000) || reader.exitCode() != 0) {
        qWarning("pdftotext (poppler-utils) cannot read %s", qPrintable(file));
        return {};
    }
    const QString html = QString::fromUtf8(reader.readAllStandardOutput());
    QList<PdfPage> pages;
    // One pattern matches both kinds of tag so that they are met in document order: a page fills
    // captures 1 and 2, a word captures 3 to 7. An empty capture 1 therefore means a word.
    static const QRegularExpression item(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">|<word xMin=\"([\\d.]+)\" "
                       "yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    for (const QRegularExpressionMatch &m : item.globalMatch(html)) {
        if (!m.captured(1).isEmpty()) {
            pages.append({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}});
            continue;
        }
        QString text = m.captured(7);
        // The ampersand is decoded last. Done first, a literal "&lt;" in the document, written as
        // "&amp;lt;", would become "&lt;" and then wrongly "<".
        text.replace("&lt;", "<")
            .replace("&gt;", ">")
            .replace("&quot;", "\"")
            .replace("&amp;", "&");
        // A word goes to the page met last, which relies on a page tag coming before its words.
        pages.last().words.append(
            {text, QRectF(QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()),
                          QPointF(m.captured(5).toDouble(), m.captured(6).toDouble()))});
    }
    return pages;
}

// Lets texts be compared whatever their line breaks: a cell wrapped at a space loses that space in
// the PDF, and pdftotext splits words there too. QChar::isSpace also covers the no-break spaces
// some locales put between thousands.
QString withoutSpaces(QString text)
{
    text.removeIf([](QChar c) { return c.isSpace(); });
    return text;
}

} // namespace

// Each test writes rows straight into the tables of a fresh installation, runs a menu option and
// checks the list it opens. Dialogs are answered by callbacks queued on the scripted UI, so every
// answer must be queued before the call that opens its dialog: askTimeSheet comes before listOf,
// which queues the answer to the list itself and then runs the option. Checks needing the open
// list window, such as exporting it to PDF, go in the callback given to listOf.
class TestTableLists : public QObject
{
    Q_OBJECT

    std::unique_ptr<ModuleInstallation> m_install;
    std::unique_ptr<ScriptedUi> m_ui;

    // Appends one record to a table, with the fields named in `values`. The schema has to be
    // declared before the table is opened. A QVariantMap iterates in key order, so fields are set
    // alphabetically and not in the order a test writes them.
    void addRow(const QString &table, const QVariantMap &values)
    {
        platform::Table t;
        t.setDatabaseName(m_install->dataFolder() + "1");
        schemas::declare(t, schemaOf(table));
        t.open();
        t.append();
        for (auto it = values.begin(); it != values.end(); ++it)
            t.fieldByName(it.key()).setValue(it.value());
        t.post();
    }

    // Books one time sheet entry. Client, file and task are the same for every entry, and the
    // total pay is stored with it: 1.5 hours at 40 give 60.
    void book(const QString &employee, const QDate &date, double hours, double rate)
    {
        addRow("tbtmpd", {{"Tbtmpd_employee", employee},
                          {"Tbtmpd_date", date},
                          {"Tbtmpd_client", "C1"},
                          {"Tbtmpd_file", 1},
                          {"Tbtmpd_task", 2},
                          {"Tbtmpd_hours", hours},
                          {"Tbtmpd_rate", rate},
                          {"Tbtmpd_total_pay", hours * rate}});
    }

    // Runs the option; `filter` answers the time sheet list's question first.
    QList<QStringList> listOf(const QString &code, const std::function<void(QDialog &)> &also = {})
    {
        QList<QStringList> rows;
        // The empty name stands where other answers name their dialog, so the cast below checks
        // that a printed list really opened. Closing with Rejected is enough, as the rows are
        // copied while the dialog exists.
        m_ui->queueDialog({{}, QDialog::Rejected, [&](QDialog &d) {
                               auto *list = dynamic_cast<toolkit::PrintedList *>(&d);
                               QVERIFY2(list, qPrintable(d.objectName()));
                               for (const QStringList &row : list->rows()) {
                                   // Built from pointer and length, each string gets a buffer of
                                   // its own. A plain QString copy would share its data with the
                                   // dialog's cell, while these rows are read after the dialog has
                                   // been answered.
                                   QStringList copy;
                                   for (const QString &cell : row)
                                       copy << QString(cell.constData(), cell.size());
                                   rows << copy;
                               }
                               // Runs after the rows are copied and while the dialog is still
                               // there, so the callback may click its buttons or read its title.
                               if (also)
                                   also(d);
                           }});
        // The answer queued above fills `rows` during this call; queueing it afterwards would
        // leave the list unanswered.
        LogoAppForm->RunOption(code);
        return rows;
    }

    // Queues the answer to the time sheet's question and returns at once. An empty employee asks
    // for all of them.
    void askTimeSheet(const QString &employee, const QDate &from, const QDate &to)
    {
        // Captured by value because the callback runs later, inside listOf, when this function's
        // arguments may be gone.
        m_ui->queueDialog({"tb04", QDialog::Accepted, [=](QDialog &d) {
                               auto *box = d.findChild<QComboBox *>("Employee");
                               // The employee is looked up by the data stored with the entry, so
                               // the test does not depend on the text the box displays.
                               box->setCurrentIndex(box->findData(employee));
                               d.findChild<QDateEdit *>("From")->setDate(from);
                               d.findChild<QDateEdit *>("To")->setDate(to);
                           }});
    }

private slots:
    // Runs before every test and every data row, so none sees another's records. The password is
    // set in the installation before the login that follows.
    void init()
    {
        TESS_REQUIRE_MODULE_BACKEND();
        m_install = std::make_unique<ModuleInstallation>();
        m_ui = std::make_unique<ScriptedUi>();
        setAdministratorPassword(*m_install);
        loginAs(*m_ui, "kivu");
    }
    // Runs after failed tests too. The application's objects go first, while the UI and the
    // installation still exist; the installation, made first, goes last.
    void cleanup()
    {
        destroyApplicationObjects();
        platform::setNow({});
        m_ui.reset();
        m_install.reset();
    }

    // Keys are written out of order, so a list that merely kept the order of writing would fail.
    // The numeric keys differ in length to tell numeric order from text order: as text, 10000
    // would come before 2000.
    void inTheOrderOfTheIndex_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantList>("keys"); // written in this order
        QTest::addColumn<QVariantMap>("also");  // the other values of every row
        QTest::addColumn<int>("column");        // one more column checked
        QTest::addColumn<QString>("shown");
        QTest::newRow("clients") << "ar03"
                                 << "cli"
                                 << "Cli_code" << QVariantList{"C3", "C1", "C2"}
                                 << QVariantMap{{"Cli_current_bal", 12.5}} << 9 << "12.50";
        // Text keys sort as text: S1, S10, S2.
        QTest::newRow("suppliers") << "ap02"
                                   << "sup"
                                   << "Sup_code" << QVariantList{"S2", "S10", "S1"}
                                   << QVariantMap{{"Sup_name", "Acme"}} << 1 << "Acme";
        QTest::newRow("accounts") << "gl15"
                                  << "glm"
                                  << "Glm_account" << QVariantList{2000, 1000, 10000}
                                  << QVariantMap{{"Glm_Description", "D"}, {"Glm_summarize", "N"}}
                                  << 3 << "N";
        QTest::newRow("employees") << "tb18"
                                   << "emp"
                                   << "Emp_Code" << QVariantList{"E2", "E1"}
                                   << QVariantMap{{"Emp_MR_19C", 45}} << 6 << "45.00";
        QTest::newRow("tasks") << "tb102"
                               << "tbtask"
                               << "Tbtask_task" << QVariantList{30, 4, 100}
                               << QVariantMap{{"Tbtask_rate", 80}} << 3 << "80.00";
        QTest::newRow("files") << "tb101"
                               << "tbdos"
                               << "Tbdos_doss" << QVariantList{7, 2}
                               << QVariantMap{{"Tbdos_client", "C1"}, {"Tbdos_description", "Job"}}
                               << 2 << "Job";
    }
    void inTheOrderOfTheIndex()
    {
        QFETCH(QString, option);
        QFETCH(QString, table);
        QFETCH(QString, key);
        QFETCH(QVariantList, keys);
        QFETCH(QVariantMap, also);
        QFETCH(int, column);
        QFETCH(QString, shown);
        // Every row gets the same other values and differs only in its key.
        for (const QVariant &k : keys) {
            QVariantMap row = also;
            row.insert(key, k);
            addRow(table, row);
        }
        const QList<QStringList> rows = listOf(option);
        QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join('\n')));
        // The list of files shows its key in the second column, the others in the first.
        const int keyColumn = table == u"tbdos" ? 1 : 0;
        QStringList listed, expected;
        for (const QStringList &row : rows)
            listed << row[keyColumn];
        for (const QVariant &k : keys)
            expected << k.toString();
        // The type of the first key decides the order: integers compare as numbers, giving 4, 30,
        // 100 for the tasks, and anything else as text.
        std::sort(expected.begin(), expected.end(), [&](const QString &a, const QString &b) {
            return keys[0].typeId() == QMetaType::Int ? a.toInt() < b.toInt() : a < b;
        });
        QCOMPARE(listed, expected);
        // Any row would do, since all share these values. The comparison above has already shown
        // that there is a first row.
        QCOMPARE(rows[0][column], shown);
    }

    // Two of the four entries qualify: one falls on 1 April, after the range, and one belongs to
    // E2. With the employee's total and the grand total that makes four rows.
    void timeSheetEntriesOfOneEmployeeBetweenTwoDates()
    {
        addRow("emp", {{"Emp_Code", "E1"}, {"Emp_Name", "Eve"}});
        addRow("emp", {{"Emp_Code", "E2"}, {"Emp_Name", "Paul"}});
        book("E1", QDate(2026, 3, 2), 1.5, 40);
        book("E1", QDate(2026, 3, 9), 0.25, 80);
        book("E1", QDate(2026, 4, 1), 2, 40); // after the range
        book("E2", QDate(2026, 3, 3), 3, 50);
        askTimeSheet("E1", QDate(2026, 3, 1), QDate(2026, 3, 31));
        const QList<QStringList> rows = listOf("tb04");
        QVERIFY2(m_ui->messages.isEmpty(), qPrintable(m_ui->messages.join('\n')));
        QCOMPARE(rows.size(), 4);
        // The employee and date columns are skipped here. Hours keep only the decimals they need,
        // while rate and pay always show two.
        QCOMPARE(rows[0].mid(2), (QStringList{"C1", "1", "2", "1.5", "40.00", "60.00"}));
        QCOMPARE(rows[1].mid(5), (QStringList{"0.25", "80.00", "20.00"}));
        // Hours 1.5 + 0.25 = 1.75 and pay 60 + 20 = 80. The rate is left blank, as it is not
        // summed.
        QCOMPARE(rows[2], (QStringList{"E1", "Total", "", "", "", "1.75", "", "80.00"}));
        QCOMPARE(rows[3].mid(5), (QStringList{"1.75", "", "80.00"}));
    }

    // E2 is booked first but E1 must be listed first. The five rows are an entry and a total for
    // each employee, then the grand total, 40 + 150 = 190. No employee records are written, so
    // entries must be listed without them.
    void timeSheetEntriesOfEveryEmployeeTotalled()
    {
        book("E2", QDate(2026, 3, 3), 3, 50);
        book("E1", QDate(2026, 3, 2), 1, 40);
        askTimeSheet({}, QDate(2026, 1, 1), QDate(2026, 12, 31));
        const QList<QStringList> rows = listOf("tb04");
        QStringList firstColumn;
        for (const QStringList &row : rows)
            firstColumn << row[0] + u'/' + row[1];
        QCOMPARE(firstColumn.size(), 5);
        QCOMPARE(rows[0][0], QStringLiteral("E1"));
        QCOMPARE(rows[1], (QStringList{"E1", "Total", "", "", "", "1", "", "40.00"}));
        QCOMPARE(rows[3], (QStringList{"E2", "Total", "", "", "", "3", "", "150.00"}));
        QCOMPARE(rows[4].last(), QStringLiteral("190.00"));
    }

    // Clicks OK twice in one dialog: first with the dates reversed, which must be refused, then
    // with them corrected.
    void timeSheetRefusesDatesTheWrongWayRound()
    {
        book("E1", QDate(2026, 3, 2), 1.5, 40);
        bool keptOpen = false, onTheField = false;
        m_ui->queueDialog({"tb04", QDialog::Accepted, [&](QDialog &d) {
                               auto *from = d.findChild<QDateEdit *>("From");
                               from->setDate(QDate(2026, 3, 31));
                               d.findChild<QDateEdit *>("To")->setDate(QDate(2026, 3, 1));
                               click(d, "OK");
                               // Result and focus are read before the second click, which would
                               // change them. They are kept in variables and checked once the
                               // dialog is over.
                               keptOpen = d.result() != QDialog::Accepted;
                               onTheField = d.focusWidget() == from;
                               from->setDate(QDate(2026, 3, 1));
                               d.findChild<QDateEdit *>("To")->setDate(QDate(2026, 3, 31));
                               click(d, "OK");
                           }});
        const QList<QStringList> rows = listOf("tb04");
        // Nothing pending means that both the question and the list were opened and answered.
        QCOMPARE(m_ui->pendingAnswers(), 0);
        // Exactly one message: the corrected dates must not raise another.
        QCOMPARE(m_ui->messages, QStringList{"The first date is after the last."});
        QVERIFY(keptOpen);
        QVERIFY(onTheField);
        // One entry, the employee's total and the grand total.
        QCOMPARE(rows.size(), 3);
    }

    // The installation's date format (ut02) in the dialog, the rows and the title.
    void timeSheetDatedInTheInstallationsFormat()
    {
        platform::Registry().write("Settings", "DateFmt", "MM/DD/YYYY");
        loginAs(*m_ui, "kivu"); // the format is read at start
        book("E1", QDate(2026, 3, 2), 1.5, 40);
        QString fromShown;
        m_ui->queueDialog({"tb04", QDialog::Accepted, [&](QDialog &d) {
                               auto *from = d.findChild<QDateEdit *>("From");
                               from->setDate(QDate(2026, 3, 1));
                               d.findChild<QDateEdit *>("To")->setDate(QDate(2026, 3, 31));
                               // The displayed text is taken, not the date, since the format is
                               // what is tested.
                               fromShown = from->text();
                           }});
        QString title;
        const QList<QStringList> rows = listOf("tb04", [&title](QDialog &d) {
            title = QString(d.windowTitle().constData(), d.windowTitle().size());
        });
        QCOMPARE(fromShown, QStringLiteral("03/01/2026"));
        // 2 March tells the formats apart: with the day first it would read 02/03/2026.
        QCOMPARE(rows[0][1], QStringLiteral("03/02/2026"));
        QVERIFY2(title.endsWith("from 03/01/2026 to 03/31/2026"), qPrintable(title));
    }

    void timeSheetToPdf()
    {
        book("E1", QDate(2026, 3, 2), 1.5, 40);
        askTimeSheet({}, QDate(2026, 3, 1), QDate(2026, 3, 31));
        const QString file = m_install->path() + "/time.pdf";
        listOf("tb04", [this, file](QDialog &d) {
            // The file chooser opens from within the list dialog, so its answer is queued here,
            // just before the click that opens it.
            m_ui->queueDialog({"ExportPdf", QDialog::Accepted, [file](QDialog &chooser) {
                                   static_cast<QFileDialog &>(chooser).selectFile(file);
                               }});
            d.findChild<QPushButton *>("Pdf")->click();
        });
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // Every PDF file starts with these five characters.
        QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
    }

    void aLongListRunsOntoFurtherPages()
    {
        // Four digits with leading zeros keep the codes the same length, so text order and numeric
        // order agree.
        for (int i = 1; i <= 250; ++i)
            addRow("cli", {{"Cli_code", QString::asprintf("C%04d", i)}, {"Cli_name", "Client"}});
        const QString file = m_install->path() + "/clients.pdf";
        listOf("ar03", [this, file](QDialog &d) {
            m_ui->queueDialog({"ExportPdf", QDialog::Accepted, [file](QDialog &chooser) {
                                   static_cast<QFileDialog &>(chooser).selectFile(file);
                               }});
            d.findChild<QPushButton *>("Pdf")->click();
        });
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // Latin-1 maps each byte to one character, so the compressed parts of the file cannot
        // upset the decoding. The word boundary in the pattern below keeps "/Type /Pages", the
        // page tree's node, from being counted as a page.
        const QString text = QString::fromLatin1(pdf.readAll());
        // Page objects are written uncompressed; some 70 rows fit an A4 page.
        const qsizetype pages = text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b")));
        // At 70 rows a page, 250 rows need four pages; the range leaves room for other row heights
        // and paper sizes.
        QVERIFY2(pages >= 3 && pages <= 6, qPrintable(QString::number(pages)));
    }

    // What ar03 prints, read back from the PDF: every column as wide as its texts and its
    // heading or wrapping within its width, amounts with two decimals against the right
    // edge, on the paper of the locale's country, turned when the columns need it.
    void clientsPrintedWholeInTheirColumns_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("longTexts");
        QTest::addColumn<QSizeF>("paper"); // points
        // Letter is 8.5 by 11 inches, at 72 points an inch 612 by 792, here turned.
        QTest::newRow("Canada, long texts: Letter, landscape")
            << QLocale(QLocale::English, QLocale::Canada) << true << QSizeF(792, 612);
        QTest::newRow("Canada, short texts: Letter, portrait")
            << QLocale(QLocale::English, QLocale::Canada) << false << QSizeF(612, 792);
        // A4 is 210 by 297 mm, about 595.3 by 841.9 points, hence the rounding when the page size
        // is compared.
        QTest::newRow("France, long texts: A4, landscape")
            << QLocale(QLocale::French, QLocale::France) << true << QSizeF(842, 595);
    }
    void clientsPrintedWholeInTheirColumns()
    {
        QFETCH(QLocale, locale);
        QFETCH(bool, longTexts);
        QFETCH(QSizeF, paper);
        const QLocale before;
        QLocale::setDefault(locale);
        // A failed check returns from the function early, and the guard still puts the default
        // locale back for the tests that follow.
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        if (longTexts) {
            addRow("cli", {{"Cli_code", "C1"},
                           {"Cli_name", "Les Entreprises Beauregard et Fils Limitée"},
                           {"Cli_adr1", "45 boul. Laurier Ouest, bureau 1200"},
                           {"Cli_city", "Saint-Jean-sur-Richelieu"},
                           {"Cli_prov", "Québec"},
                           {"Cli_postal_code", "J3B 1A1"},
                           {"Cli_tel", "(450) 555-0199 poste 123"},
                           {"Cli_contact", "Marie-Ève Tremblay-Gagnon"},
                           {"Cli_credit_limit", 5000},
                           {"Cli_current_bal", 1234.5}});
        }
        // Written in both cases. C2 sorts after C1, so this is always the last row, which the
        // amount check below relies on. Its missing fields also leave some cells empty.
        addRow("cli", {{"Cli_code", "C2"},
                       {"Cli_name", "Roy"},
                       {"Cli_city", "Laval"},
                       {"Cli_credit_limit", 20},
                       {"Cli_current_bal", 12.5}});
        const QString file = m_install->path() + "/clients.pdf";
        QList<QStringList> rows = listOf("ar03", [this, file](QDialog &d) {
            m_ui->queueDialog({"ExportPdf", QDialog::Accepted, [file](QDialog &chooser) {
                                   static_cast<QFileDialog &>(chooser).selectFile(file);
                               }});
            d.findChild<QPushButton *>("Pdf")->click();
        });
        QCOMPARE(m_ui->messages, QStringList());
        // The last two columns are the amounts, written the locale's way: 12.5 is "12.50" for
        // Canadian English and "12,50" for France.
        QCOMPARE(rows.last().mid(8),
                 (QStringList{locale.toString(20.0, 'f', 2), locale.toString(12.5, 'f', 2)}));

        const QList<PdfPage> pages = pdfWords(file);
        // Also stops the test here when pdftotext gave nothing, before the first page is accessed.
        QCOMPARE(pages.size(), 1);
        const PdfPage &page = pages[0];
        QCOMPARE(QSizeF(qRound(page.size.width()), qRound(page.size.height())), paper);

        // The headings, each word on its own, on one line.
        const QStringList headings{"Client #",     "Name",        "Address",   "City",
                                   "Province",     "Postal code", "Telephone", "Contact",
                                   "Credit limit", "Balance"};
        QList<PdfWord> words = page.words;
        // Puts the words in reading order. Tops are compared in tenths of a point so that tiny
        // differences within a line do not count: 100.02 and 100.04 are one line, ordered from
        // left to right.
        std::stable_sort(words.begin(), words.end(), [](const PdfWord &a, const PdfWord &b) {
            return qRound(a.box.top() * 10) != qRound(b.box.top() * 10)
                       ? a.box.top() < b.box.top()
                       : a.box.left() < b.box.left();
        });
        const qsizetype first = std::find_if(words.begin(), words.end(),
                                             [](const PdfWord &w) { return w.text == u"Client"; }) -
                                words.begin();
        // When the word is not found, the search gives the end of the list, and `first` equals its
        // size.
        QVERIFY(first < words.size());
        const qreal headingTop = words[first].box.top();
        QList<QRectF> headingBoxes;
        qsizetype at = first;
        for (const QString &heading : headings) {
            QRectF box;
            // A heading such as "Credit limit" comes back as two words; their boxes are united
            // into one, whose left and right edges then stand for the column.
            for (const QString &part : heading.split(u' ')) {
                QVERIFY2(at < words.size() && words[at].text == part,
                         qPrintable(part + " / " + words.value(at).text));
                // Less than a point of difference in height means that no heading has wrapped onto
                // a second line.
                QVERIFY(qAbs(words[at].box.top() - headingTop) < 1);
                box |= words[at++].box;
            }
            headingBoxes << box;
        }
        // Every other word below the headings belongs to the column it starts in; read
        // column by column, the words give back the column's texts, nothing cut or lost,
        // and none reaches into the next column.
        QList<QStringList> columnWords(headings.size());
        // For each column, the right edge of each line, keyed by the line's top in tenths of a
        // point. Words come from left to right, so the last one on a line overwrites the others
        // and leaves the true end.
        QList<QMap<int, qreal>> lineEnds(headings.size());
        for (qsizetype i = at; i < words.size(); ++i) {
            const PdfWord &w = words[i];
            if (w.box.top() > page.size.height() * 0.9)
                continue; // the page number
            // Searches from the last column backwards for the first one whose heading starts at or
            // before the word, with half a point of tolerance. A word left of every heading falls
            // to column 0. An amount, set against the right edge, is found this way as long as it
            // is no wider than its heading.
            int column = int(headings.size()) - 1;
            while (column > 0 && w.box.left() < headingBoxes[column].left() - 0.5)
                --column;
            if (column + 1 < headings.size())
                QVERIFY2(w.box.right() < headingBoxes[column + 1].left(), qPrintable(w.text));
            columnWords[column] << w.text;
            if (column >= 8)
                lineEnds[column][qRound(w.box.top() * 10)] = w.box.right();
        }
        // Amounts end where their heading ends.
        for (int c = 8; c < headings.size(); ++c)
            for (const qreal right : lineEnds[c])
                QVERIFY2(qAbs(right - headingBoxes[c].right()) < 0.5, qPrintable(headings[c]));
        // Joins a column's cells over all rows and compares them with the words read back in that
        // column, both without spaces. Rows are printed one below the other, so a wrapped cell's
        // lines all come before the next row's.
        for (int c = 0; c < headings.size(); ++c) {
            QString expected;
            for (const QStringList &row : std::as_const(rows))
                expected += row[c];
            QCOMPARE(withoutSpaces(columnWords[c].join(QString())), withoutSpaces(expected));
        }
    }

    // The list window shown: its preview, fitted to the width, settles instead of showing
    // and hiding its scroll bar for ever (an A4 page turned, in a window of this size).
    void theListWindowSettlesWhenShown()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
        for (int i = 1; i <= 3; ++i)
            addRow("cli", {{"Cli_code", QString::asprintf("C%d", i)},
                           {"Cli_name", "Les Entreprises Beauregard et Fils Limitée"},
                           {"Cli_adr1", "45 boul. Laurier Ouest, bureau 1200"},
                           {"Cli_city", "Saint-Jean-sur-Richelieu"},
                           {"Cli_contact", "Marie-Ève Tremblay-Gagnon"}});
        // Stays at -1 if the callback never gets as far as counting, so the final check cannot
        // pass by default.
        int toggles = -1;
        listOf("ar03", [&toggles](QDialog &d) {
            d.resize(900, 700);
            d.show();
            // About 400 ms of running event loop for the first layout; only showing and hiding
            // after that is counted.
            for (int i = 0; i < 20; ++i)
                QTest::qWait(20);
            auto *view = d.findChild<QGraphicsView *>();
            QVERIFY(view);
            QScrollBar *bar = view->verticalScrollBar();
            struct Counter : QObject
            {
                int seen = 0;
                bool eventFilter(QObject *, QEvent *e) override
                {
                    // The comparison adds 1 for a show or hide event and 0 for any other.
                    seen += e->type() == QEvent::Show || e->type() == QEvent::Hide;
                    // False lets the event go on to the scroll bar, so that watching does not
                    // change its behaviour.
                    return false;
                }
            } counter;
            bar->installEventFilter(&counter);
            // Returns once no events are left or after 300 ms, so a scroll bar toggling endlessly
            // is counted without hanging the test.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 300);
            // Removed before the dialog is hidden, which would send the scroll bar a hide event of
            // its own.
            bar->removeEventFilter(&counter);
            toggles = counter.seen;
            d.hide();
        });
        QCOMPARE(toggles, 0);
    }

    void frenchHeadings()
    {
        // Set after the login in init and before the option runs, so the list is built in this
        // language.
        LinkSection.LanguageId = 21062;
        addRow("tbtask", {{"Tbtask_task", 1}, {"Tbtask_desc", "Audit"}});
        QString title;
        listOf("tb102", [&title](QDialog &d) {
            title = QString(d.windowTitle().constData(), d.windowTitle().size());
        });
        QCOMPARE(title, QStringLiteral("Liste des tâches"));
    }
};

// The test class is defined in this source file, so its moc output has to be included here, after
// the class.
TESS_TEST_MAIN(TestTableLists)
#include "tst_tablelists.moc"
