/*
 * Paints a panel with bevels, border and caption, then tiles a picture over what is left inside.
 * Most published settings live as Qt dynamic properties, so setting one reaches event(), which
 * schedules a repaint, and paintEvent reads the values afresh. A picture enters through
 * setWallpaper, setWallpaperData or loadFromFile; each ends in pictureChanged, which rebuilds
 * m_tile and drops m_ratioTile, the two images paintEvent draws from. The bitmap file's bytes are
 * kept beside the decoded picture, so reading the published value gives back what was loaded.
 */
#include "Wall.h"

#include "ControlSupport.h"

#include "platform/Bitmap.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/NativePath.h"
#include "platform/Ui.h"

#include <QContextMenuEvent>
#include <QDynamicPropertyChangeEvent>
#include <QMenu>
#include <QPainter>

namespace {

TWallpaper &wallpaper(QObject &o)
{
    // The cast is unchecked: `o` must be a TWallpaper, which holds for the accessors below because
    // they sit in this class's own table.
    return static_cast<TWallpaper &>(o);
}
const TWallpaper &wallpaper(const QObject &o)
{
    return static_cast<const TWallpaper &>(o);
}

// A published value the panel keeps as it is given (a dynamic property of the same name).
platform::Property stored(const char *path, platform::ValueKind kind, const QVariant &initial,
                          const QVariant &storedDefault)
{
    // Both lambdas capture this copy of the name, so they don't depend on how long `path` lives.
    const QByteArray name(path);
    return {QLatin1String(path),
            kind,
            initial,
            storedDefault,
            [name, initial](const QObject &o) {
                // A property nobody has set reads as invalid and is answered with `initial`: a
                // panel without its own BevelOuter reports bvRaised.
                const QVariant v = platform::dynamicProperty(o, name.constData());
                return v.isValid() ? v : initial;
            },
            [name](QObject &o, const QVariant &v) { o.setProperty(name.constData(), v); }};
}

QVariant value(const QObject &o, const char *path)
{
    return platform::readProperty(o, QLatin1String(path));
}

QString imageError()
{
    return platform::tr2("Error_Messages", QStringLiteral("Can not load the image"));
}

// Tiles smaller than this are first repeated into one picture of at least this size, so
// that a tiny picture costs a bounded number of draw calls. The pixels are the same.
constexpr int minimumTileSide = 256;

QImage repeated(const QImage &picture)
{
    // The null check comes first because the divisions below need a non-zero width and height. One
    // short side is enough to go on: a 1000 by 8 strip is still repeated downwards.
    if (picture.isNull() ||
        (picture.width() >= minimumTileSide && picture.height() >= minimumTileSide))
        return picture;
    // Rounds up to whole copies, so the pattern still joins when the tile itself is repeated. A
    // width of 100 gives (256 + 99) / 100 = 3 copies, 300 pixels; a width of 300 gives 1.
    const int kx = (minimumTileSide + picture.width() - 1) / picture.width();
    const int ky = (minimumTileSide + picture.height() - 1) / picture.height();
    QImage tile(picture.width() * kx, picture.height() * ky, picture.format());
    // A new QImage has undefined pixels until it is filled.
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    // Copies the pixels with their alpha as they are, instead of blending them with the fill.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (int i = 0; i < kx; ++i)
        for (int j = 0; j < ky; ++j)
            p.drawImage(i * picture.width(), j * picture.height(), picture);
    return tile;
}

// One bevel of the panel; "none" draws nothing and takes no room.
bool drawBevel(QPainter &p, QRect &r, const QString &cut, quint32 width, const QColor &panel,
               const desktop::SystemColors &c)
{
    // Raised and lowered differ only in which side gets the light colour. bvSpace is framed in the
    // panel's own colour, so it can't be seen but still goes through Frame3D. `r` is handed on by
    // reference, and the caller goes on with whatever rectangle comes back.
    if (cut.compare(QLatin1String("bvRaised"), Qt::CaseInsensitive) == 0)
        desktop::Frame3D(p, r, c.highlight, c.shadow, width);
    else if (cut.compare(QLatin1String("bvLowered"), Qt::CaseInsensitive) == 0)
        desktop::Frame3D(p, r, c.shadow, c.highlight, width);
    else if (cut.compare(QLatin1String("bvSpace"), Qt::CaseInsensitive) == 0)
        desktop::Frame3D(p, r, panel, panel, width);
    else
        return false;
    return true;
}

quint32 nonNegative(const QVariant &v, quint32 minimum)
{
    // Clamps in 64 bits before narrowing, so a negative number can't turn into a huge unsigned
    // one: -5 with a minimum of 1 gives 1. Text that is no number reads as 0 and is raised to the
    // minimum too. The upper bound, 16777216, lets callers convert the result to int.
    return quint32(qBound(qint64(minimum), v.toLongLong(), qint64(1 << 24)));
}

} // namespace

