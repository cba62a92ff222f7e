/*
 * Binds a dataset to a stored table: finds the connection, matches field, key and filter names to
 * the table's columns, and opens, closes or reorders the dataset. open() takes a connection, opens
 * the store and calls bind(), which fills the shape and hands it to the store. reorder() rebuilds
 * only the key and filter parts of that shape and tries to stay on the same row. close() undoes
 * open(), giving up whatever needs the store or the connection before these go.
 */
#include "TableImpl.h"

#include "platform/Error.h"
#include "platform/NativePath.h"

#include <QFileInfo>

#include <algorithm>

namespace platform {

QString Internal::displayFile(const QString &folder, const QString &file)
{
    // A folder that starts with a slash and has no backslash is joined as a native path:
    // "/srv/data" and "user.db" give "/srv/data/user.db", with no second slash if the folder
    // already ends in one.
    if (folder.startsWith(u'/') && !folder.contains(u'\\'))
        return folder.endsWith(u'/') ? folder + file : folder + u'/' + file;
    return joinFolder(folder, file);
}

QStringList Internal::splitFieldList(const QString &list)
{
    // Blank parts are dropped and duplicates kept: "A; B;;A" gives A, B, A.
    QStringList names;
    for (const QString &part : list.split(u';')) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

using Internal::displayFile;
using Internal::splitFieldList;

QString Table::Impl::findTableName()
{
    // Only the last suffix is cut, so "user.old.db" asks for "user.old".
    return store->tableName(QFileInfo(q->m_tableName).completeBaseName());
}

// Returns the names as the storage spells them, matched without regard to case. When given, fields
// gets one entry per name: the data column, or -1 if the dataset has no such field or it is
// calculated. Entries are appended, so the caller clears the list first.
QStringList Table::Impl::resolveColumns(const QList<ColumnInfo> &columns, const QStringList &names,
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

void Table::Impl::bindKeys(const QList<ColumnInfo> &columns, const QString &table)
{
    QStringList names;
    // Explicit field names win over a named index, and the primary key serves when neither is set.
    if (!indexFieldNames.isEmpty()) {
        names = splitFieldList(indexFieldNames);
    } else if (!indexName.isEmpty()) {
        names = store->indexColumns(table, indexName);
    } else {
        QList<ColumnInfo> primary;
        for (const ColumnInfo &column : columns) {
            // Order 0 means the column is not in the primary key. Columns A=2, B=0, C=1 give the
            // keys C, A.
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

void Table::Impl::bindFilter(const QList<ColumnInfo> &columns)
{
    // Cleared before the master check, so a table that lost its master keeps no old filter.
    filterField.clear();
    shape.filter.clear();
    if (!links.master)
        return;
    // Master and detail fields pair up by position, so the counts must agree and cannot be zero.
    if (links.masterFields.size() != links.detailFields.size() || links.masterFields.isEmpty()) {
        failWith(engineText("The master fields '%1' do not match the detail fields '%2'.")
                     .arg(links.masterFields.join(u';'), links.detailFields.join(u';')));
    }
    shape.filter = resolveColumns(columns, links.detailFields, &filterField);
}

FolderConnection &Table::Impl::connect()
{
    // A Database with this alias takes precedence and is opened on demand; the table then joins
    // its list and folderConnection stays empty. Otherwise the name is taken as a folder text, and
    // the shared connection is kept alive by folderConnection.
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

// Undoes either route of connect(). conn is a plain pointer into what was just let go, so it is
// cleared too.
void Table::Impl::disconnect()
{
    if (database)
        database->m_tables.removeAll(q);
    database = nullptr;
    folderConnection.reset();
    conn = nullptr;
}

void Table::Impl::open()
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
        // Released in reverse order of creation, the connection last. The state is still Inactive
        // and no holder is registered yet, so open() can be tried again.
        statement.reset();
        store.reset();
        disconnect();
        throw;
    }
    Internal::addHolder(this);
    source = Source::None;
    eof = bof = true;
    setState(State::Browse);
    links.syncFilter();
    toFirst();
    links.activeChanged();
    arrived(true);
}

void Table::Impl::bind()
{
    const QString table = findTableName();
    const QList<ColumnInfo> columns = store->columns(table);
    shape.table = table;
    shape.columns.clear();
    shape.types.clear();
    // columns and types run parallel to data, one entry per data field. Table columns without a
    // field are ignored, but a field without a fitting column fails the open.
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
    // Comes last, because the store needs the complete shape.
    store->bind(shape);
}

void Table::Impl::resetProjection()
{
    projection.clear();
    // -1 marks a data field that is not in the projection yet. reorder() leaves all this alone, as
    // the data fields do not change there.
    projectionIndex = QList<int>(data.size(), -1);
    cache = QVariantList(data.size());
    cacheGeneration = QList<quint32>(data.size(), 0);
    calcValues = QVariantList(calc.size());
}

void Table::Impl::close(bool events)
{
    if (q->m_state == State::Inactive)
        return;
    // The row lock is given back through the store, so this must precede the reset below.
    if (q->m_state == State::Edit)
        store->unlock(edits.editRow);
    pendingFirst = false;
    // Needs conn, which disconnect() clears. Callbacks left queued would run for a table that is
    // already closed.
    conn->forgetReleases(this);
    dropStatement();
    store.reset();
    Internal::IdleRelease::forget(this);
    releaseScheduled = false;
    Internal::removeHolder(this);
    disconnect();
    source = Source::None;
    edits.buffer.clear();
    edits.insertExtras.clear();
    eof = bof = true;
    // Without events the state is set directly, and neither listeners nor detail tables are told.
    if (events) {
        setState(State::Inactive);
        links.activeChanged();
        links.notifyDetails();
    } else {
        q->m_state = State::Inactive;
    }
}

void Table::Impl::reorder()
{
    if (q->m_state == State::Inactive)
        return;
    checkBrowseMode();
    settle();
    // The row's key is taken before the statement is released and the shape changes; it is what
    // finds the row again afterwards.
    const RowKey row = source == Source::None ? RowKey() : currentRow();
    const bool hadRow = source != Source::None;
    releaseStatement();
    const QString table = findTableName();
    const QList<ColumnInfo> columns = store->columns(table);
    bindKeys(columns, table);
    bindFilter(columns);
    store->bind(shape);
    links.tellListeners([](const DataSource::Listener &l) {
        if (l.layoutChanged)
            l.layoutChanged();
    });
    RowPosition at;
    // Reads the row again for its key values under the new order. If there was no row, or it no
    // longer exists, the cursor goes to the first one.
    if (hadRow && readRow(row, &at, nullptr)) {
        reposition(at, true);
    } else {
        links.syncFilter();
        toFirst();
        arrived(true);
    }
}

} // namespace platform
