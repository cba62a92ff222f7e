/*
 * Moves the keyboard focus between the icons, the open list panels and the bottom panel, and opens
 * menus and the finder by key. One event filter sits on both the application and the window:
 * Ctrl+K is caught on its way to any widget of the window, while the other keys are handled only
 * when they reach the window itself, after the focused control has left them. Arrow movement and
 * the return to the desktop both draw on reachableIcons, so they agree on which icons can be
 * reached. The last focused icon is recorded from the application's focus changes.
 */
#include "DesktopKeyboard.h"

#include "ListPanels.h"
#include "TransBtn.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>

#include <algorithm>
#include <limits>

namespace desktop {

QList<TTransparentButton *> reachableIcons(const QWidget *desktop)
{
    QList<TTransparentButton *> icons;
    if (!desktop)
        return icons;
    // Only direct children count, and visibility is judged relative to the desktop, so the result
    // does not depend on the window being shown.
    for (QObject *o : desktop->children())
        if (auto *icon = qobject_cast<TTransparentButton *>(o))
            if (icon->isVisibleTo(desktop) && icon->isEnabled())
                icons.append(icon);
    // Sorting by top edge first puts the highest icon of each row in front, which the grouping
    // below needs as its lead.
    std::stable_sort(icons.begin(), icons.end(), [](const QWidget *a, const QWidget *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    // Icons placed by hand are rarely aligned: one starting less than half its height below
    // the first of a row still belongs to that row.
    QList<TTransparentButton *> ordered;
    for (qsizetype start = 0; start < icons.size();) {
        const QWidget *lead = icons[start];
        qsizetype end = start + 1;
        // The limit is measured from the lead and not from the previous icon, so a row cannot
        // drift downwards. With a height of 40 and tops at 100, 115 and 125 the limit is 120: the
        // second joins the row and the third starts a new one.
        while (end < icons.size() && icons[end]->y() < lead->y() + lead->height() / 2)
            ++end;
        QList<TTransparentButton *> row = icons.mid(start, end - start);
        std::stable_sort(row.begin(), row.end(),
                         [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
        ordered += row;
        start = end;
    }
    return ordered;
}

TTransparentButton *iconToward(const TTransparentButton *from, int arrowKey)
{
    if (!from)
        return nullptr;
    const QPoint c = from->geometry().center();
    TTransparentButton *best = nullptr;
    qint64 bestCost = std::numeric_limits<qint64>::max();
    for (TTransparentButton *icon : reachableIcons(from->parentWidget())) {
        if (icon == from)
            continue;
        // `along` is the distance in the arrow's direction, negative for icons behind; `across` is
        // the sideways offset, whose sign does not matter later.
        const QPoint d = icon->geometry().center() - c;
        qint64 along = 0, across = 0;
        switch (arrowKey) {
        case Qt::Key_Left:
            along = -d.x(), across = d.y();
            break;
        case Qt::Key_Right:
            along = d.x(), across = d.y();
            break;
        case Qt::Key_Up:
            along = -d.y(), across = d.x();
            break;
        case Qt::Key_Down:
            along = d.y(), across = d.x();
            break;
        default:
            return nullptr;
        }
        // Only what lies within 45 degrees of the arrow's way.
        if (along <= 0 || qAbs(across) >= along)
            continue;
        // Straight ahead beats nearer but off to the side.
        const qint64 cost = along + 2 * qAbs(across);
        // On equal cost the earlier icon in reading order stays.
        if (cost < bestCost) {
            bestCost = cost;
            best = icon;
        }
    }
    return best;
}

DesktopKeyboard::DesktopKeyboard(QWidget *window, QWidget *desktop, ListPanels &panels,
                                 QWidget *bottomPanel)
    : QObject(window), m_window(window), m_desktop(desktop), m_panels(panels), m_bottom(bottomPanel)
{
    window->installEventFilter(this);
    // Ctrl+K must reach the finder before a text field takes it as "delete to the end of
    // the line" and eats what the user wrote.
    qApp->installEventFilter(this);
    // Only icons directly on the desktop are remembered. The QPointer clears itself when the icon
    // is destroyed, as happens when a saved desktop is restored.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (auto *icon = qobject_cast<TTransparentButton *>(now))
            if (icon->parentWidget() == m_desktop)
                m_lastIcon = icon;
    });
}

QList<QWidget *> DesktopKeyboard::focusStops() const
{
    // The desktop always comes first, so index 0 means the desktop and the list is never empty;
    // eventFilter and cycle rely on both.
    QList<QWidget *> stops{m_desktop};
    for (int i = 0; i < 5; ++i)
        if (TListPanel *panel = m_panels.panel(i); panel && panel->isVisibleTo(m_window))
            stops.append(panel);
    if (m_bottom && m_bottom->isVisibleTo(m_window))
        stops.append(m_bottom);
    return stops;
}

// Gives -1 when nothing has the focus or when it lies outside every stop.
int DesktopKeyboard::stopOf(const QWidget *focus) const
{
    const QList<QWidget *> stops = focusStops();
    // Panels lie on the desktop: the innermost stop holding the focus is the one.
    for (int i = int(stops.size()) - 1; i >= 0; --i)
        if (focus && (focus == stops[i] || stops[i]->isAncestorOf(focus)))
            return i;
    return -1;
}

void DesktopKeyboard::cycle(bool forward)
{
    const QList<QWidget *> stops = focusStops();
    const int n = int(stops.size());
    const int current = stopOf(QApplication::focusWidget());
    // Adding n - 1 steps back without going negative: with 4 stops, backwards from 0 is (0 + 3) %
    // 4 = 3. From outside the stops either direction starts at the desktop.
    const int next = current < 0 ? 0 : (current + (forward ? 1 : n - 1)) % n;
    QWidget *stop = stops[next];
    if (stop == m_desktop) {
        focusDesktop();
    } else if (auto *panel = qobject_cast<TListPanel *>(stop)) {
        if (panel->content())
            panel->content()->setFocus(Qt::TabFocusReason);
    } else {
        // The first control of the bottom panel that takes the focus.
        for (QWidget *w : stop->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->isVisibleTo(stop) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
    }
}

void DesktopKeyboard::focusDesktop()
{
    const QList<TTransparentButton *> icons = reachableIcons(m_desktop);
    // The remembered icon may have been hidden or disabled since, so it must still be among the
    // reachable ones.
    if (m_lastIcon && icons.contains(m_lastIcon.data()))
        m_lastIcon->setFocus(Qt::TabFocusReason);
    else if (!icons.isEmpty())
        icons.first()->setFocus(Qt::TabFocusReason);
    else
        m_desktop->setFocus(Qt::TabFocusReason);
}

void DesktopKeyboard::openContextMenu(QWidget *target)
{
    if (!target)
        return;
    const QPoint at = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    // The event is delivered before sendEvent returns, so it can live on the stack.
    QApplication::sendEvent(target, &event);
}

bool DesktopKeyboard::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    // Some platforms set the keypad modifier on arrow keys, which would make the exact comparisons
    // below fail.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    // The window comparison leaves Ctrl+K alone in dialogs and other windows, whose events also
    // pass the application filter.
    if (key->key() == Qt::Key_K && mods == Qt::ControlModifier && openFinder &&
        watched->isWidgetType() && static_cast<QWidget *>(watched)->window() == m_window) {
        openFinder();
        return true;
    }
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    QWidget *focus = QApplication::focusWidget();
    if (key->key() == Qt::Key_F6 && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
        cycle(mods == Qt::NoModifier);
        return true;
    }
    if ((key->key() == Qt::Key_F10 && mods == Qt::ShiftModifier) ||
        (key->key() == Qt::Key_Menu && mods == Qt::NoModifier)) {
        openContextMenu(focus ? focus : m_desktop);
        return true;
    }
    if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier && focus) {
        const int stop = stopOf(focus);
        // Stop 0 is the desktop itself, and the bottom panel is not a TListPanel, so Escape passes
        // on from both.
        if (stop > 0 && qobject_cast<TListPanel *>(focusStops()[stop])) {
            focusDesktop();
            return true;
        }
    }
    // When the bare desktop has the focus, any arrow first enters the icons; its direction is not
    // used.
    if (focus == m_desktop && mods == Qt::NoModifier &&
        (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Up ||
         key->key() == Qt::Key_Down)) {
        focusDesktop();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace desktop
