/*
 * Packs an installation into one tar archive with checksums, and puts such an archive back.
 * backupInstallation gathers a copy of each folder in a working folder, describes it in a Manifest
 * and streams it out through TarWriter. restoreInstallation unpacks it with readArchive, which
 * checks the checksums, and compares the tables' rows before the target's tables are touched; it
 * then renames the files into place or copies them to a server and compares the rows again. An
 * installation already there is moved aside on request, and put back when placing or comparing
 * fails.
 */
#include "Backup.h"

#include "Setup.h"

#include "data/Installation.h"
#include "data/Schemas.h"
#include "data/TableVersions.h"
#include "data/Upgrade.h"
#include "data/UserPasswords.h"
#include "engine/FolderSnapshot.h"
#include "engine/Table.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/NativePath.h"
#include "platform/Registry.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QVersionNumber>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace {

QString tr(const char *english)
{
    return platform::tr2("Setup", QString::fromUtf8(english));
}

// Put in front of each member's name by TarWriter::header and taken off again by readArchive, so
// the code in between works with short names such as data1/cli.db.
const QString Root = QStringLiteral("tessellan-backup/");
const QString ManifestName = QStringLiteral("manifest.txt");
const QString SumsName = QStringLiteral("SHA256SUMS");
const QString ArchiveSumName = QStringLiteral("archive.sha256");
const QString SettingsMember = QStringLiteral("settings/registry.ini");
const QString InstallationSettings = QStringLiteral("tessellan.ini");
// Written into the manifest's first line. A restore refuses a higher number than its own, and 0 is
// taken to mean that the line was absent, so it cannot serve as a version.
constexpr int FormatVersion = 1;

// Such a folder has no files of its own to snapshot, rename or move aside, which is why both
// backup and restore branch on this.
bool onServer(const QString &folder)
{
    return !platform::driveConnection(folder).isEmpty();
}

// One table file as the manifest records it.
struct TableEntry
{
    QString member; // data/user.db, data1/cli.db
    int version = 0;
    // Taken over the rows as the engine reads them, not over the file. It can therefore still be
    // compared after a restore to a server, where there is no file whose sha256 could match.
    TableChecksum sum;
    QByteArray sha256; // hex, of the file's bytes
};

// Its text has one fact per line, the key first and the parts separated by single blanks. text()
// and parse() must change together, because parse() refuses a line whose key or number of parts it
// does not know.
struct Manifest
{
    // Stays 0 until a format line is read; parse() refuses a manifest that leaves it so.
    int format = 0;
    QVersionNumber program;
    QString created;
    QString source;
    QList<TableEntry> tables;
    QHash<QString, QByteArray> files; // every other member but the sums: its sha256 (hex)

    QByteArray text() const
    {
        QByteArray out = "tessellan-backup " + QByteArray::number(format) + '\n';
        out += "program " + program.toString().toUtf8() + '\n';
        out += "created " + created.toUtf8() + '\n';
        out += "source " + source.toUtf8() + '\n';
        // Six parts: key, member, version, row count, row checksum as 16 hex digits, sha256.
        // Version 3 with 120 rows and a checksum of 255 gives "table data1/cli.db 3 120
        // 00000000000000ff" and then the digest.
        for (const TableEntry &t : tables)
            out += "table " + t.member.toUtf8() + ' ' + QByteArray::number(t.version) + ' ' +
                   QByteArray::number(t.sum.rows) + ' ' +
                   QByteArray::number(t.sum.sum, 16).rightJustified(16, '0') + ' ' + t.sha256 +
                   '\n';
        // A hash has no stable order; sorting gives the same text for the same files.
        QStringList names = files.keys();
        names.sort();
        for (const QString &name : std::as_const(names))
            out += "file " + name.toUtf8() + ' ' + files.value(name) + '\n';
        return out;
    }

    static Manifest parse(const QByteArray &text)
    {
        Manifest m;
        // The text ends in a newline, so the split leaves an empty last piece, which is skipped.
        for (const QByteArray &line : text.split('\n')) {
            if (line.isEmpty())
                continue;
            const QList<QByteArray> parts = line.split(' ');
            const QByteArray &key = parts.first();
            bool ok = true;
            if (key == "tessellan-backup" && parts.size() == 2) {
                m.format = parts[1].toInt(&ok);
            } else if (key == "program" && parts.size() == 2) {
                m.program = QVersionNumber::fromString(QString::fromUtf8(parts[1]));
                ok = !m.program.isNull();
            } else if (key == "created" || key == "source") {
                (key == "created" ? m.created : m.source) =
                    QString::fromUtf8(line.mid(key.size() + 1));
            } else if (key == "table" && parts.size() == 6) {
                TableEntry t;
                t.member = QString::fromUtf8(parts[1]);
                // One flag per number, since each conversion sets its own; a single bad number
                // refuses the whole line.
                bool a = false, b = false, c = false;
                t.version = parts[2].toInt(&a);
                t.sum.rows = parts[3].toInt(&b);
                t.sum.sum = parts[4].toULongLong(&c, 16);
                t.sha256 = parts[5];
                ok = a && b && c;
                m.tables << t;
            } else if (key == "file" && parts.size() == 3) {
                m.files.insert(QString::fromUtf8(parts[1]), parts[2]);
            } else {
                ok = false;
            }
            if (!ok)
                throw platform::Error(tr("its manifest has a line this program cannot read: %1")
                                          .arg(QString::fromUtf8(line)));
        }
        // Absent lines raise nothing in the loop, they only leave the defaults. Without this check
        // a manifest lacking them would pass the version comparison in restoreInstallation.
        if (m.format == 0 || m.program.isNull())
            throw platform::Error(tr("its manifest does not say which program wrote it"));
        return m;
    }
};

