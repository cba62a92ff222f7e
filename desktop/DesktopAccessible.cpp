/*
 * Presents desktop icons as buttons and list grids as tables to assistive technology, through a
 * factory that Qt asks for an interface per object. A grid numbers its children row by row with
 * the column titles as row -1, so a child's index is (row + 1) * columns + column; child,
 * indexOfChild and announceCurrentRow all depend on that formula. Cell interfaces are made on
 * first request, registered with QAccessible and deleted by their grid's interface. They hold only
 * a position and read text, place and state from the grid when asked. Change events pass through
 * one function that hands them to the sink if one is set, otherwise to Qt.
 */
#include "DesktopAccessible.h"

#include "BrevantDBGrid.h"
#include "TransBtn.h"

#include "platform/Localisation.h"

#include <QAccessibleWidget>
#include <QGroupBox>
#include <QHash>
#include <QPointer>
#include <QScrollBar>

namespace desktop {

namespace {

const char *const context = "Accessible";

QString plainCaption(const QString &caption)
{
    // "&&" is a shown ampersand; a single "&" marks the accelerator.
    QString out;
    // "&File && Co" becomes "File & Co". The inner ++i consumes the second ampersand of a pair so
    // that it is not taken for a marker in the next round; a lone one at the end is dropped.
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            if (i + 1 < caption.size() && caption[i + 1] == u'&')
                out += caption[++i];
            continue;
        }
        out += caption[i];
    }
    return out;
}

// Both actions run what the icon itself offers: press calls its double-click handler with the icon
// as sender, and show menu opens its popup menu.
class AccessibleIcon final : public QAccessibleWidget
{
public:
    explicit AccessibleIcon(TTransparentButton *icon) : QAccessibleWidget(icon, QAccessible::Button)
    {
    }
    TTransparentButton *icon() const { return static_cast<TTransparentButton *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            // A name set explicitly on the widget wins over the caption.
            return icon()->accessibleName().isEmpty() ? plainCaption(icon()->Caption())
                                                      : icon()->accessibleName();
        case QAccessible::Description:
            return platform::tr2(context, QStringLiteral("Desktop icon: Enter opens it, "
                                                         "Shift+F10 shows its menu"));
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QStringList actionNames() const override { return {pressAction(), showMenuAction()}; }
    void doAction(const QString &action) override
    {
        // Without a double-click handler a press does nothing, since the second test does not
        // match it either.
        if (action == pressAction() && icon()->OnDblClick)
            icon()->OnDblClick(icon());
        else if (action == showMenuAction())
            icon()->openPopupMenu();
    }
};

// A cell of what a list grid shows, or with row -1 the title of a column. Read live from
// the grid, so a cell stays right as the rows under it scroll.
class AccessibleGridCell final : public QAccessibleInterface, public QAccessibleTableCellInterface
{
public:
    AccessibleGridCell(TBrevantDBGrid *grid, int row, int column)
        : m_grid(grid), m_row(row), m_column(column)
    {
    }

    // The QPointer makes a cell invalid once its grid is destroyed. Row -1 passes the row test
    // even when no rows are shown, so titles stay valid in an empty list. A cell whose row is no
    // longer shown turns invalid and becomes valid again when the row returns.
    bool isValid() const override
    {
        return m_grid && m_column < int(m_grid->Columns().size()) &&
               m_row < int(m_grid->displayedRows().size());
    }
    // A cell has no QObject behind it, which is why AccessibleGrid has to register it and delete
    // it by id.
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_grid ? m_grid->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_grid.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override
    {
        return m_row < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        // A data cell is named by its value and described by its column title; a title cell has a
        // name only.
        const QString title = m_grid->Columns()[m_column].TitleCaption;
        if (m_row < 0)
            return t == QAccessible::Name ? title : QString();
        const QString value = m_grid->displayedRows()[m_row].value(m_column);
        if (t == QAccessible::Name)
            return value;
        if (t == QAccessible::Description)
            return title;
        return QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        // With a title height of 20 and a row height of 18, row 2 starts at 20 + 1 + 36 = 57 and
        // is 17 high, which leaves out the last pixel of the row.
        const int top = m_row < 0 ? 0 : m_grid->titleHeight() + 1 + m_row * m_grid->rowHeight();
        const QRect local(m_grid->columnLeft(m_column), top, m_grid->Columns()[m_column].Width,
                          m_row < 0 ? m_grid->titleHeight() : m_grid->rowHeight() - 1);
        // The rectangle is computed in viewport coordinates, but accessibility clients expect
        // screen coordinates.
        return QRect(m_grid->viewport()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        if (m_row >= 0) {
            s.selectable = true;
            s.focusable = true;
            s.selected = isSelected();
            // Only the first cell of the current row reports the focus, the same cell
            // announceCurrentRow names in its focus event; the two must agree.
            s.focused = s.selected && m_column == 0 && m_grid->hasFocus();
        }
        s.readOnly = true;
        return s;
    }
    // Qt finds the cell interface through this cast; without it tableCellInterface() would give
    // null and indexOfChild could not place the cell.
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        return t == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface *>(this)
                   : nullptr;
    }

