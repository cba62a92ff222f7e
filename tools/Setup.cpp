/*
 * Builds a new installation, copies one between folders on disk and database servers, and starts
 * the upgrade of an existing one. Each job first asks installationState() whether the target is
 * missing, unfinished or complete, and makes its checks before it writes. Building and copying
 * then set an unfinished mark, make the tables, fill them through Writer's transactions and clear
 * the mark as the last step, so a run that stops between leaves a target the next run knows to
 * rebuild. Copies are verified by reading both sides through RowSum, whose checksum does not
 * depend on storage or row order.
 */
#include "Setup.h"

#include "Pictures.h"

#include "data/BuiltInGlyphs.h"
#include "data/Installation.h"
#include "data/ReportSchemas.h"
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

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

namespace {

// The text goes in as UTF-8, so messages may hold accented letters; all of them are looked up
// under the one context "Setup".
QString tr(const char *english)
{
    return platform::tr2("Setup", QString::fromUtf8(english));
}

// A folder whose drive maps to a database server: a schema, with no files, modes or lock
// files of its own (record locks are the server's, access its roles').
bool onServer(const QString &folder)
{
    // An empty connection means a folder on disk. Functions here branch on this answer, since on a
    // server there is nothing to chmod, list or delete as a file.
    return !platform::driveConnection(folder).isEmpty();
}

// Whether the engine can open the table in the folder.
bool tableOpens(const QString &folder, const platform::TableSchema &schema)
{
    // The schema is declared before the open, and every engine error counts as no: a table that is
    // absent and one that cannot be read give the same answer.
    platform::Table t;
    t.setDatabaseName(folder);
    schemas::declare(t, schema);
    t.setReadOnly(true);
    try {
        t.open();
    } catch (const platform::Error &) {
        return false;
    }
    return true;
}

// Who may reach the installation's files: the owner alone, or the owner and one group.
class Access
{
public:
    // Without a group nothing is shared: folders get 0700, files 0600, and no chown is tried.
    Access() = default;
    explicit Access(const QString &group) : m_group(group)
    {
        // An empty group name means the same as the default constructor, so the caller can pass
        // its option through unchecked.
        if (group.isEmpty())
            return;
        const QByteArray name = group.toLocal8Bit();
        const struct group *entry = ::getgrnam(name.constData());
        if (!entry)
            throw platform::Error(tr("There is no group named %1").arg(group));
        // The id is copied out at once, because getgrnam() returns storage that a later lookup may
        // overwrite.
        m_gid = entry->gr_gid;
        m_shared = true;
    }

    // Anything made while building is never world-readable, not even for a moment.
    mode_t umaskValue() const { return m_shared ? 007 : 077; }
    // The leading 2 is the setgid bit: files created later in a shared folder take the folder's
    // group rather than the creating user's own, so other members can still reach them.
    void folder(const QString &path) const { apply(path, m_shared ? 02770 : 0700); }
    void file(const QString &path) const { apply(path, m_shared ? 0660 : 0600); }

    // Creates the missing folders of `path`; the installation's own folder always gets the
    // installation's access, folders above it only when we made them.
    void makeFolder(const QString &path) const
    {
        // Made absolute and cleaned first, so that the walk below meets no "..", no doubled slash
        // and no trailing slash that would give an empty last part.
        const QString clean = QDir::cleanPath(QDir(path).absolutePath());
        int at = 0;
        // Walks the path from the top, one slash at a time. For /srv/books/data it tries /srv,
        // /srv/books and then, when indexOf() gives -1, the whole path; that same -1 ends the
        // loop.
        while (at >= 0) {
            at = clean.indexOf(u'/', at + 1);
            const QString part = at < 0 ? clean : clean.left(at);
            const QByteArray native = QFile::encodeName(part);
            // Made with 0700 and widened afterwards by folder(), so a new folder is never more
            // open than it should be. EEXIST is the normal case for the upper parts, which keep
            // the permissions they have.
            if (::mkdir(native.constData(), 0700) == 0)
                folder(part);
            else if (errno != EEXIST)
                throw platform::Error(tr("Cannot create the folder %1: %2")
                                          .arg(part, QString::fromLocal8Bit(strerror(errno))));
        }
        // Applied again outside the loop for the case where the last folder existed already and
        // the loop therefore left it alone.
        folder(clean);
    }

private:
    void apply(const QString &path, mode_t mode) const
    {
        // An owner of uid_t(-1) tells chown() to leave the owner as it is, so only the group
        // changes. Either call failing raises, rather than leaving files the group cannot open.
        const QByteArray native = QFile::encodeName(path);
        // The group first: a non-root chown clears the setgid bit.
        if (m_shared && ::chown(native.constData(), uid_t(-1), m_gid) != 0)
            throw platform::Error(tr("Cannot give %1 to the group %2: %3")
                                      .arg(path, m_group, QString::fromLocal8Bit(strerror(errno))));
        if (::chmod(native.constData(), mode) != 0)
            throw platform::Error(tr("Cannot set the permissions of %1: %2")
                                      .arg(path, QString::fromLocal8Bit(strerror(errno))));
    }

