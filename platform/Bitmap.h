#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QPainter;

namespace platform {

// Windows device-independent bitmap files ("BM"): core, info and V2 to V5 headers;
// 1, 4 and 8 bits with a palette, 16, 24 and 32 bits with or without bit fields;
// RLE8 and RLE4. The file's own sizes are never trusted: every offset, palette and row
// is checked against the bytes present, and the picture may hold at most
// maxBitmapPixels pixels, no side longer than maxBitmapSide.
inline constexpr qint64 maxBitmapSide = 16384;
inline constexpr qint64 maxBitmapPixels = 32LL * 1024 * 1024;
inline constexpr qint64 maxBitmapFile = 256LL * 1024 * 1024;

// The decoded picture (Format_RGB32), or a null image for anything that is not a
// complete, consistent Windows bitmap.
QImage decodeWindowsBitmap(const QByteArray &data);

// Reads and decodes the file at a native path; null when missing, not a regular file
// (a FIFO, a device, a folder: refused at once, without blocking or reading), larger
// than maxBitmapFile or not a bitmap. `fileData`, when given, receives the file's bytes
// on success (what a stored desktop keeps).
QImage loadWindowsBitmap(const QString &nativeFile, QByteArray *fileData = nullptr);

// A bottom-up 24-bit bitmap file of `image` (empty for a null image).
QByteArray encodeWindowsBitmap(const QImage &image);

// The device pixel ratio a painter's pixels end up at: the window's on screen, the target
// image's when a widget is rendered into one.
qreal paintRatio(QPainter &painter);

// `picture` with `ratio` times its pixels, smoothly scaled and marked with that ratio, so
// that it draws in its old logical size with the detail the device can show. A ratio of
// 1 (or less) returns the picture untouched. A `tile` wraps: each edge blends with the
// opposite one, so that tiles meet without a seam. Transparency is kept.
QImage scaledToRatio(const QImage &picture, qreal ratio, bool tile = false);

} // namespace platform
