/*
 * Implements a desktop icon: a widget that paints its own frame, glyph and caption and turns mouse
 * and keyboard input into callbacks. Setters store a value and schedule a paint; a new glyph also
 * passes through GlyphChanged and BuildImages, which derive the masked, gray and embossed pictures
 * that painting picks from by index. The mouse handlers share a few flags: one for a press being
 * followed, one for the pressed state, one for the sunken look and one for a pending click.
 * Callbacks may delete the button, so handlers that go on afterwards check a QPointer first. The
 * published property table reads and writes the same state through the public getters and setters.
 */
#include "TransBtn.h"

#include "BuiltInIcons.h"
#include "DesktopAccessible.h"
#include "DesktopKeyboard.h"

#include "data/BuiltInGlyphs.h"
#include "platform/Bitmap.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/Ui.h"

#include <QEnterEvent>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QShortcutEvent>
#include <QTextLayout>
#include <QToolTip>
#include <QtMath>

#include <array>
#include <memory>

namespace desktop {

namespace {

// Indexed by the ordinal of TFrameStyle in both directions: frameStyleName looks up a name, and
// the FrameStyle setter casts the found position back to the enum. The order must therefore match
// the enum's.
const char *const frameStyleNames[] = {"fsRegular", "fsIndent", "fsExplorer", "fsNone",
                                       "fsLight",   "fsDark",   "fsMono"};
// Bound to TTextAlign by position in the same way as the frame style names, so a value added to
// the enum needs its name at the same place here.
const char *const textAlignNames[] = {"ttaTopLeft",    "ttaTop",         "ttaTopRight",
                                      "ttaRight",      "ttaBottomRight", "ttaBottom",
                                      "ttaBottomLeft", "ttaLeft",        "ttaCenter"};

// An identifier or an ordinal; -1 when it names no value.
template <size_t N> int ordinalOf(const QVariant &v, const char *const (&names)[N])
{
    // Only a variant that really holds a number counts as an ordinal. An integer 2 yields 2 and an
    // integer 9 yields -1, while the string "2" converts to a number but is still compared with
    // the names, matches none and yields -1.
    bool isNumber = false;
    const int n = v.toInt(&isNumber);
    if (isNumber && v.typeId() != QMetaType::QString)
        return n >= 0 && n < int(N) ? n : -1;
    const QString text = v.toString();
    // Case does not matter: "FSLIGHT" matches "fsLight" and yields 4.
    for (size_t i = 0; i < N; ++i)
        if (text.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

} // namespace

QString frameStyleName(TFrameStyle style)
{
    // There is no range check, so the style must be one of the values that have a name in the
    // array.
    return QLatin1String(frameStyleNames[int(style)]);
}

QString textAlignName(TTextAlign align)
{
    return QLatin1String(textAlignNames[int(align)]);
}

} // namespace desktop

using desktop::Frame3D;

namespace {

QRect ltrb(int l, int t, int r, int b)
{
    // Right and bottom are exclusive: ltrb(1, 1, 40, 40) is 39 pixels wide and ends at pixel 39.
    return QRect(l, t, r - l, b - t);
}

// The picture as drawn: its bottom-left colour becomes fully transparent.
QImage masked(const QImage &picture)
{
    // The conversion gives every pixel an alpha byte that the loop below can write.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    if (out.isNull())
        return out;
    out.setDevicePixelRatio(picture.devicePixelRatio());
    // Only the 24 colour bits are compared, so the alpha of the source does not affect the match.
    const QRgb key = out.pixel(0, out.height() - 1) & 0xffffffu;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        // Pixels in the key colour become 0, which is fully transparent; the rest are forced
        // opaque, so 0x00123456 turns into 0xff123456.
        for (int x = 0; x < out.width(); ++x)
            line[x] = (line[x] & 0xffffffu) == key ? 0u : (line[x] | 0xff000000u);
    }
    return out;
}

QChar acceleratorOf(const QString &caption)
{
    // Stops one short of the end, because a lone "&" in last place has no letter to mark. For
    // "Save && E&xit" the pair is skipped and "x" is returned; without a mark the result is a null
    // QChar.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1];
        ++i; // "&&" is a literal ampersand
    }
    return {};
}

TTransparentButton &button(QObject &o)
{
    // The cast is unchecked: the property table's functions must be handed a TTransparentButton
    // and nothing else.
    return static_cast<TTransparentButton &>(o);
}
const TTransparentButton &button(const QObject &o)
{
    return static_cast<const TTransparentButton &>(o);
}

QString imageError()
{
    return platform::tr2("Error_Messages", QStringLiteral("Can not load the image"));
}

platform::Property boolProperty(const char *path, bool initial, bool storedDefault,
                                bool (TTransparentButton::*get)() const,
                                void (TTransparentButton::*set)(bool))
{
    // The initial value and the stored default are separate entries because they can differ:
    // ShowPressed passes false and true, WordWrap and Movable pass true and false.
    return {QLatin1String(path),
            platform::ValueKind::Boolean,
            initial,
            storedDefault,
            [get](const QObject &o) { return QVariant((button(o).*get)()); },
            [set](QObject &o, const QVariant &v) { (button(o).*set)(v.toBool()); }};
}

// ShowHint and ParentShowHint are kept for the stream and govern tooltips.
platform::Property storedBool(const char *path, bool initial, bool storedDefault)
{
    // The lambdas below capture this copy of the name, so they do not depend on how long the
    // caller's pointer lives.
    const QByteArray name(path);
    return {QLatin1String(path),
            platform::ValueKind::Boolean,
            initial,
            storedDefault,
            [name, initial](const QObject &o) {
                // A property that has not been set reads as an invalid variant, for which
                // `initial` stands in.
                const QVariant v = platform::dynamicProperty(o, name.constData());
                return QVariant(v.isValid() ? v.toBool() : initial);
            },
            [name](QObject &o, const QVariant &v) { o.setProperty(name.constData(), v.toBool()); }};
}

bool showsHints(const QObject &o)
{
    // An unset ParentShowHint counts as true. The parent's ShowHint then decides, and the button's
    // own ShowHint is used only when ParentShowHint is false, there is no parent, or the parent
    // has no such property. An unset ShowHint reads as false.
    const bool parentShowHint =
        o.property("ParentShowHint").isValid() ? o.property("ParentShowHint").toBool() : true;
    if (parentShowHint && o.parent()) {
        const QVariant fromParent = platform::readProperty(*o.parent(), QStringLiteral("ShowHint"));
        if (fromParent.isValid())
            return fromParent.toBool();
    }
    return o.property("ShowHint").toBool();
}

// The caption broken into lines as the button shows it: "&" marks the accelerator
// (underlined, "&&" is a literal ampersand), lines break at word breaks within `width`
// and are centred on the widest.
struct CaptionLines
{
    // Held by pointer because QTextLayout cannot be copied, while this struct is returned by
    // value.
    std::unique_ptr<QTextLayout> layout;
    // Lines without any width get no box, so there can be fewer boxes than lines; `height` still
    // counts those lines.
    QList<QRect> boxes; // one per line, relative to the measured rectangle
    int width = 0;
    int height = 0;
};

CaptionLines layCaption(const QString &caption, const QFont &font, int width, bool wordWrap)
{
    QString text;
    // Position of the underlined letter in the stripped text, not in the caption. "Save && E&xit"
    // becomes "Save & Exit" with the accelerator at 8.
    int accelerator = -1;
    for (int i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i];
        if (c == u'&') {
            // A doubled mark adds one "&" and skips the second. Otherwise the first mark sets the
            // accelerator; later marks and a trailing one are simply dropped.
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                text += caption[++i];
            else if (accelerator < 0 && i + 1 < caption.size())
                accelerator = int(text.size());
            continue;
        }
        // Dropping the carriage return makes "\r\n" count as a single break.
        if (c == u'\r')
            continue;
        // QTextLayout breaks at the line separator character. Without word wrap a line break turns
        // into a space, which keeps the caption on one line.
        text += c == u'\n' ? (wordWrap ? QChar(QChar::LineSeparator) : QChar(u' ')) : c;
    }

