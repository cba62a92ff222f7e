/*
 * Remembers which component a popup menu was opened on, turns stored colour identifiers into
 * colours and draws bevelled frames. A colour identifier is looked up as a fixed name, then as a
 * system name, then read as a number. System names and numbers with the system mark both end in
 * the palette, so those colours follow the palette passed in.
 */
#include "ControlSupport.h"

#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QPointer>

namespace desktop {

void setPopupComponent(QMenu *menu, QObject *component)
{
    // The property holds a QPointer, so a component destroyed after the menu was opened reads back
    // as null and not as a dangling pointer.
    if (menu)
        menu->setProperty("PopupComponent", QVariant::fromValue(QPointer<QObject>(component)));
}

QObject *popupComponent(const QMenu *menu)
{
    return menu ? menu->property("PopupComponent").value<QPointer<QObject>>().data() : nullptr;
}

namespace {

QColor systemColor(int index, const QPalette &p)
{
    switch (index) {
    case 5:
        return p.color(QPalette::Base); // window
    case 8:
        return p.color(QPalette::WindowText); // window text
    case 13:
        return p.color(QPalette::Highlight);
    case 14:
        return p.color(QPalette::HighlightedText);
    case 15:
        return p.color(QPalette::Button); // button face
    case 16:
        return p.color(QPalette::Dark); // button shadow
    case 17:
        return p.color(QPalette::Disabled, QPalette::Text);
    case 18:
        return p.color(QPalette::ButtonText);
    case 20:
        return p.color(QPalette::Light); // button highlight
    case 21:
        return p.color(QPalette::Shadow); // 3-D dark shadow
    case 22:
        return p.color(QPalette::Midlight); // 3-D light
    case 23:
        return p.color(QPalette::ToolTipText);
    case 24:
        return p.color(QPalette::ToolTipBase);
    // An index without a palette role gives an invalid colour, the same answer as an unknown name.
    default:
        return {};
    }
}

QColor fromNumber(qint64 value, const QPalette &p)
{
    // Only the low 32 bits count, so a negative number works: -16777201 is 0xFF00000F, whose top
    // byte 0xff selects system colour 15, the button face.
    const quint32 v = quint32(value);
    if ((v >> 24) == 0xff)
        return systemColor(int(v & 0xff), p);
    if ((v >> 24) != 0)
        return {};
    // The lowest byte is red: 0x00FF0000 gives red 0, green 0, blue 255.
    return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

} // namespace

QColor colorFromIdentifier(const QVariant &value, const QPalette &p)
{
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong ||
        value.typeId() == QMetaType::UInt)
        return fromNumber(value.toLongLong(), p);
    const QString name = value.toString();
    // These values are in RGB order, unlike the BGR numbers fromNumber reads, so they must not be
    // passed through it. Keys are lower case because the lookup lowers the name first.
    static const QHash<QString, QRgb> fixed = {
        {"clblack", 0x000000}, {"clmaroon", 0x800000},  {"clgreen", 0x008000},
        {"clolive", 0x808000}, {"clnavy", 0x000080},    {"clpurple", 0x800080},
        {"clteal", 0x008080},  {"clgray", 0x808080},    {"clsilver", 0xc0c0c0},
        {"clred", 0xff0000},   {"cllime", 0x00ff00},    {"clyellow", 0xffff00},
        {"clblue", 0x0000ff},  {"clfuchsia", 0xff00ff}, {"claqua", 0x00ffff},
        {"clwhite", 0xffffff}, {"clltgray", 0xc0c0c0},  {"cldkgray", 0x808080},
    };
    static const QHash<QString, int> system = {
        {"clwindow", 5},        {"clwindowtext", 8},  {"clhighlight", 13}, {"clhighlighttext", 14},
        {"clbtnface", 15},      {"clbtnshadow", 16},  {"clgraytext", 17},  {"clbtntext", 18},
        {"clbtnhighlight", 20}, {"cl3ddkshadow", 21}, {"cl3dlight", 22},   {"clinfotext", 23},
        {"clinfobk", 24},
    };
    const QString key = name.toLower();
    if (const auto it = fixed.constFind(key); it != fixed.constEnd())
        return QColor::fromRgb(*it);
    if (const auto it = system.constFind(key); it != system.constEnd())
        return systemColor(*it, p);
    bool ok = false;
    // A failed conversion leaves ok false, and the result is then an invalid colour.
    const qint64 number =
        name.startsWith(u'$') ? name.mid(1).toLongLong(&ok, 16) : name.toLongLong(&ok, 10);
    return ok ? fromNumber(number, p) : QColor();
}

SystemColors SystemColors::of(const QPalette &p)
{
    // The values are matched by position to face, highlight, shadow and darkShadow, so this order
    // must follow the declaration.
    return {p.color(QPalette::Button), p.color(QPalette::Light), p.color(QPalette::Dark),
            p.color(QPalette::Shadow)};
}

void Frame3D(QPainter &painter, QRect &rect, const QColor &top, const QColor &bottom, quint32 rings)
{
    // With a 3 by 3 rect the first ring leaves 1 by 1, the second paints that pixel in `bottom`
    // and leaves a width of -1, and further rings only shrink the rect.
    for (quint32 i = 0; i < rings; ++i) {
        if (rect.width() <= 0 || rect.height() <= 0) {
            // Nothing is left to draw into; only the shrinking remains, and it is bounded.
            const int rest = int(qMin<quint32>(rings - i, 1u << 20));
            rect.adjust(rest, rest, -rest, -rest);
            return;
        }
        const int l = rect.left(), t = rect.top(), w = rect.width(), h = rect.height();
        painter.fillRect(QRect(l, t, w, 1), top);
        painter.fillRect(QRect(l, t, 1, h), top);
        painter.fillRect(QRect(l, t + h - 1, w, 1), bottom);
        painter.fillRect(QRect(l + w - 1, t, 1, h), bottom);
        rect.adjust(1, 1, -1, -1);
    }
}

} // namespace desktop