// The hash reads from the open file itself, so a large table need not be held in memory. The
// result is lower-case hex, the form in which the manifest and the sums file carry it.
QByteArray sha256Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(tr("Cannot read %1").arg(path));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

// The folder of a member (data, data1) as the data folder's text with the company's suffix.
QString folderOfMember(const QString &dataFolder, const QString &memberFolder)
{
    // Drops the four letters of "data" and keeps the company's suffix: with the data folder
    // /srv/desk/data, "data1" gives /srv/desk/data1 and "data" gives the data folder itself.
    return dataFolder + memberFolder.mid(4);
}

// The declared table of a folder's file name; none for a file the installation does not have.
std::optional<platform::TableSchema> schemaOf(const QString &memberFolder, const QString &fileName)
{
    // The folder named exactly "data" holds the common tables; any other name is taken for a
    // company's folder and searched among the company tables. Case is ignored in the file name.
    for (const platform::TableSchema &schema :
         installationTables(memberFolder != QLatin1String("data")))
        if (schema.fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return schema;
    return std::nullopt;
}

// ustar, as tar and every archive tool read it.
class TarWriter
{
public:
    // Only a reference is kept: the device must be open for writing and outlive the writer.
    explicit TarWriter(QIODevice &out) : m_out(out) {}

    void add(const QString &name, const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw platform::Error(tr("Cannot read %1").arg(path));
        // The header announces the size before any content is read. A file that runs out early
        // therefore raises an error below instead of leaving a member shorter than its header
        // says. Reading at most 1 MiB at a time keeps large tables out of memory.
        header(name, file.size());
        QByteArray buffer;
        qint64 left = file.size();
        while (left > 0) {
            buffer = file.read(qMin<qint64>(left, 1 << 20));
            if (buffer.isEmpty())
                throw platform::Error(tr("Cannot read %1").arg(path));
            write(buffer);
            left -= buffer.size();
        }
        pad(file.size());
    }
    void add(const QString &name, const QByteArray &content)
    {
        header(name, content.size());
        write(content);
        pad(content.size());
    }
    // The checksum of everything written so far.
    QByteArray digest() const { return m_hash.result().toHex(); }
    // Two blocks of zeros are tar's end mark. It comes after the checksum member and is not
    // covered by it; readArchive stops at the first of the two.
    void finish() { write(QByteArray(1024, '\0')); }

private:
    void header(const QString &name, qint64 size)
    {
        // Starting from zeros leaves unused fields empty and gives each number written by octal()
        // its closing NUL.
        QByteArray h(512, '\0');
        const QByteArray n = (Root + name).toUtf8();
        // Under 100 bytes, the width of the name field, at least one zero is left to end the name.
        Q_ASSERT(n.size() < 100);
        std::memcpy(h.data(), n.constData(), size_t(n.size()));
        // Numbers are octal text padded with zeros to one less than the field's width. A size of
        // 1000 in the 12-byte field becomes "00000001750", eleven digits, and the byte after it
        // stays NUL.
        auto octal = [&](int at, int width, qint64 value) {
            const QByteArray text = QByteArray::number(value, 8).rightJustified(width - 1, '0');
            std::memcpy(h.data() + at, text.constData(), size_t(text.size()));
        };
        // Mode, user, group, size and time, at the offsets ustar fixes. Unpacked with tar, a
        // member is readable and writable by its owner alone.
        octal(100, 8, 0600);
        octal(108, 8, 0);
        octal(116, 8, 0);
        octal(124, 12, size);
        octal(136, 12, QDateTime::currentSecsSinceEpoch());
        h[156] = '0';
        std::memcpy(h.data() + 257,
                    "ustar\0"
                    "00",
                    8);
        // The header's checksum is the sum of its 512 bytes with the checksum field itself counted
        // as eight blanks. So the field is blanked first and filled in after the sum, as six octal
        // digits, a NUL and the blank that remains. readArchive counts these eight bytes as blanks
        // for the same reason.
        std::memset(h.data() + 148, ' ', 8);
        int sum = 0;
        for (const char c : std::as_const(h))
            sum += uchar(c);
        const QByteArray text = QByteArray::number(sum, 8).rightJustified(6, '0');
        std::memcpy(h.data() + 148, text.constData(), 6);
        h[154] = '\0';
        write(h);
    }
    // Tar content fills whole blocks of 512 bytes. A member of 700 bytes leaves 188 in its last
    // block and gets 324 zeros; one of exactly 1024 bytes, or an empty one, gets none.
    void pad(qint64 size)
    {
        if (size % 512)
            write(QByteArray(int(512 - size % 512), '\0'));
    }
    // The single way to the device, so that digest() covers headers, content and padding alike.
    // Writing to m_out directly would make the archive's checksum wrong.
    void write(const QByteArray &bytes)
    {
        m_hash.addData(bytes);
        if (m_out.write(bytes) != bytes.size())
            throw platform::Error(tr("Cannot write the archive: %1").arg(m_out.errorString()));
    }

    QIODevice &m_out;
    QCryptographicHash m_hash{QCryptographicHash::Sha256};
};

// Reads an archive into a folder, checking its structure and its own checksum; every
// refusal names what is wrong.
Manifest readArchive(const QString &archive, const QString &stage)
{
    QFile in(archive);
    if (!in.open(QIODevice::ReadOnly))
        throw platform::Error(tr("Cannot read the archive %1: %2").arg(archive, in.errorString()));
    // Runs over whole blocks, headers and padding included, to be compared with the archive's own
    // checksum. The separate hash made for each member below covers only that member's content.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QHash<QString, QByteArray> memberSums; // by member name, of their bytes
    QByteArray manifestText;
    QByteArray sumsText;
    QByteArray archiveSum;
    bool ended = false;
    // Three names at the top, the settings file, and files directly inside "data" or "data" plus
    // digits. The part after the folder admits no slash, so a deeper path is refused. A new kind
    // of member has to be added here before a restore accepts it.
    const QRegularExpression validName(
        QStringLiteral("^(manifest\\.txt|SHA256SUMS|archive\\.sha256|settings/registry\\.ini|"
                       "data[0-9]*/[A-Za-z0-9_.-]+)$"));
    for (;;) {
        const QByteArray h = in.read(512);
        // A complete archive leaves the loop at its block of zeros. Running out of bytes here
        // means that block was never reached.
        if (h.size() < 512)
            throw platform::Error(tr("it ends before its end (it was cut short)"));
        if (h.count('\0') == 512) {
            ended = true;
            break;
        }
        // The checksum vouches only for what stands before it, so nothing but the end mark may
        // follow.
        if (!archiveSum.isEmpty())
            throw platform::Error(tr("it goes on after its checksum"));
        int sum = 0;
        for (int i = 0; i < 512; ++i)
            sum += (i >= 148 && i < 156) ? ' ' : uchar(h[i]);
        bool ok = false;
        // The field holds digits, a NUL and a blank; trimming removes the blank and the
        // replacement removes the NUL, which the conversion would not accept.
        const int stored = h.mid(148, 8).trimmed().replace('\0', "").toInt(&ok, 8);
        if (!ok || stored != sum || h.mid(257, 5) != "ustar")
            throw platform::Error(tr("a member's header is damaged"));
        const QString fullName = QString::fromUtf8(h.left(100).data());
        const qint64 size = h.mid(124, 12).trimmed().replace('\0', "").toLongLong(&ok, 8);
        if (!ok || size < 0)
            throw platform::Error(tr("a member's header is damaged"));
        // The digest is taken here, before this member's header is added, because
        // TarWriter::digest() was also called before that header was written. Its header and
        // content stay out of the hash.
        const bool isSum = fullName == Root + ArchiveSumName;
        if (isSum)
            archiveSum = hash.result().toHex();
        else
            hash.addData(h);
        const QString name = fullName.mid(Root.size());
        // Besides its name, a member must be new, since a second one of the same name would make
        // the recorded sums ambiguous, and a plain file: type '0', or NUL as older tar formats
        // mark it.
        if (!fullName.startsWith(Root) || !validName.match(name).hasMatch() ||
            memberSums.contains(name) || (h[156] != '0' && h[156] != '\0'))
            throw platform::Error(
                tr("it holds a member this program does not know: %1").arg(fullName));
        QFile out;
        // Tables and settings have a folder in their name and go to the working folder. The
        // manifest and the two checksum members have none; they are collected in memory and looked
        // at after the loop.
        const bool keep = name.contains(u'/');
        if (keep) {
            const QString path = QDir(stage).filePath(name);
            QDir().mkpath(QFileInfo(path).path());
            out.setFileName(path);
            // NewOnly refuses to write over a file that is already there.
            if (!out.open(QIODevice::NewOnly | QIODevice::WriteOnly))
                throw platform::Error(tr("Cannot write %1").arg(path));
        }
        QCryptographicHash member(QCryptographicHash::Sha256);
        QByteArray small;
        // Rounded up to whole blocks, so that the padding is read past and hashed too: 700 bytes
        // give 1211 / 512 = 2 blocks, 1024 bytes.
        const qint64 padded = (size + 511) / 512 * 512;
        qint64 left = padded;
        while (left > 0) {
            const QByteArray block = in.read(qMin<qint64>(left, 1 << 20));
            if (block.isEmpty())
                throw platform::Error(tr("it ends before its end (it was cut short)"));
            if (!isSum)
                hash.addData(block);
            // Cuts the padding off the block. With a size of 700 the only block has 1024 bytes and
            // starts at 0, so its first 700 are data. The lower bound of 0 covers a block that
            // lies wholly in the padding.
            const qint64 at = padded - left;
            const QByteArray data =
                block.left(int(qMax<qint64>(0, qMin<qint64>(block.size(), size - at))));
            member.addData(data);
            if (keep && out.write(data) != data.size())
                throw platform::Error(tr("Cannot write %1").arg(out.fileName()));
            if (!keep)
                small += data;
            left -= block.size();
        }
        memberSums.insert(name, member.result().toHex());
        if (name == ManifestName)
            manifestText = small;
        else if (name == SumsName)
            sumsText = small;
        else if (isSum)
            archiveSum = archiveSum == small.trimmed() ? archiveSum : QByteArray("x");
    }
    Q_UNUSED(ended);
    if (archiveSum.isEmpty())
        throw platform::Error(tr("its checksum is missing"));
    // "x" is the mark set above for a mismatch; a real digest has 64 characters and cannot equal
    // it.
    if (archiveSum == "x")
        throw platform::Error(tr("its checksum does not match its contents (it was changed or "
                                 "damaged)"));
    if (manifestText.isEmpty())
        throw platform::Error(tr("its manifest is missing"));
    // The sums file lists every member, the manifest included, as sha256sum writes them.
    for (const QByteArray &line : sumsText.split('\n')) {
        if (line.isEmpty())
            continue;
        // The digest takes 64 characters and two blanks follow it, so the name begins at position
        // 66. backupInstallation's sumLine writes the same form.
        const QByteArray digest = line.left(64);
        const QString name = QString::fromUtf8(line.mid(66));
        if (!memberSums.contains(name))
            throw platform::Error(tr("the file %1 is missing from it").arg(name));
        if (memberSums.value(name) != digest)
            throw platform::Error(tr("the checksum of %1 does not match").arg(name));
    }
    Manifest manifest = Manifest::parse(manifestText);
    for (const TableEntry &t : std::as_const(manifest.tables))
        if (!memberSums.contains(t.member))
            throw platform::Error(tr("the table %1 is missing from it").arg(t.member));
        else if (memberSums.value(t.member) != t.sha256)
            throw platform::Error(tr("the checksum of %1 does not match").arg(t.member));
    // A member that is absent gives an empty sum, which differs from the recorded digest, so one
    // comparison finds both cases.
    for (auto it = manifest.files.cbegin(); it != manifest.files.cend(); ++it)
        if (memberSums.value(it.key()) != it.value())
            throw platform::Error(tr("the file %1 is missing from it or damaged").arg(it.key()));
    return manifest;
}

// Where a restore's tables get the declarations of this program: tables of an older one
// are upgraded step by step.
void upgradeRestoredTables(const QString &stage, const Manifest &manifest)
{
    // Only compares versions and changes nothing. It runs before an installation is moved aside or
    // a file placed, so a table that is too new leaves the target as it was.
    for (const TableEntry &t : manifest.tables) {
        const QString fileName = QFileInfo(t.member).fileName();
        if (t.version > tableFileVersion(fileName))
            throw platform::Error(tr("The table %1 of the archive was written by a newer "
                                     "program; nothing was restored.")
                                      .arg(t.member));
    }
    Q_UNUSED(stage); // an older archive is upgraded once it is restored and checked
}

// The folders of an installation: the data folder and one per company of its companies
// table, as the archive names them (data, data1, ...).
QStringList installationFolders(const QString &dataFolder)
{
    // The data folder comes first, then one folder per row of the companies table: codes 1 and 2
    // give data, data1 and data2. If that table cannot be opened the error goes to the caller;
    // MovedAside::move handles it, a backup stops on it.
    QStringList folders{QStringLiteral("data")};
    platform::Table comp;
    comp.setDatabaseName(dataFolder);
    schemas::declare(comp, schemas::comp());
    comp.setReadOnly(true);
    comp.open();
    for (comp.first(); !comp.eof(); comp.next())
        folders << QStringLiteral("data") +
                       comp.fieldByName(QStringLiteral("Comp_Code")).asString();
    return folders;
}

// A folder for what a backup or a restore puts together, private to the user, beside where
// its result goes (the same disk, not the system's temporary folder).
std::unique_ptr<QTemporaryDir> workFolder(const QString &besidePath)
{
    QDir().mkpath(besidePath);
    // The temporary folder is deleted with this object, also when an error passes through. Callers
    // must hold the pointer for as long as they use the path.
    auto dir =
        std::make_unique<QTemporaryDir>(besidePath + QStringLiteral("/.tessellan-work-XXXXXX"));
    if (!dir->isValid())
        throw platform::Error(tr("Cannot create a working folder in %1").arg(besidePath));
    ::chmod(QFile::encodeName(dir->path()).constData(), 0700);
    return dir;
}

// A folder on a server copied into SQLite files, every table read inside one transaction of
// the folder: it holds the folder's write turn, so no workstation commits to the folder
// meanwhile and its tables agree with each other.
void copyServerFolder(const QString &folder, const QString &memberFolder, const QString &to)
{
    platform::Database database(QStringLiteral("BackupDatabase"));
    // Gives the connection of each call a name of its own. The readers below join the connection,
    // and with it the transaction, by that name.
    static int serial = 0;
    database.setDatabaseName(QStringLiteral("tessellan-backup-%1").arg(++serial));
    database.params() = {QStringLiteral("path=") + folder};
    database.open();
    database.startTransaction();
    try {
        QStringList held;
        for (const QString &file : platform::Table::tableFiles(folder)) {
            // Compared without extension and in lower case, here and in the copy loop below. A
            // table the program does not declare stops the backup, since it would otherwise be
            // left out unnoticed. The one exception is the installation's settings, in the data
            // folder, which are written separately at the end.
            held << QFileInfo(file).completeBaseName().toLower();
            if (!schemaOf(memberFolder, file) &&
                !(memberFolder == QLatin1String("data") &&
                  held.last() ==
                      QFileInfo(installationSettingsFile()).completeBaseName().toLower()))
                throw platform::Error(tr("The folder %1 holds table files the backup does "
                                         "not know (%2); nothing was written.")
                                          .arg(folder, file));
        }
        for (const platform::TableSchema &schema :
             installationTables(memberFolder != QLatin1String("data"))) {
            // A table made at its option's first use may not exist yet.
            if (!held.contains(QFileInfo(schema.fileName).completeBaseName().toLower()))
                continue;
            // The user table has a locator beyond its plain declaration. Reader and writer must
            // both declare it, or it would not be copied with the rows.
            const bool users = schema.fileName == schemas::user().fileName;
            platform::Table reader;
            reader.setDatabaseName(database.databaseName());
            schemas::declare(reader, schema);
            if (users)
                userpasswords::declareLocator(reader);
            reader.setReadOnly(true);
            reader.open();
            platform::Table::createTable(to, schema);
            platform::Table writer;
            writer.setDatabaseName(to);
            schemas::declare(writer, schema);
            if (users)
                userpasswords::declareLocator(writer);
            writer.open();
            // One source field for each stored field of the writer, in the writer's order, which
            // is the order the row is filled in below. Calculated fields have nothing to store. A
            // field the source lacks is a null pointer here and becomes an empty value.
            QList<platform::Field *> read;
            for (const platform::Field *field : writer.fields())
                if (!field->isCalculated())
                    read << reader.findField(field->name());
            reader.first();
            // Called for one row after another until it returns false. It must move the reader on
            // before returning true, or the same row would be appended without end.
            writer.appendRows([&](QVariantList &row) {
                if (reader.eof())
                    return false;
                for (const platform::Field *field : std::as_const(read))
                    row << (field ? field->value() : QVariant());
                reader.next();
                return true;
            });
            writer.close();
        }
        if (memberFolder == QLatin1String("data")) {
            // The loop copies declared tables only, so these settings are carried over by hand.
            // The key is stored as hex text, and only when the folder has one.
            setFactoryPasswordHash(to, factoryPasswordHash(folder));
            const QByteArray key = userpasswords::locatorKey(folder);
            if (!key.isEmpty())
                setInstallationSetting(to, QStringLiteral("PasswordLocatorKey"),
                                       QString::fromLatin1(key.toHex()));
        }
    } catch (...) {
        database.rollback();
        throw;
    }
    // The transaction served reading alone, so there is nothing to commit; rolling back ends it
    // and gives up the folder's write turn.
    database.rollback();
}

} // namespace

