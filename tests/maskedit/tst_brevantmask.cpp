/*
 * Drives the masked edit field through real key, mouse, clipboard and focus events and compares
 * the text it shows, the value it reads back, its caret, selection and colours with literal
 * expectations. Most tests build a small window with a plain edit on either side of the field,
 * show it, tab into the field, act, and tab out again, since leaving is what triggers the check of
 * the typed text. A failed check surfaces as a message, which a recording user interface collects
 * in a list, so the tests count messages instead of facing a dialog. That recorder is installed
 * before each test row and withdrawn after it, together with any language change.
 */
#include "TestMain.h"
#include "maskedit/BrevantMask.h"
#include "platform/Localisation.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using maskedit::EDBEditError;
using maskedit::TBrevantCustomMaskEdit;
using maskedit::TBrevantMaskEdit;

namespace {

// Stands in for the user interface, so that a failed check leaves a line in messages and returns
// at once instead of waiting for someone to close a box. The dialog and file name calls answer as
// if the user had cancelled.
class RecordingUi final : public platform::Ui
{
public:
    void message(const QString &text) override { messages << text; }
    int execDialog(QDialog &) override { return QDialog::Rejected; }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QStringList messages;
};

// The Base colour the field must have while it is being edited; focusColours and
// failedCheckKeepsFocus compare against it.
const QColor FocusColor(184, 208, 208);

// Reads the Active group explicitly, so the answer does not depend on whether the window happens
// to be active when the colour is asked for.
QColor background(const QWidget *w)
{
    return w->palette().color(QPalette::Active, QPalette::Base);
}

// The colour the application's palette gives this kind of widget, independent of any palette set
// on the widget itself. It is what background() must return to once the field is left.
QColor windowColor(const QWidget *w)
{
    return QApplication::palette(w).color(QPalette::Active, QPalette::Base);
}

// A window with a plain edit before and after the field, so that Tab enters and leaves it.
struct Form
{
    // The order of creation matters: Qt's default tab order follows it, so Tab goes from first to
    // field to last. The three edits are children of window and are destroyed with it; the
    // pointers own nothing.
    explicit Form(const QString &mask)
    {
        auto *layout = new QVBoxLayout(&window);
        first = new QLineEdit(&window);
        field = new TBrevantMaskEdit(&window);
        last = new QLineEdit(&window);
        layout->addWidget(first);
        layout->addWidget(field);
        layout->addWidget(last);
        field->SetEditMask(mask);
    }
    // Must succeed before any key is sent, because focus changes need an active window; hence the
    // callers' QVERIFY. Focus is put on first so that the field is not entered yet and tabInto()
    // produces a genuine entry by Tab.
    [[nodiscard]] bool show()
    {
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window))
            return false;
        first->setFocus(Qt::OtherFocusReason);
        return first->hasFocus();
    }
    void tabInto() { QTest::keyClick(first, Qt::Key_Tab); }
    void tabOut() { QTest::keyClick(field, Qt::Key_Tab); }

    QWidget window;
    QLineEdit *first = nullptr;
    TBrevantMaskEdit *field = nullptr;
    QLineEdit *last = nullptr;
};

} // namespace

// Qt Test runs each private slot as a test, once per row of the slot of the same name ending in
// _data, and calls init() and cleanup() around every row. Rows therefore share nothing except m_ui
// and the process-wide localisation, which those two put back.
class TestBrevantMask : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Cleared for every row, so the message counts in the tests start from zero.
        m_ui.messages.clear();
        platform::setUi(&m_ui);
    }
    void cleanup()
    {
        platform::setUi(nullptr);
        // errorMessage() switches the language of a shared instance; without the reset, later
        // tests would run in whichever language it chose last.
        platform::Localisation::instance().reset();
    }

    void typing_data();
    void typing();
    void paste();
    void digitsAlignAgainstPoint_data();
    void digitsAlignAgainstPoint();
    void deleteKeys_data();
    void deleteKeys();
    void escapeRevertsThenCancels_data();
    void escapeRevertsThenCancels();
    void optionalOnlyNeverRaises_data();
    void optionalOnlyNeverRaises();
    void failedCheckKeepsFocus_data();
    void failedCheckKeepsFocus();
    void errorMessage_data();
    void errorMessage();
    void validateHandler_data();
    void validateHandler();
    void focusColours_data();
    void focusColours();
    void mouseSelectsCharacter_data();
    void mouseSelectsCharacter();
    void textValue_data();
    void textValue();
    void changeMask();

