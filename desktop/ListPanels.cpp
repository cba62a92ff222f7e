/*
 * Builds and runs five movable panels on the wallpaper: four grids that show tables of the bound
 * data modules, and a note. The constructor creates the widgets and routes their mouse, key and
 * focus callbacks into ListPanels; bindDataModules must supply the modules before a list can open.
 * Opening a list passes a permission check, opens its table and only then shows the panel. An open
 * list is refreshed when the window is activated and its table's change stamp differs from the one
 * kept. Drags and copies read rows through the same tables, and a language change rewrites
 * captions and tooltips.
 */
#include "ListPanels.h"

#include "data/DataModules.h"
#include "engine/Table.h"
#include "platform/DragOut.h"
#include "platform/Localisation.h"
#include "platform/Ui.h"

#include <QContextMenuEvent>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Translation context of the texts here. The same value goes to every caption lookup by tr2 and
// translate, so changing it alone would detach those texts from their translations.
const char *const context = "ListPanels";

// Initial size of each panel. Less the margins taken by clientArea it leaves 309 by 151 for the
// content, the size TRichEdit starts with.
const QSize panelSize(313, 169);
const QColor navy(0, 0, 128);

QFont arial(int pixels)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    return f;
}

// These casts are unchecked. They hold because the accessors that use them sit in the property
// table of the very class they cast to; a table handed to another type of object would be
// undefined behaviour.
TListPanel &panelOf(QObject &o)
{
    return static_cast<TListPanel &>(o);
}
const TListPanel &panelOf(const QObject &o)
{
    return static_cast<const TListPanel &>(o);
}
TRichEdit &editOf(QObject &o)
{
    return static_cast<TRichEdit &>(o);
}
const TRichEdit &editOf(const QObject &o)
{
    return static_cast<const TRichEdit &>(o);
}

// References are written by name; a restore keeps the design menu.
platform::Property popupMenuProperty(std::function<const QMenu *(const QObject &)> menuOf)
{
    // Reading gives the menu's object name, or an empty string when there is none. The menu is
    // looked up at each read through menuOf, so a PopupMenu assigned after the table was built is
    // still found.
    return {"PopupMenu",
            platform::ValueKind::Identifier,
            QString(),
            QString(),
            [menuOf](const QObject &o) {
                const QMenu *menu = menuOf(o);
                return QVariant(menu ? menu->objectName() : QString());
            },
            [](QObject &, const QVariant &) {}};
}

// Raw column description. In partyColumns a null caption and a zero width are markers, not values:
// gridDesign replaces them according to the list.
struct ColumnDesign
{
    const char *field; // after the grid's prefix
    const char *caption;
    int width;
};

// Clients and suppliers share their columns; only the first caption and the width of the
// last differ.
const ColumnDesign partyColumns[] = {
    {"code", nullptr, 64},
    {"name", QT_TRANSLATE_NOOP(context, "Name"), 200},
    {"tel", QT_TRANSLATE_NOOP(context, "Telephone"), 100},
    {"adr1", QT_TRANSLATE_NOOP(context, "Address"), 200},
    {"adr2", QT_TRANSLATE_NOOP(context, "Address"), 200},
    {"city", QT_TRANSLATE_NOOP(context, "City"), 200},
    {"prov", QT_TRANSLATE_NOOP(context, "Province"), 150},
    {"country", QT_TRANSLATE_NOOP(context, "Country"), 150},
    {"postal_code", QT_TRANSLATE_NOOP(context, "Postal code"), 100},
    {"fax", QT_TRANSLATE_NOOP(context, "Fax"), 100},
    {"contact", QT_TRANSLATE_NOOP(context, "Contact"), 100},
    {"email", QT_TRANSLATE_NOOP(context, "Email"), 0},
};

// Field names are complete here and in employeeColumns; gridDesign adds a prefix to the party
// columns only.
const ColumnDesign accountColumns[] = {
    {"Glm_account", QT_TRANSLATE_NOOP(context, "Account #"), 67},
    {"Glm_Description", QT_TRANSLATE_NOOP(context, "Description"), 200},
    {"glm_type_desc", QT_TRANSLATE_NOOP(context, "Type"), 124},
};

const ColumnDesign employeeColumns[] = {
    {"Emp_Code", QT_TRANSLATE_NOOP(context, "Employee #"), 76},
    {"Emp_Name", QT_TRANSLATE_NOOP(context, "Name"), 200},
    {"Emp_Telephone", QT_TRANSLATE_NOOP(context, "Telephone"), 100},
    {"Emp_Adr1", QT_TRANSLATE_NOOP(context, "Address"), 200},
    {"Emp_Adr2", QT_TRANSLATE_NOOP(context, "Address"), 200},
    {"Emp_City", QT_TRANSLATE_NOOP(context, "City"), 200},
    {"Emp_province", QT_TRANSLATE_NOOP(context, "Province"), 150},
    {"Emp_Postal_code", QT_TRANSLATE_NOOP(context, "Postal code"), 82},
    {"Emp_Occupation", QT_TRANSLATE_NOOP(context, "Occupation"), 100},
};

// A column with prefix, caption and width resolved. The English caption doubles as the translation
// key, both when the grid is built and in retranslate.
struct GridDesign
{
    QString field;
    QString english;
    int width;
};

