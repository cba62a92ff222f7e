/*
 * Puts a switchable layer in front of a real storage backend and hands calls on to it. Registered
 * with the engine, it gives out its own Connection objects, whose openTable gives out its own
 * Stored tables, so the layer is present at each level. Both keep a reference to the owner and
 * look at its switches at the time of a call, so a change also reaches connections and tables that
 * are already open. Connections made before it was registered are not wrapped, and those it made
 * must not be used after it is destroyed.
 */
#pragma once

// The storage of an installation behind a switch: while it is down, every call the engine
// makes raises the engine error a dropped server connection raises, as after a server
// restart; with its locks lost, every record lock taken reads as gone, as when another
// workstation took the row while the connection was away. It stands before whichever
// backend serves the folders (SQLite or PostgreSQL).
#include "engine/TableBackend.h"
#include "platform/Error.h"

#include <map>
#include <memory>

class LostConnection final : public platform::Internal::Backend
{
public:
    // `folder`: any folder of the installation, to find the backend that serves it.
    explicit LostConnection(const QString &folder) : m_inner(platform::Internal::backendFor(folder))
    {
        // The real backend is looked up in the initialiser, before this line. The wrapper claims
        // every folder, so a lookup after registration could return the wrapper itself and its
        // calls would never reach storage.
        platform::Internal::registerBackend(this);
    }
    ~LostConnection() override { platform::Internal::unregisterBackend(this); }

    // Closes nothing underneath: after setDown(false) the same connections and tables pass calls
    // on again.
    void setDown(bool down) { m_down = down; }
    // Affects lockKept alone; lock and unlock still go to the real table.
    void setLocksLost(bool lost) { m_locksLost = lost; }

    // The folder is not looked at: whatever is asked for goes to the one backend found in the
    // constructor.
    bool serves(const QString &) const override { return true; }
    std::unique_ptr<platform::Internal::FolderConnection> connect(const QString &folderText,
                                                                  const QString &label) override
    {
        // A new wrapper for each caller, in contrast to shared(), which hands out one per folder
        // text.
        return std::make_unique<Connection>(*this, m_inner.connect(folderText, label));
    }
    std::shared_ptr<platform::Internal::FolderConnection> shared(const QString &folderText) override
    {
        // Asking for an unknown folder adds an empty entry, whose lock() gives null, so the first
        // request and one after the last holder has let go take the same path: a new wrapper
        // replaces the entry. While somebody holds the connection, a second request for the same
        // text gets the same object.
        std::weak_ptr<Connection> &kept = m_shared[folderText];
        if (std::shared_ptr<Connection> existing = kept.lock())
            return existing;
        auto made = std::make_shared<Connection>(*this, m_inner.shared(folderText));
        // Kept weakly, so the map never holds a connection open by itself.
        kept = made;
        return made;
    }
    void createTable(const QString &folderText, const platform::TableSchema &schema,
                     const QString &displayPath) override
    {
        m_inner.createTable(folderText, schema, displayPath);
    }
    bool tableExists(const QString &folderText, const QString &fileName,
                     const QString &displayPath) override
    {
        check();
        return m_inner.tableExists(folderText, fileName, displayPath);
    }
    void dropTable(const QString &folderText, const QString &fileName,
                   const QString &displayPath) override
    {
        check();
        m_inner.dropTable(folderText, fileName, displayPath);
    }
    QStringList tableFiles(const QString &folderText, const QString &displayPath) override
    {
        check();
        return m_inner.tableFiles(folderText, displayPath);
    }

private:
    using Assignment = platform::Internal::StoredTable::Assignment;
    using RowKey = platform::Internal::RowKey;

    // Called ahead of the real call, so a call refused here has changed nothing in storage. It is
    // const because connections and tables hold the owner by const reference.
    void check() const
    {
        if (m_down)
            throw platform::EngineError(
                QStringLiteral("server closed the connection unexpectedly"));
    }

