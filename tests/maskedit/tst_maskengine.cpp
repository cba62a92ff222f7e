/*
 * Checks the mask functions with Qt Test data tables: a slot ending in _data fills rows of inputs
 * and expected results, and the slot of the same name without that suffix fetches one row, calls
 * the function and compares. Two ways of counting run through the tables. Mask positions start at
 * 1 and count directives, backslashes and the trailing fields, while display offsets start at 0
 * and count just the places a user sees. The date and time separators are process-wide settings,
 * so they are set before a row runs and reset after it.
 */
#include "TestMain.h"
#include "maskedit/MaskEngine.h"
#include "platform/Localisation.h"

#include <QtTest>

using namespace maskedit;

namespace {

// A character outside the basic plane: two code units, lead then trail.
const QString Pair = QString::fromUcs4(U"\U0001D49C");
// Must stay below Pair: objects in one source file are initialised in order of definition, so
// moving it up would read an unconstructed string. On its own it is half a character, which is
// what the rows need to show how a typed lead unit is handled before its trail arrives.
const QChar Lead = Pair.at(0);

// Writes through a reference into the shared settings, so the change outlives the call and would
// leak into later rows if cleanup() did not reset it.
void setSeparators(QChar date, QChar time)
{
    platform::FormatSettings &format = platform::Localisation::instance().programFormat();
    format.dateSeparator = date;
    format.timeSeparator = time;
}

} // namespace

// Qt Test finds the tests through the private slots, so a new test needs its slot declared here,
// and a table-driven one needs both names to match exactly apart from the _data suffix.
class TestMaskEngine : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every data row, not once per table. A test that wants other separators calls
    // setSeparators() again in its own body, which then wins for that row.
    void init() { setSeparators(u'/', u':'); }
    // Runs even when a comparison fails, because a failed QCOMPARE just returns from the test
    // function.
    void cleanup() { platform::Localisation::instance().reset(); }

    void classify_data();
    void classify();
    void directives_data();
    void directives();
    void localeLiteral();
    void savesLiterals_data();
    void savesLiterals();
    void blankChar_data();
    void blankChar();
    void displayPosCount_data();
    void displayPosCount();
    void maskPosOfDisplay_data();
    void maskPosOfDisplay();
    void isLiteralAt_data();
    void isLiteralAt();
    void format_data();
    void format();
    void strip_data();
    void strip();
    void padSegment_data();
    void padSegment();
    void align_data();
    void align();
    void accept_data();
    void accept();
    void greekWithIotaSubscript();
    void findLiteralAfter_data();
    void findLiteralAfter();
    void requiredSlots_data();
    void requiredSlots();
    void merge_data();
    void merge();
    void blankRange_data();
    void blankRange();
    void editPos_data();
    void editPos();
};

// Fields are recognised near the end of the mask. In the phone mask of 17 characters the last four
// positions are 14 to 17, so the ';' at 14 just qualifies. In ";00000" they are 3 to 6, so the ';'
// at 1 is plain text.
void TestMaskEngine::classify_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("pos");
    QTest::addColumn<MaskCharKind>("kind");
    const QString phone = QStringLiteral("(999)000-0000;1;_");
    QTest::newRow("literal") << phone << 1 << MaskCharKind::Literal;
    QTest::newRow("optional") << phone << 2 << MaskCharKind::OptionalSlot;
    QTest::newRow("required") << phone << 6 << MaskCharKind::RequiredSlot;
    QTest::newRow("separator") << phone << 14 << MaskCharKind::FieldSeparator;
    QTest::newRow("save flag") << phone << 15 << MaskCharKind::FieldValue;
    QTest::newRow("blank") << phone << 17 << MaskCharKind::FieldValue;
    QTest::newRow("past end") << phone << 18 << MaskCharKind::None;
    QTest::newRow("before start") << phone << 0 << MaskCharKind::None;
    QTest::newRow("00;0 separator") << QStringLiteral("00;0") << 3 << MaskCharKind::FieldSeparator;
    QTest::newRow("00;0 value") << QStringLiteral("00;0") << 4 << MaskCharKind::FieldValue;
    // With three characters the mask is too short to have fields, although the ';' lies within the
    // last four positions. Both it and the '1' are shown as text. "00;0", one character longer,
    // does have a field.
    QTest::newRow("0;1 short: ';' literal") << QStringLiteral("0;1") << 2 << MaskCharKind::Literal;
    QTest::newRow("0;1 short: '1' literal") << QStringLiteral("0;1") << 3 << MaskCharKind::Literal;
    QTest::newRow("';' outside last four")
        << QStringLiteral(";00000") << 1 << MaskCharKind::Literal;
    QTest::newRow("escaped ';'") << QStringLiteral("000\\;") << 5 << MaskCharKind::Literal;
    // An escaped backslash must not escape what follows it: the first is the directive, the second
    // the literal it protects, and the '0' is a slot again. Testing just whether the previous
    // character is a backslash would turn the '0' into a literal.
    QTest::newRow("two backslashes: first")
        << QStringLiteral("\\\\0") << 1 << MaskCharKind::Directive;
    QTest::newRow("two backslashes: second")
        << QStringLiteral("\\\\0") << 2 << MaskCharKind::Literal;
    QTest::newRow("two backslashes: slot")
        << QStringLiteral("\\\\0") << 3 << MaskCharKind::RequiredSlot;
    QTest::newRow("escaped '!'") << QStringLiteral("\\!00;1;_") << 2 << MaskCharKind::Literal;
    QTest::newRow("date separator") << QStringLiteral("00/00") << 3 << MaskCharKind::LocaleLiteral;
    QTest::newRow("escaped '/'") << QStringLiteral("\\/0") << 2 << MaskCharKind::Literal;
    // Positions count code units, so a character outside the basic plane takes two of them, and
    // both halves have to come out as literals.
    QTest::newRow("pair lead") << (u'L' + Pair) << 2 << MaskCharKind::Literal;
    QTest::newRow("pair trail") << (u'L' + Pair) << 3 << MaskCharKind::Literal;
}

