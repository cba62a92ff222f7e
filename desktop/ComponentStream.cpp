/*
 * Turns one component's published properties into a binary stream and back, and can tell whether a
 * component still has the values recorded for it earlier. Writing goes from the property table
 * through Writer, which appends to one growing buffer. Reading has two stages: Reader parses bytes
 * into a Value knowing nothing of properties, then propertyValue checks that Value against the
 * kind of the property found by propertyFor. Both directions share the Type codes and the text
 * encoding pair, so a change on one side needs its counterpart on the other. Failures leave as
 * exceptions, StreamError from reading and platform::Error from writing.
 */
#include "ComponentStream.h"

#include "platform/Component.h"
#include "platform/Localisation.h"

#include <QObject>
#include <QStringDecoder>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace desktop {

namespace {

// A message of the stream reader or writer in the current language.
QString streamText(const char *english)
{
    // The text is passed on with its placeholders still in it and callers fill them with arg()
    // afterwards, so a translation has to keep the same %1, %2 and %3.
    return platform::tr2("ComponentStream", QString::fromLatin1(english));
}

using platform::CollectionValue;
using platform::Identifier;
using platform::Property;
using platform::PropertyValues;
using platform::ValueKind;

// Five bytes long with its closing zero, so the writer and readHeader both pass a length of 4.
const char signature[] = "TPF0";
const char bitmapClass[] = "TBitmap";
const QString dataSuffix = QStringLiteral(".Data");

// The type byte in front of every value.
enum class Type : quint8 {
    // Has the same value as a zero length byte, so a single 0 closes a list, a set, a collection
    // item, a collection and the sequence of properties alike.
    End = 0,
    List = 1,
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Float80 = 5,
    ShortText = 6,
    Ident = 7,
    // The code is the whole value: no byte follows it, and the same holds for True and Nil.
    False = 8,
    True = 9,
    Binary = 10,
    Set = 11,
    LongText = 12,
    Nil = 13,
    // Has to stay the highest code, because Reader::type refuses every byte above it. A code added
    // behind it needs that check moved and a case in Reader::value.
    Collection = 14,
};

// Unicode of the cp1252 bytes 0x80 to 0x9F; the other high bytes are Latin-1. The five
// bytes cp1252 leaves undefined stand for the C1 controls of the same number, as Windows
// converts them, so they too go both ways.
const char16_t cp1252Specials[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The cp1252 byte of `c`, or -1 when cp1252 has none.
int cp1252Byte(char16_t c)
{
    // The characters U+0080 to U+009F are left to the table search: U+0081 is found there, while
    // U+0080 is not and gives -1.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // The index is the distance from 0x80: U+0160 stands at index 10, so its byte is 0x8A.
    for (int i = 0; i < 32; ++i)
        if (cp1252Specials[i] == c)
            return 0x80 + i;
    return -1;
}

// Being noreturn, it can end a switch case or a function that has a result without a return
// statement after it.
[[noreturn]] void damaged(const QString &detail)
{
    throw StreamError(streamText("Damaged component stream: %1.").arg(detail));
}

// ---- 80-bit floats: sign, 15-bit exponent biased by 16383, 64-bit mantissa whose top
// bit is the integer bit. Converted by frexp/ldexp, so no long double is assumed.

void putFloat80(QByteArray &out, double value)
{
    // Zero leaves both parts at 0. The sign comes from signbit rather than from a comparison, so
    // -0.0 keeps its sign through writing and reading.
    quint64 mantissa = 0;
    quint16 exponent = 0;
    const bool negative = std::signbit(value);
    if (std::isnan(value)) {
        // NaN and infinity share the top exponent; float80 tells them apart by the bits below the
        // integer bit, of which infinity has none set.
        exponent = 0x7fff;
        mantissa = quint64(0xC000000000000000ULL);
    } else if (std::isinf(value)) {
        exponent = 0x7fff;
        mantissa = quint64(0x8000000000000000ULL);
    } else if (value != 0) {
        int e = 0;
        const double m = std::frexp(std::fabs(value), &e); // [0.5, 1)
        mantissa = quint64(std::ldexp(m, 64));             // exact: 53 bits of 64
        // frexp puts the mantissa below 1 while the format counts its top bit as 1, hence the
        // minus 1. For 10.0, m is 0.625 and e is 4, which gives the exponent 16386; for 1.0, m is
        // 0.5 and e is 1, which gives 16383 and a mantissa of 2^63.
        exponent = quint16(e - 1 + 16383);
    }
    // Shifts put the lowest byte first whatever the byte order of the host.
    for (int i = 0; i < 8; ++i)
        out.append(char((mantissa >> (8 * i)) & 0xff));
    const quint16 top = quint16(exponent | (negative ? 0x8000 : 0));
    out.append(char(top & 0xff));
    out.append(char(top >> 8));
}

double float80(const uchar *p)
{
    // Reads ten bytes from `p`, so the caller must have made sure of them; Reader does so with
    // take(10).
    quint64 mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | p[i];
    const int top = p[8] | (p[9] << 8);
    const bool negative = top & 0x8000;
    const int exponent = top & 0x7fff;
    // For 1.0 the mantissa is 2^63 and the exponent 16383, so ldexp scales by 2^-63 and gives 1. A
    // mantissa of more than 53 significant bits is rounded to a double, and an exponent too large
    // for a double gives infinity.
    double value = 0;
    if (exponent == 0x7fff) {
        // The shift drops the integer bit, so infinity is recognised with that bit set or clear.
        value = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::quiet_NaN();
    } else if (mantissa != 0) {
        // Denormals share the smallest exponent of the normal numbers.
        value = std::ldexp(double(mantissa), qMax(exponent, 1) - 16383 - 63);
    }
    return negative ? -value : value;
}

// ---- Writing

// The path of a value as a refusal names it: a property's, or a collection item's under it,
// joined only when a message needs it.
class Where
{
public:
    // Holds pointers, not copies, so the strings must outlive the object. It is not explicit so
    // that a QString can be passed where a Where is expected; a temporary one lives until the call
    // has ended, which is long enough.
    Where(const QString &whole) : m_whole(&whole) {}
    Where(const QString &base, const QString &item) : m_base(&base), m_item(&item) {}
    QString text() const { return m_whole ? *m_whole : *m_base + QLatin1Char('.') + *m_item; }

private:
    // Either this is set or the other two are, and text() chooses by it.
    const QString *m_whole = nullptr;
    const QString *m_base = nullptr;
    const QString *m_item = nullptr;
};

// Builds the stream at the end of `out`. The text methods write ahead there and chop off what
// proves wrong, so nothing may be appended between their steps. A refusal throws with `out` half
// written, which makes the buffer worthless after an exception.
class Writer
{
public:
    explicit Writer(const QString &className) : m_className(className) {}
    QByteArray out;

    void type(Type t) { out.append(char(t)); }
    void byte(int b) { out.append(char(b)); }
    void int16(qint16 v)
    {
        // The unsigned copy gives plain shifts for negative numbers too: -2 goes out as FE FF, low
        // byte first.
        const quint16 u = quint16(v);
        const char b[2] = {char(u & 0xff), char(u >> 8)};
        out.append(b, 2);
    }
    void int32(qint32 v)
    {
        const quint32 u = quint32(v);
        const char b[4] = {char(u & 0xff), char((u >> 8) & 0xff), char((u >> 16) & 0xff),
                           char(u >> 24)};
        out.append(b, 4);
    }

    void shortText(const QString &text, const Where &what)
    {
        // Tries the ASCII form first, where the number of characters is also the number of bytes.
        // If appendAscii declines, it has removed its own bytes and only the length byte written
        // here is left to chop.
        if (text.size() <= 255) {
            byte(int(text.size()));
            if (appendAscii(text))
                return;
            out.chop(1);
        }
        // Reached by a text over 255 characters or with a character beyond ASCII. The limit
        // applies to encoded bytes, so 100 characters of three UTF-8 bytes each are refused
        // although they are few.
        const QByteArray bytes = encodeStreamText(text);
        if (bytes.size() > 255)
            refuse(QStringLiteral("%1 is longer than 255 bytes").arg(what.text()));
        byte(int(bytes.size()));
        out.append(bytes);
    }

    void integer(const QVariant &v, const Where &path)
    {
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        if (!ok)
            refuse(QStringLiteral("%1 is not an integer").arg(path.text()));
        // The narrowest signed form is chosen, and the bounds must match the sign extension in
        // Reader::value: 127 is written as 02 7F, but 200 needs 03 C8 00, since C8 in one byte
        // would be read as -56.
        if (n >= -128 && n <= 127) {
            type(Type::Int8);
            byte(int(n));
        } else if (n >= -32768 && n <= 32767) {
            type(Type::Int16);
            int16(qint16(n));
        } else if (n >= std::numeric_limits<qint32>::min() &&
                   n <= std::numeric_limits<qint32>::max()) {
            type(Type::Int32);
            int32(qint32(n));
        } else {
            refuse(QStringLiteral("%1 (%2) does not fit in 32 bits").arg(path.text()).arg(n));
        }
    }

    void text(const QString &value)
    {
        // Same attempt as in shortText, except that two bytes, type and length, have to be taken
        // back when the text is not ASCII.
        if (value.size() <= 255) {
            type(Type::ShortText);
            byte(int(value.size()));
            if (appendAscii(value))
                return;
            out.chop(2);
        }
        const QByteArray bytes = encodeStreamText(value);
        // The form follows the encoded size, not the number of characters: 100 characters of three
        // UTF-8 bytes each make 300 bytes and become a LongText with a four-byte length.
        if (bytes.size() <= 255) {
            type(Type::ShortText);
            byte(int(bytes.size()));
        } else {
            if (bytes.size() > std::numeric_limits<qint32>::max())
                refuse(QStringLiteral("a text is too long"));
            type(Type::LongText);
            int32(qint32(bytes.size()));
        }
        out.append(bytes);
    }

    void identifier(const QString &name, const Where &path)
    {
        // No reference at all is nil, which an empty identifier could not tell apart.
        if (name.isEmpty()) {
            // Comes back as an empty name from propertyValue, and as an empty Identifier inside a
            // collection item.
            type(Type::Nil);
            return;
        }
        type(Type::Ident);
        shortText(name, path);
    }

    void set(const QStringList &names, const Where &path)
    {
        // Names follow one another without a count and an empty one ends them: the set of "a" and
        // "bc" is 0B 01 61 02 62 63 00.
        type(Type::Set);
        for (const QString &name : names) {
            // An empty name would end the set early.
            if (name.isEmpty())
                refuse(QStringLiteral("%1 holds an empty set element").arg(path.text()));
            shortText(name, path);
        }
        byte(0);
    }

    void binary(const QByteArray &payload)
    {
        // The length is stored as a signed 32-bit number, and Reader::length refuses a negative
        // one.
        if (payload.size() > std::numeric_limits<qint32>::max())
            refuse(QStringLiteral("a binary value is too long"));
        type(Type::Binary);
        int32(qint32(payload.size()));
        out.append(payload);
    }

    void value(const Property &p, const QVariant &v)
    {
        // Here the property's kind decides the form and the variant is converted to it, whereas
        // itemValue has only the variant's own type to go by. A kind added to ValueKind needs a
        // case here and in propertyValue.
        switch (p.kind) {
        case ValueKind::Integer:
            integer(v, p.path);
            break;
        case ValueKind::Boolean:
            type(v.toBool() ? Type::True : Type::False);
            break;
        case ValueKind::Text:
            text(v.toString());
            break;
        case ValueKind::Identifier:
            // A getter may return an Identifier or a plain string; both are written the same way.
            identifier(v.typeId() == qMetaTypeId<Identifier>() ? v.value<Identifier>().name
                                                               : v.toString(),
                       p.path);
            break;
        case ValueKind::Set:
            set(v.toStringList(), p.path);
            break;
        case ValueKind::Strings:
            // Each line carries its own type byte, so an empty line (06 00) is distinct from the
            // closing 0. A list of the one line "a" is 01 06 01 61 00.
            type(Type::List);
            for (const QString &line : v.toStringList())
                text(line);
            byte(0);
            break;
        case ValueKind::Binary:
            bitmap(v.toByteArray(), QByteArray());
            break;
        case ValueKind::Picture: {
            // The graphic's class, then its data; no graphic is an empty class name.
            const QByteArray file = v.toByteArray();
            if (file.isEmpty()) {
                // One byte, the zero length of the missing class name, so the whole value is 0A 01
                // 00 00 00 00.
                binary(QByteArray(1, char(0)));
            } else {
                QByteArray head;
                // The class name is stored with a length byte in front, 7 here. For a file of 10
                // bytes the binary value is then 8 + 4 + 10 = 22 bytes long.
                head.append(char(sizeof bitmapClass - 1));
                head.append(bitmapClass);
                bitmap(file, head);
            }
            break;
        }
        case ValueKind::Float:
            type(Type::Float80);
            putFloat80(out, v.toDouble());
            break;
        case ValueKind::Collection:
            // Without this check a variant of another type would turn into an empty collection and
            // its content would be lost in silence.
            if (v.typeId() != qMetaTypeId<CollectionValue>())
                refuse(QStringLiteral("%1 is not a collection").arg(p.path));
            collection(v.value<CollectionValue>(), p.path);
            break;
        }
    }

    void collection(const CollectionValue &items, const QString &path)
    {
        // Every item is opened by a List code and closed by 0, then another 0 closes the
        // collection. One item whose path "W" holds the integer 5 is 0E 01 01 57 02 05 00 00.
        type(Type::Collection);
        for (const PropertyValues &item : items) {
            type(Type::List);
            for (const auto &[itemPath, v] : item) {
                // Only a refusal spells out the item's path.
                const Where at(path, itemPath);
                shortText(itemPath, at);
                itemValue(v, at);
            }
            byte(0);
        }
        byte(0);
    }

    // Inside a collection item the value's own type tells how it is written.
    void itemValue(const QVariant &v, const Where &path)
    {
        // The id of Identifier is handed out at run time and cannot be a case label, so it is
        // tested before the switch.
        const int id = v.typeId();
        if (id == qMetaTypeId<Identifier>()) {
            identifier(v.value<Identifier>().name, path);
            return;
        }
        switch (id) {
        case QMetaType::QString:
            text(v.toString());
            return;
        case QMetaType::Bool:
            type(v.toBool() ? Type::True : Type::False);
            return;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::SChar:
        case QMetaType::UChar:
            integer(v, path);
            return;
        case QMetaType::Double:
        case QMetaType::Float:
            type(Type::Float80);
            putFloat80(out, v.toDouble());
            return;
        // Written as it is, without the inner byte count that bitmap() puts before a bitmap
        // property's file.
        case QMetaType::QByteArray:
            binary(v.toByteArray());
            return;
        // Goes out as a set, not as a list of texts: Reader refuses a list inside an item and
        // gives a set back as a QStringList.
        case QMetaType::QStringList:
            set(v.toStringList(), path);
            return;
        default:
            // A variant without a value ends here too, and its type name may be null, hence the
            // "none".
            refuse(
                QStringLiteral("%1 holds a value of type %2")
                    .arg(path.text(), QString::fromLatin1(v.typeName() ? v.typeName() : "none")));
        }
    }

private:
    // The bytes of an ASCII text are its characters in every encoding a stream holds. False,
    // with nothing added, for any other text.
    bool appendAscii(const QString &text)
    {
        // Copies and checks in one pass: room for the whole text is made first, and the old size
        // is restored at the first character beyond ASCII. `to` stays valid because nothing else
        // changes `out` during the loop.
        const qsizetype at = out.size();
        out.resize(at + text.size());
        char *to = out.data() + at;
        for (const QChar c : text) {
            if (c.unicode() >= 0x80) {
                out.truncate(at);
                return false;
            }
            *to++ = char(c.unicode());
        }
        return true;
    }

    // A binary value of `head`, then the bitmap's data: its byte count and the bitmap file,
    // copied once.
    void bitmap(const QByteArray &file, const QByteArray &head)
    {
        // Leaves room for the head and the four bytes of the inner count, so the sum below cannot
        // exceed a signed 32-bit length.
        if (file.size() > std::numeric_limits<qint32>::max() - 16 - head.size())
            refuse(QStringLiteral("a bitmap is too large"));
        type(Type::Binary);
        // The outer length covers the head, the inner count and the file; bitmapFile later checks
        // the inner count against what remains.
        int32(qint32(head.size() + 4 + file.size()));
        out.append(head);
        int32(qint32(file.size()));
        out.append(file);
    }

    [[noreturn]] void refuse(const QString &detail) const
    {
        // Both arguments go into one arg() call, so a percent sign and digit inside the class name
        // are not taken for a placeholder.
        throw platform::Error(
            streamText("Cannot write the component stream of a %1: %2.").arg(m_className, detail));
    }

    QString m_className;
};

// ---- Reading

// One value as read, before it meets a property: QVariant types as in a collection item,
// qint64 for integers, QVariantList for a list, std::nullptr_t for nil.
struct Value
{
    Type type = Type::End;
    QVariant v;
};

struct ParsedProperty
{
    QString path;
    Value value;
};

// Moves m_pos forward through the bytes. Every read goes through take(), which checks the bounds,
// so the other methods need no checks of their own. The byte array is held by reference and must
// outlive the Reader.
class Reader
{
public:
    explicit Reader(const QByteArray &data) : m_data(data) {}

    bool atEnd() const { return m_pos == m_data.size(); }

    const uchar *take(qsizetype n)
    {
        // Compares with what is left instead of adding to m_pos, so a huge length cannot overflow.
        // A refused call does not move the position.
        if (n < 0 || m_data.size() - m_pos < n)
            damaged(streamText("it ends too early"));
        const uchar *p = reinterpret_cast<const uchar *>(m_data.constData()) + m_pos;
        m_pos += n;
        return p;
    }
    int byte() { return *take(1); }
    qint32 int32()
    {
        const uchar *p = take(4);
        return qint32(quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 |
                      quint32(p[3]) << 24);
    }
    QByteArray bytes(qsizetype n)
    {
        // take() comes before the copy, so a false length is refused before memory is allocated
        // for it.
        const uchar *p = take(n);
        return QByteArray(reinterpret_cast<const char *>(p), n);
    }
    QString shortText()
    {
        const int n = byte();
        return decodeStreamText(bytes(n));
    }
    qsizetype length()
    {
        const qint32 n = int32();
        // Tested here for a message of its own; a length beyond the end of the stream is left to
        // take().
        if (n < 0)
            damaged(streamText("a length is negative"));
        return n;
    }

    Type type()
    {
        const int t = byte();
        // A byte read this way lies between 0 and 255, so an upper bound is enough to make the
        // cast yield a listed code.
        if (t > int(Type::Collection))
            damaged(streamText("unknown value type %1").arg(t));
        return Type(t);
    }

    // Lists and collections hold only plain values, which bounds the nesting at two.
    Value value(bool nested)
    {
        // `nested` true permits a list or collection at this level. readComponentStream passes
        // true and the calls below pass false, so a damaged stream cannot drive the recursion
        // deep.
        Value out;
        out.type = type();
        switch (out.type) {
        case Type::End:
            damaged(streamText("a value is missing"));
        case Type::List: {
            if (!nested)
                damaged(streamText("a list inside a list or collection"));
            QVariantList items;
            // The type is looked at without being consumed, since value() reads it again. The
            // closing 0 is consumed after the loop, and a list without one ends in take()'s
            // refusal.
            for (Type t = peekType(); t != Type::End; t = peekType())
                items.append(value(false).v);
            take(1);
            out.v = items;
            break;
        }
        case Type::Int8:
            // The cast to qint8 restores the sign, so the byte FF becomes -1 and not 255.
            out.v = qint64(qint8(byte()));
            break;
        case Type::Int16: {
            const uchar *p = take(2);
            out.v = qint64(qint16(quint16(p[0] | p[1] << 8)));
            break;
        }
        case Type::Int32:
            out.v = qint64(int32());
            break;
        case Type::Float80:
            out.v = float80(take(10));
            break;
        case Type::ShortText:
            out.v = shortText();
            break;
        case Type::LongText:
            out.v = decodeStreamText(bytes(length()));
            break;
        case Type::Ident:
            out.v = QVariant::fromValue(Identifier{shortText()});
            break;
        case Type::False:
        case Type::True:
            out.v = out.type == Type::True;
            break;
        case Type::Binary:
            out.v = bytes(length());
            break;
        case Type::Set: {
            QStringList names;
            // The zero length byte that closes the set arrives as an empty name, the reason the
            // writer refuses empty elements.
            for (QString name = shortText(); !name.isEmpty(); name = shortText())
                names.append(name);
            out.v = names;
            break;
        }
        case Type::Nil:
            out.v = QVariant::fromValue(nullptr);
            break;
        case Type::Collection: {
            if (!nested)
                damaged(streamText("a collection inside a list or collection"));
            CollectionValue items;
            // Two loops with different ends: a 0 in place of a List code closes the collection, an
            // empty path closes the item. An item without properties is thus 01 00 and still
            // counts as an item.
            for (int t = byte(); t != 0; t = byte()) {
                if (t != int(Type::List))
                    damaged(streamText("a collection item does not begin as a list"));
                PropertyValues item;
                for (QString path = shortText(); !path.isEmpty(); path = shortText()) {
                    const Value v = value(false);
                    item.append({path, itemValue(v)});
                }
                items.append(item);
            }
            out.v = QVariant::fromValue(items);
            break;
        }
        }
        return out;
    }

private:
    Type peekType()
    {
        // take() is called for its bounds check and the position is then put back. The code is not
        // validated, so the result is fit only for comparing with End; type() refuses an unknown
        // one when the value is read.
        take(1);
        --m_pos;
        return Type(uchar(m_data[m_pos]));
    }

    static QVariant itemValue(const Value &v)
    {
        switch (v.type) {
        case Type::Int8:
        case Type::Int16:
        case Type::Int32:
            // Gives item values the types Writer::itemValue accepts, so a collection that was read
            // can be written again. The cast loses nothing, as the stream holds at most 32 bits.
            return int(v.v.toLongLong());
        case Type::Nil:
            return QVariant::fromValue(Identifier{});
        default:
            return v.v;
        }
    }

    const QByteArray &m_data;
    qsizetype m_pos = 0;
};

StreamHeader readHeader(Reader &r)
{
    // A stream shorter than four bytes is refused by take() as ending too early, before the
    // signature is compared.
    if (std::memcmp(r.take(4), signature, 4) != 0)
        throw StreamError(streamText("Not a component stream: the signature is missing."));
    StreamHeader h;
    h.className = r.shortText();
    h.componentName = r.shortText();
    return h;
}

QString typeName(Type t)
{
    switch (t) {
    case Type::List:
        return QStringLiteral("a list");
    case Type::Int8:
    case Type::Int16:
    case Type::Int32:
        return QStringLiteral("an integer");
    case Type::Float80:
        return QStringLiteral("a number");
    case Type::ShortText:
    case Type::LongText:
        return QStringLiteral("a text");
    case Type::Ident:
        return QStringLiteral("an identifier");
    case Type::False:
    case Type::True:
        return QStringLiteral("a boolean");
    case Type::Binary:
        return QStringLiteral("binary data");
    case Type::Set:
        return QStringLiteral("a set");
    case Type::Nil:
        return QStringLiteral("nil");
    case Type::Collection:
        return QStringLiteral("a collection");
    case Type::End:
        break;
    }
    return QStringLiteral("nothing");
}

bool isInteger(Type t)
{
    return t == Type::Int8 || t == Type::Int16 || t == Type::Int32;
}

bool isText(Type t)
{
    return t == Type::ShortText || t == Type::LongText;
}

// The bitmap file inside a bitmap's data, which must hold exactly its byte count.
QByteArray bitmapFile(const QByteArray &data, const QString &path)
{
    if (data.size() < 4)
        damaged(streamText("the bitmap of %1 has no size").arg(path));
    const uchar *p = reinterpret_cast<const uchar *>(data.constData());
    const quint32 n =
        quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    // Compared as 64-bit numbers, so a count above the signed 32-bit range stays positive and
    // simply fails to match. A file of 10 bytes needs data of 14 bytes with a count of 10.
    if (qint64(n) != data.size() - 4)
        damaged(streamText("the bitmap of %1 is not the size it claims").arg(path));
    return data.mid(4);
}

// The value a property's setter takes, or a StreamError when the stream's value is of
// another kind.
QVariant propertyValue(const Property &p, const Value &value, const QString &className)
{
    const Type t = value.type;
    // Does not return, as damaged() throws; the declared result merely allows `return wrong(...)`
    // in each case below.
    const auto wrong = [&](const char *expected) -> QVariant {
        damaged(streamText("%1 of %2 holds %3, not %4")
                    .arg(p.path, className, typeName(t), QLatin1String(expected)));
    };
    switch (p.kind) {
    case ValueKind::Integer:
        if (!isInteger(t))
            return wrong("an integer");
        // Setters get an int, which holds every integer the stream can carry.
        return int(value.v.toLongLong());
    case ValueKind::Boolean:
        if (t != Type::True && t != Type::False)
            return wrong("a boolean");
        return value.v.toBool();
    case ValueKind::Text:
        if (!isText(t))
            return wrong("a text");
        return value.v.toString();
    case ValueKind::Identifier:
        if (t == Type::Nil)
            return QString();
        if (t != Type::Ident)
            return wrong("an identifier");
        // Handed over as a plain QString, and nil above as an empty one, so a setter does not meet
        // the Identifier type here.
        return value.v.value<Identifier>().name;
    case ValueKind::Set:
        if (t != Type::Set)
            return wrong("a set");
        return value.v.toStringList();
    case ValueKind::Strings: {
        if (t != Type::List)
            return wrong("a list of texts");
        QStringList lines;
        for (const QVariant &item : value.v.toList()) {
            // Only items read as ShortText or LongText are QStrings; an identifier or a number in
            // the list is refused, not converted.
            if (item.typeId() != QMetaType::QString)
                return wrong("a list of texts");
            lines.append(item.toString());
        }
        return lines;
    }
    case ValueKind::Binary:
        if (t != Type::Binary)
            return wrong("a bitmap");
        return bitmapFile(value.v.toByteArray(), p.path);
    case ValueKind::Picture: {
        if (t != Type::Binary)
            return wrong("a picture");
        const QByteArray data = value.v.toByteArray();
        // The first byte is the length of the class name. -1 stands for data without even that
        // byte, so data[0] is not touched when there is none.
        const int n = data.isEmpty() ? -1 : uchar(data[0]);
        if (n < 0 || data.size() < 1 + n)
            damaged(streamText("the picture of %1 has no class").arg(p.path));
        const QByteArray graphic = data.mid(1, n);
        // An empty class name means no graphic, and the length byte must then be the whole value.
        // The setter gets an empty byte array, the same value the writer turned into this form.
        if (graphic.isEmpty()) {
            if (data.size() != 1)
                damaged(streamText("the empty picture of %1 holds data").arg(p.path));
            return QByteArray();
        }
        if (graphic != bitmapClass) {
            damaged(streamText("the picture of %1 is a %2, not a %3")
                        .arg(p.path, QString::fromUtf8(graphic), QLatin1String(bitmapClass)));
        }
        return bitmapFile(data.mid(1 + n), p.path);
    }
    case ValueKind::Float:
        if (t == Type::Float80)
            return value.v.toDouble();
        // Whole numbers are accepted for a float property and widened; the reverse, a float for an
        // integer property, is refused above.
        if (isInteger(t))
            return double(value.v.toLongLong());
        return wrong("a number");
    case ValueKind::Collection:
        if (t != Type::Collection)
            return wrong("a collection");
        return value.v;
    }
    return QVariant();
}

bool isPictureKind(ValueKind kind)
{
    return kind == ValueKind::Binary || kind == ValueKind::Picture;
}

// The published property a stream path names: pictures and bitmaps are stored under
// their path with ".Data" appended.
const Property *propertyFor(const platform::PropertyTable &table, const QString &path)
{
    // The suffix is removed only when the rest names a picture or bitmap. Any other path ending
    // this way is looked up whole, so a property whose own path ends in ".Data" is still found.
    if (path.endsWith(dataSuffix, Qt::CaseInsensitive)) {
        const Property *p = table.find(path.chopped(dataSuffix.size()));
        if (p && isPictureKind(p->kind))
            return p;
    }
    return table.find(path);
}

} // namespace

QByteArray encodeStreamText(const QString &text)
{
    // Nearly every text is ASCII, whose bytes are the same in both and read back alike.
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text.toLatin1();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        // One character without a cp1252 byte turns the whole text to UTF-8; the two encodings are
        // not mixed within a text.
        const int b = cp1252Byte(c.unicode());
        if (b < 0)
            return text.toUtf8();
        bytes.append(char(b));
    }
    // A cp1252 text whose bytes happen to be valid UTF-8 ("\u00C3\u00A9") would come back
    // as another text; its UTF-8 form does not.
    if (decodeStreamText(bytes) != text)
        return text.toUtf8();
    return bytes;
}

