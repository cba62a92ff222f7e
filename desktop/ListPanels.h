#pragma once

#include "desktop/BrevantDBGrid.h"
#include "desktop/ControlSupport.h"
#include "platform/Component.h"

#include <QGroupBox>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTextEdit>

#include <functional>

class QMenu;
class QPlainTextEdit;
class TAp_DataModule;
class TAr_DataModule;
class TEmp_DataModule;
class TGl_DataModule;

namespace platform {
class Table;
} // namespace platform

// A floating panel of the desktop: a navy box with a white caption whose content fills
// it. Presses on the frame and caption go to its mouse events (the desktop moves it with
// them); focus entering any part of it raises OnEnter.
class TListPanel final : public QGroupBox, public platform::Component
{
    Q_OBJECT
public:
    TListPanel(QWidget *parent, const QString &name, const QRect &design);

    QString className() const override { return QStringLiteral("TGroupBox"); }
    const platform::PropertyTable &publishedProperties() const override { return m_properties; }

    // Places `content` in the client area (left 2, top 16), following the panel's size.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }
    // The area the content fills.
    QRect clientArea() const;
    // Whether the keys go to this panel's content; it is then drawn as the active one.
    bool isActivePanel() const;
    // No resize or restore makes a panel smaller: its caption strip still takes a press and
    // opens its menu, and its list still shows its titles and a row.
    static QSize minimumPanelSize() { return QSize(120, 72); }

    // Not owned; opened on the frame with this panel as its popup component.
    QPointer<QMenu> PopupMenu;

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnEnter;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    platform::PropertyTable m_properties;
    QWidget *m_content = nullptr;
};

// The note editor: rich text (formatting is not stored), Tab inserts a tab.
// OnMouseDown is raised after the editor has handled the press itself.
class TRichEdit final : public QTextEdit, public platform::Component
{
    Q_OBJECT
public:
    explicit TRichEdit(QWidget *parent = nullptr);

    QString className() const override { return QStringLiteral("TRichEdit"); }
    const platform::PropertyTable &publishedProperties() const override;

    // The plain text, one string per line (an empty note has none).
    QStringList Lines() const;
    void setLines(const QStringList &lines);

    QPointer<QMenu> PopupMenu;
    TMouseEvent OnMouseDown;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
};

namespace desktop {

// The five floating panels of the desktop (four lists and the note), the scratch list
// `olelines`, the drag-out of rows and of the note, and the double-click handlers of the
// six built-in icons. Everything is created on the wallpaper, hidden, in panel order.
class ListPanels final : public QObject
{
    Q_OBJECT
public:
    ListPanels(QWidget *wallpaper, QMenu *DBGridPopupMenu, QMenu *ThingsToDoPopup,
               QObject *parent = nullptr);
    ~ListPanels() override;

    // Binds the grids to the list tables; until then the list icons do nothing.
    void bindDataModules(TAr_DataModule *ar, TAp_DataModule *ap, TGl_DataModule *gl,
                         TEmp_DataModule *emp);

    TListPanel *ClientList;
    TListPanel *SupplierList;
    TListPanel *AccountsList;
    TListPanel *EmployeeList;
    TListPanel *ThingsToDoList;
    TBrevantDBGrid *DBGrid1;
    TBrevantDBGrid *DBGrid2;
    TBrevantDBGrid *DBGrid3;
    TBrevantDBGrid *DBGrid4;
    TRichEdit *RichEdit1;
    // Never shown: the lines of the last drag of rows.
    QPlainTextEdit *olelines;

    // For the owner's component list, in creation order: the five panels, then the four
    // grids, RichEdit1 and olelines.
    QList<QObject *> components() const;
    // A panel (index 0 to 4, the saved desktop's panel number) or grid (0 to 3).
    TListPanel *panel(int number) const;
    TBrevantDBGrid *grid(int number) const;
    // By component name; null for other names.
    QWidget *findByName(const QString &name) const;
    // The table a list panel or its grid shows; null for the note and before binding.
    platform::Table *tableOf(const QWidget *panelOrGrid) const;

