/*
 * Paints two small pictures in memory with QPainter, a wallpaper tile and a shortcut glyph. Both
 * are drawn with antialiasing off on an opaque 32-bit image, and the caller gets the finished
 * QImage.
 */
#include "Pictures.h"

#include <QPainter>
#include <QPainterPath>

namespace pictures {

namespace {
const QColor transparentKey(255, 0, 255); // the bottom-left pixel marks it
}

QImage wallpaperTile()
{
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(QColor(232, 238, 244));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor shades[] = {QColor(222, 231, 240), QColor(214, 225, 236), QColor(228, 235, 242)};
    // Two rows of triangles per 50 pixels tile seamlessly at 100 x 100.
    for (int row = 0; row < 4; ++row) {
        // Column -1 fills the left edge of the shifted odd rows: x is -13 there and its triangle
        // ends at 12, where column 0 begins.
        for (int col = -1; col < 5; ++col) {
            const int x = col * 25 + (row % 2 ? 12 : 0);
            const int y = row * 25;
            QPainterPath up;
            up.moveTo(x, y + 25);
            up.lineTo(x + 12.5, y);
            up.lineTo(x + 25, y + 25);
            up.closeSubpath();
            // Adding 4 keeps the index from going below 0: row 0 and column -1 give 3 % 3 = 0.
            p.fillPath(up, shades[(row + col + 4) % 3]);
        }
    }
    return image;
}

QImage shortcutGlyph()
{
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(transparentKey);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(20, 40, 80));
    p.setBrush(QColor(200, 210, 225));
    p.drawRect(4, 6, 24, 20);
    p.setBrush(QColor(30, 90, 170));
    p.drawRect(4, 6, 24, 4);
    p.setPen(QPen(QColor(30, 90, 170), 2));
    p.drawLine(10, 21, 19, 14);
    p.drawLine(19, 14, 15, 14);
    p.drawLine(19, 14, 19, 18);
    p.end();
    image.setPixelColor(0, 31, transparentKey);
    return image;
}

} // namespace pictures
