#pragma once

#include <QImage>
#include <QString>

// The pictures of the desktop's built-in icons, drawn without a widget: the desktop shows
// them and the set-up program writes them into the program folder.
namespace builtinglyphs {

// The 32 x 32 glyph of a built-in icon by its name; null for other names. The colour of
// the bottom-left (and top-left) pixel is the transparent one. At a `ratio` above 1 the
// same drawing is made with that many more pixels (marked with the ratio): the glyph
// for a high-density screen, drawn rather than enlarged.
QImage builtInGlyph(const QString &iconName, qreal ratio = 1.0);

// `glyph` drawn at `ratio` when it is one of the built-in glyphs (whatever icon carries
// it, a restored one included); null otherwise.
QImage builtInGlyphAt(const QImage &glyph, qreal ratio);

} // namespace builtinglyphs