TWallpaper::TWallpaper(QWidget *parent) : QWidget(parent)
{
    // The panel paints every pixel of itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setProperty("ParentShowHint", false);
    setProperty("ShowHint", true);
    setProperty("Align", QStringLiteral("alTop"));
    // The desktop's one instance, as designed: it fills the client area, second in tab order.
    setObjectName(QStringLiteral("Wallpaper1"));
    setGeometry(0, 0, 742, 455);
    // Replaces the alTop set above; the later value is the one that stays.
    setProperty("Align", QStringLiteral("alClient"));
    setProperty("TabOrder", 1);
}

const platform::PropertyTable &TWallpaper::publishedProperties() const
{
    using platform::ValueKind;
    // Built once, on the first call, and shared by every instance. The accessors therefore take
    // the object as an argument and must not capture one.
    static const platform::PropertyTable table = [] {
        platform::PropertyTable t = platform::controlProperties(QRect(0, 0, 742, 455));
        // The third argument is what an unset property reads as, the fourth the stored default.
        // They differ for Align, ParentShowHint, ShowHint and TabOrder, so don't merge them.
        t.add(stored("Align", ValueKind::Identifier, QStringLiteral("alTop"),
                     QStringLiteral("alNone")));
        t.add(stored("BevelInner", ValueKind::Identifier, QStringLiteral("bvNone"),
                     QStringLiteral("bvNone")));
        t.add(stored("BevelOuter", ValueKind::Identifier, QStringLiteral("bvRaised"),
                     QStringLiteral("bvRaised")));
        t.add(stored("BevelWidth", ValueKind::Integer, 1, 1));
        t.add(stored("BorderWidth", ValueKind::Integer, 0, 0));
        t.add(stored("BorderStyle", ValueKind::Identifier, QStringLiteral("bsNone"),
                     QStringLiteral("bsNone")));
        t.add(stored("Caption", ValueKind::Text, QString(), QString()));
        t.add(stored("Color", ValueKind::Identifier, QStringLiteral("clBtnFace"),
                     QStringLiteral("clBtnFace")));
        t.add(stored("Ctl3D", ValueKind::Boolean, true, true));
        t.add(stored("DragCursor", ValueKind::Identifier, QStringLiteral("crDrag"),
                     QStringLiteral("crDrag")));
        t.add(stored("DragMode", ValueKind::Identifier, QStringLiteral("dmManual"),
                     QStringLiteral("dmManual")));
        t.add(stored("Locked", ValueKind::Boolean, false, false));
        t.add(stored("ParentColor", ValueKind::Boolean, false, false));
        t.add(stored("ParentCtl3D", ValueKind::Boolean, true, true));
        t.add(stored("ParentShowHint", ValueKind::Boolean, false, true));
        // The menu is published by object name, while the member holds a pointer.
        t.add({"PopupMenu", ValueKind::Identifier, QString(), QString(),
               [](const QObject &o) {
                   const QMenu *menu = wallpaper(o).PopupMenu.data();
                   return QVariant(menu ? menu->objectName() : QString());
               },
               [](QObject &o, const QVariant &v) {
                   const QString name = v.toString();
                   // The name is looked up below the top-level window, so the menu must already
                   // exist there under that name when the property is set. An unknown or empty
                   // name leaves PopupMenu null.
                   QWidget *window = wallpaper(o).window();
                   wallpaper(o).PopupMenu =
                       name.isEmpty() || !window ? nullptr : window->findChild<QMenu *>(name);
               }});
        t.add(stored("ShowHint", ValueKind::Boolean, true, false));
        t.add(stored("TabOrder", ValueKind::Integer, 0, {}));
        t.add(stored("TabStop", ValueKind::Boolean, false, false));
        // The bitmap file; an empty picture is not stored.
        t.add({"Wallpaper", ValueKind::Picture, QByteArray(), QByteArray(),
               [](const QObject &o) { return QVariant(wallpaper(o).WallpaperData()); },
               [](QObject &o, const QVariant &v) {
                   // A ready image is taken directly; anything else is read as the bytes of a
                   // bitmap file.
                   if (v.typeId() == QMetaType::QImage) {
                       wallpaper(o).setWallpaper(v.value<QImage>());
                       return;
                   }
                   const QByteArray data = v.toByteArray();
                   // Empty data clears the picture. Data that can't be decoded throws, and the
                   // current picture stays, because setWallpaperData changes nothing before
                   // decoding has succeeded.
                   if (data.isEmpty())
                       wallpaper(o).setWallpaper(QImage());
                   else if (!wallpaper(o).setWallpaperData(data))
                       throw platform::Error(imageError());
               }});
        platform::addFontProperties(t, QStringLiteral("MS Sans Serif"), -11);
        return t;
    }();
    return table;
}