// Columns of one list by grid number; any number outside 0 to 3 gives an empty list. For grid 0,
// "code" becomes Cli_code with the caption "Client #", and "email" with width 0 becomes Cli_email
// at 150; for grid 1 the same two entries give Sup_code with "Supplier #" and Sup_email at 100.
QList<GridDesign> gridDesign(int number)
{
    QList<GridDesign> out;
    if (number == 0 || number == 1) {
        const QString prefix = number == 0 ? QStringLiteral("Cli_") : QStringLiteral("Sup_");
        for (const ColumnDesign &c : partyColumns) {
            QString caption = QLatin1String(c.caption);
            if (!c.caption)
                caption = number == 0 ? QT_TRANSLATE_NOOP(context, "Client #")
                                      : QT_TRANSLATE_NOOP(context, "Supplier #");
            const int width = c.width ? c.width : (number == 0 ? 150 : 100);
            out.append({prefix + QLatin1String(c.field), caption, width});
        }
    } else if (number == 2) {
        for (const ColumnDesign &c : accountColumns)
            out.append({QLatin1String(c.field), QLatin1String(c.caption), c.width});
    } else if (number == 3) {
        for (const ColumnDesign &c : employeeColumns)
            out.append({QLatin1String(c.field), QLatin1String(c.caption), c.width});
    }
    return out;
}

// What a drag carries per list, in order; the account number goes out as an integer.
const char *const clientValues[] = {"Cli_code",    "Cli_name", "Cli_adr1",    "Cli_adr2",
                                    "Cli_city",    "Cli_prov", "Cli_country", "Cli_postal_code",
                                    "Cli_contact", "Cli_tel"};
const char *const supplierValues[] = {"Sup_code",    "Sup_name", "Sup_adr1",    "Sup_adr2",
                                      "Sup_city",    "Sup_prov", "Sup_country", "Sup_postal_code",
                                      "Sup_contact", "Sup_tel"};
// The fields are looked up in the table by name, not in the grid, so an entry such as Emp_SIN
// needs no column in employeeColumns.
const char *const employeeValues[] = {"Emp_Code",        "Emp_Name",      "Emp_Adr1",
                                      "Emp_Adr2",        "Emp_City",      "Emp_province",
                                      "Emp_Postal_code", "Emp_Telephone", "Emp_SIN"};

// What sets one panel apart from the others. The caption is the English text that retranslate
// looks up.
struct PanelDesign
{
    const char *name;
    const char *caption;
    QPoint at;
    const char *gate; // the display option that must be permitted; none for the note
};

// The position in this array is the panel number, which is also the index a saved panel row
// carries and the index the constructor uses for the member pointers. Reordering the entries would
// attach saved rows, gates and captions to other panels.
const PanelDesign panelDesigns[] = {
    {"ClientList", QT_TRANSLATE_NOOP(context, "List of clients"), {416, 8}, "ar04"},
    {"SupplierList", QT_TRANSLATE_NOOP(context, "List of suppliers"), {392, 32}, "ap03"},
    {"AccountsList", QT_TRANSLATE_NOOP(context, "List of accounts"), {360, 56}, "gl07"},
    {"EmployeeList", QT_TRANSLATE_NOOP(context, "List of employees"), {328, 80}, "pa02"},
    {"ThingsToDoList", QT_TRANSLATE_NOOP(context, "Things to do"), {296, 104}, nullptr},
};

// A double click on a data row of a list grid makes it current and runs the grid's
// maintenance as the Insert key does.
class RowDoubleClick final : public QObject
{
public:
    // The grid is the parent, so the filter is destroyed together with it and m_grid cannot
    // dangle.
    RowDoubleClick(TBrevantDBGrid *grid, std::function<void()> run)
        : QObject(grid), m_grid(grid), m_run(std::move(run))
    {
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            // The filter sits on the viewport, so the y position is already in the coordinates of
            // the rows. A negative row means that no data row was hit, and the event goes on
            // unhandled.
            const int row = m_grid->rowAt(mouse->position().toPoint().y());
            if (mouse->button() == Qt::LeftButton && row >= 0) {
                // The press before it normally made the row current; not every double
                // click comes with one.
                if (m_grid->activeRow() >= 0)
                    m_grid->moveBy(row - m_grid->activeRow());
                // The row is current by now: with row 2 active and a double click on row 5 the
                // step before is moveBy(3). With no active row the move is left out and the action
                // still runs.
                m_run();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TBrevantDBGrid *m_grid;
    std::function<void()> m_run;
};

} // namespace

// -- TListPanel --------------------------------------------------------------------------

TListPanel::TListPanel(QWidget *parent, const QString &name, const QRect &design)
    : QGroupBox(parent)
{
    using platform::ValueKind;
    // The object name is what findByName matches, so it must stay the one given in panelDesigns.
    setObjectName(name);
    setMinimumSize(minimumPanelSize());
    setGeometry(design);
    setFont(arial(11));
    setProperty("fontColor", QStringLiteral("clWhite"));
    // paintEvent fills the whole rectangle itself, so Qt need not paint a background first.
    setAutoFillBackground(false);
    // An explicit hide sets the panel's own hidden flag. Showing the wallpaper then leaves the
    // panel closed, and isHidden can serve as the test for a closed list.
    hide();

    // Each panel has its own table because the design rectangle in it differs from panel to panel;
    // TRichEdit, with a single design, shares one static table.
    m_properties = platform::controlProperties(design, false);
    m_properties.add({"Caption", ValueKind::Text, QString(), QString(),
                      [](const QObject &o) { return QVariant(panelOf(o).title()); },
                      [](QObject &o, const QVariant &v) {
                          panelOf(o).setTitle(v.toString());
                          panelOf(o).update();
                      }});
    // The colour is kept as an identifier in a dynamic property and turned into a QColor only when
    // painting. An unset property reads as clNavy, the same colour paintEvent falls back to.
    m_properties.add({"Color", ValueKind::Identifier, QStringLiteral("clNavy"),
                      QStringLiteral("clBtnFace"),
                      [](const QObject &o) {
                          const QVariant v = platform::dynamicProperty(o, "panelColor");
                          return v.isValid() ? v : QVariant(QStringLiteral("clNavy"));
                      },
                      [](QObject &o, const QVariant &v) {
                          o.setProperty("panelColor", v.toString());
                          panelOf(o).update();
                      }});
    platform::addFontProperties(m_properties, QStringLiteral("Arial"), -11);
    m_properties.add(
        popupMenuProperty([](const QObject &o) { return panelOf(o).PopupMenu.data(); }));
}

// The area inside the frame: 2 pixels at the left, right and bottom and 16 at the top for the
// caption. A panel of 313 by 169 gives 309 by 151. Very small panels give a zero size, never a
// negative one.
QRect TListPanel::clientArea() const
{
    return QRect(2, 16, qMax(0, width() - 4), qMax(0, height() - 18));
}

// Puts the widget inside the panel, which becomes its parent and therefore its owner. The event
// filter is what tells the panel about focus changes, so content placed in any other way would
// neither highlight nor raise it.
void TListPanel::setContent(QWidget *content)
{
    m_content = content;
    content->setParent(this);
    content->setGeometry(clientArea());
    content->installEventFilter(this);
    content->show();
}

// Only watches: the event is passed on in every case. OnEnter runs when the content gains focus,
// and the ListPanels handlers behind it raise the panel.
bool TListPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update(); // the active look follows the focus
    if (watched == m_content && event->type() == QEvent::FocusIn && OnEnter)
        OnEnter(this);
    return QGroupBox::eventFilter(watched, event);
}

