// Registry, folder texts, placements and the date and currency settings of start-up.
#include "Fixtures.h"
#include "TestMain.h"

#include "platform/Error.h"
#include "platform/Localisation.h"
#include "platform/NativePath.h"
#include "platform/Registry.h"
#include "shell/StartupSettings.h"

#include <QDir>
#include <QFile>
#include <QTest>

// The cases that use the registry create a TempHome first and the Registry after it, and those
// that need a hand-written file finish writing it before the Registry exists. Keep that order when
// adding a case, so that the settings are read from the temporary home.
class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init() before each test function and again before each data row. Localisation
    // is one object for the whole process, so without the reset the French set by
    // dateAndCurrency() would carry over into later rows.
    void init() { platform::Localisation::instance().reset(); }

    void firstRunCreatesKeyAndReadsDefaults()
    {
        TempHome home;
        // Checked before the read, so that the later check proves the reading itself created the
        // file.
        QVERIFY(!QFile::exists(home.registryFile()));
        platform::Registry registry;
        const RegistrySettings s =
            readRegistrySettings(registry, platform::Localisation::instance());
        QVERIFY(QFile::exists(home.registryFile()));
        QCOMPARE(s.customer, QString());
        QCOMPARE(s.languageId, 10);
        QCOMPARE(s.programFolder, QStringLiteral("e:\\tsdesk\\bin"));
        QCOMPARE(s.dataFolder, QStringLiteral("e:\\tsdesk\\data"));
        QCOMPARE(s.payroll, QStringLiteral("n"));
        QCOMPARE(s.showTips, QStringLiteral("y"));
        // The order is height, left, top, width and a flag, as placements() shows: 520 high, 20
        // from the left, 36 from the top, 750 wide, position not stored.
        QCOMPARE(s.formPlacement, QStringLiteral("520,20,36,750,N"));
        QCOMPARE(s.intl, QStringLiteral("N"));
    }

    // A row gives one raw line of the file and the section it is written under; the name is then
    // looked up and must yield the expected text.
    void handWrittenValues_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The value must come back as one text. A reader that takes commas as list separators, as
        // the INI format of QSettings does, would fail here.
        QTest::newRow("commas stay text") << "Form=600,10,10,800,Y"
                                          << "tsdesk"
                                          << "Form"
                                          << "600,10,10,800,Y";
        QTest::newRow("quotes stay text") << "customer=\"y\""
                                          << "tsdesk"
                                          << "customer"
                                          << "\"y\"";
        // An entry without text counts as present: exists() is true and read() returns the empty
        // text, not the caller's default.
        QTest::newRow("present but empty") << "datadrive="
                                           << "tsdesk"
                                           << "datadrive"
                                           << "";
        QTest::newRow("backslashes") << "pgmdrive=c:\\apps"
                                     << "tsdesk"
                                     << "pgmdrive"
                                     << "c:\\apps";
        QTest::newRow("names ignore case") << "PAYROLL=Y"
                                           << "tsdesk"
                                           << "payroll"
                                           << "Y";
        QTest::newRow("other section") << "intl=y"
                                       << "Settings"
                                       << "intl"
                                       << "y";
        // The escaped bytes are the UTF-8 form of a single character; handWrittenValues() encodes
        // it again when it writes the file, so this row checks that the registry reads the file as
        // UTF-8.
        QTest::newRow("accented") << QString::fromUtf8("CurrSmbl=\xe2\x82\xac") << "Settings"
                                  << "CurrSmbl" << QString::fromUtf8("\xe2\x82\xac");
    }
    void handWrittenValues()
    {
        QFETCH(QString, line);
        QFETCH(QString, section);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        TempHome home;
        // QFile::open() can create a file but not the folders above it.
        QDir().mkpath(QFileInfo(home.registryFile()).absolutePath());
        QFile f(home.registryFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(("[" + section + "]\n" + line + "\n").toUtf8());
        // Closing flushes the buffered text to disk, where the Registry will look for it.
        f.close();
        platform::Registry registry;
        QVERIFY(registry.exists(section, name));
        QCOMPARE(registry.read(section, name, QStringLiteral("default")), expected);
        // The same name under another section must not be found, so the caller's default comes
        // back.
        QCOMPARE(registry.read(QStringLiteral("nowhere"), name, QStringLiteral("default")),
                 QStringLiteral("default"));
    }

    void writeKeepsOtherLines()
    {
        TempHome home;
        platform::Registry registry;
        registry.open();
        registry.write("tsdesk", "Form", "600,10,10,800,Y");
        registry.write("Settings", "intl", "Y");
        registry.write("tsdesk", "showtips", "N");
        // The second write of Form must replace its value in place of adding a rival entry, and
        // must leave showtips and the Settings section, written in between, as they were.
        registry.write("tsdesk", "Form", "520,20,36,750,Y");
        // A second object does the reading, so the values have to reach it from outside the first
        // one.
        platform::Registry again;
        QCOMPARE(again.read("tsdesk", "Form"), QStringLiteral("520,20,36,750,Y"));
        QCOMPARE(again.read("tsdesk", "showtips"), QStringLiteral("N"));
        QCOMPARE(again.read("Settings", "intl"), QStringLiteral("Y"));
        // An entry takes one line, so a line break inside a value would split it in two; write()
        // refuses with an Error.
        QVERIFY_THROWS_EXCEPTION(platform::Error, registry.write("tsdesk", "x", "a\nb"));
    }

    // A row puts one line under [tsdesk]; the columns it does not influence keep their defaults,
    // such as language 10 and payroll "n".
    void registryEdgeCases_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("dataFolder");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("payroll");
        // The setting supplies the drive alone: "d:" followed by "\\tsdesk\\data" replaces the
        // default that starts with "e:".
        QTest::newRow("datadrive d:") << "datadrive=d:"
                                      << "d:\\tsdesk\\data" << 10 << "n";
        // An empty drive is used as it stands and does not bring back "e:". The folder then has no
        // drive letter, a form that nativePaths() covers in its "no drive" row.
        QTest::newRow("datadrive empty") << "datadrive="
                                         << "\\tsdesk\\data" << 10 << "n";
        QTest::newRow("French") << "language=21062"
                                << "e:\\tsdesk\\data" << 21062 << "n";
        // Two ways to fail lead to the same fallback: "fr" is no number, and 99 in the next row is
        // a number that matches no language. Both give 10.
        QTest::newRow("language not a number") << "language=fr"
                                               << "e:\\tsdesk\\data" << 10 << "n";
        QTest::newRow("language unknown") << "language=99"
                                          << "e:\\tsdesk\\data" << 10 << "n";
        QTest::newRow("payroll Y") << "payroll=Y"
                                   << "e:\\tsdesk\\data" << 10 << "Y";
        // The text is passed on as written, neither shortened to one letter nor changed in case.
        QTest::newRow("payroll yes") << "payroll=yes"
                                     << "e:\\tsdesk\\data" << 10 << "yes";
    }
    void registryEdgeCases()
    {
        QFETCH(QString, ini);
        QFETCH(QString, dataFolder);
        QFETCH(int, language);
        QFETCH(QString, payroll);
        TempHome home;
        QDir().mkpath(QFileInfo(home.registryFile()).absolutePath());
        QFile f(home.registryFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(("[tsdesk]\n" + ini + "\n").toUtf8());
        f.close();
        platform::Registry registry;
        const RegistrySettings s =
            readRegistrySettings(registry, platform::Localisation::instance());
        QCOMPARE(s.dataFolder, dataFolder);
        QCOMPARE(s.languageId, language);
        QCOMPARE(s.payroll, payroll);
    }

    // Both the text and the hltw list run height, left, top, width; the fifth item of the text
    // becomes the stored flag.
    void placements_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QList<int>>("hltw");
        QTest::addColumn<bool>("stored");
        QTest::newRow("default") << "520,20,36,750,N" << QList<int>{520, 20, 36, 750} << false;
        QTest::newRow("stored Y") << "600,10,10,800,Y" << QList<int>{600, 10, 10, 800} << true;
        // The flag N does not discard the numbers: the size and position are still returned, and
        // just useStoredPosition is false.
        QTest::newRow("centred N") << "600,10,10,800,N" << QList<int>{600, 10, 10, 800} << false;
        // The comparison is exact, so a lower-case y counts as no.
        QTest::newRow("lower y is not Y")
            << "600,10,10,800,y" << QList<int>{600, 10, 10, 800} << false;
        // One missing item rejects the whole text. The result is the complete default, 520, 20,
        // 36, 750, and not a mixture that keeps the valid 600.
        QTest::newRow("four items") << "600,10,10,800" << QList<int>{520, 20, 36, 750} << false;
        QTest::newRow("not numbers") << "600,ten,10,800,Y" << QList<int>{520, 20, 36, 750} << false;
        QTest::newRow("empty") << "" << QList<int>{520, 20, 36, 750} << false;
        // A width of zero rejects the value although it is a number, and the trailing Y is dropped
        // along with the rest.
        QTest::newRow("zero width") << "600,10,10,0,Y" << QList<int>{520, 20, 36, 750} << false;
    }
    void placements()
    {
        QFETCH(QString, value);
        QFETCH(QList<int>, hltw);
        QFETCH(bool, stored);
        const FormPlacementValue p = parseFormPlacement(value);
        // The extra parentheses are needed because the preprocessor does not group by braces: the
        // commas in the list would otherwise be taken as separators between macro arguments.
        QCOMPARE((QList<int>{p.height, p.left, p.top, p.width}), hltw);
        QCOMPARE(p.useStoredPosition, stored);
    }

    void placementInsideTheScreen_data()
    {
        QTest::addColumn<QRect>("placement");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("placed");
        const QRect area(0, 0, 1280, 680); // 1920 x 1080 at 1.5, less a panel
        QTest::newRow("inside stays") << QRect(20, 36, 750, 520) << area << QRect(20, 36, 750, 520);
        // The rectangle moves up just far enough for its lower edge to fit: 680 - 520 = 160. Its
        // size and left edge stay.
        QTest::newRow("bottom off screen")
            << QRect(400, 300, 750, 520) << area << QRect(400, 160, 750, 520);
        // The same rule sideways: 1280 - 750 = 530.
        QTest::newRow("right off screen")
            << QRect(900, 36, 750, 520) << area << QRect(530, 36, 750, 520);
        QTest::newRow("above and left")
            << QRect(-50, -20, 750, 520) << area << QRect(0, 0, 750, 520);
        // When moving cannot help, the size is cut down to that of the area.
        QTest::newRow("larger than the area")
            << QRect(0, 0, 1600, 900) << area << QRect(0, 0, 1280, 680);
        // Limits are measured from the area's own corner, so a window at 0, 0 moves to 1920, 24 on
        // a screen that begins there.
        QTest::newRow("area not at the origin")
            << QRect(0, 0, 750, 520) << QRect(1920, 24, 1280, 680) << QRect(1920, 24, 750, 520);
        QTest::newRow("exactly the area") << area << area << area;
        // An empty area sets no limits, so the placement is returned unchanged, even at 5000,
        // 5000.
        QTest::newRow("no screen")
            << QRect(5000, 5000, 750, 520) << QRect() << QRect(5000, 5000, 750, 520);
    }
    void placementInsideTheScreen()
    {
        QFETCH(QRect, placement);
        QFETCH(QRect, area);
        QFETCH(QRect, placed);
        QCOMPARE(placementInside(placement, area), placed);
    }

    void dateAndCurrency_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("programDate");
        QTest::addColumn<QString>("languageDate");
        QTest::addColumn<QString>("positive");
        QTest::addColumn<QString>("negative");
        QTest::newRow("defaults") << ""
                                  << "DD/MM/YYYY"
                                  << "DD/MM/YYYY"
                                  << "$12.50"
                                  << "($12.50)";
        // The program's format keeps the 20 characters, while the language's copy holds the first
        // 15: "DDDD, D MMMM YY" loses the last two Y and " xx".
        QTest::newRow("20 characters") << "DateFmt=DDDD, D MMMM YYYY xx"
                                       << "DDDD, D MMMM YYYY xx"
                                       << "DDDD, D MMMM YY"
                                       << "$12.50"
                                       << "($12.50)";
        // R puts the symbol after the amount. The parentheses of a negative amount enclose the
        // symbol as well, giving "(12.50$)".
        QTest::newRow("align R") << "CurrAlign=R"
                                 << "DD/MM/YYYY"
                                 << "DD/MM/YYYY"
                                 << "12.50$"
                                 << "(12.50$)";
        // One row can carry several settings, since its text is written to the file unchanged and
        // the line break starts a second entry.
        QTest::newRow("align l") << "CurrAlign=l\nCurrSmbl=EUR"
                                 << "DD/MM/YYYY"
                                 << "DD/MM/YYYY"
                                 << "EUR12.50"
                                 << "(EUR12.50)";
    }
    void dateAndCurrency()
    {
        QFETCH(QString, ini);
        QFETCH(QString, programDate);
        QFETCH(QString, languageDate);
        QFETCH(QString, positive);
        QFETCH(QString, negative);
        TempHome home;
        QDir().mkpath(QFileInfo(home.registryFile()).absolutePath());
        QFile f(home.registryFile());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(("[Settings]\n" + ini + "\n").toUtf8());
        f.close();
        auto &l = platform::Localisation::instance();
        platform::Registry registry;
        applyDateCurrencySettings(registry, l);
        QCOMPARE(l.programFormat().shortDateFormat, programDate);
        // French is not the current language yet, so this reads the copy that the settings have
        // already placed in that language.
        QCOMPARE(l.language(platform::Localisation::French)->format.shortDateFormat, languageDate);
        QCOMPARE(l.formatCurrency(12.5), positive);
        QCOMPARE(l.formatCurrency(-12.5), negative);
        // Switching language re-applies that language's own copy.
        l.setCurrent(platform::Localisation::French);
        // For the row with 20 characters this is where the program's format changes from the full
        // text to the one cut to 15.
        QCOMPARE(l.programFormat().shortDateFormat, languageDate);
        QCOMPARE(l.formatCurrency(-12.5), negative);
    }

    void nativePaths_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected"); // %e, %d: drive folders; %h: home
        // The folder data1 is not created by the test, so a path that does not exist is still
        // converted, with the spelling it was given.
        QTest::newRow("default drive") << "e:\\tsdesk\\data1"
                                       << "%e/tsdesk/data1";
        QTest::newRow("upper-case drive") << "E:\\tsdesk\\bin"
                                          << "%e/tsdesk/bin";
        // The Drives entry written in nativePaths() sends d: to a folder of its own choice instead
        // of the default drive folder.
        QTest::newRow("mapped drive") << "d:\\tsdesk\\data"
                                      << "%h/mapped/tsdesk/data";
        // A path without a letter goes to the folder of drive e:.
        QTest::newRow("no drive") << "\\tsdesk\\data"
                                  << "%e/tsdesk/data";
        // A path that starts with a slash is taken as already native; just its backslashes are
        // turned.
        QTest::newRow("posix path") << "/srv/books\\data1"
                                    << "/srv/books/data1";
        // Where the folders and the file exist, their spelling on disk wins: TSDESK becomes
        // tsdesk, Data becomes data, and CLI.db becomes cli.DB.
        QTest::newRow("case of existing folder") << "e:\\TSDESK\\Data\\CLI.db"
                                                 << "%e/tsdesk/data/cli.DB";
    }
    void nativePaths()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        TempHome home;
        platform::Registry registry;
        registry.write("Drives", "d:", home.path() + "/mapped");
        QDir().mkpath(home.drive('e') + "/tsdesk/data");
        // Opening for writing creates an empty file, and the temporary QFile closes it at the end
        // of the statement.
        QFile(home.drive('e') + "/tsdesk/data/cli.DB").open(QIODevice::WriteOnly);
        // The home folder is known only at run time, so the rows hold marks that are filled in
        // here.
        expected.replace("%e", home.drive('e')).replace("%h", home.path());
        QCOMPARE(platform::nativePath(text), expected);
    }
};

TESS_TEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
