/*
 * Reads a table in a forked child and passes it to the parent through a pipe, so that a fault or
 * an endless loop ends the child alone. The child sets its limits, then runs the reader, whose
 * TableSender writes a header, the rows and a closing end or error message. The parent takes the
 * header while constructing and one row per next(), from a buffer in which m_at marks the first
 * byte not yet taken. The order of writes in TableSender and of takes in IsolatedTable must change
 * together.
 */
#include "IsolatedTable.h"

#include "platform/Localisation.h"

#include <QDate>
#include <QElapsedTimer>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
#define TESS_SANITIZED 1
#endif
#endif

namespace paradox {

namespace {

QString tr(const char *english)
{
    return platform::tr2("Import", QString::fromLatin1(english));
}

// What the child sends: a header, the rows, then an end or an error.
enum Message : char { Header = 'H', Row = 'R', End = 'Z', Failure = 'E' };
// How each value travels.
enum Tag : char { Null, Integer, False, True, Date, Real, Bytes };

// Also the size of one read in need(), and how many taken bytes may pile up there before the
// buffer is compacted.
constexpr qsizetype flushSize = 64 * 1024;
constexpr qint64 flushAfterMs = 100;

// Monotonic, so that setting the system clock cannot stretch or shrink the time between flushes.
qint64 nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

// Host byte order will do: both ends of the pipe are the same program after a fork.
void putInt64(QByteArray &out, qint64 v)
{
    out.append(reinterpret_cast<const char *>(&v), sizeof v);
}

void putBytes(QByteArray &out, const QByteArray &bytes)
{
    putInt64(out, bytes.size());
    out.append(bytes);
}

// A write to a pipe may be cut short by a signal, so it goes on from where the last one stopped.
bool writeAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

// The address space the process has mapped so far.
qint64 mappedBytes()
{
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char text[64] = {};
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    // The first number in statm is the total size in pages; strtoll stops at the space after it.
    // On failure the result is 0, and the child's limit is then memoryBytes alone.
    return n > 0 ? std::strtoll(text, nullptr, 10) * sysconf(_SC_PAGESIZE) : 0;
}

// The limits a reading child runs under: its memory beyond what it shares with the parent,
// and its processor time. A sanitizer's shadow memory does not fit under an address-space
// limit, so a sanitized build keeps only the limit of time.
void limitChild(const ReadLimits &limits)
{
    // The soft limit raises SIGXCPU, which childFailed() reports as too much processor time; the
    // hard one kills. With the default, that is at 600 s and 605 s.
    const rlimit cpu{rlim_t(limits.cpuSeconds), rlim_t(limits.cpuSeconds + 5)};
    setrlimit(RLIMIT_CPU, &cpu);
#ifndef TESS_SANITIZED
    // RLIMIT_AS counts all mapped memory, including what the fork copied from the parent, so that
    // is added on top. With 300 MB mapped and the default of 1024 MB, the limit is 1324 MB.
    const rlim_t most = rlim_t(mappedBytes() + limits.memoryBytes);
    const rlimit memory{most, most};
    setrlimit(RLIMIT_AS, &memory);
#endif
    // A core file of a library fault is of no use to the office, nor the parent's own
    // handler of faults, which would report the child's as its own.
    const rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
    for (const int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGPIPE, SIGTERM, SIGINT})
        signal(s, SIG_DFL);
}

} // namespace

// Flushed at once, because the parent's constructor waits for it. start() takes the numbers in
// this same order: row count, field count, then each field.
void TableSender::header(const QList<Field> &fields, int rowCount)
{
    m_buffer.append(Header);
    putInt64(m_buffer, rowCount);
    putInt64(m_buffer, fields.size());
    for (const Field &f : fields) {
        putBytes(m_buffer, f.name.toUtf8());
        putInt64(m_buffer, f.type);
        putInt64(m_buffer, f.size);
        putInt64(m_buffer, f.decimals);
    }
    flush();
}

// Neither a count nor a length goes with a row, so the reader must give exactly one value per
// header field. Only the types below travel: any other, int and QString included, arrives as null.
void TableSender::row(const QVariantList &values)
{
    m_buffer.append(Row);
    for (const QVariant &v : values) {
        switch (v.typeId()) {
        case QMetaType::LongLong:
            m_buffer.append(Integer);
            putInt64(m_buffer, v.toLongLong());
            break;
        case QMetaType::Bool:
            m_buffer.append(v.toBool() ? True : False);
            break;
        case QMetaType::QDate:
            m_buffer.append(Date);
            putInt64(m_buffer, v.toDate().toJulianDay());
            break;
        case QMetaType::Double: {
            m_buffer.append(Real);
            const double d = v.toDouble();
            m_buffer.append(reinterpret_cast<const char *>(&d), sizeof d);
            break;
        }
        case QMetaType::QByteArray:
            m_buffer.append(Bytes);
            putBytes(m_buffer, v.toByteArray());
            break;
        default:
            m_buffer.append(Null);
            break;
        }
    }
    flushIfDue();
}