void TestMaskEngine::classify()
{
    // QFETCH looks the value up by the variable's name and type, so both must agree with the
    // addColumn() call in the data function.
    QFETCH(QString, mask);
    QFETCH(int, pos);
    QFETCH(MaskCharKind, kind);
    QCOMPARE(ClassifyMaskChar(mask, pos), kind);
}

// Expected values are the whole set of flags as an int, so an unexpected extra flag fails the row
// too. A directive applies to what comes after it: in ">LL<ll;0;*" the '>' at 1 has no flags
// itself, the L at 2 is upper case and the l at 5, past the '<' at 4, is lower case.
void TestMaskEngine::directives_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("directives");
    const QString upperLower = QStringLiteral(">LL<ll;0;*");
    QTest::newRow("after >") << upperLower << 2 << int(dirUpper);
    QTest::newRow("after <") << upperLower << 5 << int(dirLower);
    QTest::newRow("> itself") << upperLower << 1 << 0;
    QTest::newRow("<> ends conversion") << QStringLiteral("<>LL") << 3 << 0;
    // A backslash makes '>' visible as text but does not cancel its effect: the L at position 4 is
    // still converted to upper case. The escaped '!' row below pins the same rule for filling from
    // the right.
    QTest::newRow("escaped > counts") << QStringLiteral("L\\>L") << 4 << int(dirUpper);
    QTest::newRow("fill") << QStringLiteral("!99.99;0;0") << 2 << int(dirFillFromRight);
    QTest::newRow("fill and literal")
        << QStringLiteral("!99.99;0;0") << 4 << int(dirFillFromRight | dirLiteral);
    QTest::newRow("escaped ! fills") << QStringLiteral("\\!00;1;_") << 3 << int(dirFillFromRight);
    // A separator that depends on the locale has a kind of its own, so code that looks for
    // dirLiteral alone will miss the '/' here.
    QTest::newRow("locale literal is no dirLiteral") << QStringLiteral("00/00") << 3 << 0;
}

void TestMaskEngine::directives()
{
    QFETCH(QString, mask);
    QFETCH(int, pos);
    QFETCH(int, directives);
    QCOMPARE(int(DirectivesAt(mask, pos)), directives);
}

void TestMaskEngine::localeLiteral()
{
    // Both characters differ from the ones init() sets, so a function that merely returned its
    // argument would fail. The 'x' shows that other characters pass through unchanged.
    setSeparators(u'-', u'.');
    QCOMPARE(LocaleLiteralChar(u'/'), QChar(u'-'));
    QCOMPARE(LocaleLiteralChar(u':'), QChar(u'.'));
    QCOMPARE(LocaleLiteralChar(u'x'), QChar(u'x'));
}