QString decodeStreamText(const QByteArray &bytes)
{
    // ASCII bytes mean the same in both encodings, so the UTF-8 attempt is made only when a high
    // byte is present.
    const bool high =
        std::any_of(bytes.begin(), bytes.end(), [](char b) { return uchar(b) > 127; });
    if (high) {
        // Rows written before cp1252 hold UTF-8; a byte order mark is text, not a marker.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                      QStringDecoder::Flag::Stateless);
        // decode() returns a lazy object and the conversion runs when it becomes a QString. With
        // `auto` here, hasError() would be asked before anything was decoded. Being stateless, the
        // decoder counts a sequence cut off at the end as an error.
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    // The characters start out uninitialised; the loop fills each of them, one per byte.
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        text[i] = QChar(b >= 0x80 && b < 0xA0 ? cp1252Specials[b - 0x80] : char16_t(b));
    }
    return text;
}

QByteArray writeComponentStream(const QObject &component)
{
    const platform::Component *c = platform::asComponent(&component);
    if (!c)
        throw platform::Error(
            QStringLiteral("Cannot write the component stream of %1: it publishes no properties.")
                .arg(component.objectName()));
    const platform::PropertyTable &table = c->publishedProperties();
    Writer w(c->className());
    w.out.reserve(256);
    w.out.append(signature, 4);
    w.shortText(c->className(), QStringLiteral("the class name"));
    w.shortText(component.objectName(), QStringLiteral("the component name"));
    for (const Property &p : table.all()) {
        if (!p.get || !table.isStored(p, component))
            continue;
        const QVariant value = p.get(component);
        // A value at its stored default is written all the same when a new component
        // holds something else: the restore reads into new components, and the value
        // would come back changed.
        const bool atInitial = !p.initial.isValid() || value == p.initial;
        // Left out only if it matches both. With a stored default of 0 and an initial value of 5,
        // a 0 is written because a new component starts at 5, and a 5 is written because it
        // differs from the default.
        if (!p.differsFromDefault(value) && atInitial)
            continue;
        // The suffix is required on reading: readComponentStream refuses a picture or bitmap
        // stored under its bare path. A refusal still names the property without it.
        w.shortText(isPictureKind(p.kind) ? p.path + dataSuffix : p.path, p.path);
        w.value(p, value);
    }
    w.byte(0); // end of the properties
    w.byte(0); // no children
    return w.out;
}

