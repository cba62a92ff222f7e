/*
 * Checks the desktop's transparent icon button: its published properties, the pictures it derives
 * from a glyph, its painting and its mouse and keyboard behaviour. Drawing tests set up a button,
 * render it over a known background and read single pixels, using colours chosen so that a pixel
 * tells what drew it. Mouse tests use Desk, which shows a real window, sends most input through it
 * and counts the button's handlers as they run; its window must be exposed before the first event.
 * Functions ending in _data supply the rows for the test of the same name.
 */
#include "TestMain.h"
#include "desktop/TransBtn.h"
#include "desktop/Wall.h"
#include "platform/Bitmap.h"
#include "platform/Error.h"

#include <QEnterEvent>
#include <QMenu>
#include <QTest>

#include <memory>

namespace {

const QColor background(10, 200, 30); // what lies behind the button in a rendering
// strip() puts this colour where the button looks for its transparent colour. It differs from the
// cell colours and from testPalette(), so it cannot hide a wanted pixel by accident.
const QColor key(255, 0, 255);

// Distinct system colours, so each pixel tells which of them drew it.
QPalette testPalette()
{
    // setColor() without a colour group sets the role for the active, inactive and disabled groups
    // alike, so a disabled button is measured against the same colours.
    QPalette p;
    p.setColor(QPalette::Button, QColor(192, 192, 192));
    p.setColor(QPalette::Light, QColor(250, 250, 250));
    p.setColor(QPalette::Dark, QColor(128, 128, 128));
    p.setColor(QPalette::Shadow, QColor(64, 64, 64));
    return p;
}

// Empty render flags leave out the window background and the children, so a pixel the widget does
// not paint keeps the fill colour. Nothing has to be shown first. The format has no alpha, so
// pixels compare directly with QColor::rgb().
QImage render(QWidget *w)
{
    QImage image(w->size(), QImage::Format_RGB32);
    image.fill(background);
    w->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// `cells` solid cells of `cellSide` pixels, each with the key at its own bottom-left.
QImage strip(const QList<QColor> &cells, int cellSide)
{
    QImage image(cellSide * int(cells.size()), cellSide, QImage::Format_RGB32);
    for (int i = 0; i < cells.size(); ++i)
        for (int y = 0; y < cellSide; ++y)
            for (int x = 0; x < cellSide; ++x)
                image.setPixelColor(i * cellSide + x, y, cells[i]);
    // Runs after the fill, which would otherwise paint over the keys. Two cells of 16 pixels get
    // theirs at (0, 15) and (16, 15).
    for (int i = 0; i < cells.size(); ++i)
        image.setPixelColor(i * cellSide, cellSide - 1, key);
    return image;
}

QRgb rgb(const QColor &c)
{
    return c.rgb();
}

// Counts exact matches, so blended edge pixels of text are left out. The area's last row and
// column are included, and it has to lie inside the image.
int count(const QImage &image, const QRect &area, const QColor &color)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += image.pixel(x, y) == color.rgb();
    return n;
}

// A shown top-level desk with one button, driven through its window like real input.
struct Desk
{
    // Owns the window and, as its parent, the button, which is therefore a plain pointer.
    std::unique_ptr<QWidget> top;
    TTransparentButton *button = nullptr;
    int downs = 0, moves = 0, ups = 0, clicks = 0, doubleClicks = 0, enters = 0;
    QObject *lastSender = nullptr;
    QPoint lastDown;

    // Takes ownership of the surface, which must come from new; without one a plain widget is
    // used.
    explicit Desk(QWidget *surface = nullptr, QSize size = QSize(200, 120))
    {
        top.reset(surface ? surface : new QWidget);
        top->resize(size);
        button = new TTransparentButton(top.get());
        // Centred on the default size: (200 - 40) / 2 = 80 and (120 - 40) / 2 = 40. A window
        // position of (90, 50) is therefore (10, 10) on the button, which the tests below count
        // on.
        button->setGeometry(80, 40, 40, 40);
        // The handlers hold a pointer to this object, so a Desk has to stay where it was
        // constructed. A test may replace a handler, but then has to count for itself.
        button->OnMouseDown = [this](QObject *s, Qt::MouseButton, Qt::KeyboardModifiers, int x,
                                     int y) {
            ++downs;
            lastSender = s;
            lastDown = QPoint(x, y);
        };
        button->OnMouseMove = [this](QObject *, Qt::KeyboardModifiers, int, int) { ++moves; };
        button->OnMouseUp = [this](QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
            ++ups;
        };
        button->OnClick = [this](QObject *) { ++clicks; };
        button->OnDblClick = [this](QObject *) { ++doubleClicks; };
        button->OnMouseEnter = [this](QObject *) { ++enters; };
        top->show();
    }
    // Call it before sending input: until the window is exposed, simulated events may not reach
    // the button.
    bool ready() { return QTest::qWaitForWindowExposed(top.get()); }
    // Events go to the native window and Qt picks the widget under the position. This way a press
    // on a disabled button or on the bare surface takes the route that real input takes.
    QWindow *window() { return top->windowHandle(); }
    void press(QPoint at, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mousePress(window(), b, {}, at);
    }
    void release(QPoint at, Qt::MouseButton b = Qt::LeftButton)
    {
        QTest::mouseRelease(window(), b, {}, at);
    }
    void moveTo(QPoint at) { QTest::mouseMove(window(), at); }
};

} // namespace

