/*
 * Paints six 32 x 32 pictures with QPainter and recognises them again by their pixels.
 * builtInGlyph checks the name, scales the painter, lets drawGlyph paint over a key-coloured
 * square and then puts the key back in the two left corners. builtInGlyphAt goes the other way,
 * redrawing the glyphs at ratio 1 to compare them, so it relies on equal calls giving equal
 * pixels. A new icon needs both an entry in the names and a branch in drawGlyph.
 */
#include "BuiltInGlyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace builtinglyphs {

namespace {

// The built-in icons' names, as the desktop creates them.
const char *const names[] = {"ClientBtn",   "TimerBtn",    "SupplierBtn",
                             "AccountsBtn", "EmployeeBtn", "ToDoListBtn"};

// The match is exact and case-sensitive. This gate keeps drawGlyph from being asked for an
// unlisted name, for which it would paint nothing.
bool isBuiltIn(const QString &name)
{
    for (const char *n : names)
        if (name == QLatin1String(n))
            return true;
    return false;
}

// Never drawn with: the corners keep it, and the button makes it transparent.
const QColor transparentKey(255, 0, 255);
const QColor ink(24, 36, 64);

// Later shapes cover earlier ones: the hair lies over the head, and the accent, painted last, over
// the body. On return the pen is still ink, which the employee's badge relies on for its outline.
void person(QPainter &p, const QColor &body, const QColor &accent)
{
    p.setPen(ink);
    p.setBrush(QColor(248, 212, 176));
    p.drawEllipse(11, 3, 10, 11);
    p.setBrush(QColor(92, 64, 40));
    // Chord angles count in sixteenths of a degree, so 0 to 180 * 16 is the upper half of the
    // ellipse.
    p.drawChord(11, 2, 10, 8, 0, 180 * 16);
    p.setBrush(body);
    QPainterPath shoulders;
    shoulders.moveTo(4, 30);
    shoulders.lineTo(4, 22);
    shoulders.quadTo(4, 16, 11, 16);
    shoulders.lineTo(21, 16);
    shoulders.quadTo(28, 16, 28, 22);
    shoulders.lineTo(28, 30);
    shoulders.closeSubpath();
    p.drawPath(shoulders);
    p.setBrush(accent);
    p.drawPolygon(
        QPolygon({QPoint(15, 16), QPoint(17, 16), QPoint(18, 25), QPoint(16, 28), QPoint(14, 25)}));
}

void drawGlyph(QPainter &p, const QString &name)
{
    if (name == QLatin1String("ClientBtn")) {
        person(p, QColor(40, 110, 200), QColor(250, 250, 250));
    } else if (name == QLatin1String("EmployeeBtn")) {
        person(p, QColor(60, 150, 90), QColor(170, 30, 40));
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(20, 20, 5, 4); // badge
    } else if (name == QLatin1String("SupplierBtn")) {
        // A crate seen from above and the front.
        p.setPen(ink);
        p.setBrush(QColor(214, 150, 72));
        p.drawPolygon(QPolygon({QPoint(3, 11), QPoint(11, 4), QPoint(29, 4), QPoint(21, 11)}));
        p.setBrush(QColor(176, 112, 48));
        p.drawPolygon(QPolygon({QPoint(21, 11), QPoint(29, 4), QPoint(29, 22), QPoint(21, 29)}));
        p.setBrush(QColor(230, 172, 96));
        p.drawRect(3, 11, 18, 18);
        p.setPen(QColor(120, 72, 24));
        p.drawLine(3, 20, 21, 20);
        p.drawLine(12, 11, 12, 29);
    } else if (name == QLatin1String("AccountsBtn")) {
        // A ledger: cover, pages and ruled columns.
        p.setPen(ink);
        p.setBrush(QColor(30, 110, 70));
        p.drawRect(4, 3, 24, 26);
        p.setBrush(QColor(252, 250, 238));
        p.drawRect(8, 5, 18, 22);
        p.setPen(QColor(120, 150, 200));
        // Six rules, at y = 9, 12, 15, 18, 21 and 24, all inside the page, which spans 5 to 27.
        for (int y = 9; y < 26; y += 3)
            p.drawLine(9, y, 25, y);
        p.setPen(QColor(200, 60, 60));
        p.drawLine(19, 6, 19, 26);
        p.drawLine(12, 6, 12, 26);
    } else if (name == QLatin1String("ToDoListBtn")) {
        // A note with ticks.
        p.setPen(ink);
        p.setBrush(QColor(255, 236, 120));
        p.drawRect(5, 3, 22, 26);
        p.setBrush(QColor(200, 200, 210));
        p.drawRect(12, 1, 8, 4);
        // Three rows, at y = 10, 17 and 24. The pen is set twice in each, as the tick is green and
        // two wide and the line beside it is ink.
        for (int y = 10; y <= 24; y += 7) {
            p.setPen(QPen(QColor(30, 140, 60), 2));
            p.drawLine(8, y, 10, y + 2);
            p.drawLine(10, y + 2, 13, y - 2);
            p.setPen(ink);
            p.drawLine(16, y, 24, y);
        }
    } else if (name == QLatin1String("TimerBtn")) {
        // A clock face.
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(196, 40, 40));
        p.drawEllipse(2, 2, 28, 28);
        p.setBrush(QColor(250, 250, 252));
        p.drawEllipse(5, 5, 22, 22);
        // The hours 0, 3, 6 and 9 give the points (16, 7), (24, 16), (16, 24) and (7, 16).
        for (int h = 0; h < 12; h += 3) {
            const int x = h == 3 ? 24 : h == 9 ? 7 : 16;
            const int y = h == 0 ? 7 : h == 6 ? 24 : 16;
            p.drawPoint(x, y);
        }
        p.setPen(QPen(ink, 2));
        p.drawLine(16, 16, 16, 9);
        p.drawLine(16, 16, 21, 19);
    }
}

} // namespace

QImage builtInGlyph(const QString &iconName, qreal ratio)
{
    if (!isBuiltIn(iconName))
        return {};
    // A ratio below 1 counts as 1, so the image is never smaller than 32 pixels; 1.5 gives a side
    // of 48.
    ratio = qMax<qreal>(1.0, ratio);
    const int side = qRound(32 * ratio);
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(transparentKey);
    QPainter p(&image);
    // No smoothing at any size: an edge pixel blended with the key colour would be neither
    // transparent nor the glyph's own colour.
    p.setRenderHint(QPainter::Antialiasing, false);
    // The scale lets drawGlyph keep its 32-unit coordinates at every size.
    if (ratio != 1.0)
        p.scale(ratio, ratio);
    drawGlyph(p, iconName);
    p.end();
    image.setPixelColor(0, 0, transparentKey);
    image.setPixelColor(0, side - 1, transparentKey);
    // Set only after painting: a painter opened on an image that already carries a ratio scales by
    // it itself, and the drawing would be enlarged twice.
    image.setDevicePixelRatio(ratio);
    return image;
}

QImage builtInGlyphAt(const QImage &glyph, qreal ratio)
{
    // The size is in pixels, so a null image or a glyph already drawn at a higher ratio such as 2
    // (64 x 64) gives a null result.
    if (glyph.size() != QSize(32, 32))
        return {};
    // Images of different formats compare as unequal, so the candidate is brought to the format
    // builtInGlyph draws in.
    const QImage plain = glyph.convertToFormat(QImage::Format_RGB32);
    for (const char *n : names) {
        const QString name = QLatin1String(n);
        if (builtInGlyph(name) == plain)
            return builtInGlyph(name, ratio);
    }
    return {};
}

} // namespace builtinglyphs
