/*
 * Tests the decoding, encoding, loading and scaling of Windows bitmaps. Most inputs come from Bmp,
 * whose fields a test sets before bytes() lays them out as a file image; the decoder gets that
 * image from memory, while the loading tests first write content to a temporary folder. Functions
 * ending in _data fill a table, and Qt Test runs the function of the same name once per row. The
 * refusal rows start from a file that is first shown to decode, so that a null picture can be put
 * down to the change made to it.
 */
#include "TestMain.h"
#include "platform/Bitmap.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Bytes this process has read through read calls so far.
static qint64 bytesRead()
{
    // The kernel's rchar counter covers the whole process, whichever thread reads, so the
    // difference of two calls also includes work done in a std::async thread. The reads of this
    // file itself count too. The result is 0 when the file or the line is not there.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return 0;
}

// Builds Windows bitmap files field by field, so a test can make any header lie.
struct Bmp
{
    // The defaults describe a 2 x 2 picture of 24 bits without compression. A row takes 6 bytes
    // and is padded to a multiple of 4, so such a file needs 16 bytes of pixels, which the caller
    // supplies with the padding.
    quint32 infoSize = 40;
    qint32 width = 2;
    qint32 height = 2;
    quint16 planes = 1;
    quint16 bits = 24;
    quint32 compression = 0;
    quint32 colorsUsed = 0;
    QList<QRgb> palette;
    QList<quint32> masks; // after a 40-byte header, or inside a longer one
    QByteArray pixels;
    qint64 offsetShift = 0; // added to the true pixel offset

    // Writes the fields as they are, without checking that they agree. The order is the 14-byte
    // file header, the info header, the masks or palette, then the pixels.
    QByteArray bytes() const
    {
        // The header really has infoSize bytes, zeroed, so an unknown size such as 64 still gives
        // a file whose parts line up. infoSize has to be at least 12, and at least 36 when it is
        // not 12, for the writes below to stay inside the array.
        QByteArray info(infoSize, '\0');
        auto *h = reinterpret_cast<uchar *>(info.data());
        qToLittleEndian<quint32>(infoSize, h);
        // The 12-byte core header holds its sides in 16 bits and has no place for compression or a
        // colour count, so those fields of Bmp are dropped here.
        if (infoSize == 12) {
            qToLittleEndian<quint16>(quint16(width), h + 4);
            qToLittleEndian<quint16>(quint16(height), h + 6);
            qToLittleEndian<quint16>(planes, h + 8);
            qToLittleEndian<quint16>(bits, h + 10);
        } else {
            qToLittleEndian<qint32>(width, h + 4);
            qToLittleEndian<qint32>(height, h + 8);
            qToLittleEndian<quint16>(planes, h + 12);
            qToLittleEndian<quint16>(bits, h + 14);
            qToLittleEndian<quint32>(compression, h + 16);
            qToLittleEndian<quint32>(quint32(pixels.size()), h + 20);
            qToLittleEndian<quint32>(colorsUsed, h + 32);
            // Only headers of 52 bytes or more hold masks, from offset 40 on. The last condition
            // stops at the header's end: with 52 bytes, i = 2 ends at 52 and still fits, i = 3
            // does not.
            for (int i = 0; infoSize >= 52 && i < masks.size() && 40 + 4 * i + 4 <= int(infoSize);
                 ++i)
                qToLittleEndian<quint32>(masks[i], h + 40 + 4 * i);
        }
        QByteArray extra;
        if (infoSize == 40)
            for (quint32 m : masks) {
                uchar b[4];
                qToLittleEndian<quint32>(m, b);
                extra.append(reinterpret_cast<const char *>(b), 4);
            }
        // Palette entries are stored blue, green, red. A fourth, unused byte follows except after
        // a core header, so three colours take 12 bytes or 9.
        for (QRgb c : palette) {
            extra.append(char(qBlue(c))).append(char(qGreen(c))).append(char(qRed(c)));
            if (infoSize != 12)
                extra.append('\0');
        }
        QByteArray file(14, '\0');
        auto *f = reinterpret_cast<uchar *>(file.data());
        f[0] = 'B';
        f[1] = 'M';
        // Where the pixels really begin: 14 + 40 = 54 for the default header, 66 with three masks
        // after it. offsetShift changes only the offset written at byte 10; the pixels stay in
        // place and the size at byte 2 stays true.
        const qint64 offset = 14 + infoSize + extra.size();
        qToLittleEndian<quint32>(quint32(offset + pixels.size()), f + 2);
        qToLittleEndian<quint32>(quint32(offset + offsetShift), f + 10);
        return file + info + extra + pixels;
    }
};

