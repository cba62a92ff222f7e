#include "SqliteConnection.h"

#include "engine/FieldValue.h"
#include "engine/SqlText.h"
#include "platform/Error.h"
#include "platform/NativePath.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QtEndian>

#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::Internal {

namespace {

// Long enough for another workstation to finish its commit, short enough to report a stuck one.
constexpr int BusyTimeoutMs = 5000;

QString commitFileName()
{
    return QStringLiteral(".tessellan.db");
}

QString queueFileName()
{
    return QStringLiteral(".tessellan.queue");
}

} // namespace

int openSideFile(const QString &path)
{
    const QByteArray native = path.toLocal8Bit();
    int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST)
            fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
        return fd;
    }
    giveFolderAccess(fd, path);
    return fd;
}

void giveFolderAccess(int fd, const QString &path)
{
    // The folder says who may read and write its files (the set-up program made it so), not
    // the umask of whoever happens to create one.
    struct stat folder = {};
    const QByteArray parent = QFileInfo(path).absolutePath().toLocal8Bit();
    if (::stat(parent.constData(), &folder) == 0)
        ::fchmod(fd, folder.st_mode & 0666);
}

// The folder's write queue, taken before a write transaction and held to its end. Writers
// wait in the kernel instead of polling SQLite's busy handler, where whoever retries at the
// right moment wins and a steady committer starves the rest. A blocking lock alone is no
// queue either: its holder can let go and take it again before a woken waiter runs, so a
// writer passes a turnstile first (byte 0), which a waiter holds while it waits for the
// queue (byte 1): one who just wrote cannot overtake it. One queue per folder and process,
// shared by the process's connections: a second connection of this process waits for the
// first through SQLite's busy handler, as before, and never on itself.
class WriteQueue final
{
public:
    static std::shared_ptr<WriteQueue> forFolder(const QString &nativeFolder)
    {
        static QHash<QString, std::weak_ptr<WriteQueue>> queues;
        if (auto existing = queues.value(nativeFolder).lock())
            return existing;
        auto queue = std::make_shared<WriteQueue>(nativeFolder + u'/' + queueFileName());
        queues.insert(nativeFolder, queue);
        return queue;
    }

    explicit WriteQueue(QString path) : m_path(std::move(path)) {}
    ~WriteQueue()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    WriteQueue(const WriteQueue &) = delete;
    WriteQueue &operator=(const WriteQueue &) = delete;

    // Takes the queue if nobody holds it or waits for it; false (nothing taken) otherwise.
    bool tryEnter()
    {
        if (m_holders > 0 || !openFile()) {
            ++m_holders;
            return true;
        }
        if (!tryLock(Turnstile))
            return false;
        const bool free = tryLock(Queue);
        lock(Turnstile, F_UNLCK);
        if (free)
            ++m_holders;
        return free;
    }

    void enter()
    {
        if (m_holders++ > 0 || !openFile())
            return;
        lock(Turnstile, F_WRLCK);
        lock(Queue, F_WRLCK);
        lock(Turnstile, F_UNLCK);
    }

    void leave()
    {
        if (m_holders == 0 || --m_holders > 0 || m_fd < 0)
            return;
        lock(Queue, F_UNLCK);
    }

private:
    static constexpr off_t Turnstile = 0;
    static constexpr off_t Queue = 1;

    // A folder we may not write: the write itself reports it.
    bool openFile()
    {
        if (m_fd < 0) {
            m_fd = openSideFile(m_path);
        }
        return m_fd >= 0;
    }

    bool tryLock(off_t byte)
    {
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = byte;
        lock.l_len = 1;
        int rc = 0;
        while ((rc = ::fcntl(m_fd, F_OFD_SETLK, &lock)) != 0 && errno == EINTR) {
        }
        return rc == 0;
    }

