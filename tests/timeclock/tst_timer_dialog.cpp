// The time clock dialog against the sample company of the set-up program (company 2) and
// the lookup test doubles in their own folder. The clock is fixed, so no test sleeps.
#include "Fixtures.h"
#include "TestMain.h"

#include "data/Schemas.h"
#include "data/TimerSchemas.h"
#include "engine/Table.h"
#include "platform/Clock.h"
#include "platform/Localisation.h"
#include "platform/ModuleString.h"
#include "timeclock/TBTimer_dlg_u.h"
#include "timeclock/Timer_dm_u.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

#include <memory>

using maskedit::TBrevantMaskEdit;
using platform::Table;

namespace {

// Every simulated time in these tests counts from this moment. It carries a date because one clock
// row adds 123 hours, which runs over several midnights.
const QDateTime Started(QDate(2026, 3, 13), QTime(9, 0));
// The helpers below open their tables here directly, past the store. It has to stay the folder the
// store opens for company 2, the default of Clock; activationWritesDefaults expects that same
// path.
const QString Sample = QStringLiteral("e:\\tsdesk\\data2");

// Names the folder and declares the fields before opening, since the open needs both. The table
// stays the caller's; the reference returned is the argument itself. The tests build a Clock
// first, so that the installation exists by the time a table is opened.
Table &openTable(Table &t, const platform::TableSchema &schema)
{
    t.setDatabaseName(Sample);
    schemas::declare(t, schema);
    t.open();
    return t;
}

// Changes the rate of an employee already in the sample. The QVERIFY returns from this helper
// alone: with an unknown code the failure is recorded, the rate stays as it was and the calling
// test runs on. The tests call it before show(), so the dialog meets the new rate from the start.
void setEmployeeRate(const QString &code, double rate)
{
    Table emp(QStringLiteral("Emp"));
    openTable(emp, schemas::emp());
    QVERIFY(emp.findKey({code}));
    emp.edit();
    emp.fieldByName(QStringLiteral("Emp_MR_19C")).setValue(rate);
    emp.post();
}

// The code is written as given, even when it is blank; blankEmployeeRefusedResets depends on that
// to get a known employee whose code is two spaces. The rate is 30.00 for everyone added here.
void addEmployee(const QString &code, const QString &name)
{
    Table emp(QStringLiteral("Emp"));
    openTable(emp, schemas::emp());
    emp.append();
    emp.fieldByName(QStringLiteral("Emp_Code")).setValue(code);
    emp.fieldByName(QStringLiteral("Emp_Name")).setValue(name);
    emp.fieldByName(QStringLiteral("Emp_MR_19C")).setValue(30.0);
    emp.post();
}

// Adds a task the sample lacks, so a test can have a mix of type and rate of its own, such as the
// free task 40 in rate().
void addTask(int task, const QString &desc, int type, double rate, int rateType)
{
    Table t(QStringLiteral("Task"));
    openTable(t, schemas::tbtask());
    t.append();
    t.fieldByName(QStringLiteral("Tbtask_task")).setValue(task);
    t.fieldByName(QStringLiteral("Tbtask_desc")).setValue(desc);
    t.fieldByName(QStringLiteral("Tbtask_type")).setValue(type);
    t.fieldByName(QStringLiteral("Tbtask_rate")).setValue(rate);
    // A task without a rate is stored with rate type 0 whatever the caller passed, so rateType
    // counts only with a rate other than zero.
    t.fieldByName(QStringLiteral("Tbtask_rate_type")).setValue(rate == 0 ? 0 : rateType);
    t.post();
}

// Reads the booked entries through a table of its own instead of the store's, so a test sees what
// reached the data and does not move the store's cursor. The list is empty when nothing was
// booked, which is how the tests prove a refusal.
QList<QVariantMap> details()
{
    Table t(QStringLiteral("Reader"));
    openTable(t, schemas::tbtmpd());
    QList<QVariantMap> rows;
    for (t.first(); !t.eof(); t.next()) {
        QVariantMap row;
        // The values are copied out under their field names, because the fields show another row
        // as soon as the table moves on.
        for (platform::Field *f : t.fields())
            row.insert(f->name(), f->value());
        rows << row;
    }
    return rows;
}

// Sets the lookup doubles' answers for one test and puts them back afterwards.
class LookupAnswers
{
public:
    // The log's name goes through set() like the answers, so the destructor removes it as well.
    explicit LookupAnswers(const QString &logFile) { set("TESS_LOOKUP_LOG", logFile); }
    // Unsets the variables instead of restoring earlier values. Without this an answer would
    // outlive its test, since the environment belongs to the whole process, and a later test that
    // expects no choice would get one.
    ~LookupAnswers()
    {
        for (const QByteArray &name : m_names)
            qunsetenv(name.constData());
    }
    // Has to run before the button is pressed that starts the lookup. A second call for the same
    // name replaces the answer.
    void set(const char *name, const QString &value)
    {
        qputenv(name, value.toUtf8());
        m_names << name;
    }

private:
    // A name set twice stands here twice; unsetting it again does no harm.
    QList<QByteArray> m_names;
};

// An installation with the sample company, a session record on it, the store and the
// dialog, shown and active.
class Clock
{
public:
    // Only prepares the parts; the store is opened when show() activates the dialog, so a test can
    // still change the record or the tables in between. The values here come back in the record
    // that searchButtons expects in the log, so the two must change together. EmployeeCode and
    // CallContext stay null unless a test or the dialog sets them.
    explicit Clock(const QString &company = QStringLiteral("2"))
    {
        platform::assignModuleString(link.UserName, QStringLiteral("Administrator"));
        platform::assignModuleString(link.CompanyCode, company);
        platform::assignModuleString(link.CompanyName, QStringLiteral("Boreal"));
        link.LanguageId = platform::Localisation::English;
        platform::assignModuleString(link.ProgramFolder, QStringLiteral("e:\\tsdesk\\bin"));
        platform::assignModuleString(link.DataFolder, QStringLiteral("e:\\tsdesk\\data"));
        link.SessionId = 3;
        link.UserDetail = 7;
        dlg.setStore(&store);
        dlg.setSessionRecord(&link);
        dlg.setLibraryFolder(testDoubleFolder());
    }
    // Hides the dialog while the record it points to is still whole, then frees the record's
    // strings. The members go after that, the dialog first.
    ~Clock()
    {
        dlg.hide();
        // Holds the addresses of the fields, not their values, so that clearing works on the
        // record itself. EmployeeCode and CallContext are listed although the constructor leaves
        // them null, since a test may have filled one.
        const char **owned[] = {&link.EmployeeCode, &link.UserName,      &link.CompanyCode,
                                &link.CompanyName,  &link.ProgramFolder, &link.DataFolder,
                                &link.CallContext};
        for (const char **slot : owned)
            platform::clearModuleString(*slot);
    }
    // False when the window did not become active within QTest's time limit, so callers wrap it in
    // QVERIFY. The focus checks need an active window: without one QApplication::focusWidget() is
    // null. It can be called again after the dialog was closed, as leaving() does.
    bool show()
    {
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        return QTest::qWaitForWindowActive(&dlg);
    }
    // Start, the clock fixed `seconds` later, End.
    void time(int seconds)
    {
        // Each click finds its own fixed time, and the difference is exactly `seconds` however
        // slowly the test runs. No tick of Timer1 is needed. The dialog must be idle, because
        // click() does nothing on a disabled button.
        platform::setNow(Started);
        dlg.Start_btn->click();
        platform::setNow(Started.addSecs(seconds));
        dlg.End_btn->click();
    }
    // The keys go in one at a time, so the dialog can react after each character as it does for a
    // user. Text already in the field is not cleared first; a test that wants to replace it
    // selects it before typing.
    void type(TBrevantMaskEdit *field, const QString &text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    // Sent to whichever widget has the focus, so the dialog itself decides where the focus goes
    // next. It needs a focused widget, hence a successful show() before it.
    void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
    // click() alone does not move the focus. Setting it first makes the field being left see its
    // focus-out, as with a real mouse click.
    void press(QPushButton *button)
    {
        button->setFocus();
        button->click();
    }
    // Takes the expected name from the table, so the tests need not repeat the sample's data. It
    // gives an empty string for an unknown code, and an empty label would match that;
    // accessibleNames checks for this first.
    QString name(const QString &employee)
    {
        return store.FindEmployee(employee) ? store.Table4Emp_Name->asString() : QString();
    }
    // Employee E0001, client C00001, file 1 and task 1 typed in, each confirmed by Tab.
    void fillEntry(int seconds = 20 * 60)
    {
        // The timing comes first because the employee field is closed until End; after that each
        // known code opens the next field. The default of 20 minutes gives 0.50 hours. The last
        // Tab leaves the focus in the rate.
        time(seconds);
        type(dlg.DBEEmployee, QStringLiteral("E0001"));
        tab();
        type(dlg.DBEClient, QStringLiteral("C00001"));
        tab();
        type(dlg.DBEFile, QStringLiteral("1"));
        tab();
        type(dlg.DBETask, QStringLiteral("1"));
        tab();
    }
    // The order is that of the expected names in accessibleNames_data: employee, client, file,
    // task, rate, time.
    QList<TBrevantMaskEdit *> codeFields() const
    {
        return {dlg.DBEEmployee, dlg.DBEClient, dlg.DBEFile,
                dlg.DBETask,     dlg.DBERate,   dlg.DBEHours};
    }
    // The three clock fields as hours:minutes:seconds. The hours show two digits only, so 123
    // hours read 23.
    QString clock() const
    {
        return dlg.MaskEdit1->text() + u':' + dlg.MaskEdit2->text() + u':' + dlg.MaskEdit3->text();
    }

    // The order of these members matters: they are destroyed from the last to the first. The
    // dialog holds pointers to the store and the record, so it has to go before them, and the
    // installation with its files goes last.
    TempInstallation installation{true};
    // Collects the messages and help pages that would otherwise be put before a user, so a test
    // can count them and read their text.
    ScriptedUi ui;
    // The braces set every field to zero. The strings must start as null, since the assign and
    // clear functions work on what is already in the field.
    TLinkSection link{};
    TTimer_dm store;
    TTimer_dlg dlg{nullptr};
};

// The help window on screen, if any.
QWidget *helpWindow()
{
    // A closed window may still be among the top-level widgets until it is deleted, so being
    // visible counts as well as the name. Null when there is none.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == "HelpViewer" && w->isVisible())
            return w;
    return nullptr;
}

// The interface belongs to Qt's own cache and must not be deleted here. A widget without one gives
// an empty text, which the callers' comparisons then report.
QString accessibleText(QWidget *w, QAccessible::Text kind)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(kind) : QString();
}

// Idle: Start on, End off, every code field and search button closed, zeros on the clock.
void verifyIdle(Clock &c)
{
    // A failed check returns from this function only; the test is marked as failed but its next
    // lines still run.
    QVERIFY(c.dlg.Start_btn->isEnabled());
    QVERIFY(!c.dlg.End_btn->isEnabled());
    // The message names the widget that was open, as the line number is the same for all ten.
    for (QWidget *w : std::initializer_list<QWidget *>{
             c.dlg.DBEEmployee, c.dlg.DBEClient, c.dlg.DBEFile, c.dlg.DBETask, c.dlg.DBERate,
             c.dlg.DBEHours, c.dlg.Employee_Search, c.dlg.Client_Search, c.dlg.File_Search,
             c.dlg.Task_Search})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    QCOMPARE(c.clock(), QStringLiteral("00:00:00"));
    QVERIFY(!c.dlg.Timer1->isActive());
}

} // namespace

