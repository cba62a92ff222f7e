/*
 * Times a piece of work and books it as a time-sheet entry. Start and End run the clock, End fills
 * in the hours rounded to quarters, and then each code found in the store opens the next field:
 * employee, client, file, task, and last hours and rate. m_step holds how far that chain has come,
 * and OK books at its last step alone. m_quiet silences the code fields' handlers while the
 * program itself writes to them. The session record and a store must be in place before the dialog
 * is shown.
 */
#include "TBTimer_dlg_u.h"

#include "TimeEntryRules.h"
#include "Timer_dm_u.h"
#include "data/Installation.h"
#include "engine/Table.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/ModuleString.h"
#include "platform/NativePath.h"
#include "platform/Ui.h"

#include <QAccessible>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPolygon>
#include <QScopedValueRollback>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include <exception>
#include <initializer_list>
#include <optional>
#include <utility>

TTimer_dlg *Timer_dlg = nullptr;

// The three counters hold a result, not a running count: Timer1Timer works all of them out again
// from m_started, and Start and resetDialog set them to zero.
int ClockSeconds = 0;
int ClockMinutes = 0;
int ClockHours = 0;

namespace {

const char Context[] = "Timer_dlg";

QString trText(const char *english)
{
    return platform::tr2(Context, QString::fromLatin1(english));
}

// Replaces each point in the text, so it expects a plain number without thousands separators:
// 1234.50 becomes 1234,50 where the separator is a comma.
QString withDecimalSeparator(QString number)
{
    return number.replace(u'.',
                          platform::Localisation::instance().programFormat().decimalSeparator);
}

// The hand pointing right, normal and greyed, as the 32 x 16 strip the button takes apart.
QIcon searchGlyph()
{
    QImage strip(32, 16, QImage::Format_ARGB32);
    strip.fill(Qt::transparent);
    const QPolygon hand({{1, 6},
                         {5, 6},
                         {7, 4},
                         {14, 4},
                         {15, 5},
                         {14, 6},
                         {9, 6},
                         {9, 7},
                         {10, 8},
                         {9, 9},
                         {9, 10},
                         {8, 11},
                         {8, 12},
                         {7, 13},
                         {2, 13},
                         {1, 12}});
    // Each half gets its own painter, so the shift of 16 pixels starts from zero again and the
    // greyed hand lands in the right half.
    for (int half = 0; half < 2; ++half) {
        QPainter p(&strip);
        p.translate(half * 16, 0);
        const bool greyed = half == 1;
        p.setPen(greyed ? QColor(128, 128, 128) : QColor(Qt::black));
        p.setBrush(greyed ? QColor(192, 192, 192) : QColor(Qt::white));
        p.drawPolygon(hand);
        p.drawLine(5, 9, 9, 9);
        p.drawLine(5, 11, 8, 11);
    }
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(strip.copy(0, 0, 16, 16)), QIcon::Normal);
    // With a picture of its own for the disabled state, the button does not show the grey version
    // Qt would derive.
    icon.addPixmap(QPixmap::fromImage(strip.copy(16, 0, 16, 16)), QIcon::Disabled);
    return icon;
}

// Widens a field to the right until its whole display text shows; the designed width
// assumed a narrower system font.
void fitWidthToText(maskedit::TBrevantMaskEdit *field)
{
    // The style has to be asked with an option filled from this very field, since frame and
    // contents differ between styles and with the field's font and state.
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                       &option, field)
                                         : 0;
    const QRect contents =
        field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    const QMargins margins = field->textMargins();
    // QLineEdit keeps two pixels clear on either side of its text.
    const int chrome = field->width() - contents.width() + margins.left() + margins.right() + 4;
    // Width and contents differ by what is not text. A field 33 wide with contents of 27, no
    // margins and 4 clear pixels has 10 of these; a text of 30 then needs 40, so the field grows
    // by 7. It never shrinks.
    const int needed = field->fontMetrics().horizontalAdvance(field->DisplayText()) + chrome;
    if (needed > field->width())
        field->resize(needed, field->height());
}

void setLabel(QLabel *label, const QString &text)
{
    // The labels are placed by coordinates without a layout, so nothing else would resize them to
    // a longer text.
    label->setText(text);
    label->adjustSize();
}

// What the clock's mask "!00;1;0" shows: right-aligned on two places, '0' as blank.
QString clockText(int value)
{
    // Shows the last two digits: 7 gives "07" and 105 gives "05". The counters themselves are not
    // cut, so End still works with all the hours.
    return QStringLiteral("%1").arg(value % 100, 2, 10, QLatin1Char('0'));
}

// Unloads the library however the call ends; an error the library raised is re-raised
// as the desktop's own once its text has been copied out of the library.
template <typename Call>
void callLookup(platform::LibraryLoader &loader, const char *library, const char *exportName,
                Call call)
{
    // The library may read the tables the store is positioned on.
    platform::Table::releaseCursors();
    // Without a handle nothing is called and the caller's result keeps its initial value, an empty
    // code or 0, which the click handlers take as nothing chosen.
    const platform::LibraryHandle handle = loader.load(QString::fromLatin1(library));
    if (!handle)
        return;
    // Doubles as the sign that the call failed, which is why an exception of an unknown type is
    // given the text "?".
    QString failure;
    if (void *entry = loader.resolve(handle, exportName)) {
        try {
            call(entry);
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        } catch (...) {
            failure = QStringLiteral("?");
        }
    }
    // Comes after the catch blocks have ended, because the exception object may need the library's
    // code until it is destroyed. An export that was not found passes through here too, so the
    // library is not left loaded.
    loader.unload(handle);
    if (!failure.isEmpty())
        throw platform::Error(
            trText("The lookup %1 of %2 stopped on an error: %3")
                .arg(QString::fromLatin1(exportName), QString::fromLatin1(library), failure));
}

} // namespace