private:
    RecordingUi m_ui;
};

// The caret column is an index into the displayed text, literals included, while value is what
// Text() returns. When literals are not saved, blanks at the open end of the value are dropped:
// leading ones for a mask starting with '!', trailing ones otherwise.
void TestBrevantMask::typing_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("caret");
    const QString amount = QStringLiteral("!99.99;0;0");
    // The digit goes into the first slot and stays there while typing goes on, so one keystroke
    // shows 10.00. It moves against the point only at a full stop, at Enter or on leaving, as
    // digitsAlignAgainstPoint() checks.
    QTest::newRow("amount: 1") << amount << "1"
                               << "10.00"
                               << "1   " << 1;
    // Filling from the right, the full stop also moves what was typed against it.
    QTest::newRow("amount: full stop jumps the literal") << amount << "1."
                                                         << "01.00"
                                                         << "1  " << 3;
    // The blank is '0', so the zeros of 01.50 read back as spaces.
    QTest::newRow("amount: 1.5") << amount << "1.5"
                                 << "01.50"
                                 << "15 " << 4;
    QTest::newRow("amount: 12.5") << amount << "12.5"
                                  << "12.50"
                                  << "125 " << 4;
    QTest::newRow("amount: .5") << amount << ".5"
                                << "00.50"
                                << "5 " << 4;
    // Four digits fill the four slots and the cursor steps over the point unaided. The slots hold
    // 0, 1, 5, 0; both zeros count as blanks, the leading one is dropped and the last reads as a
    // space, which gives "15 ".
    QTest::newRow("amount: digits only") << amount << "0150"
                                         << "01.50"
                                         << "15 " << 5;
    // Without '!' the full stop only moves the cursor to index 3. The 1 stays in the tens, the 5
    // lands after the point, and the value keeps the inner blank as a space: "1 5".
    QTest::newRow("left-filled mask keeps the digits where typed") << "99.99;0;0"
                                                                   << "1.5"
                                                                   << "10.50"
                                                                   << "1 5" << 4;
    QTest::newRow("case conversion") << ">LL<ll;0;*"
                                     << "abCD"
                                     << "ABcd"
                                     << "ABcd" << 4;
    // The x fits no digit slot, so it is ignored and the cursor stays at 0 for the 1 that follows.
    // This mask names no blank character, and the unfilled slot shows as a space.
    QTest::newRow("refused character") << "00;0"
                                       << "x1"
                                       << "1 "
                                       << "1" << 1;
    // The third 5 fills index 3 and the cursor jumps over ')' to 5; the 3 fills index 7 and the
    // cursor jumps over '-' to 9. Literals are saved here, so the value keeps them, with spaces
    // for the blanks.
    QTest::newRow("cursor skips literals") << "(999)000-0000;1;_"
                                           << "555123"
                                           << "(555)123-____"
                                           << "(555)123-    " << 9;
}

void TestBrevantMask::typing()
{
    QFETCH(QString, mask);
    QFETCH(QString, keys);
    QFETCH(QString, display);
    QFETCH(QString, value);
    QFETCH(int, caret);
    Form form(mask);
    QVERIFY(form.show());
    form.tabInto();
    QVERIFY(form.field->hasFocus());
    QCOMPARE(form.field->selectedText(), form.field->DisplayText()); // entering by Tab
    QTest::keyClicks(form.field, keys);
    QCOMPARE(form.field->DisplayText(), display);
    QCOMPARE(form.field->Text(), value);
    QCOMPARE(form.field->CaretPos(), caret);
    // The character under the cursor is shown selected.
    QCOMPARE(form.field->cursorPosition(), caret);
    // At the end of the text the caret equals the length, as in the row with four letters and
    // caret 4; mid() then gives an empty string, so nothing may be selected.
    QCOMPARE(form.field->selectedText(), display.mid(caret, 1));
}