void TWallpaper::setWallpaper(const QImage &picture)
{
    m_picture = picture;
    // The old bytes belong to the previous picture. Empty bytes beside a non-null picture tell
    // WallpaperData to encode it when next asked.
    m_pictureData.clear();
    pictureChanged();
}

void TWallpaper::pictureChanged()
{
    m_tile = repeated(m_picture);
    // A null image reports a pixel ratio of 1, so the next paint at a higher ratio sees a mismatch
    // and scales the new tile. Without this the old picture would stay on high-density screens.
    m_ratioTile = QImage();
    update();
}

QByteArray TWallpaper::WallpaperData() const
{
    // Encodes on first demand and keeps the result in the mutable member, so later reads cost
    // nothing until the picture changes.
    if (m_pictureData.isEmpty() && !m_picture.isNull())
        m_pictureData = platform::encodeWindowsBitmap(m_picture);
    return m_pictureData;
}

bool TWallpaper::setWallpaperData(const QByteArray &bitmapFile)
{
    // Decoded into a local first, so picture and bytes are replaced together or not at all.
    const QImage image = platform::decodeWindowsBitmap(bitmapFile);
    if (image.isNull())
        return false;
    m_picture = image;
    // Keeps the caller's bytes rather than a fresh encoding, so storing the desktop again writes
    // the same file content.
    m_pictureData = bitmapFile;
    pictureChanged();
    return true;
}

bool TWallpaper::loadFromFile(const QString &nativeFile)
{
    QByteArray data;
    const QImage image = platform::loadWindowsBitmap(nativeFile, &data);
    if (image.isNull())
        return false;
    // Reached only after a successful load; `data` now holds the bytes that go with the image.
    m_picture = image;
    m_pictureData = data;
    pictureChanged();
    return true;
}