// Saving literals is the default, and just an explicit '0' in the first field turns it off. A mask
// without fields, one too short for them, an escaped ';' and a ';' with nothing after it therefore
// give true.
void TestMaskEngine::savesLiterals_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<bool>("saves");
    QTest::newRow("00;0") << QStringLiteral("00;0") << false;
    QTest::newRow("!99.99;0;0") << QStringLiteral("!99.99;0;0") << false;
    QTest::newRow("phone") << QStringLiteral("(999)000-0000;1;_") << true;
    QTest::newRow("0;1 too short") << QStringLiteral("0;1") << true;
    QTest::newRow("no fields") << QStringLiteral("0000") << true;
    QTest::newRow("separator last") << QStringLiteral("0000;") << true;
    QTest::newRow("escaped separator") << QStringLiteral("00\\;0") << true;
    // Both separators lie in the last four of the six characters. The one at 3 is followed by '0'
    // and gives false; reading from the one at 5 would find '_' and give true.
    QTest::newRow("earlier separator decides") << QStringLiteral("00;0;_") << false;
}

void TestMaskEngine::savesLiterals()
{
    QFETCH(QString, mask);
    QFETCH(bool, saves);
    QCOMPARE(MaskSavesLiterals(mask), saves);
}

// The blank comes from the second field and falls back to a space. "00;0" has just the save flag,
// so its '0' is not the blank, whereas in "!00;1;0" the last '0' is. An empty save flag, as in
// "00;;_", still leaves the '_' as the second field.
void TestMaskEngine::blankChar_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QChar>("blank");
    QTest::newRow("00;0") << QStringLiteral("00;0") << QChar(u' ');
    QTest::newRow("!00;1;0") << QStringLiteral("!00;1;0") << QChar(u'0');
    QTest::newRow(">LL<ll;0;*") << QStringLiteral(">LL<ll;0;*") << QChar(u'*');
    QTest::newRow("empty save flag") << QStringLiteral("00;;_") << QChar(u'_');
    QTest::newRow("0;1") << QStringLiteral("0;1") << QChar(u' ');
}

void TestMaskEngine::blankChar()
{
    QFETCH(QString, mask);
    QFETCH(QChar, blank);
    QCOMPARE(MaskBlankChar(mask), blank);
}

// Counts the visible places up to and including a mask position. Directives and fields add
// nothing, so ">LL<ll;0;*" has 4 places in 10 characters, and a position beyond the end counts the
// whole mask.
void TestMaskEngine::displayPosCount_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("count");
    const QString phone = QStringLiteral("(999)000-0000;1;_");
    QTest::newRow("phone") << phone << int(phone.size()) << 13;
    QTest::newRow("phone to ')'") << phone << 5 << 5;
    QTest::newRow("beyond the mask") << phone << 99 << 13;
    QTest::newRow("position 0") << phone << 0 << 0;
    QTest::newRow("!99.99;0;0") << QStringLiteral("!99.99;0;0") << 10 << 5;
    QTest::newRow(">LL<ll;0;*") << QStringLiteral(">LL<ll;0;*") << 10 << 4;
    QTest::newRow("0;1") << QStringLiteral("0;1") << 3 << 3;
    QTest::newRow("00;0") << QStringLiteral("00;0") << 4 << 2;
    // The backslash takes no place but the '!' it escapes does, so with the two slots the count is
    // 3.
    QTest::newRow("escaped !") << QStringLiteral("\\!00;1;_") << 8 << 3;
}

void TestMaskEngine::displayPosCount()
{
    QFETCH(QString, mask);
    QFETCH(int, pos);
    QFETCH(int, count);
    QCOMPARE(DisplayPosCount(mask, pos), count);
}

// The reverse of counting places: offset 0 of "!99.99;0;0" is position 2, because the '!' has no
// place. One offset past the last place is still valid, since a cursor can stand there, and
// anything further gives -1.
void TestMaskEngine::maskPosOfDisplay_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("pos");
    const QString amount = QStringLiteral("!99.99;0;0");
    QTest::newRow("first slot after !") << amount << 0 << 2;
    QTest::newRow("literal") << amount << 2 << 4;
    QTest::newRow("last slot") << amount << 4 << 6;
    QTest::newRow("one past: first separator") << amount << 5 << 7;
    QTest::newRow("two past") << amount << 6 << -1;
    // With no separator to point at, the position one past the end is the mask's length, here 2,
    // which is also the position of the last slot. Callers cannot tell the two offsets apart by
    // the result.
    QTest::newRow("one past, no fields: length") << QStringLiteral("00") << 2 << 2;
    QTest::newRow("directive inside") << QStringLiteral(">LL<ll;0;*") << 2 << 5;
    QTest::newRow("empty mask") << QString() << 0 << 0;
    QTest::newRow("empty mask, past") << QString() << 1 << -1;
}

void TestMaskEngine::maskPosOfDisplay()
{
    QFETCH(QString, mask);
    QFETCH(int, offset);
    QFETCH(int, pos);
    QCOMPARE(MaskPosOfDisplay(mask, offset), pos);
}