    QString m_group;
    gid_t m_gid = 0;
    bool m_shared = false;
};

// Sets the umask for a scope and puts the old one back on the way out, also when an exception
// passes. The umask belongs to the whole process, so other threads creating files meanwhile are
// affected too. Copying is barred because each copy would restore the mask again.
class UmaskGuard
{
public:
    explicit UmaskGuard(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskGuard() { ::umask(m_old); }
    UmaskGuard(const UmaskGuard &) = delete;
    UmaskGuard &operator=(const UmaskGuard &) = delete;

private:
    mode_t m_old;
};

// Every file of a folder gets the installation's access, the engine's commit and lock files
// included; lock files of the tables are made now, so that each member of the group can
// open them for writing later.
void shareFolder(const QString &dir, const QList<platform::TableSchema> &tables,
                 const Access &access)
{
    // The lock files must be made before the folder is listed, or they would miss the permissions
    // given below. One that exists is not opened, since opening for writing would truncate it. An
    // empty table list, as for the program folder, leaves only the permissions to set.
    for (const platform::TableSchema &schema : tables) {
        QFile lock(QDir(dir).filePath(schema.fileName + QStringLiteral(".lck")));
        if (!lock.exists() && !lock.open(QIODevice::WriteOnly))
            throw platform::Error(tr("Cannot create %1").arg(lock.fileName()));
    }
    // Hidden and system entries are included to catch the engine's side files. Symbolic links are
    // left out, because chown() and chmod() follow them and would change a file outside the
    // installation.
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo &entry : entries)
        access.file(entry.absoluteFilePath());
}

// Turns a folder as the options and the engine write it into a path the file system understands.
// Use it before QDir, QFile or mkdir, and only for folders that are not on a server.
QString native(const QString &folder)
{
    return platform::nativePath(folder);
}

// The tables of the data folder itself, shared by all companies.
QList<platform::TableSchema> commonSchemas()
{
    return schemas::schemasOf(schemas::commonTables());
}

// The tables that each company folder holds.
QList<platform::TableSchema> companySchemas()
{
    return schemas::schemasOf(schemas::companyTables());
}

// An open engine connection on a folder, for writing rows in one transaction.
class Writer
{
public:
    // The transaction starts here and ends in commit() or, when the writer goes out of scope
    // without it, in the destructor's rollback. An exception while rows are written therefore
    // leaves none of this writer's rows behind.
    explicit Writer(const QString &folder) : m_database(QStringLiteral("SetupDatabase"))
    {
        // Each writer gets a database name of its own, tessellan-setup-1, then -2 and so on.
        // Tables find their connection by that name, so two writers must not share one.
        static int serial = 0;
        m_database.setDatabaseName(QStringLiteral("tessellan-setup-%1").arg(++serial));
        m_database.params() = {QStringLiteral("path=") + folder};
        m_database.open();
        m_database.startTransaction();
    }
    ~Writer()
    {
        if (m_database.inTransaction())
            m_database.rollback();
    }

    // Opens a table inside this writer's transaction and keeps it. The reference stays good while
    // the writer lives, even as more tables are opened, because the vector holds pointers and only
    // those move when it grows.
    platform::Table &table(const platform::TableSchema &schema)
    {
        auto table = std::make_unique<platform::Table>(schema.fileName);
        table->setDatabaseName(m_database.databaseName());
        schemas::declare(*table, schema);
        // The users table has locators that its schema alone does not declare. They must be
        // declared before the open; copyFolders() does the same on its reader so that both sides
        // see them.
        if (schema.fileName == schemas::user().fileName)
            userpasswords::declareLocator(*table);
        table->open();
        m_tables.push_back(std::move(table));
        return *m_tables.back();
    }

    void commit()
    {
        // The tables are closed before the transaction is committed, so references from table()
        // can no longer be used for writing. A writer serves one transaction.
        for (auto &t : m_tables)
            t->close();
        m_database.commit();
    }

private:
    platform::Database m_database;
    std::vector<std::unique_ptr<platform::Table>> m_tables;
};

// Sets a field of the current record; the row reaches the table only with the post() that follows.
// Field names are plain ASCII, hence Latin-1.
void set(platform::Table &t, const char *field, const QVariant &value)
{
    t.fieldByName(QString::fromLatin1(field)).setValue(value);
}

// A table on a server cannot be removed through the engine: replacing it empties it.
void emptyTable(const QString &folder, const platform::TableSchema &schema)
{
    platform::Database database(QStringLiteral("SetupDatabase"));
    static int serial = 0;
    database.setDatabaseName(QStringLiteral("tessellan-setup-empty-%1").arg(++serial));
    database.params() = {QStringLiteral("path=") + folder};
    database.open();
    // All deletions are one transaction: a failure half way rolls back, and the table keeps its
    // rows.
    database.startTransaction();
    try {
        platform::Table t;
        t.setDatabaseName(database.databaseName());
        schemas::declare(t, schema);
        t.open();
        // Deleting moves the cursor, so each round goes back to the first row and asks again
        // whether any is left. An empty table passes straight through.
        while (!t.isEmpty()) {
            t.first();
            t.deleteRecord();
        }
        t.close();
        database.commit();
    } catch (...) {
        database.rollback();
        throw;
    }
}

// Makes the tables of one folder and returns their full names. With replace, tables that stand
// already end up empty: on a server by emptying them, on disk by deleting their files first.
QStringList createTables(const QString &folder, const QList<platform::TableSchema> &list,
                         bool replace, const Access &access)
{
    if (onServer(folder)) {
        QStringList made;
        for (const platform::TableSchema &schema : list) {
            try {
                // Creation is tried first and its failure taken as a sign that the table exists.
                // Without replace the error goes on to the caller, so existing rows are not
                // touched.
                platform::Table::createTable(folder, schema);
            } catch (const platform::EngineError &) {
                if (!replace)
                    throw;
                // It stands already (else emptying it fails and says why).
                emptyTable(folder, schema);
            }
            made << platform::joinFolder(folder, schema.fileName);
        }
        return made;
    }
    const QString dir = native(folder);
    access.makeFolder(dir);
    QStringList made;
    for (const platform::TableSchema &schema : list) {
        const QString file = QDir(dir).filePath(schema.fileName);
        if (replace) {
            // A journal left by an interrupted run would be played back into the new file.
            for (const char *suffix : {"", ".lck", "-journal", "-wal", "-shm"})
                QFile::remove(file + QString::fromLatin1(suffix));
        }
        platform::Table::createTable(dir, schema);
        made << file;
    }
    return made;
}

// The sample lists, one section per list.
QHash<QString, QStringList> sampleLists()
{
    // The file is read as sections: a line [city] opens the list "city", and each further line is
    // one entry, with blank lines and those starting with # skipped. Trimming also takes off a
    // carriage return, so both kinds of line ending work.
    QHash<QString, QStringList> lists;
    QFile f(QStringLiteral(":/setup/sample/names.txt"));
    if (!f.open(QIODevice::ReadOnly))
        throw platform::Error(tr("The sample names are missing from the program"));
    QString section;
    for (const QString &raw : QString::fromUtf8(f.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Drops the first and the last character: "[city]" has six, and mid(1, 4) leaves
            // "city". A closing bracket is taken for granted, so nothing may follow it on the
            // line.
            section = line.mid(1, line.size() - 2);
            continue;
        }
        lists[section] << line;
    }
    return lists;
}

// Adds one row to the companies table inside the caller's transaction; the caller commits. The
// code is also what is put after the data folder's name to find the company's own folder, so the
// two must agree.
void writeCompany(Writer &w, int code, const QString &name)
{
    platform::Table &comp = w.table(schemas::comp());
    comp.append();
    set(comp, "Comp_Code", code);
    set(comp, "Comp_Name", name);
    set(comp, "Comp_city", QStringLiteral("Montr\u00e9al"));
    set(comp, "Comp_Prov", QStringLiteral("QC"));
    set(comp, "Comp_Country", QStringLiteral("Canada"));
    set(comp, "Comp_Passwd", QString());
    comp.post();
}

} // namespace

