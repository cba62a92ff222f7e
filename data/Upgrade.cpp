/*
 * Compares the table files of an installation with the versions a catalogue declares and brings
 * older folders up to them. The data folder and the company folders are listed first, then the
 * tables whose stored version differs are picked out for each. An upgrade plans all folders before
 * it writes to one, then takes them in turn: copy on disk, make absent files, find absent columns,
 * and add columns and record versions in one transaction. Version 0 stands for an absent file, and
 * a file without a row in the record counts as version 1.
 */
#include "Upgrade.h"

#include "Schemas.h"

#include "engine/Table.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/NativePath.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tableversions {

namespace {

using schemas::VersionedTable;

QString tr(const char *english)
{
    // "Upgrade" is the context under which the messages of this code are looked up for
    // translation.
    return platform::tr2("Upgrade", QString::fromUtf8(english));
}

const QString tableField = QStringLiteral("Tessver_table");
const QString versionField = QStringLiteral("Tessver_version");

QString keyOf(const QString &fileName)
{
    return fileName.toLower();
}

bool onServer(const QString &folder)
{
    // A folder that maps to a connection has no files of its own to copy, which is why
    // upgradeFolder skips the backup for it.
    return !platform::driveConnection(folder).isEmpty();
}

// Whether the table file has a column for the field: opening declares every field it names.
bool hasField(const QString &folder, const platform::TableSchema &schema, const QString &name)
{
    platform::Table probe;
    probe.setDatabaseName(folder);
    // Only the field in question is declared, so other columns the file may lack do not affect the
    // answer.
    schemas::declare(probe, schema, {name});
    probe.setReadOnly(true);
    try {
        probe.open();
    } catch (const platform::EngineError &) {
        // A declared field without a column makes the opening fail, so an engine error is taken as
        // a no.
        return false;
    }
    return true;
}

// An engine connection on a folder holding one transaction.
class FolderTransaction
{
public:
    // The serial number gives each connection a name of its own. Tables join the transaction by
    // using that name, from alias(), as their database name; a table opened on the plain folder
    // would work outside it.
    explicit FolderTransaction(const QString &folder) : m_database(QStringLiteral("Upgrade"))
    {
        static int serial = 0;
        m_database.setDatabaseName(QStringLiteral("tessellan-upgrade-%1").arg(++serial));
        m_database.params() = {QStringLiteral("path=") + folder};
        m_database.open();
        m_database.startTransaction();
    }
    // Reached without a commit, as when an exception passes through, the transaction is undone
    // here.
    ~FolderTransaction()
    {
        if (m_database.inTransaction())
            m_database.rollback();
    }
    FolderTransaction(const FolderTransaction &) = delete;
    FolderTransaction &operator=(const FolderTransaction &) = delete;