void StreamInputs::append(const QObject &component)
{
    // A component that publishes nothing leaves no trace here, and matchNext accepts it without
    // moving, so both sides agree on it.
    const platform::Component *c = platform::asComponent(&component);
    if (!c)
        return;
    const platform::PropertyTable &table = c->publishedProperties();
    m_values.append(component.objectName());
    for (const Property &p : table.all()) {
        if (!p.get)
            continue;
        const bool stored = table.isStored(p, component);
        // The flag is kept for unstored properties as well. Without it, a property no longer
        // stored could go unnoticed when the next recorded value happened to match.
        m_stored.append(stored ? '1' : '0');
        if (stored)
            m_values.append(p.get(component));
    }
}

namespace {

// The common kinds compared directly; pictures and long texts are mostly the very data
// kept before, which is told without comparing them byte by byte.
bool sameValue(const QVariant &a, const QVariant &b)
{
    // The casts below need both variants to hold the same type. Different or less common types
    // fall through to QVariant's own comparison.
    const QMetaType type = a.metaType();
    if (type == b.metaType()) {
        switch (type.id()) {
        case QMetaType::Bool:
            return *static_cast<const bool *>(a.constData()) ==
                   *static_cast<const bool *>(b.constData());
        case QMetaType::Int:
            return *static_cast<const int *>(a.constData()) ==
                   *static_cast<const int *>(b.constData());
        case QMetaType::QByteArray: {
            const auto &x = *static_cast<const QByteArray *>(a.constData());
            const auto &y = *static_cast<const QByteArray *>(b.constData());
            // Copies of a QByteArray share their buffer, so the same pointer with the same size
            // means equal content. The size has to be part of the test, as one buffer may be seen
            // at two lengths.
            return (x.constData() == y.constData() && x.size() == y.size()) || x == y;
        }
        case QMetaType::QString: {
            const auto &x = *static_cast<const QString *>(a.constData());
            const auto &y = *static_cast<const QString *>(b.constData());
            return (x.constData() == y.constData() && x.size() == y.size()) || x == y;
        }
        default:
            break;
        }
    }
    return a == b;
}

} // namespace

