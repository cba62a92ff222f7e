/*
 * Checks the six icons that createBuiltInIcons puts on a wallpaper: their place, texts, properties
 * and pictures, and what tells them from a shortcut the user made. Each test builds a wallpaper of
 * its own, which owns the icons as their parent, and reads most settings by property name. The
 * language is one setting for the whole program, held by the Localisation singleton; icons already
 * on the wall follow when it changes, so the tests switch it and compare the texts again. The last
 * two tests look at the glyphs pixel by pixel.
 */
#include "TestMain.h"
#include "data/BuiltInGlyphs.h"
#include "desktop/BuiltInIcons.h"
#include "desktop/TransBtn.h"
#include "desktop/Wall.h"
#include "platform/Component.h"
#include "platform/Localisation.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

Q_DECLARE_METATYPE(QList<int>)

class TestBuiltInIcons : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test and every data row, also when a comparison failed and returned while
    // French was set, so that the next one starts in English.
    void cleanup()
    {
        platform::Localisation::instance().setCurrent(platform::Localisation::English);
    }

    void designs_data()
    {
        // The index is the icon's place in the list that createBuiltInIcons returns, so these rows
        // fix the order as well as the looks.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<bool>("visible");
        QTest::newRow("ClientBtn") << 0 << "ClientBtn"
                                   << "Client List"
                                   << "Liste des clients" << QPoint(8, 8) << true;
        QTest::newRow("TimerBtn") << 1 << "TimerBtn"
                                  << "Time clock"
                                  << "Horloge" << QPoint(96, 8) << true;
        QTest::newRow("SupplierBtn") << 2 << "SupplierBtn"
                                     << "Supplier List"
                                     << "Liste des fournisseurs" << QPoint(8, 92) << true;
        QTest::newRow("AccountsBtn") << 3 << "AccountsBtn"
                                     << "Account List"
                                     << "Liste des comptes" << QPoint(8, 176) << true;
        // The one icon that starts hidden. It still has its place in the column, where the icons
        // stand 84 pixels apart: 8, 92, 176, 260, 344.
        QTest::newRow("EmployeeBtn")
            << 4 << "EmployeeBtn"
            << "Employee List" << QString::fromUtf8("Liste des employ\xc3\xa9s") << QPoint(8, 260)
            << false;
        QTest::newRow("ToDoListBtn") << 5 << "ToDoListBtn"
                                     << "Things to do"
                                     << "A Faire" << QPoint(8, 344) << true;
    }

    void designs()
    {
        QFETCH(int, index);
        QFETCH(QString, name);
        QFETCH(QString, english);
        QFETCH(QString, french);
        QFETCH(QPoint, position);
        QFETCH(bool, visible);
        TWallpaper wall;
        const QList<TTransparentButton *> icons = desktop::createBuiltInIcons(&wall);
        // Also guards the indexing on the next line.
        QCOMPARE(icons.size(), 6);
        TTransparentButton *icon = icons[index];
        QCOMPARE(icon->parent(), &wall);
        QCOMPARE(icon->objectName(), name);
        QCOMPARE(icon->geometry(), QRect(position, QSize(73, 65)));
        QCOMPARE(icon->Caption(), english);
        auto read = [&](const char *p) { return platform::readProperty(*icon, QLatin1String(p)); };
        QCOMPARE(read("Visible").toBool(), visible);
        QCOMPARE(read("Tag").toInt(), 1);
        QCOMPARE(read("TextAlign").toString(), QStringLiteral("ttaBottom"));
        QCOMPARE(read("WordWrap").toBool(), true);
        QCOMPARE(read("BorderWidth").toInt(), 0);
        QCOMPARE(read("FrameStyle").toString(), QStringLiteral("fsRegular"));
        QCOMPARE(read("ShowPressed").toBool(), false);
        QCOMPARE(read("Movable").toBool(), true);
        QCOMPARE(read("Font.Height").toInt(), -13);
        QCOMPARE(read("Font.Name").toString(), QStringLiteral("Arial"));
        QCOMPARE(read("Font.Color").toString(), QStringLiteral("clWhite"));
        // A bitmap file begins with the letters BM, so the property gives the picture as the bytes
        // of such a file.
        QVERIFY(read("Glyph").toByteArray().startsWith("BM"));

        platform::Localisation::instance().setCurrent(platform::Localisation::French);
        // Nothing is called on the icon here: the change of language alone has to replace its
        // caption.
        QCOMPARE(icon->Caption(), french);
        // Icons made while French is set get French captions from the start. This puts a second
        // set of six on the same wallpaper, which deletes them with the first.
        QCOMPARE(desktop::createBuiltInIcons(&wall)[index]->Caption(), french);
        platform::Localisation::instance().setCurrent(platform::Localisation::English);
        QCOMPARE(icon->Caption(), english);
    }

    // Resting the mouse on an icon tells what it opens and how, in the current language;
    // a shortcut's tells that it runs its option; a wallpaper that shows no hints, none.
    void tooltipsInBothLanguages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("french");
        QTest::newRow("clients") << "ClientBtn"
                                 << "Opens or closes the list of clients"
                                 << "Ouvre ou ferme la liste des clients";
        QTest::newRow("time clock") << "TimerBtn"
                                    << "Opens the time clock"
                                    << "Ouvre l'horloge";
        QTest::newRow("note") << "ToDoListBtn"
                              << "Opens or closes the things-to-do note"
                              << QString::fromUtf8(
                                     "Ouvre ou ferme la note des choses \xc3\xa0 faire");
        // Not the name of a built-in icon, so it gets the general text that a shortcut shows.
        QTest::newRow("shortcut") << "gl08S"
                                  << "Runs this option"
                                  << "Lance cette option";
    }
    void tooltipsInBothLanguages()
    {
        QFETCH(QString, name);
        QFETCH(QString, english);
        QFETCH(QString, french);
        TWallpaper wall;
        wall.resize(400, 400);
        // Made directly, not by createBuiltInIcons, so the name is all the button has to choose
        // its tooltip by.
        auto *icon = new TTransparentButton(&wall);
        icon->setObjectName(name);
        icon->setGeometry(8, 8, 73, 65);
        wall.show();
        // Sends the event that Qt sends when the mouse rests on a widget and returns the text
        // shown, or an empty string if the icon turned the event down or no tooltip is up.
        const auto hover = [icon] {
            QToolTip::hideText();
            QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), icon->mapToGlobal(QPoint(10, 10)));
            QApplication::sendEvent(icon, &help);
            return help.isAccepted() && QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(hover(),
                 english + QStringLiteral("\nDouble-click or Enter; a right-click shows its menu"));
        platform::Localisation::instance().setCurrent(platform::Localisation::French);
        // The literal is split after \xa9 because a hex escape takes in every hex digit that
        // follows, and the e of the word is one.
        QCOMPARE(hover(), french + QString::fromUtf8("\nDouble-clic ou Entr\xc3\xa9"
                                                     "e ; un clic droit affiche son menu"));
        // Set on the wallpaper, not on the icon: the icon has to ask its parent whether hints are
        // wanted.
        platform::writeProperty(wall, QStringLiteral("ShowHint"), false);
        QCOMPARE(hover(), QString());
        QToolTip::hideText();
    }

    void aCaptionTheUserGaveIsKept()
    {
        TWallpaper wall;
        TTransparentButton *client = desktop::createBuiltInIcons(&wall).first();
        // No longer one of the default captions, which is what keeps it from being translated.
        client->setCaption(QStringLiteral("Customers"));
        platform::Localisation::instance().setCurrent(platform::Localisation::French);
        QCOMPARE(client->Caption(), QStringLiteral("Customers"));

        // Declared after the wallpaper, so it is destroyed first and leaves its parent before the
        // wallpaper deletes the children it still has.
        TTransparentButton shortcut(&wall); // not a built-in icon
        shortcut.setObjectName(QStringLiteral("gl03S"));
        shortcut.setCaption(QStringLiteral("Client List"));
        // French is still set here. The caption is the very text of the client icon, but the name
        // is not, so it must not become "Liste des clients".
        desktop::retranslateBuiltInIcon(&shortcut);
        QCOMPARE(shortcut.Caption(), QStringLiteral("Client List"));
    }

    void glyphsAreOurs()
    {
        for (const char *name : {"ClientBtn", "TimerBtn", "SupplierBtn", "AccountsBtn",
                                 "EmployeeBtn", "ToDoListBtn"}) {
            const QImage glyph = builtinglyphs::builtInGlyph(QLatin1String(name));
            QCOMPARE(glyph.size(), QSize(32, 32));
            // The bottom left pixel gives the transparent colour, as in the drawing test below.
            const QRgb key = glyph.pixel(0, 31);
            QCOMPARE(glyph.pixel(0, 0), key); // also the embossing background
            QSet<QRgb> colours;
            int keyed = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    colours.insert(glyph.pixel(x, y));
                    keyed += glyph.pixel(x, y) == key;
                }
            // The transparent colour is one of those counted, so the drawing itself uses at least
            // two.
            QVERIFY2(colours.size() >= 3, name);
            // Of the 32 * 32 = 1024 pixels, 101 to 823 may be transparent, which leaves at least
            // 201 drawn.
            QVERIFY2(keyed > 100 && keyed < 1024 - 200, name); // a picture, not a blank
        }
        // A name without a built-in glyph gives a null image, not a substitute picture.
        QVERIFY(builtinglyphs::builtInGlyph(QStringLiteral("gl03S")).isNull());
    }

    // The glyph of a desktop icon stands centred, 2 pixels below the top edge, and its
    // transparent colour shows the desktop through.
    void glyphTwoPixelsBelowTheTop()
    {
        TWallpaper wall;
        TTransparentButton *icon = desktop::createBuiltInIcons(&wall)[1];
        const QImage glyph = icon->Glyph();
        const QRgb key = glyph.pixel(0, 31);
        // This format reads back as fully opaque pixels, as qRgb makes them, so the colours can be
        // compared directly.
        QImage image(icon->size(), QImage::Format_RGB32);
        const QRgb behind = qRgb(1, 2, 3);
        image.fill(behind);
        // The empty flags leave out DrawWindowBackground, which is on by default. With it the
        // widget's background would be painted over the fill colour, and the transparent pixels
        // could not be told.
        icon->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb expected = glyph.pixel(x, y) == key ? behind : glyph.pixel(x, y);
                // Centred in the icon's width of 73: (73 - 32) / 2 = 20.5, rounded down to 20. The
                // first pixel that differs ends the test and is named in the message.
                if (image.pixel(20 + x, 2 + y) != expected)
                    QFAIL(qPrintable(QStringLiteral("glyph pixel %1, %2").arg(x).arg(y)));
            }
        // The row just above the glyph has to be untouched over the whole width, so the picture
        // cannot begin a pixel too high.
        for (int x = 0; x < 73; ++x)
            QCOMPARE(image.pixel(x, 1), behind);
    }
};

TESS_TEST_MAIN(TestBuiltInIcons)
#include "tst_builtinicons.moc"
