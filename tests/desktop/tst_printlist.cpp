// "Print list": the pages of the note and the open lists, as a PDF and in the preview.
#include "CompanyFixture.h"
#include "Fixtures.h"
#include "TestMain.h"

#include "desktop/ListPanels.h"
#include "desktop/PrintList.h"
#include "desktop/Wall.h"
#include "platform/Clock.h"
#include "platform/Localisation.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QMenu>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A page of A4 in points, as a device that keeps the texts drawn on it, in drawing order.
class TextRecorder final : public QPaintDevice
{
public:
    // Filled by the engine through a reference. It is declared ahead of m_engine because members
    // are built in declaration order.
    QStringList texts;
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        // At 72 dots per inch 595 x 842 units are 210 x 297 mm, so one device unit is one point.
        // Sizes passed to paintPage in points therefore need no scaling.
        switch (m) {
        case PdmWidth:
            return 595;
        case PdmHeight:
            return 842;
        case PdmWidthMM:
            return 210;
        case PdmHeightMM:
            return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 72;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // Qt reads this metric as the pixel ratio multiplied by a fixed scale, so a ratio of 1
            // is the scale itself.
            return int(QPaintDevice::devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        default:
            return 0;
        }
    }

private:
    class Engine final : public QPaintEngine
    {
    public:
        // Claiming every feature keeps QPainter from emulating what an engine lacks by other
        // primitives. Text turned into paths would end in the empty drawPath and be missing from
        // the record.
        explicit Engine(QStringList &texts) : QPaintEngine(AllFeatures), m_texts(texts) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawLines(const QLineF *, int) override {}
        void drawTextItem(const QPointF &, const QTextItem &item) override
        {
            // QPainter hands over text in runs of one font, so a drawn string is one entry as long
            // as a single font covers it. The tests compare whole entries and rely on that.
            m_texts << item.text();
        }
        Type type() const override { return User; }

    private:
        QStringList &m_texts;
    };
    // Mutable because paintEngine() is const but has to return a pointer through which QPainter
    // changes the engine.
    mutable Engine m_engine{texts};
};

const QSizeF a4(595, 842);

// Paints a single page, counted from 0, on a fresh recorder, so the list holds nothing of other
// pages. The recorder does no clipping: a landscape size is recorded in full although the device
// reports portrait metrics.
QStringList pageTexts(const desktop::ListPrintout &printout, int page, const QSizeF &size = a4)
{
    TextRecorder device;
    QPainter painter(&device);
    printout.paintPage(painter, size, page);
    painter.end();
    return device.texts;
}

// Page objects of a PDF file (not the page tree's /Pages nodes).
int pdfPageCount(const QString &file)
{
    // Yields -1 for a file that cannot be opened or does not start as a PDF, so such a failure
    // never passes for a count of 0 pages.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray data = f.readAll();
    if (!data.startsWith("%PDF-"))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    // Latin-1 turns each byte into one character, so the binary streams in the file cannot upset
    // the conversion. The search works on the raw file because Qt writes the page dictionaries
    // uncompressed.
    return int(QString::fromLatin1(data).count(page));
}

// Each row has its own number, c0 with "name 0", c1 with "name 1" and so on, so a lost, repeated
// or swapped row shows. The two columns ask for 264 points together, which fits the width of A4.
desktop::PrintSection numbered(int rows)
{
    desktop::PrintSection s;
    s.title = QStringLiteral("Numbers");
    s.headers = QStringList{QStringLiteral("Code"), QStringLiteral("Name")};
    s.widths = {64, 200};
    for (int i = 0; i < rows; ++i)
        s.rows << QStringList{QStringLiteral("c%1").arg(i), QStringLiteral("name %1").arg(i)};
    return s;
}

// The wall and the menus are declared before the panels that receive pointers to them, so they are
// destroyed after the panels.
struct Desk
{
    Desk()
    {
        wall.resize(750, 480);
        panels = std::make_unique<desktop::ListPanels>(&wall, &gridMenu, &noteMenu);
        panels->permittedCodes = [] { return QStringList{QStringLiteral("ar04")}; };
    }
    TWallpaper wall;
    QMenu gridMenu;
    QMenu noteMenu;
    std::unique_ptr<desktop::ListPanels> panels;
};

} // namespace