// The result follows the mask position an offset maps to. For the phone mask, offset 13 maps to
// the separator at 14, which is no literal.
void TestMaskEngine::isLiteralAt_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("offset");
    QTest::addColumn<bool>("literal");
    const QString phone = QStringLiteral("(999)000-0000;1;_");
    QTest::newRow("'('") << phone << 0 << true;
    QTest::newRow("slot") << phone << 1 << false;
    QTest::newRow("'-'") << phone << 8 << true;
    QTest::newRow("one past: separator") << phone << 13 << false;
    QTest::newRow("beyond") << phone << 14 << false;
    QTest::newRow("locale literal") << QStringLiteral("00/00") << 2 << true;
    // Offset 3 is past the three places of "00-", but it maps to position 3, the mask's length,
    // where the '-' stands. That is why the end of the field counts as a literal here.
    QTest::newRow("one past, trailing literal") << QStringLiteral("00-") << 3 << true;
}

void TestMaskEngine::isLiteralAt()
{
    QFETCH(QString, mask);
    QFETCH(int, offset);
    QFETCH(bool, literal);
    QCOMPARE(IsLiteralAt(mask, offset), literal);
}

// Values go into the slots in order while literals are supplied by the mask. Four digits in
// "00/00/00" give "12/31/__"; with a leading '!' the blanks go to the front and give "__/12/31".
// The blank is passed in separately, so it need not be the one the mask names. Characters are
// wrapped in QChar because QTest requires a value's type to match its column.
void TestMaskEngine::format_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QChar>("blank");
    QTest::addColumn<QChar>("dateSeparator");
    QTest::addColumn<QString>("display");
    const QChar slash = u'/';
    QTest::newRow("date") << "00/00/00"
                          << "1231" << QChar(u'_') << slash << "12/31/__";
    QTest::newRow("date from right") << "!00/00/00"
                                     << "1231" << QChar(u'_') << slash << "__/12/31";
    QTest::newRow("empty amount") << "!99.99;0;0"
                                  << "" << QChar(u'0') << slash << "00.00";
    QTest::newRow("phone") << "(999)000-0000;1;_"
                           << "5551234567" << QChar(u'_') << slash << "(555)123-4567";
    QTest::newRow("escaped ! still fills from right") << "\\!00;1;_"
                                                      << "5" << QChar(u'_') << slash << "!_5";
    QTest::newRow("00;0") << "00;0"
                          << "1" << QChar(u' ') << slash << "1 ";
    QTest::newRow("0;1 shows three places") << "0;1"
                                            << "5" << QChar(u' ') << slash << "5;1";
    QTest::newRow("locale separator") << "00/00/00;1;_"
                                      << "" << QChar(u'_') << QChar(u'-') << "__-__-__";
    // The date separator is '-' in this row, so a '/' in the result proves that the escaped one is
    // not replaced by the locale's.
    QTest::newRow("escaped / shows itself") << "00\\/00"
                                            << "1231" << QChar(u' ') << QChar(u'-') << "12/31";
}

void TestMaskEngine::format()
{
    QFETCH(QString, mask);
    QFETCH(QString, value);
    QFETCH(QChar, blank);
    QFETCH(QChar, dateSeparator);
    QFETCH(QString, display);
    // Overrides the '/' from init(), and has to come before the call, because the separator is
    // looked up while formatting.
    setSeparators(dateSeparator, u':');
    QCOMPARE(FormatWithMask(mask, value, blank), display);
}

// Literals are dropped even from the phone mask, whose save flag is '1', so this function does not
// consult that flag. Blanks inside the value turn into spaces to keep later characters in their
// slots: "10.50" with blank '0' gives "1 5 ". A '!' mask trims blanks at the front, so "01.50"
// gives "15 ", while other masks trim them at the end.
void TestMaskEngine::strip_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QChar>("blank");
    QTest::addColumn<QString>("value");
    QTest::newRow("amount 01.50") << "!99.99;0;0"
                                  << "01.50" << QChar(u'0') << "15 ";
    QTest::newRow("amount 10.50") << "!99.99;0;0"
                                  << "10.50" << QChar(u'0') << "1 5 ";
    QTest::newRow("phone") << "(999)000-0000;1;_"
                           << "(555)123-4567" << QChar(u'_') << "5551234567";
    QTest::newRow("trailing blanks") << "00/00/00"
                                     << "12/3_/__" << QChar(u'_') << "123";
    QTest::newRow("00;0") << "00;0"
                          << "1 " << QChar(u' ') << "1";
    QTest::newRow("display shorter than mask") << "00-00"
                                               << "12" << QChar(u' ') << "12";
}