// Keeps the low 8 bits of each value, so a row can be written with plain numbers from 0 to 255
// whether or not char is signed.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

QByteArray le16(std::initializer_list<quint16> values)
{
    QByteArray out;
    for (quint16 v : values)
        out.append(char(v & 0xff)).append(char(v >> 8));
    return out;
}

// Low byte first: 0x7f0000ff becomes ff 00 00 7f, which a 32-bit bitmap reads as blue 255, green
// 0, red 0 and an ignored byte.
QByteArray le32(std::initializer_list<quint32> values)
{
    QByteArray out;
    for (quint32 v : values)
        for (int i = 0; i < 4; ++i)
            out.append(char((v >> (8 * i)) & 0xff));
    return out;
}

// qRgb sets alpha to 255, which is also what QImage::pixel reports for Format_RGB32, so the
// colours compare equal without masking.
const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255),
           white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);

// A 2 x 2 file of every supported kind; rows are stored bottom-up unless noted.
// Expected, top-left, top-right, bottom-left, bottom-right.
using Expected = QList<QRgb>;
// Lets a whole Bmp travel through QVariant as a test column, for addColumn and QFETCH.
Q_DECLARE_METATYPE(Bmp)

class TestBitmap : public QObject
{
    Q_OBJECT

private slots:
    void decodes_data()
    {
        QTest::addColumn<Bmp>("bmp");
        QTest::addColumn<Expected>("expected");

        Bmp b;
        // The first 8 bytes are the bottom row, blue and green plus two bytes of padding; the next
        // 8 are the top row, red and white.
        b.pixels = bytes({255, 0, 0, 0, 255, 0, 0, 0}) + bytes({0, 0, 255, 255, 255, 255, 0, 0});
        QTest::newRow("24 bits, bottom-up") << b << Expected{red, white, blue, green};

        // A negative height means that the first stored row is the top one, so the same bytes give
        // the expected rows swapped.
        b.height = -2;
        QTest::newRow("24 bits, top-down") << b << Expected{blue, green, red, white};

        Bmp b32;
        b32.bits = 32;
        b32.pixels = le32({0x7f0000ff, 0x00ff0000, 0xff00ff00, 0x00ffffff}); // top byte ignored
        QTest::newRow("32 bits") << b32 << Expected{green, white, blue, red};

        Bmp b16;
        b16.bits = 16;
        // Each channel has five bits and the top bit is unused. A full channel of 31 has to widen
        // to 255, not 248, for the colours to compare equal.
        b16.pixels = le16({0x001f, 0x7fff}) + le16({0x7c00, 0x03e0});
        QTest::newRow("16 bits 5-5-5") << b16 << Expected{red, green, blue, white};

        Bmp b565 = b16;
        b565.compression = 3;
        b565.masks = {0xf800, 0x07e0, 0x001f};
        b565.pixels = le16({0x07e0, 0xf800}) + le16({0x001f, 0xffff});
        QTest::newRow("16 bits 5-6-5 bit fields") << b565 << Expected{blue, white, green, red};

        Bmp v5;
        v5.infoSize = 124;
        v5.bits = 32;
        v5.compression = 3;
        // These masks are the reverse of the usual order. A decoder that ignored them would turn
        // 0x000000ff into blue instead of red, while green and white would look right either way.
        v5.masks = {0x000000ff, 0x0000ff00, 0x00ff0000}; // red in the low byte
        v5.pixels = le32({0x000000ff, 0x00ff0000, 0x0000ff00, 0x00ffffff});
        QTest::newRow("V5 header, masks inside") << v5 << Expected{green, white, red, blue};

        Bmp b8;
        b8.bits = 8;
        b8.colorsUsed = 3;
        b8.palette = {red, green, blue};
        b8.pixels = bytes({0, 1, 0, 0}) + bytes({2, 200, 0, 0}); // 200: past the palette
        QTest::newRow("8 bits, index past the palette is black")
            << b8 << Expected{blue, black, red, green};

        Bmp b4 = b8;
        b4.bits = 4;
        // The high nibble is the left pixel: 0x12 gives entry 1, green, then entry 2, blue.
        b4.pixels = bytes({0x12, 0, 0, 0}) + bytes({0x20, 0, 0, 0});
        QTest::newRow("4 bits") << b4 << Expected{blue, red, green, blue};

        Bmp b1 = b8;
        b1.bits = 1;
        b1.colorsUsed = 2;
        b1.palette = {black, white};
        // The highest bit is the leftmost pixel: 0x80 is white then black in the bottom row, 0x40
        // black then white in the top one.
        b1.pixels = bytes({0x80, 0, 0, 0}) + bytes({0x40, 0, 0, 0});
        QTest::newRow("1 bit") << b1 << Expected{black, white, white, black};

        Bmp lying = b8;
        // Taken at its word, this count would put the palette's end far past the file. Three
        // 4-byte entries lie between header and pixels, so index 200 must still come out black.
        lying.colorsUsed = 0xffffffffu; // only the entries before the pixels exist
        QTest::newRow("8 bits, colour count lies") << lying << Expected{blue, black, red, green};

        Bmp core;
        core.infoSize = 12;
        core.bits = 8;
        core.palette = {red, green, blue};
        // No colour count is stored here, so the palette's length follows from the pixel offset:
        // 35 - 14 - 12 = 9 bytes, three entries of 3 bytes.
        core.pixels = bytes({1, 1, 0, 0}) + bytes({2, 0, 0, 0});
        QTest::newRow("core header, 3-byte palette") << core << Expected{blue, red, green, green};

        Bmp rle8 = b8;
        rle8.compression = 1;
        // Bottom row: a run of two; end of line; top row: skip one, a run of one; end.
        rle8.pixels = bytes({2, 1, 0, 0, 0, 2, 1, 0, 1, 2, 0, 1});
        // The skipped top-left pixel is expected black although palette entry 0 is red: pixels
        // that no run covers do not take entry 0.
        QTest::newRow("RLE8 runs, end of line, delta")
            << rle8 << Expected{black, blue, green, green};

        Bmp rleAbsolute = b8;
        rleAbsolute.compression = 1;
        rleAbsolute.width = 3;
        // 0, 3 announces three literal indices (blue, green, red), padded to an even number of
        // bytes. After the end of line, 200, 1 asks for 200 green pixels in a row of 3; the
        // surplus must not spill over.
        rleAbsolute.pixels = bytes({0, 3, 2, 1, 0, 0 /* pad */, 0, 0, 200, 1, 0, 1});
        QTest::newRow("RLE8 absolute run, run clipped at the row end")
            << rleAbsolute << Expected{green, green, blue, red};

        Bmp rle4 = b8;
        rle4.compression = 2;
        rle4.bits = 4;
        // A run repeats its two nibbles in turn: 2, 0x12 is one pixel of entry 1 and one of entry
        // 2. The run 2, 0x00 then fills the top row with red.
        rle4.pixels = bytes({2, 0x12, 0, 0, 2, 0x00, 0, 1});
        QTest::newRow("RLE4 alternating nibbles") << rle4 << Expected{red, red, green, blue};
    }