    // Panel numbers from the bottom of the desktop's stacking order to the top: the order a
    // saved desktop writes its panel rows in, so that the panel on top stays on top.
    QList<int> stackingOrder() const;
    // Stacks the panels so, the last on top; unknown and repeated numbers are passed over.
    void restoreStacking(const QList<int> &bottomToTop);

    // The codes the user may run (the create-shortcut dialog's DllList, line by line).
    std::function<QStringList()> permittedCodes;
    // Insert and every other key pressed in a grid, and Insert for a double click on a row:
    // the main window's DBGrid1KeyDown.
    std::function<void(QObject *sender, int key)> gridKeyDown;
    // Shows the time clock dialog modally and afterwards puts the language box right.
    std::function<void()> showTimeClock;

    // Double clicks of the built-in icons.
    void ClientBtnDblClick(QObject *Sender = nullptr);
    void TimerBtnDblClick(QObject *Sender = nullptr);
    void SupplierBtnDblClick(QObject *Sender = nullptr);
    void AccountsBtnDblClick(QObject *Sender = nullptr);
    void EmployeeBtnDblClick(QObject *Sender = nullptr);
    void ToDoListBtnDblClick(QObject *Sender = nullptr);
    // The handler of a built-in icon by its name; empty for other names.
    TNotifyEvent builtInHandler(const QString &iconName);

    // Opens a list panel and its table; false (panel hidden, Tag 0) when the table fails,
    // the error shown. Used by the desktop restore.
    bool openList(TListPanel *panel);
    // Hides a panel with Tag 0 and closes its table.
    void closePanel(TListPanel *panel);
    // Reopens the tables of the open lists, after a company change closed them.
    void reopenTables();
    // Shows the open lists as their tables are now: each is read again when its table's
    // change stamp moved since it was last shown (always where the storage cannot tell), and
    // not at all otherwise. Runs when the main window is activated; the owner calls it when
    // an option returns.
    void refreshOpenLists();

    // Focus entering a panel brings it to the front.
    void DBGrid1Enter(QObject *Sender);
    void DBGrid2Enter(QObject *Sender);
    void DBGrid3Enter(QObject *Sender);
    void DBGrid4Enter(QObject *Sender);
    void ThingsToDoListEnter(QObject *Sender);

    // Moving a panel by its frame; one set of values for all five.
    void ClientListMouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                             int X, int Y);
    void ClientListMouseMove(QObject *Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void ClientListMouseUp(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                           int X, int Y);
    bool PanelDragging = false;
    int PanelDownX = 0;
    int PanelDownY = 0;

    // Drag-out of the current row, or of every row with Ctrl held.
    void DBGrid1MouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                          int X, int Y);
    void DBGrid2MouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                          int X, int Y);
    void DBGrid3MouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                          int X, int Y);
    void DBGrid4MouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                          int X, int Y);
    void RichEdit1MouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                            int X, int Y);

    // Ctrl+C in a grid: the current row on the clipboard as a drag of it carries it.
    void copyRow(TBrevantDBGrid *grid);
    // The values a drag carries for the current record of a grid's table, in drag order.
    QStringList rowValues(const TBrevantDBGrid *grid) const;
    // The lines of the last drag of one row (what olelines holds); a drag of every row
    // leaves both empty.
    const QStringList &dragLines() const { return m_lines; }

    void retranslate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void toggleList(TListPanel *panel, const char *gate);
    void keepStamp(int list);
    // A panel the user opened: on top, with the focus in its content.
    void bringIn(TListPanel *panel);
    void dragRows(TBrevantDBGrid *grid, Qt::MouseButton button);
    // The fields a drag carries for a grid, in order; true for one dragged as an integer.
    QList<std::pair<QString, bool>> dragColumns(const TBrevantDBGrid *grid) const;
    void raisePanel(QObject *sender);

    QWidget *m_wallpaper;
    TAr_DataModule *m_ar = nullptr;
    TAp_DataModule *m_ap = nullptr;
    TGl_DataModule *m_gl = nullptr;
    TEmp_DataModule *m_emp = nullptr;
    QStringList m_lines;
    QList<QPointer<QWidget>> m_widgets;
    // Of each list's table when its grid last read it.
    QByteArray m_stamps[4];
};

} // namespace desktop