    void lock(off_t byte, short type)
    {
        struct flock lock = {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = byte;
        lock.l_len = 1;
        while (::fcntl(m_fd, type == F_UNLCK ? F_OFD_SETLK : F_OFD_SETLKW, &lock) != 0 &&
               errno == EINTR) {
        }
    }

    QString m_path;
    int m_fd = -1;
    int m_holders = 0;
};

namespace {

// The super-journal a hot journal of a table file names, by its file name; empty if none.
// SQLite writes the name at the journal's end (the name, its length, a checksum and the
// journal magic), and the magic at its head only once the journal is whole: before that the
// journal is no rollback's business, and neither is the list it names.
QString superJournalOf(const QString &journalPath)
{
    QFile journal(journalPath);
    if (!journal.open(QIODevice::ReadOnly) || journal.size() < 16)
        return {};
    static const QByteArray magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    if (journal.read(8) != magic)
        return {};
    journal.seek(journal.size() - 16);
    const QByteArray tail = journal.read(16);
    if (tail.size() != 16 || tail.mid(8) != magic)
        return {};
    const quint32 length = qFromBigEndian<quint32>(tail.constData());
    if (length == 0 || qint64(length) > journal.size() - 16)
        return {};
    journal.seek(journal.size() - 16 - length);
    return QFileInfo(QString::fromUtf8(journal.read(length))).fileName();
}

QByteArray sqliteType(FieldType type)
{
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
    case FieldType::Date:
        return "TEXT";
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::Logical:
    case FieldType::AutoInc:
        return "INTEGER";
    case FieldType::Money:
    case FieldType::Float:
        return "REAL";
    case FieldType::Bytes:
    case FieldType::Blob:
        return "BLOB";
    }
    return "BLOB";
}

} // namespace

const SqlDialect &sqliteDialect()
{
    static const SqlDialect dialect{.rowKey = "rowid", .typeName = &sqliteType};
    return dialect;
}

QString engineMessage(int rc, const QString &detail, const QString &displayPath)
{
    QString text;
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        text = engineText("The table file is in use by another program; try again.");
        break;
    case SQLITE_READONLY:
        text = engineText("The table file is read-only.");
        break;
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_PRIMARYKEY || rc == SQLITE_CONSTRAINT_UNIQUE)
            text = engineText("Key violation.");
        else
            text = engineText("The row breaks a rule of the table file (%1).").arg(detail);
        break;
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        text = engineText("The table file is damaged or is not a table file.");
        break;
    case SQLITE_CANTOPEN:
        text = engineText("Cannot open the table file.");
        break;
    case SQLITE_FULL:
        text = engineText("The disk is full.");
        break;
    case SQLITE_IOERR:
        text = engineText("Cannot read or write the table file.");
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        text = engineText("Access to the table file is denied.");
        break;
    default:
        text = engineText("Table engine error: %1.").arg(detail);
        break;
    }
    if (!displayPath.isEmpty())
        text += tableLine(displayPath);
    return text;
}

void raiseEngineError(int rc, const QString &text)
{
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        throw BusyError(text);
    throw EngineError(text);
}

void bindValue(sqlite3_stmt *statement, int index, const QVariant &value)
{
    if (!value.isValid()) {
        sqlite3_bind_null(statement, index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        sqlite3_bind_int(statement, index, value.toBool() ? 1 : 0);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        sqlite3_bind_int64(statement, index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        sqlite3_bind_double(statement, index, value.toDouble());
        break;
    case QMetaType::QDate: {
        const QDate date = *static_cast<const QDate *>(value.constData());
        if (char text[10]; writeStoredDate(date, text)) {
            sqlite3_bind_text(statement, index, text, 10, SQLITE_TRANSIENT);
            break;
        }
        const QByteArray text = date.toString(Qt::ISODate).toUtf8();
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QString: {
        // The file holds UTF-8: ASCII, what codes and most names are, is narrowed here at
        // once; other text SQLite converts itself, rather than a copy of ours first.
        const QString &text = *static_cast<const QString *>(value.constData());
        const qsizetype size = text.size();
        char narrow[128];
        if (size <= qsizetype(sizeof narrow) && writeAscii(text, narrow))
            sqlite3_bind_text(statement, index, narrow, int(size), SQLITE_TRANSIENT);
        else
            sqlite3_bind_text16(statement, index, text.utf16(), int(size * sizeof(QChar)),
                                SQLITE_TRANSIENT);
        break;
    }
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        sqlite3_bind_blob(statement, index, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    }
}

QVariant columnValue(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_TEXT: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_BLOB: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(statement, column)));
    }
    default:
        return QVariant();
    }
}