bool StreamInputs::matchNext(const QObject &component)
{
    const platform::Component *c = platform::asComponent(&component);
    if (!c)
        return true;
    const qsizetype end = m_values.size();
    // Advances only on a match. Once m_read is past the end, the first condition fails every later
    // call before m_values is indexed.
    auto next = [&](const QVariant &value) {
        if (m_read >= end || !sameValue(m_values[m_read], value)) {
            m_read = end + 1; // never at the end again
            return false;
        }
        ++m_read;
        return true;
    };
    auto nextFlag = [&](bool stored) {
        // A differing flag also spoils m_read, so that atEnd() stays false until rewind().
        if (m_readStored >= m_stored.size() || (m_stored[m_readStored] == '1') != stored) {
            m_read = end + 1;
            return false;
        }
        ++m_readStored;
        return true;
    };
    const platform::PropertyTable &table = c->publishedProperties();
    if (!next(component.objectName()))
        return false;
    for (const Property &p : table.all()) {
        if (!p.get)
            continue;
        const bool stored = table.isStored(p, component);
        // Has to follow the order of append(): the flag first, then the value of a stored property
        // only. Another order would compare a value with its neighbour's record.
        if (!nextFlag(stored) || (stored && !next(p.get(component))))
            return false;
    }
    return true;
}

