/*
 * Carries the public calls on tables, fields and data sources to the table's Impl, which keeps the
 * field lists, links, cursor and edits. Fields are declared while the table is inactive, and a
 * Field reads and writes through its table, holding no value itself. Tables and data sources point
 * at each other without owning, so the link setters and destructors here update both ends. Bulk
 * appends bypass the edit buffer with a row loop of their own, and work on whole table files goes
 * straight to the folder's backend.
 */
#include "TableImpl.h"

#include "FieldValue.h"
#include "platform/Error.h"

namespace platform {

using Internal::displayFile;
using Internal::splitFieldList;

// ---------------------------------------------------------------------------------------
// Field

Field::Field(Table *table, FieldDef def, bool calculated)
    : m_table(table), m_def(std::move(def)), m_calculated(calculated)
{
}

QString Field::componentName() const
{
    QString name = m_table->name();
    // Characters other than letters, digits and underscores are dropped: field "Unit price" of
    // table Orders gives OrdersUnitprice.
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
    // A detail table may outlive this source, so its master pointer is cleared; its field lists
    // stay and no reorder runs here.
    const QList<Table *> details = m_details;
    for (Table *detail : details)
        detail->d->links.master = nullptr;
}

int DataSource::addListener(Listener listener)
{
    // Ids start at 1 and are not reused after a removal, so a listener's id stays valid when
    // another one leaves.
    const int id = ++m_nextListener;
    m_listeners.append({id, std::move(listener)});
    return id;
}

void DataSource::removeListener(int id)
{
    m_listeners.removeIf([id](const std::pair<int, Listener> &entry) { return entry.first == id; });
}

// Keeps m_table and the table's list of sources in step, so that whichever object is destroyed
// first can clear the other's pointer. No listener is called.
void DataSource::setDataSet(Table *table)
{
    if (m_table == table)
        return;
    if (m_table)
        m_table->d->links.sources.removeAll(this);
    m_table = table;
    if (m_table)
        m_table->d->links.sources.append(this);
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
    // The pointer is cleared directly because setDataSet(nullptr) would remove the source from the
    // list being walked.
    for (DataSource *source : std::as_const(d->links.sources))
        source->m_table = nullptr;
    if (d->links.master)
        d->links.master->m_details.removeAll(this);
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
    // The owned list keeps the Field alive, while data and all hold plain pointers; each Field has
    // its own allocation, so a returned reference stays valid as more are added. The column is the
    // size of data before the append: the third stored field gets 2, however many calculated ones
    // were declared.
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
    // Calculated fields are counted apart, so a stored and a calculated field can both have column
    // 0; m_calculated tells which is meant.
    field->m_column = int(d->calc.size());
    d->calc.append(field.get());
    d->all.append(field.get());
    d->owned.push_back(std::move(field));
    return *d->all.last();
}

void Table::setIndexName(const QString &indexName)
{
    // The index name and the field list exclude each other: whichever is set last clears the other
    // before the reorder.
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
    // Leaving the old master first also covers setting the same one again, which would otherwise
    // list this table twice. A null master ends the link. The reorder comes last so that it sees
    // the new links.
    if (d->links.master)
        d->links.master->m_details.removeAll(this);
    d->links.master = master;
    d->links.masterFields = splitFieldList(masterFields);
    d->links.detailFields = splitFieldList(detailFields);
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
    // An inactive table is at both ends, so a loop that runs until eof() stops at once.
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
    // During an insert the table is not empty even when no stored row is current, since the new
    // row counts.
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
    // Covers stored and calculated fields. Both add methods refuse a name found here, so at most
    // one field matches.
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
    d->edits.edit();
}

void Table::insert()
{
    d->edits.insert();
}

void Table::append()
{
    d->edits.insert();
}

void Table::post()
{
    d->edits.post(true);
}

void Table::cancel()
{
    d->edits.cancel();
}

bool Table::recordLockKept()
{
    return m_state == State::Edit && d->store->lockKept(d->edits.editRow);
}

void Table::deleteRecord()
{
    d->edits.deleteRecord();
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
    // When the caller has already begun a transaction, own is false, and commit and rollback are
    // left to the caller.
    if (own)
        d->conn->begin();
    QVariantList row;
    const auto fill = [&](QVariantList &stored) {
        row.clear();
        if (!next(row))
            return false;
        // The columns of stored fields run from 0 without gaps, so the loop below writes every
        // slot and nothing of the previous row remains.
        stored.resize(given.size());
        for (qsizetype i = 0; i < given.size(); ++i) {
            const Field &field = *given[i];
            QVariant &value = stored[field.m_column];
            // A short row is filled up with nulls and surplus values are ignored. The required
            // check looks at the converted value, so an empty text counts as missing.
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
        // A failed commit may already have ended the transaction, hence the second condition. The
        // caller still gets the original exception.
        if (own && d->conn->inTransaction())
            d->conn->rollback();
        throw;
    }
}

void Table::addStoredField(const FieldDef &field)
{
    d->requireActive();
    d->checkBrowseMode();
    // Cursors are dropped before the table's columns change. The declared field list is not
    // touched, so this table goes on with the fields it has.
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
    // Built before the name check so that the error can show the folder.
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