// The version this program declares for a table, 1 for a table without a version history. The
// manifest falls back to the same 1 when a folder records no version.
int tableFileVersion(const QString &fileName)
{
    const schemas::VersionedTable *table = schemas::versionedTable(fileName);
    return table ? table->version() : 1;
}

// Returns one report line per table. Progress is counted in steps of a total known from the start.
// The archive appears under its name only at the commit near the end, so an error before that
// leaves an earlier archive of the same name in place.
QStringList backupInstallation(const QString &dataFolder, const QString &archive,
                               const BackupProgress &progress)
{
    SetupOptions source;
    source.dataFolder = dataFolder;
    if (installationState(source) != InstallationState::Complete)
        throw platform::Error(
            tr("There is no finished installation in %1 to back up.").arg(dataFolder));
    const QString archivePath = QFileInfo(archive).absoluteFilePath();
    const auto work = workFolder(QFileInfo(archivePath).path());
    const QString stage = work->path();
    const QStringList folders = installationFolders(dataFolder);
    // Each folder counts twice, once when it is copied and once when it is described in the
    // manifest, and writing the archive counts once: a data folder and two companies make 3 * 2 +
    // 1 = 7.
    const int steps = int(folders.size()) * 2 + 1;
    int done = 0;
    auto step = [&] {
        if (progress)
            progress(++done, steps);
    };

    if (onServer(dataFolder)) {
        for (const QString &folder : folders) {
            const QString to = QDir(stage).filePath(folder);
            QDir().mkpath(to);
            copyServerFolder(folderOfMember(dataFolder, folder), folder, to);
            step();
        }
    } else {
        for (const QString &folder : folders) {
            const QString from = folderOfMember(dataFolder, folder);
            const QString to = QDir(stage).filePath(folder);
            QDir().mkpath(to);
            QStringList files = platform::Table::tableFiles(from);
            // Looked through before the snapshot, so an undeclared table file stops the backup
            // instead of being dropped in silence.
            for (const QString &file : std::as_const(files))
                if (!schemaOf(folder, file))
                    throw platform::Error(tr("The folder %1 holds table files the backup does "
                                             "not know (%2); nothing was written.")
                                              .arg(from, file));
            platform::snapshotTables(from, files, to);
            // The settings file is not a table and is missing from the snapshot's list, so it is
            // copied by itself. Only the data folder has one to copy, and it may be absent.
            const QString settings =
                QDir(platform::nativePath(from)).filePath(InstallationSettings);
            if (folder == QLatin1String("data") && QFileInfo::exists(settings) &&
                !QFile::copy(settings, QDir(to).filePath(InstallationSettings)))
                throw platform::Error(tr("Cannot read %1").arg(settings));
            step();
        }
    }

    Manifest manifest;
    manifest.format = FormatVersion;
    manifest.program = QVersionNumber::fromString(QStringLiteral(TESS_PROGRAM_VERSION));
    manifest.created = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    manifest.source = dataFolder;
    QStringList members;
    QStringList lines;
    for (const QString &folder : folders) {
        const QDir dir(QDir(stage).filePath(folder));
        // The versions the folder records for its tables, read from its snapshot.
        const QHash<QString, int> stored = tableversions::storedVersions(
            dir.path(),
            folder == QLatin1String("data") ? schemas::commonTables() : schemas::companyTables());
        for (const QString &file : dir.entryList(QDir::Files, QDir::Name)) {
            const QString member = folder + u'/' + file;
            // Describes the copies in the working folder, not the live files, so the sums match
            // what goes into the archive even if work goes on meanwhile. The row checksum and the
            // sha256 are taken from the same file.
            if (const auto schema = schemaOf(folder, file)) {
                TableEntry t;
                t.member = member;
                t.version = stored.value(schema->fileName.toLower(), 1);
                t.sum = tableChecksum(dir.path(), *schema);
                t.sha256 = sha256Of(dir.filePath(file));
                manifest.tables << t;
                lines << tr("%1: %2 rows, checksum %3")
                             .arg(member)
                             .arg(t.sum.rows)
                             .arg(t.sum.sum, 16, 16, QLatin1Char('0'));
            } else if (file == InstallationSettings) {
                manifest.files.insert(member, sha256Of(dir.filePath(file)));
            } else {
                continue; // what the engine keeps beside its tables
            }
            // Reached only by files the manifest records; the list decides what is written to the
            // archive and in which order.
            members << member;
        }
        step();
    }
    const QString registry = platform::Registry::defaultFile();
    const bool withSettings = QFileInfo::exists(registry);
    if (withSettings)
        manifest.files.insert(SettingsMember, sha256Of(registry));

    // Written to a temporary file that replaces the target only on commit(); an object destroyed
    // without one discards what it wrote. The permissions are narrowed on the open file before the
    // first byte goes in.
    QSaveFile out(archivePath);
    if (!out.open(QIODevice::WriteOnly))
        throw platform::Error(
            tr("Cannot write the archive %1: %2").arg(archivePath, out.errorString()));
    ::fchmod(out.handle(), 0600);
    // The manifest goes first. The sums file follows all members it lists, and the archive's
    // checksum comes last because it covers everything before it; readArchive refuses a member
    // after it.
    TarWriter tar(out);
    const QByteArray manifestText = manifest.text();
    tar.add(ManifestName, manifestText);
    QByteArray sums;
    auto sumLine = [&](const QString &name, const QByteArray &digest) {
        sums += digest + "  " + name.toUtf8() + '\n';
    };
    sumLine(ManifestName,
            QCryptographicHash::hash(manifestText, QCryptographicHash::Sha256).toHex());
    if (withSettings) {
        tar.add(SettingsMember, registry);
        sumLine(SettingsMember, manifest.files.value(SettingsMember));
    }
    for (const QString &member : std::as_const(members)) {
        tar.add(member, QDir(stage).filePath(member));
        // A table's digest is in its manifest entry, that of the installation's settings file in
        // the manifest's file list.
        const auto table = std::find_if(manifest.tables.cbegin(), manifest.tables.cend(),
                                        [&](const TableEntry &t) { return t.member == member; });
        sumLine(member,
                table != manifest.tables.cend() ? table->sha256 : manifest.files.value(member));
    }
    tar.add(SumsName, sums);
    // The digest is worked out before add() writes this member's header, so it covers the archive
    // up to this point, the sums file included.
    tar.add(ArchiveSumName, tar.digest() + '\n');
    tar.finish();
    if (!out.commit())
        throw platform::Error(
            tr("Cannot write the archive %1: %2").arg(archivePath, out.errorString()));
    step();
    return lines;
}

