// The component-stream writer and reader, through real components and a small probe
// that publishes the kinds the desktop's own controls do not.
#include "TestMain.h"
#include "desktop/BrevantDBGrid.h"
#include "desktop/ComponentStream.h"
#include "desktop/TransBtn.h"
#include "desktop/Wall.h"
#include "platform/Bitmap.h"
#include "platform/Component.h"
#include "platform/Localisation.h"

#include <QImage>
#include <QTest>

#include <cmath>
#include <limits>

using platform::CollectionValue;
using platform::Identifier;
using platform::ValueKind;

namespace {

// A component whose values live in dynamic properties of their own name.
class TProbe final : public QObject, public platform::Component
{
public:
    // The same name head() uses by default, so a stream made by hand matches a fresh probe.
    TProbe() { setObjectName(QStringLiteral("Probe1")); }
    QString className() const override { return QStringLiteral("TProbe"); }
    // Built on the first call and shared by all probes. The order of the entries matters: the
    // writer follows it, and the tests compare whole streams.
    const platform::PropertyTable &publishedProperties() const override
    {
        static const platform::PropertyTable table = [] {
            platform::PropertyTable t;
            // An empty stored default means there is no value to leave out, so Left appears in
            // every stream a probe writes.
            t.add(stored("Left", ValueKind::Integer, 0, {}));
            t.add(stored("Tag", ValueKind::Integer, 0, 0));
            t.add(stored("Caption", ValueKind::Text, QString(), QString()));
            t.add(stored("Align", ValueKind::Identifier, QStringLiteral("alNone"),
                         QStringLiteral("alNone")));
            t.add(stored("Active", ValueKind::Boolean, false, false));
            t.add(stored("Ratio", ValueKind::Float, 0.0, 0.0));
            t.add(stored("Style", ValueKind::Set, QStringList(), QStringList()));
            // The dot is simply part of the dynamic property's name here; no Lines object stands
            // behind it.
            t.add(stored("Lines.Strings", ValueKind::Strings, QStringList(), QStringList()));
            t.add(stored("Columns", ValueKind::Collection, QVariant::fromValue(CollectionValue()),
                         QVariant::fromValue(CollectionValue())));
            return t;
        }();
        return table;
    }

    // Reads through the published table, as the stream code does, so an unset property comes back
    // as its initial value rather than an invalid one.
    QVariant get(const char *path) const
    {
        return platform::readProperty(*this, QLatin1String(path));
    }
    // Goes through the published setter and does not check the value's type, which lets the tests
    // plant values the writer must refuse.
    void put(const char *path, const QVariant &v)
    {
        platform::writeProperty(*this, QLatin1String(path), v);
    }

private:
    static platform::Property stored(const char *path, ValueKind kind, const QVariant &initial,
                                     const QVariant &storedDefault)
    {
        // Copied into both functions below, because the table outlives this call.
        const QByteArray name(path);
        return {QLatin1String(path),
                kind,
                initial,
                storedDefault,
                [name, initial](const QObject &o) {
                    // A dynamic property that was never set reads as an invalid variant, and the
                    // initial value takes its place.
                    const QVariant v = o.property(name.constData());
                    return v.isValid() ? v : initial;
                },
                [name](QObject &o, const QVariant &v) { o.setProperty(name.constData(), v); }};
    }
};

// Stream pieces for streams made by hand.
QByteArray st(const QByteArray &text)
{
    // One length byte and then the text: Left becomes 04 and four letters. It holds for at most
    // 255 bytes; longer texts need the four-byte form the tests build with le32.
    return char(text.size()) + text;
}

// The signature, the class name and the object name. With the defaults this is TPF0, 06 TProbe, 06
// Probe1, 18 bytes in all.
QByteArray head(const QByteArray &className = "TProbe", const QByteArray &name = "Probe1")
{
    return "TPF0" + st(className) + st(name);
}

// Lowest byte first: 300 gives 2c 01 00 00.
QByteArray le32(quint32 n)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out.append(char((n >> (8 * i)) & 0xff));
    return out;
}

// The type byte for binary data, a four-byte count and the bytes: abc becomes 0a 03 00 00 00 and
// the three letters.
QByteArray binary(const QByteArray &payload)
{
    return '\x0a' + le32(quint32(payload.size())) + payload;
}

QByteArray smallBitmap(QColor color)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(color);
    // One corner differs from the rest, so a picture read back upside down or mirrored would not
    // compare equal.
    image.setPixelColor(2, 1, Qt::white);
    return platform::encodeWindowsBitmap(image);
}

// Every published value of `a` equals that of `b`.
void compareAll(const QObject &a, const QObject &b)
{
    // Walks the table of the first object, so both must be of the same class.
    for (const platform::Property &p : platform::asComponent(&a)->publishedProperties().all()) {
        QVERIFY2(platform::readProperty(a, p.path) == platform::readProperty(b, p.path),
                 qPrintable(p.path));
    }
}

// Three items that strain the format in different ways: a plain column, one with no properties,
// and one that mixes the remaining kinds. -40000 needs four bytes, the field name is not ASCII,
// the binary value starts with a zero byte, and the empty identifier stands for nil.
CollectionValue sampleColumns()
{
    return {
        {{"FieldName", QStringLiteral("Cli_code")},
         {"Title.Caption", QStringLiteral("Code")},
         {"Title.Font.Style", QStringList{"fsBold"}},
         {"Title.Font.Color", QVariant::fromValue(Identifier{"clNavy"})},
         {"Width", 64}},
        {},
        {{"FieldName", QString::fromUtf8("Cli_nom_\xc3\xa9")},
         {"Width", -40000},
         {"Expanded", true},
         {"Visible", false},
         {"Scale", 0.25},
         {"Data", QByteArray("\x00\x01\xff", 3)},
         {"DropDownRows", QVariant::fromValue(Identifier{})}},
    };
}

} // namespace

