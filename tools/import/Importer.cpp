/*
 * Imports an old installation's table files into a new data folder plus one folder per company,
 * staging the lot in a temporary directory and renaming it into place at the end. Import::run
 * drives the work: importFolder creates the new tables, importOne opens one old file, and
 * FolderWriter::copy moves its rows across in a transaction. The common folder has to go first,
 * because reading its company table collects the codes that name the company folders. A company
 * file that cannot be read becomes a refusal in the report, while trouble with the users or
 * companies table abandons the import. Passwords are hashed on the way, so clear text is not
 * written to the new tables.
 */
#include "Importer.h"

#include "ParadoxReader.h"

#include "tools/Setup.h"

#include "data/Installation.h"
#include "data/Schemas.h"
#include "data/UserPasswords.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/NativePath.h"
#include "platform/Passwords.h"
#include "platform/Table.h"
#include "timeclock/TimerSchemas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

namespace {

// The text is read as Latin-1, so message literals passed here must stay within that character
// set.
QString tr(const char *english)
{
    return platform::tr2("Import", QString::fromLatin1(english));
}

// Tables of the common folder. The order here is the order in which they are imported and listed
// in the report.
QList<platform::TableSchema> commonSchemas()
{
    return {schemas::user(), schemas::comp(), schemas::session(), schemas::desktop()};
}

// Tables created in each company folder, whether or not an old file is found for them.
QList<platform::TableSchema> companySchemas()
{
    return {schemas::ctrl(),   schemas::glm(),    schemas::cli(),
            schemas::sup(),    schemas::emp(),    schemas::tbtmph(),
            schemas::tbtmpd(), schemas::tbtask(), schemas::tbdos()};
}

constexpr int freeSessions = 10;

// Types for which copy can supply a value when the old file lacks a required field: 0 for numbers,
// false for Logical. A missing required field of another type makes copy refuse the file.
bool isNumeric(platform::FieldType type)
{
    using platform::FieldType;
    return type == FieldType::Int32 || type == FieldType::Int16 || type == FieldType::Money ||
           type == FieldType::Float || type == FieldType::Logical;
}

// Empty folders do not count: a data drive may have been prepared for us.
bool holdsFiles(const QString &folder)
{
    return !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                 QDir::System);
}

// Restricts the folder and the files directly inside it to their owner; subfolders are not
// visited. The folder keeps its execute bit, without which the owner could not enter it on a Unix
// system.
void makePrivate(const QString &folder)
{
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        QFile::setPermissions(entry.filePath(), QFile::ReadOwner | QFile::WriteOwner);
}

