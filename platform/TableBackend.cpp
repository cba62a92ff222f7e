/*
 * Picks the storage backend for a folder and lets go of open read statements across the process.
 * backendFor() asks the registered backends first, then PostgreSQL, and falls back to SQLite
 * without asking it. Both registries hold plain pointers they don't own, so whoever adds an entry
 * must remove it before the object dies.
 */
#include "TableBackend.h"

#include "Error.h"
#include "Localisation.h"
#include "NativePath.h"

namespace platform::Internal {

// The default backend, in platform/sqlite.
Backend &sqliteBackend();
// Folders on a drive that maps to a PostgreSQL server, in platform/postgres.
Backend &postgresBackend();

namespace {

QList<Backend *> &backends()
{
    static QList<Backend *> list;
    return list;
}

QList<StatementHolder *> &holders()
{
    static QList<StatementHolder *> list;
    return list;
}

} // namespace

void FolderConnection::releaseAtEnd(const void *owner, std::function<void()> release)
{
    m_releases.append({owner, std::move(release)});
}

void FolderConnection::forgetReleases(const void *owner)
{
    m_releases.removeIf([owner](const auto &entry) { return entry.first == owner; });
}

void FolderConnection::runReleases()
{
    // The member is emptied before the callbacks run, so one that registers another release
    // doesn't alter the list being walked; the new entry waits for the next run.
    const auto releases = std::exchange(m_releases, {});
    for (const auto &entry : releases)
        entry.second();
}

void Backend::dropTable(const QString &, const QString &, const QString &displayPath)
{
    throw EngineError(engineText("The table file cannot be removed.") + tableLine(displayPath));
}

void registerBackend(Backend *backend)
{
    // Goes in front, so of two registered backends that serve the same folder the later one wins.
    backends().prepend(backend);
}

void unregisterBackend(Backend *backend)
{
    backends().removeAll(backend);
}

Backend &backendFor(const QString &folderText)
{
    for (Backend *backend : std::as_const(backends())) {
        if (backend->serves(folderText))
            return *backend;
    }
    if (postgresBackend().serves(folderText))
        return postgresBackend();
    return sqliteBackend();
}

void addHolder(StatementHolder *holder)
{
    holders().append(holder);
}

void removeHolder(StatementHolder *holder)
{
    holders().removeAll(holder);
}

void releaseStatements(StatementHolder *except)
{
    // Walks a copy, so a holder may remove itself from the registry while letting go.
    const QList<StatementHolder *> all = holders();
    for (StatementHolder *holder : all) {
        if (holder != except)
            holder->releaseStatement();
    }
}

QString folderLabel(const QString &folderText)
{
    const QString native = nativePath(folderText);
    if (native == folderText)
        return folderText;
    return folderText + QStringLiteral(" (") + native + u')';
}

QString engineText(const char *english)
{
    return tr2("Table", QString::fromUtf8(english));
}

QString tableLine(const QString &displayPath)
{
    return u'\n' + engineText("Table: %1").arg(displayPath);
}

} // namespace platform::Internal