namespace {

QStringList writeProgramFiles(const QString &programFolder, const Access &access)
{
    const QString dir = native(programFolder);
    access.makeFolder(dir);
    QStringList made;
    // Writes one picture as a BMP and notes it for the report. It sets no permissions; in
    // createInstallation() the umask covers the moment of writing and shareFolder() sets the final
    // mode.
    auto save = [&](const QImage &image, const QString &name) {
        const QString file = QDir(dir).filePath(name);
        if (!image.save(file, "BMP"))
            throw platform::Error(tr("Cannot write %1").arg(file));
        made << file;
    };
    save(pictures::wallpaperTile(), QStringLiteral("Exec32.bmp"));
    save(pictures::shortcutGlyph(), QStringLiteral("sysedit.bmp"));
    // The built-in icons' own glyphs, as files a user can give to a shortcut.
    const struct
    {
        const char *icon;
        const char *file;
    } glyphs[] = {{"ClientBtn", "client.bmp"},     {"SupplierBtn", "supplier.bmp"},
                  {"AccountsBtn", "accounts.bmp"}, {"EmployeeBtn", "employee.bmp"},
                  {"ToDoListBtn", "todo.bmp"},     {"TimerBtn", "timer.bmp"}};
    for (const auto &g : glyphs)
        save(builtinglyphs::builtInGlyph(QString::fromLatin1(g.icon)), QString::fromLatin1(g.file));
    for (const char *help : {"help.hlp", "helpfr.hlp"}) {
        const QString file = QDir(dir).filePath(QString::fromLatin1(help));
        // QFile::copy() refuses to overwrite, so a help file from an earlier run has to go first.
        QFile::remove(file);
        if (!QFile::copy(QStringLiteral(":/setup/help/") + QString::fromLatin1(help), file))
            throw platform::Error(tr("Cannot write %1").arg(file));
        access.file(file); // resources copy as read-only
        made << file;
    }
    return made;
}

// Table files of a company folder that exist already.
QStringList existingTables(const QString &companyFolder)
{
    QStringList found;
    if (onServer(companyFolder)) {
        for (const platform::TableSchema &schema : companySchemas())
            if (tableOpens(companyFolder, schema))
                found << platform::joinFolder(companyFolder, schema.fileName);
        return found;
    }
    const QString dir = native(companyFolder);
    for (const platform::TableSchema &schema : companySchemas())
        if (QFileInfo::exists(QDir(dir).filePath(schema.fileName)))
            found << QDir(dir).filePath(schema.fileName);
    return found;
}

} // namespace

// The overload above does the work; the default Access gives the files to the owner alone.
QStringList writeProgramFiles(const QString &programFolder)
{
    return writeProgramFiles(programFolder, Access());
}

// Does not replace: this is for a folder that holds no tables yet. The versions are recorded only
// once the tables have been made.
QStringList createCompanyTables(const QString &companyFolder)
{
    const QStringList made = createTables(companyFolder, companySchemas(), false, Access());
    tableversions::recordVersions(companyFolder, schemas::companyTables());
    return made;
}

