#pragma once

#include "platform/Component.h"

#include <QImage>
#include <QWidget>

class QMenu;

// A desktop icon: glyph and caption painted on the parent's surface.
class TTransparentButton final : public QWidget, public platform::Component
{
    Q_OBJECT
public:
    explicit TTransparentButton(QWidget *parent = nullptr);

    QString className() const override { return QStringLiteral("TTransparentButton"); }
    const platform::PropertyTable &publishedProperties() const override;

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    const QImage &Glyph() const { return m_glyph; }
    void setGlyph(const QImage &glyph);

    QMenu *PopupMenu = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    QImage m_glyph;
};