// The type itself carries meaning: Start, End and the four search buttons are of it, and
// handlersAct and Set_Fields_State pick them out by it. The four buttons at the bottom are plain
// QPushButtons and so are treated differently.
TBitBtn::TBitBtn(QWidget *parent) : QPushButton(parent)
{
    // Enter presses the focused button, as Space does, rather than the dialog's OK.
    setAutoDefault(true);
}

TTimer_dlg::TTimer_dlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Timer_dlg"));
    setModal(true);
    setFixedSize(395, 281);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    QFont clockFont = font();
    clockFont.setPixelSize(19);
    clockFont.setBold(true);

    auto name = [](QWidget *w, const char *objectName) {
        w->setObjectName(QString::fromLatin1(objectName));
    };
    auto label = [&](const char *objectName, int left, int top) {
        auto *l = new QLabel(this);
        name(l, objectName);
        l->move(left, top);
        return l;
    };
    auto bitBtn = [&](const char *objectName, int left, int top, int width, int height) {
        auto *b = new TBitBtn(this);
        name(b, objectName);
        b->setGeometry(left, top, width, height);
        return b;
    };
    // The clock digits are plain QLineEdits, not mask edits, so the loops over TBrevantMaskEdit
    // that enable, clear or check the entry fields pass them by.
    auto clockField = [&](const char *objectName, int left) {
        auto *e = new QLineEdit(this);
        name(e, objectName);
        e->setGeometry(left, 16, 25, 25);
        e->setFrame(false);
        // Two bold digits in 25 pixels: a narrow face where the system's is wider.
        QFont digits = clockFont;
        digits.setStretch(QFont::Condensed);
        e->setFont(digits);
        e->setTextMargins(0, 0, 0, 0);
        e->setAlignment(Qt::AlignCenter);
        e->setMaxLength(2);
        QPalette palette = e->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        e->setPalette(palette);
        return e;
    };
    // The length limit also steers the focus: once a code field holds that many characters, full
    // lets its change handler move on. The 0 given for the rate counts as no limit.
    auto codeField = [&](const char *objectName, int left, int top, int width, int maxLength) {
        auto *e = new maskedit::TBrevantMaskEdit(this);
        name(e, objectName);
        e->setGeometry(left, top, width, 21);
        e->SetMaxLength(maxLength);
        return e;
    };
    auto button = [&](const char *objectName, int left) {
        auto *b = new QPushButton(this);
        name(b, objectName);
        b->setGeometry(left, 244, 75, 25);
        // Enter presses the focused button; elsewhere it presses OK.
        b->setAutoDefault(true);
        return b;
    };

    Bevel1 = new QFrame(this);
    name(Bevel1, "Bevel1");
    Bevel1->setGeometry(6, 8, 313, 217);
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);

    Start_btn = bitBtn("Start_btn", 16, 16, 75, 25);
    MaskEdit1 = clockField("MaskEdit1", 108);
    Label1 = label("Label1", 136, 16);
    Label1->setFont(clockFont);
    Label1->setText(QStringLiteral(":"));
    Label1->adjustSize();
    MaskEdit2 = clockField("MaskEdit2", 148);
    Label7 = label("Label7", 176, 16);
    Label7->setFont(clockFont);
    Label7->setText(QStringLiteral(":"));
    Label7->adjustSize();
    MaskEdit3 = clockField("MaskEdit3", 188);
    End_btn = bitBtn("End_btn", 224, 16, 75, 25);

    const QIcon glyph = searchGlyph();
    auto searchButton = [&](const char *objectName, int top) {
        TBitBtn *b = bitBtn(objectName, 132, top, 21, 21);
        b->setIcon(glyph);
        b->setIconSize(QSize(16, 16));
        return b;
    };
    Label2 = label("Label2", 16, 72);
    DBEEmployee = codeField("DBEEmployee", 72, 64, 57, 15);
    Employee_Search = searchButton("Employee_Search", 64);
    LblEmployee = label("LblEmployee", 160, 72);
    Label3 = label("Label3", 16, 96);
    DBEClient = codeField("DBEClient", 72, 88, 57, 15);
    Client_Search = searchButton("Client_Search", 88);
    lblClient = label("lblClient", 160, 96);
    File_label = label("File_label", 16, 120);
    DBEFile = codeField("DBEFile", 104, 112, 25, 2);
    File_Search = searchButton("File_Search", 112);
    lblFile = label("lblFile", 160, 120);
    Label4 = label("Label4", 16, 144);
    DBETask = codeField("DBETask", 104, 136, 25, 3);
    Task_Search = searchButton("Task_Search", 136);
    lblTask = label("lblTask", 160, 144);
    Label5 = label("Label5", 16, 168);
    DBERate = codeField("DBERate", 84, 160, 45, 0);
    Label6 = label("Label6", 16, 192);
    DBEHours = codeField("DBEHours", 96, 184, 33, 5);
    // The mask has to be set before the width is fitted, because fitWidthToText measures the
    // display text, which includes the mask's point.
    DBEHours->SetEditMask(QStringLiteral("!99.99;0;0"));
    fitWidthToText(DBEHours);

    OKBtn = button("OKBtn", 7);
    CancelBtn = button("CancelBtn", 87);
    Exit_btn = button("Exit_btn", 166);
    Help_btn = button("Help_btn", 246);
    OKBtn->setDefault(true);
    StatusText = label("StatusText", 8, 227);
    StatusText->resize(380, 15);

    // Each field is named by the label before it, for a screen reader and for Alt keys.
    for (auto [l, field] : {std::pair<QLabel *, QWidget *>{Label2, DBEEmployee},
                            {Label3, DBEClient},
                            {File_label, DBEFile},
                            {Label4, DBETask},
                            {Label5, DBERate},
                            {Label6, DBEHours}})
        l->setBuddy(field);

    // Only refreshes the display once a second; it stays stopped until Start is pressed, and a
    // late tick costs no time since the elapsed time is read from the clock.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    // The code fields follow one another and the search buttons come after them, so Tab leads from
    // code to code without stopping at each button.
    QWidget *const tabOrder[] = {
        OKBtn,         CancelBtn,   Help_btn,    Exit_btn,  Start_btn, MaskEdit1, End_btn,
        DBEEmployee,   DBEClient,   DBEFile,     DBETask,   DBERate,   DBEHours,  Employee_Search,
        Client_Search, File_Search, Task_Search, MaskEdit2, MaskEdit3};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // Connects each signal by way of runHandler, so that an error thrown in a handler reaches
    // platform::guarded and not Qt's event loop. New handlers should be connected the same way.
    auto on = [this](auto *sender, auto signal, void (TTimer_dlg::*handler)()) {
        connect(sender, signal, this, [this, handler] { runHandler(handler); });
    };
    on(Start_btn, &QPushButton::clicked, &TTimer_dlg::Start_btnClick);
    on(End_btn, &QPushButton::clicked, &TTimer_dlg::End_btnClick);
    on(Timer1, &QTimer::timeout, &TTimer_dlg::Timer1Timer);
    using Edit = maskedit::TBrevantMaskEdit;
    // Change handlers look a code up while it is typed, and exit handlers settle it when the field
    // is left. Rate and hours have neither, as they are first looked at when OK is pressed.
    on(DBEEmployee, &Edit::OnChange, &TTimer_dlg::DBEEmployeeChange);
    on(DBEEmployee, &Edit::OnExit, &TTimer_dlg::DBEEmployeeExit);
    on(DBEClient, &Edit::OnChange, &TTimer_dlg::DBEClientChange);
    on(DBEClient, &Edit::OnExit, &TTimer_dlg::DBEClientExit);
    on(DBEFile, &Edit::OnChange, &TTimer_dlg::DBEFileChange);
    on(DBEFile, &Edit::OnExit, &TTimer_dlg::DBEFileExit);
    on(DBETask, &Edit::OnChange, &TTimer_dlg::DBETaskChange);
    on(DBETask, &Edit::OnExit, &TTimer_dlg::DBETaskExit);
    on(Employee_Search, &QPushButton::clicked, &TTimer_dlg::Employee_SearchClick);
    on(Client_Search, &QPushButton::clicked, &TTimer_dlg::Client_SearchClick);
    on(File_Search, &QPushButton::clicked, &TTimer_dlg::File_SearchClick);
    on(Task_Search, &QPushButton::clicked, &TTimer_dlg::Task_SearchClick);
    on(OKBtn, &QPushButton::clicked, &TTimer_dlg::OKBtnClick);
    on(CancelBtn, &QPushButton::clicked, &TTimer_dlg::CancelBtnClick);
    on(Exit_btn, &QPushButton::clicked, &TTimer_dlg::Exit_btnClick);
    on(Help_btn, &QPushButton::clicked, &TTimer_dlg::Help_btnClick);

    {
        // The labels beside the codes start empty, and so does every field.
        const QScopedValueRollback quiet(m_quiet, true);
        // Before anything is timed, just Start and the bottom buttons can be used.
        Set_Fields_State(false);
        End_btn->setEnabled(false);
        showClock();
    }
    // Runs once all the widgets exist, since it writes to nearly all of them, and again at each
    // change of language.
    retranslate();
    connect(&platform::Localisation::instance(), &platform::Localisation::languageChanged, this,
            &TTimer_dlg::retranslate);
}

