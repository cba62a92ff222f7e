/*
 * Converts values on their way into and out of table fields. toFieldValue brings a caller's
 * QVariant to the form its field type holds, and the valueAs functions read such values back as
 * plain types. An invalid QVariant stands for null on both sides: blank input becomes null, and
 * null reads as 0, false or empty. Numbers and flags that can't be read raise ConversionError,
 * while an integer outside its field's range raises EngineError. The two write functions fill a
 * caller's buffer and answer false for what doesn't fit the format.
 */
#include "FieldValue.h"

#include "TableBackend.h"
#include "platform/Error.h"

#include <limits>

namespace platform::Internal {

namespace {

QString typeName(FieldType type)
{
    switch (type) {
    case FieldType::Int16:
        return engineText("short integer");
    case FieldType::Int32:
    case FieldType::AutoInc:
        return engineText("integer");
    default:
        return engineText("value");
    }
}

// Turns any accepted input into a 64-bit number first, then checks it against the field's range.
// Blank text becomes null, not 0.
QVariant toInteger(const FieldDef &def, const QVariant &value, const QString &displayPath)
{
    qint64 number = 0;
    switch (value.typeId()) {
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return QVariant();
        bool ok = false;
        // The whole text must be an integer: "12.5" is refused here, although the double 12.5 is
        // accepted below and rounded to 13.
        number = text.toLongLong(&ok);
        if (!ok)
            throw ConversionError(engineText("'%1' is not a valid integer value.").arg(text));
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        number = qRound64(value.toDouble());
        break;
    case QMetaType::Bool:
        number = value.toBool() ? 1 : 0;
        break;
    default: {
        bool ok = false;
        number = value.toLongLong(&ok);
        if (!ok) {
            throw ConversionError(
                engineText("'%1' is not a valid integer value.").arg(value.toString()));
        }
        break;
    }
    }
    // Anything but Int16 gets the 32-bit range: 40000 fits an Int32 or AutoInc field but throws
    // for Int16, whose limit is 32767.
    const qint64 low = def.type == FieldType::Int16 ? std::numeric_limits<qint16>::min()
                                                    : std::numeric_limits<qint32>::min();
    const qint64 high = def.type == FieldType::Int16 ? std::numeric_limits<qint16>::max()
                                                     : std::numeric_limits<qint32>::max();
    if (number < low || number > high) {
        throw EngineError(engineText("Value %1 is out of range for %2 field '%3' (%4 to %5).")
                              .arg(number)
                              .arg(typeName(def.type), def.name)
                              .arg(low)
                              .arg(high) +
                          tableLine(displayPath));
    }
    // Both widths are held as int, and the range check above is what makes this narrowing
    // lossless.
    return QVariant(int(number));
}

QVariant toFloat(const QVariant &value)
{
    // Text is handled apart so that blank becomes null. Parsing follows the C locale whatever the
    // user's settings: "1.5" is read, "1,5" throws.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return QVariant();
        bool ok = false;
        const double number = text.toDouble(&ok);
        if (!ok) {
            throw ConversionError(
                engineText("'%1' is not a valid floating point value.").arg(text));
        }
        return QVariant(number);
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok) {
        throw ConversionError(
            engineText("'%1' is not a valid floating point value.").arg(value.toString()));
    }
    return QVariant(number);
}

// The old engine's reading of a text as a flag: T/Y true, F/N false.
bool textAsBoolean(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.isEmpty()) {
        // Only the first letter decides, in either case: "Yes" and "true" are true, "no" is false.
        // Digits such as "1" and blank text throw, so callers that want blank as null must test
        // for it first.
        const QChar first = trimmed.front().toUpper();
        if (first == u'T' || first == u'Y')
            return true;
        if (first == u'F' || first == u'N')
            return false;
    }
    throw ConversionError(engineText("'%1' is not a valid boolean value.").arg(text));
}

QVariant toLogical(const QVariant &value)
{
    if (value.typeId() == QMetaType::QString) {
        // Has to come before textAsBoolean, which throws on blank text.
        if (value.toString().trimmed().isEmpty())
            return QVariant();
        return QVariant(textAsBoolean(value.toString()));
    }
    if (value.typeId() == QMetaType::Bool)
        return value;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    if (!ok)
        throw ConversionError(
            engineText("'%1' is not a valid boolean value.").arg(value.toString()));
    // Any non-zero number is true, so -1 counts as well as 1.
    return QVariant(number != 0);
}

QVariant toDate(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate) {
        const QDate date = value.toDate();
        // An invalid date object becomes null without an error, unlike bad text below.
        return date.isValid() ? QVariant(date) : QVariant();
    }
    if (value.typeId() == QMetaType::QDateTime) {
        // The time of day is dropped.
        const QDate date = value.toDateTime().date();
        return date.isValid() ? QVariant(date) : QVariant();
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return QVariant();
    // Expects year-month-day, as in 2024-02-28; 2024-02-30 has the right shape but is no date and
    // throws.
    const QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        throw ConversionError(engineText("'%1' is not a valid date.").arg(text));
    return QVariant(date);
}

} // namespace

