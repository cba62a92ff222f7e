/*
 * Translates Windows-form folder texts into native paths or database connection texts. Both routes
 * look the drive letter up in the registry's "Drives" section: a PostgreSQL address makes the
 * drive a database, other text is its folder, and no entry means a default folder under the user's
 * data directory. nativePath() rules out a database first, then swaps the drive for its folder,
 * cleans the path and matches its case against the disk.
 */
#include "NativePath.h"

#include "Registry.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

QString dataHome()
{
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is ignored like an unset one, so the result does not depend on the
    // current folder.
    if (data.isEmpty() || !QDir::isAbsolutePath(data))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data;
}

bool hasDrive(const QString &text)
{
    return text.size() >= 2 && text[1] == u':' && text[0].isLetter();
}

// Finds each component that does not exist as written under another case.
QString matchCase(const QString &path)
{
    // A path that exists as written is taken at once, without listing folders.
    if (QFileInfo::exists(path))
        return path;
    const QStringList parts = path.split(u'/');
    QString done = path.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (part.isEmpty())
            continue;
        QString candidate =
            done.isEmpty() || done.endsWith(u'/') ? done + part : done + u'/' + part;
        // An exact name wins over one in another case. Otherwise the folder is listed and the
        // first match replaces the part: "/srv/Data1/cli.DB" becomes "/srv/data1/CLI.db" if that
        // is what the disk holds.
        if (!QFileInfo::exists(candidate)) {
            const QDir dir(done.isEmpty() ? QStringLiteral(".") : done);
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::System | QDir::NoDotAndDotDot);
            bool found = false;
            for (const QString &entry : entries) {
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    candidate =
                        done.isEmpty() || done.endsWith(u'/') ? done + entry : done + u'/' + entry;
                    found = true;
                    break;
                }
            }
            if (!found) {
                // Nothing further can match: keep the rest as written.
                QStringList rest = parts.mid(i);
                // Keeping the rest lets a file that does not exist yet be named inside a folder
                // that does.
                return (done.isEmpty() || done.endsWith(u'/') ? done : done + u'/') +
                       rest.join(u'/');
            }
        }
        done = candidate;
    }
    return done;
}

bool isConnection(const QString &mapped)
{
    return mapped.startsWith(QLatin1String("postgresql:"), Qt::CaseInsensitive) ||
           mapped.startsWith(QLatin1String("postgres:"), Qt::CaseInsensitive);
}

QString mappedDrive(const QString &drive)
{
    // The key is the lower-case letter and a colon, so "E:" and "e:" find the same entry.
    return Registry().read(QStringLiteral("Drives"), drive.left(1).toLower() + u':');
}

} // namespace

QString driveFolder(const QString &drive)
{
    const QString letter = drive.left(1).toLower();
    const QString mapped = mappedDrive(drive);
    // A connection text is no path: cleaning it would turn "///" into "/".
    if (isConnection(mapped))
        return mapped;
    if (!mapped.isEmpty())
        return QDir::cleanPath(mapped);
    return dataHome() + QStringLiteral("/tessellan/drives/") + letter;
}

// *folder is written only when a connection is returned; for a disk folder the caller's string
// stays unchanged.
QString driveConnection(const QString &text, QString *folder)
{
    QString rest;
    QString drive;
    if (hasDrive(text)) {
        drive = text.left(2);
        rest = text.mid(2);
    } else if (text.startsWith(u'\\')) {
        drive = QStringLiteral("e:");
        rest = text;
    } else {
        return {};
    }
    const QString mapped = mappedDrive(drive);
    if (!isConnection(mapped))
        return {};
    if (folder) {
        rest.replace(u'\\', u'/');
        // The added leading slash is collapsed with the text's own and then cut off:
        // "E:\TSDesk\Data1\" yields "tsdesk/data1", and "e:\" yields an empty text.
        rest = QDir::cleanPath(u'/' + rest).mid(1).toLower();
        *folder = rest;
    }
    return mapped;
}

QString nativePath(const QString &text)
{
    // A folder on a database server has no native path: messages name it as it is written.
    if (!driveConnection(text).isEmpty())
        return text;
    QString path = text;
    if (hasDrive(path)) {
        // The rest usually begins with a backslash, so this doubles the separator; cleanPath()
        // below reduces it to one.
        path = driveFolder(path.left(2)) + u'/' + path.mid(2);
    } else if (path.startsWith(u'\\')) {
        path = driveFolder(QStringLiteral("e:")) + u'/' + path;
    }
    path.replace(u'\\', u'/');
    path = QDir::cleanPath(path);
    return matchCase(path);
}

QString joinFolder(const QString &folder, const QString &name)
{
    // An empty folder gives the bare name, not one rooted at "\".
    if (folder.isEmpty() || folder.endsWith(u'\\') || folder.endsWith(u'/'))
        return folder + name;
    return folder + u'\\' + name;
}

} // namespace platform
