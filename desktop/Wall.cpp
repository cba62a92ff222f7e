#include "Wall.h"

#include "platform/Bitmap.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>

TWallpaper::TWallpaper(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Wallpaper1"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

const platform::PropertyTable &TWallpaper::publishedProperties() const
{
    static const platform::PropertyTable table = [] {
        platform::PropertyTable t = platform::controlProperties(QRect(0, 0, 742, 455));
        t.add({"Wallpaper", platform::ValueKind::Picture, QImage(), QImage(),
               [](const QObject &o) { return QVariant(static_cast<const TWallpaper &>(o).Wallpaper()); },
               [](QObject &o, const QVariant &v) {
                   static_cast<TWallpaper &>(o).setWallpaper(v.value<QImage>());
               }});
        return t;
    }();
    return table;
}

void TWallpaper::setWallpaper(const QImage &picture)
{
    m_picture = picture;
    update();
}

bool TWallpaper::loadFromFile(const QString &nativeFile)
{
    const QImage image = platform::loadWindowsBitmap(nativeFile);
    if (image.isNull())
        return false;
    setWallpaper(image);
    return true;
}

void TWallpaper::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    for (int y = 0; y < height(); y += m_picture.height())
        for (int x = 0; x < width(); x += m_picture.width())
            painter.drawImage(x, y, m_picture);
}

void TWallpaper::contextMenuEvent(QContextMenuEvent *event)
{
    if (PopupMenu)
        PopupMenu->popup(event->globalPos());
}
