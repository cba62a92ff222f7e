#include "data/BuiltInGlyphs.h"
#include "desktop/BuiltInIcons.h"
#include "desktop/TransBtn.h"
#include "desktop/Wall.h"

#include <QApplication>
#include <QTest>

// Icons and wallpaper painted for a screen with more pixels per logical pixel: the widget is
// rendered into an image marked with that ratio, as the window surface of such a screen is.
namespace {

const QRgb behind = qRgb(10, 200, 30);
const QRgb key = qRgb(255, 0, 255);

QImage render(QWidget *w, qreal ratio)
{
    QImage image((QSizeF(w->size()) * ratio).toSize(), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(behind);
    w->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Each pixel of `image` doubled both ways: what enlarging it without new detail gives.
QImage doubled(const QImage &image)
{
    return image.scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Key colour on the left (transparent), red, then blue.
QImage threeBandGlyph()
{
    QImage glyph(32, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            glyph.setPixel(x, y, x < 8 ? key : x < 20 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return glyph;
}

} // namespace

class TestHighDensity : public QObject
{
    Q_OBJECT

private slots:
    void builtInIconsAreDrawnAtTheRatio_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name :
             {"ClientBtn", "TimerBtn", "SupplierBtn", "AccountsBtn", "EmployeeBtn", "ToDoListBtn"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    // At ratio 2 each device pixel of the glyph is the drawing made at that ratio, its
    // transparent colour showing what lies behind; the one-to-one picture is unchanged.
    void builtInIconsAreDrawnAtTheRatio()
    {
        QFETCH(QString, name);
        TWallpaper wall;
        TTransparentButton *icon = nullptr;
        for (TTransparentButton *b : desktop::createBuiltInIcons(&wall))
            if (b->objectName() == name)
                icon = b;
        QVERIFY(icon);
        const QImage hi = builtinglyphs::builtInGlyph(name, 2);
        QCOMPARE(hi.size(), QSize(64, 64));
        QCOMPARE(hi.devicePixelRatio(), 2.0);
        QCOMPARE(hi.pixel(0, 63), key);
        QCOMPARE(builtinglyphs::builtInGlyph(name, 1.5).size(), QSize(48, 48));
        QCOMPARE(builtinglyphs::builtInGlyph(name), icon->Glyph());

        const QImage image = render(icon, 2);
        QCOMPARE(image.size(), QSize(146, 130));
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                const QRgb expected = hi.pixel(x, y) == key ? behind : hi.pixel(x, y);
                if (image.pixel(40 + x, 4 + y) != expected)
                    QFAIL(qPrintable(QStringLiteral("device pixel %1, %2").arg(x).arg(y)));
            }
        // Disabled, the embossed picture is still drawn where the glyph stands, at its size.
        icon->setEnabled(false);
        const QImage disabled = render(icon, 2);
        QCOMPARE(disabled.pixel(39, 10), behind);
        QCOMPARE(disabled.pixel(104, 10), behind);
    }

    // The screen itself at 200 %: what the window shows of an icon is the glyph drawn there.
    void onADoubleDensityScreen()
    {
        TWallpaper wall;
        wall.resize(200, 120);
        TTransparentButton *icon = desktop::createBuiltInIcons(&wall).value(0);
        QCOMPARE(wall.devicePixelRatioF(), 2.0);
        const QImage shown = wall.grab().toImage();
        QCOMPARE(shown.size(), QSize(400, 240));
        const QImage hi = builtinglyphs::builtInGlyph(icon->objectName(), 2);
        const QPoint at = (icon->pos() + QPoint(20, 2)) * 2;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                if (hi.pixel(x, y) != key && shown.pixel(at + QPoint(x, y)) != hi.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("device pixel %1, %2").arg(x).arg(y)));
    }

    // Round shapes drawn with four times the pixels are not the one-to-one glyph blown up.
    void roundShapesGainDetail()
    {
        for (const char *name : {"ClientBtn", "TimerBtn"}) {
            const QString n = QLatin1String(name);
            QImage hi = builtinglyphs::builtInGlyph(n, 2);
            hi.setDevicePixelRatio(1);
            QVERIFY2(hi != doubled(builtinglyphs::builtInGlyph(n)), name);
        }
    }

    // A restored icon carries the built-in glyph as a bitmap; it is still drawn, not enlarged.
    void builtInGlyphFoundByItsPixels()
    {
        const QImage glyph = builtinglyphs::builtInGlyph(QStringLiteral("TimerBtn"));
        QCOMPARE(builtinglyphs::builtInGlyphAt(glyph, 2),
                 builtinglyphs::builtInGlyph(QStringLiteral("TimerBtn"), 2));
        QImage touched = glyph;
        touched.setPixel(16, 16, qRgb(1, 2, 3));
        QVERIFY(builtinglyphs::builtInGlyphAt(touched, 2).isNull());
    }

    // A loaded glyph is enlarged smoothly: colours blend across its edges, but never with
    // the transparent colour, which stays unseen however the pixels are spread.
    void loadedGlyphIsSmoothWithoutItsKeyColour()
    {
        TWallpaper wall;
        TTransparentButton button(&wall);
        button.setGeometry(0, 0, 40, 40);
        button.setFrameStyle(TFrameStyle::fsNone);
        button.setGlyph(threeBandGlyph());
        const QImage one = render(&button, 1);
        const QImage two = render(&button, 2);
        // One to one, exactly the bands (glyph at 4, 2).
        QCOMPARE(one.pixel(4 + 7, 10), behind);
        QCOMPARE(one.pixel(4 + 8, 10), qRgb(255, 0, 0));
        QCOMPARE(one.pixel(4 + 20, 10), qRgb(0, 0, 255));
        // Device pixels around the red and blue boundary, at logical x = 4 + 20.
        bool blended = false;
        for (int x = 2 * 24 - 2; x <= 2 * 24 + 1; ++x) {
            const QColor c = two.pixelColor(x, 20);
            blended |= c.red() > 0 && c.blue() > 0;
        }
        QVERIFY(blended);
        // Across the transparent edge (logical x = 4 + 8) only the background and red mix.
        for (int x = 2 * 12 - 3; x <= 2 * 12 + 2; ++x) {
            const QColor c = two.pixelColor(x, 20);
            QVERIFY2(c.blue() <= qBlue(behind), qPrintable(c.name()));
        }
        QCOMPARE(two.pixel(2 * 4, 20), behind);
        QCOMPARE(two.pixel(2 * 4 + 30, 20), qRgb(255, 0, 0));
    }

    // The tile keeps its logical size at ratio 2, and where two tiles meet the colours blend
    // as they do inside a tile: the same picture turned by half its width shows there, in
    // its middle, exactly what the seam shows.
    void wallpaperTilesMeetWithoutASeam()
    {
        QImage picture(20, 20, QImage::Format_RGB32);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                picture.setPixel(x, y, x < 10 ? qRgb(200, 40, 40) : qRgb(40, 40, 200));
        QImage turned(20, 20, QImage::Format_RGB32);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                turned.setPixel(x, y, picture.pixel((x + 10) % 20, y));

        TWallpaper wall;
        wall.resize(300, 60); // wider than the picture repeated into one tile of 260
        wall.setWallpaper(picture);
        const QImage a = render(&wall, 2);
        wall.setWallpaper(turned);
        const QImage b = render(&wall, 2);
        QCOMPARE(a.size(), QSize(600, 120));
        // The seam after the first drawn tile is at logical x = 1 + 260; the turned picture
        // has a colour change at 1 + 250.
        for (int dx = -3; dx <= 2; ++dx)
            QCOMPARE(QColor(a.pixel(2 * 261 + dx, 30)), QColor(b.pixel(2 * 251 + dx, 30)));
        bool blended = false;
        for (int dx = -2; dx <= 1; ++dx) {
            const QColor c = a.pixelColor(2 * 261 + dx, 30);
            blended |= c.red() != 200 && c.red() != 40;
        }
        QVERIFY(blended);
        // Tiles still start at the same logical places: the fifth tile's red at 1 + 80.
        QCOMPARE(a.pixel(2 * 81 + 6, 30), qRgb(200, 40, 40));
    }
};

int main(int argc, char **argv)
{
    // As a user sets it for a 200 % screen; the renderings into images above set their own.
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHighDensity test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_highdensity.moc"
