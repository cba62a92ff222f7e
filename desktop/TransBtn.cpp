#include "TransBtn.h"

#include <QPainter>

TTransparentButton::TTransparentButton(QWidget *parent) : QWidget(parent)
{
    resize(75, 75);
}

const platform::PropertyTable &TTransparentButton::publishedProperties() const
{
    static const platform::PropertyTable table = [] {
        platform::PropertyTable t = platform::controlProperties(QRect(0, 0, 75, 75));
        t.add({"Caption", platform::ValueKind::Text, QString(), QString(),
               [](const QObject &o) { return static_cast<const TTransparentButton &>(o).Caption(); },
               [](QObject &o, const QVariant &v) {
                   static_cast<TTransparentButton &>(o).setCaption(v.toString());
               }});
        return t;
    }();
    return table;
}

void TTransparentButton::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TTransparentButton::setGlyph(const QImage &glyph)
{
    m_glyph = glyph;
    update();
}

void TTransparentButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_glyph.isNull())
        painter.drawImage((width() - m_glyph.width()) / 2, 2, m_glyph);
    painter.drawText(QRect(0, height() - 30, width(), 30), Qt::AlignCenter | Qt::TextWordWrap,
                     m_caption);
}