    void decodes()
    {
        QFETCH(Bmp, bmp);
        QFETCH(Expected, expected);
        const QImage image = platform::decodeWindowsBitmap(bmp.bytes());
        QVERIFY(!image.isNull());
        QCOMPARE(image.format(), QImage::Format_RGB32);
        const int w = image.width(), h = image.height();
        QCOMPARE(h, 2);
        QCOMPARE(image.pixel(0, 0), expected[0]);
        QCOMPARE(image.pixel(1, 0), expected[1]);
        QCOMPARE(image.pixel(0, h - 1), expected[2]);
        // Expected has four entries whatever the width. For the row that is 3 pixels wide the last
        // one is column 2, while the second is still column 1 of the top row.
        QCOMPARE(image.pixel(w > 2 ? 2 : 1, h - 1), expected[3]);
    }

    void refuses_data()
    {
        QTest::addColumn<QByteArray>("data");

        Bmp good;
        good.pixels = QByteArray(16, '\x7f');
        // The control for the rows below: the unchanged 70-byte file decodes.
        QVERIFY(!platform::decodeWindowsBitmap(good.bytes()).isNull());

        QTest::newRow("empty") << QByteArray();
        QTest::newRow("signature only") << QByteArray("BM");
        QTest::newRow("JPEG") << bytes({0xff, 0xd8, 0xff, 0xe0, 0, 16, 'J', 'F', 'I', 'F',  0,
                                        1,    1,    0,    0,    1, 0,  1,   0,   0,   0xff, 0xd9});
        // The length is given because the data contains zero bytes, at which a plain C string
        // would end.
        QTest::newRow("PNG") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        QTest::newRow("text named .bmp") << QByteArray("this is not a picture at all, sorry");
        QTest::newRow("header cut short") << good.bytes().left(40);
        QTest::newRow("last row cut short") << good.bytes().chopped(1);

        // Makes one row from a fresh copy of good, so the changes do not add up from row to row.
        auto with = [&](const char *name, auto change) {
            Bmp b = good;
            change(b);
            QTest::newRow(name) << b.bytes();
        };
        with("width 0", [](Bmp &b) { b.width = 0; });
        with("negative width", [](Bmp &b) { b.width = -2; });
        with("height 0", [](Bmp &b) { b.height = 0; });
        // Three rows of 8 bytes need 24 bytes, and the file has 16.
        with("height lies", [](Bmp &b) { b.height = 3; });
        with("width lies", [](Bmp &b) { b.width = 3; });
        with("absurd width", [](Bmp &b) { b.width = 100000; });
        with("side past the limit", [](Bmp &b) {
            b.width = 16385;
            b.height = 1;
        });
        with("height past the limit", [](Bmp &b) { b.height = -16385; });
        // This value has no positive counterpart in 32 bits, so negating it to get the row count
        // would overflow.
        with("most negative height", [](Bmp &b) { b.height = std::numeric_limits<qint32>::min(); });
        with("too many pixels", [](Bmp &b) {
            b.width = 16384;
            b.height = 16384;
        });
        with("pixels offset past the end", [](Bmp &b) { b.offsetShift = 1000; });
        // The offset becomes 34, inside the 54 bytes of headers. Enough bytes follow it for the
        // whole picture, so a check of the remaining length alone would let it through.
        with("pixels offset inside the header", [](Bmp &b) { b.offsetShift = -20; });
        with("unknown header size", [](Bmp &b) { b.infoSize = 64; });
        Bmp v5 = good;
        v5.infoSize = 124;
        // The complete file has 154 bytes and its header ends at 138; the cut at 100 falls inside
        // the header.
        QTest::newRow("header larger than the file") << v5.bytes().left(100);
        with("two planes", [](Bmp &b) { b.planes = 2; });
        with("2 bits", [](Bmp &b) { b.bits = 2; });
        with("0 bits", [](Bmp &b) { b.bits = 0; });
        with("64 bits", [](Bmp &b) { b.bits = 64; });
        with("JPEG compression", [](Bmp &b) { b.compression = 4; });
        with("PNG compression", [](Bmp &b) { b.compression = 5; });
        with("unknown compression", [](Bmp &b) { b.compression = 0x7fffffff; });
        with("RLE8 with 24 bits", [](Bmp &b) { b.compression = 1; });
        with("bit fields with 24 bits", [](Bmp &b) { b.compression = 3; });
        // The file ends right after the 40-byte header, where the three masks should follow.
        with("bit fields, masks missing", [](Bmp &b) {
            b.bits = 32;
            b.compression = 3;
            b.pixels.clear();
        });

        Bmp rle;
        rle.bits = 8;
        rle.compression = 1;
        rle.palette = {red};
        rle.pixels = bytes({2, 0, 0, 0, 2, 0, 0, 1});
        QVERIFY(!platform::decodeWindowsBitmap(rle.bytes()).isNull());
        Bmp topDown = rle;
        topDown.height = -2;
        QTest::newRow("RLE stored top-down") << topDown.bytes();
        // Leaves 2, 0, 0, 0: the bottom row and its end of line, with no data for the top row and
        // no end marker.
        QTest::newRow("RLE data ends before the last row")
            << rle.bytes().left(rle.bytes().size() - 4);
        Bmp runaway = rle;
        // Announces 200 literal pixels with two bytes left.
        runaway.pixels = bytes({0, 200, 0, 0});
        QTest::newRow("RLE absolute run past the data") << runaway.bytes();
        Bmp delta = rle;
        delta.pixels = bytes({0, 2, 1});
        QTest::newRow("RLE delta cut short") << delta.bytes();
    }

