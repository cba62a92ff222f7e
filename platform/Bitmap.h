#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

// Decodes a Windows bitmap file (starting "BM") after checking that its headers are
// consistent with the bytes present; anything else gives a null image. Never trusts the
// sizes a file claims: dimensions beyond 16384 pixels a side are refused.
QImage decodeWindowsBitmap(const QByteArray &data);

// Reads and decodes the file at a native path; null when missing or not a bitmap.
QImage loadWindowsBitmap(const QString &nativeFile);

} // namespace platform