    QString alias() const { return m_database.databaseName(); }
    void commit() { m_database.commit(); }

private:
    platform::Database m_database;
};

// Brings the rows of tessver.db to the latest version of each listed table. The alias is that of
// an open transaction, so the caller decides when the rows are kept, and tessver.db must exist
// already.
void writeVersions(const QString &alias, const QList<VersionedTable> &tables)
{
    platform::Table record;
    record.setDatabaseName(alias);
    schemas::declare(record, schemas::tessver());
    record.open();
    for (const VersionedTable &table : tables) {
        if (record.locate(tableField, keyOf(table.schema.fileName))) {
            // A row that is already right is not written again.
            if (record.fieldByName(versionField).asInteger() == table.version())
                continue;
            record.edit();
        } else {
            record.append();
            record.fieldByName(tableField).setValue(keyOf(table.schema.fileName));
        }
        record.fieldByName(versionField).setValue(table.version());
        record.post();
    }
    record.close();
}

// A table of the folder whose stored version differs from the program's.
struct Behind
{
    // Points into the list given to behind(), so the catalogue must outlive the plan built from
    // it.
    const VersionedTable *table;
    // 0 when the folder has no such file.
    int stored;
};

// Lists the tables whose version differs in either direction; callers must tell older from newer
// themselves.
QList<Behind> behind(const QString &folder, const QList<VersionedTable> &tables)
{
    const QHash<QString, int> stored = storedVersions(folder, tables);
    QList<Behind> list;
    for (const VersionedTable &table : tables) {
        // A file the folder lacks has no entry in the hash, and value() then gives 0.
        const int version = stored.value(keyOf(table.schema.fileName));
        // Every installation had it: a folder without it is damaged, not older, and the
        // table's own error says so when it is opened; an empty one made here would hide it.
        if (version == 0 && table.paradoxFile)
            continue;
        if (version != table.version())
            list.append({&table, version});
    }
    return list;
}

// Throws at the first table found beyond the program's version, for instance user.db recorded at 3
// when the last step known leads to 2.
void refuseNewer(const QString &folder, const QList<Behind> &tables)
{
    for (const Behind &b : tables)
        if (b.stored > b.table->version())
            throw platform::Error(
                tr("The installation is newer than this program: %1 is at version %2, this "
                   "program knows version %3. Use the program that upgraded it.")
                    .arg(platform::joinFolder(folder, b.table->schema.fileName))
                    .arg(b.stored)
                    .arg(b.table->version()));
}

// The folders of the installation with their tables: the data folder, then each company's.
QList<QPair<QString, const QList<VersionedTable> *>> foldersOf(const QString &dataFolder,
                                                               const Catalogue &catalogue)
{
    // The list holds pointers to the catalogue's two lists, not copies.
    QList<QPair<QString, const QList<VersionedTable> *>> folders{{dataFolder, &catalogue.common}};
    platform::Table comp;
    comp.setDatabaseName(dataFolder);
    // Only the company code is declared, so comp.db can be read here whatever its other columns
    // are.
    schemas::declare(comp, schemas::comp(), {QStringLiteral("Comp_Code")});
    comp.setReadOnly(true);
    comp.open();
    for (comp.first(); !comp.eof(); comp.next()) {
        const QString folder =
            dataFolder + comp.fieldByName(QStringLiteral("Comp_Code")).asString();
        // A company whose folder holds no tables yet gets them, current, when it is made.
        if (!platform::Table::tableFiles(folder).isEmpty())
            folders.append({folder, &catalogue.company});
    }
    return folders;
}

// Copies the files of a folder on disk to a dated folder beside it; returns its path.
QString backUp(const QString &folder)
{
    const QString native = QDir::cleanPath(platform::nativePath(folder));
    // The first copy of a day takes the plain dated name, a second one the same name with -2, then
    // -3, so an earlier backup is not written over.
    const QString base =
        native + QStringLiteral(".before-upgrade-") + QDate::currentDate().toString(Qt::ISODate);
    QString target = base;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = base + u'-' + QString::number(n);
    if (!QDir().mkdir(target))
        throw platform::Error(tr("Cannot copy %1 to %2 before the upgrade.").arg(native, target));
    // The copy gets the permissions of the original folder, so it is open to the same users as the
    // tables themselves.
    QFile::setPermissions(target, QFile(native).permissions());
    const QDir from(native);
    // Takes the files directly in the folder, hidden ones included, but not its subfolders. One
    // file that cannot be copied stops the upgrade before the tables are touched.
    for (const QString &file : from.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!QFile::copy(from.filePath(file), QDir(target).filePath(file)))
            throw platform::Error(
                tr("Cannot copy %1 to %2 before the upgrade.").arg(from.filePath(file), target));
    return target;
}

// Upgrades one folder and returns the lines that report it. The order matters: the backup comes
// before the first write, new files and the search for missing columns before the transaction, and
// the version rows last within it.
QStringList upgradeFolder(const QString &folder, const QList<Behind> &tables)
{
    QStringList lines;
    if (!onServer(folder))
        lines << tr("%1 was copied to %2 before the upgrade.")
                     .arg(platform::nativePath(folder), backUp(folder));
    // Made before the transaction, which a new table file cannot join; an upgrade killed
    // after this point finds them made and leaves them as they are.
    bool recordMade = false;
    // Only tables that came later can be at 0 here, since behind() leaves out an absent file that
    // the older system had. A file made here has the full latest layout.
    for (const Behind &b : tables)
        if (b.stored == 0 && !platform::Table::exists(folder, b.table->schema.fileName)) {
            platform::Table::createTable(folder, b.table->schema);
            recordMade = recordMade || b.table->schema.fileName == schemas::tessver().fileName;
        }
    // writeVersions needs the record even when tessver.db is not among the tables to upgrade.
    if (!recordMade && !platform::Table::exists(folder, schemas::tessver().fileName))
        platform::Table::createTable(folder, schemas::tessver());
    // The fields each table's steps add that its file lacks, read before the transaction.
    QList<QPair<const VersionedTable *, QList<platform::FieldDef>>> additions;
    // Only steps beyond the stored version count. For user.db at version 1, step 2 is greater than
    // 1, so User_locator is added unless the file has it already. A table just made has all its
    // fields, so hasField leaves nothing to add.
    for (const Behind &b : tables) {
        QList<platform::FieldDef> fields;
        for (const schemas::UpgradeStep &step : b.table->steps)
            if (step.version > qMax(b.stored, 1))
                for (const QString &name : step.addedFields)
                    if (!hasField(folder, b.table->schema, name))
                        fields << schemas::field(b.table->schema, name);
        if (!fields.isEmpty())
            additions.append({b.table, fields});
    }

    FolderTransaction transaction(folder);
    for (const auto &[table, fields] : std::as_const(additions)) {
        platform::Table t;
        t.setDatabaseName(transaction.alias());
        // One field is enough to open the table; declaring the missing ones would make the opening
        // fail before they could be added.
        schemas::declare(t, table->schema, {table->schema.fields.first().name});
        t.open();
        for (const platform::FieldDef &field : fields)
            t.addStoredField(field);
        t.close();
    }
    QList<VersionedTable> upgraded;
    for (const Behind &b : tables)
        upgraded << *b.table;
    // The versions are written in the same transaction as the new columns, so a failure cannot
    // leave a folder recorded at a version it did not reach.
    writeVersions(transaction.alias(), upgraded);
    transaction.commit();
    // Added after the commit, so the report names only changes that were kept.
    for (const Behind &b : tables)
        lines << tr("%1: from version %2 to version %3")
                     .arg(platform::joinFolder(folder, b.table->schema.fileName))
                     .arg(b.stored)
                     .arg(b.table->version());
    return lines;
}

} // namespace

