#pragma once

#include "platform/Component.h"

#include <QImage>
#include <QWidget>

class QMenu;

// The desktop surface: a panel that tiles its picture.
class TWallpaper final : public QWidget, public platform::Component
{
    Q_OBJECT
public:
    explicit TWallpaper(QWidget *parent = nullptr);

    QString className() const override { return QStringLiteral("TWallpaper"); }
    const platform::PropertyTable &publishedProperties() const override;

    const QImage &Wallpaper() const { return m_picture; }
    void setWallpaper(const QImage &picture);
    // Loads a Windows bitmap from a native path; false (picture unchanged) on failure.
    bool loadFromFile(const QString &nativeFile);

    QMenu *PopupMenu = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QImage m_picture;
};