// Fills one company with made-up rows, count clients, suppliers and employees, in one transaction.
// The tables must exist and be empty, since codes start at 1. The generator repeats its numbers
// for the same seed, but one more draw anywhere shifts all values drawn after it.
void fillCompany(const QString &companyFolder, int count, unsigned seed)
{
    const QHash<QString, QStringList> lists = sampleLists();
    QRandomGenerator random(seed);
    // Takes a random entry of a list. The name must be a section of the sample file with at least
    // one entry, as there is no fallback for an empty list. bounded() excludes its upper limit, so
    // the index stays in range.
    auto pick = [&](const char *list) {
        const QStringList &l = lists[QString::fromLatin1(list)];
        return l[int(random.bounded(quint32(l.size())))];
    };
    // The middle part runs from 200 to 999 and the last is padded to four digits: draws of 355 and
    // 42 give 555-0042.
    auto phone = [&] {
        return QStringLiteral("(%1) %2-%3")
            .arg(QStringList{"514", "418", "819", "450", "613", "416"}[int(random.bounded(6u))])
            .arg(200 + random.bounded(800u))
            .arg(random.bounded(10000u), 4, 10, QLatin1Char('0'));
    };

    Writer w(companyFolder);
    platform::Table &ctrl = w.table(schemas::ctrl());
    ctrl.append();
    set(ctrl, "Ctrl_periods", 12);
    set(ctrl, "Ctrl_gl_period", 1);
    set(ctrl, "Ctrl_ar_period", 1);
    set(ctrl, "Ctrl_ap_period", 1);
    set(ctrl, "Ctrl_fa_period", 1);
    ctrl.post();

    // One loop serves both tables, whose field names differ only in the prefix: "code" becomes
    // Cli_code for clients and Sup_code for suppliers.
    for (const char *prefix : {"Cli", "Sup"}) {
        const bool clients = prefix[0] == 'C';
        platform::Table &t = w.table(clients ? schemas::cli() : schemas::sup());
        for (int i = 1; i <= count; ++i) {
            // A city entry holds three parts separated by commas: name, province and the first
            // half of the postal code. value() gives an empty text for a part that is not there,
            // where [] would be out of range.
            const QStringList city = pick("city").split(u',');
            const QString name = random.bounded(2u) ? pick("business") + u' ' + pick("last")
                                                    : pick("first") + u' ' + pick("last");
            t.append();
            auto f = [&](const char *field, const QVariant &v) {
                t.fieldByName(QString::fromLatin1(prefix) + u'_' + QString::fromLatin1(field))
                    .setValue(v);
            };
            // Codes are a letter and five digits, C00001 for the first client and F00001 for the
            // first supplier. The client files further down build the same code to refer to their
            // client, so the two formats must change together.
            f("code", QStringLiteral("%1%2")
                          .arg(QChar(clients ? u'C' : u'F'))
                          .arg(i, 5, 10, QLatin1Char('0')));
            f("name", name);
            f("adr1", QStringLiteral("%1 %2").arg(10 + random.bounded(9000u)).arg(pick("street")));
            f("city", city.value(0));
            f("prov", city.value(1));
            f("country", QStringLiteral("Canada"));
            // Adds a space, a digit, a letter and a digit to the city's half: draws of 4, 10 and 7
            // append " 4K7", since 10 places after A is K.
            f("postal_code", city.value(2) + QStringLiteral(" %1").arg(random.bounded(10u)) +
                                 QChar(u'A' + random.bounded(26u)) +
                                 QString::number(random.bounded(10u)));
            f("tel", phone());
            f("fax", phone());
            f("contact", pick("first") + u' ' + pick("last"));
            f("email", QStringLiteral("info%1@example.ca").arg(i));
            f("language", random.bounded(3u) ? QStringLiteral("F") : QStringLiteral("E"));
            // Drawn in cents and divided, so balances run from 0.00 to 4999.99 with at most two
            // decimals.
            f("current_bal", double(random.bounded(500000u)) / 100.0);
            t.post();
        }
    }

    platform::Table &glm = w.table(schemas::glm());
    const QStringList accounts = lists[QStringLiteral("account")];
    // Every sample account is written at least once, even when count is smaller. The list needs at
    // least one entry, each with a number, a description and a type.
    for (int i = 0; i < qMax(count, int(accounts.size())); ++i) {
        const QStringList a = accounts[i % accounts.size()].split(u',');
        glm.append();
        set(glm, "Glm_account", a[0].toInt() + (i / accounts.size()) * 10000);
        set(glm, "Glm_Description", a[1]);
        set(glm, "Glm_type", a[2]);
        set(glm, "Glm_summarize", QStringLiteral("N"));
        glm.post();
    }

    platform::Table &emp = w.table(schemas::emp());
    for (int i = 1; i <= count; ++i) {
        const QStringList city = pick("city").split(u',');
        emp.append();
        set(emp, "Emp_Code", QStringLiteral("E%1").arg(i, 4, 10, QLatin1Char('0')));
        set(emp, "Emp_Name", pick("first") + u' ' + pick("last"));
        set(emp, "Emp_Adr1",
            QStringLiteral("%1 %2").arg(10 + random.bounded(9000u)).arg(pick("street")));
        set(emp, "Emp_City", city.value(0));
        set(emp, "Emp_province", city.value(1));
        set(emp, "Emp_Postal_code", city.value(2));
        set(emp, "Emp_Telephone", phone());
        set(emp, "Emp_Occupation", pick("occupation"));
        set(emp, "Emp_Active", true);
        set(emp, "Emp_MR_19C", 18.0 + double(random.bounded(4000u)) / 100.0);
        emp.post();
    }

    // Tasks of the time clock: type 1 with rate type 2 adds the task's rate to the employee's.
    struct Task
    {
        int task;
        const char *desc;
        int type;
        double rate;
        int rateType;
    };
    // The numbers jump from 7 to 12, so code tried on this data cannot take a task's number for
    // its position.
    const Task tasks[] = {{1, "Bookkeeping", 0, 55.0, 0}, {2, "Payroll", 0, 48.0, 0},
                          {3, "Tax return", 0, 85.0, 0},  {4, "Year-end audit", 0, 120.0, 0},
                          {5, "Consulting", 1, 0.0, 0},   {6, "Overtime", 1, 10.0, 2},
                          {7, "Travel", 0, 35.0, 0},      {12, "Training", 1, 0.0, 0}};
    platform::Table &task = w.table(schemas::tbtask());
    for (const Task &t : tasks) {
        task.append();
        set(task, "Tbtask_task", t.task);
        set(task, "Tbtask_desc", QString::fromLatin1(t.desc));
        set(task, "Tbtask_type", t.type);
        set(task, "Tbtask_rate", t.rate);
        set(task, "Tbtask_rate_type", t.rateType);
        task.post();
    }

    // One to three files for each of the first clients.
    const char *jobs[] = {"Monthly bookkeeping", "Annual financial statements", "Tax return",
                          "Payroll service", "Special mandate"};
    platform::Table &dos = w.table(schemas::tbdos());
    // Only clients that exist get files, hence the smaller of count and 50. File numbers start
    // again at 1 for each client, so client and number together identify a file.
    for (int i = 1; i <= qMin(count, 50); ++i) {
        const int files = 1 + int(random.bounded(3u));
        for (int f = 1; f <= files; ++f) {
            dos.append();
            set(dos, "Tbdos_client", QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')));
            set(dos, "Tbdos_doss", f);
            set(dos, "Tbdos_description",
                QString::fromLatin1(jobs[random.bounded(quint32(std::size(jobs)))]));
            dos.post();
        }
    }
    // Nothing above is kept until here; an exception before this line rolls back the whole
    // company.
    w.commit();
}

// The mark is looked at first, because an interrupted run may already have made the users table
// and would otherwise pass for complete.
InstallationState installationState(const SetupOptions &options)
{
    if (unfinishedInstallation(options.dataFolder).unfinished)
        return InstallationState::Incomplete;
    if (onServer(options.dataFolder))
        return tableOpens(options.dataFolder, schemas::user()) ? InstallationState::Complete
                                                               : InstallationState::Missing;
    const QDir data(native(options.dataFolder));
    // Installations made before the mark existed count as finished.
    if (QFileInfo::exists(data.filePath(QStringLiteral("user.db"))))
        return InstallationState::Complete;
    return InstallationState::Missing;
}

bool installationExists(const SetupOptions &options)
{
    return installationState(options) == InstallationState::Complete;
}

// The order matters: every refusal comes before the first write, the mark comes before the first
// table, and the mark is cleared after the last file has its permissions. A failure between those
// two leaves the state Incomplete, which the next run rebuilds without needing force.
SetupReport createInstallation(const SetupOptions &options)
{
    SetupReport report;
    const QString data = native(options.dataFolder);
    const InstallationState state = installationState(options);
    if (state == InstallationState::Complete && !options.force)
        throw platform::Error(
            tr("An installation already exists in %1; use --force to replace it.").arg(data));
    if (options.sessions < 1)
        throw platform::Error(tr("session.DB needs at least one row"));
    report.rebuilt = state == InstallationState::Incomplete;
    // An unfinished installation is replaced without being asked, since it was never handed over
    // for use. A complete one got past the check above only with force.
    const bool replace = options.force || report.rebuilt;

    // A company to create; rows is the count given to fillCompany(), and 0 leaves its tables
    // empty.
    struct Company
    {
        int code;
        QString name;
        int rows;
    };
    QList<Company> companies{{1, QStringLiteral("My company"), 0}};
    if (options.sample)
        companies.append({2, QStringLiteral("Les Entreprises Bor\u00e9al Inc."), 300});
    if (options.size > 0)
        companies.append({3, QStringLiteral("Benchmark company"), options.size});

    // Company tables without a users table beside them are someone's data: refuse before
    // anything is written rather than fail half way.
    const bool server = onServer(options.dataFolder);
    if (!replace)
        for (const Company &c : companies) {
            // The code is put straight after the data folder's name, so c:\tsdesk\data has company
            // 2 in c:\tsdesk\data2, beside it and not inside it. copyInstallation() builds the
            // same names from the companies table.
            const QString folder = options.dataFolder + QString::number(c.code);
            const QStringList found = existingTables(folder);
            if (!found.isEmpty())
                throw platform::Error(
                    tr("The company folder %1 already holds tables "
                       "(%2); use --force to replace them.")
                        .arg(server ? folder : QFileInfo(found.first()).absolutePath(),
                             QFileInfo(found.first()).fileName()));
        }
    // Pictures and help files are files: they cannot go into a schema.
    if (!options.programFolderInstalled && onServer(options.programFolder))
        throw platform::Error(
            tr("The program folder %1 lies on a database server, but its pictures "
               "and help files must be on disk. Give the program a folder on disk "
               "in registry.ini, for example pgmdrive=c: in [tsdesk] for "
               "c:\\tsdesk\\bin, which the set-up program then uses too, or give "
               "the set-up program --program-folder.")
                .arg(options.programFolder));

    // Looks up the group here, so an unknown name stops the run before any folder is made.
    const Access access(options.group);
    // Held to the end of the function, so that files the engine creates on its own are covered as
    // well.
    const UmaskGuard mask(access.umaskValue());
    if (!server)
        access.makeFolder(data);
    // The folder must exist by now, as the mark is written into it. Failing to write it ends the
    // run while no table has been touched.
    if (!markUnfinished(options.dataFolder))
        throw platform::Error(tr("Cannot write in the folder %1").arg(data));

    if (!options.programFolderInstalled)
        report.created << writeProgramFiles(options.programFolder, access);
    report.created << createTables(options.dataFolder, commonSchemas(), replace, access);

    {
        // The administrator, the companies and the sessions go in as one transaction. The braces
        // end the writer, and with it the open connection, before the versions are recorded.
        Writer w(options.dataFolder);
        platform::Table &user = w.table(schemas::user());
        user.append();
        // The login upper-cases what is typed, so that is the text the hash must verify.
        userpasswords::setPassword(user, options.factoryPassword.toUpper(),
                                   userpasswords::makeLocatorKey(options.dataFolder));
        // Reads back the hash that setPassword() has just put in the field, so it must come after
        // that call. Keeping the same text means that copyInstallation() can carry it over to the
        // copy.
        setFactoryPasswordHash(options.dataFolder,
                               user.fieldByName(QStringLiteral("User_password")).asString());
        set(user, "User_code", QStringLiteral("ADMIN"));
        set(user, "User_name", QStringLiteral("Administrator"));
        set(user, "User_detail", 0);
        set(user, "User_language", 0);
        set(user, "User_company", 1);
        set(user, "User_security", QByteArray(200, char(0xff)));
        user.post();
        for (const Company &c : companies)
            writeCompany(w, c.code, c.name);
        platform::Table &session = w.table(schemas::session());
        // One row per permitted session, numbered from 1 and created unlocked.
        for (int i = 1; i <= options.sessions; ++i) {
            session.append();
            set(session, "Session_id", i);
            set(session, "Session_lock", false);
            session.post();
        }
        w.commit();
    }
    tableversions::recordVersions(options.dataFolder, schemas::commonTables());

    for (const Company &c : companies) {
        const QString folder = options.dataFolder + QString::number(c.code);
        report.created << createTables(folder, companySchemas(), replace, access);
        tableversions::recordVersions(folder, schemas::companyTables());
        if (c.rows > 0)
            fillCompany(folder, c.rows, unsigned(c.code));
        // After the filling, so that files the engine added while writing rows are included.
        if (!server)
            shareFolder(native(folder), companySchemas(), access);
    }
    if (!options.programFolderInstalled)
        shareFolder(native(options.programFolder), {}, access);
    if (!server)
        shareFolder(data, commonSchemas(), access);
    // From here on installationState() answers Complete. It has to stay the last step that can
    // fail.
    if (!markFinished(options.dataFolder))
        throw platform::Error(tr("Cannot finish the installation in %1").arg(data));
    return report;
}

namespace {

// Text as UTF-8 at the end of out; codes and names are mostly ASCII, which is its own.
void appendUtf8(QByteArray &out, const QString &text)
{
    const qsizetype at = out.size();
    out.resize(at + text.size());
    char *to = out.data() + at;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            out.resize(at);
            out += text.toUtf8();
            return;
        }
        *to++ = char(c.unicode());
    }
}

