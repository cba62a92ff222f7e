#include "Importer.h"

#include "FolderWriter.h"
#include "IsolatedTable.h"
#include "ParadoxReader.h"

#include "tools/Setup.h"

#include "data/Installation.h"
#include "data/Schemas.h"
#include "data/TableVersions.h"
#include "data/TimerSchemas.h"
#include "data/Upgrade.h"
#include "data/UserPasswords.h"
#include "engine/Table.h"
#include "ledger/OpeningEntries.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

using importing::FolderWriter;
using importing::valueText;

// The text is read as Latin-1, so message literals passed here must stay within that character
// set.
QString tr(const char *english)
{
    return platform::tr2("Import", QString::fromLatin1(english));
}

QList<platform::TableSchema> commonSchemas()
{
    return schemas::schemasOf(schemas::commonTables());
}

QList<platform::TableSchema> companySchemas()
{
    return schemas::schemasOf(schemas::companyTables());
}

// The tables the old installations kept, which the import reads; the others are made empty.
bool imported(const platform::TableSchema &schema)
{
    const schemas::VersionedTable *table = schemas::versionedTable(schema.fileName);
    return !table || table->paradoxFile;
}

constexpr int freeSessions = 10;
// Staging folders are made beside the data folder under this prefix.
const QString stagingPrefix = QStringLiteral(".tessellan-import-");
// The lines of the unfinished mark that an import writes.
const QString sourceLine = QStringLiteral("import-from=");
const QString targetLine = QStringLiteral("import-folder=");

// Empty folders do not count: a data drive may have been prepared for us.
bool holdsFiles(const QString &folder)
{
    return !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                 QDir::System);
}

