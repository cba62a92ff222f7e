/*
 * Converts between Windows bitmap files and QImage, and prepares pictures for screens with a
 * higher pixel ratio. Decoding runs in two stages: the header is first checked and turned into a
 * Layout, then one of two decoders, for plain rows or for run-length data, fills the image from
 * it. The decoders index the bytes on the strength of the header checks, so those must come first.
 * Loading from disk adds checks on the kind and size of file before the same decoding. The encoder
 * writes one simple form, which the decoder can read back.
 */
#include "Bitmap.h"

#include <QFile>
#include <QPaintEngine>
#include <QPainter>
#include <QtEndian>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cstring>

namespace platform {

namespace {

// Reads little-endian values; every caller has checked the bounds first.
quint16 u16(const uchar *p)
{
    return qFromLittleEndian<quint16>(p);
}
quint32 u32(const uchar *p)
{
    return qFromLittleEndian<quint32>(p);
}

// The compression codes a header may carry. Others, such as 4 and 5 for embedded JPEG and PNG
// data, are refused by readLayout().
enum Compression : quint32 { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

constexpr qint64 fileHeaderSize = 14;
constexpr QRgb black = 0xff000000u;

// One colour channel of a 16- or 32-bit pixel, scaled to 0..255.
struct Channel
{
    quint32 mask = 0;
    int shift = 0;
    quint32 max = 0;