// A field's value in one text, the same whatever the storage, at the end of out.
void appendCanonical(QByteArray &out, platform::FieldType type, const QVariant &value)
{
    using platform::FieldType;
    // Null gets a byte of its own, so it differs from an empty text, which adds nothing.
    if (!value.isValid() || value.isNull()) {
        out += '\x01';
        return;
    }
    switch (type) {
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::AutoInc:
        out += QByteArray::number(value.toLongLong());
        return;
    case FieldType::Logical:
        out += value.toBool() ? 'T' : 'F';
        return;
    case FieldType::Date:
        out += value.toDate().toString(Qt::ISODate).toLatin1();
        return;
    case FieldType::Money:
    case FieldType::Float:
        // Seventeen significant digits are enough to tell any two doubles apart, so a value that
        // changed in its last bit changes the checksum.
        out += QByteArray::number(value.toDouble(), 'g', 17);
        return;
    case FieldType::Bytes:
    case FieldType::Blob:
        out += value.toByteArray().toHex();
        return;
    case FieldType::Text:
    case FieldType::Memo:
        break;
    }
    // A QString is read in place, without the copy that toString() would make for every text field
    // of every row.
    if (value.typeId() == QMetaType::QString)
        appendUtf8(out, *static_cast<const QString *>(value.constData()));
    else
        out += value.toString().toUtf8();
}

// What a table's contents come down to. The row count is compared as well as the sum, and it lets
// an error message say how many rows arrived. A table with no rows gives 0 and 0.
struct TableSum
{
    int rows = 0;
    quint64 sum = 0; // of every row's digest: the same in any row order
    bool operator==(const TableSum &) const = default;
};

