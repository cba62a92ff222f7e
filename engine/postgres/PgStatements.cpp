/*
 * Runs SQL on the session's libpq connection and turns failures into exceptions. The public ways
 * in wrap their work in attempt, which makes sure of a session first and decides whether a
 * SessionGone leads to a second try or an error. Inside it, statements go out singly or, through
 * pipeline and exchange, several in one round trip. A transaction still waiting to begin travels
 * ahead of the first statements sent. Errors the server reports end in fail, which goes back to
 * the last savepoint before it throws.
 */
#include "PgConnection.h"

#include "PgSessionLoss.h"
#include "PgSql.h"

#include "engine/FieldValue.h"
#include "platform/Error.h"

#include <QVarLengthArray>

#include <libpq-fe.h>

#include <charconv>
#include <cstring>

namespace platform::Internal {

using PgSql::BeganSavepoint;
using PgSql::NestedWrites;
using PgSql::WriteSavepoint;

namespace {

// A statement's values in libpq's text form (binary for bytes), written one after the other
// into one buffer kept off the heap: binding a statement's few values allocates nothing.
class Bound
{
public:
    // Works in two passes, because appending may move the buffer: the first notes offsets, the
    // second turns them into pointers. For the integer 7 and the string "ab" the buffer holds 7,
    // zero, a, b, zero; the offsets are 0 and 2, the lengths 1 and 2. An offset of -1 marks a
    // value that is not in the buffer; an invalid or null one keeps its null pointer, which libpq
    // sends as NULL.
    explicit Bound(const QVariantList &values)
        : pointers(values.size()), lengths(values.size()), formats(values.size())
    {
        QVarLengthArray<qsizetype, 16> offsets(values.size());
        for (qsizetype i = 0; i < values.size(); ++i) {
            const QVariant &value = values[i];
            pointers[i] = nullptr;
            lengths[i] = 0;
            formats[i] = 0;
            offsets[i] = -1;
            if (!value.isValid() || value.isNull())
                continue;
            switch (value.typeId()) {
            case QMetaType::Bool:
                // A literal needs no place in the buffer. Its length stays 0, which libpq ignores
                // for parameters in text form.
                pointers[i] = value.toBool() ? "true" : "false";
                continue;
            case QMetaType::QByteArray: {
                // The list outlives the statement's sending: its bytes are bound as they are.
                const auto *bytes = static_cast<const QByteArray *>(value.constData());
                pointers[i] = bytes->constData();
                lengths[i] = int(bytes->size());
                // Format 1 is binary: libpq goes by the length, so zero bytes inside the value are
                // kept.
                formats[i] = 1;
                continue;
            }
            default:
                offsets[i] = text.size();
                appendText(value);
                text.append('\0');
                break;
            }
        }
        // Only now does the buffer stay where it is.
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (offsets[i] < 0)
                continue;
            pointers[i] = text.constData() + offsets[i];
            lengths[i] = int(std::strlen(pointers[i]));
        }
    }
    int count() const { return int(pointers.size()); }

    QVarLengthArray<const char *, 16> pointers;
    QVarLengthArray<int, 16> lengths;
    QVarLengthArray<int, 16> formats;

private:
    void appendText(const QVariant &value)
    {
        switch (value.typeId()) {
        case QMetaType::Double:
            // The shortest text that reads back as the same number.
            appendNumber(*static_cast<const double *>(value.constData()));
            break;
        case QMetaType::Float:
            appendNumber(value.toDouble());
            break;
        case QMetaType::QDate: {
            const QDate &date = *static_cast<const QDate *>(value.constData());
            const qsizetype at = text.size();
            // Room for ten characters is made first. If writeStoredDate returns false, the buffer
            // is cut back to where it was, so nothing half written is left ahead of Qt's ISO text.
            text.resize(at + 10);
            if (!writeStoredDate(date, text.data() + at)) {
                text.resize(at);
                appendBytes(date.toString(Qt::ISODate).toLatin1());
            }
            break;
        }
        case QMetaType::QString:
            appendUtf8(*static_cast<const QString *>(value.constData()));
            break;
        case QMetaType::Int:
            appendNumber(*static_cast<const int *>(value.constData()));
            break;
        case QMetaType::LongLong:
            appendNumber(*static_cast<const qlonglong *>(value.constData()));
            break;
        default:
            appendBytes(value.toString().toUtf8());
            break;
        }
    }
    template <typename Number> void appendNumber(Number number)
    {
        // Large enough for each type passed here: the longest shortest-form double, such as
        // -1.7976931348623157e+308, takes 24 characters and a 64-bit integer at most 20. to_chars
        // writes no terminating zero; the constructor adds it.
        char digits[32];
        const auto end = std::to_chars(digits, digits + sizeof digits, number);
        text.append(digits, end.ptr - digits);
    }
    void appendBytes(const QByteArray &bytes) { text.append(bytes.constData(), bytes.size()); }
    void appendUtf8(const QString &string)
    {
        // Codes and names are mostly ASCII, which is its own UTF-8.
        const qsizetype at = text.size();
        // One byte for each UTF-16 unit is enough for ASCII only: é already takes two in UTF-8.
        // When writeAscii returns false the room is given back and the whole string converted.
        text.resize(at + string.size());
        if (!writeAscii(string, text.data() + at)) {
            text.resize(at);
            appendBytes(string.toUtf8());
        }
    }

