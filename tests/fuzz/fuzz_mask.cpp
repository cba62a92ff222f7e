// Feeds random masks, texts and offsets to every function of the mask engine. Beyond the
// sanitizers, it checks the few lengths the engine promises.

#include "maskedit/MaskEngine.h"
#include "platform/Localisation.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace maskedit;

namespace {

class Input
{
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    int small() { return int(int8_t(byte())); }
    // A byte below 0xE0 is that Latin-1 character, 0xE0 to 0xEF one of the units below
    // (halves of pairs first, so that lone ones turn up often), and 0xF0 and up introduce
    // any UTF-16 unit in the next two bytes.
    QChar unit()
    {
        static const char16_t interesting[16] = {
            0xD835, 0xDC9C, 0xD83D, 0xDE00, 0x00C9, 0x00DF, 0x00A0, 0x00FF,
            0x0130, 0x01C5, 0x0660, 0xFF61, 0xFB01, 0x2028, 0xFFFF, 0x0000,
        };
        const uint8_t b = byte();
        if (b < 0xE0)
            return QChar(b);
        if (b < 0xF0)
            return QChar(interesting[b - 0xE0]);
        const uint16_t high = byte();
        return QChar(char16_t((high << 8) | byte()));
    }
    QString string()
    {
        const int length = byte() % 64;
        QString s;
        for (int i = 0; i < length && m_at < m_size; ++i)
            s += unit();
        return s;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in(data, size);
    platform::FormatSettings &format = platform::Localisation::instance().programFormat();
    format.dateSeparator = in.unit();
    format.timeSeparator = in.unit();
    const QChar c = in.unit();
    const QChar blankChoice = in.unit();
    const int a = in.small();
    const int b = in.small();
    const int n = in.small();
    const QString mask = in.string();
    const QString text = in.string();
    const QString pasted = in.string();

    const int length = int(mask.size());
    const int displayLength = DisplayPosCount(mask, length);
    const QChar blank = (blankChoice.unicode() & 1) ? MaskBlankChar(mask) : blankChoice;
    (void)MaskSavesLiterals(mask);
    (void)LocaleLiteralChar(c);

    for (int pos = -1; pos <= length + 2; ++pos) {
        (void)ClassifyMaskChar(mask, pos);
        (void)DirectivesAt(mask, pos);
        (void)DisplayPosCount(mask, pos);
        (void)FindLiteralAfter(mask, pos, c);
        QChar typed = c;
        (void)AcceptCharAt(mask, text, typed, pos);
    }
    for (int off = -2; off <= displayLength + 2; ++off) {
        (void)MaskPosOfDisplay(mask, off);
        (void)IsLiteralAt(mask, off);
        require(NextEditPos(mask, displayLength, off) >= off, "NextEditPos goes forward");
        (void)PriorEditPos(mask, displayLength, off);
    }
    (void)NextEditPos(mask, a, b);
    (void)PriorEditPos(mask, a, b);
    (void)MaskPosOfDisplay(mask, a * 1000);

    require(FormatWithMask(mask, QString(), blank).size() == displayLength,
            "an empty value fills the display");
    const QString formatted = FormatWithMask(mask, text, blank);
    (void)StripMaskFormat(mask, formatted, blank);
    (void)StripMaskFormat(mask, text, blank);
    (void)PadSegment(mask, text, a, b, n, blank);
    require(AlignToLiterals(mask, text, blank).size() == displayLength,
            "aligned text has the display length");

    int unfilled = 0;
    if (!CheckRequiredSlots(mask, text, blank, unfilled))
        require(unfilled >= 0, "a failed check names an offset");

    QString display = text;
    BlankRange(mask, display, a, n, blank);
    require(display.size() == text.size(), "blanking moves nothing");

    // As the control uses it: a complete display text and a start inside the field.
    display = FormatWithMask(mask, QString(), blank);
    BlankRange(mask, display, a, b, blank);
    const int start = displayLength > 0 ? (a & 0x7f) % (displayLength + 1) : 0;
    (void)MergePastedText(mask, display, pasted, start, displayLength, blank);
    require(display.size() <= displayLength, "a paste stays inside the field");
    display = text;
    (void)MergePastedText(mask, display, pasted, a, b, blank);
    return 0;
}