namespace {

// An installation moved aside to dated folders, put back if the restore fails.
class MovedAside
{
public:
    void move(const QString &dataFolder)
    {
        // Taken once, so that all folders of one installation carry the same stamp and can be
        // recognised as belonging together.
        const QString stamp =
            QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        QStringList folders;
        try {
            // When the companies table cannot be read the companies are unknown, and only the data
            // folder is moved.
            folders = installationFolders(dataFolder);
        } catch (const platform::Error &) {
            folders = {QStringLiteral("data")};
        }
        for (const QString &folder : std::as_const(folders)) {
            const QString from = platform::nativePath(folderOfMember(dataFolder, folder));
            if (!QFileInfo(from).isDir())
                continue;
            const QString to = from + QStringLiteral(".before-restore-") + stamp;
            if (!QDir().rename(from, to))
                throw platform::Error(tr("Cannot move %1 aside to %2").arg(from, to));
            // Noted only after the rename succeeded, so putBack() touches just the folders that
            // were really moved.
            m_moves.append({from, to});
        }
    }
    void putBack() noexcept
    {
        // Newest move first. What a failed restore left at the old place is removed before the
        // rename, because a folder cannot be renamed onto one that has files in it.
        for (auto it = m_moves.crbegin(); it != m_moves.crend(); ++it) {
            QDir(it->first).removeRecursively();
            QDir().rename(it->second, it->first);
        }
        m_moves.clear();
    }
    QStringList lines() const
    {
        QStringList out;
        for (const auto &[from, to] : m_moves)
            out << tr("%1 was moved aside to %2").arg(from, to);
        return out;
    }

private:
    QList<QPair<QString, QString>> m_moves;
};

// Puts the checked files of the working folder in place on disk by renaming them (both lie
// on the same disk), the installation marked unfinished until check() has compared every
// table with the manifest; a failure takes away what was placed and made.
void placeOnDisk(const QString &stage, const QString &dataFolder, const QStringList &folders,
                 const std::function<void()> &check)
{
    QStringList madeFolders; // the deepest last
    QStringList placed;
    bool markMade = false;
    try {
        const QString data = platform::nativePath(dataFolder);
        // Walks up to the first folder that exists and puts each missing one in front. With
        // /a/b/data wanted and /a absent the list becomes /a, /a/b, and the installation's own
        // folders follow, so a parent is made before its children.
        for (QString dir = QFileInfo(data).absolutePath(); !QFileInfo::exists(dir);
             dir = QFileInfo(dir).path())
            madeFolders.prepend(dir);
        for (const QString &folder : folders) {
            const QString to = platform::nativePath(folderOfMember(dataFolder, folder));
            if (!QFileInfo::exists(to))
                madeFolders << to;
        }
        // Made one by one instead of with a single mkpath, so that the list tells exactly which
        // folders a failure has to take away. They are open to their owner only.
        for (const QString &dir : std::as_const(madeFolders))
            if (!QDir().mkdir(dir) ||
                !QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
                throw platform::Error(tr("Cannot create the folder %1").arg(dir));
        // A mark that was there before belongs to an earlier unfinished installation; the clean-up
        // below must leave it standing.
        markMade = !QFileInfo::exists(unfinishedMarkFile(dataFolder));
        if (!markUnfinished(dataFolder))
            throw platform::Error(tr("Cannot write in the folder %1").arg(data));
        for (const QString &folder : folders) {
            const QDir from(QDir(stage).filePath(folder));
            const QDir to(platform::nativePath(folderOfMember(dataFolder, folder)));
            for (const QString &file : from.entryList(QDir::Files)) {
                // A journal left beside an older file would be played back into this one.
                QFile::remove(to.filePath(file) + QStringLiteral("-journal"));
                // Renaming does not replace an existing file, so an old one has to go first.
                QFile::remove(to.filePath(file));
                if (!QFile::rename(from.filePath(file), to.filePath(file)))
                    throw platform::Error(tr("Cannot write %1").arg(to.filePath(file)));
                placed << to.filePath(file);
                QFile::setPermissions(to.filePath(file), QFile::ReadOwner | QFile::WriteOwner);
            }
        }
        check();
        if (!markFinished(dataFolder))
            throw platform::Error(tr("Cannot finish the installation in %1").arg(data));
    } catch (...) {
        for (const QString &file : std::as_const(placed))
            QFile::remove(file);
        if (markMade)
            markFinished(dataFolder);
        // Deepest first, the reverse of the order they were made in. A folder that was never made
        // does no harm here.
        for (auto it = madeFolders.crbegin(); it != madeFolders.crend(); ++it)
            QDir(*it).removeRecursively();
        throw;
    }
}

} // namespace

// Refusals come first: the archive's structure and sums, the program's version, the rows, the
// tables' versions, then an installation already in the target. Only after these is anything moved
// aside or placed. Returns the report lines: tables, folders moved aside, upgrades, settings.
QStringList restoreInstallation(const QString &archive, const QString &dataFolder, bool force,
                                const BackupProgress &progress)
{
    const bool server = onServer(dataFolder);
    const QString target = server ? QString() : platform::nativePath(dataFolder);
    // For a target on disk the working folder lies beside it, because placeOnDisk renames files
    // out of it and needs both on the same disk. A server has no such place, so the system's
    // temporary folder serves.
    const auto work = workFolder(server ? QDir::tempPath() : QFileInfo(target).path());
    const QString stage = work->path();
    int done = 0;
    const int steps = 4;
    auto step = [&] {
        if (progress)
            progress(++done, steps);
    };
    Manifest manifest;
    try {
        // Texts such as "its checksum is missing" are clauses made to fit into the sentence below;
        // a new refusal in readArchive should read the same way.
        manifest = readArchive(archive, stage);
    } catch (const platform::Error &e) {
        throw platform::Error(
            tr("The archive %1 is refused: %2; nothing was restored.").arg(archive, e.message()));
    }
    // The parts of a version compare as numbers, so 2.10 counts as newer than 2.9.
    if (manifest.format > FormatVersion ||
        manifest.program > QVersionNumber::fromString(QStringLiteral(TESS_PROGRAM_VERSION)))
        throw platform::Error(tr("The archive %1 was written by a newer program (%2); nothing "
                                 "was restored.")
                                  .arg(archive, manifest.program.toString()));
    // Each table as the engine reads it, against the manifest.
    for (const TableEntry &t : std::as_const(manifest.tables)) {
        // "data1/cli.db" gives the folder "data1" and the file "cli.db". A table without a
        // declaration is refused here, and verify below relies on that when it uses the schema
        // without asking.
        const QString folder = t.member.section(u'/', 0, 0);
        const auto schema = schemaOf(folder, t.member.section(u'/', 1));
        if (!schema || !(tableChecksum(QDir(stage).filePath(folder), *schema) == t.sum))
            throw platform::Error(tr("The archive %1 is refused: the rows of %2 do not match "
                                     "its manifest; nothing was restored.")
                                      .arg(archive, t.member));
    }
    step();
    upgradeRestoredTables(stage, manifest);

    SetupOptions options;
    options.dataFolder = dataFolder;
    MovedAside aside;
    // Only a finished installation stops the restore or is moved aside; in any other state the
    // restore goes on into the folder as it is.
    if (installationState(options) == InstallationState::Complete) {
        if (!force)
            throw platform::Error(tr("The data folder %1 already holds an installation; restore "
                                     "into an empty one, or use --force to move it aside.")
                                      .arg(dataFolder));
        if (server)
            throw platform::Error(tr("The installation in %1 lies on a database server and "
                                     "cannot be moved aside; restore into an empty schema.")
                                      .arg(dataFolder));
        aside.move(dataFolder);
    }
    step();
    QStringList lines;
    // Every table as the target reads it, against the manifest.
    const auto verify = [&] {
        for (const TableEntry &t : std::as_const(manifest.tables)) {
            const QString folder = t.member.section(u'/', 0, 0);
            const QString in = folderOfMember(dataFolder, folder);
            const TableChecksum is =
                tableChecksum(in, *schemaOf(folder, t.member.section(u'/', 1)));
            if (!(is == t.sum))
                throw platform::Error(tr("The restored %1 differs from the archive (%2 rows, %3 "
                                         "restored).")
                                          .arg(t.member)
                                          .arg(t.sum.rows)
                                          .arg(is.rows));
            lines << tr("%1: %2 rows, checksum %3")
                         .arg(platform::joinFolder(in, t.member.section(u'/', 1)))
                         .arg(is.rows)
                         .arg(is.sum, 16, 16, QLatin1Char('0'));
        }
    };
    try {
        if (server) {
            // The working folder is laid out like an installation, with data, data1 and so on side
            // by side, so its "data" can act as the source's data folder.
            copyInstallation(QDir(stage).filePath(QStringLiteral("data")), dataFolder);
            step();
            verify();
        } else {
            placeOnDisk(stage, dataFolder,
                        QDir(stage).entryList({QStringLiteral("data*")}, QDir::Dirs), [&] {
                            // Called by placeOnDisk once all files are in place. The server branch
                            // also counts one step before it verifies, so both ways come to four.
                            step();
                            verify();
                        });
        }
    } catch (...) {
        // placeOnDisk has already cleared its own files by now. When nothing was moved aside the
        // list is empty and this does nothing.
        aside.putBack();
        throw;
    }
    lines << aside.lines();
    // An archive of an older program: its tables are brought to this program's versions.
    // As --upgrade does it: the tables, then opening entries for balances without lines.
    if (tableversions::installationAge(dataFolder) == tableversions::Age::Older) {
        // Must come after verify: an upgrade may change tables and add entries, and the rows would
        // then no longer match the manifest.
        const UpgradeReport upgraded = upgradeInstallation(dataFolder);
        lines << upgraded.tables << upgraded.books;
    }
    // The settings of the installation's workstation, where this home has none yet.
    const QString registry = platform::Registry::defaultFile();
    const QString saved = QDir(stage).filePath(SettingsMember);
    // Settings already present are kept; the archive's copy only fills a gap.
    if (QFileInfo::exists(saved) && !QFileInfo::exists(registry)) {
        QDir().mkpath(QFileInfo(registry).path());
        // A copy that fails is no error, as the installation itself is in place by now; the report
        // just lacks its line.
        if (QFile::copy(saved, registry)) {
            QFile::setPermissions(registry, QFile::ReadOwner | QFile::WriteOwner);
            lines << tr("The settings were restored to %1").arg(registry);
        }
    }
    step();
    return lines;
}
