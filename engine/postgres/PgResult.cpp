/*
 * Owns a libpq result and turns its binary columns into Qt values. value() chooses the decoding by
 * the column's type oid, and field() fits the value to an engine field type. For scans,
 * fieldRead() inspects a column once and the four-argument field() applies its answer to each row,
 * reading the bytes directly where column and field match and going through value() otherwise. Row
 * and column numbers are not checked here, so callers keep within the result.
 */
#include "PgConnection.h"

#include "engine/FieldValue.h"

#include <QDate>
#include <QtEndian>

#include <libpq-fe.h>

#include <cstring>

namespace platform::Internal {

namespace {

// PostgreSQL's type oids for the columns the engine reads.
enum Oid : unsigned {
    // Built-in types have the same oids on every server, so they need no lookup.
    BoolOid = 16,
    ByteaOid = 17,
    Int8Oid = 20,
    Int2Oid = 21,
    Int4Oid = 23,
    Float4Oid = 700,
    Float8Oid = 701,
    DateOid = 1082,
};

// The epoch of PostgreSQL's binary dates.
const QDate &dateEpoch()
{
    static const QDate epoch(2000, 1, 1);
    return epoch;
}

} // namespace

PgResult::~PgResult()
{
    // PQclear accepts null, so default-made and moved-from objects need no check.
    PQclear(m_result);
}

PgResult &PgResult::operator=(PgResult &&other) noexcept
{
    // Without this check a self-move would clear the result and then keep the dangling pointer.
    if (this != &other) {
        PQclear(m_result);
        m_result = std::exchange(other.m_result, nullptr);
    }
    return *this;
}

int PgResult::rows() const
{
    return m_result ? PQntuples(m_result) : 0;
}

int PgResult::changed() const
{
    // libpq gives the count as text, empty for commands that have none, which toInt() turns into
    // 0.
    return m_result ? QByteArray(PQcmdTuples(m_result)).toInt() : 0;
}

bool PgResult::isNull(int row, int column) const
{
    return PQgetisnull(m_result, row, column) != 0;
}

QVariant PgResult::value(int row, int column) const
{
    // Only an empty value may be null.
    const int length = PQgetlength(m_result, row, column);
    // Testing the length first spares the second call for most values; an empty string that is not
    // null goes on to be decoded.
    if (length == 0 && PQgetisnull(m_result, row, column))
        return QVariant();
    const char *data = PQgetvalue(m_result, row, column);
    switch (PQftype(m_result, column)) {
    case BoolOid:
        return QVariant(length > 0 && data[0] != 0);
    case ByteaOid:
        return QVariant(QByteArray(data, length));
    case Int8Oid:
        // The three integer widths all widen to qint64, so callers meet a single integer type.
        return QVariant(qint64(qFromBigEndian<qint64>(data)));
    case Int4Oid:
        return QVariant(qint64(qFromBigEndian<qint32>(data)));
    case Int2Oid:
        return QVariant(qint64(qFromBigEndian<qint16>(data)));
    case Float8Oid: {
        // The bytes are put in host order as an integer and only then copied into the double;
        // memcpy keeps the bit pattern, where a conversion would change the number.
        const quint64 bits = qFromBigEndian<quint64>(data);
        double number = 0;
        std::memcpy(&number, &bits, sizeof number);
        return QVariant(number);
    }
    case Float4Oid: {
        const quint32 bits = qFromBigEndian<quint32>(data);
        float number = 0;
        std::memcpy(&number, &bits, sizeof number);
        // Widening keeps the float's own rounding: a stored 0.1 comes out as about 0.100000001.
        return QVariant(double(number));
    }
    case DateOid:
        // A signed count of days from the epoch: 31 is 2000-02-01 and -1 is 1999-12-31.
        return QVariant(dateEpoch().addDays(qFromBigEndian<qint32>(data)));
    default:
        return QVariant(QString::fromUtf8(data, length));
    }
}

QVariant PgResult::field(int row, int column, FieldType type) const
{
    return field(row, column, type, fieldRead(column, type));
}

QString PgResult::text(int row, int column) const
{
    const int length = PQgetlength(m_result, row, column);
    if (length == 0 && PQgetisnull(m_result, row, column))
        return QString();
    return QString::fromUtf8(PQgetvalue(m_result, row, column), length);
}

PgResult::FieldRead PgResult::fieldRead(int column, FieldType type) const
{
    // The column types the engine creates are read straight into the field's form: a scan
    // reads every value this way.
    const unsigned oid = PQftype(m_result, column);
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        // These are the oids value() decodes as something other than text. A new case there must
        // be added here too, or a Text field would read its binary bytes as UTF-8.
        if (oid != BoolOid && oid != ByteaOid && oid != Int8Oid && oid != Int2Oid &&
            oid != Int4Oid && oid != Float4Oid && oid != Float8Oid && oid != DateOid)
            return FieldRead::Text;
        break;
    case FieldType::Money:
    case FieldType::Float:
        // A Float4 column falls through to Converted, where value() widens it.
        if (oid == Float8Oid)
            return FieldRead::Float8;
        break;
    case FieldType::Int32:
    case FieldType::AutoInc:
        if (oid == Int4Oid)
            return FieldRead::Int4;
        break;
    default:
        break;
    }
    // Slower but fits any pairing, such as an Int2 or Int8 column behind an Int32 field.
    return FieldRead::Converted;
}

QVariant PgResult::field(int row, int column, FieldType type, FieldRead read) const
{
    // Only an empty value may be null.
    const int length = PQgetlength(m_result, row, column);
    if (length == 0 && PQgetisnull(m_result, row, column))
        return QVariant();
    // `read` must come from fieldRead() for this same column and type: the direct cases take 8 or
    // 4 bytes without looking at the oid again.
    switch (read) {
    case FieldRead::Text:
        return QVariant(QString::fromUtf8(PQgetvalue(m_result, row, column), length));
    case FieldRead::Float8: {
        const quint64 bits = qFromBigEndian<quint64>(PQgetvalue(m_result, row, column));
        double number = 0;
        std::memcpy(&number, &bits, sizeof number);
        return QVariant(number);
    }
    case FieldRead::Int4:
        // Gives an int, as the converted path does for Int32 and AutoInc, not the qint64 of
        // value().
        return QVariant(int(qFromBigEndian<qint32>(PQgetvalue(m_result, row, column))));
    case FieldRead::Converted:
        break;
    }
    const QVariant stored = value(row, column);
    if (!stored.isValid())
        return stored;
    switch (type) {
    case FieldType::Text:
    case FieldType::Memo:
        // A Text field over an integer column holding 42 yields the string "42".
        return stored.typeId() == QMetaType::QString ? stored : QVariant(stored.toString());
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::AutoInc:
        return QVariant(stored.toInt());
    case FieldType::Logical:
        return QVariant(stored.toBool());
    case FieldType::Date:
        return stored.typeId() == QMetaType::QDate ? stored : QVariant(stored.toString());
    case FieldType::Money:
    case FieldType::Float:
        return QVariant(stored.toDouble());
    case FieldType::Bytes:
    case FieldType::Blob:
        // Text stored behind a Bytes or Blob field is handed back as its UTF-8 bytes.
        return stored.typeId() == QMetaType::QByteArray ? stored
                                                        : QVariant(stored.toString().toUtf8());
    }
    return stored;
}

} // namespace platform::Internal