    CaptionLines out;
    out.layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option;
    option.setWrapMode(wordWrap ? QTextOption::WordWrap : QTextOption::NoWrap);
    out.layout->setTextOption(option);
    if (accelerator >= 0) {
        QTextLayout::FormatRange underline;
        underline.start = accelerator;
        underline.length = 1;
        underline.format.setFontUnderline(true);
        out.layout->setFormats({underline});
    }
    // Lines are as far apart as the design font's metrics put them (1.15 em); some
    // substitutes claim more room than their glyphs use, which would push a second
    // line out of a 65-pixel icon.
    const QFontMetrics fm(font);
    const int em = QFontInfo(font).pixelSize();
    // With an em of 11 pixels and a line spacing of 16, 11 * 1.15 = 12.65 rounds to 13 and wins
    // over 16. The lower bound of 1 keeps the pitch positive for a degenerate font.
    const int pitch = qMax(1, qMin(fm.lineSpacing(), qRound(em * 1.15)));
    // Splits the pitch in the font's own proportion of ascent to descent: pitch 13, ascent 12 and
    // descent 3 give 13 * 12 / 15 = 10.4, so the baseline lies 10 pixels below the line's top.
    const int ascent = qRound(double(pitch) * fm.ascent() / qMax(1, fm.ascent() + fm.descent()));

    QList<QTextLine> lines;
    // Lines can be created only between beginLayout and endLayout. They are positioned in a later
    // pass, since centring needs the width of the widest line first.
    out.layout->beginLayout();
    for (QTextLine line = out.layout->createLine(); line.isValid();
         line = out.layout->createLine()) {
        // A negative width is treated as 0.
        line.setLineWidth(qMax(0, width));
        lines.append(line);
    }
    out.layout->endLayout();
    for (const QTextLine &line : lines)
        out.width = qMax(out.width, qCeil(line.naturalTextWidth()));
    for (int i = 0; i < lines.size(); ++i) {
        // A QTextLine is a handle on the layout, so positioning this copy moves the line that is
        // later drawn.
        QTextLine line = lines[i];
        const int lineWidth = qCeil(line.naturalTextWidth());
        // With a widest line of 50 pixels, a line of 30 starts at 10.
        const int x = (out.width - lineWidth) / 2;
        const int top = int(i) * pitch;
        // setPosition places the top of the line, so its own ascent is subtracted to bring the
        // baseline to `top + ascent` whatever height the line claims.
        line.setPosition(QPointF(x, top + ascent - line.ascent()));
        if (lineWidth > 0)
            out.boxes.append(QRect(x, top, lineWidth, pitch));
    }
    out.height = int(lines.size()) * pitch;
    return out;
}

} // namespace

TTransparentButton::TTransparentButton(QWidget *parent) : QWidget(parent)
{
    setGeometry(0, 0, 40, 40);
    // OnMouseMove fires whether or not a button is held.
    setMouseTracking(true);
    // A right press opens PopUpMenu itself; the parent must not open its own as well.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Reached by Tab, the arrows and F6 as well as by a click.
    setFocusPolicy(Qt::StrongFocus);
    desktop::installAccessibleFactory();
}

TTransparentButton::~TTransparentButton() = default;