Connection::Connection(QString folderText, QString nativeFolder, bool commitFile)
    : FolderConnection(std::move(folderText)), m_nativeFolder(std::move(nativeFolder)),
      m_queue(WriteQueue::forFolder(m_nativeFolder))
{
    // Each connection is used by one thread only, so SQLite's own mutexes are not needed.
    const int flags =
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
    int rc = SQLITE_CANTOPEN;
    if (commitFile) {
        // Made here rather than by SQLite, with the folder's access; its journals take it on.
        const QString commitPath = m_nativeFolder + u'/' + commitFileName();
        if (const int fd = openSideFile(commitPath); fd >= 0)
            ::close(fd);
        const QByteArray path = commitPath.toUtf8();
        rc = sqlite3_open_v2(path.constData(), &m_db, flags, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
        m_onCommitFile = m_db != nullptr;
    }
    // A folder we may not write to cannot take a transaction anyway.
    if (!m_db)
        rc = sqlite3_open_v2(":memory:", &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString detail = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw EngineError(engineMessage(rc, detail, FolderConnection::folderText()));
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    // The rollback journal, not WAL: only it commits several attached files atomically.
    sqlite3_exec(m_db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr);
    if (m_onCommitFile) {
        checkCommitFile();
        removeLostSuperJournals();
    }
}

void Connection::checkCommitFile()
{
    // SQLite reads the main file only with the first statement that needs it, which would
    // blame the first table file opened for a damaged commit file.
    const int rc =
        sqlite3_exec(m_db, "SELECT count(*) FROM main.sqlite_schema", nullptr, nullptr, nullptr);
    if ((rc & 0xff) != SQLITE_NOTADB && (rc & 0xff) != SQLITE_CORRUPT)
        return;
    sqlite3_close(m_db);
    m_db = nullptr;
    const QString &folder = folderText();
    const QString file = folder.startsWith(u'/') && !folder.contains(u'\\')
                             ? m_nativeFolder + u'/' + commitFileName()
                             : joinFolder(folder, commitFileName());
    throw EngineError(engineText("The commit file %1 of the folder is damaged. It holds no "
                                 "data: delete it, and it is made again.")
                          .arg(folderLabel(file)));
}

void Connection::removeLostSuperJournals()
{
    // A commit over several files killed before its table files' journals named its list
    // leaves the list behind, which nothing reads or removes again. One a journal still
    // names is kept: SQLite needs it to roll that file back when it is next read, and
    // removes it itself once no journal names it. The folder's turn keeps out any commit
    // that is between its steps.
    const QDir folder(m_nativeFolder);
    const QStringList lists = folder.entryList({commitFileName() + QStringLiteral("-mj*")},
                                               QDir::Files | QDir::Hidden | QDir::System);
    if (lists.isEmpty() || !m_queue->tryEnter())
        return;
    const QStringList journals =
        folder.entryList({QStringLiteral("*-journal")}, QDir::Files | QDir::Hidden);
    // First the files that such a list is kept for are rolled back, as their next reader
    // would: SQLite keeps a list as long as any journal names it, whole or not.
    for (const QString &journal : journals) {
        if (superJournalOf(folder.filePath(journal)).isEmpty())
            continue;
        const QByteArray table = folder.filePath(journal.chopped(8)).toUtf8();
        sqlite3 *db = nullptr;
        if (sqlite3_open_v2(table.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            sqlite3_exec(db, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    QStringList named;
    for (const QString &journal : journals)
        named.append(superJournalOf(folder.filePath(journal)));
    for (const QString &list : lists) {
        if (!named.contains(list))
            QFile::remove(folder.filePath(list));
    }
    m_queue->leave();
}

Connection::~Connection()
{
    for (sqlite3_stmt *statement : {m_begin, m_commit, m_rollback})
        sqlite3_finalize(statement);
    // Statements still open belong to tables that were not closed; SQLite closes them with us.
    sqlite3_close_v2(m_db);
    while (m_queueDepth > 0)
        leaveQueue();
}

void Connection::setBusyTimeout(int milliseconds)
{
    sqlite3_busy_timeout(m_db, milliseconds);
}

void Connection::enterQueue()
{
    m_queue->enter();
    ++m_queueDepth;
}

void Connection::leaveQueue()
{
    if (m_queueDepth == 0)
        return;
    --m_queueDepth;
    m_queue->leave();
}

Connection::WriteTurn::WriteTurn(Connection &connection)
{
    if (connection.inTransaction())
        return;
    m_connection = &connection;
    connection.enterQueue();
}

Connection::WriteTurn::~WriteTurn()
{
    if (m_connection)
        m_connection->leaveQueue();
}

QString Connection::attach(const QString &nativeFile, const QString &displayPath)
{
    QString key = QFileInfo(nativeFile).canonicalFilePath();
    if (key.isEmpty())
        key = nativeFile;
    auto it = m_attached.find(key);
    if (it != m_attached.end()) {
        if (it->users == 0)
            m_idle.removeAll(it->schema);
        ++it->users;
        return it->schema;
    }
    detachIdle();
    const int limit = sqlite3_limit(m_db, SQLITE_LIMIT_ATTACHED, -1);
    if (m_attached.size() >= limit) {
        throw EngineError(
            engineText("Too many table files are open in one folder (at most %1).").arg(limit) +
            tableLine(displayPath));
    }
    const QString schema = QStringLiteral("t%1").arg(++m_nextSchema);
    // mode=rw never creates a missing file; a write-protected file opens read-only.
    const QByteArray uri = "file:" + QUrl::toPercentEncoding(nativeFile, "/") + "?mode=rw";
    sqlite3_stmt *statement = prepare("ATTACH DATABASE ?1 AS ?2", displayPath, false);
    sqlite3_bind_text(statement, 1, uri.constData(), int(uri.size()), SQLITE_TRANSIENT);
    const QByteArray schemaUtf8 = schema.toUtf8();
    sqlite3_bind_text(statement, 2, schemaUtf8.constData(), int(schemaUtf8.size()),
                      SQLITE_TRANSIENT);
    int rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE)
        fail(sqlite3_extended_errcode(m_db), displayPath);
    // ATTACH reads lazily; reading the schema now reports a file that is not a database.
    const QByteArray probe = "SELECT count(*) FROM " + quoted(schema) + ".sqlite_schema";
    statement = nullptr;
    rc = sqlite3_prepare_v2(m_db, probe.constData(), int(probe.size()), &statement, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (rc != SQLITE_ROW) {
        const int code = sqlite3_extended_errcode(m_db);
        const QString detail = QString::fromUtf8(sqlite3_errmsg(m_db));
        const QByteArray detachSql = "DETACH DATABASE " + quoted(schema);
        sqlite3_exec(m_db, detachSql.constData(), nullptr, nullptr, nullptr);
        raiseEngineError(code, engineMessage(code, detail, displayPath));
    }
    m_attached.insert(key, Attached{schema, 1});
    return schema;
}

void Connection::detach(const QString &schema)
{
    for (auto it = m_attached.begin(); it != m_attached.end(); ++it) {
        if (it->schema != schema)
            continue;
        if (--it->users == 0)
            m_idle.append(schema);
        break;
    }
    detachIdle();
}

void Connection::detachIdle()
{
    if (inTransaction())
        return;
    for (const QString &schema : std::as_const(m_idle)) {
        const QByteArray sql = "DETACH DATABASE " + quoted(schema);
        if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            continue;
        for (auto it = m_attached.begin(); it != m_attached.end(); ++it) {
            if (it->schema == schema) {
                m_attached.erase(it);
                break;
            }
        }
    }
    m_idle.clear();
}

void Connection::begin()
{
    // Reads of ours may go on into the transaction once we hold the queue: no writer of the
    // folder is left to wait for them. Before waiting for the queue they let go, since its
    // holder may have to commit to a file we read.
    if (m_queue->tryEnter()) {
        ++m_queueDepth;
    } else {
        releaseStatements();
        enterQueue();
    }
    try {
        // Deferred: a file is locked when the transaction first reads or writes it, and
        // kept so until its end. Writers of the folder are already kept out by the queue;
        // an immediate begin would lock (and its commit list) every attached file, the
        // read-only ones too.
        control(m_begin, "BEGIN");
    } catch (...) {
        leaveQueue();
        throw;
    }
}

void Connection::commit()
{
    releaseStatements();
    // A failed commit leaves the transaction open: its locks and its turn stay until the
    // rollback.
    control(m_commit, "COMMIT");
    runReleases();
    leaveQueue();
    detachIdle();
}

void Connection::rollback()
{
    releaseStatements();
    try {
        control(m_rollback, "ROLLBACK");
    } catch (...) {
        runReleases();
        if (!inTransaction())
            leaveQueue();
        throw;
    }
    runReleases();
    leaveQueue();
    detachIdle();
}

bool Connection::inTransaction() const
{
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

sqlite3_stmt *Connection::prepare(const QByteArray &sql, const QString &displayPath,
                                  bool persistent)
{
    sqlite3_stmt *statement = nullptr;
    const int rc =
        sqlite3_prepare_v3(m_db, sql.constData(), int(sql.size()),
                           persistent ? SQLITE_PREPARE_PERSISTENT : 0, &statement, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(statement);
        fail(sqlite3_extended_errcode(m_db), displayPath);
    }
    return statement;
}

void Connection::control(sqlite3_stmt *&statement, const char *sql)
{
    // Prepared once: a transaction's boundaries are the statements every entry runs.
    if (!statement)
        statement = prepare(QByteArray(sql), folderText(), true);
    if (sqlite3_step(statement) != SQLITE_DONE) {
        const int rc = sqlite3_extended_errcode(m_db);
        sqlite3_reset(statement);
        fail(rc, folderText());
    }
    sqlite3_reset(statement);
}

void Connection::exec(const QByteArray &sql, const QString &displayPath)
{
    if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(sqlite3_extended_errcode(m_db), displayPath);
}

void Connection::fail(int rc, const QString &displayPath) const
{
    const int primary = rc & 0xff;
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN) {
        // A write refused by the folder's permissions (no journal can be made beside the
        // file) is the installation's fault, and the folder is what to name.
        if (!QFileInfo(m_nativeFolder).isWritable() || rc == SQLITE_READONLY_DIRECTORY) {
            throw AccessError(
                engineText("The data folder %1 cannot be written.").arg(folderLabel(folderText())) +
                tableLine(displayPath));
        }
        if (primary != SQLITE_CANTOPEN)
            throw AccessError(
                engineMessage(rc, QString::fromUtf8(sqlite3_errmsg(m_db)), displayPath));
    }
    raiseEngineError(rc, engineMessage(rc, QString::fromUtf8(sqlite3_errmsg(m_db)), displayPath));
}

namespace {

// The form the engine writes dates in, yyyy-MM-dd, read without a text of Qt's on the way;
// anything else is left to QDate::fromString.
QDate isoDate(const char *text)
{
    int number[3] = {0, 0, 0};
    const int widths[3] = {4, 2, 2};
    const char *at = text;
    for (int part = 0; part < 3; ++part) {
        if (part > 0 && *at++ != '-')
            return QDate::fromString(QString::fromLatin1(text, 10), Qt::ISODate);
        for (int digit = 0; digit < widths[part]; ++digit, ++at) {
            if (*at < '0' || *at > '9')
                return QDate::fromString(QString::fromLatin1(text, 10), Qt::ISODate);
            number[part] = number[part] * 10 + (*at - '0');
        }
    }
    return QDate(number[0], number[1], number[2]);
}

} // namespace

QVariant readField(sqlite3_stmt *statement, int column, FieldType type)
{
    const int stored = sqlite3_column_type(statement, column);
    if (stored == SQLITE_NULL)
        return QVariant();
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo: {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::AutoInc:
        if (stored == SQLITE_INTEGER || stored == SQLITE_FLOAT)
            return QVariant(int(sqlite3_column_int64(statement, column)));
        break;
    case FieldType::Logical:
        if (stored == SQLITE_INTEGER || stored == SQLITE_FLOAT)
            return QVariant(sqlite3_column_int64(statement, column) != 0);
        break;
    case FieldType::Date:
        if (stored == SQLITE_TEXT) {
            const auto *text =
                reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
            const int size = sqlite3_column_bytes(statement, column);
            const QDate date =
                size == 10 ? isoDate(text)
                           : QDate::fromString(QString::fromLatin1(text, size), Qt::ISODate);
            if (date.isValid())
                return QVariant(date);
        }
        break;
    case FieldType::Money:
    case FieldType::Float:
        if (stored == SQLITE_INTEGER || stored == SQLITE_FLOAT)
            return QVariant(sqlite3_column_double(statement, column));
        break;
    case FieldType::Bytes:
    case FieldType::Blob: {
        const auto *data = static_cast<const char *>(sqlite3_column_blob(statement, column));
        return QVariant(QByteArray(data, sqlite3_column_bytes(statement, column)));
    }
    }
    // Written by another program in a form the field does not use: keep it as it reads.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, column));
    return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
}

} // namespace platform::Internal
