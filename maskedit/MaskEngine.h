#pragma once

#include <QChar>
#include <QFlags>
#include <QString>

// The edit-mask engine: pure text functions that give an edit mask its meaning.
// Mask positions count from 1, display offsets from 0. Texts are Qt strings with one
// UTF-16 code unit per character; a surrogate pair is the one character that takes two
// units, and the rules below keep such pairs together.
namespace maskedit {

inline constexpr QChar DefaultBlankChar{u' '};
inline constexpr QChar MaskFieldSeparatorChar{u';'};
inline constexpr QChar MaskNoSaveChar{u'0'};

enum class MaskCharKind {
    None,
    Literal,
    LocaleLiteral,
    Directive,
    RequiredSlot,
    OptionalSlot,
    FieldSeparator,
    FieldValue,
};

enum MaskDirective {
    dirFillFromRight = 0x1,
    dirUpper = 0x2,
    dirLower = 0x4,
    dirLiteral = 0x8,
};
Q_DECLARE_FLAGS(MaskDirectives, MaskDirective)
Q_DECLARE_OPERATORS_FOR_FLAGS(MaskDirectives)

// The two-unit character test: a high surrogate leads a pair, a low surrogate trails one.
inline bool IsLeadUnit(QChar c)
{
    return c.isHighSurrogate();
}
inline bool IsTrailUnit(QChar c)
{
    return c.isLowSurrogate();
}
// True when the unit at `offset` of `text` exists and trails a pair.
bool IsTrailUnitAt(const QString &text, int offset);

MaskCharKind ClassifyMaskChar(const QString &mask, int pos);
MaskDirectives DirectivesAt(const QString &mask, int pos);
// '/' and ':' show as the current date and time separators.
QChar LocaleLiteralChar(QChar c);
bool MaskSavesLiterals(const QString &mask);
// A '!' anywhere makes the whole mask fill its segments from the right.
bool MaskFillsFromRight(const QString &mask);
QChar MaskBlankChar(const QString &mask);

// Number of display positions among mask positions 1 to `pos`.
int DisplayPosCount(const QString &mask, int pos);
// Mask position of a display offset; -1 beyond the display length.
int MaskPosOfDisplay(const QString &mask, int offset);
bool IsLiteralAt(const QString &mask, int offset);

// Text without literals -> display text.
QString FormatWithMask(const QString &mask, const QString &value, QChar blank);
// Display text -> text without literals.
QString StripMaskFormat(const QString &mask, const QString &display, QChar blank);
// Makes text positions start .. stop-1 exactly `length` characters long.
QString PadSegment(const QString &mask, const QString &text, int start, int stop, int length,
                   QChar blank);
// Text with literals -> display text, each segment fitted between its literals.
QString AlignToLiterals(const QString &mask, const QString &text, QChar blank);

// Whether `c` may stand at mask position `pos` of `display`; may change its case, and
// turns it into the literal's own character at a literal.
bool AcceptCharAt(const QString &mask, const QString &display, QChar &c, int pos);
// Position of the first literal after `pos` when it shows as `c`, else -1.
int FindLiteralAfter(const QString &mask, int pos, QChar c);
// False when a required slot is unfilled; `firstUnfilled` is then its offset, else -1.
bool CheckRequiredSlots(const QString &mask, const QString &display, QChar blank,
                        int &firstUnfilled);
// Merges `pasted` into `display` from offset `start`; returns the offset after it.
int MergePastedText(const QString &mask, QString &display, const QString &pasted, int start,
                    int displayLength, QChar blank);
// Blanks `count` display places from `offset`; literals stay and nothing moves.
void BlankRange(const QString &mask, QString &display, int offset, int count, QChar blank);

int NextEditPos(const QString &mask, int displayLength, int offset);
int PriorEditPos(const QString &mask, int displayLength, int offset);

} // namespace maskedit