// The sum of rows, each given as its fields' values in the order the schema declares them.
// The digests are made on a thread of their own while the caller reads the next rows: rows
// go across in their canonical text, many at a time.
class RowSum
{
public:
    // The thread starts in the initialiser and uses the queue, the mutex and the sum at once. They
    // are all declared before m_worker and so exist by then; keep m_worker the last member.
    explicit RowSum(QList<platform::FieldType> types)
        : m_types(std::move(types)), m_worker([this] { work(); })
    {
    }
    // Joins the thread on every way out, including an exception between two rows; destroying a
    // joinable std::thread would end the program.
    ~RowSum() { finish(); }
    RowSum(const RowSum &) = delete;
    RowSum &operator=(const RowSum &) = delete;

    // value(i) is the i-th field's value.
    template <typename Value> void add(Value value)
    {
        for (qsizetype i = 0; i < m_types.size(); ++i) {
            appendCanonical(m_batch.text, m_types[i], value(i));
            // Ends each field, so that "ab", "c" and "a", "bc" do not give the same text.
            m_batch.text += '\0';
        }
        m_batch.ends.append(m_batch.text.size());
        ++m_rows;
        // Checked after a whole row, so a row is never split between batches, and a batch can
        // exceed 64 KiB by the length of its last row.
        if (m_batch.text.size() >= BatchBytes)
            hand();
    }
    TableSum sum()
    {
        finish();
        return {m_rows, m_sum};
    }

private:
    static constexpr qsizetype BatchBytes = 64 * 1024;
    // Limits what waits in memory to about 1 MiB when reading is faster than hashing; a large
    // single row can raise that.
    static constexpr size_t QueuedBatches = 16;

    struct Batch
    {
        QByteArray text;       // the rows one after the other
        QList<qsizetype> ends; // where each row ends
    };

    void hand()
    {
        std::unique_lock lock(m_mutex);
        // Waits while the queue is full. The exchange leaves an empty batch for the next rows, and
        // the worker is woken through the same condition variable that it uses to report free
        // room.
        m_changed.wait(lock, [this] { return m_queue.size() < QueuedBatches; });
        m_queue.push_back(std::exchange(m_batch, {}));
        m_changed.notify_all();
    }
    void finish()
    {
        // Once joined the thread is not joinable, so the destructor's call after sum() does
        // nothing.
        if (!m_worker.joinable())
            return;
        // Hands over the last, partly filled batch before m_done is set; the rows in it would
        // otherwise never be counted.
        if (!m_batch.ends.isEmpty())
            hand();
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
            m_changed.notify_all();
        }
        m_worker.join();
    }
    void work()
    {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (;;) {
            Batch batch;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [this] { return m_done || !m_queue.empty(); });
                // The wait ends with an empty queue only when m_done is set, so batches still
                // waiting at that moment are worked off before the thread returns.
                if (m_queue.empty())
                    return;
                batch = std::move(m_queue.front());
                m_queue.pop_front();
                m_changed.notify_all();
            }
            // The lock is released by now, so the caller can queue more rows while these are
            // hashed. Each end is also the next row's start: ends of 10 and 25 give bytes 0 to 9
            // and 10 to 24.
            qsizetype begin = 0;
            for (const qsizetype end : std::as_const(batch.ends)) {
                hash.reset();
                hash.addData(QByteArrayView(batch.text).sliced(begin, end - begin));
                quint64 digest = 0;
                // The first eight bytes of the digest, in the machine's byte order, stand for the
                // row. Adding them, with wrap-around at 2^64, gives the same result in any order,
                // and two identical rows count twice where an exclusive or would cancel them.
                std::memcpy(&digest, hash.resultView().data(), sizeof digest);
                m_sum += digest;
                begin = end;
            }
        }
    }

    const QList<platform::FieldType> m_types;
    Batch m_batch; // rows not yet handed over
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Batch> m_queue;
    bool m_done = false;
    int m_rows = 0;
    // Needs no lock: sum() reads it after join(), which makes all the worker's writes visible.
    quint64 m_sum = 0; // the worker's until it ends
    std::thread m_worker;
};

QList<platform::FieldType> typesOf(const QList<platform::Field *> &fields)
{
    QList<platform::FieldType> types;
    for (const platform::Field *field : fields)
        types << field->def().type;
    return types;
}

// Reads a whole table with just the fields its schema declares. Fields declared apart, such as the
// users table's locators, stay out, so anything compared with this sum has to leave them out too.
TableSum sumOf(const QString &folder, const platform::TableSchema &schema)
{
    platform::Table t;
    t.setDatabaseName(folder);
    schemas::declare(t, schema);
    t.setReadOnly(true);
    t.open();
    const QList<platform::Field *> fields = t.fields();
    RowSum s(typesOf(fields));
    for (t.first(); !t.eof(); t.next())
        s.add([&](qsizetype i) { return fields[i]->value(); });
    return s.sum();
}

// A table file's name as both kinds of storage agree on it: a server keeps only the stem.
QString stemOf(const QString &fileName)
{
    return QFileInfo(fileName).completeBaseName().toLower();
}

// Table files in a folder, on disk or on a server, that the copy does not know: copying
// without them would lose them quietly.
QStringList unknownTables(const QString &folder, QStringList known)
{
    for (QString &name : known)
        name = stemOf(name);
    QStringList unknown;
    for (const QString &file : platform::Table::tableFiles(folder))
        if (!known.contains(stemOf(file)))
            unknown << platform::joinFolder(folder, file);
    return unknown;
}

// Whether the folder holds a table file of that name that the engine opens.
bool tableExists(const QString &folder, const QString &fileName)
{
    platform::Table t;
    t.setDatabaseName(folder);
    t.setTableName(fileName);
    t.setReadOnly(true);
    try {
        t.open();
    } catch (const platform::Error &) {
        return false;
    }
    return true;
}

using FolderList = QList<QPair<QString, QList<platform::TableSchema>>>;

// Writes the folders one after another, each in one transaction, and checks every table.
QStringList copyFolders(const QString &from, const QString &to, const FolderList &folders,
                        bool replace);