// Qt Test runs initTestCase once and cleanup after each test function and each data row, so all
// tests share one installation. The first two tests lay out made-up sections directly; the others
// open real panels on the company's tables and drive printList through scripted dialog answers.
class TestPrintList : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempInstallation> m_install;
    QString company() const { return m_install->dataFolder() + QStringLiteral("2"); }

private slots:
    void initTestCase() { m_install = std::make_unique<TempInstallation>(true); }
    void cleanup()
    {
        // Runs after a failed test as well. Without it the French data row or the fixed date would
        // carry over into the tests that follow.
        platform::Localisation::instance().setCurrent(platform::Localisation::English);
        platform::setNow(QDateTime());
    }

    // A long list runs over pages: each row once and in order, the column titles and the
    // heading on every page, each page numbered out of the total; the PDF has those pages.
    void longListRunsOverPages()
    {
        const desktop::ListPrintout printout(QStringLiteral("Acme Ltd"), QDate(2026, 3, 4),
                                             {numbered(150)});
        const int pages = printout.pageCount(a4);
        // Three pages at least, so that there is a page that is neither the first nor the last.
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        QStringList codes;
        for (int p = 0; p < pages; ++p) {
            const QStringList texts = pageTexts(printout, p);
            // The recorder keeps drawing order, so the fixed parts of a page have fixed places:
            // company at 0, date at 1, section title at 2, column titles from 3, and the page
            // label at the end.
            QCOMPARE(texts.value(0), QStringLiteral("Acme Ltd"));
            QCOMPARE(texts.value(1),
                     platform::Localisation::instance().formatDate(QDate(2026, 3, 4)));
            QCOMPARE(texts.value(2), QStringLiteral("Numbers"));
            QCOMPARE(texts.mid(3, 2),
                     (QStringList{QStringLiteral("Code"), QStringLiteral("Name")}));
            QCOMPARE(texts.last(), QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
            // Only code cells match: "c12" does, "Code" and "name 12" do not. The codes pile up
            // over all pages, so comparing them with c0 to c149 afterwards covers the page breaks
            // too.
            for (const QString &t : texts)
                if (QRegularExpression(QStringLiteral("^c\\d+$")).match(t).hasMatch())
                    codes << t;
        }
        // The size is checked first because a failed QCOMPARE leaves the test, which keeps
        // codes[i] below within range.
        QCOMPARE(codes.size(), 150);
        for (int i = 0; i < 150; ++i)
            QCOMPARE(codes[i], QStringLiteral("c%1").arg(i));

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("list.pdf"));
        QPdfWriter writer(file);
        QVERIFY(printout.print(writer));
        // The writer has a page layout of its own, so the expected count is taken from its
        // printable area and not from a4. The file is read while the writer still exists, so
        // print() must have completed the document when it returns.
        QCOMPARE(pdfPageCount(file),
                 printout.pageCount(writer.pageLayout().paintRectPoints().size()));
        QVERIFY(pdfPageCount(file) >= 3);
    }

    // Every part starts a page of its own; a note line wider than the page is wrapped, not
    // cut; columns wider than the page are narrowed to it, the widest first, and their
    // texts shortened.
    void partsNotesAndWideColumns()
    {
        desktop::PrintSection note;
        note.title = QStringLiteral("Things to do");
        // 30 times 14 characters less the last space make 419, far more than one line of the page
        // holds.
        const QString longLine = QStringLiteral("call the bank ").repeated(30).trimmed();
        // The empty row is a blank line within the note. It must not end the note, which is why
        // "last" is looked for after it.
        note.rows = {{QStringLiteral("first")}, {longLine}, {QString()}, {QStringLiteral("last")}};
        desktop::PrintSection wide = numbered(2);
        // The columns ask for 4000 points on a page of 595. The first row gets a name of 680
        // characters and the second a code of ordinary length, so the space has to be taken from
        // the names.
        wide.widths = {2000, 2000};
        wide.rows[0][1] = QStringLiteral("a very long name ").repeated(40);
        wide.rows[1][0] = QStringLiteral("CODE-000001");
        const desktop::ListPrintout printout(QStringLiteral("Acme"), QDate(2026, 1, 2),
                                             {note, wide});
        QCOMPARE(printout.pageCount(a4), 2);
        const QList<desktop::ListPrintout::Page> pages = printout.layOut(a4);
        QString wrapped;
        for (const desktop::ListPrintout::Item &item : pages[0]) {
            QVERIFY2(item.box.right() <= a4.width() && item.box.left() >= 0, qPrintable(item.text));
            // The pieces are joined with one space each, so the result equals longLine only if the
            // lines were broken at spaces and no word was lost or repeated.
            if (item.text.contains(QStringLiteral("bank")))
                wrapped += item.text + u' ';
        }
        QCOMPARE(wrapped.trimmed(), longLine);
        const QStringList first = pageTexts(printout, 0);
        QVERIFY(first.contains(QStringLiteral("first")) && first.contains(QStringLiteral("last")));
        const QStringList second = pageTexts(printout, 1);
        QCOMPARE(second.value(2), QStringLiteral("Numbers"));
        // 575 is the limit here: the columns must stay clear of the last 20 points of the page and
        // not merely end within it.
        for (const desktop::ListPrintout::Item &item : pages[1])
            QVERIFY2(item.box.right() <= a4.width() - 20, qPrintable(item.text));
        QVERIFY(second.contains(QStringLiteral("CODE-000001"))); // the long name gave way
        // ... and goes on over more lines of its row, whole; nothing is cut short.
        qreal nameLeft = -1;
        QStringList name;
        // The column title is drawn before the cells below it, so once "Name" has been met its
        // left edge picks out the items of that column. Until then nameLeft is -1 and nothing is
        // collected.
        for (const desktop::ListPrintout::Item &item : pages[1]) {
            QVERIFY2(!item.text.contains(QChar(0x2026)), qPrintable(item.text));
            if (item.text == QStringLiteral("Name"))
                nameLeft = item.box.left();
            else if (nameLeft >= 0 && qFuzzyCompare(item.box.left(), nameLeft))
                name << item.text;
        }
        // The last item of the column belongs to the second row. Taking it off leaves just the
        // lines of the first row's long name, which are then joined and compared.
        QCOMPARE(name.takeLast(), QStringLiteral("name 1"));
        QVERIFY(name.size() > 3);
        QCOMPARE(name.join(u' ').trimmed(), wide.rows[0][1].trimmed());
    }

    // The client list of the sample company from a list panel's "Print list": the preview
    // shows as many pages as the PDF holds, and no cell is cut short.
    void previewAndPdfPaginateAlike()
    {
        // Declared before the desk, so the tables outlive the panels bound to them.
        CompanyTables tables(company());
        Desk desk;
        desk.panels->bindDataModules(&tables.ar, &tables.ap, &tables.gl, &tables.emp);
        desk.panels->ClientBtnDblClick();
        ScriptedUi ui;
        int previewPages = -1;
        // Answers are queued before printList is called, because its dialogs run inside that call.
        // The results used in these tests are 1 for the printer, 2 for the preview and 3 for the
        // PDF.
        ui.queueDialog({QStringLiteral("PrintListDlg"), 2, {}});
        ui.queueDialog({QStringLiteral("PrintPreviewDlg"), QDialog::Rejected, [&](QDialog &d) {
                            auto *widget = d.findChild<QPrintPreviewWidget *>();
                            // A failed check returns from the lambda only, not from the test.
                            // previewPages then stays -1 and the comparison after the call fails.
                            QVERIFY(widget);
                            // Makes the widget paint the document at once; pageCount() counts the
                            // pages produced by that.
                            widget->updatePreview();
                            previewPages = widget->pageCount();
                        }});
        desktop::printList(*desk.panels, QStringLiteral("Acme"), nullptr);
        QTemporaryDir dir;
        ui.queueDialog({QStringLiteral("PrintListDlg"), 3, {}});
        ui.queueFile(dir.filePath(QStringLiteral("clients.pdf")));
        desktop::printList(*desk.panels, QStringLiteral("Acme"), nullptr);
        QCOMPARE(ui.messages, QStringList());
        QVERIFY2(previewPages > 2, qPrintable(QString::number(previewPages)));
        QCOMPARE(pdfPageCount(dir.filePath(QStringLiteral("clients.pdf"))), previewPages);

        const desktop::ListPrintout printout(QStringLiteral("Acme"), QDate(2026, 1, 1),
                                             desktop::desktopSections(*desk.panels));
        QSet<QString> printed;
        for (const desktop::ListPrintout::Page &page : printout.layOut(a4.transposed()))
            for (const desktop::ListPrintout::Item &item : page) {
                QVERIFY2(!item.text.contains(QChar(0x2026)), qPrintable(item.text));
                // A cell may be wrapped over several lines, so whole values cannot be looked up.
                // Words survive the wrapping, and the set is searched for each word of the first
                // 40 records.
                for (const QString &word : item.text.split(u' '))
                    printed.insert(word);
            }
        const QStringList fields{"Cli_code", "Cli_name",    "Cli_adr1",
                                 "Cli_city", "Cli_contact", "Cli_email"};
        for (const QStringList &row : readRows(company(), schemas::cli(), fields, 40))
            for (const QString &value : row)
                for (const QString &word : value.split(u' ', Qt::SkipEmptyParts))
                    QVERIFY2(printed.contains(word), qPrintable(value));
    }

    void printsTheNoteAndTheOpenLists_data()
    {
        // QFETCH needs the same names and types as the columns declared here, which is why the
        // language travels as an int.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("noteTitle");
        QTest::addColumn<QString>("listTitle");
        QTest::addColumn<QString>("pageLabel");
        QTest::addColumn<QString>("pdfButton");
        QTest::newRow("English") << int(platform::Localisation::English)
                                 << QStringLiteral("Things to do")
                                 << QStringLiteral("List of clients")
                                 << QStringLiteral("Page 1 of ")
                                 << QStringLiteral("Save as PDF...");
        QTest::newRow("French") << int(platform::Localisation::French) << QStringLiteral("A Faire")
                                << QStringLiteral("Liste des clients")
                                << QStringLiteral("Page 1 de ")
                                << QStringLiteral("Enregistrer en PDF...");
    }
    // Through the menu's flow: the dialog chooses PDF, the file dialog names the file (the
    // suffix added); the file holds the note's page and the clients, first rows in the grid's
    // order, and the grid stays on its record.
    void printsTheNoteAndTheOpenLists()
    {
        QFETCH(int, language);
        QFETCH(QString, noteTitle);
        QFETCH(QString, listTitle);
        QFETCH(QString, pageLabel);
        QFETCH(QString, pdfButton);
        platform::Localisation::instance().setCurrent(language);
        platform::setNow(QDateTime(QDate(2026, 12, 18), QTime(9, 0)));

        CompanyTables tables(company());
        Desk desk;
        desk.panels->bindDataModules(&tables.ar, &tables.ap, &tables.gl, &tables.emp);
        desk.panels->RichEdit1->setLines({QStringLiteral("Call Mr Smith")});
        desk.panels->ClientBtnDblClick();
        QCOMPARE(desk.panels->ClientList->tag(), 1);
        platform::Table &cli = tables.ar.Ar_Table;
        // Moves to the third record, so that a printout which walks the table and fails to return
        // is noticed. The position is compared after the sections are read and again after the PDF
        // is written.
        cli.first();
        cli.next();
        cli.next();
        const QString current = cli.fieldByName(QStringLiteral("Cli_code")).asString();

        const QList<QStringList> expected = readRows(
            company(), schemas::cli(), {QStringLiteral("Cli_code"), QStringLiteral("Cli_name")}, 3);
        QCOMPARE(expected.size(), 3);

        const QList<desktop::PrintSection> sections = desktop::desktopSections(*desk.panels);
        QCOMPARE(sections.size(), 2);
        QCOMPARE(cli.fieldByName(QStringLiteral("Cli_code")).asString(), current);
        const desktop::ListPrintout printout(QStringLiteral("Acme"), platform::today(), sections);
        // Twelve columns need the page across.
        QCOMPARE(printout.orientation(a4), QPageLayout::Landscape);
        const QSizeF across = a4.transposed();
        const QStringList notePage = pageTexts(printout, 0, across);
        QCOMPARE(notePage.value(2), noteTitle);
        QCOMPARE(notePage.value(3), QStringLiteral("Call Mr Smith"));
        QVERIFY2(notePage.last().startsWith(pageLabel), qPrintable(notePage.last()));
        const QStringList listPage = pageTexts(printout, 1, across);
        QCOMPARE(listPage.value(2), listTitle);
        const int titles = int(desk.panels->DBGrid1->Columns().size());
        QCOMPARE(listPage.mid(3, titles).value(1),
                 desk.panels->DBGrid1->Columns().value(1).TitleCaption);
        // Empty cells draw nothing, so the rows are found in order rather than by position.
        qsizetype at = 3 + titles;
        for (int r = 0; r < 3; ++r) {
            // Each search starts at the code of the row before, so a row printed out of order is
            // not found and gives -1. The first search starts behind the column titles.
            at = listPage.indexOf(expected[r][0], at);
            QVERIFY2(at > 0, qPrintable(expected[r][0]));
            QCOMPARE(listPage.value(at + 1), expected[r][1]);
        }

        ScriptedUi ui;
        QTemporaryDir dir;
        ui.queueDialog({QStringLiteral("PrintListDlg"), 3, [&](QDialog &d) {
                            QStringList captions;
                            for (QPushButton *b : d.findChildren<QPushButton *>())
                                captions << b->text();
                            QVERIFY2(captions.contains(pdfButton), qPrintable(captions.join(u',')));
                        }});
        ui.queueFile(dir.filePath(QStringLiteral("clients")));
        desktop::printList(*desk.panels, QStringLiteral("Acme"), nullptr);
        QCOMPARE(ui.messages, QStringList());
        // No answer is left over, so both the print dialog and the file dialog were really asked
        // for.
        QCOMPARE(ui.pendingAnswers(), 0);
        const int pages = pdfPageCount(dir.filePath(QStringLiteral("clients.pdf")));
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        QCOMPARE(cli.fieldByName(QStringLiteral("Cli_code")).asString(), current);
    }

    // A closed list is not printed; the preview shows the printout's pages; a cancelled file
    // dialog writes nothing; a file that cannot be written and a missing printer are told.
    void previewCancelAndFailures()
    {
        CompanyTables tables(company());
        Desk desk;
        desk.panels->bindDataModules(&tables.ar, &tables.ap, &tables.gl, &tables.emp);
        QCOMPARE(desktop::desktopSections(*desk.panels).size(), 1);
        // An empty set of printers makes the result independent of those installed on the machine.
        FixedPrinters printers({});
        ScriptedUi ui;

        int previewPages = -1;
        ui.queueDialog({QStringLiteral("PrintListDlg"), 2, {}});
        ui.queueDialog({QStringLiteral("PrintPreviewDlg"), QDialog::Rejected, [&](QDialog &d) {
                            auto *widget = d.findChild<QPrintPreviewWidget *>();
                            QVERIFY(widget);
                            widget->updatePreview();
                            previewPages = widget->pageCount();
                        }});
        desktop::printList(*desk.panels, QStringLiteral("Acme"), nullptr);
        QCOMPARE(previewPages, 1);

        QTemporaryDir dir;
        ui.queueDialog({QStringLiteral("PrintListDlg"), 3, {}});
        // An empty file name is how the scripted file dialog reports that it was cancelled.
        ui.queueFile(QString());
        desktop::printList(*desk.panels, QStringLiteral("Acme"), nullptr);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());

        const QString unwritable = dir.filePath(QStringLiteral("missing/list.pdf"));
        // Must precede the call that causes the warning. Qt Test also fails the test if the
        // announced message never comes, so this checks that painting was attempted. The folder
        // "missing" does not exist, hence the failure.
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        ui.queueDialog({QStringLiteral("PrintListDlg"), 3, {}});
        ui.queueFile(unwritable);
        desktop::printList(*desk.panels, QStringLiteral("Acme"), nullptr);
        ui.queueDialog({QStringLiteral("PrintListDlg"), 1, {}});
        desktop::printList(*desk.panels, QStringLiteral("Acme"), nullptr);
        QCOMPARE(ui.messages,
                 (QStringList{QStringLiteral("The file %1 could not be written.").arg(unwritable),
                              QStringLiteral("No printer is installed.")}));
        ui.queueDialog({QStringLiteral("PrintListDlg"), QDialog::Rejected, {}});
        desktop::printList(*desk.panels, QStringLiteral("Acme"), nullptr);
        // Still the two messages from before: closing the print dialog is not reported as an
        // error.
        QCOMPARE(ui.messages.size(), 2);
        QCOMPARE(ui.pendingAnswers(), 0);
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// below it.
TESS_TEST_MAIN(TestPrintList)
#include "tst_printlist.moc"