StreamHeader readStreamHeader(const QByteArray &stream)
{
    Reader r(stream);
    return readHeader(r);
}

QString componentNameInStream(const QByteArray &stream)
{
    return readStreamHeader(stream).componentName;
}

void readComponentStream(const QByteArray &stream, QObject &component)
{
    const platform::Component *c = platform::asComponent(&component);
    if (!c)
        throw StreamError(
            streamText("%1 cannot be read from a component stream.").arg(component.objectName()));
    Reader r(stream);
    const StreamHeader header = readHeader(r);
    // Class names match regardless of case, but the whole name must match: a stream of a related
    // class is refused.
    if (header.className.compare(c->className(), Qt::CaseInsensitive) != 0) {
        throw StreamError(streamText("The component stream holds a %1, not a %2.")
                              .arg(header.className.isEmpty() ? QStringLiteral("nameless class")
                                                              : header.className,
                                   c->className()));
    }

    const platform::PropertyTable &table = c->publishedProperties();
    // Values wait here, already converted, until the whole stream has passed its checks. The
    // pointers refer to entries of the table, which has to stay unchanged until the setters have
    // run.
    QList<std::pair<const Property *, QVariant>> found;
    for (QString path = r.shortText(); !path.isEmpty(); path = r.shortText()) {
        // Read before the path is looked up, since a value of an unknown property must still be
        // consumed to reach the next path.
        const Value value = r.value(true);
        if (const Property *p = propertyFor(table, path)) {
            if (isPictureKind(p->kind) && !path.endsWith(dataSuffix, Qt::CaseInsensitive))
                damaged(streamText("%1 of %2 is not stored as its data").arg(path, c->className()));
            found.append({p, propertyValue(*p, value, c->className())});
        }
    }
    // The loop above has consumed the 0 that closes the properties; this byte is the second one,
    // which closes the empty list of children.
    if (r.byte() != 0)
        damaged(streamText("a %1 with child components").arg(c->className()));
    if (!r.atEnd())
        damaged(streamText("data after the end of the %1").arg(c->className()));

    if (!header.componentName.isEmpty())
        component.setObjectName(header.componentName);
    // Setters run in the order of the stream. A path that occurs twice is set twice, so its later
    // value remains. A property without a setter has had its value checked but is passed over.
    for (const auto &[p, value] : found) {
        if (p->set)
            p->set(component, value);
    }
}

} // namespace desktop