// The focus is read from the content, not from the panel, because the content is the widget that
// takes the keys.
bool TListPanel::isActivePanel() const
{
    return m_content && m_content->hasFocus();
}

void TListPanel::resizeEvent(QResizeEvent *event)
{
    QGroupBox::resizeEvent(event);
    if (m_content)
        m_content->setGeometry(clientArea());
}

// Draws the panel completely without the group box's own painting. Both colours are resolved from
// their identifiers at each paint, with navy and white as fallbacks when an identifier gives no
// valid colour.
void TListPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QColor back = desktop::colorFromIdentifier(property("panelColor"), palette());
    if (!back.isValid())
        back = navy;
    p.fillRect(rect(), back);
    const QFontMetrics fm(font());
    // The top line of the frame runs through the middle of the caption. A font height of 13 gives
    // 6, and the caption, drawn later from y 0, covers its stretch of that line.
    const int middle = fm.height() / 2;
    QColor ink = desktop::colorFromIdentifier(property("fontColor"), palette());
    if (!ink.isValid())
        ink = Qt::white;
    const bool active = isActivePanel();
    if (active) {
        // The panel the keys go to: a frame and caption in its text colour, so that it
        // stands out from the others without a colour of its own.
        p.setPen(QPen(ink, 2));
        // The pen is two pixels wide and straddles the line, so the rectangle starts one pixel in
        // to keep the whole frame inside the widget.
        p.drawRect(QRect(1, middle + 1, width() - 2, height() - middle - 2));
    } else {
        // An etched frame around the box, broken by the caption.
        p.setPen(back.darker(200));
        p.drawRect(QRect(0, middle, width() - 2, height() - middle - 2));
        p.setPen(back.lighter(250));
        // The light rectangle lies one pixel right of and below the dark one, which gives the
        // etched look; both are two pixels smaller than the area so that the shifted one still
        // fits.
        p.drawRect(QRect(1, middle + 1, width() - 2, height() - middle - 2));
    }
    if (!title().isEmpty()) {
        const QRect text(8, 0, fm.horizontalAdvance(title()) + 4, fm.height());
        // The background is filled before the text to interrupt the frame line. An active panel
        // swaps the two colours, so its caption appears inverted.
        p.fillRect(text, active ? ink : back);
        p.setPen(active ? back : ink);
        p.setFont(font());
        p.drawText(text, Qt::AlignCenter, title());
    }
}

void TListPanel::mousePressEvent(QMouseEvent *event)
{
    // Accepting keeps the event from travelling on to the wallpaper underneath. The position
    // handed over is relative to the panel, which the arithmetic in ClientListMouseMove relies on.
    event->accept();
    const QPoint at = event->position().toPoint();
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), at.x(), at.y());
}

void TListPanel::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    if (OnMouseMove)
        OnMouseMove(this, event->modifiers(), at.x(), at.y());
}

void TListPanel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    if (OnMouseUp)
        OnMouseUp(this, event->button(), event->modifiers(), at.x(), at.y());
}

void TListPanel::contextMenuEvent(QContextMenuEvent *event)
{
    event->accept();
    if (QMenu *menu = PopupMenu.data()) {
        // One menu serves several panels and grids, so the component it was opened on has to be
        // recorded before the menu appears.
        desktop::setPopupComponent(menu, this);
        menu->popup(event->globalPos());
    }
}

// -- TRichEdit ---------------------------------------------------------------------------