// Pasted text has to end up as the same keys would leave it: the full stop in 12.5 finds the
// literal, and display and caret match the typed row for 12.5.
void TestBrevantMask::paste()
{
    Form form(QStringLiteral("!99.99;0;0"));
    QVERIFY(form.show());
    form.tabInto();
    QGuiApplication::clipboard()->setText(QStringLiteral("12.5"));
    QTest::keyClick(form.field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form.field->DisplayText(), QStringLiteral("12.50"));
    QCOMPARE(form.field->CaretPos(), 4);
    QCOMPARE(form.field->selectedText(), QStringLiteral("0"));
    // A paste is an edit: Escape takes it back.
    QVERIFY(form.field->isModified());
    QTest::keyClick(form.field, Qt::Key_Escape);
    QCOMPARE(form.field->DisplayText(), QStringLiteral("00.00"));
}

void TestBrevantMask::digitsAlignAgainstPoint_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("display");
    const struct
    {
        const char *input;
        const char *display;
    } cases[] = {{"1", "01.00"},    {"1.5", "01.50"},  {".5", "00.50"},  {"12", "12.00"},
                 {"1.25", "01.25"}, {"0150", "01.50"}, {"12.5", "12.50"}};
    for (const auto &c : cases) {
        for (const bool pasted : {false, true}) {
            for (const bool byEnter : {false, true}) {
                const QByteArray name = QByteArray(c.input) + (pasted ? " pasted" : " typed") +
                                        (byEnter ? ", Enter" : ", Tab");
                QTest::newRow(name.constData()) << QString::fromLatin1(c.input) << pasted << byEnter
                                                << QString::fromLatin1(c.display);
            }
        }
    }
}

// Digits without a point read the same whether typed or pasted, once the field is left or
// Enter pressed: against the point, never as tens.
void TestBrevantMask::digitsAlignAgainstPoint()
{
    QFETCH(QString, input);
    QFETCH(bool, pasted);
    QFETCH(bool, byEnter);
    QFETCH(QString, display);
    Form form(QStringLiteral("!99.99;0;0"));
    QVERIFY(form.show());
    form.tabInto();
    if (pasted) {
        QGuiApplication::clipboard()->setText(input);
        QTest::keyClick(form.field, Qt::Key_V, Qt::ControlModifier);
    } else {
        QTest::keyClicks(form.field, input);
    }
    if (byEnter) {
        QTest::keyClick(form.field, Qt::Key_Return);
        // Enter runs the check and aligns the digits without leaving the field.
        QVERIFY(form.field->hasFocus());
    } else {
        form.tabOut();
        QVERIFY(form.last->hasFocus());
    }
    QCOMPARE(form.field->DisplayText(), display);
    QVERIFY(m_ui.messages.isEmpty());
    // Coming back without typing leaves the value alone.
    form.field->setFocus(Qt::MouseFocusReason);
    // After Enter the field still had focus, so this is the first time it is left; after Tab it is
    // the second. Either way digits already aligned must not shift again.
    form.tabOut();
    QCOMPARE(form.field->DisplayText(), display);
}

