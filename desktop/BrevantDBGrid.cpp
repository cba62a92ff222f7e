/*
 * Shows a table through a buffer of the rows that fit the viewport, read by walking the table's
 * one cursor around the current record and back. Changes from the data source, moves and resizes
 * mark the buffer dirty, and the next paint or query refills it. m_recordIndex is the current
 * record's place in the table, m_activeRow its row on screen and m_wantedRow the row it should
 * take at the next fill. m_walking must be set around the grid's own cursor moves, and
 * m_syncingScroll around its own scroll bar changes, or they would come back as moves by someone
 * else.
 */
#include "BrevantDBGrid.h"

#include "DesktopAccessible.h"

#include "engine/Table.h"
#include "platform/Localisation.h"
#include "platform/Ui.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {

// The cast is unchecked: the property accessors below may be called only with a TBrevantDBGrid.
TBrevantDBGrid &grid(QObject &o)
{
    return static_cast<TBrevantDBGrid &>(o);
}
const TBrevantDBGrid &grid(const QObject &o)
{
    return static_cast<const TBrevantDBGrid &>(o);
}

// The grid's own cursor moves must not read as moves made by someone else.
struct WalkGuard
{
    // Puts back the value it found rather than false, so guards can be nested. paintEvent uses the
    // same guard for its own flag.
    explicit WalkGuard(bool &flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~WalkGuard() { m_flag = m_was; }
    bool &m_flag;
    bool m_was;
};

// Pixels on either side of a column's right edge that catch it for sizing: an edge at 100 is
// caught from 97 to 103.
const int sizingMargin = 3;

} // namespace

TBrevantDBGrid::TBrevantDBGrid(QWidget *parent) : QAbstractScrollArea(parent)
{
    setTag(1);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(11);
    setFont(f);
    setProperty("fontColor", QStringLiteral("clBlack"));
    setFocusPolicy(Qt::StrongFocus);
    desktop::installAccessibleFactory();
    setFrameShape(QFrame::Box);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Moves must arrive with no button held too, for the cursor to change over a column edge.
    viewport()->setMouseTracking(true);
    // A position is taken when the thumb is let go: each step of the way walks the cursor.
    verticalScrollBar()->setTracking(false);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TBrevantDBGrid::verticalScrolled);
    // The same rectangle is given to controlProperties in publishedProperties; keep the two equal.
    setGeometry(2, 16, 309, 151);
    connect(&platform::Localisation::instance(), &platform::Localisation::languageChanged, this,
            &TBrevantDBGrid::languageChanged);
}

void TBrevantDBGrid::languageChanged()
{
    // Calculated texts may be in the language (the account type): the current record keeps
    // what it computed on arrival until it is read again, the other rows when walked.
    platform::Table *t = table();
    // A record being edited or inserted is left alone; refreshing is for a table that is only
    // being browsed.
    if (!t || t->state() != platform::Table::State::Browse)
        return;
    // Without calculated fields no text depends on the language, so the table is not read again.
    const QList<platform::Field *> fields = t->fields();
    if (std::none_of(fields.begin(), fields.end(),
                     [](const platform::Field *f) { return f->isCalculated(); }))
        return;
    platform::guarded([t] { t->refresh(); });
    invalidate();
}

TBrevantDBGrid::~TBrevantDBGrid()
{
    // The listener's functions hold this grid's address, so they must be gone from the source
    // before the grid is.
    unlisten();
}

