/*
 * Moves a table through its rows and answers field reads, keeping its place either in an open
 * cursor (Live) or as a position with cached values (Parked). A move builds a chain of segments;
 * startChain opens it and stepChain goes on to the next segment when one runs out. Since a chain
 * can be rebuilt from a position, statements can be let go between calls. Cached values carry the
 * row generation they belong to, so arriving at a row outdates them without clearing. Moves such
 * as step, findKey and locate check the state, post a pending edit and settle a deferred first row
 * before searching.
 */
#include "TableImpl.h"

#include "FieldValue.h"
#include "platform/Error.h"

namespace platform {

void Table::Impl::failWith(const QString &text) const
{
    throw EngineError(text + tableLine(displayPath.isEmpty() ? q->m_tableName : displayPath));
}

void Table::Impl::requireActive() const
{
    if (q->m_state == State::Inactive)
        failWith(engineText("Cannot perform this operation on a closed table."));
}

void Table::Impl::requireInactive() const
{
    if (q->m_state != State::Inactive)
        failWith(engineText("Cannot perform this operation on an open table."));
}

void Table::Impl::requireWritable() const
{
    if (q->m_readOnly)
        failWith(engineText("Cannot modify a table opened read-only."));
}

void Table::Impl::setState(State state)
{
    if (q->m_state == state)
        return;
    q->m_state = state;
    // The loop runs over a copy, because a callback may change the list of sources.
    const QList<DataSource *> watching = links.sources;
    for (DataSource *source : watching) {
        if (source->onStateChange)
            source->onStateChange();
    }
}

std::unique_ptr<RowCursor> Table::Impl::openCursor(const Segment &segment)
{
    return store->cursor(segment, filterValues, projection);
}

// Swaps an open cursor for a parked position, so that the table keeps its row while no statement
// is open. Without a statement it only clears the scheduled flag.
void Table::Impl::releaseStatement()
{
    releaseScheduled = false;
    if (!statement)
        return;
    if (source == Source::Live) {
        parked = livePosition();
        // Only the columns the cursor was opened with can be read. If it was opened with 3 and the
        // projection has grown to 4, the fourth stays stale and cachedValue reads it from the row
        // when asked.
        for (int i = 0; i < statementColumns; ++i) {
            const int field = projection[i];
            cache[field] = statement->column(i);
            cacheGeneration[field] = rowGeneration;
        }
        source = Source::Parked;
    }
    dropStatement();
    chain.clear();
    chainNext = 0;
}

void Table::Impl::scheduleRelease()
{
    // The flag keeps one release pending at a time; releaseStatement clears it.
    if (releaseScheduled || !statement)
        return;
    releaseScheduled = true;
    Internal::IdleRelease::schedule(this);
}

RowPosition Table::Impl::livePosition() const
{
    RowPosition position;
    position.row = statement->key();
    for (int i = 0; i < shape.keys.size(); ++i)
        position.keys.append(statement->keyValue(i));
    return position;
}

// Goes to the next row of the chain, passing over segments without rows. On false the statement is
// gone but source is unchanged, so a caller that came from a live row has to park it.
bool Table::Impl::stepChain()
{
    if (!filterOpen)
        return false;
    for (;;) {
        if (!statement) {
            if (chainNext >= chain.size())
                return false;
            statement = openCursor(chain[chainNext++]);
            // The projection may grow while this cursor is open, so the number of columns it
            // really has is remembered.
            statementColumns = int(projection.size());
        }
        bool row = false;
        try {
            row = statement->next();
        } catch (...) {
            dropStatement();
            throw;
        }
        if (row) {
            source = Source::Live;
            ++rowGeneration;
            return true;
        }
        dropStatement();
    }
}

bool Table::Impl::startChain(Chain next, bool forward)
{
    pendingFirst = false;
    // This parks the current row before the new chain starts. If the chain turns out empty, the
    // table still stands on its old row, which step relies on at either end.
    releaseStatement();
    chain = std::move(next);
    chainNext = 0;
    chainForward = forward;
    return stepChain();
}

bool Table::Impl::readRow(const RowKey &row, RowPosition *position, QVariantList *values)
{
    if (!store->readRow(row, position ? &position->keys : nullptr, values))
        return false;
    if (position)
        position->row = row;
    return true;
}

// Stands on the row again after its statement is gone, or marks the table as having no row if it
// can no longer be read. The generation stays the same, as this is the row the table was already
// on.
void Table::Impl::parkAt(const RowKey &row)
{
    QVariantList values;
    if (!readRow(row, &parked, &values)) {
        source = Source::None;
        return;
    }
    source = Source::Parked;
    for (int i = 0; i < data.size(); ++i) {
        cache[i] = values[i];
        cacheGeneration[i] = rowGeneration;
    }
}

void Table::Impl::setEmpty()
{
    releaseStatement();
    source = Source::None;
    ++rowGeneration;
    eof = bof = true;
}

// Adds a field to the columns that later cursors read. An open cursor keeps its old columns, and
// step notices the difference in count and opens a new one.
void Table::Impl::want(int field)
{
    if (projectionIndex[field] >= 0)
        return;
    projectionIndex[field] = int(projection.size());
    projection.append(field);
    // Cursors of the old column list are not asked for again.
    store->dropCursors();
}

QVariant Table::Impl::cachedValue(int field)
{
    // One miss reads the whole row, but only stale entries are filled, so values already given out
    // for this row do not change. A row that has vanished reads as nulls.
    if (cacheGeneration[field] != rowGeneration) {
        QVariantList values;
        if (!readRow(currentRow(), nullptr, &values))
            values = QVariantList(data.size());
        for (int i = 0; i < data.size(); ++i) {
            if (cacheGeneration[i] != rowGeneration) {
                cache[i] = values[i];
                cacheGeneration[i] = rowGeneration;
            }
        }
    }
    return cache[field];
}

QVariant Table::Impl::value(const Field &field)
{
    // The order matters: calculated values live apart from the row, and in edit or insert mode the
    // buffer stands in for the stored row.
    if (field.m_calculated)
        return calcValues.value(field.m_column);
    if (editing())
        return edits.buffer[field.m_column];
    settle();
    switch (source) {
    case Source::None:
        return QVariant();
    case Source::Live: {
        const int index = projectionIndex[field.m_column];
        // An index alone is not enough. A field wanted after the cursor opened with 3 columns gets
        // index 3, which that cursor lacks, so it is read through the cache.
        if (index >= 0 && index < statementColumns)
            return statement->column(index);
        want(field.m_column);
        return cachedValue(field.m_column);
    }
    case Source::Parked:
        want(field.m_column);
        return cachedValue(field.m_column);
    }
    return QVariant();
}

QString Table::Impl::text(const Field &field)
{
    if (!field.m_calculated && !editing()) {
        settle();
        // A live column goes through the cursor's own conversion, which a backend may do without a
        // QVariant; the rest takes the value path below.
        const int index = source == Source::Live ? projectionIndex[field.m_column] : -1;
        if (index >= 0 && index < statementColumns)
            return statement->text(index);
    }
    return Internal::valueAsString(value(field));
}

double Table::Impl::number(const Field &field)
{
    if (!field.m_calculated && !editing()) {
        settle();
        const int index = source == Source::Live ? projectionIndex[field.m_column] : -1;
        if (index >= 0 && index < statementColumns)
            return statement->number(index);
    }
    return Internal::valueAsFloat(value(field));
}

void Table::Impl::setValue(Field &field, const QVariant &newValue)
{
    if (field.m_calculated) {
        // Calculated fields accept values only while onCalcFields runs. Returning without calling
        // calculate keeps the handler from starting itself again.
        if (!inCalc) {
            failWith(engineText("Field '%1' can only be set while fields are calculated.")
                         .arg(field.name()));
        }
        calcValues[field.m_column] = Internal::toFieldValue(field.m_def, newValue, displayPath);
        return;
    }
    requireActive();
    if (!editing())
        failWith(engineText("The table is not in edit or insert mode."));
    edits.buffer[field.m_column] = Internal::toFieldValue(field.m_def, newValue, displayPath);
    edits.modified[field.m_column] = true;
    // Calculated fields come first, so that listeners told of the change already see them up to
    // date.
    calculate();
    links.recordChanged(&field);
}

void Table::Impl::calculate()
{
    if (calc.isEmpty())
        return;
    // Starts from nulls, so a field the handler does not set keeps nothing from the former row.
    calcValues = QVariantList(calc.size());
    if (!q->onCalcFields || q->m_state == State::Inactive)
        return;
    if (!editing() && source == Source::None)
        return;
    inCalc = true;
    try {
        q->onCalcFields(*q);
    } catch (...) {
        // Were the flag left on, calculated fields could be set from outside the handler.
        inCalc = false;
        throw;
    }
    inCalc = false;
}

// Common end of a move: calculated values first, then the watchers that may read them. The release
// is scheduled last, so these reads can still use the live cursor. Repositioning passes false and
// does not fire afterScroll.
void Table::Impl::arrived(bool scrolled)
{
    calculate();
    links.recordChanged(nullptr);
    links.notifyDetails();
    if (scrolled && q->afterScroll)
        q->afterScroll(*q);
    scheduleRelease();
}

// Carries out a first read that was put off, without the notifications of arrived.
void Table::Impl::settle()
{
    if (!pendingFirst)
        return;
    toFirst();
    scheduleRelease();
}

void Table::Impl::toFirst()
{
    if (startChain(Internal::wholeChain(true), true)) {
        bof = true;
        eof = false;
    } else {
        setEmpty();
    }
}

void Table::Impl::toLast()
{
    // The chain runs backwards here, so a following step forward has to build a new one from the
    // position.
    if (startChain(Internal::wholeChain(false), false)) {
        eof = true;
        bof = false;
    } else {
        setEmpty();
    }
}

void Table::Impl::reposition(const RowPosition &at, bool inclusive)
{
    links.syncFilter();
    // A position without matching keys, such as the empty one post may pass, starts over at the
    // first row.
    if (at.keys.size() != shape.keys.size()) {
        toFirst();
    } else if (startChain(Internal::chainAfter(at, inclusive), true)) {
        eof = bof = false;
    } else {
        // Nothing is left at or after the position, so the last row is taken. Both end flags are
        // set only if there is no row at all.
        toLast();
        eof = bof = source == Source::None;
    }
    arrived(false);
}

void Table::Impl::repositionOnRow(const RowKey &row, const RowPosition &fallback)
{
    RowPosition at;
    // The keys are read anew, so a row whose key fields changed is followed to its new place. If
    // it is gone, the fallback leads to the next row in order.
    if (readRow(row, &at, nullptr))
        reposition(at, true);
    else
        reposition(fallback, true);
}

void Table::Impl::checkBrowseMode()
{
    // With false, an Abort from beforePost reaches the caller and stops the move that needed
    // browse mode.
    if (editing())
        edits.post(false);
}

void Table::Impl::step(bool forward)
{
    requireActive();
    checkBrowseMode();
    settle();
    // The flag means that a step beyond the last row was tried. Arriving on the last row leaves
    // eof false; the next step forward sets it.
    bool &end = forward ? eof : bof;
    if (source == Source::None) {
        end = true;
        return;
    }
    if (end)
        return;
    bool moved = false;
    // The open cursor can go on only in its own direction and with every wanted column; otherwise
    // a new chain starts from the current position.
    if (source == Source::Live && chainForward == forward &&
        statementColumns == projection.size()) {
        // Kept beforehand, because stepChain drops the statement when the rows run out and the row
        // must then be parked by its key.
        const RowKey row = statement->key();
        try {
            moved = stepChain();
        } catch (...) {
            parkAt(row);
            throw;
        }
        if (!moved)
            parkAt(row);
    } else {
        moved = forward ? startChain(Internal::chainAfter(position(), false), true)
                        : startChain(Internal::chainBefore(position()), false);
    }
    if (!moved) {
        end = true;
        scheduleRelease();
        return;
    }
    (forward ? bof : eof) = false;
    arrived(true);
}

QVariant Table::Impl::keyValue(int key, const QVariant &given) const
{
    const int field = keyField[key];
    // An index column without a field has no definition to convert by, so the value is used as
    // given.
    if (field < 0)
        return given;
    return Internal::toFieldValue(data[field]->def(), given, displayPath);
}

bool Table::Impl::findKey(const QVariantList &values)
{
    requireActive();
    checkBrowseMode();
    settle();
    if (values.size() > shape.keys.size()) {
        failWith(engineText("findKey was given %1 values for an index of %2 fields.")
                     .arg(values.size())
                     .arg(shape.keys.size()));
    }
    QVariantList prefix;
    for (int i = 0; i < values.size(); ++i)
        prefix.append(keyValue(i, values[i]));
    if (!filterOpen)
        return false;
    Chain found = Internal::chainFromPrefix(prefix);
    // Only the first segment holds rows equal to the prefix. It is tried in a separate cursor, so
    // a miss leaves the table where it was.
    std::unique_ptr<RowCursor> probe = openCursor(found.first());
    if (!probe->next())
        return false;
    dropStatement();
    statement = std::move(probe);
    statementColumns = int(projection.size());
    chain = std::move(found);
    // Segment 0 is already open as the statement; later steps go on with the greater keys from
    // segment 1.
    chainNext = 1;
    chainForward = true;
    source = Source::Live;
    ++rowGeneration;
    eof = bof = false;
    arrived(true);
    return true;
}

std::optional<std::pair<Chain, int>> Table::Impl::nearest(const QVariantList &values,
                                                          std::unique_ptr<RowCursor> *probe)
{
    if (values.size() > shape.keys.size()) {
        failWith(engineText("findNearest was given %1 values for an index of %2 fields.")
                     .arg(values.size())
                     .arg(shape.keys.size()));
    }
    QVariantList prefix;
    for (int i = 0; i < values.size(); ++i)
        prefix.append(keyValue(i, values[i]));
    if (!filterOpen)
        return std::nullopt;
    Chain found = Internal::chainFromPrefix(prefix);
    // Returns the segment that had a row, with the probe standing on it. If 5 is sought and 8 is
    // the next key, segment 0 (equal 5) is empty and segment 1 (> 5) hits; moveToProbe then
    // continues from segment 2.
    for (int i = 0; i < found.size(); ++i) {
        *probe = openCursor(found[i]);
        if ((*probe)->next())
            return std::make_pair(std::move(found), i);
    }
    probe->reset();
    return std::nullopt;
}

void Table::Impl::moveToProbe(std::unique_ptr<RowCursor> probe, Chain found, int segment)
{
    dropStatement();
    statement = std::move(probe);
    statementColumns = int(projection.size());
    chain = std::move(found);
    chainNext = segment + 1;
    chainForward = true;
    source = Source::Live;
    ++rowGeneration;
    eof = bof = false;
    arrived(true);
}

bool Table::Impl::findNearest(const QVariantList &values)
{
    requireActive();
    checkBrowseMode();
    settle();
    std::unique_ptr<RowCursor> probe;
    auto found = nearest(values, &probe);
    if (!found)
        return false;
    moveToProbe(std::move(probe), std::move(found->first), found->second);
    return true;
}

bool Table::Impl::findNearestText(const QString &prefix)
{
    requireActive();
    checkBrowseMode();
    settle();
    if (shape.keys.isEmpty())
        return false;
    // The index orders text by character code: a seek for each way the prefix may be
    // stored, capitals (codes) first.
    QStringList tried;
    std::optional<std::pair<Chain, int>> first;
    std::unique_ptr<RowCursor> firstProbe;
    for (const QString &candidate : {prefix.toUpper(), prefix, prefix.toLower()}) {
        if (tried.contains(candidate))
            continue;
        tried.append(candidate);
        std::unique_ptr<RowCursor> probe;
        auto found = nearest({candidate}, &probe);
        if (!found)
            continue;
        // The nearest row may lie past the prefix altogether, so its text is checked. The first
        // such near miss is kept in case no spelling matches.
        if (Internal::valueAsString(probe->keyValue(0)).startsWith(prefix, Qt::CaseInsensitive)) {
            moveToProbe(std::move(probe), std::move(found->first), found->second);
            return true;
        }
        if (!first) {
            first = std::move(found);
            firstProbe = std::move(probe);
        }
    }
    // Without a match the table still moves to the kept row but returns false, so false does not
    // mean that the place is unchanged.
    if (first)
        moveToProbe(std::move(firstProbe), std::move(first->first), first->second);
    return false;
}

bool Table::Impl::locate(const QString &fieldName, const QVariant &wanted)
{
    requireActive();
    checkBrowseMode();
    settle();
    Field &field = q->fieldByName(fieldName);
    if (field.m_calculated)
        failWith(engineText("Cannot locate on calculated field '%1'.").arg(field.name()));
    if (!filterOpen)
        return false;
    const QVariant value = Internal::toFieldValue(field.m_def, wanted, displayPath);
    return moveToFound(store->locate(filterValues, field.m_column, value));
}

bool Table::Impl::moveToFound(const std::optional<RowKey> &row)
{
    RowPosition at;
    if (!row || !readRow(*row, &at, nullptr))
        return false;
    // The chain begins at the row itself, so later steps forward continue from it in index order.
    if (!startChain(Internal::chainAfter(at, true), true))
        return false;
    eof = bof = false;
    arrived(true);
    return true;
}

void Table::Impl::settleOnPosted(const RowKey &row, const RowPosition &fallback)
{
    pendingFirst = false;
    links.syncFilter();
    RowPosition at;
    QVariantList values;
    if (!readRow(row, &at, &values)) {
        reposition(fallback, true);
        return;
    }
    // A row that matches the filter is parked from the values just read, with no cursor opened. A
    // filter column without a field, or a null, cannot be confirmed here and takes the search
    // below.
    bool inSegment = filterOpen && at.keys.size() == shape.keys.size();
    for (int i = 0; inSegment && i < filterValues.size(); ++i) {
        const int field = filterField[i];
        inSegment = field >= 0 && values[field].isValid() && values[field] == filterValues[i];
    }
    if (!inSegment) {
        // A row posted out of the filter, say from 7 to 9, is not shown; the table goes to the
        // next row in order that the filter admits.
        reposition(at, true);
        return;
    }
    releaseStatement();
    parked = std::move(at);
    source = Source::Parked;
    // The key may be the same as before the edit, so the generation must rise to outdate the old
    // values.
    ++rowGeneration;
    for (int i = 0; i < data.size(); ++i) {
        cache[i] = values[i];
        cacheGeneration[i] = rowGeneration;
    }
    eof = bof = false;
    arrived(false);
}

void Table::Impl::refresh()
{
    requireActive();
    checkBrowseMode();
    settle();
    // An empty table may have gained rows since, so it is read again from the start.
    if (source == Source::None) {
        links.syncFilter();
        toFirst();
        arrived(false);
        return;
    }
    const RowPosition at = position();
    releaseStatement();
    repositionOnRow(at.row, at);
}

int Table::Impl::recordCount()
{
    requireActive();
    if (!filterOpen)
        return 0;
    return store->count(filterValues);
}

int Table::Impl::estimatedRecordCount()
{
    requireActive();
    if (!filterOpen)
        return 0;
    if (const std::optional<int> estimate = store->estimatedCount(filterValues))
        return *estimate;
    return store->count(filterValues);
}

bool Table::Impl::seek(int offset, bool fromLast)
{
    requireActive();
    checkBrowseMode();
    // Offsets count from zero, from the last row with fromLast: offset 0 is then the last row.
    if (offset < 0 || !filterOpen)
        return false;
    return moveToFound(store->rowAt(filterValues, !fromLast, offset));
}

QString Table::Impl::rowsText(const QList<TextColumn> &columns, QStringView separator,
                              QStringView rowEnd)
{
    requireActive();
    checkBrowseMode();
    for (const TextColumn &column : columns) {
        if (column.field->m_table != q)
            failWith(engineText("Field '%1' not found.").arg(column.field->name()));
        if (column.field->m_calculated)
            failWith(engineText("Field '%1' is calculated and cannot be read in bulk.")
                         .arg(column.field->name()));
        // All columns must be wanted before the cursor opens, as it gets the projection at that
        // moment; their indexes are looked up afterwards.
        want(column.field->m_column);
    }
    QString text;
    if (!filterOpen)
        return text;
    QList<int> at;
    for (const TextColumn &column : columns)
        at.append(projectionIndex[column.field->m_column]);
    // A cursor of its own does the reading, so the table's current row does not move.
    const std::unique_ptr<RowCursor> rows =
        store->cursor(Internal::wholeChain(true).first(), filterValues, projection);
    while (rows->next()) {
        for (int i = 0; i < columns.size(); ++i) {
            if (i > 0)
                text += separator;
            if (columns[i].asInteger)
                text += QString::number(Internal::valueAsInteger(rows->column(at[i])));
            else
                rows->appendText(at[i], text);
        }
        // The row end follows every row, the last one included, while separators stand only
        // between columns.
        text += rowEnd;
    }
    return text;
}

} // namespace platform