void TestMaskEngine::strip()
{
    QFETCH(QString, mask);
    QFETCH(QString, display);
    QFETCH(QChar, blank);
    QFETCH(QString, value);
    QCOMPARE(StripMaskFormat(mask, display, blank), value);
}

// The segment runs from start up to but not including stop, counted from 1, and is brought to the
// given length with the text around it kept. For "abc" with 2 and 3 the segment is "b"; at length
// 3 it becomes "b__", giving "ab__c". With '!' the padding goes in front.
void TestMaskEngine::padSegment_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("stop");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("padded");
    QTest::newRow("short: blanks at the end") << "00"
                                              << "abc" << 2 << 3 << 3 << "ab__c";
    QTest::newRow("short, from right: at the start") << "!00"
                                                     << "abc" << 2 << 3 << 3 << "a__bc";
    // Shortening cuts at the side where padding would go. From "abcdef" the segment is "bcde": the
    // plain mask keeps "bc" and gives "abcf", the '!' mask keeps "de" and gives "adef".
    QTest::newRow("long: keeps the first") << "00"
                                           << "abcdef" << 2 << 6 << 2 << "abcf";
    QTest::newRow("long, from right: keeps the last") << "!00"
                                                      << "abcdef" << 2 << 6 << 2 << "adef";
    QTest::newRow("exact") << "00"
                           << "abc" << 1 << 3 << 2 << "abc";
}

void TestMaskEngine::padSegment()
{
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(int, stop);
    QFETCH(int, length);
    QFETCH(QString, padded);
    QCOMPARE(PadSegment(mask, text, start, stop, length, u'_'), padded);
}

// Text is cut at the mask's literals and the pieces are padded to the width between them:
// "(5)12-3" becomes "(5__)12_-3___".
void TestMaskEngine::align_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("blank");
    QTest::addColumn<QString>("display");
    const QString phone = QStringLiteral("(999)000-0000;1;_");
    QTest::newRow("short segments") << phone << "(5)12-3" << QChar(u'_') << "(5__)12_-3___";
    // The text lacks the '(' the mask starts with, so it cannot be lined up and the result is the
    // empty display, not a partial match.
    QTest::newRow("missing literal") << phone << "555-1234" << QChar(u'_') << "(___)___-____";
    QTest::newRow("complete") << phone << "(555)123-4567" << QChar(u'_') << "(555)123-4567";
    QTest::newRow("spaces become blanks")
        << phone << "( 5 )123-4567" << QChar(u'_') << "(_5_)123-4567";
    // The part after the '.' is padded at its start as well, so "5" becomes "05" there, just as
    // "1" becomes "01" before it.
    QTest::newRow("from right pads each segment's start") << "!99.99;1;0"
                                                          << "1.5" << QChar(u'0') << "01.05";
}

void TestMaskEngine::align()
{
    QFETCH(QString, mask);
    QFETCH(QString, text);
    QFETCH(QChar, blank);
    QFETCH(QString, display);
    QCOMPARE(AlignToLiterals(mask, text, blank), display);
}