const platform::PropertyTable &TBrevantDBGrid::publishedProperties() const
{
    using platform::ValueKind;
    // Built once and shared by all grids, which is why the accessors receive the object and
    // capture nothing.
    static const platform::PropertyTable table = [] {
        platform::PropertyTable t = platform::controlProperties(QRect(2, 16, 309, 151));
        t.replace({"Tag", ValueKind::Integer, 1, 0, [](const QObject &o) { return grid(o).tag(); },
                   [](QObject &o, const QVariant &v) { grid(o).setTag(v.toInt()); }});
        t.add({"Columns", ValueKind::Collection, QVariant(), QVariant(),
               [](const QObject &o) { return QVariant::fromValue(grid(o).columnsValue()); },
               [](QObject &o, const QVariant &v) {
                   grid(o).setColumnsValue(v.value<platform::CollectionValue>());
               }});
        // References are written by name; a restore keeps the design source and menu.
        t.add({"DataSource", ValueKind::Identifier, QString(), QString(),
               [](const QObject &o) { return QVariant(grid(o).dataSourceName()); },
               [](QObject &, const QVariant &) {}});
        t.add({"FixedColor", ValueKind::Identifier, QStringLiteral("clTeal"),
               QStringLiteral("clBtnFace"),
               [](const QObject &o) {
                   // Teal is written under its identifier, any other colour as #rrggbb.
                   return QVariant(grid(o).FixedColor == QColor(0, 128, 128)
                                       ? QStringLiteral("clTeal")
                                       : grid(o).FixedColor.name());
               },
               [](QObject &o, const QVariant &v) {
                   // A value that gives no valid colour leaves the present one in place.
                   const QColor c = desktop::colorFromIdentifier(v, grid(o).palette());
                   if (c.isValid()) {
                       grid(o).FixedColor = c;
                       grid(o).viewport()->update();
                   }
               }});
        platform::addFontProperties(t, QStringLiteral("Arial"), -11);
        t.add({"PopupMenu", ValueKind::Identifier, QString(), QString(),
               [](const QObject &o) {
                   const QMenu *menu = grid(o).PopupMenu.data();
                   return QVariant(menu ? menu->objectName() : QString());
               },
               [](QObject &, const QVariant &) {}});
        return t;
    }();
    return table;
}

// -- data source -------------------------------------------------------------------------

void TBrevantDBGrid::setDataSource(platform::DataSource *source, const QString &name)
{
    // Must come before m_source changes: the listener has to be taken off the source it was added
    // to.
    unlisten();
    m_source = source;
    m_sourceName = name;
    listen();
    m_recordIndex = 0;
    m_wantedRow = 0;
    invalidate();
}

platform::Table *TBrevantDBGrid::table() const
{
    return m_source ? m_source->dataSet() : nullptr;
}

void TBrevantDBGrid::listen()
{
    if (!m_source)
        return;
    platform::DataSource::Listener l;
    l.activeChanged = [this] {
        m_recordIndex = 0;
        m_wantedRow = 0;
        m_atEnd = false;
        invalidate();
    };
    l.layoutChanged = [this] { recordMoved(); };
    // A null field stands for the whole record; a change to one field does not refill the buffer.
    l.recordChanged = [this](platform::Field *field) {
        if (!field)
            recordMoved();
    };
    m_listener = m_source->addListener(std::move(l));
}

void TBrevantDBGrid::unlisten()
{
    if (m_source && m_listener >= 0)
        m_source->removeListener(m_listener);
    // -1 means no listener is registered, so a second call has nothing to remove.
    m_listener = -1;
}

void TBrevantDBGrid::recordMoved()
{
    // Set during the grid's own walks, whose many small moves would otherwise each dirty the
    // buffer being filled.
    if (m_walking)
        return;
    // Someone else moved the cursor: only the two ends say where it is now. The buffer is
    // refilled when next shown, so a walk through the table costs nothing here.
    const platform::Table *t = table();
    if (t && t->active()) {
        if (t->bof()) {
            m_recordIndex = 0;
            m_wantedRow = 0;
            m_atEnd = false;
        } else if (t->eof()) {
            // The index of the last record is not known without a count, so only the fact is kept
            // and refill() works it out.
            m_atEnd = true;
            m_wantedRow = fullRowCount() - 1;
        }
    }
    invalidate();
}

// Marks the buffer stale without reading anything; several calls before the next paint cost one
// refill.
void TBrevantDBGrid::invalidate()
{
    m_dirty = true;
    viewport()->update();
}

// -- the screen buffer -------------------------------------------------------------------

