/*
 * Manages a database's connection, its transactions and the alias it can be found by. A non-null
 * m_connection is what counts as connected; open() creates it from the "path=" parameter, and
 * connection() opens on demand. Tables are closed before the connection they work through is
 * released. Aliases share one registry across all instances, keyed in lower case.
 */
#include "TableImpl.h"

#include "platform/Error.h"

namespace platform {

namespace {

QHash<QString, Database *> &aliasRegistry()
{
    // Built on first use, so a database created during static initialisation finds it ready.
    static QHash<QString, Database *> registry;
    return registry;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Database

Database::Database(QString componentName) : m_name(std::move(componentName)) {}

Database::~Database()
{
    // Loops over a copy, so closing a table may change m_tables without disturbing the loop.
    const QList<Table *> tables = m_tables;
    for (Table *table : tables)
        table->d->close(false);
    m_connection.reset();
    auto &registry = aliasRegistry();
    const QString key = m_alias.toLower();
    // Another database may have taken the alias since; its entry must survive this one's end.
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
    // The latest owner of an alias wins: insert() replaces an earlier database's entry. An empty
    // alias is not registered.
    if (!alias.isEmpty())
        registry.insert(alias.toLower(), this);
}

QString Database::folder() const
{
    for (const QString &param : m_params) {
        // The first match counts, in any letter case: "PATH= data " gives "data".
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
    // The timeout may have been set before there was a connection to receive it.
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
    // Clears the previous outcome, so it can't be taken for this transaction's.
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
        // The connection's own report takes precedence, since an exception alone doesn't settle
        // what happened. Only when it reports None does the failure count as NotCommitted.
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
    // Leaves m_lastCommit alone, so the outcome of a failed commit can still be read after rolling
    // back.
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
    // open() throws when there is no path. The returned reference is valid until close() or
    // destruction.
    if (!m_connection)
        open();
    return *m_connection;
}

} // namespace platform