    void refuses()
    {
        QFETCH(QByteArray, data);
        QVERIFY(platform::decodeWindowsBitmap(data).isNull());
    }

    // A run-length file may say it is large; the work stays bounded by its data and the
    // picture stays within the limit.
    void runLengthClaimsAreBounded()
    {
        Bmp b;
        b.bits = 8;
        b.compression = 1;
        b.width = 4096;
        b.height = 4096;
        b.palette = {red};
        QByteArray runs;
        for (int i = 0; i < 1000; ++i)
            runs += bytes({0, 2, 255, 255}); // deltas far past the picture
        // One run of 255 red pixels starts the bottom row, then each of the 1000 deltas moves 255
        // right and 255 up, about 255000 rows in a picture of 4096. The end marker must still be
        // reached and the picture returned.
        b.pixels = bytes({255, 0}) + runs + bytes({0, 1});
        const QImage image = platform::decodeWindowsBitmap(b.bytes());
        QCOMPARE(image.size(), QSize(4096, 4096));
        QCOMPARE(image.pixel(254, 4095), red);
        QCOMPARE(image.pixel(255, 4095), black);
        QVERIFY(4096LL * 4096 <= platform::maxBitmapPixels);
    }

    void encodeRoundTrips()
    {
        QImage picture(3, 2, QImage::Format_RGB32);
        picture.setPixel(0, 0, red);
        picture.setPixel(1, 0, green);
        picture.setPixel(2, 0, blue);
        picture.setPixel(0, 1, white);
        picture.setPixel(1, 1, black);
        // Three different channel values reveal any mix-up of the channels, which white and black
        // would hide.
        picture.setPixel(2, 1, qRgb(1, 2, 3));
        const QByteArray file = platform::encodeWindowsBitmap(picture);
        QVERIFY(file.startsWith("BM"));
        // QImage's comparison includes the format, so the source has to be Format_RGB32, the one
        // the decoder returns.
        QCOMPARE(platform::decodeWindowsBitmap(file), picture);
        QVERIFY(platform::encodeWindowsBitmap(QImage()).isEmpty());
    }