QStringList TBrevantDBGrid::rowTexts() const
{
    // Reads the current record, so the table must be present and placed. A column whose field is
    // not found gives an empty text, which keeps the texts in step with the columns.
    platform::Table *t = table();
    QStringList texts;
    texts.reserve(m_columns.size());
    for (const TColumn &c : m_columns) {
        platform::Field *f = t->findField(c.FieldName);
        texts << (f ? f->asString() : QString());
    }
    return texts;
}

// Reads the visible page around the current record and leaves the cursor where it was. It is const
// because it runs on demand from const queries. It reads below the current record first, then
// above, and below again if the top of the table came too soon.
void TBrevantDBGrid::refill() const
{
    m_dirty = false;
    m_rows.clear();
    m_activeRow = -1;
    platform::Table *t = table();
    if (!t || !t->active() || t->isEmpty())
        return;
    // The count is needed at once here, as it gives the current index: 499 for a table of 500
    // records.
    if (m_atEnd) {
        m_recordCount = t->recordCount();
        m_recordIndex = qMax(0, m_recordCount - 1);
        m_atEnd = false;
    }
    const int full = fullRowCount();
    // One more row is read when a part of a line is left over. With 130 pixels under the titles
    // and rows of 17, full is 7, 11 pixels remain and size is 8.
    const int size = full + ((viewport()->height() - titleHeight()) % rowHeight() > 0 ? 1 : 0);
    // A wanted row outside the page is brought to its nearest edge, which is how the page scrolls
    // when a move leaves it.
    const int wanted = qBound(0, m_wantedRow, full - 1);
    WalkGuard guard(m_walking);
    QList<QStringList> after;
    bool atEnd = false;
    // Rows below the current one, as many as its wanted place leaves room for.
    auto walkDown = [&](int count) {
        // Counts the steps that must be undone. A second call first steps over the rows already
        // read. The next() that meets the end is not counted, since the cursor is expected to stay
        // on the last record then.
        int moved = 0;
        for (int i = 0; i < int(after.size()); ++i, ++moved)
            t->next();
        while (int(after.size()) < count) {
            t->next();
            if (t->eof()) {
                atEnd = true;
                break;
            }
            ++moved;
            after.append(rowTexts());
        }
        for (int i = 0; i < moved; ++i)
            t->prior();
    };
    const QStringList current = rowTexts();
    // With size 8 and wanted row 2 this asks for 5 rows below, leaving 2 to find above. If the
    // current record is the second of the table, wanted at row 4, it asks for 3, finds only 1
    // above, and the last walkDown extends the rows below to 6.
    walkDown(size - 1 - wanted);
    // Rows above fill the rest, so the end of the table ends a page, its last row wholly
    // shown rather than in the cut-off bottom line.
    QList<QStringList> before;
    const int page = atEnd ? full : size;
    while (int(before.size()) < page - 1 - int(after.size())) {
        t->prior();
        if (t->bof())
            break;
        // Rows come nearest first, so each goes in front to keep the table's order.
        before.prepend(rowTexts());
    }
    for (int i = 0; i < int(before.size()); ++i)
        t->next();
    // Near the top there are fewer rows above than wanted: more below then.
    if (!atEnd && int(before.size() + after.size()) + 1 < size)
        walkDown(size - 1 - int(before.size()));
    // The rows above, the current one and the rows below, in table order; the number of rows above
    // is therefore the active row.
    m_rows = before;
    m_rows.append(current);
    m_rows.append(after);
    m_activeRow = int(before.size());
    // The place really obtained becomes the wanted one, so a later refill does not shift the page.
    m_wantedRow = m_activeRow;
    // Counting can be put off only while painting. Another caller that fills the buffer gets the
    // true count at once.
    if (m_countDeferred && m_painting) {
        // Until the count is taken, the vertical bar has an empty range.
        m_recordCount = 0;
        if (!m_countScheduled) {
            m_countScheduled = true;
            // Runs when control returns to the event loop, after this paint; with the grid as
            // context it is dropped if the grid is destroyed first.
            QTimer::singleShot(0, this, [this] {
                m_countScheduled = false;
                const_cast<TBrevantDBGrid *>(this)->takeDeferredCount();
            });
        }
    } else {
        m_countDeferred = false;
        m_recordCount = t->recordCount();
    }
    const_cast<TBrevantDBGrid *>(this)->updateScrollBars();
}