const platform::PropertyTable &TTransparentButton::publishedProperties() const
{
    using platform::ValueKind;
    using TB = TTransparentButton;
    // Built once, on the first call, and shared by all buttons. That is why the functions in it
    // take the object as an argument and capture no button.
    static const platform::PropertyTable table = [] {
        platform::PropertyTable t = platform::controlProperties(QRect(0, 0, 40, 40));
        t.add(boolProperty("AutoGray", true, true, &TB::AutoGray, &TB::setAutoGray));
        t.add({"BorderWidth", ValueKind::Integer, 1, 1,
               [](const QObject &o) { return QVariant(qint64(button(o).BorderWidth())); },
               [](QObject &o, const QVariant &v) {
                   // The value is clamped in 64 bits before narrowing: -5 becomes 0 instead of
                   // wrapping round to a huge width.
                   button(o).setBorderWidth(
                       quint32(qBound<qint64>(0, v.toLongLong(), 0xffffffffLL)));
               }});
        t.add({"Caption", ValueKind::Text, QString(), QString(),
               [](const QObject &o) { return QVariant(button(o).Caption()); },
               [](QObject &o, const QVariant &v) { button(o).setCaption(v.toString()); }});
        t.add(boolProperty("Down", false, false, &TB::Down, &TB::setDown));
        t.add({"FrameStyle", ValueKind::Identifier, QStringLiteral("fsRegular"),
               QStringLiteral("fsExplorer"),
               [](const QObject &o) {
                   return QVariant(desktop::frameStyleName(button(o).FrameStyle()));
               },
               [](QObject &o, const QVariant &v) {
                   const int n = desktop::ordinalOf(v, desktop::frameStyleNames);
                   // An unknown name or ordinal is rejected before the cast, so the enum cannot
                   // take a value outside the name table.
                   if (n < 0)
                       throw platform::ConversionError(
                           QStringLiteral("Invalid FrameStyle value %1").arg(v.toString()));
                   button(o).setFrameStyle(TFrameStyle(n));
               }});
        // The bitmap file; an empty glyph is not stored.
        t.add({"Glyph", ValueKind::Binary, QByteArray(), QByteArray(),
               [](const QObject &o) { return QVariant(button(o).GlyphData()); },
               [](QObject &o, const QVariant &v) {
                   // A caller may hand over a picture directly; anything else is read as the bytes
                   // of a bitmap file.
                   if (v.typeId() == QMetaType::QImage) {
                       button(o).setGlyph(v.value<QImage>());
                       return;
                   }
                   const QByteArray data = v.toByteArray();
                   // Empty data clears the glyph. Data that cannot be decoded raises an error and
                   // leaves the former glyph in place, because setGlyphData fails before it stores
                   // anything.
                   if (data.isEmpty())
                       button(o).setGlyph(QImage());
                   else if (!button(o).setGlyphData(data))
                       throw platform::Error(imageError());
               }});
        t.add({"NumGlyphs", ValueKind::Integer, 1, 1,
               [](const QObject &o) { return QVariant(button(o).NumGlyphs()); },
               [](QObject &o, const QVariant &v) { button(o).setNumGlyphs(v.toInt()); }});
        t.add(storedBool("ParentShowHint", true, true));
        t.add(storedBool("ShowHint", false, false));
        t.add({"PopUpMenu", ValueKind::Identifier, QString(), QString(),
               [](const QObject &o) {
                   // The menu is represented by its object name, and no menu by an empty name.
                   const QMenu *menu = button(o).PopupMenu.data();
                   return QVariant(menu ? menu->objectName() : QString());
               },
               [](QObject &o, const QVariant &v) {
                   const QString name = v.toString();
                   // The name is looked up among the children of the button's window, so the
                   // button must already sit in the window that holds the menu. A name that is not
                   // found leaves the button without a menu.
                   QWidget *window = button(o).window();
                   button(o).PopupMenu =
                       name.isEmpty() || !window ? nullptr : window->findChild<QMenu *>(name);
               }});
        t.add(boolProperty("ShowPressed", false, true, &TB::ShowPressed, &TB::setShowPressed));
        t.add({"Spacing", ValueKind::Integer, 2, 2,
               [](const QObject &o) { return QVariant(button(o).Spacing()); },
               [](QObject &o, const QVariant &v) { button(o).setSpacing(v.toInt()); }});
        t.add({"TextAlign", ValueKind::Identifier, QStringLiteral("ttaBottom"),
               QStringLiteral("ttaCenter"),
               [](const QObject &o) {
                   return QVariant(desktop::textAlignName(button(o).TextAlign()));
               },
               [](QObject &o, const QVariant &v) {
                   const int n = desktop::ordinalOf(v, desktop::textAlignNames);
                   if (n < 0)
                       throw platform::ConversionError(
                           QStringLiteral("Invalid TextAlign value %1").arg(v.toString()));
                   button(o).setTextAlign(TTextAlign(n));
               }});
        t.add(boolProperty("Transparent", true, true, &TB::Transparent, &TB::setTransparent));
        t.add(boolProperty("WordWrap", true, false, &TB::WordWrap, &TB::setWordWrap));
        t.add(boolProperty("Movable", true, false, &TB::Movable, &TB::setMovable));
        platform::addFontProperties(t, QStringLiteral("MS Sans Serif"), -11);
        return t;
    }();
    return table;
}

void TTransparentButton::changed()
{
    // update() only schedules a paint, so several property changes in a row end in one drawing.
    update();
}

void TTransparentButton::setAutoGray(bool on)
{
    if (m_autoGray != on) {
        m_autoGray = on;
        changed();
    }
}

void TTransparentButton::setBorderWidth(quint32 width)
{
    if (m_borderWidth != width) {
        m_borderWidth = width;
        changed();
    }
}

void TTransparentButton::setCaption(const QString &caption)
{
    if (m_caption != caption) {
        m_caption = caption;
        regrabAccelerator();
        changed();
    }
}

void TTransparentButton::regrabAccelerator()
{
    // The old shortcut is released first, or the letter of the previous caption would go on
    // triggering the button.
    if (m_acceleratorId)
        releaseShortcut(m_acceleratorId);
    // 0 stands for no shortcut held. A caption without a mark gives an empty key sequence and
    // leaves it at that.
    m_acceleratorId = 0;
    const QKeySequence key = QKeySequence::mnemonic(m_caption);
    if (!key.isEmpty())
        m_acceleratorId = grabShortcut(key);
}

void TTransparentButton::setDown(bool down)
{
    if (m_down != down) {
        m_down = down;
        // The press flags follow `m_down`, so the button looks sunk without a mouse press;
        // mouseReleaseEvent leaves both flags alone while `m_down` is set.
        m_pressed = down;
        m_pressedLook = down;
        repaint();
    }
}

void TTransparentButton::setFrameStyle(TFrameStyle style)
{
    if (m_frameStyle != style) {
        m_frameStyle = style;
        changed();
    }
}

void TTransparentButton::setGlyph(const QImage &glyph)
{
    // RGB32 drops any alpha. Transparency comes later from the colour key in masked().
    m_glyph = glyph.isNull() ? QImage() : glyph.convertToFormat(QImage::Format_RGB32);
    // Both byte forms describe the previous picture and must go with it. Callers that have the
    // file's bytes store them again after this call.
    m_glyphData.clear();
    m_encodedGlyph.clear();
    GlyphChanged();
}

QByteArray TTransparentButton::GlyphData() const
{
    // Bytes that came with the glyph are returned as they were read. Only a glyph set as a picture
    // is encoded, once, and the result is kept until setGlyph clears it.
    if (m_glyphData.isEmpty() && !m_glyph.isNull()) {
        // Asked for at every check of the desktop for changes; the glyph changes only here.
        if (m_encodedGlyph.isEmpty())
            m_encodedGlyph = platform::encodeWindowsBitmap(m_glyph);
        return m_encodedGlyph;
    }
    return m_glyphData;
}

bool TTransparentButton::setGlyphData(const QByteArray &bitmapFile)
{
    // A restored desktop hands most icons the same file, one after the other.
    static QByteArray lastFile;
    static QImage lastImage;
    // Remembers one file, including one that failed to decode. Empty data on the very first call
    // equals the empty `lastFile`, so nothing is decoded and the null image makes the call return
    // false.
    if (bitmapFile != lastFile) {
        lastImage = platform::decodeWindowsBitmap(bitmapFile);
        lastFile = bitmapFile;
    }
    const QImage image = lastImage;
    if (image.isNull())
        return false;
    setGlyph(image);
    // Must follow setGlyph, which clears these bytes.
    m_glyphData = bitmapFile;
    return true;
}

bool TTransparentButton::loadGlyphFromFile(const QString &nativeFile)
{
    QByteArray data;
    const QImage image = platform::loadWindowsBitmap(nativeFile, &data);
    if (image.isNull())
        return false;
    setGlyph(image);
    // Stored after setGlyph for the same reason as in setGlyphData.
    m_glyphData = data;
    return true;
}

