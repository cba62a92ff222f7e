#pragma once

#include "ParadoxReader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <sys/types.h>

namespace paradox {

struct ReadLimits
{
    int silenceMs = 10000; // longest wait for the next part of a table
    qint64 memoryBytes = qint64(1) << 30;
    int cpuSeconds = 600;
};

// The child's side: what it has read, sent to the parent as it goes.
class TableSender final
{
public:
    explicit TableSender(int fd) : m_fd(fd) {}
    void header(const QList<Field> &fields, int rowCount);
    void row(const QVariantList &values);
    void error(const QString &message);
    void end();

private:
    void flushIfDue();
    void flush();

    int m_fd;
    QByteArray m_buffer;
    qint64 m_lastFlush = 0;
};

// A table file read by a child process under limits of time and memory: a file that makes
// the reading library loop, fault or take all memory costs its own table and nothing more.
// Rows arrive in the order of the file, while the child reads on.
class IsolatedTable final
{
public:
    // What the child runs; it must send the header first. The default reads `path` with
    // TableFile.
    using Reader = std::function<void(TableSender &)>;

    explicit IsolatedTable(const QString &path, const ReadLimits &limits = {});
    IsolatedTable(const Reader &reader, const ReadLimits &limits);
    ~IsolatedTable(); // stops a child that has not finished
    IsolatedTable(const IsolatedTable &) = delete;
    IsolatedTable &operator=(const IsolatedTable &) = delete;

    const QList<Field> &fields() const { return m_fields; }
    int fieldIndex(const QString &name) const; // case-insensitive, -1 when absent
    int rowCount() const { return m_rowCount; }
    // The next row in field order; false after the last. Throws ReadError.
    bool next(QVariantList &values);

private:
    void start(const Reader &reader);
    void need(qsizetype bytes);
    char take();
    qint64 takeInt64();
    QByteArray takeBytes();
    [[noreturn]] void childFailed();
    void stop();

    ReadLimits m_limits;
    pid_t m_pid = -1;
    int m_fd = -1;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    QList<Field> m_fields;
    int m_rowCount = 0;
    int m_rowsRead = 0;
    bool m_done = false;
    bool m_failing = false; // taking the child's own message
};

} // namespace paradox