void TBrevantDBGrid::countAfterNextPaint()
{
    // Only sets a flag: the next fill made by a paint honours it, while a move by the grid or a
    // fill outside painting clears it.
    m_countDeferred = true;
}

void TBrevantDBGrid::takeDeferredCount()
{
    // Cleared in the meantime by a move or by another fill, which sees to the count itself.
    if (!m_countDeferred)
        return;
    m_countDeferred = false;
    platform::Table *t = table();
    if (!t || !t->active() || m_dirty)
        return; // the next fill counts
    platform::guarded([&] { m_recordCount = t->recordCount(); });
    updateScrollBars();
}

// Fills the buffer if it is stale. The reference is to the buffer itself, so its contents change
// with the next fill.
const QList<QStringList> &TBrevantDBGrid::displayedRows() const
{
    if (m_dirty)
        refill();
    return m_rows;
}

// The row of the current record within displayedRows(), or -1 when the table is closed, empty or
// absent.
int TBrevantDBGrid::activeRow() const
{
    if (m_dirty)
        refill();
    return m_activeRow;
}

int TBrevantDBGrid::rowHeight() const
{
    // Four pixels more than the font's height, the dividing line included.
    return QFontMetrics(font()).height() + 4;
}

int TBrevantDBGrid::fullRowCount() const
{
    // At least 1 even in a viewport too low for a row, since refill() bounds the wanted row by
    // this number less one.
    return qMax(1, (viewport()->height() - titleHeight()) / rowHeight());
}

// Gives -1 above the first row and below the last one filled, so a click in the empty part of the
// grid moves nothing.
int TBrevantDBGrid::rowAt(int y) const
{
    if (y < titleHeight())
        return -1;
    const int row = (y - titleHeight()) / rowHeight();
    return row < int(displayedRows().size()) ? row : -1;
}

// A column takes its width plus one pixel for the dividing line. With widths 60 and 80 and the
// view scrolled by 20, the third column starts at -20 + 61 + 81 = 122.
int TBrevantDBGrid::columnLeft(int column) const
{
    int x = -horizontalScrollBar()->value();
    for (int i = 0; i < column && i < int(m_columns.size()); ++i)
        x += m_columns[i].Width + 1;
    return x;
}

int TBrevantDBGrid::columnAt(int x) const
{
    int left = -horizontalScrollBar()->value();
    for (int i = 0; i < int(m_columns.size()); ++i) {
        // The dividing line belongs to the column on its left; the next column starts just after
        // it.
        const int right = left + m_columns[i].Width + 1;
        if (x >= left && x < right)
            return i;
        left = right;
    }
    return -1;
}

int TBrevantDBGrid::totalWidth() const
{
    int w = 0;
    for (const TColumn &c : m_columns)
        w += c.Width + 1;
    return w;
}

// -- moving the current record -----------------------------------------------------------

int TBrevantDBGrid::moveBy(int delta)
{
    // Walks the cursor by up to delta records and returns the signed number really moved: -5 with
    // three records above gives -3, and 0 means nothing changed.
    platform::Table *t = table();
    if (!t || !t->active() || delta == 0)
        return 0;
    m_countDeferred = false; // the scroll bar follows the grid's own moves at once
    // The index and active row must describe the present record before the move is added to them.
    if (m_dirty)
        refill();
    int moved = 0;
    {
        WalkGuard guard(m_walking);
        while (moved != delta) {
            if (delta > 0) {
                t->next();
                if (t->eof())
                    break;
                ++moved;
            } else {
                t->prior();
                if (t->bof())
                    break;
                --moved;
            }
        }
    }
    m_recordIndex += moved;
    // This may lie outside the page: from row 6 of 7 a step down asks for row 7, which refill()
    // brings back to 6, so the page scrolls by one record.
    m_wantedRow = m_activeRow + moved;
    invalidate();
    return moved;
}