void TTransparentButton::setNumGlyphs(int count)
{
    // Counts outside 1 to 4 are ignored without an error. Zero in particular must stay out, since
    // BuildImages divides by the count.
    if (count < 1 || count > 4 || m_numGlyphs == count)
        return;
    m_numGlyphs = quint8(count);
    changed();
}

void TTransparentButton::setShowPressed(bool on)
{
    m_showPressed = on;
}

void TTransparentButton::setSpacing(int spacing)
{
    if (m_spacing != spacing) {
        m_spacing = spacing;
        changed();
    }
}

void TTransparentButton::setTextAlign(TTextAlign align)
{
    if (m_textAlign != align) {
        m_textAlign = align;
        changed();
    }
}

void TTransparentButton::setTransparent(bool on)
{
    if (m_transparent != on) {
        m_transparent = on;
        changed();
    }
}

void TTransparentButton::setWordWrap(bool on)
{
    if (m_wordWrap != on) {
        m_wordWrap = on;
        changed();
    }
}

void TTransparentButton::setMovable(bool on)
{
    m_movable = on;
}

void TTransparentButton::GlyphChanged()
{
    changed();
    if (!m_glyph.isNull() && m_glyph.height() >= 1 && m_glyph.width() % m_glyph.height() == 0) {
        // Square cells are assumed: 128 x 32 gives 4 cells, while 160 x 32 would give 5 and is
        // taken as one wide picture. A width that is no multiple of the height, such as 48 x 32,
        // does not get here and keeps the count already set.
        const int k = m_glyph.width() / m_glyph.height();
        m_numGlyphs = quint8(k > 4 ? 1 : k);
    }
    BuildImages();
}

namespace {

// What BuildImages derives from one glyph, shared by every icon showing the same pixels in
// the same colours: a desktop's shortcuts nearly all carry one picture.
struct DerivedImages
{
    // The masked cells in strip order, then the masked gray picture, then the masked embossed one.
    // paintGlyph counts the last two from the end.
    QList<QImage> images;
    // The same two pictures before masking.
    QImage gray, disabled;
};

// The glyph's pixels and pixel ratio, its cell count and the colours the embossed picture is
// drawn in.
QByteArray derivationKey(const QImage &glyph, int cells, const QPalette &palette)
{
    const desktop::SystemColors c = desktop::SystemColors::of(palette);
    const qsizetype bytes = glyph.bytesPerLine() * glyph.height();
    QByteArray key;
    key.reserve(bytes + 7 * int(sizeof(quint32)));
    // The header keeps apart glyphs whose bytes agree but whose shape does not, such as 2 x 8 and
    // 4 x 4 pixels of one colour. The ratio is stored in thousandths: 1.25 becomes 1250.
    for (const quint32 v :
         {quint32(glyph.width()), quint32(glyph.height()),
          quint32(qRound(glyph.devicePixelRatio() * 1000)), quint32(cells), quint32(c.face.rgba()),
          quint32(c.highlight.rgba()), quint32(c.shadow.rgba())})
        key.append(reinterpret_cast<const char *>(&v), sizeof v);
    key.append(reinterpret_cast<const char *>(glyph.constBits()), bytes);
    return key;
}

QHash<QByteArray, DerivedImages> &derivedCache()
{
    // Created on first use and kept until the program ends. It has no lock and relies on widgets
    // being used on the GUI thread.
    static QHash<QByteArray, DerivedImages> cache;
    return cache;
}

} // namespace

void TTransparentButton::BuildImages()
{
    // Everything derived is dropped before the early return below, so a cleared glyph leaves no
    // old picture to draw.
    m_images.clear();
    m_ratioImages.clear();
    m_grayPicture = QImage();
    m_disabledPicture = QImage();
    // A strip of 128 pixels with 4 cells gives 32; one of 3 pixels with 4 cells gives 0 and ends
    // up without images.
    const int cellWidth = m_glyph.width() / m_numGlyphs;
    // A strip narrower than its cell count has no cells to show.
    if (m_glyph.isNull() || cellWidth < 1)
        return;
    const QByteArray key = derivationKey(m_glyph, m_numGlyphs, palette());
    QHash<QByteArray, DerivedImages> &cache = derivedCache();
    auto found = cache.constFind(key);
    if (found == cache.constEnd()) {
        DerivedImages d;
        for (int i = 0; i < m_numGlyphs; ++i) {
            const QImage cell = m_glyph.copy(i * cellWidth, 0, cellWidth, m_glyph.height());
            // The gray and embossed pictures come from the first cell alone, however many cells
            // the strip has.
            if (i == 0) {
                d.gray = grayed(cell);
                d.disabled = embossed(cell, palette());
            }
            d.images.append(masked(cell));
        }
        // The order of these two lines matters: paintGlyph takes gray at size - 2 and embossed at
        // size - 1. Four cells make six images, with gray at 4 and embossed at 5.
        d.images.append(masked(d.gray));
        d.images.append(masked(d.disabled));
        // Glyphs come from a handful of files; a desktop that loads many more starts over
        // rather than keep them all.
        if (cache.size() >= 64)
            cache.clear();
        // Inserted after a possible clear, so `found` points at a live entry; it is read below
        // before the cache can change again.
        found = cache.insert(key, std::move(d));
    }
    // The lists and images are implicitly shared, so these assignments copy no pixels.
    m_images = found->images;
    m_grayPicture = found->gray;
    m_disabledPicture = found->disabled;
    changed();
}

QImage TTransparentButton::drawnGlyph(const QImage &glyph)
{
    if (glyph.isNull())
        return {};
    int cells = 1;
    // The same square-cell rule as in GlyphChanged: 96 x 32 has three cells and yields the first
    // 32 x 32, while a strip of more than four is returned whole. The null check above also keeps
    // the height from being zero here.
    if (glyph.width() % glyph.height() == 0 && glyph.width() / glyph.height() <= 4)
        cells = glyph.width() / glyph.height();
    return masked(glyph.copy(0, 0, glyph.width() / cells, glyph.height()));
}

QImage TTransparentButton::grayed(const QImage &picture)
{
    QImage out = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // The weights add up to 100, so white stays 255 and black stays 0.
            const int v = (11 * qRed(line[x]) + 59 * qGreen(line[x]) + 30 * qBlue(line[x])) / 100;
            line[x] = qRgb(v, v, v);
        }
    }
    return out;
}

