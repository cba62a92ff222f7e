/*
 * Chooses which storage serves a folder text and keeps two process-wide lists, one of registered
 * backends and one of holders with open reads. backendFor() goes from the registered backends to
 * PostgreSQL and then to SQLite, loading the PostgreSQL library on the first folder that needs it.
 * Default Backend operations and the pieces engine messages are built from are here too.
 */
#include "TableBackend.h"

#include "platform/Error.h"
#include "platform/LibraryLoader.h"
#include "platform/Localisation.h"
#include "platform/NativePath.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace platform::Internal {

// The default backend, in engine/sqlite.
Backend &sqliteBackend();

namespace {

// Folders on a drive that maps to a PostgreSQL server are served by engine/postgres, a
// library of its own beside this one: libpq and the libraries it brings (TLS, Kerberos,
// LDAP) cost every start some milliseconds, and most installations never reach a server.
struct PostgresLibrary
{
    Backend *backend = nullptr;
    QString path;
    QString reason; // the loader's, when backend is null
};

const PostgresLibrary &postgresLibrary()
{
    // Runs once per process, so a failed load is remembered as well: later calls get the same
    // reason and do not try again.
    static const PostgresLibrary library = [] {
        PostgresLibrary result;
        Dl_info self{};
        // The address of a function in this module tells where the module was loaded from, so the
        // library is looked for beside it.
        const QString folder =
            dladdr(reinterpret_cast<void *>(&backendFor), &self) != 0 && self.dli_fname
                ? QFileInfo(QFile::decodeName(self.dli_fname)).absolutePath()
                : QString();
        result.path = QDir(folder).filePath(QStringLiteral(TESS_PGSQL_LIBRARY));
        // Never unloaded: the connections it holds live as long as the process.
        LibraryLoader loader;
        using Entry = Backend *(*)();
        const LibraryHandle handle = loader.load(result.path);
        const auto entry = handle ? loader.resolve<Entry>(handle, "tess_pgsql_backend") : nullptr;
        if (entry)
            result.backend = entry();
        else
            result.reason = loader.lastErrorText();
        return result;
    }();
    return library;
}

Backend &postgresBackend(const QString &folderText)
{
    const PostgresLibrary &library = postgresLibrary();
    // Raised here and not while loading, because the load result is shared and only this call
    // knows the folder to name.
    if (!library.backend) {
        throw EngineError(
            engineText("The PostgreSQL backend cannot be loaded (%1).").arg(library.reason) +
            u'\n' + engineText("Library: %1").arg(library.path) + u'\n' +
            engineText("Folder: %1").arg(folderText));
    }
    return *library.backend;
}

QList<Backend *> &backends()
{
    // Built on first use, so a registration made during static initialisation finds the list
    // ready.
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
    // The owner pointer is only compared, not followed.
    m_releases.removeIf([owner](const auto &entry) { return entry.first == owner; });
}

void FolderConnection::runReleases()
{
    // The list is emptied before the callbacks run, so one that calls releaseAtEnd() queues for
    // the next end and does not disturb this loop.
    const auto releases = std::exchange(m_releases, {});
    for (const auto &entry : releases)
        entry.second();
}

bool Backend::tableExists(const QString &folderText, const QString &fileName,
                          const QString &displayPath)
{
    try {
        // The opened table is dropped at once. An EngineError reads as false whatever its cause.
        shared(folderText)->openTable(fileName, displayPath);
    } catch (const EngineError &) {
        return false;
    }
    return true;
}

void Backend::dropTable(const QString &, const QString &, const QString &displayPath)
{
    throw EngineError(engineText("The table file cannot be removed.") + tableLine(displayPath));
}

QStringList Backend::tableFiles(const QString &, const QString &displayPath)
{
    throw EngineError(engineText("The table files of the folder cannot be listed.") +
                      tableLine(displayPath));
}

void registerBackend(Backend *backend)
{
    // The list does not own the backend; unregister it before it is destroyed. With A and then B
    // registered for one folder, B answers.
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
    if (!driveConnection(folderText).isEmpty())
        return postgresBackend(folderText);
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
    // Loops over a copy, since a release may call removeHolder(). The copy still names removed
    // holders, so a release must not destroy another one.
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
    // The lookup needs the pattern with its %1 still in it; callers apply arg() to the result.
    return tr2("Table", QString::fromUtf8(english));
}

QString tableLine(const QString &displayPath)
{
    return u'\n' + engineText("Table: %1").arg(displayPath);
}

} // namespace platform::Internal