    void loadsFiles_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        QTest::addColumn<bool>("loads");
        Bmp b;
        b.pixels = QByteArray(16, '\x10');
        QTest::newRow("bitmap") << b.bytes() << true;
        QTest::newRow("missing") << QByteArray() << false;
        // An empty QByteArray made from a literal is not null, and loadsFiles relies on that to
        // create a file of no bytes here and no file in the row above.
        QTest::newRow("empty file") << QByteArray("") << false;
        QTest::newRow("truncated") << b.bytes().left(60) << false;
        QTest::newRow("JPEG named .bmp") << bytes({0xff, 0xd8, 0xff, 0xe0, 0, 0x10}) << false;
    }

    void loadsFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, loads);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("picture.bmp"));
        if (!content.isNull()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // A marker for the output argument: success must replace it with the file's exact bytes,
        // and failure must leave it alone.
        QByteArray data("untouched");
        const QImage image = platform::loadWindowsBitmap(path, &data);
        QCOMPARE(!image.isNull(), loads);
        QCOMPARE(data, loads ? content : QByteArray("untouched"));
        QVERIFY(platform::loadWindowsBitmap(dir.path()).isNull()); // a folder
    }

    // What is not a regular file of a sane size is refused at once and not read.
    void refusesWhatIsNotARegularFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("symlink to /dev/zero") << "zero";
        QTest::newRow("folder") << "folder";
        QTest::newRow("sparse file over the limit") << "huge";
    }
    void refusesWhatIsNotARegularFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Exec32.bmp"));
        const QByteArray native = QFile::encodeName(path);
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(native.constData(), 0600), 0);
        } else if (kind == QLatin1String("zero")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else {
            // The file starts with a bitmap header and is extended as a hole, so only its length,
            // one byte over the limit, is out of order.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(Bmp().bytes());
            QVERIFY(f.resize(platform::maxBitmapFile + 1));
        }
        const qint64 before = bytesRead();
        // Opening a FIFO for reading blocks until a writer appears, so the load runs in its own
        // thread and the test can give up after a time.
        auto load = std::async(std::launch::async, [&] {
            QByteArray data("untouched");
            const bool refused = platform::loadWindowsBitmap(path, &data).isNull();
            return refused && data == "untouched";
        });
        // The future from std::async waits for its thread when destroyed, so leaving the function
        // while the open is still blocked would hang the test program.
        if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // A writer that comes and goes lets the blocked open go: a failure, not a hang.
            ::close(::open(native.constData(), O_WRONLY));
            load.wait();
            QFAIL("the picture's open blocked");
        }
        QVERIFY(load.get());
        // The margin is there because the counter also takes in other reads of the process, such
        // as those of bytesRead() itself. Reading on from /dev/zero would soon exceed it.
        QVERIFY2(bytesRead() - before < 1024 * 1024,
                 qPrintable(QString::number(bytesRead() - before)));
    }

    void scaledToRatio_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("size");
        QTest::newRow("one to one") << 1.0 << QSize(10, 6);
        QTest::newRow("below one") << 0.5 << QSize(10, 6);
        QTest::newRow("150 %") << 1.5 << QSize(15, 9);
        QTest::newRow("200 %") << 2.0 << QSize(20, 12);
    }
    // The picture gets the device's pixels and keeps its logical size; fully transparent
    // parts stay fully transparent, opaque ones opaque.
    void scaledToRatio()
    {
        QFETCH(qreal, ratio);
        QFETCH(QSize, size);
        QImage picture(10, 6, QImage::Format_ARGB32);
        picture.fill(Qt::transparent);
        for (int y = 0; y < 6; ++y)
            for (int x = 5; x < 10; ++x)
                picture.setPixel(x, y, qRgb(200, 10, 10));
        const QImage scaled = platform::scaledToRatio(picture, ratio);
        QCOMPARE(scaled.size(), size);
        // Ratios up to 1 give the picture back unchanged, so the checks of the device ratio below
        // do not apply to 0.5.
        if (ratio <= 1) {
            QCOMPARE(scaled, picture);
            return;
        }
        QCOMPARE(scaled.devicePixelRatio(), ratio);
        QCOMPARE(scaled.deviceIndependentSize(), QSizeF(10, 6));
        // Both corners lie well away from the edge at column 5, where smoothing may mix
        // transparent and opaque pixels.
        QCOMPARE(qAlpha(scaled.pixel(0, 0)), 0);
        QCOMPARE(scaled.pixel(size.width() - 1, 0), qRgb(200, 10, 10));
    }

    // A tile wraps: its left edge blends with its right one as the next tile's would.
    void scaledTileWraps()
    {
        QImage picture(8, 4, QImage::Format_RGB32);
        picture.fill(qRgb(0, 0, 0));
        for (int y = 0; y < 4; ++y)
            picture.setPixel(7, y, qRgb(255, 255, 255));
        const QImage tile = platform::scaledToRatio(picture, 2, true);
        // The same picture without wrapping is the control: its left edge has only black
        // neighbours and must stay black.
        const QImage plain = platform::scaledToRatio(picture, 2, false);
        QCOMPARE(tile.size(), QSize(16, 8));
        QCOMPARE(qRed(plain.pixel(0, 3)), 0);
        QVERIFY(qRed(tile.pixel(0, 3)) > 0);
        // In source columns, output pixel 0 is centred at -0.25 and pixel 13 at 6.25. Each is 0.75
        // from a white column, the wrapped one at -1 or the real one at 7, so both get the same
        // grey.
        QCOMPARE(tile.pixel(0, 3), tile.pixel(13, 3)); // mirror of the blend on the right
        QCOMPARE(tile.pixel(5, 3), qRgb(0, 0, 0));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so moc's output has to be included after it, at
// the end.
TESS_TEST_GUILESS_MAIN(TestBitmap)
#include "tst_bitmap.moc"