QImage TTransparentButton::embossed(const QImage &picture, const QPalette &palette)
{
    const QImage in = picture.convertToFormat(QImage::Format_RGB32);
    const desktop::SystemColors colors = desktop::SystemColors::of(palette);
    QImage out(in.size(), QImage::Format_RGB32);
    out.fill(colors.face);
    if (in.isNull())
        return out;
    // The background is taken from the top-left pixel here, whereas masked() takes its key from
    // the bottom left.
    const QRgb background = in.pixel(0, 0) & 0xffffffu;
    auto ink = [&](int x, int y) {
        const QRgb c = in.pixel(x, y) & 0xffffffu;
        return c != 0xffffffu && c != background;
    };
    // The highlight goes down first, one pixel right and down, and the shadow then covers it in
    // the original place. An ink pixel at (3, 4) puts highlight at (4, 5) and shadow at (3, 4);
    // what would fall beyond the edge is skipped.
    for (int pass = 0; pass < 2; ++pass) {
        const int shift = pass == 0 ? 1 : 0;
        const QRgb color = (pass == 0 ? colors.highlight : colors.shadow).rgb();
        for (int y = 0; y < in.height(); ++y)
            for (int x = 0; x < in.width(); ++x)
                if (ink(x, y) && x + shift < out.width() && y + shift < out.height())
                    out.setPixel(x + shift, y + shift, color);
    }
    return out;
}

void TTransparentButton::Click()
{
    // The handler may delete the button, so callers touch no member after Click() returns.
    if (OnClick)
        platform::guarded([&] { OnClick(this); });
}

bool TTransparentButton::DialogChar(QChar key)
{
    // Matches regardless of case and returns true only when the click was made; a disabled button
    // or a caption without a mark declines the key.
    const QChar accelerator = acceleratorOf(m_caption);
    if (accelerator.isNull() || !isEnabled() || accelerator.toUpper() != key.toUpper())
        return false;
    Click();
    return true;
}

bool TTransparentButton::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::Shortcut:
        // Compared with the id from regrabAccelerator; a shortcut event with another id is left to
        // the base class.
        if (static_cast<QShortcutEvent *>(e)->shortcutId() == m_acceleratorId) {
            if (!isEnabled())
                return false;
            Click();
            return true;
        }
        break;
    case QEvent::Paint: {
        // The base class runs paintEvent, whose painter has ended by the time this returns. The
        // focus frame can then open its own painter and lands on top of glyph and caption.
        const bool painted = QWidget::event(e);
        if (hasFocus())
            paintFocusFrame();
        return painted;
    }
    case QEvent::DynamicPropertyChange:
        // Font.Color and its kin are kept as dynamic properties.
        changed();
        break;
    case QEvent::ToolTip:
        // Returning here keeps the base class from showing a tooltip when hints are off.
        if (!showsHints(*this)) {
            e->ignore();
            return true;
        }
        // Asked for as it shows, so it is in the language of the moment.
        if (toolTip().isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(),
                               desktop::iconHint(objectName()), this);
            return true;
        }
        break;
    case QEvent::ParentChange:
    case QEvent::Show:
    // stackUnder itself sends this event, so the restacking is entered again. That second pass
    // finds the button already below its siblings and returns, which ends the recursion.
    case QEvent::ZOrderChange:
        stayBelowWindowedSiblings();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

namespace {

// Set while showTogether shows its icons: they are restacked once, afterwards.
bool restackingHeld = false;

// A child control with a window of its own (a list panel, the note), which icons stay under.
bool windowedSibling(const QObject *o)
{
    // Other icons do not count, nor do top-level windows such as dialogs that merely have the same
    // parent.
    const auto *w = qobject_cast<const QWidget *>(o);
    return w && !qobject_cast<const TTransparentButton *>(w) && !w->isWindow();
}

} // namespace

void TTransparentButton::showTogether(const QList<TTransparentButton *> &icons)
{
    QList<QWidget *> parents;
    {
        // Each show() would otherwise restack its own icon. The flag returns to its former value
        // at the end of this block, before the siblings are raised.
        const QScopedValueRollback hold(restackingHeld, true);
        for (TTransparentButton *icon : icons) {
            icon->show();
            if (QWidget *parent = icon->parentWidget(); parent && !parents.contains(parent))
                parents << parent;
        }
    }
    // Raising the windowed siblings in their order leaves every icon below all of them, in
    // its own order, as one stackUnder per icon would; and costs one move per sibling.
    for (QWidget *parent : std::as_const(parents)) {
        // Collected first, because raise() reorders the parent's child list and must not do so
        // while that list is being walked.
        QList<QWidget *> windowed;
        for (QObject *o : parent->children())
            if (windowedSibling(o))
                windowed << static_cast<QWidget *>(o);
        for (QWidget *w : std::as_const(windowed))
            w->raise();
    }
}

void TTransparentButton::stayBelowWindowedSiblings()
{
    if (restackingHeld)
        return;
    // A windowless control is painted on its parent, under every control of the parent
    // that has a window of its own (the list panels, the note): those are drawn over it
    // and take the clicks where they overlap it, whenever either was made.
    const QWidget *parent = parentWidget();
    if (!parent)
        return;
    // Qt keeps child widgets in stacking order, lowest first. With the children [note, icon,
    // panel] the note comes first and the icon is moved under it; with [icon, note, panel] the
    // icon has been passed already and nothing moves.
    bool passedSelf = false;
    for (QObject *o : parent->children()) {
        if (o == this) {
            passedSelf = true;
            continue;
        }
        if (!windowedSibling(o))
            continue;
        // The lowest of them; when it already lies above, so do all the others.
        if (passedSelf)
            return;
        // Changes the list being walked, so the loop must end right after it.
        stackUnder(static_cast<QWidget *>(o));
        return;
    }
}

void TTransparentButton::changeEvent(QEvent *e)
{
    if (e->type() == QEvent::EnabledChange) {
        // The mouse handlers return early on a disabled button, so the release of a press in
        // progress would not be handled. A leftover tracking flag would then swallow the first
        // press after enabling.
        if (!isEnabled()) {
            m_pressedLook = false;
            m_pressed = false;
            m_tracking = false;
            m_hover = false;
            m_clickArmed = false;
        }
        changed();
    } else if (e->type() == QEvent::PaletteChange) {
        BuildImages(); // the embossed picture is drawn in the system colours
    }
    QWidget::changeEvent(e);
}

void TTransparentButton::enterEvent(QEnterEvent *e)
{
    QWidget::enterEvent(e);
    if (!isEnabled())
        return;
    m_hover = true;
    // The handler may delete the button. `alive` turns null in that case and is tested before any
    // member is read.
    const QPointer<TTransparentButton> alive(this);
    if (OnMouseEnter)
        platform::guarded([&] { OnMouseEnter(this); });
    // Hovering changes the look of the fsExplorer style alone, so the others need no new paint.
    if (alive && m_frameStyle == TFrameStyle::fsExplorer)
        changed();
}

void TTransparentButton::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    if (!isEnabled())
        return;
    m_hover = false;
    const QPointer<TTransparentButton> alive(this);
    if (OnMouseExit)
        platform::guarded([&] { OnMouseExit(this); });
    if (alive && m_frameStyle == TFrameStyle::fsExplorer)
        changed();
}

