/*
 * Turns an edit mask and a text into each other and answers what may stand where while a masked
 * field is edited. ClassifyMaskChar decides the kind of a mask position, and the other functions
 * walk the mask through it: literals and slots take a display place, while directives and the
 * trailing fields take none. DisplayPosCount and MaskPosOfDisplay convert between mask positions
 * and display offsets. Formatting, stripping, aligning and pasting build on these, and
 * AcceptCharAt judges single characters. No state is kept between calls; besides their arguments
 * the functions depend only on the program's date and time separators.
 */
#include "maskedit/MaskEngine.h"

#include "platform/Localisation.h"

namespace maskedit {

namespace {

// Every read goes through these: masks and texts from outside may be any length.
QChar unitAt(const QString &s, qint64 index)
{
    // An index outside the text gives the null character, which matches no mask character and is
    // neither half of a surrogate pair.
    return index >= 0 && index < s.size() ? s.at(index) : QChar();
}

QChar maskChar(const QString &mask, qint64 pos)
{
    // Position 0 is a legal question here and gives the null character, so callers may look one
    // place back from position 1 without a test.
    return unitAt(mask, pos - 1);
}

int lengthOf(const QString &s)
{
    return int(s.size());
}

// Qt's left() returns the whole string for a negative count; we want nothing.
QString leftOf(const QString &s, qint64 count)
{
    return count <= 0 ? QString() : s.left(count);
}

QString fromIndex(const QString &s, qint64 index)
{
    // A negative index is raised to 0 and gives the whole text; an index at or past the end gives
    // an empty one.
    return index >= s.size() ? QString() : s.mid(qMax<qint64>(index, 0));
}

void insertAt(QString &s, qint64 index, const QString &what)
{
    // QString::insert fills the gap with spaces when the index lies past the end. Bounding the
    // index turns such a call into a plain append.
    s.insert(qBound<qint64>(0, index, s.size()), what);
}

bool fillsFromRight(const QString &mask)
{
    // Anywhere, escaped or not: the whole mask fills from the right.
    return mask.contains(u'!');
}

bool isLiteralKind(MaskCharKind kind)
{
    return kind == MaskCharKind::Literal || kind == MaskCharKind::LocaleLiteral;
}

bool isSlotKind(MaskCharKind kind)
{
    return kind == MaskCharKind::RequiredSlot || kind == MaskCharKind::OptionalSlot;
}

bool isDisplayKind(MaskCharKind kind)
{
    return isLiteralKind(kind) || isSlotKind(kind);
}

// The character a literal shows; an escaped '/' or ':' is a plain literal and shows itself.
QChar shownChar(const QString &mask, int pos)
{
    const QChar c = maskChar(mask, pos);
    return ClassifyMaskChar(mask, pos) == MaskCharKind::LocaleLiteral ? LocaleLiteralChar(c) : c;
}

bool isAsciiDigit(QChar c)
{
    // Narrower than QChar::isDigit, which also accepts the decimal digits of other scripts. The
    // numeric slots use this test, the 'A' and 'a' slots the wider one.
    return c >= u'0' && c <= u'9';
}

// QChar leaves a letter alone when its full case mapping is more than one character; a
// slot holds one, so those take Unicode's simple mapping instead.
QChar simpleUpper(QChar c)
{
    const char16_t u = c.unicode();
    // Greek small letters with ypogegrammeni: the capital with prosgegrammeni.
    if ((u >= 0x1F80 && u <= 0x1F87) || (u >= 0x1F90 && u <= 0x1F97) ||
        (u >= 0x1FA0 && u <= 0x1FA7))
        return QChar(char16_t(u + 8));
    // These three lie 9 below their capitals, not 8: 0x1FB3 becomes 0x1FBC, whereas 0x1F80 above
    // becomes 0x1F88.
    if (u == 0x1FB3 || u == 0x1FC3 || u == 0x1FF3)
        return QChar(char16_t(u + 9));
    return c.toUpper();
}

QChar simpleLower(QChar c)
{
    if (c.unicode() == 0x130) // capital I with dot above
        return QChar(u'i');
    return c.toLower();
}

void convertCase(QChar &c, MaskDirectives directives)
{
    // Upper case would win if both flags were set, but DirectivesAt clears one when it sets the
    // other. With neither flag the character stays as typed.
    if (directives & dirUpper)
        c = simpleUpper(c);
    else if (directives & dirLower)
        c = simpleLower(c);
}

// A pair needs two equal slot letters and must not overlap a pair already shown.
bool pairFitsAt(const QString &mask, const QString &display, int pos)
{
    // A pair needs a mask position after this one as well, so the last position can never start
    // one.
    if (pos >= lengthOf(mask))
        return false;
    const QChar here = maskChar(mask, pos);
    const QChar next = maskChar(mask, pos + 1);
    // Case is ignored, so 'L' followed by 'l' can hold a pair although one slot is required and
    // the other optional.
    if (!here.isLetter() || here.toLower() != next.toLower())
        return false;
    // A trail unit at the first place would belong to a pair that starts earlier, and a lead unit
    // at the second to one that ends later. Writing over either would leave half a pair behind.
    const int at = DisplayPosCount(mask, pos) - 1;
    return !IsTrailUnit(unitAt(display, at)) && !IsLeadUnit(unitAt(display, at + 1));
}

} // namespace

bool IsTrailUnitAt(const QString &text, int offset)
{
    return IsTrailUnit(unitAt(text, offset));
}

MaskCharKind ClassifyMaskChar(const QString &mask, int pos)
{
    // The order of the tests matters: surrogates first, then escapes, then the trailing fields,
    // and the plain meaning of the character last. An escaped ';' near the end is therefore a
    // literal and not a separator.
    const int length = lengthOf(mask);
    if (pos < 1 || pos > length)
        return MaskCharKind::None;
    const QChar c = maskChar(mask, pos);
    if (IsLeadUnit(c) || IsTrailUnit(c))
        return MaskCharKind::Literal;
    // The backslash before must not itself follow a backslash. In \L0 the L is a literal and the 0
    // a slot; in \\0 the second backslash is the literal and the 0 is a slot again.
    if (pos > 1 && maskChar(mask, pos - 1) == u'\\' &&
        (pos == 2 || maskChar(mask, pos - 2) != u'\\'))
        return MaskCharKind::Literal;
    // Fields are recognised only in the last four positions. In 00;0;_ these are 3 to 6, read as
    // separator, value, separator, value, which leaves two display places. A ';' further left
    // falls through to the default case and is a literal.
    if (length >= 4 && pos > length - 4) {
        if (c == MaskFieldSeparatorChar)
            return MaskCharKind::FieldSeparator;
        if (maskChar(mask, pos - 1) == MaskFieldSeparatorChar &&
            (pos <= 2 || maskChar(mask, pos - 2) != u'\\'))
            return MaskCharKind::FieldValue;
    }
    switch (c.unicode()) {
    case u'0':
    case u'L':
    case u'A':
    case u'C':
        return MaskCharKind::RequiredSlot;
    case u'9':
    case u'#':
    case u'l':
    case u'a':
    case u'c':
        return MaskCharKind::OptionalSlot;
    case u'!':
    case u'>':
    case u'<':
    case u'\\':
        return MaskCharKind::Directive;
    case u'/':
    case u':':
        return MaskCharKind::LocaleLiteral;
    default:
        return MaskCharKind::Literal;
    }
}

MaskDirectives DirectivesAt(const QString &mask, int pos)
{
    MaskDirectives directives;
    const int length = lengthOf(mask);
    // Runs over the whole mask because a '!' counts wherever it stands, while '>' and '<' count
    // only when they come before the position asked for.
    for (int i = 1; i <= length; ++i) {
        const QChar c = maskChar(mask, i);
        if (c == u'!') {
            directives |= dirFillFromRight;
        } else if (c == u'>' && i < pos) {
            // Each case directive cancels the one before it. In >L<L<>L the first slot is upper
            // case, the second lower case and the third is left alone, because the last '>' clears
            // the lower flag and sets nothing.
            directives.setFlag(dirLower, false);
            // "<>" ends any conversion.
            if (maskChar(mask, i - 1) != u'<')
                directives |= dirUpper;
        } else if (c == u'<' && i < pos) {
            directives.setFlag(dirUpper, false);
            directives |= dirLower;
        }
    }
    if (ClassifyMaskChar(mask, pos) == MaskCharKind::Literal)
        directives |= dirLiteral;
    return directives;
}

QChar LocaleLiteralChar(QChar c)
{
    // The settings are asked on each call and not cached here, so a display text built earlier may
    // hold other separators than the ones returned now.
    const platform::FormatSettings &format = platform::Localisation::instance().programFormat();
    if (c == u'/')
        return format.dateSeparator;
    if (c == u':')
        return format.timeSeparator;
    return c;
}

bool MaskFillsFromRight(const QString &mask)
{
    return fillsFromRight(mask);
}

bool MaskSavesLiterals(const QString &mask)
{
    const int length = lengthOf(mask);
    if (length < 4)
        return true;
    int later = 0;
    int earlier = 0;
    int found = 0;
    // Walks back from the end and stops at the second separator, so that the earlier of two can be
    // told from the later one.
    for (int pos = length; pos > 0 && pos >= length - 4 && found < 2; --pos) {
        if (ClassifyMaskChar(mask, pos) != MaskCharKind::FieldSeparator)
            continue;
        (found == 0 ? later : earlier) = pos;
        ++found;
    }
    if (found == 0)
        return true;
    // The character after the first separator decides. In 00;0;_ the separators are at 5 and 3,
    // position 4 holds '0', and the answer is false. Without a separator, or with nothing after
    // it, literals are saved.
    const int separator = found == 2 ? earlier : later;
    return !(separator < length && maskChar(mask, separator + 1) == MaskNoSaveChar);
}

QChar MaskBlankChar(const QString &mask)
{
    const int length = lengthOf(mask);
    const auto isSeparator = [&mask](int pos) {
        return ClassifyMaskChar(mask, pos) == MaskCharKind::FieldSeparator;
    };
    // The last character is the blank only if a separator stands right before it and another one
    // or two places earlier, as in 00;;_ or 00;0;_. A mask with a single separator, such as 000;_,
    // keeps the default blank.
    if (length >= 4 && isSeparator(length - 1) &&
        (isSeparator(length - 2) || isSeparator(length - 3)))
        return maskChar(mask, length);
    return DefaultBlankChar;
}

int DisplayPosCount(const QString &mask, int pos)
{
    // A position past the end counts the whole mask, and zero or less gives 0. In \(00 the count
    // up to position 3 is 2, since the backslash takes no place.
    const int last = qMin(pos, lengthOf(mask));
    int count = 0;
    for (int i = 1; i <= last; ++i)
        if (isDisplayKind(ClassifyMaskChar(mask, i)))
            ++count;
    return count;
}

int MaskPosOfDisplay(const QString &mask, int offset)
{
    const int length = lengthOf(mask);
    // An offset equal to the display length is let through, because a cursor may stand after the
    // last character.
    if (offset > DisplayPosCount(mask, length))
        return -1;
    // Held in 64 bits so that the decrement below cannot overflow for the lowest int. A negative
    // offset ends at the first position that is not a directive.
    qint64 left = offset;
    for (int i = 1; i <= length; ++i) {
        // Field separators and values count here, so one past the end lands on the first
        // separator.
        if (ClassifyMaskChar(mask, i) == MaskCharKind::Directive)
            continue;
        if (--left < 0)
            return i;
    }
    // Reached for the offset one past the end when no field follows, or for an empty mask, where
    // it gives 0. The last mask position then answers for two offsets, so callers that care must
    // compare with the display length themselves.
    return length;
}

bool IsLiteralAt(const QString &mask, int offset)
{
    const int pos = MaskPosOfDisplay(mask, offset);
    return pos != -1 && isLiteralKind(ClassifyMaskChar(mask, pos));
}

QString FormatWithMask(const QString &mask, const QString &value, QChar blank)
{
    QString result = value;
    const int length = lengthOf(mask);
    if (!fillsFromRight(mask)) {
        // Counts the display place being filled. With blank '_' and '/' as the date separator, 12
        // in 00/00 keeps two characters, gets '/' inserted at index 2 and two blanks appended:
        // 12/__. Surplus characters stay at the end.
        qint64 at = 1;
        for (int pos = 1; pos <= length; ++pos) {
            const MaskCharKind kind = ClassifyMaskChar(mask, pos);
            if (isLiteralKind(kind)) {
                insertAt(result, at - 1, shownChar(mask, pos));
                ++at;
            } else if (isSlotKind(kind)) {
                if (result.size() < at)
                    result.append(blank);
                ++at;
            }
        }
    } else {
        // Counts the characters not yet given to a slot, taken from the end. In !00/00 the value
        // 12 fills the last two slots, '/' goes in at index 0 and the rest is blanks in front:
        // __/12.
        qint64 at = result.size();
        for (int pos = length; pos >= 1; --pos) {
            const MaskCharKind kind = ClassifyMaskChar(mask, pos);
            if (isLiteralKind(kind)) {
                insertAt(result, at, shownChar(mask, pos));
            } else if (isSlotKind(kind)) {
                if (at < 1)
                    result.prepend(blank);
                else
                    --at;
            }
        }
    }
    return result;
}

QString StripMaskFormat(const QString &mask, const QString &display, QChar blank)
{
    QString result = display;
    const int length = lengthOf(mask);
    qint64 at = 1;
    for (int pos = 1; pos <= length; ++pos) {
        const MaskCharKind kind = ClassifyMaskChar(mask, pos);
        if (isLiteralKind(kind)) {
            // Removing a literal moves the rest up, so the counter stays where it is and only
            // slots advance it.
            if (at - 1 < result.size())
                result.remove(at - 1, 1);
        } else if (isSlotKind(kind)) {
            ++at;
        }
    }
    // Blanks are trimmed only on the side where filling ends. With blank '_', 1_/3_ in 00/00
    // becomes 1_3_, then 1_3, and the inner blank ends as a space: "1 3".
    if (fillsFromRight(mask)) {
        qsizetype n = 0;
        while (n < result.size() && result.at(n) == blank)
            ++n;
        result.remove(0, n);
    } else {
        qsizetype n = result.size();
        while (n > 0 && result.at(n - 1) == blank)
            --n;
        result.truncate(n);
    }
    if (blank != u' ')
        result.replace(blank, u' ');
    return result;
}

QString PadSegment(const QString &mask, const QString &text, int start, int stop, int length,
                   QChar blank)
{
    // The stop position is exclusive. Fitting 1/ with start 1, stop 2 and length 2 gives 1_/ from
    // the left and _1/ from the right; 123/ with stop 4 is cut to 12/ or 23/.
    const qint64 width = qint64(stop) - start;
    const bool fromRight = fillsFromRight(mask);
    if (width < length) {
        QString result = text;
        insertAt(result, fromRight ? qint64(start) - 1 : qint64(stop) - 1,
                 QString(qsizetype(length - width), blank));
        return result;
    }
    if (width > length) {
        if (fromRight)
            return leftOf(text, qint64(start) - 1) + fromIndex(text, qint64(stop) - length - 1);
        return leftOf(text, qint64(start) + length - 1) + fromIndex(text, qint64(stop) - 1);
    }
    return text;
}

QString AlignToLiterals(const QString &mask, const QString &text, QChar blank)
{
    QString result = text;
    const int length = lengthOf(mask);
    int last = 0;
    for (int pos = 1; pos <= length; ++pos) {
        if (!isLiteralKind(ClassifyMaskChar(mask, pos)))
            continue;
        const int literalAt = DisplayPosCount(mask, pos);
        const QChar literal = shownChar(mask, pos);
        // The search starts after the previous literal, so an equal character further left is not
        // found again. Adding 1 makes the index a position and turns "not found" into 0.
        qint64 found = result.indexOf(literal, last) + 1;
        if (found == 0) {
            // A missing literal closes everything from here on as the segment before it.
            found = result.size() + 1;
            result.append(literal);
        }
        result = PadSegment(mask, result, last + 1, int(found), literalAt - (last + 1), blank);
        // Holds because the segment now has its exact length, which puts this literal at its own
        // display place. For 1/2 in 00/00 the text is now 1_/2 and the segment after the literal
        // starts at position 4.
        last = literalAt;
    }
    const int displayLength = DisplayPosCount(mask, length);
    if (displayLength != result.size())
        result =
            PadSegment(mask, result, last + 1, lengthOf(result) + 1, displayLength - last, blank);
    // Spaces in slots become the blank character. A space that is itself a literal has to stay, or
    // the display would no longer match the mask.
    for (int i = 0; i < result.size(); ++i)
        if (result.at(i) == u' ' && !IsLiteralAt(mask, i))
            result[i] = blank;
    return result;
}

bool AcceptCharAt(const QString &mask, const QString &display, QChar &c, int pos)
{
    const MaskCharKind kind = ClassifyMaskChar(mask, pos);
    if (kind == MaskCharKind::None)
        return false;
    if (isLiteralKind(kind)) {
        // The caller's character is overwritten, so a literal position accepts everything. Callers
        // that need the typed character must keep a copy or compare afterwards.
        c = shownChar(mask, pos);
        return true;
    }
    const MaskDirectives directives = DirectivesAt(mask, pos);
    const QChar m = maskChar(mask, pos);
    switch (m.unicode()) {
    case u'0':
    case u'9':
        return isAsciiDigit(c);
    case u'#':
        return isAsciiDigit(c) || c == u' ' || c == u'+' || c == u'-';
    case u'L':
    case u'l':
    case u'A':
    case u'a':
        if (IsLeadUnit(c))
            return pairFitsAt(mask, display, pos);
        if (c.isLetter()) {
            convertCase(c, directives);
            return true;
        }
        return (m == u'A' || m == u'a') && c.isDigit();
    case u'C':
    case u'c':
        // Takes any unit, but a lead unit only where its trail unit has a slot as well.
        if (IsLeadUnit(c) && !pairFitsAt(mask, display, pos))
            return false;
        if (c.isLetter())
            convertCase(c, directives);
        return true;
    default:
        return true;
    }
}

int FindLiteralAfter(const QString &mask, int pos, QChar c)
{
    const int length = lengthOf(mask);
    // Looks at the nearest literal only. From position 1 of 00/00:00 a '/' gives 3, while ':'
    // gives -1 because '/' comes first, with '/' and ':' as the current separators.
    for (int i = qMax(pos + 1, 1); i <= length; ++i)
        if (isLiteralKind(ClassifyMaskChar(mask, i)))
            return shownChar(mask, i) == c ? i : -1;
    return -1;
}

bool CheckRequiredSlots(const QString &mask, const QString &display, QChar blank,
                        int &firstUnfilled)
{
    firstUnfilled = -1;
    // An empty text passes even if the mask has required slots; only a text that has been started
    // must be complete.
    if (display.isEmpty())
        return true;
    const int length = lengthOf(mask);
    qint64 at = 1;
    for (int pos = 1; pos <= length; ++pos) {
        const MaskCharKind kind = ClassifyMaskChar(mask, pos);
        if (isLiteralKind(kind) || kind == MaskCharKind::OptionalSlot) {
            ++at;
        } else if (kind == MaskCharKind::RequiredSlot) {
            // A display text that ends before the slot leaves it unfilled too.
            const QChar c = unitAt(display, at - 1);
            // The blank character never fills a required slot, and a space does so only in a 'C'
            // slot, provided the space is not itself the blank. For 12/_4 in 00/00 the reported
            // offset is 3.
            if (at > display.size() || c == blank || (c == u' ' && maskChar(mask, pos) != u'C')) {
                firstUnfilled = int(at - 1);
                return false;
            }
            ++at;
        }
    }
    return true;
}

int MergePastedText(const QString &mask, QString &display, const QString &pasted, int start,
                    int displayLength, QChar blank)
{
    if (pasted.isEmpty() || start < 0)
        return start;
    int pos = MaskPosOfDisplay(mask, start);
    if (pos == -1)
        return start;
    const int length = lengthOf(mask);
    QString s = pasted;
    // Position in the working copy; the matching display offset is start + i - 1. The copy gains
    // literals on the way: 1234 pasted at the start of 00/00 becomes 12/34 and the returned offset
    // is 5.
    qint64 i = 1;
    for (; pos >= 1 && pos <= length; ++pos) {
        const MaskCharKind kind = ClassifyMaskChar(mask, pos);
        if (isDisplayKind(kind)) {
            QChar c = s.at(i - 1);
            const bool lead = IsLeadUnit(c);
            if (!AcceptCharAt(mask, display, c, pos)) {
                c = blank;
                // The trail unit of a refused pair is blanked too, otherwise it would be left
                // without its lead.
                if (lead && i < s.size())
                    s[i] = blank;
            }
            // A literal missing from the pasted text is inserted and the pasted character waits
            // for the next slot. If the text brings the literal along, it is used up here.
            if (isLiteralKind(kind) && c != s.at(i - 1)) {
                s.insert(i - 1, c);
            } else {
                s[i - 1] = c;
                if (IsLeadUnit(c)) {
                    // The trail unit goes with its lead, so both the text and the mask step over
                    // one more place.
                    ++i;
                    ++pos;
                }
            }
            ++i;
        }
        if (start + i > displayLength || i > s.size())
            break;
    }

    const qint64 merged = s.size();
    if (start + merged < displayLength) {
        QString result = leftOf(display, start) + s;
        qint64 restFrom = start + merged;
        if (IsTrailUnitAt(display, int(restFrom))) {
            // The pasted text ends inside a pair that was shown: blank its orphaned half.
            result += blank;
            ++restFrom;
            ++i;
        }
        result += display.mid(restFrom, qMax<qint64>(0, displayLength - restFrom));
        display = result;
    } else {
        const qint64 room = qint64(displayLength) - start;
        QString cut = leftOf(s, room);
        // A pair split by the display length loses its lead unit as well, so no half pair ends the
        // display.
        if (room > 0 && room < s.size() && IsLeadUnit(s.at(room - 1)) && IsTrailUnit(s.at(room)))
            cut.chop(1);
        display = leftOf(display, start) + cut;
    }
    return int(start + i - 1);
}

void BlankRange(const QString &mask, QString &display, int offset, int count, QChar blank)
{
    if (count <= 0 || offset < 0)
        return;
    int pos = MaskPosOfDisplay(mask, offset);
    if (pos == -1)
        return;
    const int length = lengthOf(mask);
    qint64 at = qint64(offset) + 1;
    // Literals use up the count although they are kept. Blanking 3 places from offset 1 of 12/34
    // gives 1_/_4.
    const qint64 stopAt = qint64(offset) + count + 1;
    for (; pos >= 1 && pos <= length && at < stopAt; ++pos) {
        const MaskCharKind kind = ClassifyMaskChar(mask, pos);
        if (isLiteralKind(kind)) {
            ++at;
        } else if (isSlotKind(kind)) {
            if (at - 1 < display.size())
                display[at - 1] = blank;
            ++at;
        }
    }
}

int NextEditPos(const QString &mask, int displayLength, int offset)
{
    // Every negative offset maps to the first display position, so one test decides.
    if (offset < 0) {
        // Returned unchanged, still negative, when the mask does not begin with a literal. Only
        // leading literals move the cursor on from the front.
        if (offset >= displayLength || !IsLiteralAt(mask, offset))
            return offset;
        offset = qMin(0, displayLength);
    }
    // The length test comes first because the offset at the display length can map to the last
    // mask position and look like a literal. If only literals follow, the result is the display
    // length.
    while (offset < displayLength && IsLiteralAt(mask, offset))
        ++offset;
    return offset;
}

int PriorEditPos(const QString &mask, int displayLength, int offset)
{
    while (offset >= 0 && IsLiteralAt(mask, offset))
        --offset;
    // Only literals lay to the left, so the search turns round. In \(00 a start at offset 0 falls
    // to -1 and comes back as 1, the first slot.
    if (offset < 0)
        return NextEditPos(mask, displayLength, offset);
    return offset;
}

} // namespace maskedit