// The entry of `parent` named `name` without regard to case, or empty.
QString findFolder(const QString &parent, const QString &name)
{
    const QDir dir(parent);
    for (const QString &entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

// The stored form of an old clear password. The login upper-cases every typed letter, so a
// user's password is kept as the login will present it; a company password is typed as is.
QString protectedPassword(const QString &field, const QString &clear)
{
    if (field.compare(QLatin1String("User_password"), Qt::CaseInsensitive) == 0)
        return platform::hashPassword(clear.toUpper());
    return platform::hashPassword(clear);
}

// Must name the same fields that protectedPassword handles. A password field absent from this list
// would be copied as clear text.
bool isPasswordField(const QString &field)
{
    return field.compare(QLatin1String("User_password"), Qt::CaseInsensitive) == 0 ||
           field.compare(QLatin1String("Comp_Passwd"), Qt::CaseInsensitive) == 0;
}

// One new folder's tables on one engine connection.
class FolderWriter
{
public:
    // `locatorKey` is the key of the users' password locators, for the common folder.
    FolderWriter(const QString &folder, QByteArray locatorKey)
        : m_database(QStringLiteral("ImportDatabase")), m_locatorKey(std::move(locatorKey))
    {
        // Each writer needs a connection name of its own, since an import opens one writer per
        // folder. The first gets tessellan-import-1, the next tessellan-import-2.
        static int serial = 0;
        m_database.setDatabaseName(QStringLiteral("tessellan-import-%1").arg(++serial));
        m_database.params() = {QStringLiteral("path=") + folder};
        m_database.open();
    }

    // Copies the rows of `source` into `schema`'s table, in one transaction: a file that
    // fails half-way leaves its table empty. `onRow` sees each row before it is posted.
    void copy(paradox::TableFile &source, const platform::TableSchema &schema, TableImport &result,
              int *passwords,
              const std::function<void(platform::Table &, const QString &clearUser)> &onRow)
    {
        // The old files predate the fields added later; those are the program's own.
        QList<platform::FieldDef> fields;
        for (const platform::FieldDef &def : schema.fields)
            if (!schemas::addedLater(schema, def.name))
                fields << def;
        // Holds the position in the old file of each entry of fields, with -1 for one it lacks.
        // Both lists are walked with the same index below, so they must stay the same length and
        // order.
        QList<int> columns;
        for (const platform::FieldDef &def : std::as_const(fields)) {
            const int column = source.fieldIndex(def.name);
            columns << column;
            if (column < 0)
                result.missingFields << def.name;
        }
        // This check runs before the transaction starts, so a refusal here has nothing to roll
        // back. A missing field that is optional, or numeric, does not stop the file.
        for (int i = 0; i < fields.size(); ++i) {
            const platform::FieldDef &def = fields[i];
            if (columns[i] < 0 && def.required && !isNumeric(def.type))
                throw platform::Error(
                    tr("the file has no field %1, which every row needs").arg(def.name));
        }

        platform::Table table(schema.fileName);
        table.setDatabaseName(m_database.databaseName());
        schemas::declare(table, schema);
        // Declared between schemas::declare and open, and only for the users table; elsewhere the
        // pointer stays null and the locator step is skipped.
        platform::Field *locator = schema.fileName == schemas::user().fileName
                                       ? userpasswords::declareLocator(table)
                                       : nullptr;
        table.open();
        m_database.startTransaction();
        // Counted locally and added to the caller's total only after the commit, so a file that is
        // rolled back contributes nothing.
        int converted = 0;
        try {
            const int count = source.rowCount();
            for (int r = 0; r < count; ++r) {
                const QVariantList values = source.row(r);
                QString clearUser;
                table.append();
                for (int i = 0; i < fields.size(); ++i) {
                    const platform::FieldDef &def = fields[i];
                    // Stays invalid when the old field is null, or when the column is missing and
                    // not required. A required one that is missing becomes false or 0.
                    QVariant value;
                    if (columns[i] >= 0)
                        value = values[columns[i]];
                    else if (def.required)
                        value = def.type == platform::FieldType::Logical ? QVariant(false)
                                                                         : QVariant(0);
                    // Decoding has to come before hashing: the hash must be made from the Unicode
                    // text, not from the stored cp1252 bytes.
                    value = decoded(def, value);
                    // A null password stays null. An empty but valid one is hashed like any other,
                    // yet it is not counted as converted.
                    if (isPasswordField(def.name) && value.isValid()) {
                        const QString clear = value.toString();
                        if (def.name.compare(QLatin1String("User_password"), Qt::CaseInsensitive) ==
                            0)
                            clearUser = clear;
                        value = protectedPassword(def.name, clear);
                        if (!clear.isEmpty())
                            ++converted;
                    }
                    table.fieldByName(def.name).setValue(value);
                }
                // Runs after the field loop because it reads back the hash just stored in
                // User_password. The clear text is upper-cased exactly as protectedPassword does,
                // so that hash and locator describe the same input. A negative result is stored as
                // null.
                if (locator && !clearUser.isEmpty()) {
                    const int value = platform::passwordLocator(
                        m_locatorKey, table.fieldByName(QStringLiteral("User_password")).asString(),
                        clearUser.toUpper());
                    locator->setValue(value < 0 ? QVariant() : QVariant(value));
                }
                // The callback gets the row with its fields already set, and the clear user
                // password, which is empty for other tables.
                if (onRow)
                    onRow(table, clearUser);
                table.post();
            }
            table.close();
            m_database.commit();
        } catch (...) {
            // The table is still active if a row failed, so the unposted row is dropped before
            // closing. If the commit failed, the table is already closed and there is no row to
            // cancel. The original exception travels on to importOne.
            if (table.active())
                table.cancel();
            table.close();
            m_database.rollback();
            throw;
        }
        result.rows = source.rowCount();
        *passwords += converted;
    }

    // Free session rows, one per instance that may run at a time.
    void addSessions(int count)
    {
        platform::Table table(schemas::session().fileName);
        table.setDatabaseName(m_database.databaseName());
        schemas::declare(table, schemas::session());
        table.open();
        m_database.startTransaction();
        for (int id = 1; id <= count; ++id) {
            table.append();
            table.fieldByName(QStringLiteral("Session_id")).setValue(id);
            table.fieldByName(QStringLiteral("Session_lock")).setValue(false);
            table.post();
        }
        table.close();
        m_database.commit();
    }

private:
    // Texts are cp1252 in these files; bytes and blobs stay as stored.
    static QVariant decoded(const platform::FieldDef &def, const QVariant &value)
    {
        using platform::FieldType;
        // Numbers, dates and invalid values do not arrive as a QByteArray and fall through
        // unchanged.
        if ((def.type == FieldType::Text || def.type == FieldType::Memo) &&
            value.typeId() == QMetaType::QByteArray)
            return paradox::fromCp1252(value.toByteArray());
        return value;
    }

    platform::Database m_database;
    QByteArray m_locatorKey;
};

// State of a single import. Reading the common folder fills m_companies and m_factoryHash, which
// run uses afterwards; the report grows by one entry for each table handled.
class Import
{
public:
    explicit Import(const ImportOptions &options) : m_options(options) {}

    ImportReport run();

private:
    // Imports the table files of `source` (may be empty: none found) into `staged`.
    void importFolder(const QString &source, const QString &staged, const QString &label,
                      const QList<platform::TableSchema> &list, bool common);
    TableImport importOne(FolderWriter &writer, const QString &source,
                          const platform::TableSchema &schema, const QString &label);

    // A reference, so the options must outlive this object.
    const ImportOptions &m_options;
    ImportReport m_report;
    // Comp_Code values in row order; each one is appended to the data folder's name to find and
    // create a company folder.
    QList<int> m_companies;
    // The stored hash of a user whose password equals the factory one; empty when there is no such
    // user.
    QString m_factoryHash;
};

// Turns one old file into a result instead of an exception: a missing file gives found = false,
// and a platform::Error, which includes paradox::ReadError, becomes the refusal text. The caller
// decides whether either is fatal.
TableImport Import::importOne(FolderWriter &writer, const QString &source,
                              const platform::TableSchema &schema, const QString &label)
{
    TableImport result;
    result.folder = label;
    result.fileName = schema.fileName;
    const QString path = source.isEmpty() ? QString() : paradox::findFile(source, schema.fileName);
    if (path.isEmpty())
        return result;
    result.found = true;
    // Upper-cased because the comparison below is made on the upper-cased user password, the form
    // in which the login presents it.
    const QString factory = m_options.factoryPassword.toUpper();
    // Gathered in locals and handed to the members only after copy succeeds, so rows seen before a
    // failure leave no trace.
    QList<int> companies;
    QString factoryHash;
    const bool isComp = schema.fileName == schemas::comp().fileName;
    const bool isUser = schema.fileName == schemas::user().fileName;
    try {
        paradox::TableFile file(path);
        writer.copy(file, schema, result, &m_report.passwordsConverted,
                    [&](platform::Table &table, const QString &clearUser) {
                        if (isComp)
                            companies
                                << table.fieldByName(QStringLiteral("Comp_Code")).value().toInt();
                        // A user still on the factory password is asked for a personal one.
                        if (isUser && !factory.isEmpty() && clearUser.toUpper() == factory)
                            factoryHash =
                                table.fieldByName(QStringLiteral("User_password")).asString();
                    });
    } catch (const platform::Error &e) {
        // The rollback in copy has emptied the table, so the row count and missing fields are
        // reset to match. A refused session file therefore also counts as empty in importFolder
        // and gets free rows.
        result.refusal = e.message();
        result.rows = 0;
        result.missingFields.clear();
        return result;
    }
    if (isComp)
        m_companies = companies;
    if (isUser)
        m_factoryHash = factoryHash;
    return result;
}

void Import::importFolder(const QString &source, const QString &staged, const QString &label,
                          const QList<platform::TableSchema> &list, bool common)
{
    if (!QDir().mkpath(staged))
        throw platform::Error(tr("Cannot create the folder %1").arg(staged));
    // Tables are created before old files are looked for, so one without a file still exists,
    // empty, in the new folder.
    for (const platform::TableSchema &schema : list)
        platform::Table::createTable(staged, schema);
    FolderWriter writer(staged, common ? userpasswords::makeLocatorKey(staged) : QByteArray());
    for (const platform::TableSchema &schema : list) {
        // With an empty source, as for a company whose old folder was not found, each table comes
        // back as not found and the folder ends up with empty tables.
        TableImport result = importOne(writer, source, schema, label);
        // Without its users or companies an installation is of no use to anyone.
        const bool essential = common && (schema.fileName == schemas::user().fileName ||
                                          schema.fileName == schemas::comp().fileName);
        if (essential && !result.found)
            throw platform::Error(
                tr("%1 is not in %2; nothing was imported.").arg(schema.fileName, source));
        if (essential && !result.refusal.isEmpty())
            throw platform::Error(tr("%1 cannot be imported: %2; nothing was imported.")
                                      .arg(schema.fileName, result.refusal));
        // Without a session row nobody could log in; the set-up program makes ten.
        if (common && schema.fileName == schemas::session().fileName && result.rows == 0) {
            writer.addSessions(freeSessions);
            result.rowsAdded = freeSessions;
        }
        m_report.tables << result;
    }
}

ImportReport Import::run()
{
    const QString source = platform::nativePath(m_options.sourceFolder);
    if (!QFileInfo(source).isDir())
        throw platform::Error(tr("The folder %1 does not exist.").arg(source));

    const QString data = platform::nativePath(m_options.dataFolder);
    SetupOptions setup;
    setup.dataFolder = m_options.dataFolder;
    // Both tests matter: a folder holding files is refused even if they do not form an
    // installation, while an existing empty folder is accepted.
    if (installationExists(setup) || (QFileInfo::exists(data) && holdsFiles(data)))
        throw platform::Error(
            tr("An installation already exists in %1; nothing was imported.").arg(data));

    const QString parent = QFileInfo(data).absolutePath();
    if (!QDir().mkpath(parent))
        throw platform::Error(tr("Cannot create the folder %1").arg(parent));
    // Built beside its place, so that moving it there is a rename on the same file system.
    QTemporaryDir staging(QDir(parent).filePath(QStringLiteral(".tessellan-import-XXXXXX")));
    if (!staging.isValid())
        throw platform::Error(tr("Cannot create the folder %1").arg(parent));
    // Keeps the final folder name inside the staging directory, so e:\tsdesk\data is built as data
    // and company 1 as data1.
    auto stagedOf = [&](const QString &target) {
        return QDir(staging.path()).filePath(QFileInfo(target).fileName());
    };

    struct Move
    {
        QString staged, target;
    };
    // The common folder is entry 0 and companies follow. The list fixes the order of the renames
    // and of the folders in the report.
    QList<Move> moves{{stagedOf(data), data}};
    // Must precede the company loop, which depends on the codes this call collects.
    importFolder(source, moves[0].staged, QFileInfo(data).fileName(), commonSchemas(), true);
    if (!m_factoryHash.isEmpty())
        setFactoryPasswordHash(moves[0].staged, m_factoryHash);

    const QString sourceParent = QFileInfo(source).absolutePath();
    const QString sourceName = QFileInfo(source).fileName();
    for (const int code : std::as_const(m_companies)) {
        // The code is appended straight to the path: data folder e:\tsdesk\data and code 2 give
        // e:\tsdesk\data2. The old folder is found by the same rule, from the source folder's own
        // name.
        const QString target = platform::nativePath(m_options.dataFolder + QString::number(code));
        if (QFileInfo::exists(target) && holdsFiles(target))
            throw platform::Error(
                tr("The company folder %1 already holds files; nothing was imported.").arg(target));
        // The staged copy keeps only the last part of the path and is moved by a rename beside the
        // data folder, so a target with another parent is turned down.
        if (QFileInfo(target).absolutePath() != parent)
            throw platform::Error(tr("Cannot create the folder %1").arg(target));
        moves << Move{stagedOf(target), target};
        importFolder(findFolder(sourceParent, sourceName + QString::number(code)),
                     moves.back().staged, QFileInfo(target).fileName(), companySchemas(), false);
    }

    // The tables hold password hashes and the office's accounts: private to their owner.
    for (const Move &m : std::as_const(moves))
        makePrivate(m.staged);

    // Holds just the folders already in place, so undo removes what this import moved and touches
    // no other folder. Folders still staged go when the QTemporaryDir is destroyed.
    QStringList moved;
    auto undo = [&] {
        for (const QString &folder : std::as_const(moved))
            QDir(folder).removeRecursively();
    };
    for (const Move &m : std::as_const(moves)) {
        // rmdir removes nothing but an empty folder, so files that appeared in the target since
        // the earlier check are not deleted.
        QDir().rmdir(m.target); // an empty folder made for us
        if (!QDir().rename(m.staged, m.target)) {
            undo();
            throw platform::Error(tr("Cannot create the folder %1").arg(m.target));
        }
        moved << m.target;
    }
    // Program files come last. If writing them fails, the data folders already in place are taken
    // away again before the error goes on.
    try {
        m_report.created << moved;
        if (!m_options.programFolderInstalled)
            m_report.created << writeProgramFiles(m_options.programFolder);
    } catch (...) {
        undo();
        throw;
    }
    return m_report;
}

} // namespace

// Builds the report in three parts: a line per table, the refusals with their reasons, and the
// count of converted passwords. A table with one row reads "  data/user.db: 1 row"; one without a
// file ends in "no file; left empty", or names the free rows made.
QString ImportReport::text() const
{
    auto t = [](const char *english) { return tr(english); };
    QString out = t("Tables:") + u'\n';
    QStringList refused;
    for (const TableImport &table : tables) {
        const QString name = table.folder + u'/' + table.fileName;
        QString line = QStringLiteral("  ") + name + QStringLiteral(": ");
        const QString added = t("%1 free rows made").arg(table.rowsAdded);
        if (!table.found)
            line += t("no file") + QStringLiteral("; ") +
                    (table.rowsAdded > 0 ? added : t("left empty"));
        else if (!table.refusal.isEmpty())
            line += t("refused") + QStringLiteral("; ") +
                    (table.rowsAdded > 0 ? added : t("left empty"));
        else {
            line += table.rows == 1 ? t("1 row") : t("%1 rows").arg(table.rows);
            if (table.rowsAdded > 0)
                line += QStringLiteral("; ") + added;
        }
        out += line + u'\n';
        if (!table.missingFields.isEmpty())
            out += QStringLiteral("    ") +
                   t("fields missing (left empty): %1")
                       .arg(table.missingFields.join(QStringLiteral(", "))) +
                   u'\n';
        if (!table.refusal.isEmpty())
            refused << QStringLiteral("  ") + name + QStringLiteral(": ") + table.refusal;
    }
    // With no refusals "none" follows on the same line; otherwise the reasons start on the line
    // below.
    out += t("Tables refused:") + u' ';
    out += refused.isEmpty() ? t("none") + u'\n' : u'\n' + refused.join(u'\n') + u'\n';
    out += t("Passwords converted: %1").arg(passwordsConverted) + u'\n';
    return out;
}

// The Import object lives only for this expression, so its reference to options stays valid
// throughout.
ImportReport importInstallation(const ImportOptions &options)
{
    return Import(options).run();
}