TRichEdit::TRichEdit(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
    setTabChangesFocus(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFont(arial(13));
    setProperty("fontColor", QStringLiteral("clBlack"));
    // Text and base are fixed to black on white, so the note does not take on the colours of the
    // desktop theme.
    QPalette pal = palette();
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
    // Equals clientArea of a panel of the design size, and is also the rectangle the property
    // table is built with; the two should change together.
    setGeometry(2, 16, 309, 151);
}

const platform::PropertyTable &TRichEdit::publishedProperties() const
{
    using platform::ValueKind;
    // Built once on first use and shared by all editors. That works because the accessors reach
    // the editor through their argument and capture no particular one.
    static const platform::PropertyTable table = [] {
        platform::PropertyTable t = platform::controlProperties(QRect(2, 16, 309, 151));
        platform::addFontProperties(t, QStringLiteral("Arial"), -13);
        t.add({"Lines.Strings", ValueKind::Strings, QStringList(), QStringList(),
               [](const QObject &o) { return QVariant(editOf(o).Lines()); },
               [](QObject &o, const QVariant &v) { editOf(o).setLines(v.toStringList()); }});
        t.add(popupMenuProperty([](const QObject &o) { return editOf(o).PopupMenu.data(); }));
        // Only the vertical bar is represented, so the mapping narrows: "ssBoth" turns the bar on
        // and reads back as "ssVertical", while "ssHorizontal" leaves it to appear as needed and
        // reads back as "ssNone".
        t.add({"ScrollBars", ValueKind::Identifier, QStringLiteral("ssVertical"),
               QStringLiteral("ssNone"),
               [](const QObject &o) {
                   return QVariant(editOf(o).verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn
                                       ? QStringLiteral("ssVertical")
                                       : QStringLiteral("ssNone"));
               },
               [](QObject &o, const QVariant &v) {
                   const bool vertical = v.toString() == QLatin1String("ssVertical") ||
                                         v.toString() == QLatin1String("ssBoth");
                   editOf(o).setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn
                                                                 : Qt::ScrollBarAsNeeded);
               }});
        // The inverse of Qt's setting: wanting tabs means that the Tab key does not move the
        // focus.
        t.add({"WantTabs", ValueKind::Boolean, true, false,
               [](const QObject &o) { return QVariant(!editOf(o).tabChangesFocus()); },
               [](QObject &o, const QVariant &v) { editOf(o).setTabChangesFocus(!v.toBool()); }});
        return t;
    }();
    return table;
}