// What a copy's target held before the copy began: a copy that fails takes away every
// table, file and folder it made, so that the target is left as it was.
class TargetBefore
{
public:
    // Must be built before the copy writes anything, since what it finds now is what restore()
    // will spare. The first folder in the list has to be the data folder, the one with the empty
    // suffix, as the settings file is looked for there.
    TargetBefore(const QString &to, const FolderList &folders) : m_to(to), m_server(onServer(to))
    {
        for (const auto &[suffix, list] : folders) {
            Folder f{to + suffix, {}, {}, {}};
            for (const platform::TableSchema &schema : list)
                f.tables << schema.fileName;
            if (m_server) {
                if (suffix.isEmpty())
                    f.tables << installationSettingsFile();
                for (const QString &table : std::as_const(f.tables))
                    if (tableExists(f.text, table))
                        f.kept << table;
            } else {
                // The folder and those above it that do not exist yet, the deepest first.
                QString dir = QDir::cleanPath(QDir(native(f.text)).absolutePath());
                // Climbs until a folder exists. For /srv/new/data with only /srv there, it notes
                // /srv/new/data and then /srv/new. A path that is its own parent is the root, and
                // ends the climb.
                while (!dir.isEmpty() && !QFileInfo::exists(dir)) {
                    f.madeFolders << dir;
                    const QString up = QFileInfo(dir).path();
                    dir = up == dir ? QString() : up;
                }
                // A folder that does not exist yet has nothing to keep, so everything found in it
                // later came from the copy.
                if (f.madeFolders.isEmpty())
                    f.kept =
                        QDir(native(f.text)).entryList(QDir::Files | QDir::Hidden | QDir::System);
            }
            m_folders << f;
        }
        // The copy overwrites the mark in a settings file that stays on the server, so its present
        // value is remembered for restore().
        if (m_server && m_folders.first().kept.contains(installationSettingsFile()))
            m_unfinished = unfinishedInstallation(to);
    }

    // Best effort: the copy's own error is what the caller reports.
    void restore() const noexcept
    {
        for (const Folder &f : m_folders) {
            // One try per folder: an error in one must not keep the others from being cleaned.
            try {
                if (m_server) {
                    for (const QString &table : f.tables)
                        if (!f.kept.contains(table))
                            platform::Table::dropTable(f.text, table);
                    continue;
                }
                const QDir dir(native(f.text));
                for (const QString &file : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
                    if (!f.kept.contains(file))
                        QFile::remove(dir.filePath(file));
                // rmdir() removes only empty folders, and its failures are ignored on purpose.
                // With data and data1 both made in a new folder /srv/new, the round for data
                // cannot remove /srv/new yet, because data1 is still in it; the round for data1
                // does.
                for (const QString &made : f.madeFolders)
                    QDir().rmdir(made);
            } catch (const platform::Error &) {
            }
        }
        // If the settings file was not there before, the loop above has dropped it and there is no
        // mark to put back.
        if (m_server && m_folders.first().kept.contains(installationSettingsFile())) {
            try {
                if (m_unfinished.unfinished)
                    markUnfinished(m_to, m_unfinished.copiedFrom);
                else
                    markFinished(m_to);
            } catch (const platform::Error &) {
            }
        }
    }

private:
    struct Folder
    {
        QString text;
        QStringList tables;      // the table files the copy writes
        QStringList kept;        // those (on disk: every file) that were there before
        QStringList madeFolders; // on disk
    };
    QString m_to;
    bool m_server;
    QList<Folder> m_folders;
    UnfinishedInstallation m_unfinished;
};

} // namespace

QStringList copyInstallation(const QString &from, const QString &to)
{
    SetupOptions source;
    source.dataFolder = from;
    SetupOptions target;
    target.dataFolder = to;
    if (installationState(source) != InstallationState::Complete)
        throw platform::Error(tr("There is no finished installation in %1 to copy.").arg(from));
    // A copy that stopped part way is made again from scratch.
    const bool replace = installationState(target) == InstallationState::Incomplete;
    if (installationState(target) == InstallationState::Complete)
        throw platform::Error(
            tr("The data folder %1 already holds an installation; copy into an empty "
               "one.")
                .arg(to));

    // The folders: the data folder, then one per company of its companies table.
    FolderList folders{{QString(), commonSchemas()}};
    {
        platform::Table comp;
        comp.setDatabaseName(from);
        schemas::declare(comp, schemas::comp());
        comp.setReadOnly(true);
        comp.open();
        for (comp.first(); !comp.eof(); comp.next())
            folders.append(
                {comp.fieldByName(QStringLiteral("Comp_Code")).asString(), companySchemas()});
    }
    // Refused before anything is written: what the copy would lose, what it would overwrite.
    for (const auto &[suffix, list] : std::as_const(folders)) {
        QStringList known;
        for (const platform::TableSchema &schema : list)
            known << schema.fileName;
        // The settings file is in no schema list but belongs to the data folder. It is not copied
        // as a table; the values needed are set one by one at the end.
        if (suffix.isEmpty())
            known << installationSettingsFile();
        const QStringList unknown = unknownTables(from + suffix, known);
        if (!unknown.isEmpty())
            throw platform::Error(tr("The folder %1 holds table files the copy does "
                                     "not know (%2); nothing was copied.")
                                      .arg(from + suffix, unknown.join(QStringLiteral(", "))));
        if (!replace && !suffix.isEmpty() && !existingTables(to + suffix).isEmpty())
            throw platform::Error(tr("The company folder %1 already holds tables; "
                                     "nothing was copied.")
                                      .arg(to + suffix));
    }

    // Taken after the checks and before the first write. The catch below undoes the copy and then
    // passes on the original error, not one from the clean-up.
    const TargetBefore before(to, folders);
    try {
        return copyFolders(from, to, folders, replace);
    } catch (...) {
        before.restore();
        throw;
    }
}