    class Stored final : public platform::Internal::StoredTable
    {
    public:
        Stored(const LostConnection &owner, std::unique_ptr<StoredTable> inner)
            : m_owner(owner), m_inner(std::move(inner))
        {
        }
        // This and the calls down to dropCursors go straight through without check(), so they
        // answer even while the switch is down.
        QString tableName(const QString &stem) override { return m_inner->tableName(stem); }
        QList<platform::Internal::ColumnInfo> columns(const QString &table) override
        {
            return m_inner->columns(table);
        }
        QStringList indexColumns(const QString &table, const QString &index) override
        {
            return m_inner->indexColumns(table, index);
        }
        bool fits(platform::FieldType type, const QString &declared) const override
        {
            return m_inner->fits(type, declared);
        }
        QString typeName(platform::FieldType type) const override
        {
            return m_inner->typeName(type);
        }
        void bind(const platform::Internal::TableShape &shape) override { m_inner->bind(shape); }
        void dropCursors() override { m_inner->dropCursors(); }
        std::unique_ptr<platform::Internal::RowCursor>
        cursor(const platform::Internal::Segment &segment, const QVariantList &filter,
               const QList<int> &projection) override
        {
            m_owner.check();
            // The real cursor is returned unwrapped: the switch is tested when it is opened, not
            // for each row read from it.
            return m_inner->cursor(segment, filter, projection);
        }
        bool readRow(const RowKey &key, QVariantList *keys, QVariantList *values) override
        {
            m_owner.check();
            return m_inner->readRow(key, keys, values);
        }
        std::optional<RowKey> locate(const QVariantList &filter, int field,
                                     const QVariant &value) override
        {
            m_owner.check();
            return m_inner->locate(filter, field, value);
        }
        int count(const QVariantList &filter) override
        {
            m_owner.check();
            return m_inner->count(filter);
        }
        QByteArray changeStamp() override
        {
            m_owner.check();
            return m_inner->changeStamp();
        }
        std::optional<RowKey> rowAt(const QVariantList &filter, bool forward, int offset) override
        {
            m_owner.check();
            return m_inner->rowAt(filter, forward, offset);
        }
        RowKey insert(const QList<Assignment> &values) override
        {
            m_owner.check();
            return m_inner->insert(values);
        }
        std::optional<RowKey> update(const RowKey &key, const QList<Assignment> &values) override
        {
            m_owner.check();
            return m_inner->update(key, values);
        }
        void remove(const RowKey &key) override
        {
            m_owner.check();
            m_inner->remove(key);
        }
        bool lock(const RowKey &key, int waitMs) override
        {
            m_owner.check();
            return m_inner->lock(key, waitMs);
        }
        void unlock(const RowKey &key) override
        {
            m_owner.check();
            m_inner->unlock(key);
        }
        bool lockKept(const RowKey &key) override
        {
            m_owner.check();
            // While down, the line above raises whatever the lock switch says. Otherwise a lost
            // lock reads as gone without asking the real table, which may well still hold it.
            return !m_owner.m_locksLost && m_inner->lockKept(key);
        }

    private:
        const LostConnection &m_owner;
        std::unique_ptr<StoredTable> m_inner;
    };

    class Connection final : public platform::Internal::FolderConnection
    {
    public:
        // The base is initialised before the members, so the folder text is read while the
        // parameter still holds the connection that is then moved away.
        Connection(const LostConnection &owner,
                   std::shared_ptr<platform::Internal::FolderConnection> inner)
            : FolderConnection(inner->folderText()), m_owner(owner), m_inner(std::move(inner))
        {
        }
        std::unique_ptr<platform::Internal::StoredTable>
        openTable(const QString &fileName, const QString &displayPath) override
        {
            m_owner.check();
            // The table is wrapped too; handing out the real one would take its reads and writes
            // out of reach of the switch.
            return std::make_unique<Stored>(m_owner, m_inner->openTable(fileName, displayPath));
        }
        void begin() override
        {
            m_owner.check();
            m_inner->begin();
        }
        void commit() override
        {
            m_owner.check();
            m_inner->commit();
            // Runs only once the real commit has returned; if the check or the commit raises, the
            // releases are left for a later rollback or commit.
            runReleases();
        }
        void rollback() override
        {
            // There is no check here, so a transaction begun before the switch went down can still
            // be ended and its releases run.
            m_inner->rollback();
            runReleases();
        }
        bool inTransaction() const override { return m_inner->inTransaction(); }
        void setBusyTimeout(int milliseconds) override { m_inner->setBusyTimeout(milliseconds); }

    private:
        const LostConnection &m_owner;
        std::shared_ptr<platform::Internal::FolderConnection> m_inner;
    };

    // Borrowed, not owned: the real backend has to outlive this object.
    platform::Internal::Backend &m_inner;
    bool m_down = false;
    bool m_locksLost = false;
    std::map<QString, std::weak_ptr<Connection>> m_shared;
};
