#include "TestMain.h"
#include "desktop/ShortcutDlg.h"
#include "desktop/TransBtn.h"
#include "desktop/Wall.h"
#include "platform/Bitmap.h"
#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/NativePath.h"

#include "Fixtures.h"

#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// Pure red cannot occur elsewhere in a marked tile, because the other pixels have a red part of 0.
const QRgb marker = qRgb(255, 0, 0);

// A tile whose top-left pixel is the marker and whose other pixels encode their place.
QImage markedTile(int w, int h)
{
    // Format_RGB32 has no alpha, so the pixels read back compare equal to qRgb values, which are
    // opaque.
    QImage tile(w, h, QImage::Format_RGB32);
    // Green holds the column and blue the row, both modulo 256. Pixel (739, 452) of a large tile
    // becomes qRgb(0, 227, 196), so a picture drawn one pixel off gives a different colour.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tile.setPixel(x, y, qRgb(0, x % 256, y % 256));
    // Written after the loop, which has already put qRgb(0, 0, 0) here.
    tile.setPixel(0, 0, marker);
    return tile;
}

// Draws the widget into an image of its own size, so image coordinates equal widget coordinates
// and the widget need not be shown.
QImage render(QWidget *w)
{
    QImage image(w->size(), QImage::Format_RGB32);
    // A new QImage has undefined content; with a known fill, pixels the widget leaves unpainted
    // cannot pass for markers by chance.
    image.fill(Qt::black);
    w->render(&image);
    return image;
}

// Scans row by row from the top, left to right within a row. Expected lists must be built in the
// same order, because QList comparison is positional.
QList<QPoint> markers(const QImage &image)
{
    QList<QPoint> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == marker)
                found << QPoint(x, y);
    return found;
}

// Records what the picture dialog was asked and answers with one file.
class RecordingUi final : public platform::Ui
{
public:
    // Constructing the object installs it as the platform's Ui and destroying it takes it out
    // again, so it must live across the call under test, and two should not overlap.
    RecordingUi() { platform::setUi(this); }
    ~RecordingUi() override { platform::setUi(nullptr); }
    // A null answer plays the user cancelling; folder and filter keep the arguments of the latest
    // openFileName call.
    QString answer, folder, filter;
    QStringList messages;
    void message(const QString &text) override { messages << text; }
    // 0 is QDialog::Rejected, so a dialog run through here counts as dismissed.
    int execDialog(QDialog &) override { return 0; }
    QString openFileName(QWidget *, const QString &, const QString &f, const QString &filt) override
    {
        folder = f;
        filter = filt;
        return answer;
    }
};

// Returns the full path of the new file. The QFile closes as the function returns, so the bytes
// are flushed before the caller uses the path.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content);
    return path;
}

