#pragma once

#include "platform/Component.h"

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QWidget>

class QMenu;

// The desktop surface: a panel (background colour, bevels, border, centred caption) that
// tiles its picture over the inner area, from the inner top-left corner, unscaled.
class TWallpaper final : public QWidget, public platform::Component
{
    Q_OBJECT
public:
    explicit TWallpaper(QWidget *parent = nullptr);

    QString className() const override { return QStringLiteral("TWallpaper"); }
    const platform::PropertyTable &publishedProperties() const override;

    // The owned picture; null means no tile. Every change repaints.
    const QImage &Wallpaper() const { return m_picture; }
    void setWallpaper(const QImage &picture);
    // The picture as a bitmap file, as stored desktops carry it; empty without a picture.
    QByteArray WallpaperData() const;
    // False, picture unchanged, when `bitmapFile` is not a Windows bitmap.
    bool setWallpaperData(const QByteArray &bitmapFile);
    // Loads a Windows bitmap from a native path; false (picture unchanged) on failure.
    bool loadFromFile(const QString &nativeFile);

    // "Properties" on the desktop surface: the picture dialog opens in `programFolder`
    // (the session's folder text); a chosen file that is not a bitmap is refused with a
    // message. False when cancelled or refused.
    bool choosePicture(const QString &programFolder);

    // The inner margin the tiles keep from the client edge: border plus one bevel width
    // per bevel that is drawn.
    int innerMargin() const;

    // The system's filter text ("Bitmap image|*.bmp") as a file dialog filter.
    static QString fileDialogFilter(const QString &systemFilter);

    // Not owned; set by the main window on every module change.
    QPointer<QMenu> PopupMenu;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void pictureChanged();

    QImage m_picture;
    mutable QByteArray m_pictureData; // the file the picture came from, or its encoding
    QImage m_tile;                    // m_picture repeated to a size worth one draw call
    QImage m_ratioTile;               // m_tile for the pixel ratio last painted at, above 1
};