// The position counts in the mask, so the third star of the upper and lower case mask is reached
// with 5, not 3. The stored column is the character after the call: converted when accepted, and
// unchanged from the typed one when refused.
void TestMaskEngine::accept_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QChar>("typed");
    QTest::addColumn<int>("pos");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QChar>("stored");
    const QString upperLower = QStringLiteral(">LL<ll;0;*");
    QTest::newRow("upper") << upperLower << "****" << QChar(u'a') << 2 << true << QChar(u'A');
    QTest::newRow("lower") << upperLower << "****" << QChar(u'B') << 5 << true << QChar(u'b');
    QTest::newRow("digit at L") << upperLower << "****" << QChar(u'1') << 2 << false << QChar(u'1');
    // Letters whose full case mapping is two characters still take the one-character one.
    QTest::newRow("dotted capital I lowered") << "<L"
                                              << " " << QChar(0x130) << 2 << true << QChar(u'i');
    QTest::newRow("alpha with prosgegrammeni lowered")
        << "<L"
        << " " << QChar(0x1FBC) << 2 << true << QChar(0x1FB3);
    QTest::newRow("sharp s has no single capital")
        << ">L"
        << " " << QChar(0xDF) << 2 << true << QChar(0xDF);
    QTest::newRow("accented letter") << "L"
                                     << " " << QChar(0xC9) << 1 << true << QChar(0xC9);
    QTest::newRow("digit at A") << "A"
                                << " " << QChar(u'7') << 1 << true << QChar(u'7');
    QTest::newRow("punctuation at a") << "a"
                                      << " " << QChar(u'%') << 1 << false << QChar(u'%');
    QTest::newRow("digit at 0") << "0"
                                << " " << QChar(u'5') << 1 << true << QChar(u'5');
    QTest::newRow("letter at 9") << "9"
                                 << " " << QChar(u'x') << 1 << false << QChar(u'x');
    QTest::newRow("sign at #") << "#"
                               << " " << QChar(u'-') << 1 << true << QChar(u'-');
    QTest::newRow("space at #") << "#"
                                << " " << QChar(u' ') << 1 << true << QChar(u' ');
    QTest::newRow("anything at C") << "C"
                                   << " " << QChar(u'%') << 1 << true << QChar(u'%');
    // Typing at a literal counts as accepted, but the typed '5' is replaced by the literal itself.
    // Acceptance alone therefore does not mean the user's character was taken.
    QTest::newRow("literal shows itself") << "(999)"
                                          << "(___)" << QChar(u'5') << 1 << true << QChar(u'(');
    QTest::newRow("locale literal") << "00/00"
                                    << "__/__" << QChar(u'x') << 3 << true << QChar(u'/');
    QTest::newRow("outside the mask") << "00"
                                      << "__" << QChar(u'1') << 3 << false << QChar(u'1');
    // A lead unit is judged together with the place its trail will need. The next place must exist
    // and be of a matching kind: "LL" and "Cc" take it, the last place of "LL" does not, and
    // neither does L followed by A.
    QTest::newRow("pair at LL") << "LL"
                                << "  " << Lead << 1 << true << Lead;
    QTest::newRow("pair at Cc") << "Cc"
                                << "  " << Lead << 1 << true << Lead;
    QTest::newRow("pair at last place") << "LL"
                                        << "  " << Lead << 2 << false << Lead;
    QTest::newRow("pair at LA") << "LA"
                                << "  " << Lead << 1 << false << Lead;
    QTest::newRow("pair over a trail")
        << "CC" << (u' ' + Pair).left(2) << Lead << 2 << false << Lead;
    // The trail would land on the lead of the pair already in the display and leave that pair's
    // own trail without a partner, so the character is refused.
    QTest::newRow("pair before a lead") << "CCC" << (u' ' + Pair) << Lead << 1 << false << Lead;
}

void TestMaskEngine::accept()
{
    QFETCH(QString, mask);
    QFETCH(QString, display);
    QFETCH(QChar, typed);
    QFETCH(int, pos);
    QFETCH(bool, accepted);
    QFETCH(QChar, stored);
    // The call may rewrite its argument, so it works on a copy and the result is compared
    // afterwards.
    QChar c = typed;
    QCOMPARE(AcceptCharAt(mask, display, c, pos), accepted);
    QCOMPARE(c, stored);
}

void TestMaskEngine::greekWithIotaSubscript()
{
    // The 27 small letters with ypogegrammeni; each capital is the same letter with
    // prosgegrammeni, and lowering it gives the small letter back.
    QList<std::pair<char16_t, char16_t>> pairs;
    // In these blocks the eight small letters are followed directly by their capitals, so the
    // distance is 8. This gives 24 pairs.
    for (char16_t first : {0x1F80, 0x1F90, 0x1FA0})
        for (char16_t c = first; c < first + 8; ++c)
            pairs.append({c, char16_t(c + 8)});
    // The last three are written out because their capitals lie 9 further on, not 8.
    pairs.append({{0x1FB3, 0x1FBC}, {0x1FC3, 0x1FCC}, {0x1FF3, 0x1FFC}});
    // Guards the generated table: if a loop bound were changed by mistake, the checks below would
    // otherwise pass on fewer letters.
    QCOMPARE(pairs.size(), 27);
    for (auto [small, capital] : pairs) {
        QChar c(small);
        // The position is 2 because the directive takes position 1, although the display has a
        // single place. The capital left in c is the input of the lowering call, so the order of
        // the two calls matters.
        QVERIFY(AcceptCharAt(QStringLiteral(">L"), QStringLiteral(" "), c, 2));
        QCOMPARE(c, QChar(capital));
        QVERIFY(AcceptCharAt(QStringLiteral("<c"), QStringLiteral(" "), c, 2));
        QCOMPARE(c, QChar(small));
    }
}

