#include "LibraryLoader.h"
#include "Component.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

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
//  1. No file found in the program folder or the system's library folders: ENOENT.
//  2. The file found cannot be stat'ed or opened gives that errno; a directory gives
//     EISDIR; anything that is not a shared object of this machine's kind (text, too
//     short, another ELF class, byte order or machine, not ET_DYN) gives ENOEXEC.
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

int loadErrorNumber(const QString &candidate, const QByteArray &message)
{
    if (const int e = checkCandidate(QFile::encodeName(candidate)))
        return e;
    // The system loader writes "<object>: <reason>", the reason of a failed open
    // ending in ": <strerror>".
    const qsizetype lastColon = message.lastIndexOf(": ");
    const int e = lastColon < 0 ? 0 : errnoFromText(message.mid(lastColon + 2));
    return e != 0 ? ELIBACC : ELIBBAD;
}

// Folders named in an ld.so.conf file, following its "include" lines.
void readLoaderConfig(const QString &path, QStringList &folders, int depth = 0)
{
    QFile file(path);
    if (depth > 8 || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&file);
    while (!in.atEnd()) {
        QString line = in.readLine();
        line = line.left(line.indexOf(u'#')).trimmed();
        if (line.startsWith(QLatin1String("include "))) {
            QString pattern = line.mid(8).trimmed();
            if (!pattern.startsWith(u'/'))
                pattern = QFileInfo(path).absolutePath() + u'/' + pattern;
            const QFileInfo where(pattern);
            const QDir dir(where.absolutePath());
            for (const QString &name : dir.entryList({where.fileName()}, QDir::Files, QDir::Name))
                readLoaderConfig(dir.filePath(name), folders, depth + 1);
        } else if (line.startsWith(u'/')) {
            folders << line;
        }
    }
}

// The system loader's search order written out as absolute folders, so that a library is
// never looked for relative to the current folder: an empty or relative entry of
// LD_LIBRARY_PATH (which the system loader takes as the current folder) is skipped.
QStringList systemFolders()
{
    QStringList folders;
    for (const QString &entry : qEnvironmentVariable("LD_LIBRARY_PATH").split(u':')) {
        if (entry.startsWith(u'/'))
            folders << entry;
    }
    readLoaderConfig(QStringLiteral("/etc/ld.so.conf"), folders);
    // The folder the C library came from carries the machine's multiarch name.
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&::dlopen), &info) != 0 && info.dli_fname) {
        const QString libc = QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
        folders << libc;
        if (libc.startsWith(QLatin1String("/lib")))
            folders << QStringLiteral("/usr") + libc;
    }
    folders << QStringLiteral("/lib") << QStringLiteral("/usr/lib");
    QStringList unique;
    QSet<QString> seen;
    for (const QString &folder : folders) {
        if (!seen.contains(folder)) {
            seen.insert(folder);
            unique << folder;
        }
    }
    return unique;
}

QString findInSystemFolders(const QString &fileName)
{
    for (const QString &folder : systemFolders()) {
        const QString path = folder + u'/' + fileName;
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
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
    // Only absolute paths reach dlopen(): a bare name given to it would be searched for in
    // the current folder too, by way of an empty LD_LIBRARY_PATH entry.
    QString candidate;
    if (fileName.startsWith(u'/'))
        candidate = fileName;
    else if (!fileName.contains(u'/'))
        candidate = findInProgramFolder(fileName);
    if (candidate.isEmpty() && !fileName.contains(u'/'))
        candidate = findInSystemFolders(fileName);
    if (candidate.isEmpty()) {
        setError(ENOENT, QStringLiteral("%1: not found in the program folder %2 nor in the "
                                        "system's library folders")
                             .arg(fileName, QDir::toNativeSeparators(programFolder())));
        return nullptr;
    }
    const QByteArray target = QFile::encodeName(QFileInfo(candidate).absoluteFilePath());
    dlerror();
    if (void *handle = dlopen(target.constData(), RTLD_NOW | RTLD_LOCAL)) {
        setError(0, QString());
        return handle;
    }
    const char *message = dlerror();
    const QByteArray text = message ? QByteArray(message) : QByteArray();
    setError(loadErrorNumber(candidate, text), QString::fromLocal8Bit(text));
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
    // Types the library defined may leave with it, and a later one take their addresses.
    forgetComponentTypes();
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