void TTimer_dlg::retranslate()
{
    // Sets the fixed texts alone, so that codes, found names and the clock of an entry in progress
    // survive a change of language.
    setWindowTitle(trText("Timer"));
    Start_btn->setText(trText("Start"));
    End_btn->setText(trText("End"));
    for (auto [l, text] : {std::pair{Label2, QT_TRANSLATE_NOOP(Context, "Employee")},
                           {Label3, QT_TRANSLATE_NOOP(Context, "Client")},
                           {File_label, QT_TRANSLATE_NOOP(Context, "File")},
                           {Label4, QT_TRANSLATE_NOOP(Context, "Task")},
                           {Label5, QT_TRANSLATE_NOOP(Context, "Rate")},
                           {Label6, QT_TRANSLATE_NOOP(Context, "Time")}})
        setLabel(l, trText(text));
    OKBtn->setText(trText("OK"));
    CancelBtn->setText(trText("Reset"));
    Exit_btn->setText(trText("Exit"));
    Help_btn->setText(trText("Help"));
    // Buttons that show just a glyph and the digits of the clock have no label as a buddy, so
    // their names for a screen reader are given here.
    for (auto [w, text] :
         {std::pair<QWidget *, const char *>{Employee_Search,
                                             QT_TRANSLATE_NOOP(Context, "Look up an employee")},
          {Client_Search, QT_TRANSLATE_NOOP(Context, "Look up a client")},
          {File_Search, QT_TRANSLATE_NOOP(Context, "Look up a file of the client")},
          {Task_Search, QT_TRANSLATE_NOOP(Context, "Look up a task")},
          {MaskEdit1, QT_TRANSLATE_NOOP(Context, "Hours timed")},
          {MaskEdit2, QT_TRANSLATE_NOOP(Context, "Minutes timed")},
          {MaskEdit3, QT_TRANSLATE_NOOP(Context, "Seconds timed")}}) {
        w->setAccessibleName(trText(text));
        w->setToolTip(trText(text));
    }
    // The fields' names come from their labels; a screen reader reads them again.
    for (QWidget *field : std::initializer_list<QWidget *>{DBEEmployee, DBEClient, DBEFile, DBETask,
                                                           DBERate, DBEHours}) {
        QAccessibleEvent renamed(field, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&renamed);
    }
}