// Makes the record at `index` the current one while it keeps its row on the screen as far as the
// table allows. An index out of range goes to the nearest end.
void TBrevantDBGrid::goToRow(int index)
{
    platform::Table *t = table();
    if (!t || !t->active() || t->isEmpty())
        return;
    m_countDeferred = false;
    if (m_dirty)
        refill();
    const int last = qMax(0, t->recordCount() - 1);
    index = qBound(0, index, last);
    // Taken before the move, so that paging with the scroll bar does not shift the highlighted
    // row.
    const int keep = qMax(0, m_activeRow);
    {
        WalkGuard guard(m_walking);
        // The cheapest way there: from the current record, from the first or from the last,
        // and a place further than a few pages from all three by its offset in the order.
        const int fromHere = qAbs(index - m_recordIndex);
        const int near = 4 * fullRowCount();
        bool placed = false;
        // With 1000 records, 10 full rows and the cursor at 100, index 600 is 500 from here, 600
        // from the first and 399 from the last. All exceed 40, so it seeks 399 back from the last.
        // Index 130 is only 30 away and is reached by single steps.
        if (qMin(fromHere, qMin(index, last - index)) > near) {
            const bool fromLast = last - index < index;
            // When seek() gives false, the branches below go to the nearer end, or stay, and walk
            // the distance instead.
            placed = t->seek(fromLast ? last - index : index, fromLast);
            if (placed)
                m_recordIndex = index;
        }
        if (placed) {
            // Already there; the steps below have nothing left to do.
        } else if (index <= fromHere && index <= last - index) {
            t->first();
            m_recordIndex = 0;
        } else if (last - index < fromHere) {
            t->last();
            m_recordIndex = last;
        }
        // From the starting point chosen, at most one of these two loops runs. Each stops at the
        // table's end if there are fewer records than the index supposes, and m_recordIndex then
        // counts only steps made.
        while (m_recordIndex < index) {
            t->next();
            if (t->eof())
                break;
            ++m_recordIndex;
        }
        while (m_recordIndex > index) {
            t->prior();
            if (t->bof())
                break;
            --m_recordIndex;
        }
    }
    m_wantedRow = keep;
    invalidate();
}

void TBrevantDBGrid::updateScrollBars()
{
    // Changing the range or the value emits valueChanged, and verticalScrolled() would answer by
    // moving the cursor.
    m_syncingScroll = true;
    QScrollBar *v = verticalScrollBar();
    const int full = fullRowCount();
    v->setRange(0, qMax(0, m_recordCount - full));
    v->setPageStep(full);
    // The bar's value is the index of the top row: record 50 shown in row 3 gives 47. With 100
    // records and 7 full rows it ranges from 0 to 93.
    v->setValue(qMax(0, m_recordIndex - qMax(0, m_activeRow)));
    QScrollBar *h = horizontalScrollBar();
    h->setRange(0, qMax(0, totalWidth() - viewport()->width()));
    h->setPageStep(viewport()->width());
    h->setSingleStep(20);
    m_syncingScroll = false;
}

void TBrevantDBGrid::verticalScrolled(int value)
{
    if (m_syncingScroll)
        return;
    // The reverse of updateScrollBars(): value 47 with the active row at 3 makes record 50
    // current.
    goToRow(value + qMax(0, m_activeRow));
    announceCurrentRow();
}

void TBrevantDBGrid::scrollContentsBy(int, int)
{
    // Column positions are worked out from the bar's value at each paint, so a repaint is enough
    // and no pixels are shifted.
    viewport()->update();
}

// -- columns -----------------------------------------------------------------------------

void TBrevantDBGrid::setColumns(const QList<TColumn> &columns)
{
    // The buffered texts are in column order, so new columns call for a refill and not just a
    // repaint. The kept property value is dropped for the same reason.
    m_columns = columns;
    m_columnsValue.reset();
    invalidate();
    updateScrollBars();
}

void TBrevantDBGrid::setColumnWidth(int column, int width)
{
    if (column < 0 || column >= int(m_columns.size()))
        return;
    // A width dragged below nothing becomes 0. The texts do not depend on the width, so the buffer
    // stays as it is.
    m_columns[column].Width = qMax(0, width);
    m_columnsValue.reset();
    updateScrollBars();
    viewport()->update();
}