// Each row sets a value, puts the cursor at a display index and presses one key. Deleting turns a
// slot back into the mask's blank and does not close up the digits after it.
void TestBrevantMask::deleteKeys_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("caret");
    const QString amount = QStringLiteral("!99.99;0;0");
    const QString phone = QStringLiteral("(999)000-0000;1;_");
    QTest::newRow("backspace at the first slot")
        << amount << "1250" << 0 << int(Qt::Key_Backspace) << "12.50" << 0;
    // Index 3 is the slot after the point. Backspace steps over the point to index 1 and blanks
    // the 2; the blank is '0', so 12.50 becomes 10.50.
    QTest::newRow("backspace after a literal")
        << amount << "1250" << 3 << int(Qt::Key_Backspace) << "10.50" << 1;
    QTest::newRow("backspace at the first slot after '('")
        << phone << "(555)123-4567" << 1 << int(Qt::Key_Backspace) << "(555)123-4567" << 1;
    // From index 5 the cursor crosses ')' and blanks the slot at index 3.
    QTest::newRow("backspace after ')'")
        << phone << "(555)123-4567" << 5 << int(Qt::Key_Backspace) << "(55_)123-4567" << 3;
    QTest::newRow("delete") << phone << "(555)123-4567" << 1 << int(Qt::Key_Delete)
                            << "(_55)123-4567" << 1;
    // The point jumps the literal; filling from the right, what lies before the cursor in
    // the segment moves against it.
    QTest::newRow("point at the first slot keeps the digits")
        << amount << "1250" << 0 << int(Qt::Key_Period) << "12.50" << 3;
    // Only the 1 lies before the cursor, so it moves to the units and replaces the 2, which is
    // lost: 12.50 becomes 01.50. In the row above nothing lies before the cursor, so both digits
    // stay.
    QTest::newRow("point after one place moves it right")
        << amount << "1250" << 1 << int(Qt::Key_Period) << "01.50" << 3;
}

void TestBrevantMask::deleteKeys()
{
    QFETCH(QString, mask);
    QFETCH(QString, value);
    QFETCH(int, cursor);
    QFETCH(int, key);
    QFETCH(QString, display);
    QFETCH(int, caret);
    Form form(mask);
    QVERIFY(form.show());
    form.field->SetText(value);
    form.tabInto();
    // Has to follow tabInto(), because entering by Tab selects the whole text and would undo a
    // cursor set earlier.
    form.field->ShowCursorAt(cursor);
    QTest::keyClick(form.field, Qt::Key(key));
    QCOMPARE(form.field->DisplayText(), display);
    QCOMPARE(form.field->CaretPos(), caret);
    QCOMPARE(form.field->selectedText(), display.mid(caret, 1));
}

// Escape can close a dialog in two ways: QDialog rejects on a key that reaches it unhandled, or a
// button's shortcut takes the key. The field has to come before both while it holds an edit.
void TestBrevantMask::escapeRevertsThenCancels_data()
{
    QTest::addColumn<bool>("cancelShortcut");
    QTest::newRow("dialog's own Escape") << false;
    QTest::newRow("cancel button with an Escape shortcut") << true;
}

void TestBrevantMask::escapeRevertsThenCancels()
{
    QFETCH(bool, cancelShortcut);
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *field = new TBrevantMaskEdit(&dialog);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), &dialog);
    layout->addWidget(field);
    layout->addWidget(cancel);
    cancel->setAutoDefault(false);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (cancelShortcut)
        cancel->setShortcut(Qt::Key_Escape);
    field->SetEditMask(QStringLiteral("!99.99;0;0"));
    QSignalSpy rejected(&dialog, &QDialog::rejected);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QVERIFY(field->hasFocus()); // the dialog's first control, entered on showing

    // The field is modified now, so the first Escape belongs to it: the text goes back to what it
    // was on entry and the dialog stays open.
    QTest::keyClicks(field, QStringLiteral("37"));
    QCOMPARE(field->DisplayText(), QStringLiteral("37.00"));
    QTest::keyClick(field, Qt::Key_Escape);
    QCOMPARE(field->DisplayText(), QStringLiteral("00.00"));
    QVERIFY(!field->isModified());
    QCOMPARE(rejected.count(), 0);

    // Nothing is left to revert, so the field has to let this Escape through to the dialog or the
    // button.
    QTest::keyClick(field, Qt::Key_Escape);
    QTRY_COMPARE(rejected.count(), 1); // a shortcut clicks the button after a short delay
}

// Both masks consist of optional slots only, and the keys fill just one of them, so the text is
// incomplete yet acceptable.
void TestBrevantMask::optionalOnlyNeverRaises_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("keys");
    QTest::newRow("amount") << "!99.99;0;0"
                            << "1";
    QTest::newRow("letters") << "aaa;0;_"
                             << "x";
}

