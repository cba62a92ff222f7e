// The bulk path of the PostgreSQL backend: rows go in through one COPY per call, so that a
// table's statement trigger (its change number) runs once, not once per row, and no row
// waits for a round trip of its own.

#include "PgConnection.h"
#include "PgTable.h"

#include "engine/FieldValue.h"
#include "engine/SqlText.h"
#include "platform/Error.h"

#include <QDate>

#include <libpq-fe.h>

#include <atomic>
#include <charconv>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace platform::Internal {

namespace {

// Rows are handed to libpq in pieces of about this size.
constexpr qsizetype PieceBytes = 256 * 1024;
// Pieces made and not yet sent: the rows are made ahead while the server is busy.
constexpr size_t QueuedPieces = 16;

template <typename Number> void appendNumber(QByteArray &out, Number number)
{
    char digits[32];
    const auto end = std::to_chars(digits, digits + sizeof digits, number);
    out.append(digits, end.ptr - digits);
}

// Text as COPY's text form reads it: a backslash, a tab or a line end would end the value.
void appendEscaped(QByteArray &out, QByteArrayView text)
{
    for (const char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
}

// A value in COPY's text form, as the bound parameters of a single insert would give it.
void appendValue(QByteArray &out, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        out += "\\N";
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        out += value.toBool() ? 't' : 'f';
        return;
    case QMetaType::QByteArray:
        // bytea's hex form, its backslash escaped for COPY.
        out += "\\\\x";
        out += static_cast<const QByteArray *>(value.constData())->toHex();
        return;
    case QMetaType::Double:
        appendNumber(out, *static_cast<const double *>(value.constData()));
        return;
    case QMetaType::Float:
        appendNumber(out, value.toDouble());
        return;
    case QMetaType::Int:
        appendNumber(out, *static_cast<const int *>(value.constData()));
        return;
    case QMetaType::LongLong:
        appendNumber(out, *static_cast<const qlonglong *>(value.constData()));
        return;
    case QMetaType::QDate: {
        const QDate &date = *static_cast<const QDate *>(value.constData());
        char text[10];
        if (writeStoredDate(date, text))
            out.append(text, sizeof text);
        else
            out += date.toString(Qt::ISODate).toLatin1();
        return;
    }
    case QMetaType::QString: {
        // Codes and names are mostly ASCII, which is its own UTF-8.
        const QString &text = *static_cast<const QString *>(value.constData());
        const qsizetype at = out.size();
        out.resize(at + text.size());
        char *to = out.data() + at;
        for (const QChar c : text) {
            const char16_t unit = c.unicode();
            if (unit >= 0x80 || unit == u'\\' || unit == u'\t' || unit == u'\n' || unit == u'\r') {
                out.resize(at);
                appendEscaped(out, text.toUtf8());
                return;
            }
            *to++ = char(unit);
        }
        return;
    }
    default:
        appendEscaped(out, value.toString().toUtf8());
        return;
    }
}

} // namespace