QStringList TRichEdit::Lines() const
{
    const QString text = toPlainText();
    // Splitting an empty text would yield one empty line, so it is treated separately and gives no
    // lines. Otherwise empty lines count: "a" followed by a line break gives two entries, the
    // second empty.
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void TRichEdit::setLines(const QStringList &lines)
{
    // Replaces the whole content with plain text, so any character formatting the editor held is
    // gone. Joining is the inverse of the split in Lines.
    setPlainText(lines.join(QLatin1Char('\n')));
}

void TRichEdit::mousePressEvent(QMouseEvent *event)
{
    // The editor handles the press first, so the text cursor is already placed when the callback
    // starts a drag.
    QTextEdit::mousePressEvent(event);
    if (!OnMouseDown)
        return;
    const QPoint at = event->position().toPoint();
    OnMouseDown(this, event->button(), event->modifiers(), at.x(), at.y());
    if (event->button() == Qt::LeftButton) {
        // A drag loop swallows the release; without it the editor would go on selecting.
        QMouseEvent release(QEvent::MouseButtonRelease, event->position(), event->globalPosition(),
                            Qt::LeftButton, Qt::NoButton, event->modifiers());
        QTextEdit::mouseReleaseEvent(&release);
    }
}

void TRichEdit::contextMenuEvent(QContextMenuEvent *event)
{
    // The base class is not called, so the editor's standard menu does not appear, not even when
    // no PopupMenu is set.
    event->accept();
    if (QMenu *menu = PopupMenu.data()) {
        desktop::setPopupComponent(menu, this);
        menu->popup(event->globalPos());
    }
}

// -- ListPanels --------------------------------------------------------------------------

namespace desktop {

// The steps depend on each other: the panels come first because each grid is placed into one, and
// the widgets are collected and captioned only once they all exist. The created widgets belong to
// the wallpaper, directly or through their panel, not to this object.
ListPanels::ListPanels(QWidget *wallpaper, QMenu *DBGridPopupMenu, QMenu *ThingsToDoPopup,
                       QObject *parent)
    : QObject(parent), m_wallpaper(wallpaper)
{
    // Addresses of the members, in panel number order, so that one loop can fill them. The order
    // has to match panelDesigns.
    TListPanel **panels[] = {&ClientList, &SupplierList, &AccountsList, &EmployeeList,
                             &ThingsToDoList};
    for (int i = 0; i < 5; ++i) {
        const PanelDesign &d = panelDesigns[i];
        auto *p = new TListPanel(wallpaper, QLatin1String(d.name), QRect(d.at, panelSize));
        p->PopupMenu = i < 4 ? DBGridPopupMenu : ThingsToDoPopup;
        p->OnMouseDown = [this](QObject *s, Qt::MouseButton b, Qt::KeyboardModifiers m, int x,
                                int y) { ClientListMouseDown(s, b, m, x, y); };
        p->OnMouseMove = [this](QObject *s, Qt::KeyboardModifiers m, int x, int y) {
            ClientListMouseMove(s, m, x, y);
        };
        p->OnMouseUp = [this](QObject *s, Qt::MouseButton b, Qt::KeyboardModifiers m, int x,
                              int y) { ClientListMouseUp(s, b, m, x, y); };
        *panels[i] = p;
    }
    ClientList->OnEnter = [this](QObject *s) { DBGrid1Enter(s); };
    SupplierList->OnEnter = [this](QObject *s) { DBGrid2Enter(s); };
    AccountsList->OnEnter = [this](QObject *s) { DBGrid3Enter(s); };
    EmployeeList->OnEnter = [this](QObject *s) { DBGrid4Enter(s); };
    ThingsToDoList->OnEnter = [this](QObject *s) { ThingsToDoListEnter(s); };

    TBrevantDBGrid **grids[] = {&DBGrid1, &DBGrid2, &DBGrid3, &DBGrid4};
    using MouseHandler =
        void (ListPanels::*)(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int);
    const MouseHandler drags[] = {&ListPanels::DBGrid1MouseDown, &ListPanels::DBGrid2MouseDown,
                                  &ListPanels::DBGrid3MouseDown, &ListPanels::DBGrid4MouseDown};
    for (int i = 0; i < 4; ++i) {
        auto *g = new TBrevantDBGrid;
        g->setObjectName(QStringLiteral("DBGrid%1").arg(i + 1));
        QList<TColumn> columns;
        for (const GridDesign &d : gridDesign(i)) {
            TColumn c;
            c.FieldName = d.field;
            c.TitleCaption = platform::tr2(context, d.english);
            c.Width = d.width;
            columns.append(c);
        }
        g->setColumns(columns);
        g->PopupMenu = DBGridPopupMenu;
        const MouseHandler handler = drags[i];
        g->OnMouseDown = [this, handler](QObject *s, Qt::MouseButton b, Qt::KeyboardModifiers m,
                                         int x, int y) { (this->*handler)(s, b, m, x, y); };
        // The callback gets the key by reference. Ctrl+C is handled here and set to 0 to mark it
        // as used up; other keys go to gridKeyDown, which is tested at each press and so may be
        // assigned after construction.
        g->OnKeyDown = [this, g](QObject *s, int &key, Qt::KeyboardModifiers m) {
            if (key == Qt::Key_C && m.testFlag(Qt::ControlModifier)) {
                copyRow(g);
                key = 0;
                return;
            }
            if (gridKeyDown)
                gridKeyDown(s, key);
        };
        // Mouse events of a scroll area arrive at its viewport, so a filter on the grid itself
        // would miss the double click.
        g->viewport()->installEventFilter(new RowDoubleClick(g, [this, g] {
            if (gridKeyDown)
                gridKeyDown(g, Qt::Key_Insert);
        }));
        // The grid was created without a parent; from here on the panel owns it.
        panel(i)->setContent(g);
        *grids[i] = g;
    }

    RichEdit1 = new TRichEdit;
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->PopupMenu = ThingsToDoPopup;
    RichEdit1->OnMouseDown = [this](QObject *s, Qt::MouseButton b, Qt::KeyboardModifiers m, int x,
                                    int y) { RichEdit1MouseDown(s, b, m, x, y); };
    ThingsToDoList->setContent(RichEdit1);

    olelines = new QPlainTextEdit(wallpaper);
    olelines->setObjectName(QStringLiteral("olelines"));
    olelines->setGeometry(392, 272, 185, 89);
    olelines->setPlainText(QStringLiteral("olelines"));
    olelines->setEnabled(false);
    // Never shown to the user: it is a holder for the text of the last single-row drag, filled by
    // dragRows.
    olelines->hide();

    // Has to follow the creation of all widgets, since components returns the member pointers as
    // they stand.
    for (QObject *o : components())
        m_widgets.append(static_cast<QWidget *>(o));
    // Activation reaches every widget of the window, the wallpaper included.
    wallpaper->installEventFilter(this);
    retranslate();
    connect(&platform::Localisation::instance(), &platform::Localisation::languageChanged, this,
            &ListPanels::retranslate);
}

ListPanels::~ListPanels()
{
    // The widgets belong to the wallpaper and may outlive this object: their handlers must
    // not call into it any more.
    for (const QPointer<QWidget> &w : std::as_const(m_widgets)) {
        // The list holds guarded pointers. A widget that was destroyed earlier reads as null,
        // fails all three casts and is skipped.
        if (auto *p = qobject_cast<TListPanel *>(w.data())) {
            p->OnMouseDown = nullptr;
            p->OnMouseMove = nullptr;
            p->OnMouseUp = nullptr;
            p->OnEnter = nullptr;
        } else if (auto *g = qobject_cast<TBrevantDBGrid *>(w.data())) {
            g->OnMouseDown = nullptr;
            g->OnKeyDown = nullptr;
        } else if (auto *e = qobject_cast<TRichEdit *>(w.data())) {
            e->OnMouseDown = nullptr;
        }
    }
}

void ListPanels::bindDataModules(TAr_DataModule *ar, TAp_DataModule *ap, TGl_DataModule *gl,
                                 TEmp_DataModule *emp)
{
    // The modules are borrowed and must outlive their use here or be replaced by another call. A
    // null module detaches its grid and makes tableOf return null, so that list refuses to open.
    m_ar = ar;
    m_ap = ap;
    m_gl = gl;
    m_emp = emp;
    DBGrid1->setDataSource(ar ? &ar->Ar_DataSource : nullptr,
                           QStringLiteral("Ar_DataModule.Ar_DataSource"));
    DBGrid2->setDataSource(ap ? &ap->Ap_DataSource : nullptr,
                           QStringLiteral("Ap_DataModule.Ap_DataSource"));
    DBGrid3->setDataSource(gl ? &gl->Gl_DataSource : nullptr,
                           QStringLiteral("Gl_DataModule.Gl_DataSource"));
    DBGrid4->setDataSource(emp ? &emp->Emp_DataSource : nullptr,
                           QStringLiteral("Emp_DataModule.Emp_DataSource"));
}

QList<QObject *> ListPanels::components() const
{
    return {ClientList, SupplierList, AccountsList, EmployeeList, ThingsToDoList, DBGrid1,
            DBGrid2,    DBGrid3,      DBGrid4,      RichEdit1,    olelines};
}

TListPanel *ListPanels::panel(int number) const
{
    // Maps panel numbers 0 to 4 to the widgets and gives null for any other number;
    // restoreStacking relies on that to skip unknown numbers.
    const TListPanel *const all[] = {ClientList, SupplierList, AccountsList, EmployeeList,
                                     ThingsToDoList};
    return number >= 0 && number < 5 ? const_cast<TListPanel *>(all[number]) : nullptr;
}

TBrevantDBGrid *ListPanels::grid(int number) const
{
    const TBrevantDBGrid *const all[] = {DBGrid1, DBGrid2, DBGrid3, DBGrid4};
    return number >= 0 && number < 4 ? const_cast<TBrevantDBGrid *>(all[number]) : nullptr;
}

QWidget *ListPanels::findByName(const QString &name) const
{
    for (QObject *o : components())
        if (o->objectName() == name)
            return static_cast<QWidget *>(o);
    return nullptr;
}

platform::Table *ListPanels::tableOf(const QWidget *panelOrGrid) const
{
    // Accepts a list's panel or its grid, so callers can pass whichever they hold. The note, a
    // null argument and a list without a bound module all give null, which callers treat as having
    // no table.
    const auto is = [panelOrGrid](const TListPanel *p, const TBrevantDBGrid *g) {
        return panelOrGrid && (panelOrGrid == p || panelOrGrid == g);
    };
    if (is(ClientList, DBGrid1))
        return m_ar ? &m_ar->Ar_Table : nullptr;
    if (is(SupplierList, DBGrid2))
        return m_ap ? &m_ap->Ap_Table : nullptr;
    if (is(AccountsList, DBGrid3))
        return m_gl ? &m_gl->Gl_Table : nullptr;
    if (is(EmployeeList, DBGrid4))
        return m_emp ? &m_emp->Emp_Table : nullptr;
    return nullptr;
}

QList<int> ListPanels::stackingOrder() const
{
    // Qt keeps sibling widgets in the children list from bottom to top, and raising one moves it
    // to the end. Walking the list therefore gives the panel numbers in stacking order, in the
    // form restoreStacking takes.
    QList<int> order;
    for (QObject *o : m_wallpaper->children())
        for (int i = 0; i < 5; ++i)
            if (o == panel(i))
                order << i;
    return order;
}

void ListPanels::restoreStacking(const QList<int> &bottomToTop)
{
    QList<int> done;
    for (int number : bottomToTop) {
        // Unknown numbers and repeats are passed over, so the first mention counts: 1, 2, 1 raises
        // panel 1 and then 2, and 2 ends on top. Panels that are not mentioned stay below the
        // raised ones.
        if (!panel(number) || done.contains(number))
            continue;
        panel(number)->raise();
        done << number;
    }
}

// -- opening and closing -----------------------------------------------------------------

void ListPanels::toggleList(TListPanel *panel, const char *gate)
{
    // Whole lines only: a code that merely contains the gate does not open the list.
    const QStringList codes = permittedCodes ? permittedCodes() : QStringList();
    // The check comes before the open or close decision, so without the code the call changes
    // nothing in either direction. Without a permittedCodes callback the list of codes is empty
    // and no gated list reacts.
    if (!codes.contains(QLatin1String(gate)))
        return;
    // isHidden reads the panel's own flag. Unlike isVisible it does not report a panel as closed
    // merely because the window around it is not shown.
    if (!panel->isHidden())
        closePanel(panel);
    else if (openList(panel))
        bringIn(panel);
}

void ListPanels::bringIn(TListPanel *panel)
{
    // What the user has just opened is what they mean to look at and work in.
    panel->raise();
    // Focusing the content also triggers the panel's event filter, which repaints it with the
    // active frame.
    if (QWidget *content = panel->content())
        content->setFocus(Qt::OtherFocusReason);
}

bool ListPanels::openList(TListPanel *panel)
{
    // Without a table, as for the note or an unbound module, the panel's state is left untouched
    // and the answer is false.
    platform::Table *table = tableOf(panel);
    if (!table)
        return false;
    // Tag follows what the user sees: a list whose table fails to open stays closed, and a
    // saved desktop does not try it again at every login.
    // The desktop shows with every open list at once: the grids count their tables after
    // that first paint rather than before it.
    if (TBrevantDBGrid *g = qobject_cast<TBrevantDBGrid *>(panel->content()))
        g->countAfterNextPaint();
    const bool opened = platform::guarded([table] { table->open(); });
    // Tag and visibility are set together from the same result, so a failed open also hides a
    // panel that was showing, as can happen through reopenTables.
    panel->setTag(opened ? 1 : 0);
    panel->setVisible(opened);
    if (opened)
        for (int i = 0; i < 4; ++i)
            if (panel == this->panel(i))
                keepStamp(i);
    return opened;
}

void ListPanels::keepStamp(int list)
{
    const platform::Table *table = tableOf(panel(list));
    // An inactive table gets an empty stamp, which refreshOpenLists never accepts as unchanged.
    m_stamps[list] = table && table->active() ? table->changeStamp() : QByteArray();
}

// Brings shown lists up to date while sparing those whose data did not change, since this runs at
// every activation of the window.
void ListPanels::refreshOpenLists()
{
    for (int i = 0; i < 4; ++i) {
        platform::Table *table = tableOf(panel(i));
        // Only a table in the Browse state is refreshed, so a record in the middle of another
        // operation is not disturbed.
        if (!table || panel(i)->isHidden() || table->state() != platform::Table::State::Browse)
            continue;
        const QByteArray stamp = table->changeStamp();
        // Two empty stamps would compare equal, so an empty one is excluded first: a table that
        // gives no stamp is refreshed every time.
        if (!stamp.isEmpty() && stamp == m_stamps[i])
            continue;
        platform::guarded([table] { table->refresh(); });
        // The stamp is taken again after the refresh so that the next activation compares with
        // what the grid now shows.
        keepStamp(i);
    }
}

bool ListPanels::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_wallpaper && event->type() == QEvent::WindowActivate)
        refreshOpenLists();
    return QObject::eventFilter(watched, event);
}

