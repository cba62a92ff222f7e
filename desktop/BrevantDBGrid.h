#pragma once

#include "desktop/ControlSupport.h"
#include "platform/Component.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QMenu;

namespace platform {
class DataSource;
class Table;
} // namespace platform

// A key-down handler may clear Key to stop the grid from acting on it.
using TKeyEvent = std::function<void(QObject *Sender, int &Key, Qt::KeyboardModifiers Shift)>;

// One column of a grid: the field it shows and its title.
struct TColumn
{
    QString FieldName;
    QString TitleCaption;
    int Width = 64;
    QString TitleFontName = QStringLiteral("Arial");
    int TitleFontHeight = -11;
    QString TitleFontColor = QStringLiteral("clWhite");
    QStringList TitleFontStyle;
    QString TitleFontCharset = QStringLiteral("DEFAULT_CHARSET");

    bool operator==(const TColumn &other) const = default;
};

// A read-only data grid over a table that shows only the rows on screen: it steps the
// table's cursor around the current record to fill them and never reads the table through.
// A press on a data row makes that row the current record, then raises OnMouseDown, which
// is where the desktop starts its drag-out.
class TBrevantDBGrid final : public QAbstractScrollArea, public platform::Component
{
    Q_OBJECT
public:
    explicit TBrevantDBGrid(QWidget *parent = nullptr);
    ~TBrevantDBGrid() override;

    QString className() const override { return QStringLiteral("TBrevantDBGrid"); }
    const platform::PropertyTable &publishedProperties() const override;

    // `name` is how streams refer to it ("Ar_DataModule.Ar_DataSource").
    void setDataSource(platform::DataSource *source, const QString &name);
    platform::DataSource *DataSource() const { return m_source; }
    const QString &dataSourceName() const { return m_sourceName; }
    platform::Table *table() const;

    const QList<TColumn> &Columns() const { return m_columns; }
    void setColumns(const QList<TColumn> &columns);
    void setColumnWidth(int column, int width);
    void setColumnCaption(int column, const QString &caption);
    void moveColumn(int from, int to);
    // The Columns property as stored desktops carry it.
    platform::CollectionValue columnsValue() const;
    void setColumnsValue(const platform::CollectionValue &value);

    QColor FixedColor = QColor(0, 128, 128); // teal

    // Not owned; the right-click menu, opened with this grid as its popup component.
    QPointer<QMenu> PopupMenu;

    TMouseEvent OnMouseDown;
    TKeyEvent OnKeyDown;

    // What is on screen: the rows from top to bottom, each the texts of the columns.
    int rowHeight() const;
    int titleHeight() const { return rowHeight(); }
    // Rows that fit wholly below the titles (at least 1).
    int fullRowCount() const;
    const QList<QStringList> &displayedRows() const;
    // The row of the current record among displayedRows(); -1 when none is shown.
    int activeRow() const;
    // The displayed row at viewport position y; -1 on the titles or below the last row.
    int rowAt(int y) const;
    // The column at viewport position x; -1 beyond the last.
    int columnAt(int x) const;
    int columnLeft(int column) const; // in viewport coordinates

    // The next fill a paint makes leaves counting the table for just after that paint, so
    // a list that opens shows its rows without waiting for a count of a large table; the
    // scroll bar has no range until the count comes. Whatever else needs the count (keys,
    // the grid's own moves, a fill asked for outside a paint) takes it at once.
    void countAfterNextPaint();

    // Moves the current record by `delta` rows (stops at either end); returns the rows moved.
    int moveBy(int delta);

    // The current record as a screen reader says it: "title: text" for each column.
    QString currentRowText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void languageChanged();
    // Tells assistive technology the current record changed.
    void announceCurrentRow();
    void listen();
    void unlisten();
    void recordMoved();
    void invalidate();
    void refill() const;
    QStringList rowTexts() const;
    void goToRow(int index);
    void updateScrollBars();
    void takeDeferredCount();
    void verticalScrolled(int value);
    int totalWidth() const;
    int sizingEdgeAt(const QPoint &at) const;

    platform::DataSource *m_source = nullptr;
    QString m_sourceName;
    int m_listener = -1;
    QList<TColumn> m_columns;
    mutable std::optional<platform::CollectionValue> m_columnsValue; // of m_columns

    // The screen buffer, filled on demand by stepping the cursor.
    mutable QList<QStringList> m_rows;
    mutable int m_activeRow = -1;
    mutable bool m_dirty = true;
    mutable bool m_walking = false;
    // Where the current record should stand on screen, and its place in the table as far as
    // the grid knows (the scroll bar's value; exact after the grid's own moves).
    mutable int m_wantedRow = 0;
    mutable int m_recordIndex = 0;
    mutable bool m_atEnd = false;
    mutable int m_recordCount = 0;
    mutable bool m_countDeferred = false;
    mutable bool m_countScheduled = false;
    bool m_painting = false;
    bool m_syncingScroll = false;

    int m_sizing = -1; // column whose right edge is being dragged
    int m_moving = -1; // column whose title is being dragged
    int m_sizingLeft = 0;
};