// Slots ending in _data fill the rows for the slot of the same name, and init and cleanup run
// around each row. Tests of layout, tab order, captions and the width of the hours build a bare
// dialog that is not shown; the others build a Clock with its own installation, so bookings and
// changed rates do not reach the next test.
class TestTimerDialog : public QObject
{
    Q_OBJECT
private slots:
    // The localisation is one object for the whole process. Some tests change its language or
    // decimal separator, so each row starts from a reset one.
    void init() { platform::Localisation::instance().reset(); }
    // Runs after a failed test too. A QVERIFY that fails leaves the test at once, so a test could
    // not be relied on to undo the fixed clock and the language at its own end.
    void cleanup()
    {
        platform::setNow(QDateTime());
        platform::Localisation::instance().setCurrent(platform::Localisation::English);
    }

    // Places are x, y, width and height within the dialog. DBEHours is absent because its width
    // may vary; hoursFieldShowsAllOfItsText checks it. The 0 of DBERate is a real expected length,
    // unlike -1, so that field is checked as a code field too.
    void layout_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<int>("maxLength"); // -1: not a code field
        const struct
        {
            const char *name;
            QRect place;
            int maxLength;
        } rows[] = {
            {"Bevel1", {6, 8, 313, 217}, -1},      {"Start_btn", {16, 16, 75, 25}, -1},
            {"MaskEdit1", {108, 16, 25, 25}, -1},  {"MaskEdit2", {148, 16, 25, 25}, -1},
            {"MaskEdit3", {188, 16, 25, 25}, -1},  {"End_btn", {224, 16, 75, 25}, -1},
            {"DBEEmployee", {72, 64, 57, 21}, 15}, {"Employee_Search", {132, 64, 21, 21}, -1},
            {"DBEClient", {72, 88, 57, 21}, 15},   {"Client_Search", {132, 88, 21, 21}, -1},
            {"DBEFile", {104, 112, 25, 21}, 2},    {"File_Search", {132, 112, 21, 21}, -1},
            {"DBETask", {104, 136, 25, 21}, 3},    {"Task_Search", {132, 136, 21, 21}, -1},
            {"DBERate", {84, 160, 45, 21}, 0},     {"OKBtn", {7, 244, 75, 25}, -1},
            {"CancelBtn", {87, 244, 75, 25}, -1},  {"Exit_btn", {166, 244, 75, 25}, -1},
            {"Help_btn", {246, 244, 75, 25}, -1}};
        for (const auto &r : rows)
            QTest::newRow(r.name) << QString::fromLatin1(r.name) << r.place << r.maxLength;
    }
    void layout()
    {
        QFETCH(QString, control);
        QFETCH(QRect, place);
        QFETCH(int, maxLength);
        TTimer_dlg dlg(nullptr);
        QCOMPARE(dlg.size(), QSize(395, 281));
        // Equal minimum and maximum mean that the user cannot resize the dialog.
        QCOMPARE(dlg.minimumSize(), dlg.maximumSize());
        // Finds the control by its object name, so the names in the table must be those given to
        // the widgets.
        auto *w = dlg.findChild<QWidget *>(control);
        QVERIFY(w);
        QCOMPARE(w->geometry(), place);
        if (maxLength >= 0) {
            auto *e = qobject_cast<TBrevantMaskEdit *>(w);
            QVERIFY(e);
            QCOMPARE(e->MaxLength(), maxLength);
            QCOMPARE(e->EditMask(),
                     control == "DBEHours" ? QStringLiteral("!99.99;0;0") : QString());
        }
    }

    void tabOrder()
    {
        // The order checked is the one Qt would follow if everything were open. Most fields are
        // disabled in a fresh dialog, but the walk looks at the focus policy and not at the
        // enabled state.
        TTimer_dlg dlg(nullptr);
        const QStringList expected{"OKBtn",       "CancelBtn",       "Help_btn",      "Exit_btn",
                                   "Start_btn",   "MaskEdit1",       "End_btn",       "DBEEmployee",
                                   "DBEClient",   "DBEFile",         "DBETask",       "DBERate",
                                   "DBEHours",    "Employee_Search", "Client_Search", "File_Search",
                                   "Task_Search", "MaskEdit2",       "MaskEdit3"};
        QStringList chain;
        QWidget *w = dlg.OKBtn;
        // The focus chain is a ring, so the walk ends when it meets OKBtn again. The test stands
        // at the end of the loop because the walk also begins there.
        do {
            // The chain also holds labels and other widgets that take no Tab; they are passed
            // over.
            if (w->focusPolicy() & Qt::TabFocus)
                chain << w->objectName();
            w = w->nextInFocusChain();
        } while (w != dlg.OKBtn);
        QCOMPARE(chain, expected);
        QVERIFY(dlg.Timer1->interval() == 1000 && !dlg.Timer1->isActive());
    }

    void captions_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>(
            "texts"); // title, Start, End, the six labels, the four buttons
        QTest::newRow("English") << int(platform::Localisation::English)
                                 << QStringList{"Timer", "Start", "End",  "Employee", "Client",
                                                "File",  "Task",  "Rate", "Time",     "OK",
                                                "Reset", "Exit",  "Help"};
        // The accents are written as UTF-8 bytes. In the word for Task the c is written \x63 as
        // well: a hex escape takes in every hex digit that follows, so a plain c after \xa2 would
        // become part of it.
        QTest::newRow("French") << int(platform::Localisation::French)
                                << QStringList{"Horloge",
                                               "Partir",
                                               QString::fromUtf8("Arr\xc3\xaater"),
                                               QString::fromUtf8("Employ\xc3\xa9"),
                                               "Client",
                                               "Dossier",
                                               QString::fromUtf8("T\xc3\xa2\x63he"),
                                               "Taux",
                                               "Temps",
                                               "OK",
                                               QString::fromUtf8("Mise \xc3\xa0 z\xc3\xa9ro"),
                                               "Quitter",
                                               "Aide"};
    }
    void captions()
    {
        QFETCH(int, language);
        QFETCH(QStringList, texts);
        TTimer_dlg dlg(nullptr);
        // Switching after creation re-translates the open dialog.
        QVERIFY(platform::Localisation::instance().setCurrent(language));
        // The order must be that of the texts column, since the lists are compared entry by entry.
        const QStringList shown{dlg.windowTitle(),   dlg.Start_btn->text(), dlg.End_btn->text(),
                                dlg.Label2->text(),  dlg.Label3->text(),    dlg.File_label->text(),
                                dlg.Label4->text(),  dlg.Label5->text(),    dlg.Label6->text(),
                                dlg.OKBtn->text(),   dlg.CancelBtn->text(), dlg.Exit_btn->text(),
                                dlg.Help_btn->text()};
        QCOMPARE(shown, texts);
        QCOMPARE(dlg.Label1->text(), QStringLiteral(":"));
        // The button shows an icon and no text, so its purpose has to reach a screen reader by the
        // accessible name tested next.
        QVERIFY(dlg.Employee_Search->text().isEmpty() && !dlg.Employee_Search->icon().isNull());
    }

    // A screen reader names every field by its label and every lookup button by what it
    // looks up, in the language shown, and hears whose code a field holds.
    void accessibleNames_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("fields"); // employee .. time
        QTest::addColumn<QString>("employeeButton");
        QTest::newRow("English") << int(platform::Localisation::English)
                                 << QStringList{"Employee", "Client", "File",
                                                "Task",     "Rate",   "Time"}
                                 << "Look up an employee";
        QTest::newRow("French")
            << int(platform::Localisation::French)
            << QStringList{QString::fromUtf8("Employ\xc3\xa9"),  "Client", "Dossier",
                           QString::fromUtf8("T\xc3\xa2\x63he"), "Taux",   "Temps"}
            << QString::fromUtf8("Chercher un employ\xc3\xa9");
    }
    void accessibleNames()
    {
        QFETCH(int, language);
        QFETCH(QStringList, fields);
        QFETCH(QString, employeeButton);
        Clock c;
        // The switch comes after the dialog was built and before it is shown, so the names must
        // follow a change of language and not just the one at creation.
        QVERIFY(platform::Localisation::instance().setCurrent(language));
        QVERIFY(c.show());
        QStringList names;
        for (TBrevantMaskEdit *e : c.codeFields())
            names << accessibleText(e, QAccessible::Name);
        QCOMPARE(names, fields);
        QCOMPARE(accessibleText(c.dlg.Employee_Search, QAccessible::Name), employeeButton);
        // For these only the presence of a name is checked; the exact text is compared for the
        // employee button alone.
        for (QWidget *b : std::initializer_list<QWidget *>{c.dlg.Client_Search, c.dlg.File_Search,
                                                           c.dlg.Task_Search, c.dlg.MaskEdit1,
                                                           c.dlg.MaskEdit2, c.dlg.MaskEdit3})
            QVERIFY2(!accessibleText(b, QAccessible::Name).isEmpty(), qPrintable(b->objectName()));

        // The employee field takes input only after a timing.
        c.time(60);
        c.type(c.dlg.DBEEmployee, QStringLiteral("E0001"));
        const QString name = c.name(QStringLiteral("E0001"));
        QVERIFY(!name.isEmpty());
        // No Tab was sent: the description has to be there as soon as the code is complete.
        QCOMPARE(accessibleText(c.dlg.DBEEmployee, QAccessible::Description), name);
    }

    // Enter in the time books a complete entry, with the hours as typed, and says so; on an
    // incomplete one it books nothing.
    void enterBooksAndAnnounces_data()
    {
        // An empty text leaves the timed hours as they are. The other rows type into the field
        // without clearing it, so the first key must replace the 0.50: "1" has to end as 1.00.
        QTest::addColumn<QString>("hours"); // typed over the timed 0.50
        QTest::addColumn<double>("booked");
        QTest::addColumn<QString>("said");
        QTest::newRow("as timed") << QString() << 0.5 << "Booked 0.50 h for E0001";
        QTest::newRow("one digit") << "1" << 1.0 << "Booked 1.00 h for E0001";
        QTest::newRow("with a point") << "2.5" << 2.5 << "Booked 2.50 h for E0001";
    }
    void enterBooksAndAnnounces()
    {
        QFETCH(QString, hours);
        QFETCH(double, booked);
        QFETCH(QString, said);
        Clock c;
        QVERIFY(c.show());
        // Enter on the focused Start and End works them, as Space does; on OK with nothing
        // entered it books nothing and says nothing.
        platform::setNow(Started);
        // The focus is checked at every step, because the keys are sent to named widgets and would
        // reach them even if a user's Enter went elsewhere.
        QCOMPARE(QApplication::focusWidget(), c.dlg.Start_btn);
        QTest::keyClick(c.dlg.Start_btn, Qt::Key_Return);
        QVERIFY(c.dlg.Timer1->isActive());
        QCOMPARE(QApplication::focusWidget(), c.dlg.End_btn);
        QTest::keyClick(c.dlg.End_btn, Qt::Key_Return);
        QVERIFY(!c.dlg.Timer1->isActive());
        QCOMPARE(QApplication::focusWidget(), c.dlg.DBEEmployee);
        // Drops the first timing, so that the Enter on OK meets an empty dialog.
        c.dlg.CancelBtn->click();
        QTest::keyClick(c.dlg.OKBtn, Qt::Key_Return);
        QCOMPARE(details().size(), 0);
        QVERIFY(c.dlg.StatusText->text().isEmpty());
        c.fillEntry(20 * 60);
        // fillEntry ends in the rate, so one Tab more reaches the hours.
        c.tab(); // past the rate
        QCOMPARE(QApplication::focusWidget(), c.dlg.DBEHours);
        if (!hours.isEmpty())
            QTest::keyClicks(c.dlg.DBEHours, hours);
        QTest::keyClick(c.dlg.DBEHours, Qt::Key_Return);
        // Any message text is put in the failure report, which tells why a booking did not go
        // through.
        QVERIFY2(c.ui.messages.isEmpty(), qPrintable(c.ui.messages.join(u'\n')));
        const QList<QVariantMap> rows = details();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value("Tbtmpd_hours").toDouble(), booked);
        QCOMPARE(c.dlg.StatusText->text(), said);
        // The status text is also the label's accessible name, so a screen reader gets the same
        // words as the eye.
        QCOMPARE(accessibleText(c.dlg.StatusText, QAccessible::Name), said);
        verifyIdle(c);
        // The next timing clears what was said.
        c.dlg.Start_btn->click();
        QVERIFY(c.dlg.StatusText->text().isEmpty());
    }

    // The path is the data folder with the company code put after it: e:\tsdesk\data and 2 give
    // e:\tsdesk\data2. An empty company counts as company 1.
    void activationWritesDefaults_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("param");
        QTest::newRow("company empty") << ""
                                       << "path=e:\\tsdesk\\data1";
        QTest::newRow("company 2") << "2"
                                   << "path=e:\\tsdesk\\data2";
    }
    void activationWritesDefaults()
    {
        QFETCH(QString, company);
        QFETCH(QString, param);
        Clock c(company);
        platform::assignModuleString(c.link.DataFolder, QStringLiteral("d:\\elsewhere"));
        // With no company the record starts with no program folder and a data folder that is
        // wrong, and all must come out as the defaults, so the folder given is overwritten. With
        // company 2 the usual folder is put back, and the record must pass through unchanged.
        if (company.isEmpty())
            platform::clearModuleString(c.link.ProgramFolder);
        else
            platform::assignModuleString(c.link.DataFolder, QStringLiteral("e:\\tsdesk\\data"));
        QVERIFY(c.show());
        QVERIFY(c.ui.messages.isEmpty());
        QVERIFY(c.store.IsOpen());
        QCOMPARE(c.store.Database1.params(), QStringList{param});
        QCOMPARE(platform::fromModuleString(c.link.CompanyCode), company.isEmpty() ? "1" : company);
        QCOMPARE(platform::fromModuleString(c.link.DataFolder), QStringLiteral("e:\\tsdesk\\data"));
        QCOMPARE(platform::fromModuleString(c.link.ProgramFolder),
                 QStringLiteral("e:\\tsdesk\\bin"));
        verifyIdle(c);
        QCOMPARE(QApplication::focusWidget(), c.dlg.Start_btn);
    }

    // The code and the rate are set before show(), because activation is what reads the preset.
    // The field, name and rate are then filled while the fields themselves stay closed until a
    // timing ends.
    void activationPresetsEmployee()
    {
        Clock c;
        platform::assignModuleString(c.link.EmployeeCode, QStringLiteral("E0003"));
        setEmployeeRate(QStringLiteral("E0003"), 45);
        QVERIFY(c.show());
        QCOMPARE(c.dlg.DBEEmployee->text(), QStringLiteral("E0003"));
        QCOMPARE(c.dlg.LblEmployee->text(), c.name(QStringLiteral("E0003")));
        QCOMPARE(c.dlg.DBERate->text(), QStringLiteral("45.00"));
        verifyIdle(c);
        // After End the preset counts as a known code.
        c.time(60);
        QCOMPARE(QApplication::focusWidget(), c.dlg.DBEEmployee);
        // The client opens without a key typed in the employee field, so the preset has passed the
        // same check as a typed code.
        QVERIFY(c.dlg.DBEClient->isEnabled());
        c.tab();
        QCOMPARE(QApplication::focusWidget(), c.dlg.DBEClient);
    }

    // A quarter that has begun counts whole, and the change comes on the full quarter: 14:59 gives
    // 0.25, 15:00 gives 0.50 and 45:00 gives 1.00. An exact number of hours gets nothing added, so
    // 2:00:00 stays 2.00. The row of 99 h 44 min gives 99.75, close to the most that the mask
    // 99.99 can hold.
    void clock_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("hours");
        QTest::newRow("20 s") << 20 << "00:00:20"
                              << "00.25";
        QTest::newRow("14 min 59 s") << 14 * 60 + 59 << "00:14:59"
                                     << "00.25";
        QTest::newRow("15 min") << 15 * 60 << "00:15:00"
                                << "00.50";
        QTest::newRow("44 min 1 s") << 44 * 60 + 1 << "00:44:01"
                                    << "00.75";
        QTest::newRow("45 min") << 45 * 60 << "00:45:00"
                                << "01.00";
        QTest::newRow("2 h") << 2 * 3600 << "02:00:00"
                             << "02.00";
        QTest::newRow("99 h 44 min") << 99 * 3600 + 44 * 60 << "99:44:00"
                                     << "99.75";
        // Too long for the field: it stays empty and the user is told why.
        QTest::newRow("123 h 5 s") << 123 * 3600 + 5 << "23:00:05"
                                   << "00.00";
    }
    void clock()
    {
        QFETCH(int, seconds);
        QFETCH(QString, shown);
        QFETCH(QString, hours);
        Clock c;
        QVERIFY(c.show());
        platform::setNow(Started);
        c.dlg.Start_btn->click();
        QVERIFY(c.dlg.Timer1->isActive());
        QVERIFY(!c.dlg.Start_btn->isEnabled() && c.dlg.End_btn->isEnabled());
        platform::setNow(Started.addSecs(seconds));
        // Calls the tick's handler directly, so the display is brought up to date without waiting
        // a second for Timer1.
        c.dlg.Timer1Timer();
        QCOMPARE(c.clock(), shown);
        // The counters keep the full time even where the display cuts it. For the last row they
        // hold 123 hours, 0 minutes and 5 seconds, 442805 in all, while the clock shows 23:00:05.
        QCOMPARE(ClockHours * 3600 + ClockMinutes * 60 + ClockSeconds, seconds);
        c.dlg.End_btn->click();
        QVERIFY(!c.dlg.Timer1->isActive());
        QCOMPARE(c.dlg.DBEHours->DisplayText(), hours);
        // Only the row that is too long for the field expects a message; a message in another row
        // fails it.
        QCOMPARE(c.ui.messages.size(), hours == "00.00" ? 1 : 0);
        // Start stays closed after End: the timed entry has to be booked or reset before a new
        // timing can begin.
        QVERIFY(!c.dlg.Start_btn->isEnabled() && !c.dlg.End_btn->isEnabled());
        QVERIFY(c.dlg.DBEEmployee->isEnabled() && c.dlg.Employee_Search->isEnabled());
        QVERIFY(!c.dlg.DBEClient->isEnabled());
        QCOMPARE(QApplication::focusWidget(), c.dlg.DBEEmployee);
    }

    void endCountsToTheClick()
    {
        Clock c;
        platform::Localisation::instance().programFormat().decimalSeparator = u',';
        // The separator was set to a comma before this, yet the hours below must still show a
        // point: it belongs to the field's mask, not to the number format. The elapsed 29:59 lies
        // in the second quarter and gives 0.50.
        QVERIFY(c.show());
        // No tick since Start: End still takes the time elapsed.
        c.time(29 * 60 + 59);
        QCOMPARE(c.clock(), QStringLiteral("00:29:59"));
        QCOMPARE(c.dlg.DBEHours->DisplayText(), QStringLiteral("00.50"));
    }

    void typedCodesOpenTheNextField()
    {
        Clock c;
        setEmployeeRate(QStringLiteral("E0001"), 45);
        QVERIFY(c.show());
        c.time(60);
        // One character short of a known code: no name may appear and the client must stay closed.
        c.type(c.dlg.DBEEmployee, QStringLiteral("E000"));
        QVERIFY(c.dlg.LblEmployee->text().isEmpty());
        QVERIFY(!c.dlg.DBEClient->isEnabled());
        QTest::keyClicks(c.dlg.DBEEmployee, QStringLiteral("1"));
        QCOMPARE(c.dlg.LblEmployee->text(), c.name(QStringLiteral("E0001")));
        // With no task chosen yet, the rate is the employee's own.
        QCOMPARE(c.dlg.DBERate->text(), QStringLiteral("45.00"));
        QVERIFY(c.dlg.DBEClient->isEnabled() && c.dlg.Client_Search->isEnabled());
        c.tab();
        QCOMPARE(QApplication::focusWidget(), c.dlg.DBEClient);
        c.type(c.dlg.DBEClient, QStringLiteral("C00001"));
        c.tab();
        QVERIFY(!c.dlg.lblClient->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), c.dlg.DBEFile);
        // The two places of the file number filled: on without Tab.
        c.type(c.dlg.DBEFile, QStringLiteral("01"));
        QCOMPARE(QApplication::focusWidget(), c.dlg.DBETask);
        QVERIFY(!c.dlg.lblFile->text().isEmpty());
        // Task 1 exists, and so does task 12: typing 1 does not jump past the 2.
        c.type(c.dlg.DBETask, QStringLiteral("1"));
        QCOMPARE(c.dlg.lblTask->text(), QStringLiteral("Bookkeeping"));
        QCOMPARE(QApplication::focusWidget(), c.dlg.DBETask);
        QTest::keyClicks(c.dlg.DBETask, QStringLiteral("2"));
        QCOMPARE(c.dlg.lblTask->text(), QStringLiteral("Training"));
        c.tab();
        QCOMPARE(QApplication::focusWidget(), c.dlg.DBERate);
        // The hours open once the task is known, before the rate has been confirmed.
        QVERIFY(c.dlg.DBEHours->isEnabled());
    }

    // Each row spoils one code of a complete entry and lists fields after it that must close.
    // Client C00001 has no file 9.
    void unknownCodeClosesTheFieldsAfterIt_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("closed");
        QTest::newRow("employee") << "DBEEmployee"
                                  << "E9999"
                                  << QStringList{"DBEClient", "Client_Search", "DBEFile",
                                                 "DBETask",   "DBERate",       "DBEHours"};
        QTest::newRow("client") << "DBEClient"
                                << "C99999"
                                << QStringList{"DBEFile", "File_Search", "DBETask", "DBEHours"};
        QTest::newRow("file of another client")
            << "DBEFile"
            << "9" << QStringList{"DBETask", "Task_Search", "DBERate"};
        QTest::newRow("task") << "DBETask"
                              << "99" << QStringList{"DBERate", "DBEHours"};
    }
    void unknownCodeClosesTheFieldsAfterIt()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QStringList, closed);
        Clock c;
        QVERIFY(c.show());
        // Starts from a complete entry with everything open. Otherwise the later fields would be
        // closed anyway and the checks would prove nothing.
        c.fillEntry();
        QVERIFY(c.dlg.DBEHours->isEnabled());
        auto *edit = c.dlg.findChild<TBrevantMaskEdit *>(field);
        edit->setFocus();
        // The old code is selected so that typing replaces it; added to the old text it would be
        // another code or run into the length limit.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        for (const QString &name : closed)
            QVERIFY2(!c.dlg.findChild<QWidget *>(name)->isEnabled(), qPrintable(name));
        QVERIFY(edit->isEnabled());
        // Leaving for the clock fields is refused: the focus comes back.
        c.dlg.MaskEdit2->setFocus();
        // Gives the event loop a turn, so that a return of the focus that was queued has happened
        // before the check.
        QTest::qWait(0);
        QCOMPARE(QApplication::focusWidget(), edit);
        // OK books nothing while a code is unknown.
        c.press(c.dlg.OKBtn);
        QVERIFY(details().isEmpty());
    }

    // Walks through the four lookups in the order the dialog opens them. Each answer fills its
    // field and moves the focus on, so a later button works only after the earlier ones.
    void searchButtons()
    {
        Clock c;
        QTemporaryDir logs;
        const QString logFile = logs.filePath(QStringLiteral("lookups.log"));
        LookupAnswers answers(logFile);
        answers.set("TESS_LOOKUP_EMPLOYEE", QStringLiteral("E0002"));
        answers.set("TESS_LOOKUP_CLIENT", QStringLiteral("C00003"));
        answers.set("TESS_LOOKUP_FILE", QStringLiteral("1"));
        answers.set("TESS_LOOKUP_TASK", QStringLiteral("3"));
        QVERIFY(c.show());
        c.time(60);
        // Taken when the record is filled and before the first lookup. The count must be the same
        // after the fourth, so every string made for a call or returned by one has been freed.
        const long liveStrings = tess_str_live_count();

        c.press(c.dlg.Employee_Search);
        QCOMPARE(c.dlg.DBEEmployee->text(), QStringLiteral("E0002"));
        QCOMPARE(c.dlg.LblEmployee->text(), c.name(QStringLiteral("E0002")));
        QCOMPARE(QApplication::focusWidget(), c.dlg.DBEClient);
        c.press(c.dlg.Client_Search);
        QCOMPARE(c.dlg.DBEClient->text(), QStringLiteral("C00003"));
        // Moves the store to the client's row; the next line reads the name from that row, so the
        // order of the two matters.
        QVERIFY(c.store.FindClient(QStringLiteral("C00003")));
        QCOMPARE(c.dlg.lblClient->text(), c.store.Table6Cli_name->asString());
        QCOMPARE(QApplication::focusWidget(), c.dlg.DBEFile);
        c.press(c.dlg.File_Search);
        QCOMPARE(c.dlg.DBEFile->text(), QStringLiteral("1"));
        QVERIFY(!c.dlg.lblFile->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), c.dlg.DBETask);
        c.press(c.dlg.Task_Search);
        QCOMPARE(c.dlg.lblTask->text(), QStringLiteral("Tax return"));
        QCOMPARE(c.dlg.DBERate->text(), QStringLiteral("85.00"));
        QCOMPARE(QApplication::focusWidget(), c.dlg.DBEHours);
        // The context is set for the file lookup alone and has to be taken back before the record
        // is used again.
        QVERIFY(c.link.CallContext == nullptr);
        QCOMPARE(tess_str_live_count(), liveStrings);

        QFile log(logFile);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QStringList calls = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(calls.size(), 4);
        // These are the values the Clock constructor wrote. EmployeeCode stays null in all four
        // calls although E0002 was chosen in the first: the choice goes into the dialog, not into
        // the session record.
        const QString record = QStringLiteral(
            "\tEmployeeCode=<null>\tUserName=Administrator\tSpare1=<null>\tCompanyCode=2"
            "\tCompanyName=Boreal\tLanguageId=10\tCustomerFlag=<null>"
            "\tProgramFolder=e:\\tsdesk\\bin\tDataFolder=e:\\tsdesk\\data\tSessionId=3\tUserDetail="
            "7");
        QCOMPARE(calls[0], "export=PaGetEmployee\tResult=<null>" + record + "\tCallContext=<null>");
        QCOMPARE(calls[1], "export=ArGetClient\tResult=<null>" + record + "\tCallContext=<null>");
        // The file lookup differs from the other three: it is given the chosen client as context,
        // and its log line has no Result.
        QCOMPARE(calls[2], "export=TbGetDoss" + record + "\tCallContext=C00003");
        QCOMPARE(calls[3], "export=TbGetTask1\tResult=<null>" + record + "\tCallContext=<null>");
    }

    // Three ways to end with no choice: the lookup answers nothing, its library cannot be loaded,
    // or the library loads but lacks the function wanted. All three must look the same to the
    // user.
    void nothingChosen_data()
    {
        QTest::addColumn<QString>("libraryFile"); // put into an empty program folder
        QTest::addColumn<QString>("copyOf");      // a lookup double, or garbage when empty
        QTest::newRow("nothing chosen") << ""
                                        << "";
        QTest::newRow("library not loadable") << "pagetemp.dll"
                                              << "";
        QTest::newRow("export missing") << "pagetemp.dll"
                                        << "argetcli.dll";
    }
    void nothingChosen()
    {
        QFETCH(QString, libraryFile);
        QFETCH(QString, copyOf);
        Clock c;
        QTemporaryDir folder;
        LookupAnswers answers(folder.filePath(QStringLiteral("lookups.log")));
        if (!libraryFile.isEmpty()) {
            // Answers are ready for a lookup that did run, so an empty field shows that none was
            // called. The client's answer is set too, because the copied library is the client
            // lookup under the employee library's name.
            answers.set("TESS_LOOKUP_EMPLOYEE", QStringLiteral("E0002"));
            answers.set("TESS_LOOKUP_CLIENT", QStringLiteral("E0002"));
            c.dlg.setLibraryFolder(folder.path());
            const QString target = folder.filePath(libraryFile);
            if (!copyOf.isEmpty()) {
                QVERIFY(QFile::copy(testDoubleFolder() + u'/' + copyOf, target));
            } else {
                QFile garbage(target);
                QVERIFY(garbage.open(QIODevice::WriteOnly));
                garbage.write("not a library");
            }
        }
        QVERIFY(c.show());
        c.time(60);
        c.press(c.dlg.Employee_Search);
        QVERIFY(c.dlg.DBEEmployee->text().isEmpty());
        QVERIFY(!c.dlg.DBEClient->isEnabled());
        // A lookup that fails is passed over in silence; it must not stop the user from typing the
        // code instead.
        QVERIFY(c.ui.messages.isEmpty());
    }

    void rate_data()
    {
        QTest::addColumn<int>("task");
        QTest::addColumn<bool>("picked");
        QTest::addColumn<QString>("rate");
        // Employee rate 45.00. Task 6: type 1, rate 10.00, rate type 2.
        QTest::newRow("type 1, rate type 2, picked") << 6 << true << "55.00";
        // Picked from the list, the task's rate is added to the employee's, 45.00 + 10.00 = 55.00.
        // Typed, the task's 10.00 stands alone.
        QTest::newRow("type 1, rate type 2, typed") << 6 << false << "10.00";
        QTest::newRow("type 0, picked") << 2 << true << "48.00";
        QTest::newRow("type 0, typed") << 2 << false << "48.00";
        QTest::newRow("type 1, rate type 0, picked") << 5 << true << "45.00";
        QTest::newRow("type 1, rate type 0, typed") << 5 << false << "45.00";
        // The two ways part here also: picking takes over the zero rate of the task, while typing
        // keeps the employee's 45.00.
        QTest::newRow("type 2, rate 0, picked") << 40 << true << "0.00";
        QTest::newRow("type 2, rate 0, typed") << 40 << false << "45.00";
    }
    void rate()
    {
        QFETCH(int, task);
        QFETCH(bool, picked);
        QFETCH(QString, rate);
        Clock c;
        // The rate and the extra task are written before show(), so they are in the data when the
        // dialog opens its store.
        setEmployeeRate(QStringLiteral("E0001"), 45);
        addTask(40, QStringLiteral("Free"), 2, 0, 0);
        QTemporaryDir logs;
        LookupAnswers answers(logs.filePath(QStringLiteral("lookups.log")));
        answers.set("TESS_LOOKUP_TASK", QString::number(task));
        QVERIFY(c.show());
        c.time(60);
        c.type(c.dlg.DBEEmployee, QStringLiteral("E0001"));
        c.tab();
        c.type(c.dlg.DBEClient, QStringLiteral("C00001"));
        c.tab();
        c.type(c.dlg.DBEFile, QStringLiteral("1"));
        c.tab();
        // Shows the starting point, so any other rate at the end must come from the task.
        QCOMPARE(c.dlg.DBERate->text(), QStringLiteral("45.00"));
        if (picked) {
            // Picking needs no Tab, as the answer of the lookup counts as confirmed; a typed task
            // is confirmed by leaving the field.
            c.press(c.dlg.Task_Search);
        } else {
            c.type(c.dlg.DBETask, QString::number(task));
            c.tab();
        }
        QVERIFY(c.dlg.DBEHours->isEnabled());
        QCOMPARE(c.dlg.DBERate->text(), rate);
    }

    void okBooksAndResets()
    {
        Clock c;
        platform::setNow(Started);
        QVERIFY(c.show());
        // 44 minutes and 1 second round up to 0.75 hours. With the rate typed over below, the pay
        // must be 0.75 x 80.00 = 60.00.
        c.fillEntry(44 * 60 + 1);
        c.dlg.DBERate->selectAll();
        QTest::keyClicks(c.dlg.DBERate, QStringLiteral("80.00"));
        c.press(c.dlg.OKBtn);
        QVERIFY(c.ui.messages.isEmpty());
        const QList<QVariantMap> rows = details();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value("Tbtmpd_employee").toString(), QStringLiteral("E0001"));
        QCOMPARE(rows[0].value("Tbtmpd_client").toString(), QStringLiteral("C00001"));
        QCOMPARE(rows[0].value("Tbtmpd_file").toInt(), 1);
        QCOMPARE(rows[0].value("Tbtmpd_task").toInt(), 1);
        QCOMPARE(rows[0].value("Tbtmpd_hours").toDouble(), 0.75);
        QCOMPARE(rows[0].value("Tbtmpd_rate").toDouble(), 80.0);
        QCOMPARE(rows[0].value("Tbtmpd_total_pay").toDouble(), 60.0);
        // Trimmed, because a masked field may hold blanks where nothing was entered.
        for (TBrevantMaskEdit *e : c.codeFields())
            QVERIFY2(e->Text().trimmed().isEmpty(), qPrintable(e->objectName()));
        for (QLabel *l : {c.dlg.LblEmployee, c.dlg.lblClient, c.dlg.lblFile, c.dlg.lblTask})
            QVERIFY(l->text().isEmpty());
        verifyIdle(c);
        // The next OK with nothing timed books nothing.
        c.press(c.dlg.OKBtn);
        QCOMPARE(details().size(), 1);
    }

    // Start, End, the four codes, Tab to the hours, Ctrl+A, Delete, new hours typed, OK.
    void typedHoursAreBooked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("hours");
        QTest::addColumn<QChar>("separator"); // the program's decimal separator
        QTest::newRow("1.50") << "1.50"
                              << "01.50" << 1.5 << QChar(u'.');
        // Digits fill the mask from the left: 99 takes the two whole places and gives 99.00, and
        // 0175 runs on past the point to 01.75. A typed point ends the whole part, so 1.50 becomes
        // 01.50 and not 15.0.
        QTest::newRow("9 twice") << "99"
                                 << "99.00" << 99.0 << QChar(u'.');
        QTest::newRow("digits only") << "0175"
                                     << "01.75" << 1.75 << QChar(u'.');
        QTest::newRow("decimal comma") << "1.50"
                                       << "01.50" << 1.5 << QChar(u',');
    }
    void typedHoursAreBooked()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, hours);
        QFETCH(QChar, separator);
        Clock c;
        platform::Localisation::instance().programFormat().decimalSeparator = separator;
        QVERIFY(c.show());
        c.time(20);
        QCOMPARE(c.dlg.DBEHours->DisplayText(), QStringLiteral("00.25"));
        // DisplayText shows the whole mask, while Text leaves out the point and the leading zeros.
        // Code that needs the hours as a number must not take the 25 for the value.
        QCOMPARE(c.dlg.DBEHours->Text(), QStringLiteral("25"));
        c.type(c.dlg.DBEEmployee, QStringLiteral("E0001"));
        c.tab();
        c.type(c.dlg.DBEClient, QStringLiteral("C00001"));
        c.tab();
        c.type(c.dlg.DBEFile, QStringLiteral("1"));
        c.tab();
        c.type(c.dlg.DBETask, QStringLiteral("1"));
        // Tab may stop at the rate on the way to the hours. The limit of three keeps a wrong focus
        // from looping for ever; the check after the loop reports it.
        for (int i = 0; i < 3 && QApplication::focusWidget() != c.dlg.DBEHours; ++i)
            c.tab();
        QCOMPARE(QApplication::focusWidget(), c.dlg.DBEHours);
        QTest::keyClick(c.dlg.DBEHours, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(c.dlg.DBEHours, Qt::Key_Delete);
        QTest::keyClicks(c.dlg.DBEHours, typed);
        QCOMPARE(c.dlg.DBEHours->DisplayText(), shown);
        c.press(c.dlg.OKBtn);
        QVERIFY2(c.ui.messages.isEmpty(), qPrintable(c.ui.messages.join(u'\n')));
        const QList<QVariantMap> rows = details();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].value("Tbtmpd_hours").toDouble(), hours);
        // The rate is read from the booked row, so the sample's rate for task 1 need not be known
        // here.
        QCOMPARE(rows[0].value("Tbtmpd_total_pay").toDouble(),
                 hours * rows[0].value("Tbtmpd_rate").toDouble());
    }

    void hoursFieldShowsAllOfItsText()
    {
        TTimer_dlg dlg(nullptr);
        TBrevantMaskEdit *hours = dlg.DBEHours;
        QCOMPARE(hours->DisplayText(), QStringLiteral("00.00"));
        // Asks the style for the space inside the frame, as the field itself does when it paints,
        // so the check holds for any style and font.
        QStyleOptionFrame option;
        option.initFrom(hours);
        option.lineWidth =
            hours->hasFrame()
                ? hours->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, hours)
                : 0;
        const QMargins margins = hours->textMargins();
        // QLineEdit keeps two pixels clear on either side of its text.
        const int room =
            hours->style()->subElementRect(QStyle::SE_LineEditContents, &option, hours).width() -
            margins.left() - margins.right() - 4;
        QVERIFY2(hours->fontMetrics().horizontalAdvance(hours->DisplayText()) <= room,
                 qPrintable(QString::number(room)));
        QCOMPARE(hours->pos(), QPoint(96, 184));
        QCOMPARE(hours->height(), 21);
        // At least the 33 pixels of the design, and wider where the font needs it. Position and
        // height are fixed, which is why the width is left out of the layout table.
        QVERIFY(hours->width() >= 33);
        QCOMPARE(hours->EditMask(), QStringLiteral("!99.99;0;0"));
        QCOMPARE(hours->MaxLength(), 5);
    }

    // The store refuses a blank employee without an error: nothing is booked and the
    // dialog starts afresh as after a booking.
    void blankEmployeeRefusedResets()
    {
        Clock c;
        // A code of two spaces is found in the table, so the dialog takes it as known and opens
        // every field. Only the store can then refuse the entry.
        addEmployee(QStringLiteral("  "), QStringLiteral("Nobody"));
        QVERIFY(c.show());
        c.time(20 * 60);
        c.type(c.dlg.DBEEmployee, QStringLiteral("  "));
        c.tab();
        QCOMPARE(c.dlg.LblEmployee->text(), QStringLiteral("Nobody"));
        c.type(c.dlg.DBEClient, QStringLiteral("C00001"));
        c.tab();
        c.type(c.dlg.DBEFile, QStringLiteral("1"));
        c.tab();
        c.type(c.dlg.DBETask, QStringLiteral("1"));
        c.tab();
        QVERIFY(c.dlg.DBEHours->isEnabled());
        c.press(c.dlg.OKBtn);
        QVERIFY(c.ui.messages.isEmpty());
        QVERIFY(details().isEmpty());
        for (TBrevantMaskEdit *e : c.codeFields())
            QVERIFY2(e->Text().trimmed().isEmpty(), qPrintable(e->objectName()));
        for (QLabel *l : {c.dlg.LblEmployee, c.dlg.lblClient, c.dlg.lblFile, c.dlg.lblTask})
            QVERIFY(l->text().isEmpty());
        verifyIdle(c);
        // Here the refusal clears the entry. An empty rate or hours, tested next, leaves it in
        // place.
        QCOMPARE(QApplication::focusWidget(), c.dlg.Start_btn);
    }

    void okRefusesAnEmptyField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("rate") << "DBERate";
        QTest::newRow("hours") << "DBEHours";
    }
    void okRefusesAnEmptyField()
    {
        QFETCH(QString, field);
        Clock c;
        QVERIFY(c.show());
        c.fillEntry();
        // Sets the text directly, after all codes were accepted, so the empty field is the only
        // thing that can stop the booking.
        c.dlg.findChild<TBrevantMaskEdit *>(field)->SetText(QString());
        c.press(c.dlg.OKBtn);
        QVERIFY(details().isEmpty());
        QVERIFY(c.ui.messages.isEmpty());
        // The entry is still there for the user to complete, and no message was shown.
        QCOMPARE(c.dlg.DBEEmployee->text(), QStringLiteral("E0001"));
    }

    void okWithARateThatIsNoNumber()
    {
        Clock c;
        QVERIFY(c.show());
        c.fillEntry();
        // The second character is the letter O, not a zero, so the text looks like a rate but
        // cannot be read as one. The message has to quote it.
        c.dlg.DBERate->SetText(QStringLiteral("8O.00"));
        c.press(c.dlg.OKBtn);
        QCOMPARE(c.ui.messages.size(), 1);
        QVERIFY2(c.ui.messages[0].contains(QStringLiteral("8O.00")), qPrintable(c.ui.messages[0]));
        QVERIFY(details().isEmpty());
        // The entry stays for the user to correct.
        QCOMPARE(c.dlg.DBETask->text(), QStringLiteral("1"));
        c.dlg.DBERate->SetText(QStringLiteral("80.00"));
        c.press(c.dlg.OKBtn);
        QCOMPARE(details().size(), 1);
    }

    void taskThatIsNoNumber()
    {
        Clock c;
        QVERIFY(c.show());
        c.fillEntry();
        c.dlg.DBETask->selectAll();
        QTest::keyClicks(c.dlg.DBETask, QStringLiteral("a"));
        // The message comes from typing alone, before Tab or OK.
        QCOMPARE(c.ui.messages.size(), 1);
        QVERIFY(!c.dlg.DBEHours->isEnabled());
    }

    void resetWhileRunning()
    {
        Clock c;
        QVERIFY(c.show());
        platform::setNow(Started);
        c.dlg.Start_btn->click();
        // 75 seconds put 1 in the minutes and 15 in the seconds, so the reset has something to
        // clear in both.
        platform::setNow(Started.addSecs(75));
        c.dlg.Timer1Timer();
        c.press(c.dlg.CancelBtn);
        verifyIdle(c);
        // None of the counters goes below zero, so a sum of 0 means that each of them is 0.
        QCOMPARE(ClockSeconds + ClockMinutes + ClockHours, 0);
    }

    void leaving_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Exit") << "exit";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("close box") << "close";
    }
    // All three ways out must hide the dialog, give Rejected and close the store. The same dialog
    // is then shown again to prove that nothing was kept from the first company.
    void leaving()
    {
        QFETCH(QString, how);
        Clock c;
        QVERIFY(c.show());
        if (how == "exit")
            c.press(c.dlg.Exit_btn);
        else if (how == "escape")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else
            c.dlg.close();
        QVERIFY(!c.dlg.isVisible());
        QCOMPARE(c.dlg.result(), int(QDialog::Rejected));
        QVERIFY(!c.store.IsOpen());
        // The next showing opens the store on the company current then.
        platform::assignModuleString(c.link.CompanyCode, QStringLiteral("1"));
        QVERIFY(c.show());
        QCOMPARE(c.store.Database1.params(), QStringList{QStringLiteral("path=e:\\tsdesk\\data1")});
    }

    void escapeInChangedHoursTakesTheChangeBack()
    {
        Clock c;
        QVERIFY(c.show());
        c.fillEntry();
        c.dlg.DBEHours->setFocus();
        // The first Escape must bring back exactly this text and stay in the field. Only the
        // second, with nothing left to undo, may close the dialog.
        const QString before = c.dlg.DBEHours->DisplayText();
        QTest::keyClicks(c.dlg.DBEHours, QStringLiteral("2"));
        QVERIFY(c.dlg.DBEHours->DisplayText() != before);
        QTest::keyClick(c.dlg.DBEHours, Qt::Key_Escape);
        QCOMPARE(c.dlg.DBEHours->DisplayText(), before);
        QVERIFY(c.dlg.isVisible());
        QTest::keyClick(c.dlg.DBEHours, Qt::Key_Escape);
        QVERIFY(!c.dlg.isVisible());
        QVERIFY(!c.store.IsOpen());
    }

    // Help opens the dialog's own topic in the current language and follows a switch.
    void help()
    {
        Clock c;
        QVERIFY(c.show());
        // Moves the dialog away from its first place, so the check below that the help covers its
        // centre can fail.
        c.dlg.move(300, 200);
        c.press(c.dlg.Help_btn);
        QVERIFY(c.ui.helpShown.isEmpty()); // not the contents page
        QVERIFY(c.ui.messages.isEmpty());
        QWidget *window = helpWindow();
        QVERIFY(window);
        auto *viewer = window->findChild<QTextBrowser *>();
        QVERIFY(viewer);
        // The part of the address after the # is the topic; it has to be an anchor in the text as
        // well, which is checked below.
        QCOMPARE(viewer->source().fragment(), QStringLiteral("521"));
        QVERIFY2(viewer->source().toLocalFile().endsWith(QStringLiteral("tsdesk/bin/help.hlp")),
                 qPrintable(viewer->source().toString()));
        QVERIFY(viewer->toPlainText().contains(QStringLiteral("Time clock")));
        QVERIFY(viewer->document()->toHtml().contains(QStringLiteral("name=\"521\"")));
        // Over the time clock, not in a corner of the screen, and scrolled to its topic.
        QVERIFY(window->frameGeometry().contains(c.dlg.frameGeometry().center()));
        // Tried again until it holds, because the view can scroll only once the text has been laid
        // out.
        QTRY_VERIFY(viewer->verticalScrollBar()->value() > 0);
        const QTextBlock topic = viewer->document()->find(QStringLiteral("Time clock")).block();
        const qreal top = viewer->document()->documentLayout()->blockBoundingRect(topic).top();
        // At the top of the view, or as near as the end of the text lets it come.
        const int expected = qMin(int(top), viewer->verticalScrollBar()->maximum());
        QVERIFY2(qAbs(expected - viewer->verticalScrollBar()->value()) < 20,
                 qPrintable(QStringLiteral("topic at %1, view at %2")
                                .arg(top)
                                .arg(viewer->verticalScrollBar()->value())));
        // A screen reader meets a window with the help's text in it, not a label.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(window);
        QCOMPARE(iface->role(), QAccessible::Window);
        QAccessibleInterface *text = QAccessible::queryAccessibleInterface(viewer);
        QVERIFY(text->textInterface());
        QVERIFY(text->textInterface()
                    ->text(0, text->textInterface()->characterCount())
                    .contains(QStringLiteral("Ctrl+K")));

        // Switched while the window is open: the same viewer must load the other file and keep its
        // topic.
        QVERIFY(platform::Localisation::instance().setCurrent(platform::Localisation::French));
        QVERIFY2(viewer->source().toLocalFile().endsWith(QStringLiteral("tsdesk/bin/helpfr.hlp")),
                 qPrintable(viewer->source().toString()));
        QCOMPARE(viewer->source().fragment(), QStringLiteral("521"));
        QVERIFY(viewer->toPlainText().contains(
            QString::fromUtf8("feuille de temps de l'employ\xc3\xa9")));

        // The time clock is modal; Escape from the window system still reaches the help,
        // which closes, and not the time clock.
        QVERIFY(c.dlg.isModal());
        // Sent to the window and not to the widget, so the key takes the path of a real one, on
        // which Qt holds back input for windows blocked by a modal dialog. A key sent straight to
        // the widget would miss that.
        QTest::keyClick(window->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!helpWindow());
        QVERIFY(c.dlg.isVisible()); // Esc was the viewer's, not the dialog's

        // Opened in French, it shows the French file at once.
        c.press(c.dlg.Help_btn);
        QWidget *again = helpWindow();
        QVERIFY(again);
        QVERIFY(again->findChild<QTextBrowser *>()->source().toLocalFile().endsWith(
            QStringLiteral("helpfr.hlp")));
        // helpWindow() searches all windows of the program, so one left open would be found by a
        // later test.
        again->close();
    }

    void helpFileMissing()
    {
        Clock c;
        QVERIFY(c.show());
        // Deletes the copy in this test's own installation. The QVERIFY also shows that the file
        // was there, so its absence is what causes the message.
        QVERIFY(QFile::remove(QDir(c.installation.programFolder()).filePath("help.hlp")));
        c.press(c.dlg.Help_btn);
        QCOMPARE(c.ui.messages.size(), 1);
        QVERIFY2(c.ui.messages[0].startsWith(QStringLiteral("Cannot open the help file")),
                 qPrintable(c.ui.messages[0]));
    }
};

// The dialog is made of widgets, so the variant with the full application object is needed. The
// moc file below has to be included because the class with Q_OBJECT is defined in this source
// file; it supplies the meta-object that the macro's wrapper copies.
TESS_TEST_MAIN(TestTimerDialog)
#include "tst_timer_dialog.moc"