void TBrevantDBGrid::setColumnCaption(int column, const QString &caption)
{
    if (column < 0 || column >= int(m_columns.size()))
        return;
    m_columns[column].TitleCaption = caption;
    m_columnsValue.reset();
    viewport()->update();
}

void TBrevantDBGrid::moveColumn(int from, int to)
{
    // columnAt() gives -1 for a title dropped beyond the last column, and such a move is ignored.
    if (from < 0 || to < 0 || from >= int(m_columns.size()) || to >= int(m_columns.size()) ||
        from == to)
        return;
    m_columns.move(from, to);
    m_columnsValue.reset();
    invalidate();
}

platform::CollectionValue TBrevantDBGrid::columnsValue() const
{
    // Read at every check of the desktop for changes; kept until a column changes.
    if (m_columnsValue)
        return *m_columnsValue;
    platform::CollectionValue items;
    for (const TColumn &c : m_columns) {
        platform::PropertyValues item;
        item.append({QStringLiteral("FieldName"), c.FieldName});
        item.append({QStringLiteral("Title.Caption"), c.TitleCaption});
        // Charset and colour are stored as identifiers, not strings, and setColumnsValue() accepts
        // them in either form.
        item.append({QStringLiteral("Title.Font.Charset"),
                     QVariant::fromValue(platform::Identifier{c.TitleFontCharset})});
        item.append({QStringLiteral("Title.Font.Color"),
                     QVariant::fromValue(platform::Identifier{c.TitleFontColor})});
        item.append({QStringLiteral("Title.Font.Height"), c.TitleFontHeight});
        item.append({QStringLiteral("Title.Font.Name"), c.TitleFontName});
        item.append({QStringLiteral("Title.Font.Style"), c.TitleFontStyle});
        item.append({QStringLiteral("Width"), c.Width});
        items.append(item);
    }
    m_columnsValue = items;
    return items;
}

void TBrevantDBGrid::setColumnsValue(const platform::CollectionValue &value)
{
    // The new list replaces the old one whole. A property absent from an item keeps the default of
    // TColumn, and an unknown path is passed over.
    QList<TColumn> columns;
    for (const platform::PropertyValues &item : value) {
        TColumn c;
        for (const auto &entry : item) {
            const QString &path = entry.first;
            const QVariant &v = entry.second;
            const auto text = [&v] {
                return v.canConvert<platform::Identifier>() && v.typeId() != QMetaType::QString
                           ? v.value<platform::Identifier>().name
                           : v.toString();
            };
            if (path.compare(QLatin1String("FieldName"), Qt::CaseInsensitive) == 0)
                c.FieldName = v.toString();
            else if (path.compare(QLatin1String("Title.Caption"), Qt::CaseInsensitive) == 0)
                c.TitleCaption = v.toString();
            else if (path.compare(QLatin1String("Title.Font.Charset"), Qt::CaseInsensitive) == 0)
                c.TitleFontCharset = text();
            else if (path.compare(QLatin1String("Title.Font.Color"), Qt::CaseInsensitive) == 0)
                c.TitleFontColor = text();
            else if (path.compare(QLatin1String("Title.Font.Height"), Qt::CaseInsensitive) == 0)
                c.TitleFontHeight = v.toInt();
            else if (path.compare(QLatin1String("Title.Font.Name"), Qt::CaseInsensitive) == 0)
                c.TitleFontName = v.toString();
            else if (path.compare(QLatin1String("Title.Font.Style"), Qt::CaseInsensitive) == 0)
                c.TitleFontStyle = v.toStringList();
            else if (path.compare(QLatin1String("Width"), Qt::CaseInsensitive) == 0)
                c.Width = v.toInt();
        }
        columns.append(c);
    }
    setColumns(columns);
}

// -- painting ----------------------------------------------------------------------------

