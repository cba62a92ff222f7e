#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class TTransparentButton;

namespace desktop {

class ListPanels;

// The icons of `desktop` the keyboard reaches: shown and enabled, in reading order (top to
// bottom, then left to right).
QList<TTransparentButton *> reachableIcons(const QWidget *desktop);
// The nearest reachable icon from `from` in the direction of an arrow key; null when none
// lies that way.
TTransparentButton *iconToward(const TTransparentButton *from, int arrowKey);

// The window's keys that are not any one control's: F6 and Shift+F6 cycle the focus
// through the desktop, each open panel and the bottom boxes; Escape in a panel goes back
// to the desktop; Shift+F10 or the menu key opens the focused control's menu; Ctrl+K
// opens the finder. Installed on the window, it sees the keys its controls leave.
class DesktopKeyboard final : public QObject
{
    Q_OBJECT
public:
    DesktopKeyboard(QWidget *window, QWidget *desktop, ListPanels &panels, QWidget *bottomPanel);

    // Where F6 goes, in order; the desktop is the wallpaper itself.
    QList<QWidget *> focusStops() const;
    void cycle(bool forward);
    // The last icon that had the focus, else the first, else the desktop surface.
    void focusDesktop();
    // Opens the right-click menu of `target` as if pressed in its middle.
    static void openContextMenu(QWidget *target);

    std::function<void()> openFinder;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int stopOf(const QWidget *focus) const;
    QWidget *m_window;
    QWidget *m_desktop;
    ListPanels &m_panels;
    QWidget *m_bottom;
    QPointer<TTransparentButton> m_lastIcon;
};

} // namespace desktop