    QVarLengthArray<char, 512> text; // each value followed by its terminating zero
};

// A null result counts as failed too, since PQresultStatus reports a fatal error for it.
bool succeeded(pg_result *result)
{
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK;
}

} // namespace

PgResult PgConnection::run(const QByteArray &sql, const QVariantList &values,
                           const QString &displayPath)
{
    // Marked as repeatable: if the session is lost outside a transaction, attempt runs the
    // statement once more on a new one. What is passed here must therefore bear being run twice.
    return attempt(displayPath, true, [&] { return runOnce(sql, values, displayPath); });
}

PgResult PgConnection::runOnce(const QByteArray &sql, const QVariantList &values,
                               const QString &displayPath)
{
    // Executed on its own, the statement would run ahead of the transaction that is still to
    // begin. The pipeline puts the begin in front of it and returns this statement's result alone.
    if (m_beginPending) {
        const Statement statement{sql, values};
        const Statement *const statements[] = {&statement};
        return std::move(pipeline(statements, displayPath).front());
    }
    const QByteArray name = prepared(sql, displayPath);
    const Bound bound(values);
    // The final 1 asks for the result columns in binary form.
    PgResult result(PQexecPrepared(m_conn, name.constData(), bound.count(),
                                   bound.pointers.constData(), bound.lengths.constData(),
                                   bound.formats.constData(), 1));
    if (!succeeded(result.get()))
        fail(result.get(), displayPath);
    ++m_sequence;
    return result;
}

std::vector<PgResult> PgConnection::runAll(const QList<Statement> &given,
                                           const QString &displayPath)
{
    QVarLengthArray<const Statement *, 16> statements;
    for (const Statement &statement : given)
        statements.append(&statement);
    // Outside a transaction the list may be sent a second time after a lost session, even when the
    // loss came after the last statement ran, so it has to bear repeating as a whole.
    return attempt(displayPath, !inTransaction(),
                   [&] { return pipeline(statements, displayPath); });
}

