/*
 * Takes a record from browsing into edit or insert mode and back, through a buffer with one value
 * per data field that is either written or dropped. Editing locks the row and only then reads it,
 * so the buffer starts from values read under the lock. That lock lasts until post, cancel or
 * deleteRecord gives it up. Each way out clears the buffer, changes the state and then
 * recalculates and notifies, because field reads look at the state to choose between the buffer
 * and the cursor.
 */
#include "TableImpl.h"

#include "FieldValue.h"
#include "platform/Error.h"

namespace platform {

// Returns only with the lock held; otherwise it throws RecordLockedError. The first try has a wait
// of 0, the second the table's own lock wait.
void Table::Impl::RecordEdit::lockRow(const RowKey &row)
{
    // A free row costs no release of our reads; before waiting for a held one they let
    // go, since its holder may have to commit to a file we read before it frees the row.
    if (t.store->lock(row, 0))
        return;
    const RowPosition at = t.position();
    Internal::releaseStatements();
    if (t.store->lock(row, t.q->m_lockWait))
        return;
    // Which row, by the fields that order the cursor, and who keeps it where known.
    QStringList keys;
    // A negative keyField marks an index column that is not among the table's fields, so its
    // column name is shown instead.
    for (int i = 0; i < at.keys.size() && i < t.shape.keys.size(); ++i) {
        const int field = t.keyField[i];
        keys.append((field >= 0 ? t.data[field]->name() : t.shape.keys[i]) + u' ' +
                    Internal::valueAsString(at.keys[i]));
    }
    QString text = engineText("Record locked by another user.");
    if (!keys.isEmpty())
        text += u'\n' + engineText("Record: %1").arg(keys.join(QStringLiteral(", ")));
    if (const QString holder = t.store->lockHolder(row); !holder.isEmpty())
        text += u'\n' + engineText("Held by: %1").arg(holder);
    throw RecordLockedError(text +
                            tableLine(t.displayPath.isEmpty() ? t.q->m_tableName : t.displayPath));
}

void Table::Impl::RecordEdit::edit()
{
    t.requireActive();
    if (t.editing())
        return;
    t.requireWritable();
    t.settle();
    // There is no row to edit in an empty table, so the call starts a new one.
    if (t.source == Source::None) {
        insert();
        return;
    }
    const RowKey row = t.currentRow();
    // Locking has to come before reading: values read earlier could be changed by another holder
    // before the lock is ours.
    lockRow(row);
    QVariantList values;
    bool exists = false;
    try {
        exists = t.readRow(row, nullptr, &values);
    } catch (...) {
        // The state is still Browse here, so neither post nor cancel would give this lock back
        // later.
        t.store->unlock(row);
        throw;
    }
    if (!exists) {
        t.store->unlock(row);
        t.failWith(engineText("The record has been deleted by another user."));
    }
    buffer = values;
    modified = QList<bool>(t.data.size(), false);
    editRow = row;
    t.setState(State::Edit);
    t.calculate();
    t.links.recordChanged(nullptr);
}

void Table::Impl::RecordEdit::insert()
{
    t.requireActive();
    t.requireWritable();
    t.checkBrowseMode();
    buffer = QVariantList(t.data.size());
    modified = QList<bool>(t.data.size(), false);
    insertExtras.clear();
    t.links.syncFilter();
    // The filter values are preset so that the new row falls among the rows the table shows: with
    // a filter value of 7, the field starts as 7. Filter columns without a field go to
    // insertExtras, which writeInsert adds to the row.
    for (int i = 0; i < t.filterValues.size(); ++i) {
        const int field = t.filterField[i];
        if (field >= 0) {
            buffer[field] =
                Internal::toFieldValue(t.data[field]->def(), t.filterValues[i], t.displayPath);
            modified[field] = true;
        } else {
            insertExtras.append({t.shape.filter[i], t.filterValues[i]});
        }
    }
    t.setState(State::Insert);
    t.calculate();
    t.links.recordChanged(nullptr);
    t.links.notifyDetails();
}

void Table::Impl::RecordEdit::checkRequired() const
{
    for (const Field *field : t.data) {
        // A null AutoInc passes, since writeInsert asks the store for its number.
        if (field->def().required && field->def().type != FieldType::AutoInc &&
            !buffer[field->m_column].isValid()) {
            t.failWith(engineText("Field '%1' must have a value.").arg(field->name()));
        }
    }
}

RowKey Table::Impl::RecordEdit::writeInsert()
{
    QList<StoredTable::Assignment> values;
    values.reserve(t.data.size() + insertExtras.size());
    for (const Field *field : std::as_const(t.data)) {
        const QVariant &value = buffer[field->m_column];
        const QString &column = t.shape.columns[field->m_column];
        if (value.isValid())
            values.append({column, value, false});
        else if (field->def().type == FieldType::AutoInc)
            values.append({column, QVariant(), true});
    }
    for (const auto &[column, value] : std::as_const(insertExtras))
        values.append({column, value, false});
    return t.store->insert(values);
}

// Writes the modified fields only, nulls included, since a null here may be a field that was
// cleared. With nothing modified the store is not called and the old key is returned.
RowKey Table::Impl::RecordEdit::writeUpdate()
{
    QList<StoredTable::Assignment> values;
    for (int i = 0; i < t.data.size(); ++i) {
        if (modified[i])
            values.append({t.shape.columns[i], buffer[i], false});
    }
    if (values.isEmpty())
        return editRow;
    const std::optional<RowKey> row = t.store->update(editRow, values);
    if (!row)
        t.failWith(engineText("The record has been deleted by another user."));
    return *row;
}

void Table::Impl::RecordEdit::post(bool quietAbort)
{
    t.requireActive();
    if (!t.editing())
        return;
    // Listeners go first, so that values they set are in the buffer before beforePost and the
    // required check look at it.
    t.links.tellListeners([](const DataSource::Listener &l) {
        if (l.updateData)
            l.updateData();
    });
    if (t.q->beforePost) {
        try {
            t.q->beforePost(*t.q);
        } catch (const Abort &) {
            // A quiet abort returns with the table still in edit or insert mode, its buffer and
            // lock kept.
            if (quietAbort)
                return;
            throw;
        }
    }
    checkRequired();
    // No reader of ours stays inside a statement across a write to its file.
    Internal::releaseStatements(&t);
    t.releaseStatement();
    // A detail still to read its first row falls back to it.
    const RowPosition before =
        t.source == Source::None || t.pendingFirst ? RowPosition{} : t.position();
    RowKey row;
    // If the write throws, the state, the buffer and the lock are untouched, so the record can be
    // corrected and posted again, or cancelled.
    if (t.q->m_state == State::Insert) {
        row = writeInsert();
    } else {
        row = writeUpdate();
        // Inside a transaction the row stays locked until the end, as the change is not yet
        // committed. The key is copied into the callback because a later edit may set editRow to
        // another row.
        if (t.conn->inTransaction()) {
            StoredTable *held = t.store.get();
            const RowKey locked = editRow;
            t.conn->releaseAtEnd(&t, [held, locked] { held->unlock(locked); });
        } else {
            t.store->unlock(editRow);
        }
    }
    buffer.clear();
    insertExtras.clear();
    t.setState(State::Browse);
    t.settleOnPosted(row, before);
    if (t.q->afterPost)
        t.q->afterPost(*t.q);
}

void Table::Impl::RecordEdit::cancel()
{
    t.requireActive();
    if (!t.editing())
        return;
    if (t.q->m_state == State::Edit)
        t.store->unlock(editRow);
    buffer.clear();
    insertExtras.clear();
    t.setState(State::Browse);
    // Cancelling an insert into an empty table leads back to an empty table, which stands at both
    // ends.
    if (t.source == Source::None) {
        t.eof = t.bof = true;
    }
    t.calculate();
    t.links.recordChanged(nullptr);
    t.links.notifyDetails();
    if (t.q->afterCancel)
        t.q->afterCancel(*t.q);
}

void Table::Impl::RecordEdit::deleteRecord()
{
    t.requireActive();
    t.requireWritable();
    // A row being inserted was never stored, so deleting it means dropping the buffer.
    if (t.q->m_state == State::Insert) {
        cancel();
        return;
    }
    t.settle();
    if (t.source == Source::None)
        t.failWith(engineText("Cannot delete from an empty table."));
    // A row in edit mode is already locked. If the removal fails, only a lock taken here is
    // undone; the one from edit stays with the edit that is still going on.
    const bool held = t.q->m_state == State::Edit;
    const RowKey row = held ? editRow : t.currentRow();
    if (!held)
        lockRow(row);
    // Taken while the row still exists. The position holds plain key values, so reposition can
    // find the next row after this one is gone.
    const RowPosition at = t.position();
    try {
        Internal::releaseStatements(&t);
        t.releaseStatement();
        t.store->remove(row);
    } catch (...) {
        if (!held)
            t.store->unlock(row);
        throw;
    }
    t.store->unlock(row);
    buffer.clear();
    t.setState(State::Browse);
    t.reposition(at, false);
}

} // namespace platform