void PgConnection::copyIn(const QByteArray &sql, const std::function<bool(QByteArray &data)> &fill,
                          const QString &displayPath)
{
    if (m_beginPending)
        pipeline({}, displayPath);
    const bool inside = inTransaction();
    {
        const PgResult started(PQexec(m_conn, sql.constData()));
        if (PQresultStatus(started.get()) != PGRES_COPY_IN)
            fail(started.get(), displayPath);
    }
    // The statement's end: its one result, or the first failure.
    const auto ended = [this] {
        PgResult result;
        while (pg_result *next = PQgetResult(m_conn)) {
            if (!result.get() || PQresultStatus(result.get()) == PGRES_COMMAND_OK)
                result = PgResult(next);
            else
                PQclear(next);
        }
        return result;
    };
    // The pieces go out on a thread of their own while the next ones are made: libpq is
    // only called from it until the last piece is sent.
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<QByteArray> pieces;
    bool last = false;
    std::atomic<bool> sent = true;
    std::thread sender([&] {
        for (;;) {
            QByteArray piece;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return last || !pieces.empty(); });
                if (pieces.empty())
                    return;
                piece = std::move(pieces.front());
                pieces.pop_front();
                changed.notify_all();
            }
            if (sent && PQputCopyData(m_conn, piece.constData(), int(piece.size())) != 1)
                sent = false;
        }
    });
    const auto endPieces = [&] {
        {
            const std::lock_guard lock(mutex);
            last = true;
            changed.notify_all();
        }
        if (sender.joinable())
            sender.join();
    };
    bool more = true;
    try {
        while (more && sent) {
            QByteArray data;
            data.reserve(PieceBytes + PieceBytes / 4);
            more = fill(data);
            if (data.isEmpty())
                continue;
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return pieces.size() < QueuedPieces; });
            pieces.push_back(std::move(data));
            changed.notify_all();
        }
        endPieces();
    } catch (...) {
        endPieces();
        // A row that cannot be made takes the statement's rows with it; the transaction
        // goes back to its last good write, as after any failed statement.
        PQputCopyEnd(m_conn, "abandoned by the program");
        const PgResult result = ended();
        try {
            fail(result.get(), displayPath);
        } catch (const Error &) {
        }
        throw;
    }
    sent = sent && PQputCopyEnd(m_conn, nullptr) == 1;
    const PgResult result = ended();
    if (!sent || PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        fail(result.get(), displayPath);
    ++m_sequence;
    // A later failure goes back to past the rows, as after any write: write() moves that point
    // with a statement of its own.
    if (inside)
        write("SELECT 1", {}, displayPath);
}

void PgTable::insertRows(const QStringList &columns, const QList<FieldType> &types,
                         const std::function<bool(QVariantList &row)> &next)
{
    QByteArray list;
    QStringList names = columns;
    QList<int> numbered; // the columns a null of which takes the next number
    bool keyGiven = false;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const bool key =
            !m_numberedKey.isEmpty() && columns[i].compare(m_numberedKey, Qt::CaseInsensitive) == 0;
        keyGiven = keyGiven || key;
        if (key || types.value(i) == FieldType::AutoInc)
            numbered.append(int(i));
    }
    // A row without its one integer key field is numbered, as a single insert numbers it.
    if (!m_numberedKey.isEmpty() && !keyGiven) {
        numbered.append(int(names.size()));
        names.append(m_numberedKey);
    }
    for (const QString &name : std::as_const(names))
        list += (list.isEmpty() ? "" : ", ") + quoted(name);

    // The next number is the largest one plus one: numbered writers of the table take turns
    // until the transaction ends, as for single inserts, and the largest is read once.
    QList<qint64> largest;
    if (!numbered.isEmpty()) {
        QByteArray select;
        for (const int at : std::as_const(numbered))
            select += QByteArray(select.isEmpty() ? "SELECT " : ", ") + "coalesce(max(" +
                      quoted(names[at]) + "), 0)::int8";
        const std::vector<PgResult> read = m_connection.runAll(
            {m_numberingTurn, {select + " FROM " + m_sql.from, {}}}, m_displayPath);
        for (qsizetype k = 0; k < numbered.size(); ++k)
            largest.append(read[1].value(0, int(k)).toLongLong());
    }

    const qsizetype width = names.size();
    QVariantList row;
    const auto fill = [&](QByteArray &data) {
        while (data.size() < PieceBytes) {
            if (!next(row))
                return false;
            row.resize(width);
            for (qsizetype k = 0; k < numbered.size(); ++k) {
                QVariant &value = row[numbered[k]];
                if (value.isValid() && !value.isNull())
                    largest[k] = qMax(largest[k], value.toLongLong());
                else
                    value = ++largest[k];
            }
            for (qsizetype i = 0; i < width; ++i) {
                if (i > 0)
                    data += '\t';
                appendValue(data, row[i]);
            }
            data += '\n';
        }
        return true;
    };
    m_fetched = {};
    m_connection.copyIn("COPY " + m_sql.from + " (" + list + ") FROM STDIN", fill, m_displayPath);
}

} // namespace platform::Internal