PgConnection::Exchange PgConnection::exchange(std::span<const Statement *const> given,
                                              const QString &displayPath)
{
    // A transaction begun since the last statement begins in this round trip.
    QVarLengthArray<const Statement *, 16> statements;
    qsizetype skipped = 0;
    // Cleared at once, so that the begin is sent only one time; attempt sets the flag again when
    // it retries on a new session.
    if (std::exchange(m_beginPending, false)) {
        for (const Statement &statement : std::as_const(m_begin))
            statements.append(&statement);
        skipped = statements.size();
    }
    statements.append(given.data(), qsizetype(given.size()));
    QVarLengthArray<QByteArray, 16> names;
    // The names are settled before pipeline mode is entered, because libpq refuses its synchronous
    // calls, PQprepare among them, while in it.
    for (const Statement *statement : std::as_const(statements))
        names.append(prepared(statement->sql, displayPath));
    // One round trip: the statements go out together and the server stops at the first
    // that fails. Outside a transaction they commit together at the sync.
    Exchange exchanged;
    if (!PQenterPipelineMode(m_conn))
        return exchanged;
    bool sent = true;
    for (qsizetype i = 0; i < statements.size() && sent; ++i) {
        // Needed for one turn of the loop only: libpq copies the parameters into its own output
        // buffer before the send call returns.
        const Bound bound(statements[i]->values);
        sent = PQsendQueryPrepared(m_conn, names[i].constData(), bound.count(),
                                   bound.pointers.constData(), bound.lengths.constData(),
                                   bound.formats.constData(), 1) != 0;
    }
    sent = sent && PQpipelineSync(m_conn) != 0;
    std::vector<PgResult> &results = exchanged.results;
    results.reserve(statements.size());
    // Everything up to the sync is read, whatever failed: the pipeline is left only empty.
    for (;;) {
        pg_result *next = PQgetResult(m_conn);
        if (!next) {
            // Between two statements' results; a lost connection sends no sync.
            if (!sent || PQstatus(m_conn) != CONNECTION_OK)
                break;
            continue;
        }
        const ExecStatusType status = PQresultStatus(next);
        if (status == PGRES_PIPELINE_SYNC) {
            PQclear(next);
            break;
        }
        // Statements behind a failed one come back as aborted and are dropped. Of three sent with
        // the second refused, results keeps one, failed holds the second's error and ran ends up
        // false.
        PgResult result(next);
        if (status == PGRES_PIPELINE_ABORTED)
            continue;
        if (!succeeded(next)) {
            // Only the first error is kept, as the cause. It may also arrive in place of the sync
            // after every statement gave its result; then ran and failed are both set, and
            // pipeline tells a lost ending by that.
            if (!exchanged.failed.get())
                exchanged.failed = std::move(result);
            continue;
        }
        results.push_back(std::move(result));
    }
    PQexitPipelineMode(m_conn);
    ++m_sequence;
    // Only when the whole begin succeeded: its second statement returns the transaction id in
    // column 1. Together with the server process id this is what outcomeOfLostCommit later asks
    // about.
    if (skipped > 0 && qsizetype(results.size()) >= skipped) {
        m_transactionId = results[1].value(0, 1).toLongLong();
        m_transactionPid = PQbackendPID(m_conn);
    }
    // Compared before the begin's results are taken out, because statements counts them too. With
    // two begin statements and one given, three results mean that all ran, and the caller receives
    // one.
    exchanged.ran = qsizetype(results.size()) == statements.size();
    exchanged.complete = !exchanged.failed.get() && sent && exchanged.ran;
    results.erase(results.begin(), results.begin() + qMin(skipped, qsizetype(results.size())));
    return exchanged;
}

std::vector<PgResult> PgConnection::pipeline(std::span<const Statement *const> given,
                                             const QString &displayPath)
{
    Exchange exchanged = exchange(given, displayPath);
    // Every statement ran, but the end of the round trip was lost: done or not, who knows.
    if (!exchanged.complete && exchanged.ran)
        throw SessionGone{QString::fromUtf8(PQerrorMessage(m_conn)), false};
    // The result is null if sending stopped before any error was read; fail then works from the
    // session's last error.
    if (!exchanged.complete)
        fail(exchanged.failed.get(), displayPath);
    return std::move(exchanged.results);
}

PgResult PgConnection::write(const QByteArray &sql, const QVariantList &values,
                             const QString &displayPath, const Statement *before)
{
    // A write after the transaction went with the session would land outside it.
    if (m_transactionLost) {
        QString text = lostTransactionText(m_lostDetail);
        if (!displayPath.isEmpty())
            text += tableLine(displayPath);
        throw EngineError(text);
    }
    static const Statement nest{QByteArray("SAVEPOINT ") + WriteSavepoint, {}};
    // Releasing a savepoint also ends those set after it, so this one RELEASE does away with the
    // nested write savepoints. The savepoint set next under the same name becomes the new place to
    // go back to.
    static const Statement fold[] = {{QByteArray("RELEASE SAVEPOINT ") + BeganSavepoint, {}},
                                     {QByteArray("SAVEPOINT ") + BeganSavepoint, {}}};
    const Statement statement{sql, values};
    // Not marked as repeatable: when the session is lost outside a transaction, the write is tried
    // again only if its transaction had yet to begin or the server answered with an error.
    // Otherwise the user is told that the outcome is unknown.
    return attempt(displayPath, false, [&] {
        QVarLengthArray<const Statement *, 4> statements;
        if (before)
            statements.append(before);
        statements.append(&statement);
        // Index of the write's own result: 1 behind a leading statement, otherwise 0. The results
        // of that statement and of the savepoints are discarded.
        const qsizetype written = statements.size() - 1;
        // Inside a transaction a later failure goes back to here: a savepoint follows in the
        // same round trip, and none is made if the write fails.
        const bool inside = inTransaction();
        // Counting from 0, the first 16 writes each add a savepoint and bring m_nested to 16; the
        // 17th folds them and sets it back to 0.
        const bool folding = m_nested >= NestedWrites;
        if (inside && folding) {
            statements.append(&fold[0]);
            statements.append(&fold[1]);
        } else if (inside) {
            statements.append(&nest);
        }
        std::vector<PgResult> results = pipeline(statements, displayPath);
        // Reached only if the round trip succeeded. After a failure the count still describes the
        // savepoints that exist, and fail relies on it to choose the one to go back to.
        if (inside)
            m_nested = folding ? 0 : m_nested + 1;
        return std::move(results[written]);
    });
}