class PaintCounter : public QObject
{
public:
    int paints = 0;
    // Returning false lets the event go on to the watched widget, which therefore still paints
    // normally.
    bool eventFilter(QObject *, QEvent *e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// plus _data, if there is one.
class TestWallpaper : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function and data row, even one that failed and returned
    // early, so the French test cannot leave its language to a later one.
    void cleanup()
    {
        platform::Localisation::instance().setCurrent(platform::Localisation::English);
    }

    void tilesFromTheInnerCorner()
    {
        TWallpaper wall;
        QCOMPARE(wall.objectName(), QStringLiteral("Wallpaper1"));
        QCOMPARE(wall.size(), QSize(742, 455));
        // One raised outer bevel of width 1 gives the margin, which leaves an inner area of 740 x
        // 453 starting at (1, 1).
        QCOMPARE(wall.innerMargin(), 1);
        const QImage tile = markedTile(100, 100);
        wall.setWallpaper(tile);
        const QImage image = render(&wall);

        QList<QPoint> expected;
        for (int y = 1; y <= 401; y += 100)
            for (int x = 1; x <= 701; x += 100)
                expected << QPoint(x, y);
        QCOMPARE(markers(image), expected); // 8 x 5 tiles, nothing else

        // The last column and row are cut at the inner rectangle (1, 1) - (740, 453).
        QCOMPARE(image.pixel(740, 50), tile.pixel(39, 49));
        // Widget pixel (300, 453) lies 299 across and 452 down from the inner corner; modulo 100
        // that is tile pixel (99, 52).
        QCOMPARE(image.pixel(300, 453), tile.pixel(99, 52));
        const QPalette p = wall.palette();
        QCOMPARE(image.pixel(741, 50), p.color(QPalette::Dark).rgb()); // raised bevel
        QCOMPARE(image.pixel(300, 454), p.color(QPalette::Dark).rgb());
        QCOMPARE(image.pixel(0, 0), p.color(QPalette::Light).rgb());
    }

    void pictureLargerThanTheDesktop()
    {
        TWallpaper wall;
        const QImage big = markedTile(1000, 600);
        wall.setWallpaper(big);
        const QImage image = render(&wall);
        // The picture exceeds the inner area both ways, so it appears once, unscaled, with its
        // top-left pixel at the inner corner.
        QCOMPARE(markers(image), QList<QPoint>{QPoint(1, 1)});
        QCOMPARE(image.pixel(740, 453), big.pixel(739, 452));
        QCOMPARE(image.pixel(741, 453), wall.palette().color(QPalette::Dark).rgb());
    }

    void emptyPictureShowsThePanelOnly()
    {
        TWallpaper wall;
        wall.resize(50, 40);
        const QImage plain = render(&wall);
        const QRgb face = wall.palette().color(QPalette::Button).rgb();
        // Both the middle and the first pixel inside the bevel must have the button colour.
        QCOMPARE(plain.pixel(25, 20), face);
        QCOMPARE(plain.pixel(1, 1), face);
        wall.setWallpaper(markedTile(10, 10));
        QVERIFY(render(&wall) != plain);
        // A null image removes the wallpaper, and the panel must look exactly as it did before one
        // was set.
        wall.setWallpaper(QImage());
        QCOMPARE(render(&wall), plain);
    }

    // The margin is the border width plus the bevel width for each bevel that is not bvNone. Two
    // bevels of 2 give 4; a border of 3 and a bvSpace bevel of 1 give 4 too, so a space bevel
    // counts as well.
    void innerMarginFollowsTheBevels_data()
    {
        QTest::addColumn<QString>("outer");
        QTest::addColumn<QString>("inner");
        QTest::addColumn<int>("bevelWidth");
        QTest::addColumn<int>("borderWidth");
        QTest::addColumn<int>("margin");
        QTest::newRow("design: raised outer bevel") << "bvRaised"
                                                    << "bvNone" << 1 << 0 << 1;
        QTest::newRow("no bevels") << "bvNone"
                                   << "bvNone" << 1 << 0 << 0;
        QTest::newRow("two bevels of 2") << "bvRaised"
                                         << "bvLowered" << 2 << 0 << 4;
        QTest::newRow("border and a space bevel") << "bvNone"
                                                  << "bvSpace" << 1 << 3 << 4;
    }

    void innerMarginFollowsTheBevels()
    {
        QFETCH(QString, outer);
        QFETCH(QString, inner);
        QFETCH(int, bevelWidth);
        QFETCH(int, borderWidth);
        QFETCH(int, margin);
        TWallpaper wall;
        wall.resize(120, 80);
        QVERIFY(platform::writeProperty(wall, QStringLiteral("BevelOuter"), outer));
        QVERIFY(platform::writeProperty(wall, QStringLiteral("BevelInner"), inner));
        QVERIFY(platform::writeProperty(wall, QStringLiteral("BevelWidth"), bevelWidth));
        QVERIFY(platform::writeProperty(wall, QStringLiteral("BorderWidth"), borderWidth));
        QCOMPARE(wall.innerMargin(), margin);
        wall.setWallpaper(markedTile(50, 50));
        // The first marker in scan order is the top-left tile's corner, so drawing must start at
        // the same margin that innerMargin() reports.
        QCOMPARE(markers(render(&wall)).value(0), QPoint(margin, margin));
    }

    // A tiny tile is drawn as if tile by tile: every inner pixel is the tile's pixel.
    void tinyTileCoversTheInnerArea()
    {
        TWallpaper wall;
        // The inner area is 298 x 198; 298 is not a multiple of 3, so the last column of tiles is
        // cut after one pixel.
        wall.resize(300, 200);
        QImage tile(3, 2, QImage::Format_RGB32);
        const QRgb colours[] = {qRgb(1, 2, 3),    qRgb(4, 5, 6),    qRgb(7, 8, 9),
                                qRgb(10, 11, 12), qRgb(13, 14, 15), qRgb(16, 17, 18)};
        // Fills the tile row by row: i = 4 lands at column 1, row 1.
        for (int i = 0; i < 6; ++i)
            tile.setPixel(i % 3, i / 3, colours[i]);
        wall.setWallpaper(tile);
        const QImage image = render(&wall);
        for (int y = 1; y < 199; ++y)
            for (int x = 1; x < 299; ++x)
                if (image.pixel(x, y) != tile.pixel((x - 1) % 3, (y - 1) % 2))
                    QFAIL(qPrintable(QStringLiteral("pixel %1, %2").arg(x).arg(y)));
    }

    void everyPictureChangeRepaints()
    {
        TWallpaper wall;
        wall.resize(200, 100);
        wall.show();
        // Waiting for exposure lets the window come up before the counter is attached, so its
        // start-up painting is not taken for a repaint caused by a change.
        QVERIFY(QTest::qWaitForWindowExposed(&wall));
        PaintCounter counter;
        wall.installEventFilter(&counter);
        QTemporaryDir dir;
        const QByteArray file = platform::encodeWindowsBitmap(markedTile(20, 20));
        const QString path = write(dir, QStringLiteral("tile.bmp"), file);

        const std::function<void()> changes[] = {
            [&] { wall.setWallpaper(markedTile(30, 30)); },
            [&] { QVERIFY(wall.loadFromFile(path)); },
            [&] { QVERIFY(wall.setWallpaperData(file)); },
            [&] {
                QVERIFY(platform::writeProperty(wall, QStringLiteral("Wallpaper"), QByteArray()));
            },
        };
        for (const auto &change : changes) {
            // Paint events arrive later through the event loop, which QTRY_VERIFY keeps running.
            // Updates may be merged, so the test asks for more paints than before and not for an
            // exact number.
            const int before = counter.paints;
            change();
            QTRY_VERIFY(counter.paints > before);
        }
    }

    void wallpaperProperty()
    {
        TWallpaper wall;
        QVERIFY(platform::readProperty(wall, QStringLiteral("Wallpaper")).toByteArray().isEmpty());
        const QImage tile = markedTile(7, 5);
        wall.setWallpaper(tile);
        const QByteArray data =
            platform::readProperty(wall, QStringLiteral("Wallpaper")).toByteArray();
        QVERIFY(data.startsWith("BM"));
        // The property's value is a complete Windows bitmap, and decoding it gives back the same
        // pixels.
        QCOMPARE(platform::decodeWindowsBitmap(data), tile);
        bool listed = false;
        for (const auto &[path, value] : platform::changedProperties(wall))
            listed = listed || path == QLatin1String("Wallpaper");
        QVERIFY(listed);

        TWallpaper restored;
        QVERIFY(platform::writeProperty(restored, QStringLiteral("Wallpaper"), data));
        QCOMPARE(restored.Wallpaper(), tile);
        QCOMPARE(restored.WallpaperData(), data);
        // Thirty bytes are too few for the picture. The write must throw and leave the earlier
        // wallpaper in place, as the next check confirms.
        QVERIFY_THROWS_EXCEPTION(
            platform::Error,
            platform::writeProperty(restored, QStringLiteral("Wallpaper"), data.left(30)));
        QCOMPARE(restored.Wallpaper(), tile);
    }

    void designValues()
    {
        TWallpaper wall;
        auto read = [&](const char *p) { return platform::readProperty(wall, QLatin1String(p)); };
        QCOMPARE(read("ParentShowHint").toBool(), false);
        QCOMPARE(read("ShowHint").toBool(), true);
        QCOMPARE(read("Align").toString(), QStringLiteral("alClient"));
        QCOMPARE(read("TabOrder").toInt(), 1);
        QCOMPARE(read("BevelOuter").toString(), QStringLiteral("bvRaised"));
        QCOMPARE(read("BevelInner").toString(), QStringLiteral("bvNone"));
        QCOMPARE(read("BevelWidth").toInt(), 1);
        QCOMPARE(read("BorderWidth").toInt(), 0);
        // What a saved desktop's row carries of them.
        QVariantMap saved;
        // Align and TabOrder must be among the changed properties, or a saved desktop would lose
        // them.
        for (const auto &[path, value] : platform::changedProperties(wall))
            saved[path] = value;
        QCOMPARE(saved.value("Align").toString(), QStringLiteral("alClient"));
        QCOMPARE(saved.value("TabOrder").toInt(), 1);
    }

    // The input alternates descriptions and patterns, separated by bars. Each pair becomes
    // "description (patterns)", pairs are joined by two semicolons, semicolons between patterns
    // turn into spaces, and a missing pattern becomes *.
    void fileDialogFilter_data()
    {
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("the picture dialog's") << "Bitmap image|*.bmp"
                                              << "Bitmap image (*.bmp)";
        QTest::newRow("two entries, two patterns") << "Pictures|*.bmp;*.jpg|All|*.*"
                                                   << "Pictures (*.bmp *.jpg);;All (*.*)";
        QTest::newRow("description without a pattern") << "Any"
                                                       << "Any (*)";
    }

    void fileDialogFilter()
    {
        QFETCH(QString, system);
        QFETCH(QString, dialog);
        QCOMPARE(TWallpaper::fileDialogFilter(system), dialog);
    }

    void choosePicture_data()
    {
        QTest::addColumn<QString>("file"); // in the temporary folder; empty: cancelled
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("refused");
        QTest::newRow("cancelled") << "" << false << false;
        QTest::newRow("a bitmap") << "tile.bmp" << true << false;
        QTest::newRow("a JPEG typed in") << "photo.jpg" << false << true;
        QTest::newRow("a JPEG named .bmp") << "photo.bmp" << false << true;
        QTest::newRow("a truncated bitmap") << "cut.bmp" << false << true;
        QTest::newRow("a bitmap claiming absurd dimensions") << "huge.bmp" << false << true;
        QTest::newRow("a missing file") << "gone.bmp" << false << true;
    }

    void choosePicture()
    {
        QFETCH(QString, file);
        QFETCH(bool, taken);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QImage tile = markedTile(20, 10);
        const QByteArray bitmap = platform::encodeWindowsBitmap(tile);
        QByteArray huge = bitmap;
        // In a Windows bitmap the 32-bit little-endian width sits at offset 18. The header now
        // claims 30000 columns while the pixel data still holds 20 x 10.
        qToLittleEndian<qint32>(30000, huge.data() + 18);
        write(dir, QStringLiteral("tile.bmp"), bitmap);
        // Dropping the last 7 bytes keeps the header whole and shortens only the pixel data.
        write(dir, QStringLiteral("cut.bmp"), bitmap.left(bitmap.size() - 7));
        write(dir, QStringLiteral("huge.bmp"), huge);
        // The length is given because the data contains zero bytes; without it QByteArray would
        // stop at the first one, after 4 of the 22 bytes.
        const QByteArray jpeg(
            "\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xd9", 22);
        write(dir, QStringLiteral("photo.jpg"), jpeg);
        write(dir, QStringLiteral("photo.bmp"), jpeg);

        TWallpaper wall;
        const QImage before = markedTile(5, 5);
        wall.setWallpaper(before);
        RecordingUi ui;
        ui.answer = file.isEmpty() ? QString() : dir.filePath(file);
        QCOMPARE(wall.choosePicture(dir.path()), taken);
        QCOMPARE(ui.folder, platform::nativePath(dir.path()));
        QCOMPARE(ui.filter, QStringLiteral("Bitmap image (*.bmp)"));
        // Both cancelling and a refused file must leave the previous picture untouched; only a
        // refusal also shows a message, and exactly one.
        QCOMPARE(wall.Wallpaper(), taken ? tile : before);
        QCOMPARE(ui.messages,
                 refused ? QStringList{QStringLiteral("Can not load the image")} : QStringList());
    }

    // The icon Properties dialog previews a glyph as the desktop draws it: its first cell,
    // the bottom-left colour transparent.
    void propertiesPreviewShowsTheDrawnGlyph()
    {
        QImage glyph(64, 32, QImage::Format_RGB32);
        glyph.fill(QColor(255, 0, 255));
        // The temporary painter ends with its statement, which frees the image for the next
        // painter; only one may be active on it at a time.
        QPainter(&glyph).fillRect(8, 8, 16, 16, Qt::blue);
        QPainter(&glyph).fillRect(32, 0, 32, 32, Qt::green); // the disabled cell
        TTransparentButton icon;
        icon.setGlyph(glyph);
        TPropertiesDlg dlg;
        dlg.prepare(glyph, QStringLiteral("Client List"), QStringLiteral("ClientBtn"), QString());
        // QImage equality also compares formats, and a pixmap's own format depends on the
        // platform, so the preview is converted first.
        const QImage preview =
            dlg.Image1->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(preview, icon.images().first());
        // The corner shares the magenta of the bottom-left pixel and turns transparent, while (10,
        // 10) lies in the blue square from 8 to 23 and stays opaque.
        QCOMPARE(qAlpha(preview.pixel(0, 0)), 0);
        QCOMPARE(preview.pixel(10, 10), qRgb(0, 0, 255));
    }

    void changeIconOffersWhatCanBeApplied_data()
    {
        QTest::addColumn<QString>("file"); // in the temporary folder; empty: cancelled
        QTest::addColumn<bool>("taken");
        QTest::newRow("a bitmap") << "glyph.bmp" << true;
        QTest::newRow("a JPEG typed in") << "photo.jpg" << false;
        QTest::newRow("cancelled") << "" << false;
    }
    void changeIconOffersWhatCanBeApplied()
    {
        QFETCH(QString, file);
        QFETCH(bool, taken);
        QTemporaryDir dir;
        QImage glyph(32, 32, QImage::Format_RGB32);
        glyph.fill(Qt::white);
        QPainter(&glyph).fillRect(4, 4, 8, 8, Qt::red);
        write(dir, QStringLiteral("glyph.bmp"), platform::encodeWindowsBitmap(glyph));
        write(dir, QStringLiteral("photo.jpg"),
              QByteArray("\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01"
                         "\x00\x00\xff\xd9",
                         22));
        TPropertiesDlg dlg;
        const QImage before = markedTile(32, 32);
        dlg.prepare(before, QString(), QStringLiteral("gl08S"), dir.path());
        // Reads the label afresh on each call, so the picture before and after the click can be
        // compared.
        const auto preview = [&] {
            return dlg.Image1->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        };
        const QImage shown = preview();
        RecordingUi ui;
        ui.answer = file.isEmpty() ? QString() : dir.filePath(file);
        dlg.ChangeIconClick(dir.path());
        QCOMPARE(ui.filter, QStringLiteral("Bitmap image (*.bmp)"));
        QCOMPARE(dlg.iconChanged(), taken);
        QCOMPARE(preview(), taken ? TTransparentButton::drawnGlyph(glyph) : shown);
        // Cancelling is neither taken nor refused: the preview stays and no message appears.
        const bool refused = !taken && !file.isEmpty();
        QCOMPARE(ui.messages,
                 refused ? QStringList{QStringLiteral("Can not load the image")} : QStringList());
    }

    void choosePictureInFrench()
    {
        platform::Localisation::instance().setCurrent(platform::Localisation::French);
        TWallpaper wall;
        ScriptedUi ui;
        // The path does not exist, so the choice is refused and the message appears in the current
        // language.
        ui.queueFile(QStringLiteral("/nonexistent/Exec32.bmp"));
        QVERIFY(!wall.choosePicture(QString()));
        QCOMPARE(ui.messages, QStringList{QStringLiteral("Impossible d'utiliser cette image")});
        QCOMPARE(TWallpaper::fileDialogFilter(
                     platform::tr2("PictureDlg", QStringLiteral("Bitmap image|*.bmp"))),
                 QStringLiteral("Image bitmap (*.bmp)"));
    }

    void destroyedPopupMenuIsForgotten()
    {
        TWallpaper wall;
        auto *menu = new QMenu;
        wall.PopupMenu = menu;
        delete menu;
        // The panel does not own the menu; its guarded pointer becomes null when the menu is
        // deleted elsewhere.
        QVERIFY(wall.PopupMenu.isNull());
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                wall.mapToGlobal(QPoint(5, 5)));
        // sendEvent delivers at once, so the panel handles a right click with no menu set before
        // the test ends.
        QCoreApplication::sendEvent(&wall, &event); // nothing to open
    }
};

// The test class is declared in a source file, so its moc output has to be included here for
// Q_OBJECT to link.
TESS_TEST_MAIN(TestWallpaper)
#include "tst_wallpaper.moc"