QString TWallpaper::fileDialogFilter(const QString &systemFilter)
{
    // The parts alternate between a label and its patterns. "Pictures|*.bmp;*.dib" becomes
    // "Pictures (*.bmp *.dib)", and several such pairs are joined with ";;", the separator Qt's
    // file dialogs expect.
    const QStringList parts = systemFilter.split(u'|');
    QStringList filters;
    for (int i = 0; i < parts.size(); i += 2) {
        // A last label without patterns matches every file.
        const QString patterns = i + 1 < parts.size()
                                     ? parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ')
                                     : QStringLiteral("*");
        // Both texts go into one arg() call, so a "%1" inside a label is not replaced again.
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

bool TWallpaper::choosePicture(const QString &programFolder)
{
    const QString file = platform::ui().openFileName(
        this, platform::tr2("PictureDlg", QStringLiteral("Open")),
        programFolder.isEmpty() ? QString() : platform::nativePath(programFolder),
        fileDialogFilter(platform::tr2("PictureDlg", QStringLiteral("Bitmap image|*.bmp"))));
    // Cancelling ends quietly; the message is kept for a file that was chosen but could not be
    // loaded.
    if (file.isEmpty())
        return false;
    if (!loadFromFile(file)) {
        platform::ui().message(imageError());
        return false;
    }
    return true;
}

int TWallpaper::innerMargin() const
{
    // With BevelWidth 2, BorderWidth 3, a raised outer bevel and no inner one the margin is 3 + 2
    // = 5; a second bevel makes it 7. paintEvent uses this for the tiles, so it has to agree with
    // the bevels and border drawn there.
    const qint64 bevel = nonNegative(value(*this, "BevelWidth"), 1);
    qint64 d = nonNegative(value(*this, "BorderWidth"), 0);
    for (const char *which : {"BevelOuter", "BevelInner"})
        if (value(*this, which).toString().compare(QLatin1String("bvNone"), Qt::CaseInsensitive) !=
            0)
            d += bevel;
    return int(qMin<qint64>(d, 1 << 24));
}

bool TWallpaper::event(QEvent *e)
{
    if (e->type() == QEvent::DynamicPropertyChange) {
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent *>(e)->propertyName();
        if (name == "BorderStyle") {
            // The one-pixel margin makes contentsRect() smaller than rect(), and paintEvent takes
            // that difference as its sign to draw the black frame.
            const bool single = value(*this, "BorderStyle")
                                    .toString()
                                    .compare(QLatin1String("bsSingle"), Qt::CaseInsensitive) == 0;
            setContentsMargins(single ? QMargins(1, 1, 1, 1) : QMargins());
        }
        // Repaints for any dynamic property, so new published settings need no code here to show
        // up.
        update();
    }
    return QWidget::event(e);
}

void TWallpaper::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    const desktop::SystemColors c = desktop::SystemColors::of(palette());
    const QRect client = contentsRect();
    if (client != rect()) {
        // A separate rectangle, because Frame3D takes its argument by reference.
        QRect outside = rect();
        desktop::Frame3D(p, outside, Qt::black, Qt::black, 1);
    }

    // 1. The panel: background, outer bevel, border, inner bevel, caption.
    QColor panel = value(*this, "ParentColor").toBool() && parentWidget()
                       ? parentWidget()->palette().color(QPalette::Window)
                       : desktop::colorFromIdentifier(value(*this, "Color"), palette());
    // Covers a Color value that names no known colour.
    if (!panel.isValid())
        panel = c.face;
    // Has to cover the whole client area: with WA_OpaquePaintEvent Qt doesn't erase the background
    // first.
    p.fillRect(client, panel);
    const quint32 bevel = nonNegative(value(*this, "BevelWidth"), 1);
    // `r` passes through outer bevel, border and inner bevel in that order, and the caption is
    // centred in what remains.
    QRect r = client;
    drawBevel(p, r, value(*this, "BevelOuter").toString(), bevel, panel, c);
    const int border = int(nonNegative(value(*this, "BorderWidth"), 0));
    r.adjust(border, border, -border, -border);
    drawBevel(p, r, value(*this, "BevelInner").toString(), bevel, panel, c);
    const QString caption = value(*this, "Caption").toString();
    if (!caption.isEmpty()) {
        QColor ink = desktop::colorFromIdentifier(property("fontColor"), palette());
        p.setPen(ink.isValid() ? ink : palette().color(QPalette::WindowText));
        // Drawn before the tiles, so an opaque picture hides the caption.
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, caption);
    }

    // 2. No picture, no tiles.
    if (m_picture.isNull() || m_picture.width() <= 0 || m_picture.height() <= 0)
        return;

    // 3.-5. The inner rectangle, and drawing limited to it for the tiles only.
    const qint64 d = innerMargin();
    const QRect inner = client.adjusted(int(d), int(d), -int(d), -int(d));
    // Restores the painter on the early return below as well. Declared after `p`, it is destroyed
    // before it.
    struct Saved
    {
        QPainter &painter;
        explicit Saved(QPainter &q) : painter(q) { painter.save(); }
        ~Saved() { painter.restore(); }
    } saved(p);
    p.setClipRect(inner, Qt::IntersectClip);

    // 6.-7. Tiles from the inner top-left corner; the clip cuts the last column and row.
    // Only the tiles that meet the area being repainted are drawn.
    const qint64 tw = m_tile.width(), th = m_tile.height();
    // The index of the last column, not a count: an inner width of 740 with 256-pixel tiles gives
    // 2, so columns 0 to 2, the last one cut by the clip.
    const qint64 nx = (client.width() - 2 * d) / tw;
    const qint64 ny = (client.height() - 2 * d) / th;
    const QRect exposed = e->rect().intersected(inner);
    if (exposed.isEmpty())
        return;
    // With the inner area starting at 1 and the exposed part at 300, (300 - 1) / 256 = 1, so
    // column 0 is skipped.
    const qint64 firstI = qMax<qint64>(0, (exposed.left() - inner.left()) / tw);
    // QRect::right() is the last pixel inside, so an exact fit of 512 gives 511 / 256 = 1 and no
    // third column is drawn.
    const qint64 lastI = qMin<qint64>(nx, (exposed.right() - inner.left()) / tw);
    const qint64 firstJ = qMax<qint64>(0, (exposed.top() - inner.top()) / th);
    const qint64 lastJ = qMin<qint64>(ny, (exposed.bottom() - inner.top()) / th);
    // On a high-density device the tile keeps its logical size and gets the device's
    // pixels by smooth enlargement, wrapped so that neighbouring tiles meet without a seam.
    const qreal ratio = platform::paintRatio(p);
    // Reused from paint to paint and scaled again when the ratio changes, for example after a move
    // to another screen.
    if (ratio > 1.0 && m_ratioTile.devicePixelRatio() != ratio)
        m_ratioTile = platform::scaledToRatio(m_tile, ratio, true);
    for (qint64 i = firstI; i <= lastI; ++i)
        for (qint64 j = firstJ; j <= lastJ; ++j) {
            // The position is worked out in logical pixels. At a higher ratio the enlarged image
            // is drawn into a rectangle of m_tile's size, so the spacing stays the same.
            const QPoint at(int(inner.left() + i * tw), int(inner.top() + j * th));
            if (ratio > 1.0)
                p.drawImage(QRect(at, m_tile.size()), m_ratioTile);
            else
                p.drawImage(at, m_tile);
        }
}

void TWallpaper::contextMenuEvent(QContextMenuEvent *event)
{
    // The QPointer turns null when the menu is destroyed, so a deleted menu simply means that
    // nothing opens.
    QMenu *menu = PopupMenu.data();
    if (!menu)
        return;
    // Must come before popup(), which returns without waiting for a choice, so that the component
    // is known by the time an item is triggered.
    desktop::setPopupComponent(menu, this);
    menu->popup(event->globalPos());
}