void TTransparentButton::mousePressEvent(QMouseEvent *e)
{
    e->accept();
    if (!isEnabled())
        return;
    if (e->button() == Qt::LeftButton) {
        // A click needs both a press and a release on the button; this records the press.
        m_clickArmed = true;
        leftPress(e->position().toPoint(), e->modifiers());
    } else if (e->button() == Qt::RightButton) {
        rightPress(e->globalPosition().toPoint());
    }
}

void TTransparentButton::leftPress(const QPoint &at, Qt::KeyboardModifiers shift)
{
    // The flag is still set when mouseDoubleClickEvent calls in: the press is then swallowed
    // without OnMouseDown and without a sunken look.
    if (m_tracking) {
        m_tracking = false;
        return;
    }
    m_tracking = true;
    const QPointer<TTransparentButton> alive(this);
    if (OnMouseDown)
        platform::guarded([&] { OnMouseDown(this, Qt::LeftButton, shift, at.x(), at.y()); });
    if (!alive)
        return;
    if (m_movable) {
        // The point where the button was grabbed, in its own coordinates; mouseMoveEvent keeps
        // that point under the pointer.
        m_pressX = at.x();
        m_pressY = at.y();
    }
    if (rect().contains(at)) {
        m_pressed = true;
        m_pressedLook = true;
        // Painted at once instead of scheduled, so that the press shows immediately.
        repaint();
    }
}

void TTransparentButton::rightPress(const QPoint &globalAt)
{
    QMenu *menu = PopupMenu.data();
    if (!menu)
        return;
    desktop::setPopupComponent(menu, this);
    // The press that closes the menu is consumed by it, not replayed onto the desktop.
    menu->setAttribute(Qt::WA_NoMouseReplay);
    // popup() returns while the menu is still open, so the button is handed to setPopupComponent
    // beforehand.
    menu->popup(globalAt);
}

void TTransparentButton::openPopupMenu()
{
    // A key press has no pointer position, so the menu opens at the button's centre.
    rightPress(mapToGlobal(rect().center()));
}

// -- keyboard ----------------------------------------------------------------------------

void TTransparentButton::keyPressEvent(QKeyEvent *e)
{
    // Arrows and Enter on the numeric keypad carry this modifier and should count as unmodified.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (mods == Qt::NoModifier) {
            // The key is accepted even when there is no icon in that direction, so it does not
            // travel on to the parent.
            if (TTransparentButton *next = desktop::iconToward(this, e->key()))
                next->setFocus(Qt::TabFocusReason);
            e->accept();
            return;
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // What a double click does: an icon opens its list, dialog or option.
        if (mods == Qt::NoModifier && isEnabled()) {
            // Accepted before the handler runs, and nothing of the button is touched after it,
            // since the handler may delete it.
            e->accept();
            if (OnDblClick)
                platform::guarded([&] { OnDblClick(this); });
            return;
        }
        break;
    case Qt::Key_F10:
        // Shift+F10 opens the menu just as the Menu key does; F10 with other modifiers goes to the
        // base class.
        if (mods != Qt::ShiftModifier)
            break;
        [[fallthrough]];
    case Qt::Key_Menu:
        if (isEnabled() && PopupMenu) {
            e->accept();
            openPopupMenu();
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(e);
}

bool TTransparentButton::focusNextPrevChild(bool next)
{
    // Tab walks the desktop's icons in reading order and comes round again.
    const QList<TTransparentButton *> icons = desktop::reachableIcons(parentWidget());
    const int n = int(icons.size());
    const int at = int(icons.indexOf(this));
    // With no other icon to go to, or when this one is not in the list, Qt's usual focus order
    // applies.
    if (n < 2 || at < 0)
        return QWidget::focusNextPrevChild(next);
    // Adding n - 1 steps back without going negative. With five icons, back from 0 gives 4 % 5 = 4
    // and forward from 4 gives 5 % 5 = 0.
    icons[(at + (next ? 1 : n - 1)) % n]->setFocus(next ? Qt::TabFocusReason
                                                        : Qt::BacktabFocusReason);
    return true;
}

void TTransparentButton::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    // Draws the focus frame; focusOutEvent repaints in the same way to remove it.
    update();
}

void TTransparentButton::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    update();
}

void TTransparentButton::paintFocusFrame()
{
    // Black dashes over white: visible on any wallpaper.
    QPainter painter(this);
    // drawRect covers one pixel more than the rectangle's size. On a 40 x 40 button the frame runs
    // from pixel 1 to 38 and leaves one pixel free on each side.
    const QRect frame = rect().adjusted(1, 1, -2, -2);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(frame);
    // Drawn over the solid white line, which shows through between the dots.
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.drawRect(frame);
}

void TTransparentButton::mouseMoveEvent(QMouseEvent *e)
{
    e->accept();
    if (!isEnabled())
        return;
    const QPoint at = e->position().toPoint();
    const QPointer<TTransparentButton> alive(this);
    if (OnMouseMove)
        platform::guarded([&] { OnMouseMove(this, e->modifiers(), at.x(), at.y()); });
    if (!alive || !m_pressed)
        return;
    // Down also sets the press flag; only a press being followed drags, or merely
    // hovering over a held-down button would carry it along.
    if (m_movable && m_tracking && parentWidget()) {
        // Coordinates are relative to the button: at x = 100, grabbed at 10 with the pointer now
        // at 15, it moves to 105, and the pointer is over point 10 again.
        const int left = x() + at.x() - m_pressX;
        const int top = y() + at.y() - m_pressY;
        // Wholly inside the parent, never touching its right or bottom edge.
        if (left >= 0 && top >= 0 && left + width() < parentWidget()->width() &&
            top + height() < parentWidget()->height())
            move(left, top);
    }
    // While the press lasts, the button rises when the pointer leaves it and sinks again on
    // return; `m_pressed` stays set throughout.
    const bool inside = rect().contains(at);
    if (inside != m_pressedLook) {
        m_pressedLook = inside;
        repaint();
    }
}

void TTransparentButton::mouseReleaseEvent(QMouseEvent *e)
{
    e->accept();
    if (!isEnabled())
        return;
    const QPoint at = e->position().toPoint();
    // Decided before the armed flag is cleared and before OnMouseUp runs, so neither affects the
    // result.
    const bool click = e->button() == Qt::LeftButton && m_clickArmed && rect().contains(at);
    if (e->button() == Qt::LeftButton)
        m_clickArmed = false;
    if (m_tracking) {
        m_tracking = false;
        // A button held down by `m_down` keeps its sunken look, and OnMouseUp is not called for
        // it.
        if (!m_down) {
            m_pressed = false;
            m_pressedLook = false;
            repaint();
            const QPointer<TTransparentButton> alive(this);
            if (OnMouseUp)
                platform::guarded(
                    [&] { OnMouseUp(this, e->button(), e->modifiers(), at.x(), at.y()); });
            if (!alive)
                return;
        }
    }
    // OnClick comes after OnMouseUp, and is not reached when that handler deleted the button.
    if (click)
        Click();
}