void TableSender::error(const QString &message)
{
    m_buffer.append(Failure);
    putBytes(m_buffer, message.toUtf8());
    flush();
}

void TableSender::end()
{
    m_buffer.append(End);
    flush();
}

// Checked only when a row is added, so the time spent reading a single row still counts as silence
// for the parent.
void TableSender::flushIfDue()
{
    // Often enough that a slow table is never taken for a silent one.
    if (m_buffer.size() >= flushSize || nowMs() - m_lastFlush >= flushAfterMs)
        flush();
}

// The write blocks while the pipe is full, which holds the child to the parent's pace instead of
// letting rows pile up in its memory.
void TableSender::flush()
{
    if (!writeAll(m_fd, m_buffer.constData(), m_buffer.size()))
        _exit(1); // the parent has given up on this table
    m_buffer.clear();
    m_lastFlush = nowMs();
}

IsolatedTable::IsolatedTable(const QString &path, const ReadLimits &limits) : m_limits(limits)
{
    start([path](TableSender &out) {
        TableFile file(path);
        out.header(file.fields(), file.rowCount());
        for (int r = 0; r < file.rowCount(); ++r)
            out.row(file.row(r));
    });
}

IsolatedTable::IsolatedTable(const Reader &reader, const ReadLimits &limits) : m_limits(limits)
{
    start(reader);
}

IsolatedTable::~IsolatedTable()
{
    stop();
}

void IsolatedTable::start(const Reader &reader)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw ReadError(
            tr("cannot start reading it: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    const pid_t pid = fork();
    if (pid < 0) {
        // Kept before the closes, which may change errno.
        const int error = errno;
        close(fds[0]);
        close(fds[1]);
        throw ReadError(
            tr("cannot start reading it: %1").arg(QString::fromLocal8Bit(strerror(error))));
    }
    if (pid == 0) {
        // The child reads and sends, and never returns into the parent's code.
        close(fds[0]);
        limitChild(m_limits);
        TableSender out(fds[1]);
        try {
            reader(out);
            out.end();
        } catch (const platform::Error &e) {
            out.error(e.message());
        } catch (const std::bad_alloc &) {
            out.error(tr("it needs more memory than %1 MB").arg(m_limits.memoryBytes >> 20));
        } catch (...) {
            out.error(tr("the reading library failed on it"));
        }
        // Skips the exit handlers and static destructors inherited from the parent, which are the
        // parent's to run.
        _exit(0);
    }
    // With this copy of the write end open, the child's death would look like silence instead of
    // the end of the pipe.
    close(fds[1]);
    m_pid = pid;
    m_fd = fds[0];

    try {
        if (take() != Header)
            childFailed();
        m_rowCount = int(takeInt64());
        const qint64 count = takeInt64();
        for (qint64 i = 0; i < count; ++i) {
            Field f;
            f.name = QString::fromUtf8(takeBytes());
            f.type = int(takeInt64());
            f.size = int(takeInt64());
            f.decimals = int(takeInt64());
            m_fields << f;
        }
    } catch (...) {
        stop(); // no destructor runs for a constructor that throws
        throw;
    }
}

int IsolatedTable::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool IsolatedTable::next(QVariantList &values)
{
    if (m_done)
        return false;
    const char message = take();
    if (message == End) {
        // A table that ends early is an error, so false is returned only after as many rows as the
        // header counts.
        if (m_rowsRead != m_rowCount)
            throw ReadError(
                tr("it gave %1 of the %2 rows its header counts").arg(m_rowsRead).arg(m_rowCount));
        m_done = true;
        stop();
        return false;
    }
    if (message != Row)
        childFailed();
    // Counted before the check: with 3 rows in the header, a fourth makes 4 > 3 and throws before
    // its values are taken.
    if (++m_rowsRead > m_rowCount)
        throw ReadError(tr("it holds more rows than its header counts (%1)").arg(m_rowCount));
    values.resize(m_fields.size());
    for (QVariant &v : values) {
        switch (take()) {
        case Null:
            v = QVariant();
            break;
        case Integer:
            v = qlonglong(takeInt64());
            break;
        case False:
            v = false;
            break;
        case True:
            v = true;
            break;
        case Date:
            v = QDate::fromJulianDay(takeInt64());
            break;
        case Real: {
            // The eight bytes of the double are taken as an integer and copied back bit for bit;
            // no number is converted.
            const qint64 bits = takeInt64();
            double d = 0;
            std::memcpy(&d, &bits, sizeof d);
            v = d;
            break;
        }
        case Bytes:
            v = takeBytes();
            break;
        default:
            // Failure is no Tag value, so an error the child sends between two values of a row
            // ends up here and its message is still found.
            childFailed();
        }
    }
    return true;
}

// Waits until at least this many untaken bytes are in the buffer. Whatever arrives restarts the
// silence limit, so it bounds each wait and not the whole table.
void IsolatedTable::need(qsizetype bytes)
{
    if (m_at > 0 && m_at == m_buffer.size()) {
        m_buffer.clear();
        m_at = 0;
    }
    while (m_buffer.size() - m_at < bytes) {
        // The pipe has ended and what is buffered does not suffice.
        if (m_fd < 0)
            childFailed();
        pollfd p{m_fd, POLLIN, 0};
        const int ready = poll(&p, 1, m_limits.silenceMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0) {
            stop();
            throw ReadError(tr("reading it stopped making progress (more than %1 s); the file "
                               "is taken for damaged")
                                .arg(m_limits.silenceMs / 1000.0));
        }
        // Compacted now and then, so that the buffer holds what is still to be taken.
        if (m_at > flushSize) {
            m_buffer.remove(0, m_at);
            m_at = 0;
        }
        const qsizetype had = m_buffer.size();
        m_buffer.resize(had + flushSize);
        const ssize_t n = ::read(m_fd, m_buffer.data() + had, size_t(flushSize));
        // Trims the room made for the read to what came: with 100 bytes held and 40 read, the size
        // goes from 65636 to 140. A failed read returns -1 and adds nothing.
        m_buffer.resize(had + qMax<ssize_t>(n, 0));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            close(m_fd);
            m_fd = -1;
        }
    }
}

