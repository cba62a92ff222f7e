#include "Table.h"

#include "FieldValue.h"
#include "TableBackend.h"
#include "TableCursor.h"
#include "platform/Error.h"
#include "platform/NativePath.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QTimer>

#include <algorithm>

namespace platform {

using Internal::Chain;
using Internal::engineText;
using Internal::FolderConnection;
using Internal::RowCursor;
using Internal::RowKey;
using Internal::RowPosition;
using Internal::Segment;
using Internal::StatementHolder;
using Internal::StoredTable;
using Internal::tableLine;

namespace {

QHash<QString, Database *> &aliasRegistry()
{
    static QHash<QString, Database *> registry;
    return registry;
}

// The file as messages name it: in the folder text's own form.
QString displayFile(const QString &folder, const QString &file)
{
    if (folder.startsWith(u'/') && !folder.contains(u'\\'))
        return folder.endsWith(u'/') ? folder + file : folder + u'/' + file;
    return joinFolder(folder, file);
}

QStringList splitFieldList(const QString &list)
{
    QStringList names;
    for (const QString &part : list.split(u';')) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

// Cursors still holding a read statement when control returns to the event loop let go of
// it there: a reader in a rollback journal keeps every other process from committing.
class IdleRelease
{
public:
    static void schedule(StatementHolder *holder)
    {
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return;
        pending().append(holder);
        if (timerPending())
            return;
        timerPending() = true;
        QTimer::singleShot(0, app, [] {
            timerPending() = false;
            const QList<StatementHolder *> holders = std::exchange(pending(), {});
            for (StatementHolder *h : holders)
                h->releaseStatement();
        });
    }
    static void forget(StatementHolder *holder) { pending().removeAll(holder); }

private:
    static QList<StatementHolder *> &pending()
    {
        static QList<StatementHolder *> list;
        return list;
    }
    static bool &timerPending()
    {
        static bool flag = false;
        return flag;
    }
};

} // namespace

// ---------------------------------------------------------------------------------------
// Table::Impl

struct Table::Impl final : StatementHolder
{
    enum class Source { None, Live, Parked };

    explicit Impl(Table *table) : q(table) {}

    Table *q;

    // Declarations
    std::vector<std::unique_ptr<Field>> owned;
    QList<Field *> all;
    QList<Field *> data;
    QList<Field *> calc;
    QString indexName;
    QString indexFieldNames;
    DataSource *master = nullptr;
    QStringList masterFields;
    QStringList detailFields;
    QList<DataSource *> sources;

    // Bound when open
    Database *database = nullptr;
    FolderConnection *conn = nullptr;
    std::shared_ptr<FolderConnection> folderConnection;
    QString displayPath;
    std::unique_ptr<StoredTable> store;
    Internal::TableShape shape;
    QList<int> keyField;    // data field of each key column, or -1
    QList<int> filterField; // data field of each detail column, or -1
    QVariantList filterValues;
    bool filterOpen = true; // false while the master has no row

    // Columns the cursors read, in the order they were first asked for; a field joins when
    // it is first read, so a scan reads only what its caller looks at.
    QList<int> projection;
    QList<int> projectionIndex; // per data field, or -1

    // Cursor
    Source source = Source::None;
    std::unique_ptr<RowCursor> statement;
    int statementColumns = 0; // projection entries the live cursor reads
    Chain chain;
    int chainNext = 0;
    bool chainForward = true;
    RowPosition parked;
    bool eof = true;
    bool bof = true;
    quint32 rowGeneration = 1;
    QVariantList cache;
    QList<quint32> cacheGeneration;
    QVariantList calcValues;
    bool inCalc = false;
    bool releaseScheduled = false;
    // The master moved and nothing watches this detail: its first row is read when it is
    // next looked at.
    bool pendingFirst = false;

    // Edit buffer
    QVariantList buffer;
    QList<bool> modified;
    RowKey editRow;
    QList<std::pair<QString, QVariant>> insertExtras;

    // -- helpers ------------------------------------------------------------------------

    [[noreturn]] void failWith(const QString &text) const
    {
        throw EngineError(text + tableLine(displayPath.isEmpty() ? q->m_tableName : displayPath));
    }

    void requireActive() const
    {
        if (q->m_state == State::Inactive)
            failWith(engineText("Cannot perform this operation on a closed table."));
    }

    void requireInactive() const
    {
        if (q->m_state != State::Inactive)
            failWith(engineText("Cannot perform this operation on an open table."));
    }

    void requireWritable() const
    {
        if (q->m_readOnly)
            failWith(engineText("Cannot modify a table opened read-only."));
    }

    bool editing() const { return q->m_state == State::Edit || q->m_state == State::Insert; }

    void setState(State state)
    {
        if (q->m_state == state)
            return;
        q->m_state = state;
        const QList<DataSource *> watching = sources;
        for (DataSource *source : watching) {
            if (source->onStateChange)
                source->onStateChange();
        }
    }

    // -- cursors ------------------------------------------------------------------------

    std::unique_ptr<RowCursor> openCursor(const Segment &segment)
    {
        return store->cursor(segment, filterValues, projection);
    }

    void dropStatement() { statement.reset(); }