void TestBrevantMask::optionalOnlyNeverRaises()
{
    QFETCH(QString, mask);
    QFETCH(QString, keys);
    Form form(mask);
    QVERIFY(form.show());
    form.tabInto();
    QTest::keyClicks(form.field, keys);
    // Guards the test itself: leaving an unmodified field would prove nothing about the check.
    QVERIFY(form.field->isModified());
    form.tabOut();
    QVERIFY(m_ui.messages.isEmpty());
    QVERIFY(form.last->hasFocus());
}

void TestBrevantMask::failedCheckKeepsFocus_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("leaving by Tab") << int(Qt::Key_Tab);
    QTest::newRow("Enter") << int(Qt::Key_Return);
}

// Follows one failed check and the recovery from it. The mask needs two digits and gets one, so
// Tab or Enter must give a single message and leave the user in the field, at the gap, as if the
// visit had not been interrupted.
void TestBrevantMask::failedCheckKeepsFocus()
{
    QFETCH(int, key);
    Form form(QStringLiteral("00;0"));
    QVERIFY(form.show());
    QSignalSpy exits(form.field, &TBrevantCustomMaskEdit::OnExit);
    QSignalSpy enters(form.field, &TBrevantCustomMaskEdit::OnEnter);
    form.tabInto();
    QTest::keyClicks(form.field, QStringLiteral("1"));
    QTest::keyClick(form.field, Qt::Key(key));

    QCOMPARE(m_ui.messages.size(), 1);
    QVERIFY(form.field->hasFocus());
    QCOMPARE(form.field->CaretPos(), 1); // the first unfilled slot
    QCOMPARE(form.field->selectedText(), QStringLiteral(" "));
    // A refused exit is not reported as one, so code listening to OnExit does not act on a value
    // that failed the check.
    QCOMPARE(exits.count(), 0);
    QCOMPARE(enters.count(), 1); // forced back without a second entry
    QCOMPARE(background(form.field), FocusColor);
    // The flag may be set only while focus is being forced back; left standing, it would make the
    // next real entry look like a forced one.
    QVERIFY(!(form.field->MaskState() & maskedit::stReEntering));
    // Still the text from the first entry, not the half-filled "1 ", so Escape could still take
    // the whole edit back.
    QCOMPARE(form.field->OldValue(), QStringLiteral("  "));

    // The cursor was left on the gap, so the 2 completes the value to 12 and the field can be left
    // without a second message.
    QTest::keyClicks(form.field, QStringLiteral("2"));
    form.tabOut();
    QCOMPARE(m_ui.messages.size(), 1);
    QVERIFY(form.last->hasFocus());
    QCOMPARE(exits.count(), 1);
    QCOMPARE(form.field->DisplayText(), QStringLiteral("12"));

    // The next entry starts afresh: OldValue and the focus colour follow it.
    form.first->setFocus(Qt::OtherFocusReason);
    form.tabInto();
    QCOMPARE(enters.count(), 2);
    QCOMPARE(form.field->OldValue(), QStringLiteral("12"));
    QCOMPARE(background(form.field), FocusColor);
}

void TestBrevantMask::errorMessage_data()
{
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("message");
    QTest::newRow("English") << platform::Localisation::English
                             << "Invalid value for the input mask \"00;0\". Fill in every required "
                                "position, or press Esc to abandon your changes.";
    // The literal is split after \xa0 and \x89 because a hex escape takes in every hex digit that
    // follows it: the 0 of the mask and the c of "chap" would otherwise become part of the escape.
    QTest::newRow("French") << platform::Localisation::French
                            << QString::fromUtf8(
                                   "Valeur non valide pour le masque de saisie \xc2\xab\xc2\xa0"
                                   "00;0\xc2\xa0\xc2\xbb. Remplissez toutes les positions "
                                   "obligatoires ou appuyez sur \xc3\x89"
                                   "chap pour abandonner "
                                   "vos modifications.");
}

