#include "Bitmap.h"

#include <QFile>
#include <QtEndian>

#include <cstring>

namespace platform {

namespace {

quint32 u32(const QByteArray &d, int at)
{
    quint32 v;
    std::memcpy(&v, d.constData() + at, 4);
    return qFromLittleEndian(v);
}
qint32 s32(const QByteArray &d, int at)
{
    return qint32(u32(d, at));
}
quint16 u16(const QByteArray &d, int at)
{
    quint16 v;
    std::memcpy(&v, d.constData() + at, 2);
    return qFromLittleEndian(v);
}

constexpr qint64 maxSide = 16384;
constexpr qint64 maxFile = 256LL * 1024 * 1024;

} // namespace

QImage decodeWindowsBitmap(const QByteArray &data)
{
    if (data.size() < 26 || data[0] != 'B' || data[1] != 'M' || data.size() > maxFile)
        return {};
    const quint32 pixelOffset = u32(data, 10);
    const quint32 infoSize = u32(data, 14);
    qint64 width = 0, height = 0;
    int bits = 0;
    quint32 compression = 0;
    if (infoSize == 12) { // OS/2 core header
        width = u16(data, 18);
        height = u16(data, 20);
        bits = u16(data, 24);
    } else if (infoSize >= 40 && infoSize <= 124 && data.size() >= 14 + 40) {
        width = s32(data, 18);
        height = s32(data, 22);
        bits = u16(data, 28);
        compression = u32(data, 30);
    } else {
        return {};
    }
    height = qAbs(height);
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide)
        return {};
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return {};
    if (pixelOffset < 14 + infoSize || pixelOffset > quint32(data.size()))
        return {};
    // Uncompressed rows must all be present; run-length data is bounded by the decoder.
    if (compression == 0 || compression == 3) {
        const qint64 stride = ((width * bits + 31) / 32) * 4;
        if (stride * height > qint64(data.size()) - pixelOffset)
            return {};
    } else if (compression != 1 && compression != 2) {
        return {};
    }
    QImage image;
    if (!image.loadFromData(data, "BMP"))
        return {};
    return image;
}

QImage loadWindowsBitmap(const QString &nativeFile)
{
    QFile file(nativeFile);
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxFile)
        return {};
    return decodeWindowsBitmap(file.readAll());
}

} // namespace platform