// The search begins after the given position and stops at the first literal, whether or not it
// matches. From 2 in "(999)000-0000" that is the ')' at 5, so a typed '-' gives -1 although a '-'
// stands further on.
void TestMaskEngine::findLiteralAfter_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("pos");
    QTest::addColumn<QChar>("typed");
    QTest::addColumn<int>("found");
    QTest::newRow("next literal") << "!99.99;0;0" << 3 << QChar(u'.') << 4;
    QTest::newRow("other character") << "!99.99;0;0" << 3 << QChar(u',') << -1;
    QTest::newRow("fields are no literals") << "!99.99;0;0" << 4 << QChar(u';') << -1;
    QTest::newRow("only the first literal") << "(999)000-0000" << 2 << QChar(u'-') << -1;
    QTest::newRow("locale separator") << "00/00" << 1 << QChar(u'-') << 3;
}

void TestMaskEngine::findLiteralAfter()
{
    QFETCH(QString, mask);
    QFETCH(int, pos);
    QFETCH(QChar, typed);
    QFETCH(int, found);
    // Set for the whole table: the typed '-' has to match the '/' in "00/00" through the locale,
    // while the other masks have no separator that depends on it.
    setSeparators(u'-', u':');
    QCOMPARE(FindLiteralAfter(mask, pos, typed), found);
}

// The offset is that of the first required slot left unfilled. In "(5__)12_-3___" the blanks at 2
// and 3 are optional, so the answer is 7. An empty display passes, which lets a field be left out
// entirely, but a display that merely ends early does not.
void TestMaskEngine::requiredSlots_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QChar>("blank");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("offset");
    const QString phone = QStringLiteral("(999)000-0000;1;_");
    QTest::newRow("unfilled") << phone << "(5__)12_-3___" << QChar(u'_') << false << 7;
    QTest::newRow("filled") << phone << "(555)123-4567" << QChar(u'_') << true << -1;
    QTest::newRow("empty passes") << phone << "" << QChar(u'_') << true << -1;
    // Whether a space fills a slot depends on both the slot and the blank. C takes it when the
    // blank is '_', L refuses it, and when the blank is itself a space even C counts as unfilled.
    QTest::newRow("space in C, blank _") << "CC;0;_"
                                         << " a" << QChar(u'_') << true << -1;
    QTest::newRow("space in L, blank _") << "LL;0;_"
                                         << "a " << QChar(u'_') << false << 1;
    QTest::newRow("space in C, blank space") << "CC"
                                             << " a" << QChar(u' ') << false << 0;
    QTest::newRow("optional only") << "99.99"
                                   << "  .  " << QChar(u' ') << true << -1;
    QTest::newRow("display ends before a slot") << "000"
                                                << "12" << QChar(u' ') << false << 2;
}

void TestMaskEngine::requiredSlots()
{
    QFETCH(QString, mask);
    QFETCH(QString, display);
    QFETCH(QChar, blank);
    QFETCH(bool, valid);
    QFETCH(int, offset);
    // Starts at a value no row expects, so the rows expecting -1 prove that the function writes
    // the offset on success too.
    int unfilled = 99;
    QCOMPARE(CheckRequiredSlots(mask, display, blank, unfilled), valid);
    QCOMPARE(unfilled, offset);
}

// The after column is the offset following the last place handled, where the cursor would go.
// Literals are passed over when the pasted text lacks them, as with the phone digits, and matched
// when it has them: "12.5" ends at offset 4.
void TestMaskEngine::merge_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("merged");
    QTest::addColumn<int>("after");
    const QString phone = QStringLiteral("(999)000-0000;1;_");
    QTest::newRow("phone") << phone << "(___)___-____"
                           << "5551234567" << 1 << "(555)123-4567" << 13;
    QTest::newRow("date") << "00/00/00;1;_"
                          << "__/__/__"
                          << "123199" << 0 << "12/31/99" << 8;
    QTest::newRow("amount") << "!99.99;0;0"
                            << "00.00"
                            << "12.5" << 0 << "12.50" << 4;
    // A refused character still uses up its slot. If it were skipped, the 3 would move into the
    // second place.
    QTest::newRow("refused become blanks") << "000;0;_"
                                           << "___"
                                           << "1x3" << 0 << "1_3" << 3;
    QTest::newRow("short paste keeps the rest") << "0000;0;_"
                                                << "1234"
                                                << "9" << 1 << "1934" << 2;
    QTest::newRow("nothing pasted") << phone << "(___)___-____"
                                    << "" << 1 << "(___)___-____" << 1;
    QTest::newRow("start beyond the field") << "!99.99;0;0"
                                            << "00.00"
                                            << "1" << 6 << "00.00" << 6;
    QTest::newRow("pair") << "CC"
                          << "ab" << Pair << 0 << Pair << 2;
    // After the x goes to offset 1, one place is left and the pair needs two. It becomes a single
    // blank, so no half character is stored.
    QTest::newRow("pair refused at the last place") << "CCC"
                                                    << "abc" << (u'x' + Pair) << 1 << "ax " << 3;
    QTest::newRow("lone lead refused at the end")
        << "00;0;_"
        << "__" << (u'1' + QString(Lead)) << 0 << "1_" << 2;
    // The x overwrites the lead of the existing pair. Its trail at offset 2 means nothing alone
    // and is blanked, and the result is 3 because that place was handled too.
    QTest::newRow("orphaned trail blanked")
        << "CCCC" << (u'a' + Pair + u'b') << "x" << 1 << "ax b" << 3;
}