char IsolatedTable::take()
{
    need(1);
    return m_buffer[m_at++];
}

qint64 IsolatedTable::takeInt64()
{
    need(sizeof(qint64));
    qint64 v = 0;
    std::memcpy(&v, m_buffer.constData() + m_at, sizeof v);
    m_at += sizeof v;
    return v;
}

QByteArray IsolatedTable::takeBytes()
{
    const qint64 size = takeInt64();
    // Checked before need(), so that a senseless length cannot make the parent buffer without
    // bound.
    if (size < 0 || size > m_limits.memoryBytes)
        childFailed();
    need(size);
    const QByteArray bytes = m_buffer.mid(m_at, size);
    m_at += size;
    return bytes;
}

void IsolatedTable::childFailed()
{
    // An error the child could put in words comes first.
    if (!m_failing && m_at > 0 && m_buffer[m_at - 1] == Failure) {
        // takeBytes() can itself end in childFailed() when the message is cut short; the flag
        // keeps that second call from trying to take a message again.
        m_failing = true;
        QString message;
        try {
            message = QString::fromUtf8(takeBytes());
        } catch (const ReadError &) {
        }
        stop();
        if (!message.isEmpty())
            throw ReadError(message);
    }
    int status = 0;
    bool ended = false;
    // The child is given up to 200 waits of 10 ms, about 2 s, to end by itself: stop() kills it,
    // and its own exit status, which tells the cause, would be lost.
    if (m_pid > 0) {
        // Its end is near once its pipe is closed.
        for (int i = 0; i < 200 && !ended; ++i) {
            ended = waitpid(m_pid, &status, WNOHANG) == m_pid;
            if (!ended)
                usleep(10000);
        }
        // Already reaped, so its number may be given to another process; stop() must not signal
        // it.
        if (ended)
            m_pid = -1;
    }
    stop();
    if (ended && WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        if (signal == SIGXCPU)
            throw ReadError(
                tr("reading it took more than %1 s of processor time").arg(m_limits.cpuSeconds));
        throw ReadError(tr("the reading library failed on it (%1)")
                            .arg(QString::fromLocal8Bit(strsignal(signal))));
    }
    throw ReadError(tr("the reading library stopped before the end of the file"));
}

// May be called repeatedly, as both members are reset to -1. The waitpid after the kill reaps the
// child, which would otherwise remain as a zombie.
void IsolatedTable::stop()
{
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        while (waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        m_pid = -1;
    }
}

} // namespace paradox