void TBrevantDBGrid::paintEvent(QPaintEvent *)
{
    // m_painting is set only while the rows are fetched; it is what lets refill() put off the
    // count. The guard ends before any drawing starts.
    const QList<QStringList> &rows = [this]() -> const QList<QStringList> & {
        WalkGuard painting(m_painting);
        return displayedRows();
    }();
    QPainter p(viewport());
    const QRect area = viewport()->rect();
    p.fillRect(area, palette().base());
    const int rh = rowHeight();
    const QColor lines(192, 192, 192);

    // Titles.
    for (int c = 0; c < int(m_columns.size()); ++c) {
        const TColumn &col = m_columns[c];
        const QRect cell(columnLeft(c), 0, col.Width, titleHeight());
        // Columns scrolled out of view to either side are not drawn.
        if (cell.right() < 0 || cell.left() > area.right())
            continue;
        p.fillRect(cell.adjusted(0, 0, 1, 1), FixedColor);
        QFont tf(col.TitleFontName);
        // The stored height may be negative: -11 gives 11 pixels. The minimum of 1 is there
        // because Qt refuses a pixel size of 0.
        tf.setPixelSize(qMax(1, qAbs(col.TitleFontHeight)));
        tf.setBold(col.TitleFontStyle.contains(QLatin1String("fsBold")));
        tf.setItalic(col.TitleFontStyle.contains(QLatin1String("fsItalic")));
        p.setFont(tf);
        QColor ink = desktop::colorFromIdentifier(col.TitleFontColor, palette());
        p.setPen(ink.isValid() ? ink : QColor(Qt::white));
        p.drawText(cell.adjusted(2, 0, -2, 0),
                   Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, col.TitleCaption);
        p.setPen(FixedColor.darker(160));
        p.drawLine(cell.right() + 1, 0, cell.right() + 1, titleHeight());
    }
    p.setPen(FixedColor.darker(160));
    p.drawLine(0, titleHeight(), area.right(), titleHeight());

    // Data rows; the current one selected whole.
    p.setFont(font());
    QColor ink = desktop::colorFromIdentifier(property("fontColor"), palette());
    if (!ink.isValid())
        ink = Qt::black;
    for (int r = 0; r < int(rows.size()); ++r) {
        // Rows start one pixel under the titles' lower line and follow each other at the row
        // height.
        const int top = titleHeight() + 1 + r * rh;
        if (top > area.bottom())
            break;
        const bool current = r == m_activeRow;
        if (current)
            p.fillRect(QRect(0, top,
                             qMin(area.width(), totalWidth() - horizontalScrollBar()->value()),
                             rh - 1),
                       palette().highlight());
        p.setPen(current ? palette().highlightedText().color() : ink);
        for (int c = 0; c < int(m_columns.size()); ++c) {
            const QRect cell(columnLeft(c), top, m_columns[c].Width, rh - 1);
            if (cell.right() < 0 || cell.left() > area.right())
                continue;
            p.drawText(cell.adjusted(2, 0, -2, 0),
                       Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, rows[r].value(c));
        }
        p.setPen(lines);
        p.drawLine(0, top + rh - 1, totalWidth() - horizontalScrollBar()->value(), top + rh - 1);
    }
    p.setPen(lines);
    // The vertical lines end with the last row shown, leaving the space below it empty.
    const int bottom = titleHeight() + 1 + int(rows.size()) * rh;
    for (int c = 0; c < int(m_columns.size()); ++c) {
        const int x = columnLeft(c) + m_columns[c].Width;
        p.drawLine(x, titleHeight() + 1, x, qMin(bottom, area.bottom()));
    }
}

void TBrevantDBGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The number of rows that fit depends on the height, so the page is read again.
    invalidate();
    updateScrollBars();
}

// -- mouse and keys ----------------------------------------------------------------------

int TBrevantDBGrid::sizingEdgeAt(const QPoint &at) const
{
    // Gives the column whose right edge is near the pointer, the leftmost if several are, or -1;
    // only the title strip counts.
    if (at.y() >= titleHeight())
        return -1;
    for (int c = 0; c < int(m_columns.size()); ++c) {
        const int edge = columnLeft(c) + m_columns[c].Width;
        if (qAbs(at.x() - edge) <= sizingMargin)
            return c;
    }
    return -1;
}

