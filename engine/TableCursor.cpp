/*
 * Turns a position in cursor order into the index ranges that a walk opens one after another, and
 * gives default answers for storage and cursor methods that a backend may leave as they are. Each
 * chain starts with the range nearest the position and then gives up one leading key field at a
 * time, so taking the segments in list order yields the rows in the direction of the walk.
 * Building a chain reads no storage.
 */
#include "TableCursor.h"

#include "FieldValue.h"
#include "TableBackend.h"

#include "platform/Error.h"

namespace platform::Internal {

namespace {

QVariantList leading(const QVariantList &keys, int count)
{
    return keys.mid(0, count);
}

Segment segment(bool forward, int equal, Segment::Bound bound, QVariantList values)
{
    Segment s;
    s.forward = forward;
    s.equal = equal;
    s.bound = bound;
    s.values = std::move(values);
    return s;
}

// The rows after keys[0..count) in order: for each field from the last, a greater value
// under the same leading fields.
void appendGreater(Chain &chain, const QVariantList &keys, int count)
{
    // The longest prefix comes first because its rows lie nearest. Keys (5, null) give "first is
    // 5, second not null", then "first > 5".
    for (int i = count - 1; i >= 0; --i) {
        QVariantList values = leading(keys, i);
        if (keys[i].isValid()) {
            values.append(keys[i]);
            chain.append(segment(true, i, Segment::Bound::After, std::move(values)));
        } else {
            chain.append(segment(true, i, Segment::Bound::NotNull, std::move(values)));
        }
    }
}

} // namespace

Chain wholeChain(bool forward)
{
    return {segment(forward, 0, Segment::Bound::None, {})};
}

Chain chainAfter(const RowPosition &position, bool inclusive)
{
    // The row key goes last in values, as the bound's value. Keys (5, 7) with row 12 give: 5, 7
    // and row > 12; 5 and second > 7; first > 5.
    const int count = int(position.keys.size());
    QVariantList values = position.keys;
    values.append(position.row);
    Chain chain{segment(true, count, inclusive ? Segment::Bound::RowFrom : Segment::Bound::RowAfter,
                        std::move(values))};
    appendGreater(chain, position.keys, count);
    return chain;
}

Chain chainBefore(const RowPosition &position)
{
    const int count = int(position.keys.size());
    QVariantList values = position.keys;
    values.append(position.row);
    Chain chain{segment(false, count, Segment::Bound::RowBefore, std::move(values))};
    // Walking backwards, nulls come after all smaller values of the same field, so each field adds
    // Before and then IsNull. Keys (5, 7) give 5 with second < 7, 5 with second null, first < 5,
    // first null.
    for (int i = count - 1; i >= 0; --i) {
        // Nothing sorts before a null key field.
        if (!position.keys[i].isValid())
            continue;
        QVariantList values = leading(position.keys, i);
        QVariantList smaller = values;
        smaller.append(position.keys[i]);
        chain.append(segment(false, i, Segment::Bound::Before, std::move(smaller)));
        chain.append(segment(false, i, Segment::Bound::IsNull, std::move(values)));
    }
    return chain;
}

Chain chainFromPrefix(const QVariantList &prefix)
{
    const int count = int(prefix.size());
    // An empty prefix leaves this one unbounded segment, which is the whole table.
    Chain chain{segment(true, count, Segment::Bound::None, prefix)};
    appendGreater(chain, prefix, count);
    return chain;
}

// The plain ways, for a backend that has nothing better.

QString RowCursor::text(int index) const
{
    return valueAsString(column(index));
}

double RowCursor::number(int index) const
{
    return valueAsFloat(column(index));
}

void RowCursor::appendText(int index, QString &text) const
{
    text += valueAsString(column(index));
}

QByteArray StoredTable::changeStamp()
{
    return {};
}

// With no estimate, estimatedRecordCount falls back to the exact count.
std::optional<int> StoredTable::estimatedCount(const QVariantList &)
{
    return std::nullopt;
}

void StoredTable::addColumn(const QString &table, const FieldDef &field)
{
    throw EngineError(
        engineText("The storage of table %1 cannot add the field %2.").arg(table, field.name));
}

QString StoredTable::lockHolder(const RowKey &)
{
    return {};
}

std::optional<RowKey> StoredTable::rowAt(const QVariantList &filter, bool forward, int offset)
{
    if (offset < 0)
        return std::nullopt;
    const std::unique_ptr<RowCursor> rows = cursor(wholeChain(forward).first(), filter, {});
    // The offset counts from zero: offset 2 calls next three times, and running out of rows
    // earlier gives no key.
    for (int i = 0; i <= offset; ++i) {
        if (!rows->next())
            return std::nullopt;
    }
    return rows->key();
}

} // namespace platform::Internal