// Cuts by characters, not UTF-16 units, so a surrogate pair is never split. With size 2, a letter,
// a pair and another letter (4 units) are cut to the first 3 units. Size 0 or less means no limit.
QString cutToCharacters(const QString &text, int size)
{
    // A text never has more characters than units, so one that is short enough in units needs no
    // counting.
    if (size <= 0 || text.size() <= size)
        return text;
    qsizetype end = 0;
    for (int characters = 0; characters < size && end < text.size(); ++characters) {
        // A surrogate without its partner counts as one character, so the loop always moves on.
        const bool pair =
            text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

QVariant toFieldValue(const FieldDef &def, const QVariant &value, const QString &displayPath)
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (def.type) {
    case FieldType::Text: {
        const QString text = cutToCharacters(value.toString(), def.size);
        // Empty text is stored as null, so the two can't be told apart when read back.
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case FieldType::Memo: {
        const QString text = value.toString();
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case FieldType::Int32:
    case FieldType::Int16:
    case FieldType::AutoInc:
        return toInteger(def, value, displayPath);
    case FieldType::Logical:
        return toLogical(value);
    case FieldType::Date:
        return toDate(value);
    case FieldType::Money:
    case FieldType::Float:
        return toFloat(value);
    case FieldType::Bytes: {
        QByteArray bytes = value.toByteArray();
        if (bytes.isEmpty())
            return QVariant();
        // Brings the value to the field's exact length: with size 4, two bytes gain two zero bytes
        // and six lose their last two. Blob values below keep their own length.
        if (def.size > 0)
            bytes.resize(def.size, '\0');
        return QVariant(bytes);
    }
    case FieldType::Blob: {
        const QByteArray bytes = value.toByteArray();
        return bytes.isEmpty() ? QVariant() : QVariant(bytes);
    }
    }
    return QVariant();
}

QString valueAsString(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 reads as "0.3".
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QByteArray:
        // Latin-1 maps each byte to one character, so no byte sequence can be malformed.
        return QString::fromLatin1(value.toByteArray());
    default:
        return value.toString();
    }
}

qint32 valueAsInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return 0;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Bool:
        return qint32(value.toLongLong());
    case QMetaType::Double:
        // Rounds as toInteger does, so 2.5 reads as 3.
        return qint32(qRound64(value.toDouble()));
    default: {
        // Everything else goes through its text form. Blank text throws here, whereas null has
        // already returned 0.
        const QString text = valueAsString(value);
        bool ok = false;
        const qint32 number = text.trimmed().toInt(&ok);
        if (!ok)
            throw ConversionError(engineText("'%1' is not a valid integer value.").arg(text));
        return number;
    }
    }
}

double valueAsFloat(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return 0.0;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return value.toDouble();
    default: {
        // Same path as in valueAsInteger: a text value must hold a complete number, and blank text
        // throws.
        const QString text = valueAsString(value);
        bool ok = false;
        const double number = text.trimmed().toDouble(&ok);
        if (!ok) {
            throw ConversionError(
                engineText("'%1' is not a valid floating point value.").arg(text));
        }
        return number;
    }
    }
}

bool valueAsBoolean(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return false;
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
        return value.toLongLong() != 0;
    case QMetaType::Double:
        return value.toDouble() != 0.0;
    default:
        // Text follows the same first-letter rule as on input, and blank text throws.
        return textAsBoolean(valueAsString(value));
    }
}

QDate valueAsDate(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    // Unlike the number readers this doesn't throw: bad text and other types give an invalid date,
    // which callers must test for.
    if (value.typeId() == QMetaType::QString)
        return QDate::fromString(value.toString().trimmed(), Qt::ISODate);
    return QDate();
}

QByteArray valueAsBytes(const QVariant &value)
{
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    if (!value.isValid())
        return QByteArray();
    // Values that aren't bytes are written out as text in UTF-8, so a character beyond ASCII takes
    // more than one byte.
    return valueAsString(value).toUtf8();
}

// Writes exactly ten characters, "0987-03-05" for 5 March 987, with no terminating zero; `out`
// must have room for them.
bool writeStoredDate(const QDate &date, char *out)
{
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    // An invalid date reports year 0 and is refused here too, before anything is written.
    if (year < 1 || year > 9999)
        return false;
    // Fills from the last digit backwards and pads with zeros: put(6, 2, 3) writes '3' at 6 and
    // '0' at 5.
    const auto put = [out](int end, int digits, int number) {
        for (int at = end; digits > 0; --at, --digits, number /= 10)
            out[at] = char('0' + number % 10);
    };
    put(3, 4, year);
    out[4] = '-';
    put(6, 2, month);
    out[7] = '-';
    put(9, 2, day);
    return true;
}

bool writeAscii(QStringView text, char *out)
{
    // `out` needs room for text.size() characters and gets no terminator. On false, the characters
    // before the first non-ASCII one have already been written, so the caller must discard or
    // overwrite them.
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
        *out++ = char(c.unicode());
    }
    return true;
}

} // namespace platform::Internal