// Tests the format from both sides. Streams written from real objects are compared with bytes
// spelled out by hand, and bytes made by hand are read into objects. Round trips alone would miss
// a mistake that writer and reader share. The rest feeds in damaged streams, which must be refused
// without changing the object.
class TestComponentStream : public QObject
{
    Q_OBJECT
private slots:
    void knownBytes()
    {
        TProbe probe;
        probe.put("Left", 296);
        probe.put("Tag", 1);
        // 296 is 0x0128, so Left takes the two-byte form, 03 28 01, and Tag the one-byte form, 02
        // 01. Of the two zeros at the end, the first closes the properties and the second the list
        // of child components. Explicit lengths keep the zero bytes in the arrays.
        const QByteArray expected = QByteArray("TPF0") + "\x06TProbe" + "\x06Probe1" +
                                    QByteArray("\x04Left\x03\x28\x01", 8) +
                                    QByteArray("\x03Tag\x02\x01", 6) + QByteArray("\x00\x00", 2);
        QCOMPARE(desktop::writeComponentStream(probe), expected);
        QCOMPARE(desktop::componentNameInStream(expected), QStringLiteral("Probe1"));
        QCOMPARE(desktop::readStreamHeader(expected).className, QStringLiteral("TProbe"));
    }

    // The writer picks the smallest form that holds the value with its sign. 127 fits one byte,
    // but 128 takes two, 80 00, since a single 80 reads back as -128. The rows stand on both sides
    // of each such limit.
    void integerSizes_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("0") << qint64(0) << QByteArray("\x02\x00", 2);
        QTest::newRow("127") << qint64(127) << QByteArray("\x02\x7f");
        QTest::newRow("-128") << qint64(-128) << QByteArray("\x02\x80");
        QTest::newRow("128") << qint64(128) << QByteArray("\x03\x80\x00", 3);
        QTest::newRow("-129") << qint64(-129) << QByteArray("\x03\x7f\xff");
        QTest::newRow("32767") << qint64(32767) << QByteArray("\x03\xff\x7f");
        QTest::newRow("32768") << qint64(32768) << QByteArray("\x04\x00\x80\x00\x00", 5);
        QTest::newRow("-32769") << qint64(-32769) << QByteArray("\x04\xff\x7f\xff\xff");
        QTest::newRow("int32 max") << qint64(INT32_MAX) << QByteArray("\x04\xff\xff\xff\x7f");
        QTest::newRow("int32 min") << qint64(INT32_MIN) << QByteArray("\x04\x00\x00\x00\x80", 5);
    }
    void integerSizes()
    {
        QFETCH(qint64, value);
        QFETCH(QByteArray, bytes);
        TProbe probe;
        probe.put("Left", value);
        const QByteArray stream = desktop::writeComponentStream(probe);
        // Left has no stored default, so even 0 is written and each row can be compared as a whole
        // stream.
        QCOMPARE(stream, head() + st("Left") + bytes + QByteArray(2, '\0'));
        TProbe back;
        desktop::readComponentStream(stream, back);
        QCOMPARE(back.get("Left").toLongLong(), value);
    }

    // What the format cannot hold is refused when writing, not cut.
    void unwritableValues_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QVariant>("value");
        // 2147483648, one more than the largest signed 32-bit integer. The next row is one less
        // than the smallest.
        QTest::newRow("integer over 32 bits") << QByteArray("Left") << QVariant(qint64(1) << 31);
        QTest::newRow("integer under 32 bits")
            << QByteArray("Left") << QVariant(-(qint64(1) << 31) - 1);
        QTest::newRow("integer that is text")
            << QByteArray("Left") << QVariant(QStringLiteral("x"));
        // An identifier's length has a single byte, and there is no longer form to fall back on as
        // there is for texts.
        QTest::newRow("identifier of 256 bytes")
            << QByteArray("Align") << QVariant(QString(256, u'a'));
        // A set ends at a name of length zero, so an empty element would cut off the ones after
        // it.
        QTest::newRow("empty set element") << QByteArray("Style") << QVariant(QStringList{"a", ""});
        QTest::newRow("collection of the wrong type") << QByteArray("Columns") << QVariant(5);
        // An item has no property table to name its kinds. The writer goes by the type of the
        // value, and a colour object matches none.
        QTest::newRow("collection item of no known type")
            << QByteArray("Columns")
            << QVariant::fromValue(CollectionValue{{{"Color", QVariant(QColor(Qt::red))}}});
    }
    void unwritableValues()
    {
        QFETCH(QByteArray, path);
        QFETCH(QVariant, value);
        TProbe probe;
        probe.put(path.constData(), value);
        QVERIFY_THROWS_EXCEPTION(platform::Error, desktop::writeComponentStream(probe));
    }

    void unwritableName()
    {
        TProbe probe;
        // The object name in the header also has just one length byte.
        probe.setObjectName(QString(256, u'n'));
        QVERIFY_THROWS_EXCEPTION(platform::Error, desktop::writeComponentStream(probe));
        TTransparentButton button;
        // 4294967295 fits the unsigned property but not the signed 32-bit integer of the stream.
        button.setBorderWidth(0xffffffffu);
        QVERIFY_THROWS_EXCEPTION(platform::Error, desktop::writeComponentStream(button));
    }

    // Type 6 has a one-byte length and type 12 a four-byte one. The choice goes by encoded bytes,
    // not characters or UTF-8 size: 255 accented letters are 255 bytes in cp1252 and stay in the
    // short form, though UTF-8 would need 510.
    void texts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes"); // as the stream holds them
        QTest::addColumn<char>("type");
        QTest::newRow("empty") << QString() << QByteArray() << char(6);
        QTest::newRow("255 bytes") << QString(255, u'x') << QByteArray(255, 'x') << char(6);
        QTest::newRow("256 bytes") << QString(256, u'x') << QByteArray(256, 'x') << char(12);
        // One byte per accented letter.
        QTest::newRow("French") << QString::fromUtf8("Balance de v\xc3\xa9rification")
                                << QByteArray("Balance de v\xe9rification") << char(6);
        QTest::newRow("255 accented")
            << QString(255, QChar(0xe9)) << QByteArray(255, '\xe9') << char(6);
        QTest::newRow("256 accented")
            << QString(256, QChar(0xe9)) << QByteArray(256, '\xe9') << char(12);
        QTest::newRow("cp1252 specials")
            << QString::fromUtf8("\xe2\x82\xac \xc5\x93uvre \xe2\x80\x99\xc5\xb8")
            << QByteArray("\x80 \x9cuvre \x92\x9f") << char(6);
        // A character cp1252 lacks makes the whole text UTF-8.
        QTest::newRow("outside cp1252") << QString::fromUtf8("caf\xc3\xa9 \xe6\x97\xa5")
                                        << QByteArray("caf\xc3\xa9 \xe6\x97\xa5") << char(6);
        // U+0080 has no byte in cp1252, where 80 is the euro sign, so the text goes out as UTF-8.
        QTest::newRow("C1 control without a byte")
            << QString::fromUtf8("a\xc2\x80") << QByteArray("a\xc2\x80") << char(6);
        // Its cp1252 bytes would read back as UTF-8 "e-acute".
        QTest::newRow("cp1252 that looks like UTF-8")
            << QString::fromUtf8("\xc3\x83\xc2\xa9") << QByteArray("\xc3\x83\xc2\xa9") << char(6);
        QTest::newRow("long") << QString(70000, u'y') << QByteArray(70000, 'y') << char(12);
    }
    void texts()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(char, type);
        TProbe probe;
        // The same text also serves as the object name, cut to 40 characters so that its length
        // fits the single byte.
        probe.setObjectName(text.left(40));
        probe.put("Caption", text);
        probe.put("Lines.Strings", QStringList{text, QStringLiteral("second")});
        const QByteArray stream = desktop::writeComponentStream(probe);
        const QByteArray value =
            type == 6 ? char(6) + st(bytes) : char(12) + le32(bytes.size()) + bytes;
        // An empty caption is the stored default and is not in the stream at all.
        if (!text.isEmpty())
            QVERIFY(stream.contains(st("Caption") + value));
        // A list is 01, its items each with a type byte, and a closing 00. An empty first text is
        // 06 00, which the type byte keeps apart from the end.
        QVERIFY(
            stream.contains(st("Lines.Strings") + '\x01' + value + '\x06' + st("second") + '\0'));
        QCOMPARE(desktop::componentNameInStream(stream), text.left(40));
        TProbe back;
        back.put("Caption", QStringLiteral("before"));
        desktop::readComponentStream(stream, back);
        // An empty caption is the default, left out, so the old one stays.
        QCOMPARE(back.get("Caption").toString(), text.isEmpty() ? QStringLiteral("before") : text);
        QCOMPARE(back.get("Lines.Strings").toStringList(), (QStringList{text, "second"}));
    }

    // Texts written by another program in cp1252 and rows saved before in UTF-8 both read.
    void textsRead_data()
    {
        // The rule is one decision for the whole text: valid UTF-8 is read as UTF-8, anything else
        // as cp1252, one character per byte.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("ASCII") << QByteArray("Trial balance") << QStringLiteral("Trial balance");
        QTest::newRow("cp1252") << QByteArray("Balance de v\xe9rification")
                                << QString::fromUtf8("Balance de v\xc3\xa9rification");
        QTest::newRow("UTF-8 of an older row")
            << QByteArray("Balance de v\xc3\xa9rification")
            << QString::fromUtf8("Balance de v\xc3\xa9rification");
        QTest::newRow("UTF-8 byte order mark kept")
            << QByteArray("\xef\xbb\xbfx") << QStringLiteral("\ufeffx");
        QTest::newRow("cp1252 specials")
            << QByteArray("\x80\x8c\x9f") << QString::fromUtf8("\xe2\x82\xac\xc5\x92\xc5\xb8");
        // cp1252 assigns nothing to these five bytes. Each becomes the control character of the
        // same number, so no byte is lost.
        QTest::newRow("undefined bytes") << QByteArray("\x81\x8d\x8f\x90\x9d")
                                         << QStringLiteral("\u0081\u008d\u008f\u0090\u009d");
        // Not valid UTF-8 as a whole, so every byte is one cp1252 character.
        QTest::newRow("UTF-8 then cp1252")
            << QByteArray("\xc3\xa9\xe9") << QString::fromUtf8("\xc3\x83\xc2\xa9\xc3\xa9");
        // C0 AF is a two-byte spelling of the slash, which UTF-8 forbids, so both bytes are read
        // as cp1252 letters.
        QTest::newRow("overlong") << QByteArray("\xc0\xaf")
                                  << QString::fromUtf8("\xc3\x80\xc2\xaf");
        // These bytes would encode half of a surrogate pair, which is not valid UTF-8. The last of
        // them, 80, turns into the euro sign.
        QTest::newRow("surrogate")
            << QByteArray("\xed\xa0\x80") << QString::fromUtf8("\xc3\xad\xc2\xa0\xe2\x82\xac");
        QTest::newRow("cut sequence") << QByteArray("ab\xc3") << QString::fromUtf8("ab\xc3\x83");
    }
    void textsRead()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(desktop::decodeStreamText(bytes), text);
        TTransparentButton button;
        // The same bytes stand as the object's name and as its caption, since both must be decoded
        // by the same rule.
        desktop::readComponentStream(head("TTransparentButton", bytes) + st("Caption") + '\x06' +
                                         st(bytes) + QByteArray(2, '\0'),
                                     button);
        QCOMPARE(button.Caption(), text);
        QCOMPARE(button.objectName(), text);
    }

    void floats_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("one") << 1.0;
        QTest::newRow("minus two") << -2.0;
        QTest::newRow("pi") << 3.141592653589793;
        QTest::newRow("large") << 1.7976931348623157e308;
        QTest::newRow("smallest normal") << 2.2250738585072014e-308;
        // Below double's normal range but well within that of the 80-bit format, so writing has to
        // normalise it and reading has to undo that.
        QTest::newRow("denormal") << 4.9406564584124654e-324;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity();
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
    }
    void floats()
    {
        QFETCH(double, value);
        TProbe probe;
        probe.put("Ratio", value);
        TProbe back;
        desktop::readComponentStream(desktop::writeComponentStream(probe), back);
        const double read = back.get("Ratio").toDouble();
        // NaN is not equal to itself, so it gets a check of its own.
        if (std::isnan(value)) {
            QVERIFY(std::isnan(read));
        } else {
            QCOMPARE(read, value);
            QCOMPARE(std::signbit(read), std::signbit(value));
        }
    }

    // The 80-bit layout itself: little-endian 64-bit mantissa with its integer bit, then
    // sign and exponent biased by 16383.
    void floatBytes_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("1") << 1.0 << QByteArray("\0\0\0\0\0\0\0\x80\xff\x3f", 10);
        // -2 is -1 x 2^1: the exponent is 16383 + 1 = 0x4000, the sign bit makes it 0xc000, and
        // the low byte comes first.
        QTest::newRow("-2") << -2.0 << QByteArray("\0\0\0\0\0\0\0\x80\x00\xc0", 10);
        // 0.75 is 1.5 x 2^-1: the mantissa starts with the bits 11, which gives c0, and the
        // exponent is 16383 - 1 = 0x3ffe.
        QTest::newRow("0.75") << 0.75 << QByteArray("\0\0\0\0\0\0\0\xc0\xfe\x3f", 10);
        QTest::newRow("0") << 0.0 << QByteArray(10, '\0');
    }
    void floatBytes()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, bytes);
        TProbe probe;
        probe.put("Left", 1);
        probe.put("Ratio", value);
        const QByteArray stream = desktop::writeComponentStream(probe);
        // Zero is the stored default of Ratio and is left out of the stream, so for that row just
        // the reading is checked.
        if (value != 0.0)
            QCOMPARE(stream, head() + st("Left") + "\x02\x01" + st("Ratio") + '\x05' + bytes +
                                 QByteArray(2, '\0'));
        TProbe back;
        desktop::readComponentStream(head() + st("Ratio") + '\x05' + bytes + QByteArray(2, '\0'),
                                     back);
        QCOMPARE(back.get("Ratio").toDouble(), value);
    }

    // Extra precision an 80-bit value may carry rounds to the nearest double; an
    // exponent beyond double's range reads as infinity or zero.
    void floatsBeyondDouble_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<double>("value");
        QTest::newRow("1 + 2^-63") << QByteArray("\x01\0\0\0\0\0\0\x80\xff\x3f", 10) << 1.0;
        // 16000 + 16383 = 32383 = 0x7e7f, a valid exponent here but far above double's largest,
        // 1023.
        QTest::newRow("2^16000") << QByteArray("\0\0\0\0\0\0\0\x80\x7f\x7e", 10)
                                 << std::numeric_limits<double>::infinity();
        // -16000 + 16383 = 383 = 0x017f. The next row has the sign bit set as well, which makes it
        // 0x817f.
        QTest::newRow("2^-16000") << QByteArray("\0\0\0\0\0\0\0\x80\x7f\x01", 10) << 0.0;
        QTest::newRow("-2^-16000") << QByteArray("\0\0\0\0\0\0\0\x80\x7f\x81", 10) << -0.0;
        QTest::newRow("80-bit denormal") << QByteArray("\x01\0\0\0\0\0\0\0\0\0", 10) << 0.0;
    }
    void floatsBeyondDouble()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(double, value);
        TProbe back;
        desktop::readComponentStream(head() + st("Ratio") + '\x05' + bytes + QByteArray(2, '\0'),
                                     back);
        QCOMPARE(back.get("Ratio").toDouble(), value);
    }

    void probeRoundTrip()
    {
        TProbe probe;
        probe.put("Left", -5);
        probe.put("Tag", 1);
        probe.put("Caption", QString::fromUtf8("Choses \xc3\xa0 faire"));
        probe.put("Align", QStringLiteral("alClient"));
        probe.put("Active", true);
        probe.put("Ratio", 2.5);
        probe.put("Style", QStringList{"fsBold", "fsItalic"});
        // The empty line in the middle must survive and not be taken for the end of the list.
        probe.put("Lines.Strings", QStringList{"one", "", "three"});
        probe.put("Columns", QVariant::fromValue(sampleColumns()));
        const QByteArray stream = desktop::writeComponentStream(probe);
        // An identifier has the type byte 07 and a short name. A set, next, is 0b and its names,
        // closed by an empty one.
        QVERIFY(stream.contains(st("Align") + '\x07' + st("alClient")));
        QVERIFY(stream.contains(st("Style") + '\x0b' + st("fsBold") + st("fsItalic") + '\0'));
        TProbe back;
        desktop::readComponentStream(stream, back);
        compareAll(probe, back);
        QCOMPARE(back.get("Columns").value<CollectionValue>(), sampleColumns());
        // Reading the same stream again changes nothing.
        desktop::readComponentStream(stream, back);
        // Had the reader added to the lines and columns instead of replacing them, they would now
        // be there twice.
        compareAll(probe, back);
    }

    // A collection item is a list of properties; an empty identifier is nil.
    void collectionBytes()
    {
        TProbe probe;
        probe.put("Left", 0);
        probe.put("Columns",
                  QVariant::fromValue(CollectionValue{
                      {{"Width", 64}, {"PopupMenu", QVariant::fromValue(Identifier{})}}, {}}));
        // 0e opens the collection. Each item is 01, its properties and 00, so the second, empty
        // item is just 01 00. One more 00 closes the collection, and the usual two end the stream.
        // Width 64 is 02 40, and nil is the single byte 0d.
        QCOMPARE(desktop::writeComponentStream(probe),
                 head() + st("Left") + QByteArray("\x02\x00", 2) + st("Columns") + '\x0e' + '\x01' +
                     st("Width") + "\x02\x40" + st("PopupMenu") + '\x0d' + '\0' + '\x01' + '\0' +
                     '\0' + QByteArray(2, '\0'));
    }

    void buttonRoundTrip()
    {
        TTransparentButton button;
        button.setObjectName(QStringLiteral("ar01S"));
        button.setGeometry(296, 40, 65, 70);
        button.setTag(1);
        button.setCaption(QString::fromUtf8("Clients \xc3\xa9t\xc3\xa9"));
        QVERIFY(button.setGlyphData(smallBitmap(QColor(0, 0, 128))));
        button.setFrameStyle(TFrameStyle::fsNone);
        button.setTextAlign(TTextAlign::ttaLeft);
        button.setWordWrap(false);
        button.setMovable(false);
        button.setShowPressed(true);
        // Over 127, so it needs the two-byte integer form.
        button.setBorderWidth(300);
        QFont font = button.font();
        font.setBold(true);
        font.setItalic(true);
        button.setFont(font);
        const QByteArray stream = desktop::writeComponentStream(button);
        QVERIFY(stream.startsWith(head("TTransparentButton", "ar01S")));
        const QByteArray glyph = smallBitmap(QColor(0, 0, 128));
        // The picture is counted twice: the outer count belongs to the binary value and is 4
        // larger than the inner one, which stands in front of the bitmap file.
        QVERIFY(stream.contains(st("Glyph.Data") + binary(le32(glyph.size()) + glyph)));
        QVERIFY(stream.contains(st("Font.Style") + '\x0b' + st("fsBold") + st("fsItalic") + '\0'));

        QCOMPARE(desktop::componentNameInStream(stream), QStringLiteral("ar01S"));
        TTransparentButton back;
        desktop::readComponentStream(stream, back);
        QCOMPARE(back.objectName(), QStringLiteral("ar01S"));
        QCOMPARE(back.geometry(), QRect(296, 40, 65, 70));
        QCOMPARE(back.Glyph(), button.Glyph());
        compareAll(button, back);
    }

    // What the writer reads at every check of the desktop for changes is kept between
    // writes; each change must still show in the next stream.
    void aSecondStreamFollowsEveryChange()
    {
        TTransparentButton button;
        button.setObjectName(QStringLiteral("gl001S"));
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(Qt::red);
        QImage blue = red;
        blue.fill(Qt::blue);
        button.setGlyph(red);
        const QByteArray first = desktop::writeComponentStream(button);
        // With nothing changed the bytes must be identical, or an untouched desktop would look
        // changed.
        QCOMPARE(desktop::writeComponentStream(button), first);
        button.setGlyph(blue);
        const QByteArray glyph = platform::encodeWindowsBitmap(button.Glyph());
        const QByteArray second = desktop::writeComponentStream(button);
        // The expected bytes are encoded afresh from the button's picture, so a kept copy of the
        // red one would be noticed.
        QVERIFY(second.contains(st("Glyph.Data") + binary(le32(glyph.size()) + glyph)));
        QVERIFY(second != first);

        TBrevantDBGrid grid;
        grid.setObjectName(QStringLiteral("DBGrid1"));
        TColumn code;
        code.FieldName = QStringLiteral("Cli_code");
        TColumn name;
        name.FieldName = QStringLiteral("Cli_name");
        grid.setColumns({code, name});
        const QByteArray before = desktop::writeComponentStream(grid);
        // Reads a stream into a new grid, so the columns compared can have come from nowhere but
        // the stream.
        const auto columns = [](const QByteArray &stream) {
            TBrevantDBGrid back;
            desktop::readComponentStream(stream, back);
            return back.Columns();
        };
        QCOMPARE(columns(before), grid.Columns());
        grid.setColumnWidth(0, 99);
        // Each way of changing the columns is followed by its own write, because any one of them
        // could leave an old kept value in use. value() returns an empty column if none was read,
        // and the check fails without a crash.
        QCOMPARE(columns(desktop::writeComponentStream(grid)).value(0).Width, 99);
        grid.setColumnCaption(1, QStringLiteral("Nom"));
        QCOMPARE(columns(desktop::writeComponentStream(grid)).value(1).TitleCaption,
                 QStringLiteral("Nom"));
        grid.moveColumn(1, 0);
        QCOMPARE(columns(desktop::writeComponentStream(grid)), grid.Columns());
        grid.setColumns({code});
        // Fewer columns than before: the name column must be gone from the stream.
        QCOMPARE(columns(desktop::writeComponentStream(grid)), QList<TColumn>{code});
    }

    void wallpaperRoundTrip()
    {
        TWallpaper wall;
        const QByteArray picture = smallBitmap(QColor(200, 10, 10));
        QVERIFY(wall.setWallpaperData(picture));
        wall.setProperty("Color", QStringLiteral("clNavy"));
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(14);
        wall.setFont(font);
        const QByteArray stream = desktop::writeComponentStream(wall);
        // Unlike a glyph, a wallpaper has the picture's class name in front of the count.
        QVERIFY(stream.contains(st("Wallpaper.Data") +
                                binary(st("TBitmap") + le32(picture.size()) + picture)));
        TWallpaper back;
        // A wallpaper names itself when it is created. Clearing that shows that the name checked
        // below came from the stream.
        back.setObjectName(QString());
        desktop::readComponentStream(stream, back);
        QCOMPARE(back.objectName(), QStringLiteral("Wallpaper1"));
        QCOMPARE(back.Wallpaper(), wall.Wallpaper());
        compareAll(wall, back);

        // A picture stored as none clears the one there was.
        desktop::readComponentStream(head("TWallpaper", "Wallpaper1") + st("Wallpaper.Data") +
                                         binary(QByteArray(1, '\0')) + QByteArray(2, '\0'),
                                     back);
        // The payload was a single zero byte, a class name of length zero, which means no picture.
        QVERIFY(back.Wallpaper().isNull());
    }

    // A button restored into a new one keeps values that are the stored default but not
    // what a new button starts with.
    void storedDefaultsThatAreNotInitial_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("FrameStyle") << "FrameStyle" << QVariant(QStringLiteral("fsExplorer"));
        QTest::newRow("TextAlign") << "TextAlign" << QVariant(QStringLiteral("ttaCenter"));
        QTest::newRow("ShowPressed") << "ShowPressed" << QVariant(true);
        QTest::newRow("WordWrap") << "WordWrap" << QVariant(false);
        QTest::newRow("Movable") << "Movable" << QVariant(false);
    }
    void storedDefaultsThatAreNotInitial()
    {
        QFETCH(QString, path);
        QFETCH(QVariant, value);
        TTransparentButton button;
        // Checks the result, because a path or value that was refused would leave the button as it
        // was and make the test meaningless.
        QVERIFY(platform::writeProperty(button, path, value));
        const QByteArray stream = desktop::writeComponentStream(button);
        // If such a value were left out, the new button would keep its own start value. A new
        // button has fsRegular, for example, so a missing FrameStyle would turn fsExplorer into
        // fsRegular.
        QVERIFY(stream.contains(st(path.toLatin1())));
        TTransparentButton back;
        desktop::readComponentStream(stream, back);
        QCOMPARE(platform::readProperty(back, path), value);
    }

    // Values at their stored default are left out; what has no default is always written.
    void defaultsSkipped()
    {
        TProbe probe;
        // Nothing but Left, as 02 00, and the two closing zeros.
        QCOMPARE(desktop::writeComponentStream(probe),
                 head() + st("Left") + QByteArray("\x02\x00\x00\x00", 4));
        probe.put("Tag", 1);
        probe.put("Caption", QStringLiteral("x"));
        // Back to the default after a change: the writer looks at the value now, not at whether it
        // was ever set.
        probe.put("Tag", 0);
        probe.put("Caption", QString());
        probe.put("Align", QStringLiteral("alNone"));
        probe.put("Style", QStringList());
        QCOMPARE(desktop::writeComponentStream(probe),
                 head() + st("Left") + QByteArray("\x02\x00\x00\x00", 4));

        // A fresh button writes only what its stored defaults do not cover, in table order.
        TTransparentButton button;
        const QByteArray stream = desktop::writeComponentStream(button);
        QVERIFY(!stream.contains(st("Glyph.Data")));
        QVERIFY(!stream.contains(st("Caption")));
        QVERIFY(!stream.contains(st("Tag")));
        // fsRegular and ttaBottom are what a new button starts with but not their stored defaults,
        // so both must be there.
        const qsizetype frame = stream.indexOf(st("FrameStyle") + '\x07' + st("fsRegular"));
        const qsizetype align = stream.indexOf(st("TextAlign") + '\x07' + st("ttaBottom"));
        QVERIFY(frame > 0);
        QVERIFY(align > frame);
    }

    // The reader sets what the stream holds, nothing else, and skips unknown paths.
    void readsOnlyWhatIsThere()
    {
        TProbe probe;
        probe.setObjectName(QStringLiteral("Keep"));
        probe.put("Caption", QStringLiteral("kept"));
        probe.put("Tag", 1);
        // The class name in small letters is accepted. The unknown paths hold an integer, binary
        // data and a collection; each must be skipped at its exact length, or the reader would
        // take part of a value for the next name.
        const QByteArray stream = head("tprobe", "") + st("Bogus") + "\x02\x07" + st("Left") +
                                  "\x03\x28\x01" + st("Bogus.Data") + binary("abc") + st("Other") +
                                  '\x0e' + '\x01' + st("A") + "\x02\x01" + '\0' + '\0' +
                                  QByteArray(2, '\0');
        desktop::readComponentStream(stream, probe);
        QCOMPARE(probe.get("Left").toInt(), 296);
        QCOMPARE(probe.get("Caption").toString(), QStringLiteral("kept"));
        QCOMPARE(probe.get("Tag").toInt(), 1);
        QCOMPARE(probe.objectName(), QStringLiteral("Keep")); // an empty name keeps the old
        // The path was skipped, not kept on the object as a new dynamic property.
        QCOMPARE(probe.dynamicPropertyNames().contains("Bogus"), false);
    }

    // Refused streams raise StreamError and set nothing, not even the properties before
    // the fault.
    void refused_data()
    {
        QTest::addColumn<QByteArray>("stream");
        // A valid property ahead of most of the faults. The probe starts with Left at 1, so a 5
        // afterwards would show that the reader set values before it had checked the whole stream.
        const QByteArray left = st("Left") + "\x02\x05";
        const QByteArray end = QByteArray(2, '\0');
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("wrong signature") << "TPF1" + st("TProbe") + st("") + end;
        QTest::newRow("other class") << head("TTransparentButton") + left + end;
        QTest::newRow("unknown value type") << head() + left + st("Tag") + '\x0f' + end;
        QTest::newRow("integer as text") << head() + left + st("Tag") + '\x06' + st("1") + end;
        QTest::newRow("text as integer") << head() + left + st("Caption") + "\x02\x01" + end;
        QTest::newRow("identifier as text")
            << head() + left + st("Align") + '\x06' + st("alTop") + end;
        QTest::newRow("boolean as integer") << head() + left + st("Active") + "\x02\x01" + end;
        QTest::newRow("float as text") << head() + left + st("Ratio") + '\x06' + st("1") + end;
        QTest::newRow("set as list") << head() + left + st("Style") + '\x01' + '\0' + end;
        QTest::newRow("strings holding an integer")
            << head() + left + st("Lines.Strings") + '\x01' + "\x02\x01" + '\0' + end;
        QTest::newRow("list in a list")
            << head() + left + st("Lines.Strings") + '\x01' + '\x01' + '\0' + '\0' + end;
        QTest::newRow("collection as set") << head() + left + st("Columns") + '\x0b' + '\0' + end;
        QTest::newRow("collection item not a list")
            << head() + left + st("Columns") + '\x0e' + "\x02\x01" + '\0' + end;
        QTest::newRow("collection in an item") << head() + left + st("Columns") + '\x0e' + '\x01' +
                                                      st("Sub") + '\x0e' + '\0' + '\0' + '\0' + end;
        // A zero where the type byte belongs.
        QTest::newRow("value missing") << head() + left + st("Tag") + '\0' + end;
        // Read as a signed number, four ff bytes are -1.
        QTest::newRow("negative length")
            << head() + left + st("Caption") + '\x0c' + le32(0xffffffffu) + end;
        // A positive length of about 2 billion with a few bytes behind it: it has to be compared
        // with what is left of the stream.
        QTest::newRow("length beyond the end")
            << head() + left + st("Caption") + '\x0c' + le32(0x7fffffffu) + "abc" + end;
        // The first zero ends the properties, and a second component follows where the list of
        // children should close.
        QTest::newRow("a child component") << head() + left + '\0' + head() + end;
        QTest::newRow("data after the end") << head() + left + end + 'x';
    }
    void refusalSpeaksTheLanguage()
    {
        TProbe probe;
        auto &l10n = platform::Localisation::instance();
        QVERIFY(l10n.setCurrent(platform::Localisation::French));
        QString message;
        try {
            desktop::readComponentStream(head() + st("Caption") + '\x0c' + le32(0xffffffffu),
                                         probe);
        } catch (const desktop::StreamError &e) {
            message = e.message();
        }
        // Put back before the comparison, because a failed check leaves the test at once and would
        // leave French on for the tests after it.
        l10n.setCurrent(platform::Localisation::English);
        QCOMPARE(message, QStringLiteral("Flux de composant endommag\u00e9 : une longueur est "
                                         "n\u00e9gative."));
    }
    void refused()
    {
        QFETCH(QByteArray, stream);
        TProbe probe;
        probe.put("Left", 1);
        // Demands StreamError itself, not just any error, so a caller can tell a damaged stream
        // from other trouble.
        QVERIFY_THROWS_EXCEPTION(desktop::StreamError, desktop::readComponentStream(stream, probe));
        QCOMPARE(probe.get("Left").toInt(), 1);
        QCOMPARE(probe.objectName(), QStringLiteral("Probe1"));
    }

    void refusedPictures_data()
    {
        QTest::addColumn<QByteArray>("stream");
        const QByteArray bmp = smallBitmap(Qt::red);
        const QByteArray button = head("TTransparentButton", "B");
        const QByteArray wall = head("TWallpaper", "W");
        const QByteArray end = QByteArray(2, '\0');
        // The property's name without its ending is a fault here, not an unknown path to be
        // skipped.
        QTest::newRow("glyph without .Data")
            << button + st("Glyph") + binary(le32(bmp.size()) + bmp) + end;
        // The inner count must agree exactly with the bytes that follow: one too many is refused,
        // and so is one too few in the next row.
        QTest::newRow("glyph count too large")
            << button + st("Glyph.Data") + binary(le32(bmp.size() + 1) + bmp) + end;
        QTest::newRow("glyph count too small")
            << button + st("Glyph.Data") + binary(le32(bmp.size() - 1) + bmp) + end;
        // Two bytes, where the count alone takes four.
        QTest::newRow("glyph without count") << button + st("Glyph.Data") + binary("BM") + end;
        QTest::newRow("glyph as text") << button + st("Glyph.Data") + '\x06' + st("BM") + end;
        QTest::newRow("picture of another class")
            << wall + st("Wallpaper.Data") + binary(st("TIcon") + le32(bmp.size()) + bmp) + end;
        // The length promises seven letters and four follow.
        QTest::newRow("picture class cut short")
            << wall + st("Wallpaper.Data") + binary("\x07TBit") + end;
        QTest::newRow("picture without count")
            << wall + st("Wallpaper.Data") + binary(st("TBitmap")) + end;
        // A zero length says there is no picture, so nothing may come after it.
        QTest::newRow("empty picture with data")
            << wall + st("Wallpaper.Data") + binary(QByteArray("\0x", 2)) + end;
        QTest::newRow("empty payload") << wall + st("Wallpaper.Data") + binary("") + end;
    }
    void refusedPictures()
    {
        QFETCH(QByteArray, stream);
        TTransparentButton button;
        TWallpaper wall;
        // The target must be of the class the stream names; otherwise the stream would be refused
        // for its class and the fault in the picture never reached.
        QObject &target = stream.contains("TWallpaper") ? static_cast<QObject &>(wall) : button;
        const QString name = target.objectName();
        QVERIFY_THROWS_EXCEPTION(desktop::StreamError,
                                 desktop::readComponentStream(stream, target));
        // The streams name their objects B and W, so the old name shows that the header was not
        // applied either.
        QCOMPARE(target.objectName(), name);
    }

    // A well-formed bitmap count around a file that is no bitmap: the setter's refusal.
    void unreadableGlyph()
    {
        TTransparentButton button;
        // The count of 4 matches the four bytes, so nothing is wrong with the stream's own
        // structure.
        const QByteArray stream = head("TTransparentButton", "B") + st("Glyph.Data") +
                                  binary(le32(4) + "junk") + QByteArray(2, '\0');
        QVERIFY_THROWS_EXCEPTION(platform::Error, desktop::readComponentStream(stream, button));
        QVERIFY(button.Glyph().isNull());
    }

    // Every cut of a valid stream is refused cleanly, and the header reader refuses the
    // cuts that end inside the header.
    void everyPrefixRefused()
    {
        TTransparentButton button;
        button.setObjectName(QStringLiteral("ClientBtn"));
        // Long enough for the four-byte length form, so cuts inside that length are tried too.
        button.setCaption(QString(300, u'c'));
        QVERIFY(button.setGlyphData(smallBitmap(Qt::blue)));
        TProbe probe;
        probe.put("Ratio", 0.5);
        probe.put("Style", QStringList{"a"});
        probe.put("Lines.Strings", QStringList{"x", "y"});
        probe.put("Columns", QVariant::fromValue(sampleColumns()));
        TWallpaper wall;
        QVERIFY(wall.setWallpaperData(smallBitmap(Qt::green)));

        for (QObject *c : {static_cast<QObject *>(&button), static_cast<QObject *>(&probe),
                           static_cast<QObject *>(&wall)}) {
            const QByteArray stream = desktop::writeComponentStream(*c);
            // The signature, a length byte, the class name, a length byte and the object name. For
            // the probe that is 4 + 1 + 6 + 1 + 6 = 18. stream[4] is the class name's length, made
            // unsigned so that it could not turn negative.
            const qsizetype headSize =
                4 + 1 + uchar(stream[4]) + 1 + c->objectName().toUtf8().size();
            for (qsizetype n = 0; n < stream.size(); ++n) {
                const QByteArray cut = stream.left(n);
                // Reads into the very object the stream was written from. A refusal changes
                // nothing, so its name still serves for the comparison below.
                QVERIFY_THROWS_EXCEPTION(desktop::StreamError,
                                         desktop::readComponentStream(cut, *c));
                // A cut of headSize bytes or more holds the whole header, and the name must be
                // readable although the rest is damaged.
                if (n < headSize)
                    QVERIFY_THROWS_EXCEPTION(desktop::StreamError,
                                             desktop::componentNameInStream(cut));
                else
                    QCOMPARE(desktop::componentNameInStream(cut), c->objectName());
            }
            // The complete stream is accepted, so the refusals above were due to the cuts.
            desktop::readComponentStream(stream, *c);
        }
    }
};

TESS_TEST_MAIN(TestComponentStream)
#include "tst_componentstream.moc"
