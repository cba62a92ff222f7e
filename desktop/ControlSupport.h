#pragma once

#include <QColor>
#include <QRect>

#include <functional>

class QMenu;
class QObject;
class QPainter;
class QPalette;
class QVariant;

// What the desktop's controls share: their handler types, the colours and frames they paint
// with, and the component their popup menu was opened on.

// Event handlers are single, assignable slots (an owner replaces them, as a restored
// desktop does); the sender is the control that fired.
using TNotifyEvent = std::function<void(QObject *Sender)>;
using TMouseEvent = std::function<void(QObject *Sender, Qt::MouseButton Button,
                                       Qt::KeyboardModifiers Shift, int X, int Y)>;
using TMouseMoveEvent =
    std::function<void(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y)>;

namespace desktop {

// The component a popup menu was last opened on; the menu's commands act on it.
void setPopupComponent(QMenu *menu, QObject *component);
QObject *popupComponent(const QMenu *menu);

// Colour identifiers of stored desktops ("clWhite", "clBtnFace", "$00FF0000" or a
// number in BGR order); system colours come from `palette`. Unknown: invalid colour.
QColor colorFromIdentifier(const QVariant &value, const QPalette &palette);

// The system colours frames are drawn in.
struct SystemColors
{
    QColor face, highlight, shadow, darkShadow;
    static SystemColors of(const QPalette &palette);
};

// Draws `rings` one-pixel rings inside `rect` from the outside in, top and left edges in
// `top`, bottom and right in `bottom` (which wins the two shared corners), and shrinks
// `rect` to the area inside them.
void Frame3D(QPainter &painter, QRect &rect, const QColor &top, const QColor &bottom,
             quint32 rings);

} // namespace desktop
