#pragma once

#include <QImage>
#include <QString>

// The pictures we ship, drawn here rather than stored as opaque files.
namespace pictures {

// The default wallpaper tile: 100 x 100, a quiet tessellation of triangles.
QImage wallpaperTile();

// The 32 x 32 glyph of a new shortcut. The bottom-left pixel holds the transparent colour.
QImage shortcutGlyph();

} // namespace pictures