void TTimer_dlg::announce(const QString &text)
{
    // An empty text clears the line without raising an alert, which is how Start removes the
    // message of the last booking.
    StatusText->setText(text); // the label tells its new name itself
    if (!text.isEmpty()) {
        QAccessibleEvent alert(StatusText, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

// A name found for a code shows beside it and becomes the field's description, so that the
// screen reader that stays on the field says whose code it is.
void TTimer_dlg::showName(QLabel *label, const QString &name)
{
    setLabel(label, name);
    // A label other than the first three is taken for the task's, so nothing but the four name
    // labels may be passed in.
    QWidget *field = label == LblEmployee ? static_cast<QWidget *>(DBEEmployee)
                     : label == lblClient ? static_cast<QWidget *>(DBEClient)
                     : label == lblFile   ? static_cast<QWidget *>(DBEFile)
                                          : static_cast<QWidget *>(DBETask);
    // Change handlers come through here at each keystroke; an unchanged description is left alone
    // so that the reader is not told the same thing again.
    if (field->accessibleDescription() != name)
        field->setAccessibleDescription(name); // which tells it changed
}

TTimer_dm &TTimer_dlg::store() const
{
    // A store set on this dialog goes before the global one. Callers use the reference without a
    // check, since having neither ends in an error here.
    TTimer_dm *store = m_store ? m_store : Timer_dm;
    if (!store)
        throw platform::Error(trText("The time-sheet store has not been created."));
    return *store;
}

TLinkSection &TTimer_dlg::record() const
{
    if (!m_record)
        throw platform::Error(trText("The time clock has no session record."));
    return *m_record;
}

void TTimer_dlg::runHandler(void (TTimer_dlg::*handler)())
{
    platform::guarded([this, handler] { (this->*handler)(); });
}

void TTimer_dlg::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored; starting afresh then would wipe the entry.
    if (e->spontaneous())
        return;
    if (QScreen *s = screen())
        move(s->availableGeometry().center() - rect().center());
    // Once per showing, not at every activation: coming back from a lookup library's
    // window must not lose the entry in progress.
    runHandler(&TTimer_dlg::FormActivate);
}

void TTimer_dlg::FormActivate()
{
    TLinkSection &link = record();
    // A store that is still open is used as it is. Leaving the dialog closes it, so normally each
    // showing opens it again with the record's current folder and company.
    if (!store().IsOpen()) {
        // Without a company code the record is taken as not filled in, and company and both
        // folders get their defaults together.
        if (!link.CompanyCode) {
            platform::assignModuleString(link.CompanyCode, QStringLiteral("1"));
            platform::assignModuleString(link.DataFolder, QStringLiteral("e:\\tsdesk\\data"));
            platform::assignModuleString(link.ProgramFolder, QStringLiteral("e:\\tsdesk\\bin"));
        }
        // Asked before the store is opened, so no table of an unfinished installation is touched.
        // The return also skips resetDialog, which would enable Start again.
        if (refuseUnfinished(platform::fromModuleString(link.DataFolder)))
            return;
        store().Open(platform::fromModuleString(link.DataFolder),
                     platform::fromModuleString(link.CompanyCode));
    }
    resetDialog();
}

// The next set-up or copy builds an unfinished installation again, and an entry booked in
// it would be lost: the clock says so and closes without opening the time sheets.
bool TTimer_dlg::refuseUnfinished(const QString &dataFolder)
{
    const UnfinishedInstallation state = unfinishedInstallation(dataFolder);
    if (!state.unfinished)
        return false;
    // The dialog stays on screen until the queued reject is carried out, so Start is closed off in
    // the meantime.
    Start_btn->setEnabled(false);
    platform::ui().message(
        state.copiedFrom.isEmpty()
            ? trText("The installation in the data folder %1 is unfinished: its set-up was "
                     "interrupted, and the next set-up builds it again from scratch, so no time "
                     "can be booked in it. Finish it first: tessellan-setup --if-missing "
                     "--data-folder '%1'")
                  .arg(dataFolder)
            : trText("The installation in the data folder %1 is unfinished: a copy into it from "
                     "%2 was interrupted, and the next copy makes it again from scratch, so no "
                     "time can be booked in it. Finish the copy first: tessellan-setup "
                     "--data-folder '%2' --copy-to '%1'")
                  .arg(dataFolder, state.copiedFrom));
    // Closed once the showing that activated it is done.
    QMetaObject::invokeMethod(this, &TTimer_dlg::reject, Qt::QueuedConnection);
    // Tells FormActivate to stop; the dialog is then already on its way to closing.
    return true;
}

void TTimer_dlg::resetDialog()
{
    // Clearing the fields and moving the focus would otherwise set off the change and exit
    // handlers, which search the store and pull the focus back to fields without a valid code.
    const QScopedValueRollback quiet(m_quiet, true);
    // Nothing is being timed in the idle state, so nothing counts on behind the zeros.
    Timer1->stop();
    ClockSeconds = ClockMinutes = ClockHours = 0;
    // Enabled before it is given the focus, because Qt does not let a disabled widget take it.
    Start_btn->setEnabled(true);
    // On Start before the fields close, so that the focus does not pass along each of them.
    Start_btn->setFocus();
    End_btn->setEnabled(false);
    Set_Fields_State(false);
    // Set directly, since Set_Fields_State closes the fields but does not touch the step.
    m_step = NoCode;
    for (maskedit::TBrevantMaskEdit *e : findChildren<maskedit::TBrevantMaskEdit *>())
        e->SetText(QString());
    for (QLabel *l : {LblEmployee, lblClient, lblFile, lblTask})
        showName(l, QString());
    m_employeeRate = 0;
    // Has to follow the clearing of fields, names and rate, as it fills three of them again.
    presetEmployee();
    showClock();
    Start_btn->setFocus();
}

void TTimer_dlg::presetEmployee()
{
    // Fills in the session's employee with name and rate but opens no field: m_step stays at
    // NoCode until End looks the code up again. An unknown employee leaves the field empty.
    const QString code = platform::fromModuleString(record().EmployeeCode);
    if (code.isEmpty() || !store().FindEmployee(code))
        return;
    DBEEmployee->SetText(code);
    showName(LblEmployee, store().Table4Emp_Name->asString());
    m_employeeRate = store().Table4Emp_MR_19C->asFloat();
    showRate(m_employeeRate);
}

void TTimer_dlg::Set_Fields_State(bool State)
{
    // Works by type instead of by name, so a mask edit or TBitBtn added to the dialog later is
    // switched along with the others.
    for (maskedit::TBrevantMaskEdit *e : findChildren<maskedit::TBrevantMaskEdit *>())
        e->setEnabled(State);
    for (TBitBtn *b : findChildren<TBitBtn *>()) {
        if (b != Start_btn && b != End_btn)
            b->setEnabled(State);
    }
}

void TTimer_dlg::openUpTo(Step step)
{
    // Relies on the order of the steps, each including the ones before it. At ClientKnown the
    // client and file fields are open while task, hours and rate are closed. Closed fields keep
    // their text, so a filled field does not prove a valid code; m_step does. The employee's field
    // is left to its callers.
    for (QWidget *w : {static_cast<QWidget *>(DBEClient), static_cast<QWidget *>(Client_Search)})
        w->setEnabled(step >= EmployeeKnown);
    for (QWidget *w : {static_cast<QWidget *>(DBEFile), static_cast<QWidget *>(File_Search)})
        w->setEnabled(step >= ClientKnown);
    for (QWidget *w : {static_cast<QWidget *>(DBETask), static_cast<QWidget *>(Task_Search)})
        w->setEnabled(step >= FileKnown);
    for (QWidget *w : {static_cast<QWidget *>(DBEHours), static_cast<QWidget *>(DBERate)})
        w->setEnabled(step >= TaskKnown);
    m_step = step;
}

void TTimer_dlg::showClock()
{
    MaskEdit1->setText(clockText(ClockHours));
    MaskEdit2->setText(clockText(ClockMinutes));
    MaskEdit3->setText(clockText(ClockSeconds));
}

void TTimer_dlg::showRate(double amount)
{
    // Fixes two decimals and the program's separator, so 85.5 is shown as 85.50 or 85,50.
    DBERate->SetText(withDecimalSeparator(QString::number(amount, 'f', 2)));
}

// ---- the clock ---------------------------------------------------------------------------

void TTimer_dlg::Start_btnClick()
{
    announce(QString());
    ClockSeconds = ClockMinutes = ClockHours = 0;
    m_started = platform::now();
    showClock();
    // End is enabled and focused before Start is disabled; otherwise Qt would hand the focus of
    // the disabled button to some other widget.
    End_btn->setEnabled(true);
    End_btn->setFocus();
    Start_btn->setEnabled(false);
    Timer1->start();
}

void TTimer_dlg::Timer1Timer()
{
    // Counted from the clock rather than from the ticks, which a busy program delays.
    const qint64 elapsed = qMax<qint64>(0, m_started.secsTo(platform::now()));
    // 3725 seconds give 5 seconds, 2 minutes and 1 hour. Hours are not wrapped at 24, and a system
    // clock set back below the start gives zeros, not negative values.
    ClockSeconds = int(elapsed % 60);
    ClockMinutes = int(elapsed / 60 % 60);
    ClockHours = int(elapsed / 3600);
    showClock();
}

void TTimer_dlg::End_btnClick()
{
    if (Timer1->isActive())
        Timer1Timer(); // up to the moment of the click, not the last tick
    Timer1->stop();
    // Seconds are not passed on, so they play no part in the rounding to quarters.
    const double hours = TimeEntryRules::QuarterHours(ClockHours, ClockMinutes);
    // Through the mask, so that what is shown and the places typed over agree.
    const QString value = TimeEntryRules::HoursFieldValue(hours);
    // Hours too many for the field come back as an empty text. The field then stays empty, and OK
    // refuses until the user has typed hours.
    DBEHours->SetText(value);
    if (value.isEmpty())
        platform::ui().message(
            trText("%1 hours do not fit in one entry; type the hours to book (at most %2).")
                .arg(withDecimalSeparator(QString::number(hours, 'f', 2)),
                     withDecimalSeparator(QString::number(TimeEntryRules::MaxHours, 'f', 2))));
    DBEEmployee->setEnabled(true);
    Employee_Search->setEnabled(true);
    // The entry starts at the employee whatever was open before, and each later field has to be
    // earned by a code that is found.
    m_step = NoCode;
    // A preset employee is a known code already: the client field opens with it.
    const QString preset = DBEEmployee->text();
    // Looked up again although resetDialog found it once, because employeeFound reads the store's
    // current employee row and the step has to rise with it.
    if (!preset.isEmpty() && store().FindEmployee(preset))
        employeeFound();
    DBEEmployee->setFocus();
    // Start stays closed until the entry is booked or reset, so a second timing cannot overwrite
    // the hours of this one.
    Start_btn->setEnabled(false);
    End_btn->setEnabled(false);
}

// ---- the code fields ---------------------------------------------------------------------

bool TTimer_dlg::handlersAct(bool exitHandler) const
{
    if (m_quiet)
        return false;
    // During an exit handler this is already the widget the focus went to, not the field being
    // left.
    QWidget *focus = focusWidget();
    // A search button brings its own code and focus, so the handlers hold back while one is
    // focused.
    if (qobject_cast<TBitBtn *>(focus))
        return false;
    // Exit handlers also give way to the bottom buttons; otherwise a wrong code would hold the
    // focus and the user could not reach Reset or Exit.
    return !(exitHandler && qobject_cast<QPushButton *>(focus));
}

bool TTimer_dlg::wentBack(QWidget *from) const
{
    const QList<QWidget *> order{DBEEmployee, DBEClient, DBEFile, DBETask};
    // Compares places in the chain: from file (2) to client (1) is back, from client to file is
    // not. A widget outside the list gives -1 and counts as not going back.
    const qsizetype to = order.indexOf(focusWidget());
    return to >= 0 && to < order.indexOf(from);
}

namespace {

bool full(const maskedit::TBrevantMaskEdit *field)
{
    // The length check comes first, as a limit of 0 would make even an empty field count as full.
    return field->MaxLength() > 0 && field->text().size() >= field->MaxLength();
}

} // namespace

// Bound to the field, so the call is dropped if the field is destroyed before the event loop gets
// to it.
void TTimer_dlg::keepFocus(QWidget *field)
{
    // Queued: the field is still being left while its exit handler runs.
    QTimer::singleShot(0, field, [field] { field->setFocus(); });
}

void TTimer_dlg::employeeFound()
{
    // Reads the store's current row, so it may be called only right after FindEmployee succeeded.
    // The rate is kept in m_employeeRate as well, for tasks that have none.
    showName(LblEmployee, store().Table4Emp_Name->asString());
    m_employeeRate = store().Table4Emp_MR_19C->asFloat();
    showRate(m_employeeRate);
    openUpTo(EmployeeKnown);
}

void TTimer_dlg::DBEEmployeeChange()
{
    if (!handlersAct(false))
        return;
    // Closes everything after the employee before the search, so an edited code can never leave a
    // later step standing from the code before it.
    openUpTo(NoCode);
    const QString code = DBEEmployee->text();
    if (!code.isEmpty() && store().FindEmployee(code)) {
        employeeFound();
        // A shorter code may match on the way to a longer one: move on only when nothing
        // more can be typed, otherwise when the field is left.
        if (full(DBEEmployee))
            DBEClient->setFocus();
    } else {
        showName(LblEmployee, QString());
    }
}

void TTimer_dlg::DBEEmployeeExit()
{
    if (!handlersAct(true))
        return;
    const QString code = DBEEmployee->text();
    // A code settled while typing is not searched again. The second search serves texts for which
    // the change handler did not act.
    if (m_step >= EmployeeKnown || (!code.isEmpty() && store().FindEmployee(code))) {
        if (m_step < EmployeeKnown)
            employeeFound();
        // Where the user has gone to another entry field the focus is left there; in other cases
        // it moves on to the client.
        if (!findChildren<maskedit::TBrevantMaskEdit *>().contains(focusWidget()))
            DBEClient->setFocus();
    } else {
        showName(LblEmployee, QString());
        // No question of going back here, since the employee is the first of the chain.
        keepFocus(DBEEmployee);
    }
}

void TTimer_dlg::DBEClientChange()
{
    if (!handlersAct(false))
        return;
    // Falls back to the employee's step, so changing the client closes file, task, hours and rate
    // but keeps the employee.
    openUpTo(EmployeeKnown);
    const QString code = DBEClient->text();
    if (!code.isEmpty() && store().FindClient(code)) {
        showName(lblClient, store().Table6Cli_name->asString());
        openUpTo(ClientKnown);
        if (full(DBEClient))
            DBEFile->setFocus();
    } else {
        showName(lblClient, QString());
    }
}

void TTimer_dlg::DBEClientExit()
{
    if (!handlersAct(true))
        return;
    const QString code = DBEClient->text();
    if (m_step >= ClientKnown || (!code.isEmpty() && store().FindClient(code))) {
        if (m_step < ClientKnown) {
            showName(lblClient, store().Table6Cli_name->asString());
            openUpTo(ClientKnown);
        }
        if (!findChildren<maskedit::TBrevantMaskEdit *>().contains(focusWidget()))
            DBEFile->setFocus();
    } else if (!wentBack(DBEClient)) {
        // Reached when the code is unknown and the user did not return to the employee: the name
        // is cleared and the focus held. Going back is allowed, as the employee may be what needs
        // correcting.
        showName(lblClient, QString());
        keepFocus(DBEClient);
    }
}

void TTimer_dlg::DBEFileChange()
{
    if (!handlersAct(false))
        return;
    openUpTo(ClientKnown);
    const QString file = DBEFile->text();
    // A file number means something only within its client, so both go into the search. Text of
    // blanks alone is not searched.
    if (!file.trimmed().isEmpty() && store().FindFile(DBEClient->text(), file)) {
        showName(lblFile, store().Table7Tbdos_description->asString());
        openUpTo(FileKnown);
        if (full(DBEFile))
            DBETask->setFocus();
    } else {
        showName(lblFile, QString());
    }
}

void TTimer_dlg::DBEFileExit()
{
    if (!handlersAct(true))
        return;
    const QString file = DBEFile->text();
    if (m_step >= FileKnown ||
        (!file.trimmed().isEmpty() && store().FindFile(DBEClient->text(), file))) {
        // The name and step are set here only if the change handler has not done so already.
        if (m_step < FileKnown) {
            showName(lblFile, store().Table7Tbdos_description->asString());
            openUpTo(FileKnown);
        }
        if (!findChildren<maskedit::TBrevantMaskEdit *>().contains(focusWidget()))
            DBETask->setFocus();
    } else if (!wentBack(DBEFile)) {
        showName(lblFile, QString());
        keepFocus(DBEFile);
    }
}

bool TTimer_dlg::findTask(const QString &text)
{
    // Blank text counts as no task, without asking the store.
    return !text.trimmed().isEmpty() && store().FindTask(text);
}

void TTimer_dlg::taskFound()
{
    // Leaves the rate alone, because a typed task and a picked one settle it by different rules;
    // the callers see to it.
    showName(lblTask, store().Table5Tbtask_desc->asString());
    openUpTo(TaskKnown);
}

void TTimer_dlg::typedTaskRate()
{
    // A task without a rate of its own leaves the employee's, also when a shorter task
    // number matched on the way and showed its rate.
    showRate(TimeEntryRules::TypedTaskRate(store().Table5Tbtask_rate->asFloat(), m_employeeRate));
}

void TTimer_dlg::DBETaskChange()
{
    if (!handlersAct(false))
        return;
    // Employee, client and file stay settled; hours and rate close until the new task is found.
    openUpTo(FileKnown);
    if (findTask(DBETask->text())) {
        taskFound();
        typedTaskRate();
        if (full(DBETask))
            DBEHours->setFocus();
    } else {
        showName(lblTask, QString());
    }
}

void TTimer_dlg::DBETaskExit()
{
    if (!handlersAct(true))
        return;
    // Reaching TaskKnown while typing also settled the rate, so a rate the user has since changed
    // by hand is not overwritten when the focus passes through here again.
    if (m_step >= TaskKnown || findTask(DBETask->text())) {
        if (m_step < TaskKnown) {
            taskFound();
            typedTaskRate();
        }
        if (!findChildren<maskedit::TBrevantMaskEdit *>().contains(focusWidget()))
            DBEHours->setFocus();
    } else if (!wentBack(DBETask)) {
        showName(lblTask, QString());
        keepFocus(DBETask);
    }
}

// ---- the search buttons ------------------------------------------------------------------

QString TTimer_dlg::textLookup(const char *library, const char *exportName)
{
    // The library is given a copy of the session record, taken at this moment, so whatever it
    // needs must be in the record beforehand.
    const TLinkSection link = record();
    tess::CountedString chosen;
    callLookup(m_loader, library, exportName, [&](void *entry) {
        // The cast trusts the export to have this signature, and the compiler cannot check it. The
        // employee, client and task lookups all go through here, so all three exports must share
        // it.
        reinterpret_cast<TPaGetEmployee>(entry)(chosen.receive(), link);
    });
    return platform::fromModuleString(chosen.get());
}

QString TTimer_dlg::GetEmployee()
{
    return textLookup("pagetemp.dll", TESS_EXPORT_GET_EMPLOYEE);
}

QString TTimer_dlg::GetClient()
{
    return textLookup("argetcli.dll", TESS_EXPORT_GET_CLIENT);
}

QString TTimer_dlg::GetTask()
{
    return textLookup("tbgettask.dll", TESS_EXPORT_GET_TASK);
}

int TTimer_dlg::GetFile()
{
    // Copied after File_SearchClick has put the client's code into CallContext, which is how the
    // library learns whose files to offer.
    const TLinkSection link = record();
    int32_t number = 0;
    callLookup(m_loader, "tbgetfile.dll", TESS_EXPORT_GET_FILE,
               [&](void *entry) { number = reinterpret_cast<TTbGetDoss>(entry)(link); });
    return number;
}

void TTimer_dlg::Employee_SearchClick()
{
    // An empty answer leaves the entry as it was, with its code, name and step.
    const QString code = GetEmployee();
    if (code.isEmpty())
        return;
    {
        // The text is set without waking DBEEmployeeChange, since the search and the step are
        // dealt with below. The block ends before the focus moves, so the handlers act normally
        // from then on.
        const QScopedValueRollback quiet(m_quiet, true);
        DBEEmployee->SetText(code);
        openUpTo(NoCode);
    }
    // A code the table lacks counts as one typed that matches nothing.
    if (store().FindEmployee(code)) {
        employeeFound();
        DBEClient->setFocus();
    } else {
        showName(LblEmployee, QString());
        DBEEmployee->setFocus();
    }
}

void TTimer_dlg::Client_SearchClick()
{
    const QString code = GetClient();
    if (code.isEmpty())
        return;
    {
        const QScopedValueRollback quiet(m_quiet, true);
        DBEClient->SetText(code);
        // The picked client replaces the old one, so steps beyond the employee are withdrawn even
        // if the new code is then not found.
        openUpTo(EmployeeKnown);
    }
    if (store().FindClient(code)) {
        showName(lblClient, store().Table6Cli_name->asString());
        openUpTo(ClientKnown);
        DBEFile->setFocus();
    } else {
        showName(lblClient, QString());
        DBEClient->setFocus();
    }
}

void TTimer_dlg::File_SearchClick()
{
    int number = 0;
    // Set for this one call and cleared on both ways out, so a later lookup does not see a client
    // that no longer applies.
    platform::assignModuleString(record().CallContext, DBEClient->text());
    try {
        number = GetFile();
    } catch (...) {
        platform::clearModuleString(record().CallContext);
        // Passed on unchanged after the clean-up, so that runHandler still deals with the error.
        throw;
    }
    platform::clearModuleString(record().CallContext);
    // 0 means no file was chosen; the entry is left as it was.
    if (number == 0)
        return;
    {
        const QScopedValueRollback quiet(m_quiet, true);
        DBEFile->SetText(QString::number(number));
        openUpTo(ClientKnown);
    }
    // Searches with the field's own text instead of the returned number, so what is looked up is
    // what the user sees and what OK will book.
    if (store().FindFile(DBEClient->text(), DBEFile->text())) {
        showName(lblFile, store().Table7Tbdos_description->asString());
        openUpTo(FileKnown);
        DBETask->setFocus();
    } else {
        showName(lblFile, QString());
        DBEFile->setFocus();
    }
}

void TTimer_dlg::Task_SearchClick()
{
    const QString code = GetTask();
    if (code.isEmpty())
        return;
    {
        const QScopedValueRollback quiet(m_quiet, true);
        DBETask->SetText(code);
        openUpTo(FileKnown);
    }
    bool isNumber = false;
    const int task = DBETask->text().toInt(&isNumber);
    // A picked text that is no number is looked up as task 0. When nothing matches, the step stays
    // at FileKnown, and hours and rate remain closed.
    if (!store().FindTask(isNumber ? task : 0)) {
        showName(lblTask, QString());
        DBETask->setFocus();
        return;
    }
    taskFound();
    DBEHours->setFocus();
    // A picked task follows its type and rate type as well as its rate. Without a value the rate
    // on screen stays, unlike after typing, where typedTaskRate always writes one.
    if (const std::optional<double> rate = TimeEntryRules::PickedTaskRate(
            store().Table5Tbtask_type->asInteger(), store().Table5Tbtask_rate_type->asInteger(),
            store().Table5Tbtask_rate->asFloat(), m_employeeRate))
        showRate(*rate);
}

// ---- the buttons at the bottom -----------------------------------------------------------

void TTimer_dlg::OKBtnClick()
{
    // Silent refusal: a field left empty, or a code that was changed and not found again.
    for (maskedit::TBrevantMaskEdit *e : findChildren<maskedit::TBrevantMaskEdit *>()) {
        // Covers all six entry fields, including hours that End left empty because they did not
        // fit.
        if (e->Text().isEmpty())
            return;
    }
    // Filled fields are not enough: after a change of client the old file and task are still in
    // their closed fields, and this alone keeps them from being booked.
    if (m_step != TaskKnown)
        return;
    // OK by Enter or a shortcut leaves the hours field without its exit.
    DBEHours->AlignTypedSegment();
    // The hours as shown; the mask's point is a plain literal, the store reads the
    // program's decimal separator.
    const QString hours = TimeEntryRules::HoursFromDisplay(
        DBEHours->DisplayText(),
        platform::Localisation::instance().programFormat().decimalSeparator);
    // Refused without an error (a blank employee) or booked, the dialog starts afresh; an
    // error leaves the entry on screen for the user to correct.
    const QString employee = DBEEmployee->text().trimmed();
    // The mask's point is always '.', whatever the program's separator.
    const double shownHours = DBEHours->DisplayText().toDouble();
    // Employee and hours for the message were read above because resetDialog empties the fields
    // before the message is made.
    bool booked = false;
    try {
        booked = store().RecordEntry(DBEEmployee->text(), DBEClient->text(), DBEFile->text(),
                                     DBETask->text(), hours, DBERate->text());
    } catch (const platform::EngineError &e) {
        // After a lost connection the user must know whether to type the entry again.
        switch (store().lastCommit()) {
        // Both throws leave before resetDialog, so the entry stays on screen, and the added line
        // tells the user whether it still has to be booked.
        case platform::CommitOutcome::NotCommitted:
            throw platform::EngineError(e.message() + u'\n' + trText("The entry was not booked."));
        case platform::CommitOutcome::Unknown:
            throw platform::EngineError(
                e.message() + u'\n' +
                trText("Whether the entry was booked cannot be told: look at the employee's "
                       "time sheet before typing it again."));
        // With any other outcome the engine's own message goes out without an added line.
        default:
            throw;
        }
    }
    resetDialog();
    // Announced after the reset; the line then stays until the next Start, since resetDialog does
    // not clear it.
    if (booked)
        announce(trText("Booked %1 h for %2")
                     .arg(withDecimalSeparator(QString::number(shownHours, 'f', 2)), employee));
}

void TTimer_dlg::CancelBtnClick()
{
    // Pressed while the clock runs, it also stops the timer and drops the time measured so far.
    resetDialog();
}

void TTimer_dlg::Exit_btnClick()
{
    // The store is closed before the dialog goes, so FormActivate finds it closed and opens it
    // again at the next showing.
    store().Close();
    // The base class is named on purpose: this dialog's own reject leads back to Exit_btnClick and
    // would never end.
    QDialog::reject();
}

void TTimer_dlg::reject()
{
    // Escape and the window's close box leave through Exit too, so the next showing opens
    // the store on the company current then.
    runHandler(&TTimer_dlg::Exit_btnClick);
}

void TTimer_dlg::Help_btnClick()
{
    // The file name comes from the current language, so help follows the language chosen at the
    // moment of the click.
    const QString file =
        platform::joinFolder(platform::fromModuleString(record().ProgramFolder),
                             platform::Localisation::instance().current().helpFile);
    platform::ui().showHelpTopic(platform::nativePath(file), HelpContext);
}