void ListPanels::closePanel(TListPanel *panel)
{
    // The tag is cleared and the panel hidden before the table closes, so the panel counts as
    // closed even if closing the table raises an error.
    panel->setTag(0);
    panel->hide();
    if (platform::Table *table = tableOf(panel))
        platform::guarded([table] { table->close(); });
}

// For panels that are still shown although their table has been closed. They go through openList,
// so a table that cannot be opened again closes its panel; stacking and focus are not touched.
void ListPanels::reopenTables()
{
    for (int i = 0; i < 4; ++i) {
        TListPanel *p = panel(i);
        platform::Table *table = tableOf(p);
        if (table && !p->isHidden() && !table->active())
            openList(p);
    }
}

void ListPanels::ClientBtnDblClick(QObject *)
{
    toggleList(ClientList, panelDesigns[0].gate);
}

void ListPanels::SupplierBtnDblClick(QObject *)
{
    toggleList(SupplierList, panelDesigns[1].gate);
}

void ListPanels::AccountsBtnDblClick(QObject *)
{
    toggleList(AccountsList, panelDesigns[2].gate);
}

void ListPanels::EmployeeBtnDblClick(QObject *)
{
    toggleList(EmployeeList, panelDesigns[3].gate);
}

void ListPanels::ToDoListBtnDblClick(QObject *)
{
    // The note has neither a gate nor a table, so this toggles the panel directly and keeps tag
    // and visibility in step by hand.
    const bool open = ThingsToDoList->isHidden();
    ThingsToDoList->setTag(open ? 1 : 0);
    ThingsToDoList->setVisible(open);
    if (open)
        bringIn(ThingsToDoList);
}