void TTransparentButton::mouseDoubleClickEvent(QMouseEvent *e)
{
    e->accept();
    if (!isEnabled())
        return;
    if (e->button() != Qt::LeftButton) {
        mousePressEvent(e); // a quick second right press opens the menu again
        return;
    }
    const QPointer<TTransparentButton> alive(this);
    if (OnDblClick)
        platform::guarded([&] { OnDblClick(this); });
    if (!alive)
        return;
    m_pressedLook = false;
    m_down = false;
    m_pressed = false;
    // The release that ends the double click therefore makes no further click.
    m_clickArmed = false;
    m_tracking = true;
    // The double click stands in for the second press, which the tracking flag swallows.
    leftPress(e->position().toPoint(), e->modifiers());
    // leftPress returns early here and paints nothing, so the cleared flags need this to become
    // visible.
    update();
}

void TTransparentButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintFrame(painter);

    // 64-bit arithmetic keeps an extreme Spacing from overflowing in the sums below.
    const qint64 W = width(), H = height(), S = m_spacing;
    const qint64 gw = m_numGlyphs > 0 ? m_glyph.width() / m_numGlyphs : m_glyph.width();
    const qint64 gh = m_glyph.height();
    qint64 top = 0, left = 0;
    switch (m_textAlign) {
    case TTextAlign::ttaBottomRight:
    case TTextAlign::ttaBottom:
    case TTextAlign::ttaBottomLeft:
        // The alignment names the caption's side, so the glyph goes to the opposite one. For a
        // 65-pixel button with a 32-pixel cell and a spacing of 2, the glyph lies at top 2 and
        // left (65 - 32) / 2 = 16.
        top = S;
        left = (W - gw) / 2;
        break;
    case TTextAlign::ttaTopLeft:
    case TTextAlign::ttaTop:
    case TTextAlign::ttaTopRight:
        // The caption is above, so the glyph rests S pixels from the bottom: 65 - 32 - 2 = 31.
        top = H - gh - S;
        left = (W - gw) / 2;
        break;
    case TTextAlign::ttaRight:
        top = (H - gh) / 2;
        left = S;
        break;
    case TTextAlign::ttaLeft:
        top = (H - gh) / 2;
        left = W - gw - S;
        break;
    case TTextAlign::ttaCenter:
        top = (H - gh) / 2;
        left = (W - gw) / 2;
        break;
    }
    // Far-off positions are simply not visible; keep them inside int.
    auto clampInt = [](qint64 v) { return int(qBound(qint64(-(1 << 24)), v, qint64(1 << 24))); };
    const QRect glyphRect(clampInt(left), clampInt(top), int(gw), int(gh));
    if (!m_glyph.isNull())
        paintGlyph(painter, glyphRect);
    if (!m_caption.isEmpty())
        paintCaption(painter, glyphRect);
}