void TestBrevantMask::errorMessage()
{
    QFETCH(int, language);
    QFETCH(QString, message);
    QVERIFY(platform::Localisation::instance().setCurrent(language));
    TBrevantMaskEdit field;
    field.SetEditMask(QStringLiteral("00;0"));
    // The field is never shown, so the keys are sent straight to it, and selectAll() sets up the
    // selection that entering by Tab would have made.
    field.setFocus();
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("1"));
    QVERIFY(field.isModified());
    try {
        // Called directly, the check throws to its caller, which lets the test read the exact
        // text. The message quotes the mask as it was set, with the part after the semicolon.
        field.CheckEdit();
        QFAIL("CheckEdit passed with an unfilled required slot");
    } catch (const EDBEditError &e) {
        QCOMPARE(e.message(), message);
    }
}

// checkedValid is what the field's own check found and hands to the handler; decision is what the
// handler answers. The two differ in every row, so a field that ignored the answer would fail all
// of them.
void TestBrevantMask::validateHandler_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("newValue"); // empty: leave the value alone
    QTest::addColumn<bool>("decision");
    QTest::addColumn<QString>("display");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("checkedValid");
    QTest::newRow("overrules a failed check") << "1"
                                              << "" << true << "1 " << false << false;
    QTest::newRow("rewrites the value") << "1"
                                        << "42" << true << "42" << false << false;
    QTest::newRow("refuses a filled value") << "12"
                                            << "" << false << "12" << true << true;
}

void TestBrevantMask::validateHandler()
{
    QFETCH(QString, keys);
    QFETCH(QString, newValue);
    QFETCH(bool, decision);
    QFETCH(QString, display);
    QFETCH(bool, refused);
    QFETCH(bool, checkedValid);
    Form form(QStringLiteral("00;0"));
    int calls = 0;
    bool validOnTheWayIn = false;
    // The handler gets the value and the verdict by reference and may change both. If the sender
    // comparison fails, it returns from the lambda only, before calls is incremented, so the count
    // checked below is wrong as well.
    form.field->OnValidate = [&](TBrevantCustomMaskEdit *sender, QString &value, bool &valid) {
        QCOMPARE(sender, form.field);
        ++calls;
        validOnTheWayIn = valid;
        if (!newValue.isEmpty())
            value = newValue;
        valid = decision;
    };
    QVERIFY(form.show());
    form.tabInto();
    QTest::keyClicks(form.field, keys);
    form.tabOut();
    // One attempt to leave asks the handler once, also when its refusal sends the focus back to
    // the field.
    QCOMPARE(calls, 1);
    QCOMPARE(validOnTheWayIn, checkedValid);
    QCOMPARE(form.field->DisplayText(), display);
    QCOMPARE(m_ui.messages.size(), refused ? 1 : 0);
    QCOMPARE(form.field->hasFocus(), refused);
    if (refused)
        QCOMPARE(form.field->CaretPos(), 0); // no unfilled slot: the first editable place
}

// The focus colour must not depend on a mask: a field without one goes through the same entry and
// exit.
void TestBrevantMask::focusColours_data()
{
    QTest::addColumn<QString>("mask");
    QTest::newRow("unmasked") << QString();
    QTest::newRow("masked") << QStringLiteral("00;0");
}

void TestBrevantMask::focusColours()
{
    QFETCH(QString, mask);
    Form form(mask);
    QVERIFY(form.show());
    QVERIFY(background(form.field) != FocusColor);
    form.tabInto();
    QCOMPARE(background(form.field), FocusColor);
    form.tabOut();
    QVERIFY(form.last->hasFocus());
    QCOMPARE(background(form.field), windowColor(form.field));
}

void TestBrevantMask::mouseSelectsCharacter_data()
{
    QTest::addColumn<bool>("drag");
    QTest::newRow("click") << false;
    QTest::newRow("drag to the right") << true;
}