void PgConnection::exec(const QByteArray &sql, const QString &displayPath)
{
    attempt(displayPath, true, [&] { execOnce(sql, displayPath); });
}

void PgConnection::execOnce(const QByteArray &sql, const QString &displayPath)
{
    // PQexec cannot carry the waiting begin along, so the begin goes out first in a round trip
    // without statements of the caller's.
    if (m_beginPending)
        pipeline({}, displayPath);
    PgResult result(PQexec(m_conn, sql.constData()));
    if (!succeeded(result.get()))
        fail(result.get(), displayPath);
    ++m_sequence;
}

// Leaves by an exception on every path, so callers need no return after it. A null result is
// allowed and gives an empty code. The order matters: a lost session is sorted out first, then the
// transaction is made usable again, and only then is the message chosen.
void PgConnection::fail(pg_result *result, const QString &displayPath)
{
    const char *state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QByteArray code = state ? QByteArray(state) : QByteArray();
    // Read before the rollback below, whose PQexec replaces the connection's error message.
    const QString detail = primaryMessage(result, m_conn);
    m_failedState = code;
    // What went back may include rows read since; nothing read before stays current.
    ++m_sequence;
    // A session the server ended: whoever began the round trip knows whether to try again.
    if (PQstatus(m_conn) != CONNECTION_OK || code.startsWith("08") || code == "57P01" ||
        code == "57P02" || code == "57P03") {
        const QString own = QString::fromUtf8(PQerrorMessage(m_conn));
        // A code means the server answered with an error, which sets refused; outside a
        // transaction attempt may then repeat even a write.
        throw SessionGone{own.trimmed().isEmpty() ? detail : own, !code.isEmpty()};
    }
    // Back to the last good statement, so that the transaction stays usable.
    if (PQtransactionStatus(m_conn) == PQTRANS_INERROR) {
        // With m_nested at 0, no write savepoint stands since the transaction began or was last
        // folded, so the outer one is used. If the fourth write fails, this returns to the
        // savepoint set after the third. Should that fail as well, the whole transaction is rolled
        // back.
        const QByteArray back =
            QByteArray("ROLLBACK TO SAVEPOINT ") + (m_nested > 0 ? WriteSavepoint : BeganSavepoint);
        PgResult undone(PQexec(m_conn, back.constData()));
        if (PQresultStatus(undone.get()) != PGRES_COMMAND_OK)
            PQclear(PQexec(m_conn, "ROLLBACK"));
    }
    QString text;
    bool access = false;
    bool busy = false;
    // A unique violation has to be tested ahead of its class, which would otherwise take it; a
    // foreign key violation, 23503, goes on to the class.
    if (code == "23505") {
        text = engineText("Key violation.");
    } else if (code.startsWith("23")) {
        text = engineText("The row breaks a rule of the table file (%1).").arg(detail);
    } else if (code == "55P03" || code == "40P01" || code == "40001" || code == "57014") {
        // Lock timeout, deadlock, serialization failure and cancelled query: conditions that may
        // pass by themselves, hence BusyError. The first comes from the lock_timeout that
        // useSession sets.
        text = engineText("The table file is in use by another program; try again.");
        busy = true;
    } else if (code == "42501") {
        text = engineText("Access to the table file is denied.");
        access = true;
    } else if (code == "53100") {
        text = engineText("The disk is full.");
    } else if (code == "42P01") {
        text = engineText("The table file does not exist.");
    } else if (code.isEmpty()) {
        // Without a code only the wording can tell the reason, and unreachableText searches it for
        // known phrases.
        text = unreachableText(code, detail);
    } else {
        text = engineText("Table engine error: %1.").arg(detail);
    }
    if (!displayPath.isEmpty())
        text += tableLine(displayPath);
    if (access)
        throw AccessError(text);
    if (busy)
        throw BusyError(text);
    throw EngineError(text);
}

} // namespace platform::Internal