class TestTransparentButton : public QObject
{
    Q_OBJECT

private slots:
    void publishedProperties_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QVariant>("initial");
        // The stored default is what a saved value is compared with, and it need not be what a new
        // button starts with. An invalid QVariant stands for a property without one.
        QTest::addColumn<QVariant>("storedDefault");
        auto row = [](const char *path, const QVariant &initial, const QVariant &stored) {
            QTest::newRow(path) << QString::fromLatin1(path) << initial << stored;
        };
        row("Left", 0, QVariant());
        row("Top", 0, QVariant());
        row("Width", 40, QVariant());
        row("Height", 40, QVariant());
        row("Enabled", true, true);
        row("Visible", true, true);
        row("Tag", 0, 0);
        row("AutoGray", true, true);
        row("BorderWidth", 1, 1);
        row("Caption", QString(), QString());
        row("Down", false, false);
        row("FrameStyle", QStringLiteral("fsRegular"), QStringLiteral("fsExplorer"));
        row("Glyph", QByteArray(), QByteArray());
        row("NumGlyphs", 1, 1);
        row("ParentShowHint", true, true);
        row("ShowHint", false, false);
        row("PopUpMenu", QString(), QString());
        row("ShowPressed", false, true);
        row("Spacing", 2, 2);
        row("TextAlign", QStringLiteral("ttaBottom"), QStringLiteral("ttaCenter"));
        row("Transparent", true, true);
        // True on a new button but false as the stored default, so an untouched button still
        // writes it. FrameStyle, ShowPressed, TextAlign and Movable differ in the same way.
        row("WordWrap", true, false);
        row("Movable", true, false);
    }

    void publishedProperties()
    {
        QFETCH(QString, path);
        QFETCH(QVariant, initial);
        QFETCH(QVariant, storedDefault);
        QWidget parent;
        TTransparentButton button(&parent);
        const platform::Property *p = button.publishedProperties().find(path);
        // An unknown path gives a null pointer, so this has to stop the test before p is used.
        QVERIFY(p);
        QCOMPARE(p->initial, initial);
        QCOMPARE(p->storedDefault, storedDefault);
        // A new button holds the initial value.
        QCOMPARE(platform::readProperty(button, path).toString(), initial.toString());
    }

    void streamWritesWhatDiffersFromTheStoredDefault()
    {
        TTransparentButton button;
        QStringList paths;
        for (const auto &[path, value] : platform::changedProperties(button))
            paths << path;
        // These five start out different from their stored defaults, so they are written although
        // nobody set them; a reader that starts from the stored defaults would otherwise get them
        // wrong.
        for (const char *p : {"FrameStyle", "ShowPressed", "TextAlign", "WordWrap", "Movable"})
            QVERIFY2(paths.contains(QLatin1String(p)), p);
        for (const char *p :
             {"AutoGray", "BorderWidth", "Caption", "Glyph", "NumGlyphs", "Spacing"})
            QVERIFY2(!paths.contains(QLatin1String(p)), p);
        // Moves one property each way. ShowPressed reaches its stored default and leaves the list,
        // though it now differs from the initial value; BorderWidth goes from 1 to 0 and enters
        // it.
        button.setShowPressed(true);
        button.setBorderWidth(0);
        paths.clear();
        for (const auto &[path, value] : platform::changedProperties(button))
            paths << path;
        QVERIFY(!paths.contains(QStringLiteral("ShowPressed")));
        QVERIFY(paths.contains(QStringLiteral("BorderWidth")));
    }

    void writesIdentifiersAndGlyphData()
    {
        TTransparentButton button;
        QVERIFY(platform::writeProperty(button, QStringLiteral("FrameStyle"),
                                        QStringLiteral("fsMono")));
        QCOMPARE(button.FrameStyle(), TFrameStyle::fsMono);
        // An enumeration takes its number as well as its identifier, so the order of the
        // enumerators is part of the stored form: 3 has to stay ttaRight.
        QVERIFY(platform::writeProperty(button, QStringLiteral("TextAlign"), 3));
        QCOMPARE(button.TextAlign(), TTextAlign::ttaRight);
        QVERIFY_THROWS_EXCEPTION(platform::ConversionError,
                                 platform::writeProperty(button, QStringLiteral("FrameStyle"),
                                                         QStringLiteral("fsBogus")));

        // Two squares of 16 pixels side by side, so setting the glyph alone makes NumGlyphs 2.
        const QImage glyph = strip({Qt::red, Qt::blue}, 16);
        const QByteArray file = platform::encodeWindowsBitmap(glyph);
        QVERIFY(platform::writeProperty(button, QStringLiteral("Glyph"), file));
        QCOMPARE(button.Glyph(), glyph);
        QCOMPARE(button.NumGlyphs(), 2);
        // Reading gives back the same bytes that were written, so loading and saving a glyph does
        // not alter it.
        QCOMPARE(platform::readProperty(button, QStringLiteral("Glyph")).toByteArray(), file);

        try {
            // Half the file keeps a valid beginning but lacks picture data. The write has to
            // throw, and the line after it fails the test if it does not.
            platform::writeProperty(button, QStringLiteral("Glyph"), file.left(file.size() / 2));
            QFAIL("a truncated glyph was taken");
        } catch (const platform::Error &e) {
            QCOMPARE(e.message(), QStringLiteral("Can not load the image"));
        }
        // A failed load leaves the old glyph in place; the new picture must be complete before it
        // replaces the old one.
        QCOMPARE(button.Glyph(), glyph);

        // 5 is refused rather than brought down to the nearest accepted value, so the count stays
        // at 2.
        button.setNumGlyphs(5);
        QCOMPARE(button.NumGlyphs(), 2);
    }

    void numGlyphsFromTheGlyph_data()
    {
        QTest::addColumn<QSize>("size");
        // NumGlyphs as set before the glyph arrives, which shows whether the glyph's shape
        // replaces it or leaves it alone.
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("numGlyphs");
        QTest::addColumn<int>("cellWidth"); // 0: no image list
        // When the width is one to four times the height, the quotient becomes NumGlyphs. Here 32
        // / 32 = 1 replaces the 3 set before.
        QTest::newRow("32 x 32") << QSize(32, 32) << 3 << 1 << 32;
        QTest::newRow("64 x 32") << QSize(64, 32) << 1 << 2 << 32;
        QTest::newRow("96 x 32") << QSize(96, 32) << 1 << 3 << 32;
        QTest::newRow("128 x 32") << QSize(128, 32) << 1 << 4 << 32;
        // 160 / 32 = 5 is more cells than a button can have, so the whole picture counts as one
        // cell, 160 wide.
        QTest::newRow("160 x 32: five squares are one cell") << QSize(160, 32) << 2 << 1 << 160;
        // 50 is no multiple of 32, so the 2 set before stays and each cell is 50 / 2 = 25 wide.
        QTest::newRow("50 x 32 keeps NumGlyphs") << QSize(50, 32) << 2 << 2 << 25;
        QTest::newRow("32 x 64 keeps NumGlyphs") << QSize(32, 64) << 1 << 1 << 32;
        // 3 pixels over 4 cells leave a cell width of 0. No pictures can be cut, and painting has
        // to cope with the empty list.
        QTest::newRow("narrower than its cells") << QSize(3, 7) << 4 << 4 << 0;
    }

    void numGlyphsFromTheGlyph()
    {
        QFETCH(QSize, size);
        QFETCH(int, before);
        QFETCH(int, numGlyphs);
        QFETCH(int, cellWidth);
        TTransparentButton button;
        // Has to come before setGlyph(), which reads the old count when the shape does not give
        // one.
        button.setNumGlyphs(before);
        QImage glyph(size, QImage::Format_RGB32);
        glyph.fill(Qt::red);
        button.setGlyph(glyph);
        QCOMPARE(button.NumGlyphs(), numGlyphs);
        if (cellWidth == 0) {
            QVERIFY(button.images().isEmpty());
        } else {
            // The cells, then the gray and the disabled picture, all of one cell's size.
            QCOMPARE(button.images().size(), numGlyphs + 2);
            for (const QImage &image : button.images())
                QCOMPARE(image.size(), QSize(cellWidth, size.height()));
        }
        render(&button); // paints whatever the list holds

        // Changing NumGlyphs alone does not rebuild the list.
        const qsizetype built = button.images().size();
        // Picks a count that differs from the present one whatever the row, so the setter has a
        // real change to make.
        button.setNumGlyphs(numGlyphs == 1 ? 2 : 1);
        QCOMPARE(button.images().size(), built);
    }

    void cellShown_data()
    {
        QTest::addColumn<int>("cells");
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("shown");
        // The second cell is the disabled picture and the third the pressed one. A two-cell glyph
        // has no third, so pressing it falls back to the first, as the inner condition says.
        for (int n : {2, 3, 4}) {
            const QByteArray name = QByteArray::number(n) + " cells, ";
            QTest::newRow(name + "rest") << n << "rest" << 0;
            QTest::newRow(name + "disabled") << n << "disabled" << 1;
            QTest::newRow(name + "pressed") << n << "pressed" << (n == 2 ? 0 : 2);
        }
        // A disabled button with one cell is not among the rows, because it shows a derived
        // picture instead of a cell; embossedPicture() covers it.
        QTest::newRow("1 cell, pressed") << 1 << "pressed" << 0;
    }

    void cellShown()
    {
        QFETCH(int, cells);
        QFETCH(QString, state);
        QFETCH(int, shown);
        const QList<QColor> colors =
            QList<QColor>{Qt::red, Qt::green, Qt::blue, Qt::yellow}.mid(0, cells);
        TTransparentButton button;
        button.setGlyph(strip(colors, 8));
        if (state == QLatin1String("disabled"))
            button.setEnabled(false);
        // ShowPressed is off on a new button, so the content does not shift and one sampling point
        // serves all three states.
        if (state == QLatin1String("pressed"))
            button.setDown(true);
        // 40 x 40, caption below: the glyph stands at ((40 - 8) / 2, 2).
        QCOMPARE(QColor(render(&button).pixel(16 + 4, 2 + 4)), colors[shown]);
    }

    void glyphPosition_data()
    {
        // TextAlign names the side of the caption, so the glyph goes to the opposite side.
        QTest::addColumn<TTextAlign>("align");
        QTest::addColumn<QPoint>("topLeft");
        // 60 x 50 button, 10 x 10 glyph, spacing 2.
        QTest::newRow("ttaBottom") << TTextAlign::ttaBottom << QPoint(25, 2);
        QTest::newRow("ttaBottomLeft") << TTextAlign::ttaBottomLeft << QPoint(25, 2);
        QTest::newRow("ttaBottomRight") << TTextAlign::ttaBottomRight << QPoint(25, 2);
        // The caption is above, so the glyph stands the spacing away from the bottom: 50 - 10 - 2
        // = 38. Across it is centred: (60 - 10) / 2 = 25.
        QTest::newRow("ttaTop") << TTextAlign::ttaTop << QPoint(25, 38);
        QTest::newRow("ttaTopLeft") << TTextAlign::ttaTopLeft << QPoint(25, 38);
        QTest::newRow("ttaTopRight") << TTextAlign::ttaTopRight << QPoint(25, 38);
        QTest::newRow("ttaRight") << TTextAlign::ttaRight << QPoint(2, 20);
        // The caption is on the left, so the glyph goes to the right: 60 - 10 - 2 = 48, centred in
        // height at (50 - 10) / 2 = 20.
        QTest::newRow("ttaLeft") << TTextAlign::ttaLeft << QPoint(48, 20);
        QTest::newRow("ttaCenter") << TTextAlign::ttaCenter << QPoint(25, 20);
    }

    void glyphPosition()
    {
        QFETCH(TTextAlign, align);
        QFETCH(QPoint, topLeft);
        TTransparentButton button;
        button.resize(60, 50);
        // Without a frame the glyph is all that is drawn on the transparent button, so its pixels
        // can be counted over the whole image.
        button.setBorderWidth(0);
        button.setTextAlign(align);
        button.setGlyph(strip({Qt::red}, 10));
        const QImage image = render(&button);
        QCOMPARE(count(image, image.rect(), Qt::red), 99); // all but the key pixel
        QCOMPARE(image.pixel(topLeft + QPoint(1, 0)), rgb(Qt::red));
        QCOMPARE(image.pixel(topLeft + QPoint(9, 9)), rgb(Qt::red));
        // The key pixel at the glyph's bottom-left lets the background through.
        QCOMPARE(image.pixel(topLeft + QPoint(0, 9)), rgb(background));
    }

    // Every pixel of the glyph's bottom-left colour is transparent, wherever it lies.
    void bottomLeftColourIsTransparent()
    {
        TTransparentButton button;
        button.setBorderWidth(0);
        QImage glyph(8, 8, QImage::Format_RGB32);
        glyph.fill(Qt::blue);
        glyph.setPixelColor(0, 7, key);
        glyph.setPixelColor(5, 3, key);
        glyph.setPixelColor(0, 0, Qt::yellow); // the top-left colour is not the transparent one
        button.setGlyph(glyph);
        const QImage image = render(&button);
        // The glyph's corner on a 40 x 40 button: (40 - 8) / 2 = 16 across and the spacing of 2
        // down.
        const QPoint at(16, 2);
        QCOMPARE(image.pixel(at + QPoint(5, 3)), rgb(background));
        QCOMPARE(image.pixel(at + QPoint(0, 7)), rgb(background));
        QCOMPARE(image.pixel(at), rgb(Qt::yellow));
        // 64 pixels less the two in the key colour and the yellow one.
        QCOMPARE(count(image, QRect(at, QSize(8, 8)), Qt::blue), 61);

        // Without Transparent the masked pixels show the button face.
        button.setPalette(testPalette());
        button.setTransparent(false);
        QCOMPARE(render(&button).pixel(at + QPoint(5, 3)),
                 rgb(testPalette().color(QPalette::Button)));
    }

    void grayFormula_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<int>("gray");
        // The weights are 11 for red, 59 for green and 30 for blue, in hundredths, and the
        // division drops the remainder: 255 * 11 = 2805 gives 28. They differ from one another, so
        // a mix-up of the channels shows in the single-colour rows.
        QTest::newRow("red") << QColor(255, 0, 0) << 28;      // 2805 / 100
        QTest::newRow("green") << QColor(0, 255, 0) << 150;   // 15045 / 100
        QTest::newRow("blue") << QColor(0, 0, 255) << 76;     // 7650 / 100
        QTest::newRow("mixed") << QColor(200, 100, 50) << 96; // (2200 + 5900 + 1500) / 100
        // The weights add up to 100, so white stays exactly 255.
        QTest::newRow("white") << QColor(255, 255, 255) << 255;
    }

    void grayFormula()
    {
        QFETCH(QColor, color);
        QFETCH(int, gray);
        TTransparentButton button;
        button.setBorderWidth(0);
        button.setGlyph(strip({color}, 8));
        // Any point away from the bottom-left corner will do, since that corner carries the key
        // colour.
        QCOMPARE(button.grayPicture().pixel(3, 3), qRgb(gray, gray, gray));

        // Explorer style with AutoGray draws it while the mouse is elsewhere.
        button.setFrameStyle(TFrameStyle::fsExplorer);
        // No enter event has reached this button, so it counts as not hovered and shows the gray
        // picture.
        QCOMPARE(render(&button).pixel(16 + 3, 2 + 3), qRgb(gray, gray, gray));
        button.setAutoGray(false);
        QCOMPARE(render(&button).pixel(16 + 3, 2 + 3), color.rgb());
    }

    void embossedPicture()
    {
        const QPalette p = testPalette();
        const QRgb face = p.color(QPalette::Button).rgb(),
                   highlight = p.color(QPalette::Light).rgb(),
                   shadow = p.color(QPalette::Dark).rgb();
        QImage glyph(8, 8, QImage::Format_RGB32);
        glyph.fill(Qt::white);          // white is background
        glyph.setPixelColor(0, 0, key); // the top-left colour is background too
        // The same colour as the top-left pixel, so it is background here as well, not ink.
        glyph.setPixelColor(7, 7, key);
        for (int y = 2; y <= 4; ++y)
            for (int x = 2; x <= 4; ++x)
                glyph.setPixelColor(x, y, Qt::black);
        glyph.setPixelColor(6, 1, Qt::blue); // any other colour is ink

        // A static function of glyph and palette, which lets the picture be checked apart from any
        // button.
        const QImage e = TTransparentButton::embossed(glyph, p);
        QCOMPARE(e.size(), glyph.size());
        int faces = 0, highlights = 0, shadows = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const QRgb c = e.pixel(x, y);
                faces += c == face;
                highlights += c == highlight;
                shadows += c == shadow;
            }
        // The ink is the 3 x 3 block and the blue pixel, 9 + 1 = 10. The highlight is the same ink
        // moved by one, where no ink covers it: the block shows 9 - 4 = 5 more pixels and the blue
        // one shows 1, together 6. The other 48 are face.
        QCOMPARE(shadows, 10);
        QCOMPARE(highlights, 6);
        QCOMPARE(faces, 64 - 16);
        QCOMPARE(e.pixel(2, 2), shadow);
        QCOMPARE(e.pixel(5, 5), highlight); // ink moved one right and down
        // (4, 4) is ink and also lies under the moved ink of (3, 3). It must be shadow, so the
        // shadow is laid over the highlight.
        QCOMPARE(e.pixel(4, 4), shadow);
        // The blue pixel of (6, 1), moved one right and one down.
        QCOMPARE(e.pixel(7, 2), highlight);

        // A disabled one-cell button draws it, with its face colour transparent.
        TTransparentButton button;
        button.setPalette(p);
        button.setBorderWidth(0);
        button.setGlyph(glyph);
        QCOMPARE(button.disabledPicture(), e);
        button.setEnabled(false);
        const QImage image = render(&button);
        const QPoint at(16, 2);
        QCOMPARE(image.pixel(at + QPoint(3, 3)), shadow);
        // (5, 4) is the moved ink of (4, 3), just outside the block itself.
        QCOMPARE(image.pixel(at + QPoint(5, 4)), highlight);
        QCOMPARE(image.pixel(at + QPoint(1, 6)), rgb(background));
    }

    // Icons of one glyph share what is derived from it only where it is the same: another
    // palette embosses in its own colours, another strip has its own cells.
    void derivedPicturesFollowEachIcon()
    {
        QPalette other = testPalette();
        other.setColor(QPalette::Light, QColor(200, 230, 255));
        other.setColor(QPalette::Dark, QColor(90, 60, 30));
        const QImage glyph = strip({Qt::red, Qt::blue}, 16);
        // The first cell with its key pixel, which is the part the gray and disabled pictures are
        // made from.
        const QImage cell = glyph.copy(0, 0, 16, 16);
        TTransparentButton first, same, otherColours, otherStrip;
        for (TTransparentButton *b : {&first, &same, &otherStrip})
            b->setPalette(testPalette());
        otherColours.setPalette(other);
        for (TTransparentButton *b : {&first, &same, &otherColours})
            b->setGlyph(glyph);
        otherStrip.setGlyph(strip({Qt::red, Qt::green}, 16));

        for (TTransparentButton *b : {&first, &same, &otherColours, &otherStrip}) {
            // Two cells, then the gray and the disabled picture.
            QCOMPARE(b->images().size(), 4);
            // Gray does not depend on the palette, and both strips begin with the same red cell,
            // so all four agree here.
            QCOMPARE(b->grayPicture(), TTransparentButton::grayed(cell));
        }
        QCOMPARE(first.disabledPicture(), TTransparentButton::embossed(cell, testPalette()));
        QCOMPARE(same.images(), first.images());
        QCOMPARE(otherColours.disabledPicture(), TTransparentButton::embossed(cell, other));
        // Guards the comparison itself: if both palettes embossed alike, sharing by mistake could
        // not be seen.
        QVERIFY(otherColours.disabledPicture() != first.disabledPicture());
        // Index 1 is the second cell, the one in which the two strips differ.
        QCOMPARE(first.images()[1].pixel(5, 5), rgb(Qt::blue));
        QCOMPARE(otherStrip.images()[1].pixel(5, 5), rgb(Qt::green));

        // The colours changing afterwards emboss it again in the new ones.
        otherColours.setPalette(testPalette());
        // With the palettes now equal the whole lists must be equal too; a disabled picture kept
        // from the old colours would show here.
        QCOMPARE(otherColours.images(), first.images());
    }

    // Shown together, icons end where each shown in turn would: below every sibling with
    // a window of its own, in their own order, though those were made first.
    void iconsShownTogetherStayBelowWindowedSiblings()
    {
        // Indexed by together: 0 for icons shown one at a time, 1 for showTogether().
        QStringList orders[2];
        for (const bool together : {false, true}) {
            QWidget top;
            // An icon already visible before the others are made. The later ones have to end up
            // above it but still below the panel and the note.
            auto *early = new TTransparentButton(&top);
            early->setObjectName("early");
            early->show();
            for (const char *name : {"panel", "note"}) {
                auto *w = new QWidget(&top);
                w->setObjectName(name);
                w->show();
            }
            QList<TTransparentButton *> icons;
            for (int i = 0; i < 3; ++i) {
                icons << new TTransparentButton(&top);
                icons.last()->setObjectName(QStringLiteral("icon%1").arg(i));
                // Hidden explicitly, otherwise showing the parent would show them too and neither
                // way of showing would be tested.
                icons.last()->hide();
            }
            top.show();
            if (together) {
                TTransparentButton::showTogether(icons);
            } else {
                for (TTransparentButton *icon : icons)
                    icon->show();
            }
            // Qt keeps a widget's children in stacking order with the lowest first, so the order
            // of the names is the order on screen.
            for (QObject *c : top.children()) {
                QCOMPARE(qobject_cast<QWidget *>(c)->isVisible(), true);
                orders[together] << c->objectName();
            }
        }
        // The one-at-a-time order is checked against a fixed list first, so the second comparison
        // cannot pass with both orders wrong.
        QCOMPARE(orders[0], (QStringList{"early", "icon0", "icon1", "icon2", "panel", "note"}));
        QCOMPARE(orders[1], orders[0]);
    }

    void frames_data()
    {
        QTest::addColumn<TFrameStyle>("style");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("transparent");
        // Colours at (0, 0), (39, 39), (1, 1), (38, 38) and the centre of a 40 x 40 button:
        // b background, f face, h highlight, s shadow, d 3-D dark shadow, k black.
        QTest::addColumn<QString>("expected");
        using S = TFrameStyle;
        // Read as: highlight at the top-left corner, black at the bottom-right, face and shadow
        // one pixel further in, and background in the centre because the button is transparent.
        QTest::newRow("regular") << S::fsRegular << false << true << "hkfsb";
        QTest::newRow("regular pressed") << S::fsRegular << true << true << "khsfb";
        // The frame matches the first row; the last letter alone changes, since an opaque button
        // fills its middle with the face colour.
        QTest::newRow("regular opaque") << S::fsRegular << false << false << "hkfsf";
        QTest::newRow("indent") << S::fsIndent << false << true << "shhsb";
        QTest::newRow("indent pressed") << S::fsIndent << true << true << "khsfb";
        // With the pointer elsewhere this style draws no frame at all, so all five points show the
        // background.
        QTest::newRow("explorer") << S::fsExplorer << false << true << "bbbbb";
        QTest::newRow("explorer down") << S::fsExplorer << true << true << "shbbb";
        QTest::newRow("explorer opaque") << S::fsExplorer << false << false << "fffff";
        QTest::newRow("none") << S::fsNone << false << true << "bbbbb";
        QTest::newRow("none pressed") << S::fsNone << true << true << "bbbbb";
        // From here on the frame is one pixel wide, so the points one pixel further in already
        // show the background.
        QTest::newRow("light") << S::fsLight << false << true << "hsbbb";
        QTest::newRow("light pressed") << S::fsLight << true << true << "shbbb";
        QTest::newRow("dark") << S::fsDark << false << true << "fdbbb";
        QTest::newRow("dark pressed") << S::fsDark << true << true << "dfbbb";
        QTest::newRow("mono") << S::fsMono << false << true << "hdbbb";
        QTest::newRow("mono pressed") << S::fsMono << true << true << "dhbbb";
    }

    void frames()
    {
        QFETCH(TFrameStyle, style);
        QFETCH(bool, pressed);
        QFETCH(bool, transparent);
        QFETCH(QString, expected);
        const QPalette p = testPalette();
        const QHash<QChar, QRgb> colors = {
            {u'b', rgb(background)},
            {u'f', p.color(QPalette::Button).rgb()},
            {u'h', p.color(QPalette::Light).rgb()},
            {u's', p.color(QPalette::Dark).rgb()},
            {u'd', p.color(QPalette::Shadow).rgb()},
            {u'k', qRgb(0, 0, 0)},
        };
        TTransparentButton button;
        button.setPalette(p);
        button.setFrameStyle(style);
        button.setTransparent(transparent);
        // Off on a new button, and the pressed rows expect the pressed frame.
        button.setShowPressed(true);
        button.setDown(pressed);
        const QImage image = render(&button);
        // In the same order as the letters of expected. A letter missing from the table gives 0,
        // which has no alpha and so matches no pixel: a typing error in a row fails instead of
        // passing.
        const QPoint points[] = {{0, 0}, {39, 39}, {1, 1}, {38, 38}, {20, 20}};
        for (int i = 0; i < 5; ++i)
            QVERIFY2(image.pixel(points[i]) == colors.value(expected[i]),
                     qPrintable(QStringLiteral("point %1 is not '%2'").arg(i).arg(expected[i])));
    }

    void borderWidthZeroDrawsNoFrame()
    {
        TTransparentButton button;
        button.setBorderWidth(0);
        const QImage image = render(&button);
        // No frame, glyph or caption on a transparent button leaves all 1600 pixels untouched.
        QCOMPARE(count(image, image.rect(), background), 40 * 40);
        // An absurd width is drawn as far as the button reaches and no further.
        button.setBorderWidth(0xffffffffu);
        // A frame 20 pixels deep from each side already fills a button of 40 x 40, so no
        // background is left, and drawing has to end there whatever the width says.
        QCOMPARE(count(render(&button), image.rect(), background), 0);
    }

    void captionBelowTheGlyphOnTealBoxes()
    {
        TTransparentButton button;
        button.resize(73, 65);
        button.setBorderWidth(0);
        QFont font(QStringLiteral("Arial"));
        // Set in pixels, not points, so the line height does not depend on the screen's
        // resolution.
        font.setPixelSize(13);
        button.setFont(font);
        // The caption's colour is taken from this dynamic property, as a colour name, and not from
        // the palette.
        button.setProperty("fontColor", QStringLiteral("clWhite"));
        button.setGlyph(strip({Qt::red}, 32));
        button.setCaption(QStringLiteral("Supplier List 1"));
        const QFontMetrics fm(font);
        // The rest of the test needs two lines, and the font that replaces Arial on some machine
        // may be narrow enough for one.
        if (fm.horizontalAdvance(button.Caption()) <= 73)
            QSKIP("this font fits the caption on one line");

        const QImage image = render(&button);
        const QColor teal(0, 128, 128);
        auto tealRow = [&](int y) { return count(image, QRect(0, y, 73, 1), teal); };
        // Glyph 2 pixels below the top, caption 2 pixels below the glyph.
        QCOMPARE(tealRow(35), 0);
        // The spacing, the glyph and the spacing again: 2 + 32 + 2 = 36 is the first row of the
        // caption's box.
        QVERIFY(tealRow(36) > 0);
        // Both start outside the button so that the first match sets them. White counts as well as
        // teal, because a letter may cover the edge of the box.
        int left = 73, right = -1;
        for (int x = 0; x < 73; ++x)
            if (image.pixel(x, 37) == teal.rgb() || image.pixel(x, 37) == qRgb(255, 255, 255)) {
                left = qMin(left, x);
                right = qMax(right, x);
            }
        // A centred box leaves the same space on both sides, so left + right + 1 is the button's
        // width, for example 3 + 69 + 1 = 73. One pixel is allowed because the space left over can
        // be odd.
        QVERIFY(qAbs((left + right + 1) - 73) <= 1); // centred
        // The second, shorter line has a narrower box of its own, 1.15 em below the first
        // at most, so that two lines fit under the glyph.
        const int pitch = qMin(fm.lineSpacing(), 15);
        // The distance from the first to the last teal pixel of a row, letters in between
        // included. A row without teal gives -1 - 73 + 1 = -73, so a check for more than 0 also
        // finds a missing box.
        auto span = [&](int y) {
            int l = 73, r = -1;
            for (int x = 0; x < 73; ++x)
                if (image.pixel(x, y) == teal.rgb()) {
                    l = qMin(l, x);
                    r = qMax(r, x);
                }
            return r - l + 1;
        };
        // Compares the first row of the second line with the last row of the first. With a pitch
        // of 15 these are rows 51 and 50.
        QVERIFY(span(36 + pitch) < span(36 + pitch - 1));
        // Row 64 is the last of the button, so the second line's box reaches the bottom edge.
        QVERIFY(span(64) > 0);
        const int second = 36 + pitch + 1;
        QVERIFY(tealRow(second) > 0);
        QVERIFY(count(image, QRect(0, 36, 73, 29), Qt::white) > 0);

        // Without word wrap it is one line.
        button.setWordWrap(false);
        const QImage single = render(&button);
        // The row that lay inside the second line's box has no teal once there is no second line.
        QCOMPARE(count(single, QRect(0, second, 73, 1), teal), 0);
    }

    void disabledCaptionIsEmbossed()
    {
        const QPalette p = testPalette();
        TTransparentButton button;
        button.setPalette(p);
        button.resize(73, 65);
        button.setBorderWidth(0);
        button.setProperty("fontColor", QStringLiteral("clYellow"));
        button.setCaption(QStringLiteral("Time clock"));
        // There is no glyph, so the caption may begin right after the spacing of 2: 65 - 2 = 63
        // rows.
        const QRect captionArea(0, 2, 73, 63);
        // The yellow has to be there while the button is enabled, otherwise finding none
        // afterwards would prove nothing.
        QVERIFY(count(render(&button), captionArea, Qt::yellow) > 0);
        button.setEnabled(false);
        const QImage image = render(&button);
        QCOMPARE(count(image, captionArea, Qt::yellow), 0);
        QVERIFY(count(image, captionArea, p.color(QPalette::Dark)) > 0);
        // The highlight ink shows one pixel right and below (text is antialiased: any pixel
        // brighter than teal or the shadow ink has highlight in it).
        int highlighted = 0;
        // Red is 0 in teal, 10 in the background and 128 in the shadow ink. Mixing those cannot
        // exceed 128, so a value above 160 needs some of the highlight, whose red is 250.
        for (int y = captionArea.top(); y <= captionArea.bottom(); ++y)
            for (int x = captionArea.left(); x <= captionArea.right(); ++x)
                highlighted += qRed(image.pixel(x, y)) > 160;
        QVERIFY(highlighted > 0);
    }

    void dragStopsShortOfTheEdges_data()
    {
        QTest::addColumn<QPoint>("step");
        QTest::addColumn<bool>("movable");
        QTest::addColumn<QPoint>("end");
        // Desk 200 x 120, button 40 x 40 at (80, 40).
        QTest::newRow("right, one pixel short") << QPoint(1, 0) << true << QPoint(159, 40);
        QTest::newRow("down, one pixel short") << QPoint(0, 1) << true << QPoint(80, 79);
        // The limits are not symmetrical: on the left and at the top the button may touch the
        // edge, on the right and at the bottom it stops one pixel before it, at 200 - 40 - 1 = 159
        // and 120 - 40 - 1 = 79.
        QTest::newRow("left, to 0") << QPoint(-1, 0) << true << QPoint(0, 40);
        QTest::newRow("up, to 0") << QPoint(0, -1) << true << QPoint(80, 0);
        // Eleven steps take it from 80 to 157. The next would be 164, with the right edge at 204,
        // so it is refused whole and the button is not moved to 159 instead.
        QTest::newRow("right by 7: refused, not pushed") << QPoint(7, 0) << true << QPoint(157, 40);
        QTest::newRow("not movable") << QPoint(1, 0) << false << QPoint(80, 40);
    }

    void dragStopsShortOfTheEdges()
    {
        QFETCH(QPoint, step);
        QFETCH(bool, movable);
        QFETCH(QPoint, end);
        Desk desk;
        QVERIFY(desk.ready());
        desk.button->setMovable(movable);
        // In window coordinates; less the button's corner (80, 40) this is the (10, 10) that the
        // handler must report.
        QPoint pointer(90, 50);
        desk.press(pointer);
        QCOMPARE(desk.downs, 1);
        QCOMPARE(desk.lastSender, desk.button);
        QCOMPARE(desk.lastDown, QPoint(10, 10));
        int maxRight = 0, maxBottom = 0;
        // To the window's edge, well past where the button has to stop.
        while (QRect(0, 0, 200, 120).contains(pointer + step)) {
            pointer += step;
            desk.moveTo(pointer);
            // QRect::right() is the last column inside, so one more is the true edge. The largest
            // value of the whole drag is kept, because a button that went too far and came back
            // would still end in the right place.
            maxRight = qMax(maxRight, desk.button->geometry().right() + 1);
            maxBottom = qMax(maxBottom, desk.button->geometry().bottom() + 1);
        }
        desk.release(pointer);
        QCOMPARE(desk.button->pos(), end);
        QVERIFY(maxRight < 200);
        QVERIFY(maxBottom < 120);
        // Holds for the row that is not movable too: the move handler runs whether or not the
        // button follows.
        QVERIFY(desk.moves > 0);
        QCOMPARE(desk.ups, 1);
    }

    void doubleClickRunsOnceWithoutPressOrDrag()
    {
        Desk desk;
        QVERIFY(desk.ready());
        // Starts as true so that a handler that was never called fails the check below.
        bool pressedDuringDoubleClick = true;
        desk.button->OnDblClick = [&](QObject *sender) {
            ++desk.doubleClicks;
            QCOMPARE(sender, desk.button);
            pressedDuringDoubleClick = desk.button->pressedLook();
        };
        const QPoint at(90, 50);
        // Sends the full sequence of press, release, second press and release. The handlers must
        // see one down, one up and one double click.
        QTest::mouseDClick(desk.window(), Qt::LeftButton, {}, at);
        QCOMPARE(desk.doubleClicks, 1);
        QVERIFY(!pressedDuringDoubleClick); // the first click was released before it
        QVERIFY(!desk.button->pressedLook());
        QCOMPARE(desk.downs, 1); // the second press was swallowed
        QCOMPARE(desk.ups, 1);

        // The press of a double click held and moved does not drag.
        desk.downs = desk.doubleClicks = 0;
        QTest::mousePress(desk.window(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(desk.window(), Qt::LeftButton, {}, at);
        // Built by hand and sent to the button itself, in its own coordinates, so that the second
        // press stays held while the pointer moves.
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(10, 10),
                        desk.button->mapToGlobal(QPointF(10, 10)), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(desk.button, &dbl);
        // No button causes a move event, but the left one is listed as held, as in a real drag. If
        // it were taken for one, the button would go from (80, 40) to (100, 50).
        QMouseEvent move(QEvent::MouseMove, QPointF(30, 20),
                         desk.button->mapToGlobal(QPointF(30, 20)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(desk.button, &move);
        QCOMPARE(desk.button->pos(), QPoint(80, 40));
        QVERIFY(!desk.button->pressedLook());
        QMouseEvent up(QEvent::MouseButtonRelease, QPointF(30, 20),
                       desk.button->mapToGlobal(QPointF(30, 20)), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
        QCoreApplication::sendEvent(desk.button, &up);
        QCOMPARE(desk.doubleClicks, 1);
        // The one down belongs to the plain press; the double-click press added none.
        QCOMPARE(desk.downs, 1);

        // Afterwards a plain press is a press again.
        desk.press(at);
        QVERIFY(desk.button->pressedLook());
        desk.release(at);
    }

    void pressedLookWithAndWithoutShowPressed_data()
    {
        QTest::addColumn<bool>("showPressed");
        QTest::newRow("ShowPressed false, as on the desktop") << false;
        QTest::newRow("ShowPressed true") << true;
    }

    void pressedLookWithAndWithoutShowPressed()
    {
        QFETCH(bool, showPressed);
        Desk desk;
        QVERIFY(desk.ready());
        TTransparentButton *b = desk.button;
        b->setBorderWidth(0);
        b->setShowPressed(showPressed);
        b->setGlyph(strip({Qt::red}, 8));
        b->setCaption(QStringLiteral("Go"));
        const QImage rest = render(b);
        desk.press(QPoint(90, 50));
        // The pressed state is kept whatever ShowPressed says; that property decides just whether
        // the picture shows it.
        QVERIFY(b->pressedLook());
        const QImage pressed = render(b);
        QCOMPARE(pressed == rest, !showPressed);
        if (showPressed) // content one pixel right and down
            QCOMPARE(pressed.pixel(16 + 1 + 1, 2 + 1), rgb(Qt::red));
        desk.release(QPoint(90, 50));
        // The release must bring back exactly the first picture, with no shift left behind.
        QCOMPARE(render(b), rest);
        QCOMPARE(desk.clicks, 1);
    }

    void releaseKeepsDown()
    {
        Desk desk;
        QVERIFY(desk.ready());
        // Held down, but not pressed: the pointer passing over it does not carry it along.
        desk.button->setDown(true);
        // Both points lie on the button, which covers x from 80 to 119 and y from 40 to 79. A move
        // mistaken for a drag would carry it along by 25 each way.
        desk.moveTo(QPoint(85, 45));
        desk.moveTo(QPoint(110, 70));
        QVERIFY(desk.moves > 0);
        QCOMPARE(desk.button->pos(), QPoint(80, 40));
        desk.button->setDown(true);
        desk.press(QPoint(90, 50));
        desk.release(QPoint(90, 50));
        // Releasing the mouse does not lift a button held by setDown(true), and the up handler
        // does not run; setDown(false) is what ends it.
        QVERIFY(desk.button->pressedLook());
        QCOMPARE(desk.ups, 0);
        desk.button->setDown(false);
        QVERIFY(!desk.button->pressedLook());
    }

    void rightPress_data()
    {
        QTest::addColumn<bool>("withMenu");
        QTest::newRow("without a popup menu") << false;
        QTest::newRow("with a popup menu") << true;
    }

    void rightPress()
    {
        QFETCH(bool, withMenu);
        // Allocated with new because Desk takes ownership of its surface.
        auto *surface = new TWallpaper;
        Desk desk(surface);
        QMenu desktopMenu, iconMenu;
        surface->PopupMenu = &desktopMenu;
        if (withMenu)
            desk.button->PopupMenu = &iconMenu;
        QVERIFY(desk.ready());
        desk.press(QPoint(90, 50), Qt::RightButton);
        QCOMPARE(iconMenu.isVisible(), withMenu);
        QVERIFY(!desktopMenu.isVisible()); // the surface does not open its own as well
        // The menu's handler has to know which component was clicked, so the icon is recorded when
        // its menu opens. A menu that was not opened has none.
        QCOMPARE(desktop::popupComponent(&iconMenu), withMenu ? desk.button : nullptr);
        // A right press does not count as a mouse down for the handler, even when there is no menu
        // to open.
        QCOMPARE(desk.downs, 0);
        // An open popup takes the mouse input, so it has to be closed before the next press.
        iconMenu.hide();

        // An empty spot of the surface opens the surface's menu on the surface.
        desk.press(QPoint(10, 10), Qt::RightButton);
        QVERIFY(desktopMenu.isVisible());
        QCOMPARE(desktop::popupComponent(&desktopMenu), surface);
        desktopMenu.hide();
    }

    void destroyedPopupMenuIsForgotten()
    {
        Desk desk;
        QVERIFY(desk.ready());
        // Has no parent and is deleted by the test, to leave the button holding a pointer to a
        // menu that is gone.
        auto *menu = new QMenu;
        menu->setObjectName(QStringLiteral("Gl_PopupMenu"));
        desk.button->PopupMenu = menu;
        delete menu;
        QVERIFY(desk.button->PopupMenu.isNull());
        QCOMPARE(platform::readProperty(*desk.button, QStringLiteral("PopUpMenu")).toString(),
                 QString());
        desk.press(QPoint(90, 50), Qt::RightButton); // nothing to open, nothing to crash
        QVERIFY(desk.button->PopupMenu.isNull());
    }

    void disabledIgnoresTheMouse()
    {
        Desk desk;
        QVERIFY(desk.ready());
        desk.button->setFrameStyle(TFrameStyle::fsExplorer);
        desk.press(QPoint(90, 50));
        QVERIFY(desk.button->pressedLook());
        desk.button->setEnabled(false); // disabling mid-press forgets the press
        QVERIFY(!desk.button->pressedLook());
        // The release belongs to a press made before disabling. It must raise neither an up nor a
        // click, and the press after it must not count as a down.
        desk.moveTo(QPoint(120, 70));
        desk.release(QPoint(120, 70));
        desk.press(QPoint(90, 50));
        desk.moveTo(QPoint(100, 60));
        desk.release(QPoint(100, 60));
        QCOMPARE(desk.button->pos(), QPoint(80, 40));
        QCOMPARE(desk.downs, 1);
        QCOMPARE(desk.ups, 0);
        QCOMPARE(desk.clicks, 0);

        // Qt holds mouse presses back from a disabled widget but not enter events, so the button
        // itself has to ignore this one.
        QEnterEvent enter(QPointF(5, 5), QPointF(85, 45), desk.button->mapToGlobal(QPointF(5, 5)));
        QCoreApplication::sendEvent(desk.button, &enter);
        QVERIFY(!desk.button->hovered());
        QCOMPARE(desk.enters, 0);
        desk.button->setEnabled(true);
        // The very same event counts once the button is enabled, so the state alone made the
        // difference.
        QCoreApplication::sendEvent(desk.button, &enter);
        QVERIFY(desk.button->hovered());
        QCOMPARE(desk.enters, 1);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(desk.button, &leave);
        QVERIFY(!desk.button->hovered());
    }

    void accelerator_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QChar>("key");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("handled");
        QTest::newRow("its letter") << "&Client List" << QChar(u'c') << true << true;
        // The key is an upper-case L here and a lower-case c in the row above, both marked by
        // capitals in the caption, so case does not matter.
        QTest::newRow("upper case") << "Client &List" << QChar(u'L') << true << true;
        // The caption contains this letter, but just the one after the ampersand counts.
        QTest::newRow("another letter") << "&Client List" << QChar(u'l') << true << false;
        QTest::newRow("disabled") << "&Client List" << QChar(u'c') << false << false;
        // A double ampersand stands for a plain one in the text, so the B after it must not be
        // taken for the marked letter.
        QTest::newRow("&& is no accelerator") << "A&&B" << QChar(u'b') << true << false;
        QTest::newRow("no ampersand") << "Client" << QChar(u'c') << true << false;
    }

    void accelerator()
    {
        QFETCH(QString, caption);
        QFETCH(QChar, key);
        QFETCH(bool, enabled);
        QFETCH(bool, handled);
        TTransparentButton button;
        int clicks = 0;
        button.OnClick = [&](QObject *) { ++clicks; };
        button.setCaption(caption);
        button.setEnabled(enabled);
        // The result says whether the key was used, and a used key runs OnClick at once, without
        // any press or release.
        QCOMPARE(button.DialogChar(key), handled);
        QCOMPARE(clicks, handled ? 1 : 0);
    }

    void acceleratorKeyClicks()
    {
        Desk desk;
        desk.button->setCaption(QStringLiteral("&Time clock"));
        desk.top->activateWindow();
        // Key input needs an active window, not merely an exposed one, and some systems refuse to
        // activate it; the test is skipped there.
        if (!QTest::qWaitForWindowActive(desk.top.get()))
            QSKIP("the window cannot be made active here");
        // Sent to the window and not to the button, so the button must be reached without having
        // the focus.
        QTest::keyClick(desk.top.get(), Qt::Key_T, Qt::AltModifier);
        QCOMPARE(desk.clicks, 1);
    }
};

// As this class too is declared in a source file, its moc output is included after it.
TESS_TEST_MAIN(TestTransparentButton)
#include "tst_transbtn.moc"