void TBrevantDBGrid::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    event->accept();
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (at.y() < titleHeight()) {
        // The titles size and move columns; they raise no mouse-down, or every attempt to
        // widen a column would start a drag of the current row instead.
        if (event->button() == Qt::LeftButton) {
            // Near an edge the press starts a sizing, elsewhere on a title a move. The two are
            // kept apart by -1 in the one not in use.
            m_sizing = sizingEdgeAt(at);
            if (m_sizing >= 0)
                m_sizingLeft = columnLeft(m_sizing);
            else
                m_moving = columnAt(at.x());
        }
        return;
    }
    const int row = rowAt(at.y());
    if (row >= 0 && row != m_activeRow) {
        // The clicked record becomes current before OnMouseDown is raised, so a handler that
        // starts a drag finds the right record.
        moveBy(row - m_activeRow);
        announceCurrentRow();
    }
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), at.x(), at.y());
}

void TBrevantDBGrid::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    if (m_sizing >= 0) {
        // The width follows the pointer from the column's left edge as it was at the press: left
        // 61 and pointer 150 give 89.
        setColumnWidth(m_sizing, at.x() - m_sizingLeft);
        return;
    }
    viewport()->setCursor(sizingEdgeAt(at) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void TBrevantDBGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // A title let go below the title strip cancels the move. Both states are then cleared whatever
    // the release did.
    if (m_moving >= 0 && at.y() < titleHeight())
        moveColumn(m_moving, columnAt(at.x()));
    m_sizing = -1;
    m_moving = -1;
}

void TBrevantDBGrid::wheelEvent(QWheelEvent *event)
{
    // A notch is 120 units, positive when the wheel turns away from the user, hence the minus: 240
    // moves two records up. Nothing is announced when the cursor was already at the end.
    const int notches = event->angleDelta().y() / 120;
    if (notches != 0 && moveBy(-notches) != 0)
        announceCurrentRow();
    event->accept();
}

void TBrevantDBGrid::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    // The handler runs before the grid acts on the key; a key of 0 moves nothing.
    if (OnKeyDown)
        OnKeyDown(this, key, event->modifiers());
    platform::Table *t = table();
    // Key_End asks the table for its count before goToRow() can check it, so the table must be
    // present and open.
    const bool usable = t && t->active();
    switch (key) {
    case 0:
        break;
    case Qt::Key_Down:
        moveBy(1);
        break;
    case Qt::Key_Up:
        moveBy(-1);
        break;
    case Qt::Key_PageDown:
        moveBy(fullRowCount());
        break;
    case Qt::Key_PageUp:
        moveBy(-fullRowCount());
        break;
    case Qt::Key_Home:
        if (usable)
            goToRow(0);
        break;
    case Qt::Key_End:
        if (usable)
            goToRow(t->recordCount() - 1);
        break;
    case Qt::Key_Left:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        break;
    case Qt::Key_Right:
        horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        break;
    default:
        // Other keys go to the base class and leave without an announcement, as the current row
        // has not changed here.
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    announceCurrentRow();
}

QString TBrevantDBGrid::currentRowText() const
{
    // activeRow() fills the buffer if needed, so the row and the texts read next belong to the
    // same page.
    const int row = activeRow();
    if (row < 0 || row >= int(displayedRows().size()))
        return QString();
    const QStringList &texts = displayedRows()[row];
    QStringList parts;
    // Gives text such as "Code: 12, Total: 40.00", in the order the columns are shown.
    for (int c = 0; c < int(m_columns.size()) && c < int(texts.size()); ++c)
        parts << m_columns[c].TitleCaption + QStringLiteral(": ") + texts[c];
    return parts.join(QStringLiteral(", "));
}

void TBrevantDBGrid::announceCurrentRow()
{
    desktop::announceCurrentRow(this);
}

void TBrevantDBGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // On gaining focus the current row is announced too, although the cursor has not moved.
    announceCurrentRow();
}

void TBrevantDBGrid::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = PopupMenu.data();
    if (!menu)
        return;
    // The menu is tied to this grid before it opens, so its actions can tell which component it
    // was opened on.
    desktop::setPopupComponent(menu, this);
    menu->popup(event->globalPos());
    event->accept();
}