    bool isSelected() const override { return m_row >= 0 && m_row == m_grid->activeRow(); }
    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    QPointer<TBrevantDBGrid> m_grid;
    int m_row;
    int m_column;
};

QList<QAccessibleInterface *> AccessibleGridCell::columnHeaderCells() const
{
    QAccessibleInterface *grid = parent();
    // The first children of the grid are its titles, so the column number is also the child index
    // of the title. A title cell itself gets an empty list.
    QAccessibleInterface *title = grid ? grid->child(m_column) : nullptr;
    return title && m_row >= 0 ? QList<QAccessibleInterface *>{title}
                               : QList<QAccessibleInterface *>();
}

// A list grid as a table of the rows it shows (it never reads the table through), the
// column titles as its first children; the current record is the selected row, and its
// first cell the focused one. Its value is the current record, "title: text" per column.
class AccessibleGrid final : public QAccessibleWidget, public QAccessibleTableInterface
{
public:
    explicit AccessibleGrid(TBrevantDBGrid *grid) : QAccessibleWidget(grid, QAccessible::Table) {}
    // The cells belong to QAccessible's registry and have no object whose destruction would remove
    // them, so they are released here by id.
    ~AccessibleGrid() override
    {
        for (QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
    }
    TBrevantDBGrid *grid() const { return static_cast<TBrevantDBGrid *>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        // The record the arrows are on, which is what a user moving through a list hears.
        if (t == QAccessible::Value)
            return grid()->currentRowText();
        // Named after its panel, whose caption a restored desktop may have changed.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            if (const auto *panel = qobject_cast<const QGroupBox *>(widget()->parentWidget()))
                return panel->title();
        // As with the name, a description set on the widget takes precedence over this general
        // hint.
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty())
            return platform::tr2(context,
                                 QStringLiteral("Insert runs the list's maintenance option; "
                                                "Escape returns to the desktop"));
        return QAccessibleWidget::text(t);
    }
    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The extra row is the titles: 3 columns and 10 shown rows make 33 children.
    int childCount() const override { return (rowCount() + 1) * columnCount(); }
    QAccessibleInterface *child(int index) const override
    {
        const int columns = columnCount();
        // The test for no columns has to come before the division below.
        if (index < 0 || columns == 0 || index >= childCount())
            return nullptr;
        // With 3 columns, index 7 gives 7 / 3 - 1 = row 1 and 7 % 3 = column 1, while indexes 0 to
        // 2 give row -1, the titles.
        return cell(index / columns - 1, index % columns);
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // A cell of another grid is refused here, since its row and column would otherwise yield a
        // plausible but wrong index.
        if (!child || child->parent() != this)
            return -1;
        const QAccessibleTableCellInterface *c =
            const_cast<QAccessibleInterface *>(child)->tableCellInterface();
        return c ? (c->rowIndex() + 1) * columnCount() + c->columnIndex() : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point arrives in screen coordinates, while the grid's columnAt and rowAt are asked
        // in those of the viewport.
        const QPoint at = grid()->viewport()->mapFromGlobal(QPoint(x, y));
        const int column = grid()->columnAt(at.x());
        if (column < 0)
            return nullptr;
        if (at.y() >= 0 && at.y() < grid()->titleHeight())
            return cell(-1, column);
        const int row = grid()->rowAt(at.y());
        return row >= 0 ? cell(row, column) : nullptr;
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }
    QAccessibleInterface *cellAt(int row, int column) const override
    {
        // Only data rows are accepted; titles are reached through child, childAt or
        // columnHeaderCells.
        if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
            return nullptr;
        return cell(row, column);
    }
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> cells;
        for (int row : selectedRows())
            for (int c = 0; c < columnCount(); ++c)
                cells << cell(row, c);
        return cells;
    }
    QString columnDescription(int column) const override
    {
        return column >= 0 && column < columnCount() ? grid()->Columns()[column].TitleCaption
                                                     : QString();
    }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return int(selectedRows().size()); }
    int columnCount() const override { return int(grid()->Columns().size()); }
    int rowCount() const override { return int(grid()->displayedRows().size()); }
    QList<int> selectedColumns() const override { return {}; }
    // The selection is not stored here: it is the grid's current row, so there is at most one, and
    // the counts and selected cells derive from this list.
    QList<int> selectedRows() const override
    {
        const int row = grid()->activeRow();
        return row >= 0 ? QList<int>{row} : QList<int>();
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return row >= 0 && row == grid()->activeRow(); }
    bool selectRow(int row) override
    {
        // Selecting a row is moving the current record there, as a click does.
        if (row < 0 || row >= rowCount() || grid()->activeRow() < 0)
            return false;
        // The move is relative: from active row 4 to row 1 it is moveBy(-3). That needs a starting
        // row, hence the refusal above when none is active.
        grid()->moveBy(row - grid()->activeRow());
        return true;
    }
    bool selectColumn(int) override { return false; }
    // The selection is the current record, so it can be moved with selectRow but not taken away.
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Nothing has to be dropped on a change, because cells are kept by position and read their
    // content live.
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    QAccessibleInterface *cell(int row, int column) const
    {
        // Adding 1 lets the title row use 0 in the upper half: row 2, column 5 gives
        // 0x0000000300000005. The casts to 32 bits keep the two halves from overlapping.
        const quint64 key = (quint64(quint32(row + 1)) << 32) | quint32(column);
        auto found = m_cells.constFind(key);
        if (found != m_cells.cend())
            return QAccessible::accessibleInterface(*found);
        // One interface per position is created and then reused, so repeated requests for a cell
        // return the same object and id.
        auto *iface = new AccessibleGridCell(grid(), row, column);
        m_cells.insert(key, QAccessible::registerAccessibleInterface(iface));
        return iface;
    }
    // Mutable because Qt's const queries create cells on demand. It holds ids and not pointers, as
    // the registry owns the interfaces.
    mutable QHash<quint64, QAccessible::Id> m_cells;
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Qt calls the factory with each class name up the inheritance chain, so a subclass also
    // arrives here under its base name. Null lets Qt go on looking.
    if (className == QLatin1String("TTransparentButton"))
        if (auto *icon = qobject_cast<TTransparentButton *>(object))
            return new AccessibleIcon(icon);
    if (className == QLatin1String("TBrevantDBGrid"))
        if (auto *grid = qobject_cast<TBrevantDBGrid *>(object))
            return new AccessibleGrid(grid);
    return nullptr;
}