    // Lets go of the live statement, keeping the current row readable from a snapshot.
    void releaseStatement() override
    {
        releaseScheduled = false;
        if (!statement)
            return;
        if (source == Source::Live) {
            parked = livePosition();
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

    void scheduleRelease()
    {
        if (releaseScheduled || !statement)
            return;
        releaseScheduled = true;
        IdleRelease::schedule(this);
    }

    RowPosition livePosition() const
    {
        RowPosition position;
        position.row = statement->key();
        for (int i = 0; i < shape.keys.size(); ++i)
            position.keys.append(statement->keyValue(i));
        return position;
    }

    RowPosition position() const { return source == Source::Live ? livePosition() : parked; }

    RowKey currentRow() const { return source == Source::Live ? statement->key() : parked.row; }

    // Steps the chain to its next row; false when the chain is used up.
    bool stepChain()
    {
        if (!filterOpen)
            return false;
        for (;;) {
            if (!statement) {
                if (chainNext >= chain.size())
                    return false;
                statement = openCursor(chain[chainNext++]);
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

    // Replaces the cursor by a new chain; the current row stays put if the chain is empty.
    bool startChain(Chain next, bool forward)
    {
        pendingFirst = false;
        releaseStatement();
        chain = std::move(next);
        chainNext = 0;
        chainForward = forward;
        return stepChain();
    }

    // Reads one row by key; false if it no longer exists.
    bool readRow(const RowKey &row, RowPosition *position, QVariantList *values)
    {
        if (!store->readRow(row, position ? &position->keys : nullptr, values))
            return false;
        if (position)
            position->row = row;
        return true;
    }

    // Stays on `row` after its statement has moved past it.
    void parkAt(const RowKey &row)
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

    void setEmpty()
    {
        releaseStatement();
        source = Source::None;
        ++rowGeneration;
        eof = bof = true;
    }

    // -- reading fields -----------------------------------------------------------------

    void want(int field)
    {
        if (projectionIndex[field] >= 0)
            return;
        projectionIndex[field] = int(projection.size());
        projection.append(field);
        // Cursors of the old column list are not asked for again.
        store->dropCursors();
    }

    QVariant cachedValue(int field)
    {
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

    QVariant value(const Field &field)
    {
        if (field.m_calculated)
            return calcValues.value(field.m_column);
        if (editing())
            return buffer[field.m_column];
        settle();
        switch (source) {
        case Source::None:
            return QVariant();
        case Source::Live: {
            const int index = projectionIndex[field.m_column];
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

    // What valueAsString makes of value(field).
    QString text(const Field &field)
    {
        if (!field.m_calculated && !editing()) {
            settle();
            const int index = source == Source::Live ? projectionIndex[field.m_column] : -1;
            if (index >= 0 && index < statementColumns)
                return statement->text(index);
        }
        return Internal::valueAsString(value(field));
    }

    // What valueAsFloat makes of value(field).
    double number(const Field &field)
    {
        if (!field.m_calculated && !editing()) {
            settle();
            const int index = source == Source::Live ? projectionIndex[field.m_column] : -1;
            if (index >= 0 && index < statementColumns)
                return statement->number(index);
        }
        return Internal::valueAsFloat(value(field));
    }

    void setValue(Field &field, const QVariant &newValue)
    {
        if (field.m_calculated) {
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
        buffer[field.m_column] = Internal::toFieldValue(field.m_def, newValue, displayPath);
        modified[field.m_column] = true;
        calculate();
        recordChanged(&field);
    }

    // -- events of a row ----------------------------------------------------------------

    void calculate()
    {
        if (calc.isEmpty())
            return;
        calcValues = QVariantList(calc.size());
        if (!q->onCalcFields || q->m_state == State::Inactive)
            return;
        if (!editing() && source == Source::None)
            return;
        inCalc = true;
        try {
            q->onCalcFields(*q);
        } catch (...) {
            inCalc = false;
            throw;
        }
        inCalc = false;
    }

    template <typename Call> void tellListeners(Call call)
    {
        if (sources.isEmpty())
            return;
        const QList<DataSource *> watching = sources;
        for (DataSource *source : watching) {
            if (source->m_listeners.isEmpty())
                continue;
            const auto listeners = source->m_listeners;
            for (const auto &entry : listeners)
                call(entry.second);
        }
    }

    void recordChanged(Field *field)
    {
        tellListeners([field](const DataSource::Listener &l) {
            if (l.recordChanged)
                l.recordChanged(field);
        });
    }

    void activeChanged()
    {
        tellListeners([](const DataSource::Listener &l) {
            if (l.activeChanged)
                l.activeChanged();
        });
    }

    void notifyDetails()
    {
        if (sources.isEmpty())
            return;
        const QList<DataSource *> watching = sources;
        for (DataSource *source : watching) {
            const QList<Table *> details = source->m_details;
            for (Table *detail : details)
                detail->d->followMaster();
        }
    }

    void arrived(bool scrolled)
    {
        calculate();
        recordChanged(nullptr);
        notifyDetails();
        if (scrolled && q->afterScroll)
            q->afterScroll(*q);
        scheduleRelease();
    }

    // -- master/detail ------------------------------------------------------------------

    void syncFilter()
    {
        filterValues.clear();
        filterOpen = true;
        if (!master)
            return;
        Table *masterTable = master->dataSet();
        if (masterTable)
            masterTable->d->settle();
        if (!masterTable || !masterTable->active() ||
            (!masterTable->d->editing() && masterTable->d->source == Source::None)) {
            filterOpen = false;
            return;
        }
        for (const QString &name : std::as_const(masterFields)) {
            Field *field = masterTable->findField(name);
            if (!field) {
                failWith(engineText("Master field '%1' not found in '%2'.")
                             .arg(name, masterTable->m_tableName));
            }
            const QVariant value = field->value();
            if (!value.isValid())
                filterOpen = false;
            filterValues.append(value);
        }
    }

    void followMaster()
    {
        if (q->m_state != State::Browse)
            return;
        syncFilter();
        if (!watched()) {
            // A master that moves on again before anyone looks, or a detail row that is
            // inserted next, costs no read.
            releaseStatement();
            pendingFirst = true;
            return;
        }
        toFirst();
        arrived(true);
    }

    // Whether anything hears of this table's moves as they happen.
    bool watched() const
    {
        if (q->afterScroll || !calc.isEmpty())
            return true;
        return std::any_of(sources.begin(), sources.end(), [](const DataSource *source) {
            return !source->m_listeners.isEmpty() || !source->m_details.isEmpty();
        });
    }

    // Reads the first row a master's move left for later.
    void settle()
    {
        if (!pendingFirst)
            return;
        toFirst();
        scheduleRelease();
    }

    // -- positioning --------------------------------------------------------------------

    void toFirst()
    {
        if (startChain(Internal::wholeChain(true), true)) {
            bof = true;
            eof = false;
        } else {
            setEmpty();
        }
    }

    void toLast()
    {
        if (startChain(Internal::wholeChain(false), false)) {
            eof = true;
            bof = false;
        } else {
            setEmpty();
        }
    }

    // Settles on the row at or after the position; the last row if none follows.
    void reposition(const RowPosition &at, bool inclusive)
    {
        syncFilter();
        if (at.keys.size() != shape.keys.size()) {
            toFirst();
        } else if (startChain(Internal::chainAfter(at, inclusive), true)) {
            eof = bof = false;
        } else {
            toLast();
            eof = bof = source == Source::None;
        }
        arrived(false);
    }

    void repositionOnRow(const RowKey &row, const RowPosition &fallback)
    {
        RowPosition at;
        if (readRow(row, &at, nullptr))
            reposition(at, true);
        else
            reposition(fallback, true);
    }

    // Posts or keeps the edit before the cursor moves; an abandoned post stops the move.
    void checkBrowseMode()
    {
        if (editing())
            post(false);
    }

    void next() { step(true); }
    void prior() { step(false); }

    // One row on in cursor order: the live statement goes on when it runs that way,
    // otherwise a new chain starts from the current row's key.
    void step(bool forward)
    {
        requireActive();
        checkBrowseMode();
        settle();
        bool &end = forward ? eof : bof;
        if (source == Source::None) {
            end = true;
            return;
        }
        if (end)
            return;
        bool moved = false;
        if (source == Source::Live && chainForward == forward &&
            statementColumns == projection.size()) {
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

    QVariant keyValue(int key, const QVariant &given) const
    {
        const int field = keyField[key];
        if (field < 0)
            return given;
        return Internal::toFieldValue(data[field]->def(), given, displayPath);
    }

    bool findKey(const QVariantList &values)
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
        std::unique_ptr<RowCursor> probe = openCursor(found.first());
        if (!probe->next())
            return false;
        dropStatement();
        statement = std::move(probe);
        statementColumns = int(projection.size());
        chain = std::move(found);
        chainNext = 1;
        chainForward = true;
        source = Source::Live;
        ++rowGeneration;
        eof = bof = false;
        arrived(true);
        return true;
    }

    // The first row at or after the key values in cursor order: the chain from them, segment
    // by segment, each one range of the index.
    std::optional<std::pair<Chain, int>> nearest(const QVariantList &values,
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
        for (int i = 0; i < found.size(); ++i) {
            *probe = openCursor(found[i]);
            if ((*probe)->next())
                return std::make_pair(std::move(found), i);
        }
        probe->reset();
        return std::nullopt;
    }

    void moveToProbe(std::unique_ptr<RowCursor> probe, Chain found, int segment)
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

    bool findNearest(const QVariantList &values)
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

    bool findNearestText(const QString &prefix)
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
            if (Internal::valueAsString(probe->keyValue(0))
                    .startsWith(prefix, Qt::CaseInsensitive)) {
                moveToProbe(std::move(probe), std::move(found->first), found->second);
                return true;
            }
            if (!first) {
                first = std::move(found);
                firstProbe = std::move(probe);
            }
        }
        if (first)
            moveToProbe(std::move(firstProbe), std::move(first->first), first->second);
        return false;
    }

    bool locate(const QString &fieldName, const QVariant &wanted)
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

    // Makes a row a search found the current one, the cursor going on from it in key order.
    bool moveToFound(const std::optional<RowKey> &row)
    {
        RowPosition at;
        if (!row || !readRow(*row, &at, nullptr))
            return false;
        if (!startChain(Internal::chainAfter(at, true), true))
            return false;
        eof = bof = false;
        arrived(true);
        return true;
    }

    // -- editing ------------------------------------------------------------------------

    void lockRow(const RowKey &row)
    {
        // A free row costs no release of our reads; before waiting for a held one they let
        // go, since its holder may have to commit to a file we read before it frees the row.
        if (store->lock(row, 0))
            return;
        const RowPosition at = position();
        Internal::releaseStatements();
        if (store->lock(row, q->m_lockWait))
            return;
        // Which row, by the fields that order the cursor, and who keeps it where known.
        QStringList keys;
        for (int i = 0; i < at.keys.size() && i < shape.keys.size(); ++i) {
            const int field = keyField[i];
            keys.append((field >= 0 ? data[field]->name() : shape.keys[i]) + u' ' +
                        Internal::valueAsString(at.keys[i]));
        }
        QString text = engineText("Record locked by another user.");
        if (!keys.isEmpty())
            text += u'\n' + engineText("Record: %1").arg(keys.join(QStringLiteral(", ")));
        if (const QString holder = store->lockHolder(row); !holder.isEmpty())
            text += u'\n' + engineText("Held by: %1").arg(holder);
        throw RecordLockedError(text +
                                tableLine(displayPath.isEmpty() ? q->m_tableName : displayPath));
    }

    void edit()
    {
        requireActive();
        if (editing())
            return;
        requireWritable();
        settle();
        if (source == Source::None) {
            insert();
            return;
        }
        const RowKey row = currentRow();
        lockRow(row);
        QVariantList values;
        bool exists = false;
        try {
            exists = readRow(row, nullptr, &values);
        } catch (...) {
            store->unlock(row);
            throw;
        }
        if (!exists) {
            store->unlock(row);
            failWith(engineText("The record has been deleted by another user."));
        }
        buffer = values;
        modified = QList<bool>(data.size(), false);
        editRow = row;
        setState(State::Edit);
        calculate();
        recordChanged(nullptr);
    }

    void insert()
    {
        requireActive();
        requireWritable();
        checkBrowseMode();
        buffer = QVariantList(data.size());
        modified = QList<bool>(data.size(), false);
        insertExtras.clear();
        syncFilter();
        for (int i = 0; i < filterValues.size(); ++i) {
            const int field = filterField[i];
            if (field >= 0) {
                buffer[field] =
                    Internal::toFieldValue(data[field]->def(), filterValues[i], displayPath);
                modified[field] = true;
            } else {
                insertExtras.append({shape.filter[i], filterValues[i]});
            }
        }
        setState(State::Insert);
        calculate();
        recordChanged(nullptr);
        notifyDetails();
    }

    void checkRequired() const
    {
        for (const Field *field : data) {
            if (field->def().required && field->def().type != FieldType::AutoInc &&
                !buffer[field->m_column].isValid()) {
                failWith(engineText("Field '%1' must have a value.").arg(field->name()));
            }
        }
    }

    RowKey writeInsert()
    {
        QList<StoredTable::Assignment> values;
        values.reserve(data.size() + insertExtras.size());
        for (const Field *field : std::as_const(data)) {
            const QVariant &value = buffer[field->m_column];
            const QString &column = shape.columns[field->m_column];
            if (value.isValid())
                values.append({column, value, false});
            else if (field->def().type == FieldType::AutoInc)
                values.append({column, QVariant(), true});
        }
        for (const auto &[column, value] : std::as_const(insertExtras))
            values.append({column, value, false});
        return store->insert(values);
    }

    RowKey writeUpdate()
    {
        QList<StoredTable::Assignment> values;
        for (int i = 0; i < data.size(); ++i) {
            if (modified[i])
                values.append({shape.columns[i], buffer[i], false});
        }
        if (values.isEmpty())
            return editRow;
        const std::optional<RowKey> row = store->update(editRow, values);
        if (!row)
            failWith(engineText("The record has been deleted by another user."));
        return *row;
    }

    void post(bool quietAbort)
    {
        requireActive();
        if (!editing())
            return;
        tellListeners([](const DataSource::Listener &l) {
            if (l.updateData)
                l.updateData();
        });
        if (q->beforePost) {
            try {
                q->beforePost(*q);
            } catch (const Abort &) {
                if (quietAbort)
                    return;
                throw;
            }
        }
        checkRequired();
        // No reader of ours stays inside a statement across a write to its file.
        Internal::releaseStatements(this);
        releaseStatement();
        // A detail still to read its first row falls back to it.
        const RowPosition before =
            source == Source::None || pendingFirst ? RowPosition{} : position();
        RowKey row;
        if (q->m_state == State::Insert) {
            row = writeInsert();
        } else {
            row = writeUpdate();
            if (conn->inTransaction()) {
                StoredTable *held = store.get();
                const RowKey locked = editRow;
                conn->releaseAtEnd(this, [held, locked] { held->unlock(locked); });
            } else {
                store->unlock(editRow);
            }
        }
        buffer.clear();
        insertExtras.clear();
        setState(State::Browse);
        settleOnPosted(row, before);
        if (q->afterPost)
            q->afterPost(*q);
    }

    // Where a post leaves the cursor: on the written row, as repositionOnRow() would, but
    // without a cursor opened until the caller moves on. A backend that returned the row
    // with the write reads nothing here.
    void settleOnPosted(const RowKey &row, const RowPosition &fallback)
    {
        pendingFirst = false;
        syncFilter();
        RowPosition at;
        QVariantList values;
        if (!readRow(row, &at, &values)) {
            reposition(fallback, true);
            return;
        }
        bool inSegment = filterOpen && at.keys.size() == shape.keys.size();
        for (int i = 0; inSegment && i < filterValues.size(); ++i) {
            const int field = filterField[i];
            inSegment = field >= 0 && values[field].isValid() && values[field] == filterValues[i];
        }
        if (!inSegment) {
            reposition(at, true);
            return;
        }
        releaseStatement();
        parked = std::move(at);
        source = Source::Parked;
        ++rowGeneration;
        for (int i = 0; i < data.size(); ++i) {
            cache[i] = values[i];
            cacheGeneration[i] = rowGeneration;
        }
        eof = bof = false;
        arrived(false);
    }

    void cancel()
    {
        requireActive();
        if (!editing())
            return;
        if (q->m_state == State::Edit)
            store->unlock(editRow);
        buffer.clear();
        insertExtras.clear();
        setState(State::Browse);
        if (source == Source::None) {
            eof = bof = true;
        }
        calculate();
        recordChanged(nullptr);
        notifyDetails();
        if (q->afterCancel)
            q->afterCancel(*q);
    }

    void deleteRecord()
    {
        requireActive();
        requireWritable();
        if (q->m_state == State::Insert) {
            cancel();
            return;
        }
        settle();
        if (source == Source::None)
            failWith(engineText("Cannot delete from an empty table."));
        const bool held = q->m_state == State::Edit;
        const RowKey row = held ? editRow : currentRow();
        if (!held)
            lockRow(row);
        const RowPosition at = position();
        try {
            Internal::releaseStatements(this);
            releaseStatement();
            store->remove(row);
        } catch (...) {
            if (!held)
                store->unlock(row);
            throw;
        }
        store->unlock(row);
        buffer.clear();
        setState(State::Browse);
        reposition(at, false);
    }

    void refresh()
    {
        requireActive();
        checkBrowseMode();
        settle();
        if (source == Source::None) {
            syncFilter();
            toFirst();
            arrived(false);
            return;
        }
        const RowPosition at = position();
        releaseStatement();
        repositionOnRow(at.row, at);
    }

    int recordCount()
    {
        requireActive();
        if (!filterOpen)
            return 0;
        return store->count(filterValues);
    }

    int estimatedRecordCount()
    {
        requireActive();
        if (!filterOpen)
            return 0;
        if (const std::optional<int> estimate = store->estimatedCount(filterValues))
            return *estimate;
        return store->count(filterValues);
    }

    bool seek(int offset, bool fromLast)
    {
        requireActive();
        checkBrowseMode();
        if (offset < 0 || !filterOpen)
            return false;
        return moveToFound(store->rowAt(filterValues, !fromLast, offset));
    }

    QString rowsText(const QList<TextColumn> &columns, QStringView separator, QStringView rowEnd)
    {
        requireActive();
        checkBrowseMode();
        for (const TextColumn &column : columns) {
            if (column.field->m_table != q)
                failWith(engineText("Field '%1' not found.").arg(column.field->name()));
            if (column.field->m_calculated)
                failWith(engineText("Field '%1' is calculated and cannot be read in bulk.")
                             .arg(column.field->name()));
            want(column.field->m_column);
        }
        QString text;
        if (!filterOpen)
            return text;
        QList<int> at;
        for (const TextColumn &column : columns)
            at.append(projectionIndex[column.field->m_column]);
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
            text += rowEnd;
        }
        return text;
    }

    // -- opening and closing ------------------------------------------------------------

    using ColumnInfo = Internal::ColumnInfo;

    QString findTableName()
    {
        return store->tableName(QFileInfo(q->m_tableName).completeBaseName());
    }

    // Column names of the file for the given names, as the file spells them.
    QStringList resolveColumns(const QList<ColumnInfo> &columns, const QStringList &names,
                               QList<int> *fields)
    {
        QStringList resolved;
        for (const QString &name : names) {
            const auto it = std::find_if(columns.begin(), columns.end(), [&](const ColumnInfo &c) {
                return c.name.compare(name, Qt::CaseInsensitive) == 0;
            });
            if (it == columns.end())
                failWith(engineText("Field '%1' not found.").arg(name));
            resolved.append(it->name);
            if (fields) {
                Field *field = q->findField(name);
                fields->append(field && !field->m_calculated ? field->m_column : -1);
            }
        }
        return resolved;
    }

    void bindKeys(const QList<ColumnInfo> &columns, const QString &table)
    {
        QStringList names;
        if (!indexFieldNames.isEmpty()) {
            names = splitFieldList(indexFieldNames);
        } else if (!indexName.isEmpty()) {
            names = store->indexColumns(table, indexName);
        } else {
            QList<ColumnInfo> primary;
            for (const ColumnInfo &column : columns) {
                if (column.primaryOrder > 0)
                    primary.append(column);
            }
            std::sort(primary.begin(), primary.end(), [](const ColumnInfo &a, const ColumnInfo &b) {
                return a.primaryOrder < b.primaryOrder;
            });
            for (const ColumnInfo &column : primary)
                names.append(column.name);
        }
        keyField.clear();
        shape.keys = resolveColumns(columns, names, &keyField);
    }

    void bindFilter(const QList<ColumnInfo> &columns)
    {
        filterField.clear();
        shape.filter.clear();
        if (!master)
            return;
        if (masterFields.size() != detailFields.size() || masterFields.isEmpty()) {
            failWith(engineText("The master fields '%1' do not match the detail fields '%2'.")
                         .arg(masterFields.join(u';'), detailFields.join(u';')));
        }
        shape.filter = resolveColumns(columns, detailFields, &filterField);
    }

    FolderConnection &connect()
    {
        if (Database *db = Database::findByAlias(q->m_databaseName)) {
            if (!db->connected())
                db->open();
            database = db;
            db->m_tables.append(q);
            return db->connection();
        }
        folderConnection = Internal::backendFor(q->m_databaseName).shared(q->m_databaseName);
        return *folderConnection;
    }

    void disconnect()
    {
        if (database)
            database->m_tables.removeAll(q);
        database = nullptr;
        folderConnection.reset();
        conn = nullptr;
    }

    void open()
    {
        if (q->m_state != State::Inactive)
            return;
        displayPath.clear();
        if (q->m_tableName.isEmpty())
            failWith(engineText("No table file name is set for '%1'.").arg(q->m_name));
        conn = &connect();
        try {
            displayPath = displayFile(conn->folderText(), q->m_tableName);
            store = conn->openTable(q->m_tableName, displayPath);
            bind();
        } catch (...) {
            statement.reset();
            store.reset();
            disconnect();
            throw;
        }
        Internal::addHolder(this);
        source = Source::None;
        eof = bof = true;
        setState(State::Browse);
        syncFilter();
        toFirst();
        activeChanged();
        arrived(true);
    }

    void bind()
    {
        const QString table = findTableName();
        const QList<ColumnInfo> columns = store->columns(table);
        shape.table = table;
        shape.columns.clear();
        shape.types.clear();
        for (Field *field : std::as_const(data)) {
            const auto it = std::find_if(columns.begin(), columns.end(), [&](const ColumnInfo &c) {
                return c.name.compare(field->name(), Qt::CaseInsensitive) == 0;
            });
            if (it == columns.end())
                failWith(engineText("Field '%1' not found.").arg(field->name()));
            if (!store->fits(field->def().type, it->type)) {
                failWith(engineText("Field '%1' has the wrong type in the table file "
                                    "(%2, expected %3).")
                             .arg(field->name(), it->type, store->typeName(field->def().type)));
            }
            shape.columns.append(it->name);
            shape.types.append(field->def().type);
        }
        bindKeys(columns, table);
        bindFilter(columns);
        resetProjection();
        store->bind(shape);
    }

    void resetProjection()
    {
        projection.clear();
        projectionIndex = QList<int>(data.size(), -1);
        cache = QVariantList(data.size());
        cacheGeneration = QList<quint32>(data.size(), 0);
        calcValues = QVariantList(calc.size());
    }

    void close(bool events)
    {
        if (q->m_state == State::Inactive)
            return;
        if (q->m_state == State::Edit)
            store->unlock(editRow);
        pendingFirst = false;
        conn->forgetReleases(this);
        dropStatement();
        store.reset();
        IdleRelease::forget(this);
        releaseScheduled = false;
        Internal::removeHolder(this);
        disconnect();
        source = Source::None;
        buffer.clear();
        insertExtras.clear();
        eof = bof = true;
        if (events) {
            setState(State::Inactive);
            activeChanged();
            notifyDetails();
        } else {
            q->m_state = State::Inactive;
        }
    }

    // Re-reads the order after the index changed, staying on the current row.
    void reorder()
    {
        if (q->m_state == State::Inactive)
            return;
        checkBrowseMode();
        settle();
        const RowKey row = source == Source::None ? RowKey() : currentRow();
        const bool hadRow = source != Source::None;
        releaseStatement();
        const QString table = findTableName();
        const QList<ColumnInfo> columns = store->columns(table);
        bindKeys(columns, table);
        bindFilter(columns);
        store->bind(shape);
        tellListeners([](const DataSource::Listener &l) {
            if (l.layoutChanged)
                l.layoutChanged();
        });
        RowPosition at;
        if (hadRow && readRow(row, &at, nullptr)) {
            reposition(at, true);
        } else {
            syncFilter();
            toFirst();
            arrived(true);
        }
    }
};

// ---------------------------------------------------------------------------------------
// Database

Database::Database(QString componentName) : m_name(std::move(componentName)) {}

Database::~Database()
{
    const QList<Table *> tables = m_tables;
    for (Table *table : tables)
        table->d->close(false);
    m_connection.reset();
    auto &registry = aliasRegistry();
    const QString key = m_alias.toLower();
    if (registry.value(key) == this)
        registry.remove(key);
}

void Database::setDatabaseName(const QString &alias)
{
    auto &registry = aliasRegistry();
    const QString old = m_alias.toLower();
    if (registry.value(old) == this)
        registry.remove(old);
    m_alias = alias;
    if (!alias.isEmpty())
        registry.insert(alias.toLower(), this);
}

QString Database::folder() const
{
    for (const QString &param : m_params) {
        if (param.startsWith(QLatin1String("path="), Qt::CaseInsensitive))
            return param.mid(5).trimmed();
    }
    return QString();
}

void Database::open()
{
    if (m_connection)
        return;
    const QString folderText = folder();
    const QString label = m_alias.isEmpty() ? m_name : m_alias;
    if (folderText.isEmpty())
        throw EngineError(engineText("Database '%1' has no path parameter.").arg(label));
    m_connection = Internal::backendFor(folderText).connect(folderText, label);
    m_connection->setBusyTimeout(m_busyTimeout);
}

void Database::close()
{
    const QList<Table *> tables = m_tables;
    for (Table *table : tables)
        table->close();
    m_tables.clear();
    m_connection.reset();
}

bool Database::connected() const
{
    return m_connection != nullptr;
}

void Database::startTransaction()
{
    const QString label = m_alias.isEmpty() ? m_name : m_alias;
    if (!m_connection)
        throw EngineError(engineText("Database '%1' is not connected.").arg(label));
    // One the server dropped with a lost connection is over, whether or not its owner has
    // rolled it back yet.
    if (m_connection->inTransaction() && !m_connection->transactionLost()) {
        throw EngineError(
            engineText("A transaction is already active on database '%1'.").arg(label));
    }
    m_lastCommit = CommitOutcome::None;
    m_connection->begin();
}

void Database::commit()
{
    if (!inTransaction()) {
        throw EngineError(engineText("No transaction is active on database '%1'.")
                              .arg(m_alias.isEmpty() ? m_name : m_alias));
    }
    try {
        m_connection->commit();
    } catch (...) {
        const CommitOutcome told = m_connection->lastCommit();
        m_lastCommit = told == CommitOutcome::None ? CommitOutcome::NotCommitted : told;
        throw;
    }
    const CommitOutcome told = m_connection->lastCommit();
    m_lastCommit = told == CommitOutcome::None ? CommitOutcome::Committed : told;
}

void Database::rollback()
{
    if (!inTransaction()) {
        throw EngineError(engineText("No transaction is active on database '%1'.")
                              .arg(m_alias.isEmpty() ? m_name : m_alias));
    }
    m_connection->rollback();
}

bool Database::inTransaction() const
{
    return m_connection && m_connection->inTransaction();
}

Database *Database::findByAlias(const QString &alias)
{
    if (alias.isEmpty())
        return nullptr;
    return aliasRegistry().value(alias.toLower());
}

void Database::setBusyTimeout(int milliseconds)
{
    m_busyTimeout = milliseconds;
    if (m_connection)
        m_connection->setBusyTimeout(milliseconds);
}

Internal::FolderConnection &Database::connection()
{
    if (!m_connection)
        open();
    return *m_connection;
}

// ---------------------------------------------------------------------------------------
// Field

Field::Field(Table *table, FieldDef def, bool calculated)
    : m_table(table), m_def(std::move(def)), m_calculated(calculated)
{
}

QString Field::componentName() const
{
    QString name = m_table->name();
    for (const QChar c : m_def.name) {
        if (c.isLetterOrNumber() || c == u'_')
            name += c;
    }
    return name;
}

bool Field::isNull() const
{
    return !value().isValid();
}

QVariant Field::value() const
{
    return m_table->d->value(*this);
}

QString Field::asString() const
{
    return m_table->d->text(*this);
}

qint32 Field::asInteger() const
{
    return Internal::valueAsInteger(value());
}

double Field::asFloat() const
{
    return m_table->d->number(*this);
}

bool Field::asBoolean() const
{
    return Internal::valueAsBoolean(value());
}

QDate Field::asDate() const
{
    return Internal::valueAsDate(value());
}

QByteArray Field::asBytes() const
{
    return Internal::valueAsBytes(value());
}

void Field::setValue(const QVariant &value)
{
    m_table->d->setValue(*this, value);
}

void Field::clear()
{
    setValue(QVariant());
}

// ---------------------------------------------------------------------------------------
// DataSource

DataSource::~DataSource()
{
    setDataSet(nullptr);
    const QList<Table *> details = m_details;
    for (Table *detail : details)
        detail->d->master = nullptr;
}

int DataSource::addListener(Listener listener)
{
    const int id = ++m_nextListener;
    m_listeners.append({id, std::move(listener)});
    return id;
}

void DataSource::removeListener(int id)
{
    m_listeners.removeIf([id](const std::pair<int, Listener> &entry) { return entry.first == id; });
}

void DataSource::setDataSet(Table *table)
{
    if (m_table == table)
        return;
    if (m_table)
        m_table->d->sources.removeAll(this);
    m_table = table;
    if (m_table)
        m_table->d->sources.append(this);
}

// ---------------------------------------------------------------------------------------
// Table

Table::Table(QString componentName)
    : m_name(std::move(componentName)), d(std::make_unique<Impl>(this))
{
}

Table::~Table()
{
    d->close(false);
    for (DataSource *source : std::as_const(d->sources))
        source->m_table = nullptr;
    if (d->master)
        d->master->m_details.removeAll(this);
}

void Table::setDatabaseName(const QString &aliasOrFolder)
{
    d->requireInactive();
    m_databaseName = aliasOrFolder;
}

void Table::setTableName(const QString &fileName)
{
    d->requireInactive();
    m_tableName = fileName;
}

void Table::setReadOnly(bool readOnly)
{
    d->requireInactive();
    m_readOnly = readOnly;
}

Field &Table::addField(const FieldDef &def)
{
    d->requireInactive();
    if (findField(def.name))
        d->failWith(engineText("Duplicate field name '%1'.").arg(def.name));
    auto field = std::unique_ptr<Field>(new Field(this, def, false));
    field->m_column = int(d->data.size());
    d->data.append(field.get());
    d->all.append(field.get());
    d->owned.push_back(std::move(field));
    return *d->all.last();
}

Field &Table::addCalcField(const FieldDef &def)
{
    d->requireInactive();
    if (findField(def.name))
        d->failWith(engineText("Duplicate field name '%1'.").arg(def.name));
    auto field = std::unique_ptr<Field>(new Field(this, def, true));
    field->m_column = int(d->calc.size());
    d->calc.append(field.get());
    d->all.append(field.get());
    d->owned.push_back(std::move(field));
    return *d->all.last();
}

void Table::setIndexName(const QString &indexName)
{
    d->indexName = indexName;
    d->indexFieldNames.clear();
    d->reorder();
}

void Table::setIndexFieldNames(const QString &fields)
{
    d->indexFieldNames = fields;
    d->indexName.clear();
    d->reorder();
}

void Table::setMasterSource(DataSource *master, const QString &masterFields,
                            const QString &detailFields)
{
    if (d->master)
        d->master->m_details.removeAll(this);
    d->master = master;
    d->masterFields = splitFieldList(masterFields);
    d->detailFields = splitFieldList(detailFields);
    if (master)
        master->m_details.append(this);
    d->reorder();
}

void Table::open()
{
    d->open();
}

void Table::close()
{
    d->close(true);
}

void Table::first()
{
    d->requireActive();
    d->checkBrowseMode();
    d->toFirst();
    d->arrived(true);
}

void Table::next()
{
    d->next();
}

void Table::prior()
{
    d->prior();
}

void Table::last()
{
    d->requireActive();
    d->checkBrowseMode();
    d->toLast();
    d->arrived(true);
}

bool Table::eof() const
{
    if (m_state != State::Inactive)
        d->settle();
    return m_state == State::Inactive || d->eof;
}

bool Table::bof() const
{
    if (m_state != State::Inactive)
        d->settle();
    return m_state == State::Inactive || d->bof;
}

bool Table::isEmpty() const
{
    if (m_state == State::Browse)
        d->settle();
    return m_state == State::Inactive ||
           (d->source == Impl::Source::None && m_state != State::Insert);
}

int Table::recordCount() const
{
    return d->recordCount();
}

int Table::estimatedRecordCount() const
{
    return d->estimatedRecordCount();
}

QByteArray Table::changeStamp() const
{
    d->requireActive();
    return d->store->changeStamp();
}

bool Table::seek(int offset, bool fromLast)
{
    return d->seek(offset, fromLast);
}

QString Table::rowsText(const QList<TextColumn> &columns, QStringView separator, QStringView rowEnd)
{
    return d->rowsText(columns, separator, rowEnd);
}

QList<Field *> Table::fields() const
{
    return d->all;
}

Field &Table::fieldByName(const QString &name)
{
    if (Field *field = findField(name))
        return *field;
    d->failWith(engineText("Field '%1' not found.").arg(name));
}

Field *Table::findField(const QString &name)
{
    for (Field *field : std::as_const(d->all)) {
        if (field->name().compare(name, Qt::CaseInsensitive) == 0)
            return field;
    }
    return nullptr;
}

Field &Table::field(int index)
{
    if (index < 0 || index >= d->all.size())
        d->failWith(engineText("Field index %1 out of range.").arg(index));
    return *d->all[index];
}

bool Table::findKey(const QVariantList &keyValues)
{
    return d->findKey(keyValues);
}

bool Table::findNearest(const QVariantList &keyValues)
{
    return d->findNearest(keyValues);
}

bool Table::findNearestText(const QString &prefix)
{
    return d->findNearestText(prefix);
}

bool Table::locate(const QString &fieldName, const QVariant &value)
{
    return d->locate(fieldName, value);
}

void Table::edit()
{
    d->edit();
}

void Table::insert()
{
    d->insert();
}

void Table::append()
{
    d->insert();
}

void Table::post()
{
    d->post(true);
}

void Table::cancel()
{
    d->cancel();
}

bool Table::recordLockKept()
{
    return m_state == State::Edit && d->store->lockKept(d->editRow);
}

void Table::deleteRecord()
{
    d->deleteRecord();
}

void Table::appendRows(const std::function<bool(QVariantList &row)> &next)
{
    d->requireActive();
    d->requireWritable();
    d->checkBrowseMode();
    // No reader of ours stays inside a statement across a write to its file.
    Internal::releaseStatements(d.get());
    d->releaseStatement();
    const QList<Field *> &given = d->data; // the fields a row of next() holds, in its order
    // The rows go in together or not at all.
    const bool own = !d->conn->inTransaction();
    if (own)
        d->conn->begin();
    QVariantList row;
    const auto fill = [&](QVariantList &stored) {
        row.clear();
        if (!next(row))
            return false;
        stored.resize(given.size());
        for (qsizetype i = 0; i < given.size(); ++i) {
            const Field &field = *given[i];
            QVariant &value = stored[field.m_column];
            value = i < row.size() ? Internal::toFieldValue(field.def(), row[i], d->displayPath)
                                   : QVariant();
            if (field.def().required && field.def().type != FieldType::AutoInc && !value.isValid())
                d->failWith(engineText("Field '%1' must have a value.").arg(field.name()));
        }
        return true;
    };
    try {
        d->store->insertRows(d->shape.columns, d->shape.types, fill);
        if (own)
            d->conn->commit();
    } catch (...) {
        if (own && d->conn->inTransaction())
            d->conn->rollback();
        throw;
    }
}

void Table::addStoredField(const FieldDef &field)
{
    d->requireActive();
    d->checkBrowseMode();
    d->store->dropCursors();
    d->store->addColumn(d->shape.table, field);
}

void Table::refresh()
{
    d->refresh();
}

void Table::releaseCursors()
{
    Internal::releaseStatements();
}

// ---------------------------------------------------------------------------------------
// Creating table files

void Table::createTable(const QString &folder, const TableSchema &schema)
{
    const QString displayPath = displayFile(folder, schema.fileName);
    if (schema.fileName.isEmpty())
        throw EngineError(engineText("No table file name is given.") + tableLine(displayPath));
    Internal::backendFor(folder).createTable(folder, schema, displayPath);
}

bool Table::exists(const QString &folder, const QString &fileName)
{
    return Internal::backendFor(folder).tableExists(folder, fileName,
                                                    displayFile(folder, fileName));
}

void Table::dropTable(const QString &folder, const QString &fileName)
{
    Internal::backendFor(folder).dropTable(folder, fileName, displayFile(folder, fileName));
}

QStringList Table::tableFiles(const QString &folder)
{
    return Internal::backendFor(folder).tableFiles(folder, displayFile(folder, QString()));
}

} // namespace platform
