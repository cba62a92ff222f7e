#pragma once

#include <QString>

namespace platform {

// A loaded dynamic library; null when loading failed.
using LibraryHandle = void *;

// Loads module libraries the way the system they were written for did: by bare
// file name, the program's own folder first with the name matched regardless of
// case, then the system loader's search order, always by absolute path so that
// nothing is ever loaded from the current folder. A failed operation leaves an
// error number (errno values; a file found nowhere is ENOENT, 2, the number the
// old platform gave too) and the loader's text for diagnostics.
class LibraryLoader final
{
public:
    // The program folder is QCoreApplication::applicationDirPath() unless set.
    LibraryLoader() = default;
    explicit LibraryLoader(const QString &programFolder);

    QString programFolder() const;
    // An empty folder restores the default.
    void setProgramFolder(const QString &folder);

    // `fileName` is a bare name such as "gl03.dll"; an absolute path is taken as it is
    // and not searched for; a relative path is never found. Resolves every symbol at once
    // (RTLD_NOW) and keeps them out of the global namespace (RTLD_LOCAL).
    LibraryHandle load(const QString &fileName);

    // The export `name`, or nullptr (error ENOENT) when the library has none.
    void *resolve(LibraryHandle library, const char *name);
    template <typename Function> Function resolve(LibraryHandle library, const char *name)
    {
        return reinterpret_cast<Function>(resolve(library, name));
    }

    // Drops the reference load() took; the library leaves the process with its last one.
    bool unload(LibraryHandle library);

    // The file a loaded library came from.
    static QString filePath(LibraryHandle library);

    // Of this loader's last operation: 0 and empty when it succeeded.
    int lastError() const { return m_lastError; }
    QString lastErrorText() const { return m_lastErrorText; }

private:
    QString findInProgramFolder(const QString &fileName) const;
    void setError(int error, const QString &text);

    QString m_programFolder;
    int m_lastError = 0;
    QString m_lastErrorText;
};

} // namespace platform