// Works in two passes: files that are present start at version 1, then the rows of tessver.db, if
// there is one, replace that number.
QHash<QString, int> storedVersions(const QString &folder, const QList<VersionedTable> &tables)
{
    QHash<QString, int> versions;
    QStringList held;
    // Compared without extension and in lower case, so the way a file's name is written on disk
    // does not matter.
    for (const QString &file : platform::Table::tableFiles(folder))
        held << QFileInfo(file).completeBaseName().toLower();
    for (const VersionedTable &table : tables)
        if (held.contains(QFileInfo(table.schema.fileName).completeBaseName().toLower()))
            versions.insert(keyOf(table.schema.fileName), 1);
    if (!held.contains(QFileInfo(schemas::tessver().fileName).completeBaseName()))
        return versions;
    platform::Table record;
    record.setDatabaseName(folder);
    schemas::declare(record, schemas::tessver());
    record.setReadOnly(true);
    record.open();
    for (record.first(); !record.eof(); record.next()) {
        const QString key = record.fieldByName(tableField).asString();
        // A row for a file that is no longer there is passed over, so the file counts as absent
        // whatever version was recorded.
        if (versions.contains(key))
            versions.insert(key, record.fieldByName(versionField).asInteger());
    }
    return versions;
}

void recordVersions(const QString &folder, const QList<VersionedTable> &tables)
{
    FolderTransaction transaction(folder);
    writeVersions(transaction.alias(), tables);
    transaction.commit();
}

// One newer table decides the answer at once, even after older ones were found; Older is given
// only once all folders have been looked at.
Age installationAge(const QString &dataFolder, const Catalogue &catalogue)
{
    Age age = Age::Current;
    for (const auto &[folder, tables] : foldersOf(dataFolder, catalogue))
        for (const Behind &b : behind(folder, *tables)) {
            if (b.stored > b.table->version())
                return Age::Newer;
            age = Age::Older;
        }
    return age;
}

QStringList upgradeInstallation(const QString &dataFolder, const Catalogue &catalogue)
{
    // Every folder is read before any is written: a newer one refuses the whole installation.
    QList<QPair<QString, QList<Behind>>> plan;
    for (const auto &[folder, tables] : foldersOf(dataFolder, catalogue)) {
        const QList<Behind> list = behind(folder, *tables);
        // Refusing here, while the plan is still being built, means no folder has been copied or
        // changed yet.
        refuseNewer(folder, list);
        if (!list.isEmpty())
            plan.append({folder, list});
    }
    QStringList lines;
    // Each folder commits on its own: if the second fails, the first stays upgraded, and the next
    // run finds only the rest to do.
    for (const auto &[folder, tables] : std::as_const(plan))
        lines << upgradeFolder(folder, tables);
    return lines;
}

} // namespace tableversions