namespace {

QStringList copyFolders(const QString &from, const QString &to, const FolderList &folders,
                        bool replace)
{
    // A copy belongs to its owner alone; a group that shares the source is not carried over.
    const Access access;
    const UmaskGuard mask(access.umaskValue());
    const bool server = onServer(to);
    if (!server)
        access.makeFolder(native(to));
    // The mark names the source, so that whoever finds the copy unfinished knows the command.
    if (!markUnfinished(to, from))
        throw platform::Error(tr("Cannot write in the folder %1").arg(to));

    QStringList lines;
    for (const auto &[suffix, list] : std::as_const(folders)) {
        const QString in = from + suffix;
        const QString out = to + suffix;
        createTables(out, list, replace, access);
        // A table that came later and that a folder not yet upgraded lacks arrives empty, as
        // its upgrade would make it.
        QStringList absent;
        // Compared by stem, since the source may be on a server, which keeps no extension.
        QStringList held = platform::Table::tableFiles(in);
        for (QString &file : held)
            file = stemOf(file);
        for (const platform::TableSchema &schema : list) {
            const schemas::VersionedTable *table = schemas::versionedTable(schema.fileName);
            // Only a table with a version entry and no paradoxFile may be missing from the source.
            // Any other missing table is not skipped, so opening it below raises and the copy
            // fails instead of quietly leaving it out.
            if (table && !table->paradoxFile && !held.contains(stemOf(schema.fileName)))
                absent << schema.fileName;
        }
        QHash<QString, TableSum> sums; // of the source's tables
        // A transaction holds at most ten table files of a folder on disk: the tables go in
        // parts of a few, and the version record last, in a part of its own (a copy killed
        // between parts is marked unfinished and made again).
        constexpr qsizetype tablesPerPart = 8;
        QList<QList<platform::TableSchema>> parts;
        for (const platform::TableSchema &schema : list) {
            if (schema.fileName == schemas::tessver().fileName)
                continue;
            if (parts.isEmpty() || parts.last().size() == tablesPerPart)
                parts.append(QList<platform::TableSchema>());
            parts.last() << schema;
        }
        for (const platform::TableSchema &schema : list)
            if (schema.fileName == schemas::tessver().fileName)
                parts.append(QList<platform::TableSchema>{schema});
        for (const QList<platform::TableSchema> &part : std::as_const(parts)) {
            // Each part has its own writer and so its own transaction. An error rolls back only
            // the current part; the parts committed earlier are taken away by TargetBefore.
            Writer w(out);
            for (const platform::TableSchema &schema : part) {
                if (absent.contains(schema.fileName))
                    continue;
                platform::Table reader;
                reader.setDatabaseName(in);
                schemas::declare(reader, schema);
                if (schema.fileName == schemas::user().fileName)
                    userpasswords::declareLocator(reader);
                reader.setReadOnly(true);
                reader.open();
                platform::Table &writer = w.table(schema);
                const QList<platform::Field *> read = reader.fields();
                // The writer's fields from the reader's, by name: a copy into an older user.db
                // leaves the locators behind.
                QList<qsizetype> source;
                for (const platform::Field *field : writer.fields())
                    if (!field->isCalculated())
                        source << read.indexOf(reader.findField(field->name()));
                // The source's sum is of the rows as the copy reads them, the fields as sumOf()
                // declares them.
                QList<qsizetype> summed;
                {
                    platform::Table declared;
                    schemas::declare(declared, schema);
                    for (const platform::Field *field : declared.fields())
                        summed << read.indexOf(reader.findField(field->name()));
                }
                QList<platform::FieldType> types;
                for (const qsizetype at : std::as_const(summed))
                    types << read[at]->def().type;
                RowSum sum(types);
                // In bulk: one statement per table, not one per row.
                QVariantList values(read.size());
                reader.first();
                // Called for one row after another until it returns false at the end of the
                // source. The values go in the order of source, which is that of the writer's
                // stored fields.
                writer.appendRows([&](QVariantList &row) {
                    if (reader.eof())
                        return false;
                    for (qsizetype i = 0; i < read.size(); ++i)
                        values[i] = read[i]->value();
                    for (const qsizetype at : std::as_const(source))
                        row << (at >= 0 ? values[at] : QVariant());
                    sum.add([&](qsizetype i) { return values[summed[i]]; });
                    reader.next();
                    return true;
                });
                sums.insert(schema.fileName, sum.sum());
            }
            w.commit();
        }
        for (const platform::TableSchema &schema : list) {
            // A table skipped as absent has no entry, and value() then gives 0 rows and sum 0,
            // which is what its empty copy must show.
            const TableSum was = sums.value(schema.fileName);
            // Read back through a new connection after the commit, so this checks what was stored
            // and not what was sent.
            const TableSum is = sumOf(out, schema);
            const QString file = platform::joinFolder(out, schema.fileName);
            if (!(was == is))
                throw platform::Error(tr("The copy of %1 differs from its source (%2 rows, %3 "
                                         "copied); nothing of the copy was kept in %4.")
                                          .arg(file)
                                          .arg(was.rows)
                                          .arg(is.rows)
                                          .arg(to));
            lines << tr("%1: %2 rows, checksum %3")
                         .arg(file)
                         .arg(is.rows)
                         .arg(is.sum, 16, 16, QLatin1Char('0'));
        }
        if (!onServer(out))
            shareFolder(native(out), list, access);
    }
    setFactoryPasswordHash(to, factoryPasswordHash(from));
    // The copied locators are of the source's key.
    const QByteArray key = userpasswords::locatorKey(from);
    // A source without a key has nothing to pass on, and the setting is then left unset in the
    // copy.
    if (!key.isEmpty())
        setInstallationSetting(to, QStringLiteral("PasswordLocatorKey"),
                               QString::fromLatin1(key.toHex()));
    // Only after every table has been verified and the settings are in place, as this turns the
    // target into a complete installation.
    if (!markFinished(to))
        throw platform::Error(tr("Cannot finish the copy in %1").arg(to));
    return lines;
}

} // namespace

// Upgrades in place, and only a finished installation, since one left part way may lack tables.
// The tables come first, so that the ledger step works on the layout this program expects; what it
// posts or refuses is returned in the report.
UpgradeReport upgradeInstallation(const QString &dataFolder)
{
    SetupOptions options;
    options.dataFolder = dataFolder;
    switch (installationState(options)) {
    case InstallationState::Missing:
        throw platform::Error(tr("There is no installation in %1 to upgrade.").arg(dataFolder));
    case InstallationState::Incomplete:
        throw platform::Error(tr("The installation in %1 was left unfinished; run the set-up "
                                 "program again before upgrading it.")
                                  .arg(dataFolder));
    case InstallationState::Complete:
        break;
    }
    UpgradeReport report;
    report.tables = tableversions::upgradeInstallation(dataFolder);
    const ledger::OpeningReport books =
        ledger::explainInstallationBalances(dataFolder, ledger::upgradePoster());
    report.books = books.lines;
    report.booksRefused = books.refusals;
    report.entries = books.entries;
    return report;
}

// Gives the same count and sum that the copy compares and prints, so a table can be checked
// against its copy later, on disk or on a server.
TableChecksum tableChecksum(const QString &folder, const platform::TableSchema &schema)
{
    const TableSum sum = sumOf(folder, schema);
    return {sum.rows, sum.sum};
}

// Lets callers walk the same table lists that building and copying use.
QList<platform::TableSchema> installationTables(bool companyFolder)
{
    return companyFolder ? companySchemas() : commonSchemas();
}
