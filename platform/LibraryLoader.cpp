#include "LibraryLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// How the number of a failed load is decided. dlopen() reports a text, not a
// number, and leaves errno as whatever its last system call happened to set, so
// the number comes from what can be checked here, in this order:
//  1. The file the loader was given or found: cannot be stat'ed or opened gives
//     that errno; a directory gives EISDIR; anything that is not a shared object
//     of this machine's kind (text, too short, another ELF class, byte order or
//     machine, not ET_DYN) gives ENOEXEC.
//  2. No file found by us, and the system loader reports our own name as the one
//     it could not open: the errno whose strerror() ends its text, which for a
//     file found nowhere is ENOENT. The text and strerror() share one locale.
//  3. The library looks sound, so what failed is something it needs: a needed
//     library that could not be opened gives ELIBACC, anything else (an
//     undefined symbol, a failing initialiser) ELIBBAD.

using ElfHeader = ElfW(Ehdr);

// This process's own ELF header, the model of what it can load.
const ElfHeader *ownElfHeader()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&ownElfHeader), &info) == 0)
        return nullptr;
    return static_cast<const ElfHeader *>(info.dli_fbase);
}

// 0 when `path` looks like a shared object this process can load, else an errno.
int checkCandidate(const QByteArray &path)
{
    struct stat st = {};
    if (::stat(path.constData(), &st) != 0)
        return errno;
    if (S_ISDIR(st.st_mode))
        return EISDIR;
    if (!S_ISREG(st.st_mode))
        return ENOEXEC;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    ElfHeader header = {};
    const ssize_t got = ::read(fd, &header, sizeof header);
    ::close(fd);
    if (got != static_cast<ssize_t>(sizeof header) ||
        std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_type != ET_DYN)
        return ENOEXEC;
    if (const ElfHeader *own = ownElfHeader()) {
        if (header.e_ident[EI_CLASS] != own->e_ident[EI_CLASS] ||
            header.e_ident[EI_DATA] != own->e_ident[EI_DATA] || header.e_machine != own->e_machine)
            return ENOEXEC;
    }
    return 0;
}

// The errno whose strerror() text is `text`, or 0.
int errnoFromText(const QByteArray &text)
{
    if (text.isEmpty())
        return 0;
    for (int e = 1; e < 256; ++e) {
        if (text == std::strerror(e))
            return e;
    }
    return 0;
}

int loadErrorNumber(const QString &candidate, const QString &fileName, const QByteArray &message)
{
    if (!candidate.isEmpty()) {
        if (const int e = checkCandidate(QFile::encodeName(candidate)))
            return e;
    }
    // The system loader writes "<object>: <reason>", the reason of a failed open
    // ending in ": <strerror>".
    const qsizetype colon = message.indexOf(": ");
    const QByteArray object = colon < 0 ? QByteArray() : message.left(colon);
    const qsizetype lastColon = message.lastIndexOf(": ");
    const int e = lastColon < 0 ? 0 : errnoFromText(message.mid(lastColon + 2));
    if (candidate.isEmpty()) {
        if (object == QFile::encodeName(fileName))
            return e != 0 ? e : ENOENT;
        if (object.startsWith('/')) {
            if (const int found = checkCandidate(object))
                return found;
        }
    }
    return e != 0 ? ELIBACC : ELIBBAD;
}

} // namespace

LibraryLoader::LibraryLoader(const QString &programFolder) : m_programFolder(programFolder) {}

QString LibraryLoader::programFolder() const
{
    if (!m_programFolder.isEmpty())
        return m_programFolder;
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

void LibraryLoader::setProgramFolder(const QString &folder)
{
    m_programFolder = folder;
}

QString LibraryLoader::findInProgramFolder(const QString &fileName) const
{
    const QString folder = programFolder();
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    const QString exact = dir.filePath(fileName);
    if (QFileInfo(exact).isFile())
        return exact;
    // Sorted, so that of several spellings the same one wins every time.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().compare(fileName, Qt::CaseInsensitive) == 0)
            return entry.filePath();
    }
    return {};
}

LibraryHandle LibraryLoader::load(const QString &fileName)
{
    // dlopen(nullptr) and dlopen("") hand back the program itself.
    if (fileName.isEmpty()) {
        setError(EINVAL, QStringLiteral("no library name given"));
        return nullptr;
    }
    const QString candidate = fileName.contains(u'/') ? fileName : findInProgramFolder(fileName);
    const QByteArray target = QFile::encodeName(candidate.isEmpty() ? fileName : candidate);
    dlerror();
    if (void *handle = dlopen(target.constData(), RTLD_NOW | RTLD_LOCAL)) {
        setError(0, QString());
        return handle;
    }
    const char *message = dlerror();
    const QByteArray text = message ? QByteArray(message) : QByteArray();
    setError(loadErrorNumber(candidate, fileName, text), QString::fromLocal8Bit(text));
    return nullptr;
}

void *LibraryLoader::resolve(LibraryHandle library, const char *name)
{
    // dlsym() on a null handle would search the whole process.
    if (!library || !name) {
        setError(EINVAL, QStringLiteral("no library or export name given"));
        return nullptr;
    }
    dlerror();
    void *symbol = dlsym(library, name);
    if (!symbol) {
        const char *message = dlerror();
        setError(ENOENT, message
                             ? QString::fromLocal8Bit(message)
                             : QStringLiteral("%1: export is null").arg(QString::fromLatin1(name)));
        return nullptr;
    }
    setError(0, QString());
    return symbol;
}

bool LibraryLoader::unload(LibraryHandle library)
{
    if (!library) {
        setError(EINVAL, QStringLiteral("no library given"));
        return false;
    }
    dlerror();
    if (dlclose(library) != 0) {
        const char *message = dlerror();
        setError(EINVAL, message ? QString::fromLocal8Bit(message) : QString());
        return false;
    }
    setError(0, QString());
    return true;
}

QString LibraryLoader::filePath(LibraryHandle library)
{
    struct link_map *map = nullptr;
    if (!library || dlinfo(library, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name)
        return {};
    return QFile::decodeName(map->l_name);
}

void LibraryLoader::setError(int error, const QString &text)
{
    m_lastError = error;
    m_lastErrorText = text;
}

} // namespace platform