// The reference gives access to a single shared sink, created on first use; setAccessibleEventSink
// assigns through it.
std::function<void(QAccessibleEvent *)> &eventSink()
{
    static std::function<void(QAccessibleEvent *)> sink;
    return sink;
}

// The events live on the caller's stack, so a sink must not keep the pointer after it returns.
void tell(QAccessibleEvent &event)
{
    if (eventSink())
        eventSink()(&event);
    else
        QAccessible::updateAccessibility(&event);
}

} // namespace

void setAccessibleEventSink(std::function<void(QAccessibleEvent *)> sink)
{
    eventSink() = std::move(sink);
}

void announceCurrentRow(TBrevantDBGrid *grid)
{
    // With neither a sink nor active assistive technology no event is built, which keeps record
    // moves cheap.
    if ((!eventSink() && !QAccessible::isActive()) || !grid)
        return;
    // The reset goes first, because the child index in the following events refers to the rows as
    // they are shown now. It is sent even when there is no current row.
    QAccessibleTableModelChangeEvent shown(grid, QAccessibleTableModelChangeEvent::ModelReset);
    tell(shown);
    const int row = grid->activeRow();
    if (row < 0 || grid->Columns().isEmpty())
        return;
    // This is the index of the row's first cell in AccessibleGrid::child: row 4 of a grid with 3
    // columns gives (4 + 1) * 3 = 15.
    const int current = (row + 1) * int(grid->Columns().size());
    QAccessibleEvent selected(grid, QAccessible::Selection);
    selected.setChild(current);
    tell(selected);
    if (grid->hasFocus()) {
        QAccessibleEvent focus(grid, QAccessible::Focus);
        focus.setChild(current);
        tell(focus);
    }
}

void installAccessibleFactory()
{
    // The initialiser of a local static runs once, so further calls do not install the factory
    // again.
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace desktop
