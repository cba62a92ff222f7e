#pragma once

#include <QImage>
#include <QString>

// The pictures we ship, drawn here rather than stored as opaque files.
namespace pictures {

// The default wallpaper tile: 100 x 100, a quiet tessellation of triangles.
QImage wallpaperTile();

// A 32 x 32 icon glyph. The bottom-left pixel holds the transparent colour.
// `kind`: "client", "supplier", "accounts", "employee", "todo", "timer", "shortcut".
QImage glyph(const QString &kind);

} // namespace pictures