void ListPanels::TimerBtnDblClick(QObject *)
{
    if (showTimeClock)
        showTimeClock();
}

// Finds the double-click action for an icon by its exact, case-sensitive name. An unknown name
// gives an empty function, which the caller has to test. The returned function refers to this
// object and must not be called after its destruction.
TNotifyEvent ListPanels::builtInHandler(const QString &iconName)
{
    using Handler = void (ListPanels::*)(QObject *);
    const struct
    {
        const char *name;
        Handler handler;
    } handlers[] = {
        {"ClientBtn", &ListPanels::ClientBtnDblClick},
        {"TimerBtn", &ListPanels::TimerBtnDblClick},
        {"SupplierBtn", &ListPanels::SupplierBtnDblClick},
        {"AccountsBtn", &ListPanels::AccountsBtnDblClick},
        {"EmployeeBtn", &ListPanels::EmployeeBtnDblClick},
        {"ToDoListBtn", &ListPanels::ToDoListBtnDblClick},
    };
    for (const auto &h : handlers)
        if (iconName == QLatin1String(h.name))
            return [this, handler = h.handler](QObject *sender) { (this->*handler)(sender); };
    return {};
}

// -- focus and moving --------------------------------------------------------------------

void ListPanels::raisePanel(QObject *sender)
{
    if (auto *w = qobject_cast<QWidget *>(sender))
        w->raise();
}

void ListPanels::DBGrid1Enter(QObject *Sender)
{
    raisePanel(Sender);
}

void ListPanels::DBGrid2Enter(QObject *Sender)
{
    raisePanel(Sender);
}

void ListPanels::DBGrid3Enter(QObject *Sender)
{
    raisePanel(Sender);
}

void ListPanels::DBGrid4Enter(QObject *Sender)
{
    raisePanel(Sender);
}

void ListPanels::ThingsToDoListEnter(QObject *Sender)
{
    raisePanel(Sender);
}

void ListPanels::ClientListMouseDown(QObject *, Qt::MouseButton Button, Qt::KeyboardModifiers,
                                     int X, int Y)
{
    if (Button != Qt::LeftButton)
        return;
    // Remembers where inside the panel it was gripped. One set of values serves all panels, as
    // only one is dragged at a time.
    PanelDownX = X;
    PanelDownY = Y;
    PanelDragging = true;
}

void ListPanels::ClientListMouseMove(QObject *Sender, Qt::KeyboardModifiers, int X, int Y)
{
    auto *p = qobject_cast<QWidget *>(Sender);
    if (!PanelDragging || !p || !p->parentWidget())
        return;
    // X is relative to the panel, which moves along. Gripped at X 10 with the panel at 416, a
    // pointer at X 15 gives 421; after the move the pointer is at 10 again, so the grip point
    // never needs updating.
    const int left = p->x() + X - PanelDownX;
    const int top = p->y() + Y - PanelDownY;
    const QWidget *desk = p->parentWidget();
    // A step that would leave the desktop is refused whole, not clamped to the edge.
    if (left < 0 || left + p->width() > desk->width() || top < 0 ||
        top + p->height() > desk->height())
        return;
    p->move(left, top);
}

void ListPanels::ClientListMouseUp(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    // Any button's release ends the drag; later moves are ignored until the next left press.
    PanelDragging = false;
}

// -- drag-out ----------------------------------------------------------------------------

QList<std::pair<QString, bool>> ListPanels::dragColumns(const TBrevantDBGrid *grid) const
{
    // Each entry is a field name and whether its value goes out as an integer; only Glm_account
    // does. The order is the order of the values in the dropped text, so changing it changes what
    // the receiving program gets. An unknown grid gives no columns.
    QList<std::pair<QString, bool>> columns;
    const auto add = [&](const char *const *names, int count) {
        for (int i = 0; i < count; ++i)
            columns.append({QLatin1String(names[i]), false});
    };
    if (grid == DBGrid1) {
        add(clientValues, int(std::size(clientValues)));
    } else if (grid == DBGrid2) {
        add(supplierValues, int(std::size(supplierValues)));
    } else if (grid == DBGrid3) {
        columns.append({QStringLiteral("Glm_account"), true});
        columns.append({QStringLiteral("Glm_Description"), false});
        columns.append({QStringLiteral("Glm_type"), false});
    } else if (grid == DBGrid4) {
        add(employeeValues, int(std::size(employeeValues)));
    }
    return columns;
}

QStringList ListPanels::rowValues(const TBrevantDBGrid *grid) const
{
    // Reads the record the table stands on, so the wanted row must be current beforehand. Without
    // a table the list is empty.
    QStringList values;
    platform::Table *table = tableOf(grid);
    if (!table)
        return values;
    for (const auto &[name, asInteger] : dragColumns(grid)) {
        const platform::Field &field = table->fieldByName(name);
        values << (asInteger ? QString::number(field.asInteger()) : field.asString());
    }
    return values;
}