// Whether the folder holds nothing but the tables of `schemas` and their engine files.
bool holdsOnlyTables(const QString &folder, const QList<platform::TableSchema> &schemas)
{
    QSet<QString> ours;
    for (const platform::TableSchema &schema : schemas)
        for (const char *suffix : {"", ".lck", "-journal"})
            ours << schema.fileName.toLower() + QLatin1String(suffix);
    const QDir dir(folder);
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        if (!entry.isFile() || !ours.contains(entry.fileName().toLower()))
            return false;
    return true;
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

// The unfinished mark's lines that start with `prefix`, without it.
QStringList markLines(const QString &dataFolder, const QString &prefix)
{
    QFile mark(unfinishedMarkFile(dataFolder));
    if (!mark.open(QIODevice::ReadOnly))
        return {};
    QStringList values;
    for (const QString &line : QString::fromUtf8(mark.readAll()).split(u'\n'))
        if (line.startsWith(prefix))
            values << line.mid(prefix.size());
    return values;
}

// Written whole or not at all: a mark cut short by a kill would still mark the installation.
void writeMark(const QString &dataFolder, const QString &source, const QStringList &targets)
{
    QSaveFile mark(unfinishedMarkFile(dataFolder));
    QString text =
        QStringLiteral("tessellan-setup has not finished importing this installation.\n");
    text += sourceLine + source + u'\n';
    for (const QString &target : targets)
        text += targetLine + target + u'\n';
    if (!mark.open(QIODevice::WriteOnly) || mark.write(text.toUtf8()) < 0 || !mark.commit())
        throw platform::Error(tr("Cannot write in the folder %1").arg(dataFolder));
}

// Held while a staging folder is in use, so that another import tells a stale one from ours.
class StagingLock
{
public:
    explicit StagingLock(const QString &folder)
        : m_fd(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (m_fd >= 0 && flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~StagingLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    StagingLock(const StagingLock &) = delete;
    StagingLock &operator=(const StagingLock &) = delete;
    bool held() const { return m_fd >= 0; }

private:
    int m_fd;
};

// Staging folders that no running import holds, left by one that was killed: they hold
// password hashes and the office's accounts.
void removeStaleStaging(const QString &parent)
{
    const QDir dir(parent);
    for (const QString &entry :
         dir.entryList({stagingPrefix + u'*'}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const QString path = dir.filePath(entry);
        bool stale = false;
        {
            const StagingLock lock(path);
            stale = lock.held();
        }
        if (stale)
            QDir(path).removeRecursively();
    }
}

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
    // The company folders beside the old data folder, by company number.
    QMap<int, QString> oldCompanyFolders(const QString &source) const;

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
    const QString factory = m_options.factoryPassword.toUpper();
    QList<int> companies;
    QString factoryHash;
    const bool isComp = schema.fileName == schemas::comp().fileName;
    const bool isUser = schema.fileName == schemas::user().fileName;
    FolderWriter::RowCheck check;
    if (isComp)
        // Company n lives in the folder named after the data folder with n appended.
        check = {QStringLiteral("Comp_Code"), [](const QVariant &code) {
                     bool ok = false;
                     const int number = code.toInt(&ok);
                     return ok && number >= 1
                                ? QString()
                                : tr("Comp_Code %1 is not a company number").arg(valueText(code));
                 }};
    try {
        paradox::ReadLimits limits;
        limits.silenceMs = m_options.readSilenceMs;
        paradox::IsolatedTable file(path, limits);
        writer.copy(file, schema, result, &m_report.passwordsConverted, check,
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
        result.refusal = e.message();
        result.rows = 0;
        result.missingFields.clear();
        result.rowsLeftOut.clear();
        result.valuesCut.clear();
        result.valuesSet.clear();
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
    for (const platform::TableSchema &schema : list)
        platform::Table::createTable(staged, schema);
    tableversions::recordVersions(staged,
                                  common ? schemas::commonTables() : schemas::companyTables());
    FolderWriter writer(staged, common ? userpasswords::makeLocatorKey(staged) : QByteArray());
    for (const platform::TableSchema &schema : list) {
        if (!imported(schema))
            continue;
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
        if (common && schema.fileName == schemas::user().fileName && result.rows == 0)
            throw platform::Error(
                tr("%1 holds no user that can log in; nothing was imported.").arg(schema.fileName));
        // Without a session row nobody could log in; the set-up program makes ten.
        if (common && schema.fileName == schemas::session().fileName && result.rows == 0) {
            writer.addSessions(freeSessions);
            result.rowsAdded = freeSessions;
        }
        m_report.tables << result;
    }
}

QMap<int, QString> Import::oldCompanyFolders(const QString &source) const
{
    const QDir parent(QFileInfo(source).absolutePath());
    const QRegularExpression name(
        QStringLiteral("^%1([0-9]+)$")
            .arg(QRegularExpression::escape(QFileInfo(source).fileName())),
        QRegularExpression::CaseInsensitiveOption);
    QMap<int, QString> folders;
    for (const QString &entry : parent.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QRegularExpressionMatch match = name.match(entry);
        if (match.hasMatch())
            folders.insert(match.captured(1).toInt(), parent.filePath(entry));
    }
    return folders;
}

ImportReport Import::run()
{
    const QString source = platform::nativePath(m_options.sourceFolder);
    if (!QFileInfo(source).isDir())
        throw platform::Error(tr("The folder %1 does not exist.").arg(source));

    const QString data = platform::nativePath(m_options.dataFolder);
    SetupOptions setup;
    setup.dataFolder = m_options.dataFolder;
    const InstallationState state = installationState(setup);
    const bool unfinished = state == InstallationState::Incomplete;
    if (state == InstallationState::Complete ||
        (!unfinished && QFileInfo::exists(data) && holdsFiles(data)))
        throw platform::Error(
            tr("An installation already exists in %1; nothing was imported.").arg(data));

    const QString parent = QFileInfo(data).absolutePath();
    if (!QDir().mkpath(parent))
        throw platform::Error(tr("Cannot create the folder %1").arg(parent));
    removeStaleStaging(parent);
    // Company folders an unfinished import made, which the next one may replace.
    const QStringList earlierTargets =
        unfinished ? markLines(m_options.dataFolder, targetLine) : QStringList();

    // Marked unfinished before anything else is written; a kill from here on leaves an
    // installation that the next run recognises and builds again.
    const bool madeData = !QFileInfo::exists(data);
    if (!QDir().mkpath(data))
        throw platform::Error(tr("Cannot create the folder %1").arg(data));
    // Everything in the data folder but its mark.
    auto clearData = [&] {
        for (const QFileInfo &entry : QDir(data).entryInfoList(
                 QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            if (entry.filePath() != unfinishedMarkFile(data))
                entry.isDir() ? QDir(entry.filePath()).removeRecursively()
                              : QFile::remove(entry.filePath());
    };
    QStringList moved;
    auto undo = [&] {
        for (const QString &folder : std::as_const(moved))
            QDir(folder).removeRecursively();
        clearData();
        // An installation that was unfinished before stays marked so.
        if (!unfinished) {
            QFile::remove(unfinishedMarkFile(data));
            if (madeData)
                QDir().rmdir(data);
        }
    };
    try {
        writeMark(m_options.dataFolder, source, earlierTargets);
        if (unfinished) {
            // What the unfinished run left: its tables go, the mark stays until the end.
            clearData();
            m_report.rebuilt = true;
        }

        // Built beside its place, so that moving it there is a rename on the same file system.
        QTemporaryDir staging(QDir(parent).filePath(stagingPrefix + QStringLiteral("XXXXXX")));
        if (!staging.isValid())
            throw platform::Error(tr("Cannot create the folder %1").arg(parent));
        const StagingLock lock(staging.path());
        auto stagedOf = [&](const QString &target) {
            return QDir(staging.path()).filePath(QFileInfo(target).fileName());
        };

        struct Move
        {
            QString staged, target;
        };
        const QString stagedData = stagedOf(data);
        importFolder(source, stagedData, QFileInfo(data).fileName(), commonSchemas(), true);
        if (!m_factoryHash.isEmpty())
            setFactoryPasswordHash(stagedData, m_factoryHash);

        QList<Move> moves;
        QStringList targets;
        for (const int code : std::as_const(m_companies)) {
            const QString target =
                platform::nativePath(m_options.dataFolder + QString::number(code));
            if (QFileInfo(target).absolutePath() != parent)
                throw platform::Error(tr("Cannot create the folder %1").arg(target));
            targets << target;
        }
        // Named before the first of them is touched, so that a kill leaves them to be replaced.
        writeMark(m_options.dataFolder, source, earlierTargets + targets);
        for (const QString &target : std::as_const(targets)) {
            const bool replaceable = earlierTargets.contains(target) ||
                                     (unfinished && holdsOnlyTables(target, companySchemas()));
            if (QFileInfo::exists(target) && holdsFiles(target) && !replaceable)
                throw platform::Error(
                    tr("The company folder %1 already holds files; nothing was imported.")
                        .arg(target));
        }

        const QMap<int, QString> oldFolders = oldCompanyFolders(source);
        for (auto it = oldFolders.cbegin(); it != oldFolders.cend(); ++it)
            if (!m_companies.contains(it.key()))
                m_report.foldersLeftOut << tr("%1: company %2 is not in comp.db")
                                               .arg(QDir::toNativeSeparators(it.value()))
                                               .arg(it.key());
        for (int i = 0; i < targets.size(); ++i) {
            const int code = m_companies[i];
            const QString old = oldFolders.value(code);
            if (old.isEmpty())
                m_report.companiesWithoutFolder << code;
            moves << Move{stagedOf(targets[i]), targets[i]};
            importFolder(old, moves.back().staged, QFileInfo(targets[i]).fileName(),
                         companySchemas(), false);
        }

        // The tables hold password hashes and the office's accounts: private to their owner.
        makePrivate(stagedData);
        for (const Move &m : std::as_const(moves))
            makePrivate(m.staged);

        for (const Move &m : std::as_const(moves)) {
            QDir(m.target).removeRecursively(); // empty, or left by an unfinished import
            if (!QDir().rename(m.staged, m.target))
                throw platform::Error(tr("Cannot create the folder %1").arg(m.target));
            moved << m.target;
        }
        // The data folder keeps its mark, so its tables go in one by one.
        for (const QFileInfo &entry : QDir(stagedData).entryInfoList(QDir::Files | QDir::Hidden))
            if (!QDir().rename(entry.filePath(), QDir(data).filePath(entry.fileName())))
                throw platform::Error(tr("Cannot create the folder %1").arg(data));
        makePrivate(data);
        m_report.created << data << moved;
        if (!m_options.programFolderInstalled)
            m_report.created << writeProgramFiles(m_options.programFolder);
        // Gone before the mark: a kill between the two would leave a finished installation
        // that no later run looks at, beside a staging folder nothing removes.
        staging.remove();
        if (!QFile::remove(unfinishedMarkFile(data)))
            throw platform::Error(tr("Cannot write in the folder %1").arg(data));
    } catch (...) {
        undo();
        throw;
    }
    return m_report;
}

} // namespace

bool ImportReport::complete() const
{
    for (const TableImport &table : tables)
        if (!table.refusal.isEmpty() || !table.rowsLeftOut.isEmpty() || !table.valuesCut.isEmpty())
            return false;
    return foldersLeftOut.isEmpty() && companiesWithoutFolder.isEmpty();
}

QString ImportReport::text() const
{
    auto t = [](const char *english) { return tr(english); };
    QString out;
    if (rebuilt)
        out += t("An unfinished import was cleared away first.") + u'\n';
    out += t("Tables:") + u'\n';
    QStringList refused;
    QStringList details;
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
            if (!table.rowsLeftOut.isEmpty())
                line += QStringLiteral("; ") + t("%1 left out").arg(table.rowsLeftOut.size());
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
        for (const QString &row : table.rowsLeftOut)
            details << QStringLiteral("  ") + name + u' ' + t("left out") + u' ' + row;
        for (const QString &value : table.valuesCut)
            details << QStringLiteral("  ") + name + u' ' + value;
        for (const QString &value : table.valuesSet)
            details << QStringLiteral("  ") + name + u' ' + value;
    }
    out += t("Tables refused:") + u' ';
    out += refused.isEmpty() ? t("none") + u'\n' : u'\n' + refused.join(u'\n') + u'\n';
    if (!details.isEmpty())
        out += t("Rows and values not taken as they were:") + u'\n' + details.join(u'\n') + u'\n';
    for (const int code : companiesWithoutFolder)
        out += t("Company %1 has no folder in the old installation; its tables are left empty.")
                   .arg(code) +
               u'\n';
    if (!foldersLeftOut.isEmpty())
        out += t("Folders left out:") + u'\n' + QStringLiteral("  ") +
               foldersLeftOut.join(QStringLiteral("\n  ")) + u'\n';
    out += t("Passwords converted: %1").arg(passwordsConverted) + u'\n';
    for (const QString &line : books)
        out += line + u'\n';
    if (!complete())
        out += t("The import is not complete: the lines above say what was left out.") + u'\n';
    return out;
}

ImportReport importInstallation(const ImportOptions &options)
{
    ImportReport report = Import(options).run();
    // The old books hold balances in glm.DB's slots without a posted line behind them. The
    // import is finished whatever this finds: --upgrade tries again.
    try {
        report.books =
            ledger::explainInstallationBalances(options.dataFolder, ledger::upgradePoster()).lines;
    } catch (const platform::Error &e) {
        report.books << tr("The balances of the books could not be explained: %1").arg(e.message());
    }
    return report;
}

QString unfinishedImportSource(const QString &dataFolder)
{
    const QStringList sources = markLines(dataFolder, sourceLine);
    return sources.isEmpty() ? QString() : sources.first();
}

void removeStaleImportFolders(const QString &dataFolder)
{
    removeStaleStaging(QFileInfo(platform::nativePath(dataFolder)).absolutePath());
}
