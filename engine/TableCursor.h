#pragma once

#include <QList>
#include <QVariant>

// The cursor of a table walks its rows in the order (index fields..., row key). Any position in
// that order can be left and found again from the row's key alone: the rows after (or
// before) a key are a short chain of segments, each of them one range of the index:
// "leading key fields equal, next field beyond the bound". Rows with null key fields sort
// first; a segment never compares with null (which matches nothing in SQL), so no row is
// lost or repeated around nulls, and every segment is a plain index range for a SQL backend.

namespace platform::Internal {

struct Segment
{
    enum class Bound : quint8 {
        None,      // all rows with the equal prefix
        After,     // key[equal] > value
        NotNull,   // key[equal] IS NOT NULL (after a null key)
        Before,    // key[equal] < value
        IsNull,    // key[equal] IS NULL (before every value)
        RowAfter,  // whole key equal, row key > value
        RowFrom,   // whole key equal, row key >= value
        RowBefore, // whole key equal, row key < value
    };
    bool forward = true;
    int equal = 0; // leading key fields matched with IS
    Bound bound = Bound::None;
    QVariantList values; // the equal values, then the bound's value if it takes one

    // Identifies the SQL text of the segment (values aside).
    quint32 shape() const { return quint32(forward) | quint32(bound) << 1 | quint32(equal) << 8; }
};

using Chain = QList<Segment>;

// Where a row stands in cursor order.
struct RowPosition
{
    QVariant row; // the backend's row key
    QVariantList keys;
};

Chain wholeChain(bool forward);
// Rows after the position in cursor order (or from it, with inclusive).
Chain chainAfter(const RowPosition &position, bool inclusive);
// Rows before the position, nearest first.
Chain chainBefore(const RowPosition &position);
// Rows whose leading key fields equal prefix, then every row after them.
Chain chainFromPrefix(const QVariantList &prefix);

} // namespace platform::Internal