// A click selects the one character under the caret, so the caret is at the start of the
// selection. A drag to the right selects a range and leaves the caret at its end, where the button
// was released.
void TestBrevantMask::mouseSelectsCharacter()
{
    QFETCH(bool, drag);
    Form form(QStringLiteral("(999)000-0000;1;_"));
    QVERIFY(form.show());
    form.field->SetText(QStringLiteral("(555)123-4567"));
    // The points are fractions of the field's width, so they hold whatever size the layout gives
    // it; the drag covers half the field, enough to span more than one character.
    const QPoint from(form.field->width() / 4, form.field->height() / 2);
    const QPoint to(form.field->width() * 3 / 4, form.field->height() / 2);
    QTest::mousePress(form.field, Qt::LeftButton, {}, from);
    QCOMPARE(form.field->MouseDownX(), from.x());
    if (drag)
        QTest::mouseMove(form.field, to);
    QTest::mouseRelease(form.field, Qt::LeftButton, {}, drag ? to : from);
    if (drag) {
        QVERIFY(form.field->selectionLength() > 1);
        QCOMPARE(form.field->CaretPos(), form.field->selectionEnd());
    } else {
        QCOMPARE(form.field->selectionLength(), 1);
        QCOMPARE(form.field->CaretPos(), form.field->selectionStart());
    }
}

// Writes a value from code and reads it back, without focus or a window. What is read can differ
// from what was written, since blanks come back as spaces or are dropped.
void TestBrevantMask::textValue_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("read");
    // The literals in the written text mark where each group ends, so a short group is padded in
    // its own place: (5)12-3 fills one, two and one slots of the three groups.
    QTest::newRow("saves literals") << "(999)000-0000;1;_"
                                    << "(5)12-3"
                                    << "(5__)12_-3___"
                                    << "(5  )12 -3   ";
    QTest::newRow("without literals, blank 0") << "!99.99;0;0"
                                               << "1250"
                                               << "12.50"
                                               << "125 ";
    // All four slots are blank, and with '!' leading blanks are dropped, so the value is empty
    // rather than four spaces.
    QTest::newRow("empty amount") << "!99.99;0;0"
                                  << ""
                                  << "00.00"
                                  << "";
    QTest::newRow("unmasked") << ""
                              << "abc"
                              << "abc"
                              << "abc";
}

void TestBrevantMask::textValue()
{
    QFETCH(QString, mask);
    QFETCH(QString, written);
    QFETCH(QString, display);
    QFETCH(QString, read);
    TBrevantMaskEdit field;
    field.SetEditMask(mask);
    field.SetText(written);
    QCOMPARE(field.DisplayText(), display);
    QCOMPARE(field.Text(), read);
    // Assigning a text also moves the point Escape reverts to and leaves the field unmodified, so
    // a value loaded by code does not count as the user's edit.
    QCOMPARE(field.OldValue(), display); // set by the program
    QVERIFY(!field.isModified());
}

// Runs one field through several masks in turn, so each step depends on the state the previous one
// left.
void TestBrevantMask::changeMask()
{
    TBrevantMaskEdit field;
    field.SetMaxLength(2);
    field.SetEditMask(QStringLiteral("00/00/00;0;_"));
    QCOMPARE(field.MaxLength(), 8); // the old limit neither cuts nor stays
    field.SetText(QStringLiteral("1231"));
    QCOMPARE(field.DisplayText(), QStringLiteral("12/31/__"));
    // While a mask is set, its length of 8 governs and a limit set by hand has no effect.
    field.SetMaxLength(3);
    QCOMPARE(field.MaxLength(), 8);

    // The value is carried over without its literals and laid out afresh. The new mask fills from
    // the right, so 1231 takes the last four slots and the blanks come first.
    field.SetEditMask(QStringLiteral("!00-00-00;0;_"));
    QCOMPARE(field.DisplayText(), QStringLiteral("__-12-31"));

    // Without a mask the bare value remains as plain text. The limit becomes 0, not the 2 or 3 set
    // earlier, and can be set by hand again.
    field.SetEditMask(QString());
    QVERIFY(!field.IsMasked());
    QCOMPARE(field.DisplayText(), QStringLiteral("1231"));
    QCOMPARE(field.MaxLength(), 0);
    field.SetMaxLength(15);
    QCOMPARE(field.MaxLength(), 15);
}

TESS_TEST_MAIN(TestBrevantMask)
#include "tst_brevantmask.moc"