    explicit Channel(quint32 m = 0) : mask(m)
    {
        // A zero mask leaves max at 0, which makes value() return 0 instead of dividing by it. It
        // also avoids a shift by 32, the count of trailing zeros in 0.
        if (mask) {
            shift = std::countr_zero(mask);
            max = mask >> shift;
        }
    }
    int value(quint32 pixel) const
    {
        // Adding half of max rounds to the nearest value. Mask 0x7c00 gives shift 10 and max 31,
        // so a field of 16 becomes (4080 + 15) / 31 = 132. The product is 64 bits wide because a
        // mask may cover up to 32 bits.
        return max ? int((quint64((pixel & mask) >> shift) * 255 + max / 2) / max) : 0;
    }
};

// What the decoders need from the header. Once readLayout() has returned true, width and height
// are positive and within the limits, and topDown carries the sign the height had.
struct Layout
{
    qint64 width = 0;
    qint64 height = 0;
    bool topDown = false;
    int bits = 0;
    quint32 compression = Rgb;
    std::array<Channel, 3> channels;
    std::array<QRgb, 256> palette{};
    qint64 pixelOffset = 0;
};

// The headers whose fields are laid out like the 40-byte one. The 12-byte core header is handled
// apart because its sizes are 16 bits wide.
bool knownInfoSize(quint32 size)
{
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Reads and checks every header field; false for anything inconsistent with the bytes.
bool readLayout(const QByteArray &data, Layout &l)
{
    const qint64 size = data.size();
    const auto *b = reinterpret_cast<const uchar *>(data.constData());
    // The 18 bytes asked for reach just past the info size at offset 14, the last field read
    // before the next check.
    if (size < fileHeaderSize + 4 || b[0] != 'B' || b[1] != 'M')
        return false;
    l.pixelOffset = u32(b + 10);
    const quint32 infoSize = u32(b + 14);
    const qint64 infoEnd = fileHeaderSize + infoSize;
    // With the whole header present, the fixed offsets below are in bounds: the 12-byte header
    // ends at 26 and is read up to 25, the 40-byte one ends at 54 and is read up to 49.
    if ((infoSize != 12 && !knownInfoSize(infoSize)) || infoEnd > size)
        return false;

    qint64 paletteStart = infoEnd;
    int entrySize = 4;
    quint64 colorsUsed = 0;
    int planes = 0;
    if (infoSize == 12) {
        l.width = u16(b + 18);
        l.height = u16(b + 20);
        planes = u16(b + 22);
        l.bits = u16(b + 24);
        entrySize = 3;
    } else {
        l.width = qint32(u32(b + 18));
        // A negative height marks rows stored from the top. Widening to 64 bits first lets even
        // the lowest 32-bit value be negated without overflow.
        const qint64 h = qint32(u32(b + 22));
        l.topDown = h < 0;
        l.height = l.topDown ? -h : h;
        planes = u16(b + 26);
        l.bits = u16(b + 28);
        l.compression = u32(b + 30);
        colorsUsed = u32(b + 46);
    }
    if (planes != 1 || l.width <= 0 || l.height <= 0 || l.width > maxBitmapSide ||
        l.height > maxBitmapSide || l.width * l.height > maxBitmapPixels)
        return false;

    switch (l.compression) {
    case Rgb:
        if (l.bits != 1 && l.bits != 4 && l.bits != 8 && l.bits != 16 && l.bits != 24 &&
            l.bits != 32)
            return false;
        break;
    case Rle8:
    case Rle4:
        // Run-length data is always stored bottom-up.
        if (l.bits != (l.compression == Rle8 ? 8 : 4) || l.topDown)
            return false;
        break;
    case BitFields:
    case AlphaBitFields:
        if (l.bits != 16 && l.bits != 32)
            return false;
        break;
    default:
        return false;
    }

    // The masks used when the file brings none: five bits a channel for 16-bit pixels, eight for
    // 32-bit ones.
    if (l.bits == 16)
        l.channels = {Channel(0x7c00), Channel(0x03e0), Channel(0x001f)};
    else
        l.channels = {Channel(0xff0000), Channel(0xff00), Channel(0xff)};
    if (l.compression == BitFields || l.compression == AlphaBitFields) {
        // A plain info header keeps its masks just after it; later headers inside.
        const qint64 maskAt = fileHeaderSize + 40;
        // The masks push the palette start from 54 to 66, or to 70 when an alpha mask follows.
        // That fourth mask is stepped over but not used.
        if (infoSize == 40)
            paletteStart += l.compression == AlphaBitFields ? 16 : 12;
        if (maskAt + 12 > size || maskAt + 12 > qMax(paletteStart, infoEnd))
            return false;
        l.channels = {Channel(u32(b + maskAt)), Channel(u32(b + maskAt + 4)),
                      Channel(u32(b + maskAt + 8))};
    }

    if (l.pixelOffset < paletteStart || l.pixelOffset > size)
        return false;

    l.palette.fill(black);
    if (l.bits <= 8) {
        const quint64 full = quint64(1) << l.bits;
        // Zero means a full palette, 256 entries at 8 bits. A larger claim is cut to that, which
        // also keeps the loop inside the 256-entry array.
        quint64 count = colorsUsed == 0 ? full : qMin(colorsUsed, full);
        // Entries the pixel data would overlap do not exist; their pixels are black.
        count = qMin<quint64>(count, quint64(l.pixelOffset - paletteStart) / entrySize);
        for (quint64 i = 0; i < count; ++i) {
            const uchar *e = b + paletteStart + i * entrySize;
            l.palette[i] = qRgb(e[2], e[1], e[0]);
        }
    }
    return true;
}

// Relies on the caller having checked that stride times height bytes are present. Writes each
// pixel of the image, so it needs no prior fill.
void decodeRows(const QByteArray &data, const Layout &l, QImage &image)
{
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, so
    // 16 bytes.
    const qint64 stride = ((l.width * l.bits + 31) / 32) * 4;
    const auto *base = reinterpret_cast<const uchar *>(data.constData()) + l.pixelOffset;
    for (qint64 r = 0; r < l.height; ++r) {
        const uchar *row = base + r * stride;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(int(l.topDown ? r : l.height - 1 - r)));
        for (qint64 x = 0; x < l.width; ++x) {
            switch (l.bits) {
            case 1:
                // The leftmost pixel is in the highest bit; at 4 bits the even pixel is likewise
                // in the high half.
                out[x] = l.palette[(row[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                out[x] = l.palette[(row[x / 2] >> (x % 2 ? 0 : 4)) & 0xf];
                break;
            case 8:
                out[x] = l.palette[row[x]];
                break;
            case 24: {
                const uchar *p = row + x * 3;
                out[x] = qRgb(p[2], p[1], p[0]);
                break;
            }
            default: {
                const quint32 v = l.bits == 16 ? u16(row + x * 2) : u32(row + x * 4);
                out[x] =
                    qRgb(l.channels[0].value(v), l.channels[1].value(v), l.channels[2].value(v));
                break;
            }
            }
        }
    }
}

// Every step consumes at least two bytes and writes at most one row's width, so the
// work is bounded by the data and the picture whatever the runs claim. False when the
// data ends before the end-of-bitmap mark and before the last row.
bool decodeRunLength(const QByteArray &data, const Layout &l, QImage &image)
{
    const auto *b = reinterpret_cast<const uchar *>(data.constData());
    const qint64 size = data.size();
    const bool four = l.compression == Rle4;
    qint64 pos = l.pixelOffset;
    qint64 x = 0, y = 0; // y counts rows from the bottom
    // Pixels outside the picture are dropped here, since a delta may move x or y past the edge.
    auto put = [&](qint64 px, int index) {
        if (px < l.width && y < l.height)
            reinterpret_cast<QRgb *>(image.scanLine(int(l.height - 1 - y)))[px] = l.palette[index];
    };
    while (y < l.height) {
        if (pos + 2 > size)
            return false;
        const int count = b[pos], code = b[pos + 1];
        pos += 2;
        if (count > 0) {
            // Clips the run to the row: at x = 8 of width 10, a count of 5 writes 2 pixels. x
            // still advances by 5, so later runs in the row stay outside until a line end.
            const qint64 n = qMin<qint64>(count, qMax<qint64>(0, l.width - x));
            for (qint64 i = 0; i < n; ++i)
                put(x + i, four ? (i % 2 ? code & 0xf : code >> 4) : code);
            x += count;
            continue;
        }
        if (code == 0) { // end of line
            x = 0;
            ++y;
        } else if (code == 1) { // end of bitmap
            return true;
        } else if (code == 2) { // delta
            if (pos + 2 > size)
                return false;
            x += b[pos];
            y += b[pos + 1];
            pos += 2;
        } else { // absolute run, padded to a 16-bit boundary
            // Five 4-bit pixels take 3 bytes, padded to 4. Codes 0 to 2 were dealt with above, so
            // a run here has at least 3 pixels.
            const qint64 bytes = four ? (code + 1) / 2 : code;
            const qint64 padded = (bytes + 1) & ~qint64(1);
            if (pos + padded > size)
                return false;
            const qint64 n = qMin<qint64>(code, qMax<qint64>(0, l.width - x));
            for (qint64 i = 0; i < n; ++i)
                put(x + i,
                    four ? (i % 2 ? b[pos + i / 2] & 0xf : b[pos + i / 2] >> 4) : b[pos + i]);
            x += code;
            pos += padded;
        }
    }
    return true;
}

} // namespace

QImage decodeWindowsBitmap(const QByteArray &data)
{
    if (data.size() > maxBitmapFile)
        return {};
    Layout l;
    if (!readLayout(data, l))
        return {};
    if (l.compression != Rle8 && l.compression != Rle4) {
        // Every row must be present, padding included.
        const qint64 stride = ((l.width * l.bits + 31) / 32) * 4;
        // Done before the image is allocated, so a short file costs no picture memory. Run-length
        // data has no size to predict, so its decoder checks as it goes.
        if (stride * l.height > data.size() - l.pixelOffset)
            return {};
    }
    QImage image(int(l.width), int(l.height), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    if (l.compression == Rle8 || l.compression == Rle4) {
        // Deltas and early end marks skip pixels, and a new QImage is not initialised.
        image.fill(black);
        if (!decodeRunLength(data, l, image))
            return {};
    } else {
        decodeRows(data, l, image);
    }
    return image;
}

QImage loadWindowsBitmap(const QString &nativeFile, QByteArray *fileData)
{
    // Without O_NONBLOCK a FIFO would hold the open until a writer comes; only a regular
    // file is read at all, so devices (/dev/zero) and sockets are refused unread.
    const QByteArray path = QFile::encodeName(nativeFile);
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    QFile file;
    // The descriptor becomes the file's own only when open() succeeds. On failure it is closed by
    // hand; afterwards each return closes it.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    struct stat st = {};
    // fstat() asks about the descriptor already open, so the answer is for the very file that is
    // read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > maxBitmapFile)
        return {};
    // A file that grows while it is read is cut at the limit and then refused.
    QByteArray data;
    data.reserve(qsizetype(st.st_size));
    char chunk[64 * 1024];
    for (;;) {
        const qint64 n = file.read(chunk, sizeof chunk);
        if (n < 0)
            return {};
        if (n == 0)
            break;
        if (data.size() + n > maxBitmapFile)
            return {};
        data.append(chunk, qsizetype(n));
    }
    QImage image = decodeWindowsBitmap(data);
    // On failure the caller's fileData is left as it was.
    if (!image.isNull() && fileData)
        *fileData = data;
    return image;
}

QByteArray encodeWindowsBitmap(const QImage &source)
{
    if (source.isNull())
        return {};
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const qint64 width = image.width(), height = image.height();
    const qint64 stride = (width * 3 + 3) & ~qint64(3);
    const qint64 offset = fileHeaderSize + 40;
    // The zero fill also serves as row padding and as the header fields not set below, among them
    // compression 0, which is Rgb.
    QByteArray out(offset + stride * height, '\0');
    auto *b = reinterpret_cast<uchar *>(out.data());
    b[0] = 'B';
    b[1] = 'M';
    qToLittleEndian<quint32>(quint32(out.size()), b + 2);
    qToLittleEndian<quint32>(quint32(offset), b + 10);
    qToLittleEndian<quint32>(40, b + 14);
    qToLittleEndian<qint32>(qint32(width), b + 18);
    qToLittleEndian<qint32>(qint32(height), b + 22);
    qToLittleEndian<quint16>(1, b + 26);
    qToLittleEndian<quint16>(24, b + 28);
    qToLittleEndian<quint32>(quint32(stride * height), b + 34);
    for (qint64 y = 0; y < height; ++y) {
        // The positive height in the header promises bottom-up rows, so file row 0 is the image's
        // last line.
        const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(int(height - 1 - y)));
        uchar *row = b + offset + y * stride;
        for (qint64 x = 0; x < width; ++x) {
            row[x * 3] = uchar(qBlue(in[x]));
            row[x * 3 + 1] = uchar(qGreen(in[x]));
            row[x * 3 + 2] = uchar(qRed(in[x]));
        }
    }
    return out;
}

qreal paintRatio(QPainter &painter)
{
    // device() is the widget even while its painting is redirected into an image.
    const QPaintEngine *engine = painter.paintEngine();
    const QPaintDevice *target = engine ? engine->paintDevice() : nullptr;
    if (!target)
        target = painter.device();
    return target ? target->devicePixelRatio() : 1.0;
}

QImage scaledToRatio(const QImage &picture, qreal ratio, bool tile)
{
    if (picture.isNull() || ratio <= 1.0)
        return picture;
    const int w = picture.width(), h = picture.height();
    const QSize size(qMax(1, qRound(w * ratio)), qMax(1, qRound(h * ratio)));
    // Smooth scaling blends with what lies beyond an edge: for a tile that is its other
    // side, so it is scaled with a border of its own opposite edges, cut off afterwards.
    const int pad = tile ? 2 : 0;
    // Both formats have 32 bits a pixel, which the copying through QRgb below needs. Premultiplied
    // alpha keeps the hidden colour of transparent pixels out of the blend.
    QImage source = picture.convertToFormat(
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (pad) {
        QImage padded(w + 2 * pad, h + 2 * pad, source.format());
        for (int y = 0; y < padded.height(); ++y) {
            // The added h keeps the remainder from being negative: with h = 10, padded row 0 takes
            // source row 8 and row 12 takes row 0.
            const auto *from =
                reinterpret_cast<const QRgb *>(source.constScanLine(((y - pad) % h + h) % h));
            auto *to = reinterpret_cast<QRgb *>(padded.scanLine(y));
            for (int x = 0; x < padded.width(); ++x)
                to[x] = from[((x - pad) % w + w) % w];
        }
        source = padded;
    }
    // A tile 10 wide at ratio 1.5 is scaled with its border to 15 + 6 = 21, then cut from 3 for 15
    // pixels.
    const QSize paddedSize(size.width() + qRound(2 * pad * ratio),
                           size.height() + qRound(2 * pad * ratio));
    QImage scaled = source.scaled(paddedSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (pad)
        scaled = scaled.copy(QRect(QPoint(qRound(pad * ratio), qRound(pad * ratio)), size));
    scaled.setDevicePixelRatio(ratio);
    return scaled;
}

} // namespace platform