void TTransparentButton::paintFrame(QPainter &painter)
{
    const desktop::SystemColors c = desktop::SystemColors::of(palette());
    const QColor black(Qt::black);
    const int W = width(), H = height();
    const quint32 bw = m_borderWidth;
    // A pen wider than the control draws nothing more.
    const int penWidth = int(qMin<quint32>(bw, quint32(qMax(W, H) + 2)));
    auto outlined = [&](const QColor &pen, const QRect &r) {
        // drawRect reaches one pixel beyond the rectangle on the right and bottom, so the filled
        // area is enlarged to match.
        painter.fillRect(r.adjusted(0, 0, 1, 1), c.face);
        if (penWidth > 0) {
            painter.setPen(QPen(pen, penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
        }
    };

    switch (m_frameStyle) {
    case TFrameStyle::fsRegular:
        if (!m_transparent) {
            outlined(black, QRect(1, 1, W - 2, H - 2));
        } else {
            // A transparent button draws the edges alone and leaves the parent's picture visible
            // inside them.
            QRect r = ltrb(1, 1, W, H);
            Frame3D(painter, r, black, black, bw);
        }
        break;
    case TFrameStyle::fsIndent: {
        if (!m_transparent) {
            outlined(c.shadow, QRect(0, 0, W - 2, H - 2));
        } else {
            QRect r = ltrb(0, 0, W - 1, H - 1);
            Frame3D(painter, r, c.shadow, c.shadow, bw);
        }
        // The highlight is drawn one pixel right and down of the shadow outline, which makes the
        // edge look engraved.
        QRect r = ltrb(1, 1, W, H);
        Frame3D(painter, r, c.highlight, c.highlight, bw);
        break;
    }
    default:
        if (!m_transparent)
            painter.fillRect(rect(), c.face);
        break;
    }

    QRect r = ltrb(0, 0, W, H);
    // A pressed fsNone button enters neither branch and gets no bevel.
    if (m_pressedLook && m_frameStyle != TFrameStyle::fsNone) {
        switch (m_frameStyle) {
        case TFrameStyle::fsRegular:
        case TFrameStyle::fsIndent:
            if (m_showPressed) {
                Frame3D(painter, r, black, c.highlight, bw);
                Frame3D(painter, r, c.shadow, c.face, bw);
            }
            break;
        case TFrameStyle::fsExplorer:
            // This style shows an edge only under the pointer or while held down. With ShowPressed
            // off it keeps the raised colours even when pressed.
            if (m_hover || m_down) {
                if (m_showPressed)
                    Frame3D(painter, r, c.shadow, c.highlight, bw);
                else
                    Frame3D(painter, r, c.highlight, c.shadow, bw);
            }
            break;
        case TFrameStyle::fsLight:
            if (m_showPressed)
                Frame3D(painter, r, c.shadow, c.highlight, 1);
            break;
        case TFrameStyle::fsDark:
            if (m_showPressed)
                Frame3D(painter, r, c.darkShadow, c.face, 1);
            break;
        case TFrameStyle::fsMono:
            if (m_showPressed)
                Frame3D(painter, r, c.darkShadow, c.highlight, 1);
            break;
        case TFrameStyle::fsNone:
            break;
        }
    } else if (!m_pressedLook) {
        switch (m_frameStyle) {
        case TFrameStyle::fsRegular:
            Frame3D(painter, r, c.highlight, black, bw);
            Frame3D(painter, r, c.face, c.shadow, bw);
            break;
        case TFrameStyle::fsIndent:
            Frame3D(painter, r, c.shadow, c.highlight, bw);
            break;
        case TFrameStyle::fsExplorer:
            if (m_hover)
                Frame3D(painter, r, c.highlight, c.shadow, bw);
            break;
        case TFrameStyle::fsNone:
            break;
        case TFrameStyle::fsLight:
            // fsLight, fsDark and fsMono have a one-pixel edge whatever BorderWidth says.
            Frame3D(painter, r, c.highlight, c.shadow, 1);
            break;
        case TFrameStyle::fsDark:
            Frame3D(painter, r, c.face, c.darkShadow, 1);
            break;
        case TFrameStyle::fsMono:
            Frame3D(painter, r, c.highlight, c.darkShadow, 1);
            break;
        }
    }
}

void TTransparentButton::paintGlyph(QPainter &painter, const QRect &glyphRect)
{
    const bool enabled = isEnabled();
    int index = 0;
    // In a strip the second cell is the disabled picture and, from three cells on, the third is
    // the pressed one. A fourth cell is not selected here.
    if (m_numGlyphs == 2)
        index = enabled ? 0 : 1;
    else if (m_numGlyphs >= 3)
        index = !enabled ? 1 : (m_pressedLook ? 2 : 0);
    const int built = int(m_images.size());
    // Replaces the cell chosen above with the gray picture until the pointer is over the icon.
    if (m_frameStyle == TFrameStyle::fsExplorer && m_autoGray && !m_hover)
        index = built - 2;
    // Tested after the gray choice so that a disabled single-cell button shows the embossed
    // picture in the fsExplorer style too.
    if (!enabled && m_numGlyphs == 1)
        index = built - 1;
    // Without built images `built` is 0, so an index of 0, -1 or -2 ends here.
    if (index < 0 || index >= built)
        return;
    const QImage &entry = m_images[index];
    QPoint at = glyphRect.topLeft();
    if (m_pressedLook && m_showPressed)
        at += QPoint(1, 1);
    // An opaque button paints the face colour behind the cell, where the masked pixels would
    // otherwise show the background.
    if (!m_transparent)
        painter.fillRect(QRect(at, entry.size()), desktop::SystemColors::of(palette()).face);
    const qreal ratio = platform::paintRatio(painter);
    // Above a ratio of 1 a finer picture is drawn into the same logical rectangle, so the size on
    // the desktop does not change.
    if (ratio <= 1.0)
        painter.drawImage(at, entry);
    else
        painter.drawImage(QRect(at, entry.size()), imagesAt(ratio).value(index, entry));
}

const QList<QImage> &TTransparentButton::imagesAt(qreal ratio)
{
    // Images are kept for one ratio at a time. BuildImages empties the list, so the differing size
    // forces a rebuild after the glyph changes.
    if (ratio == m_imagesRatio && m_ratioImages.size() == m_images.size())
        return m_ratioImages;
    m_ratioImages.clear();
    m_imagesRatio = ratio;
    // Leaves out the gray and embossed images at the end. The caller has already checked its
    // index, so `m_images` is not empty.
    const qsizetype cells = m_images.size() - 2;
    // A glyph we draw ourselves is drawn again with the pixels there are; a loaded one is
    // enlarged smoothly, after its transparent colour was taken out, so that the edges
    // fade to what lies behind rather than to that colour.
    const QImage drawn = cells == 1 ? builtinglyphs::builtInGlyphAt(m_glyph, ratio) : QImage();
    if (!drawn.isNull()) {
        // Same order as in BuildImages: cell, gray, embossed. The embossed picture is scaled from
        // the stored one rather than drawn afresh.
        QImage gray = grayed(drawn);
        gray.setDevicePixelRatio(ratio);
        m_ratioImages = {masked(drawn), masked(gray),
                         platform::scaledToRatio(m_images.last(), ratio)};
        return m_ratioImages;
    }
    for (const QImage &image : std::as_const(m_images))
        m_ratioImages.append(platform::scaledToRatio(image, ratio));
    return m_ratioImages;
}

void TTransparentButton::paintCaption(QPainter &painter, const QRect &glyphRect)
{
    const int W = width(), H = height(), S = m_spacing;
    const CaptionLines lines = layCaption(m_caption, font(), W, m_wordWrap);
    const int w = lines.width, h = lines.height;
    // GB is the first row below the glyph; QRect::bottom() would be one less.
    const int GT = glyphRect.top(), GB = glyphRect.top() + glyphRect.height();
    int dx = 0, dy = 0;
    switch (m_textAlign) {
    case TTextAlign::ttaTopLeft:
        dx = S;
        dy = GT - h - S;
        break;
    case TTextAlign::ttaTop:
        // Centred on the button: a width of 65 and a caption of 40 give 32 - 20 = 12.
        dx = W / 2 - w / 2;
        dy = GT - h - S;
        break;
    case TTextAlign::ttaTopRight:
        dx = W - w - S;
        dy = GT - h - S;
        break;
    case TTextAlign::ttaRight:
        dx = W - w - S;
        dy = H / 2 - h / 2;
        break;
    case TTextAlign::ttaBottomRight:
        dx = W - w - S;
        dy = GB + S;
        break;
    case TTextAlign::ttaBottom:
        dx = W / 2 - w / 2;
        // For a glyph at top 2 with height 32 and a spacing of 2, GB is 34 and the caption starts
        // at 36.
        dy = GB + S;
        break;
    case TTextAlign::ttaBottomLeft:
        dx = S;
        dy = GB + S;
        break;
    case TTextAlign::ttaLeft:
        dx = S;
        dy = H / 2 - h / 2;
        break;
    case TTextAlign::ttaCenter:
        dx = W / 2 - w / 2;
        dy = H / 2 - h / 2;
        break;
    }
    // Shifted together with the glyph when the button is sunk, so the two keep their distance.
    QPoint at(dx, dy);
    if (m_pressedLook && m_showPressed)
        at += QPoint(1, 1);

    // Each line sits on its own teal box; when disabled both inks go over the same boxes,
    // or the second would cover the first and leave no emboss to see.
    for (const QRect &box : lines.boxes)
        painter.fillRect(box.translated(at), QColor(0, 128, 128));
    if (isEnabled()) {
        QColor ink = desktop::colorFromIdentifier(property("fontColor"), palette());
        // A missing or unknown colour name falls back to the palette's text colour.
        if (!ink.isValid())
            ink = palette().color(QPalette::WindowText);
        painter.setPen(ink);
        lines.layout->draw(&painter, at);
    } else {
        const desktop::SystemColors c = desktop::SystemColors::of(palette());
        // The highlight is drawn first, one pixel right and down, so that the shadow text lies
        // over it. The layout keeps its lines relative to its origin and can be drawn twice at
        // different offsets.
        painter.setPen(c.highlight);
        lines.layout->draw(&painter, at + QPoint(1, 1));
        painter.setPen(c.shadow);
        lines.layout->draw(&painter, at);
    }
}