void TestMaskEngine::merge()
{
    QFETCH(QString, mask);
    QFETCH(QString, display);
    QFETCH(QString, pasted);
    QFETCH(int, start);
    QFETCH(QString, merged);
    QFETCH(int, after);
    // The blank and the length are taken from the mask, so a row cannot hold values that
    // contradict it. This also makes the test depend on both helpers being right.
    const QChar blank = MaskBlankChar(mask);
    const int length = DisplayPosCount(mask, int(mask.size()));
    QCOMPARE(MergePastedText(mask, display, pasted, start, length, blank), after);
    QCOMPARE(display, merged);
}

// Offset 2 with count 5 covers "55)12" and gives "(5__)__3-4567": a literal uses up one of the
// count but keeps its character. The range is cut to what exists, so a short display does not grow
// and an offset beyond the mask changes nothing.
void TestMaskEngine::blankRange_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("blanked");
    const QString phone = QStringLiteral("(999)000-0000;1;_");
    QTest::newRow("literals stay") << phone << "(555)123-4567" << 2 << 5 << "(5__)__3-4567";
    QTest::newRow("only a literal") << phone << "(555)123-4567" << 4 << 1 << "(555)123-4567";
    QTest::newRow("count 0") << phone << "(555)123-4567" << 2 << 0 << "(555)123-4567";
    QTest::newRow("beyond the mask") << phone << "(555)123-4567" << 20 << 3 << "(555)123-4567";
    QTest::newRow("whole amount") << "!99.99;0;0"
                                  << "12.50" << 0 << 5 << "00.00";
    QTest::newRow("display shorter than range") << "0000;0;_"
                                                << "12" << 0 << 4 << "__";
}

void TestMaskEngine::blankRange()
{
    QFETCH(QString, mask);
    QFETCH(QString, display);
    QFETCH(int, offset);
    QFETCH(int, count);
    QFETCH(QString, blanked);
    BlankRange(mask, display, offset, count, MaskBlankChar(mask));
    QCOMPARE(display, blanked);
}

// Moves a cursor off a literal, to the right for next and to the left for prior; an offset on a
// slot stays put. On the ')' at 4 the answers are 5 and 3.
void TestMaskEngine::editPos_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("next");
    QTest::addColumn<int>("prior");
    const QString phone = QStringLiteral("(999)000-0000;1;_");
    // Nothing editable lies to the left of the '(', so the leftward search also ends on the first
    // slot after it.
    QTest::newRow("on '('") << phone << 0 << 1 << 1;
    QTest::newRow("on ')'") << phone << 4 << 5 << 3;
    QTest::newRow("slot") << phone << 2 << 2 << 2;
    QTest::newRow("end of field") << phone << 13 << 13 << 13;
    QTest::newRow("far before a literal start") << phone << -5 << 1 << 1;
    // An offset this far below zero has to give the same answer as -5, so the result must not
    // depend on how negative the offset is.
    QTest::newRow("very far before a literal start") << phone << -2000000000 << 1 << 1;
    // When the mask starts with a slot there is no literal to step over, and the negative offset
    // comes back unchanged. Callers cannot rely on getting an offset inside the field.
    QTest::newRow("before a slot start") << "!99.99;0;0" << -1 << -1 << -1;
    QTest::newRow("on '.'") << "!99.99;0;0" << 2 << 3 << 1;
    // To the right of the final '-' there is no slot, so next gives 3, the end of the field, and
    // prior goes back to the last slot at 1.
    QTest::newRow("trailing literal") << "00-" << 2 << 3 << 1;
}

void TestMaskEngine::editPos()
{
    QFETCH(QString, mask);
    QFETCH(int, offset);
    QFETCH(int, next);
    QFETCH(int, prior);
    const int length = DisplayPosCount(mask, int(mask.size()));
    QCOMPARE(NextEditPos(mask, length, offset), next);
    QCOMPARE(PriorEditPos(mask, length, offset), prior);
}

TESS_TEST_GUILESS_MAIN(TestMaskEngine)
#include "tst_maskengine.moc"