void ListPanels::dragRows(TBrevantDBGrid *grid, Qt::MouseButton button)
{
    // Other buttons do not start a drag, which leaves the right button to the context menu.
    if (button != Qt::LeftButton)
        return;
    platform::Table *table = tableOf(grid);
    if (!table || !table->active())
        return;
    platform::guarded([&] {
        // What an earlier drag left is dropped first. For a drag of every row both holders then
        // stay empty.
        m_lines.clear();
        olelines->clear();
        // Ctrl is read once: asked twice, a key pressed or let go in between would drag both
        // the row and the whole list, or nothing at all.
        const bool everyRow = platform::ctrlHeld(platform::dragOut().ctrlKeyState());
        if (!everyRow) {
            m_lines = rowValues(grid);
            olelines->setPlainText(m_lines.join(QLatin1Char('\n')));
            platform::dragOut().startTextDrag(grid, m_lines);
            return;
        }
        // Every row goes out as the one text a drop receives, written once by the engine and
        // let go after the drop: kept line by line, here and in olelines, a long list would
        // hold its memory several times over until the next drag.
        QList<platform::Table::TextColumn> columns;
        for (const auto &[name, asInteger] : dragColumns(grid))
            columns.append({&table->fieldByName(name), asInteger});
        {
            // The text lives in a block of its own, so its memory is released when the block ends
            // and before malloc_trim runs.
            const QString text = table->rowsText(columns, QStringView(u"\t"), QStringView(u"\r\n"));
            // Writing out all rows moves through the table; the grid is put on the first row
            // before the drag starts, not back on the row that was pressed.
            table->first();
            platform::dragOut().startDragOfText(grid, text);
        }
#ifdef __GLIBC__
        // With glibc, freed memory can stay with the process; this asks for it to be returned to
        // the system after a long list was written out.
        malloc_trim(0);
#endif
    });
}

void ListPanels::copyRow(TBrevantDBGrid *grid)
{
    platform::Table *table = tableOf(grid);
    if (!table || !table->active())
        return;
    // The clipboard text is formed from the same row values a drag of the single row uses, so a
    // change in dragColumns affects both.
    platform::guarded([&] { platform::dragOut().copyText(platform::dragText(rowValues(grid))); });
}

void ListPanels::DBGrid1MouseDown(QObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int,
                                  int)
{
    dragRows(DBGrid1, Button);
}

void ListPanels::DBGrid2MouseDown(QObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int,
                                  int)
{
    dragRows(DBGrid2, Button);
}

void ListPanels::DBGrid3MouseDown(QObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int,
                                  int)
{
    dragRows(DBGrid3, Button);
}

void ListPanels::DBGrid4MouseDown(QObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int,
                                  int)
{
    dragRows(DBGrid4, Button);
}

void ListPanels::RichEdit1MouseDown(QObject *, Qt::MouseButton Button, Qt::KeyboardModifiers, int,
                                    int)
{
    if (Button != Qt::LeftButton)
        return;
    // The note goes out as plain lines, without its formatting. RichEdit1 completes the press with
    // a release of its own once this returns.
    platform::guarded([this] { platform::dragOut().startTextDrag(RichEdit1, RichEdit1->Lines()); });
}

// -- language ----------------------------------------------------------------------------

void ListPanels::retranslate()
{
    using platform::Localisation;
    // Runs at the end of the constructor and again at each language change, so it has to work on
    // fresh widgets as well as on a restored desktop.
    const Localisation &l10n = Localisation::instance();
    for (int i = 0; i < 5; ++i) {
        TListPanel *p = panel(i);
        p->setTitle(platform::tr2(context, QLatin1String(panelDesigns[i].caption)));
        p->setAccessibleDescription(
            platform::tr2("Accessible", QStringLiteral("Escape returns to the desktop")));
    }
    // The grids take their panel's caption as they are asked; the note is named here.
    RichEdit1->setAccessibleName(ThingsToDoList->title());
    // What each part does with the mouse and the keys, as its tooltip.
    for (int i = 0; i < 5; ++i)
        panel(i)->setToolTip(platform::tr2(
            context, QStringLiteral("Drag the caption to move the panel; a right-click enlarges, "
                                    "reduces or prints the lists")));
    for (int g = 0; g < 4; ++g)
        grid(g)->setToolTip(platform::tr2(
            context, QStringLiteral("Drag a row into another program (with Ctrl, every row); "
                                    "Ctrl+C copies the row; a double click or Insert opens its "
                                    "maintenance")));
    RichEdit1->setToolTip(
        platform::tr2(context, QStringLiteral("A press drags the whole note into another program; "
                                              "a right-click enlarges, reduces or prints it")));
    // Design captions follow the language; a title restored from elsewhere is kept.
    for (int g = 0; g < 4; ++g) {
        // The design is looked up per column by field name, not by position, because a grid's
        // columns need not stand in design order. Columns without a design entry are left alone.
        const QList<GridDesign> design = gridDesign(g);
        TBrevantDBGrid *dbGrid = grid(g);
        for (int c = 0; c < int(dbGrid->Columns().size()); ++c) {
            const TColumn &column = dbGrid->Columns()[c];
            for (const GridDesign &d : design) {
                if (d.field.compare(column.FieldName, Qt::CaseInsensitive) != 0)
                    continue;
                // The caption may still be in the language shown before, so it is compared with
                // both. A column of Cli_tel titled "Telephone" is translated; one titled "Phone"
                // matches neither text and stays.
                const QString english = l10n.translate(context, d.english, Localisation::English);
                const QString french = l10n.translate(context, d.english, Localisation::French);
                if (column.TitleCaption == english || column.TitleCaption == french)
                    dbGrid->setColumnCaption(c, platform::tr2(context, d.english));
                break;
            }
        }
    }
}

} // namespace desktop
