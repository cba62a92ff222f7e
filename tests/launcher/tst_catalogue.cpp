// The option catalogue and the window-free half of the launcher.
#include "TestMain.h"
#include "launcher/Catalogue.h"
#include "launcher/OptionLauncher.h"

#include <QTest>

namespace {
// One row of the expected layout. A right is given both as a bit index over the whole block and as
// a byte plus the bit inside that byte: gl03 has bit 15, so byte 15 / 8 = 1 and bit 15 % 8 = 7.
// The indexes step by 15 for each group and by 105 for each module: gl starts at 0, ar at 105 and
// ap at 210.
struct Published
{
    // Also handed to QVERIFY2 as the failure text, so a failing row names its option.
    const char *code;
    int bit;
    int byte;
    int bitInByte;
};
// Right bits as published for the module libraries that maintain the rights blocks.
const Published published[] = {
    {"gl01", 0, 0, 0},      {"glfs", 1, 0, 1},      {"gl18", 2, 0, 2},      {"gl03", 15, 1, 7},
    {"gl12", 16, 2, 0},     {"gl07", 30, 3, 6},     {"gl06", 31, 3, 7},     {"gl04", 32, 4, 0},
    {"gl08", 33, 4, 1},     {"gl09", 34, 4, 2},     {"gl10", 35, 4, 3},     {"gl16", 36, 4, 4},
    {"gl15", 37, 4, 5},     {"gl19", 38, 4, 6},     {"gl05", 45, 5, 5},     {"gl13", 46, 5, 6},
    {"gl14", 47, 5, 7},     {"ar01", 105, 13, 1},   {"ar091", 106, 13, 2},  {"ar05", 120, 15, 0},
    {"ar06", 121, 15, 1},   {"ar04", 135, 16, 7},   {"ar07", 136, 17, 0},   {"ar08", 137, 17, 1},
    {"ar10", 138, 17, 2},   {"ar09", 139, 17, 3},   {"ar03", 140, 17, 4},   {"ar11", 150, 18, 6},
    {"ar12", 151, 18, 7},   {"ap01", 210, 26, 2},   {"ap071", 211, 26, 3},  {"ap04", 225, 28, 1},
    {"ap05", 226, 28, 2},   {"ap09", 227, 28, 3},   {"ap03", 240, 30, 0},   {"ap06", 241, 30, 1},
    {"ap08", 242, 30, 2},   {"ap13", 243, 30, 3},   {"ap07", 244, 30, 4},   {"ap02", 245, 30, 5},
    {"ap10", 255, 31, 7},   {"ap11", 256, 32, 0},   {"ap12", 257, 32, 1},   {"ut02", 315, 39, 3},
    {"ut03", 316, 39, 4},   {"mcomP", 317, 39, 5},  {"ut09", 318, 39, 6},   {"ut10", 319, 39, 7},
    {"ut07", 345, 43, 1},   {"ut06", 346, 43, 2},   {"tb01", 420, 52, 4},   {"tb02", 421, 52, 5},
    {"tb13", 422, 52, 6},   {"tb16", 423, 52, 7},   {"tb03", 435, 54, 3},   {"tb07", 436, 54, 4},
    {"tb04", 450, 56, 2},   {"tb09", 451, 56, 3},   {"tb08", 452, 56, 4},   {"tb101", 453, 56, 5},
    {"tb102", 454, 56, 6},  {"tb103", 455, 56, 7},  {"tb104", 456, 57, 0},  {"tb105", 457, 57, 1},
    {"tb106", 458, 57, 2},  {"tb15", 459, 57, 3},   {"tb18", 460, 57, 4},   {"tb05", 465, 58, 1},
    {"tb11", 466, 58, 2},   {"tb12", 467, 58, 3},   {"pa101", 525, 65, 5},  {"pa3011", 526, 65, 6},
    {"pa104", 527, 65, 7},  {"pa106", 528, 66, 0},  {"pa107", 529, 66, 1},  {"pa108", 530, 66, 2},
    {"pa109", 531, 66, 3},  {"pa22", 532, 66, 4},   {"pa20", 533, 66, 5},   {"pa23", 534, 66, 6},
    {"pa04", 540, 67, 4},   {"pa06", 541, 67, 5},   {"pa02", 555, 69, 3},   {"pa05", 556, 69, 4},
    {"pa07", 557, 69, 5},   {"pa301", 558, 69, 6},  {"pa302", 559, 69, 7},  {"pa303", 560, 70, 0},
    {"pa08", 561, 70, 1},   {"pa21", 562, 70, 2},   {"pa09", 570, 71, 2},   {"pa1001", 571, 71, 3},
    {"pa1002", 572, 71, 4}, {"pa1003", 573, 71, 5}, {"pa1004", 574, 71, 6},
};
} // namespace

// The slots share no members and need no order among themselves; each reads the catalogue or calls
// a launcher function with values of its own.
class TestCatalogue : public QObject
{
    Q_OBJECT
private slots:
    // The sizes are compared first because the loop looks in one direction only and would not
    // notice a catalogue option that the table lacks. When the counts agree and each table code is
    // found, neither list holds an entry of its own.
    void rightBitsMatchThePublishedTable()
    {
        QCOMPARE(catalogue::options().size(), qsizetype(std::size(published)));
        for (const Published &p : published) {
            const OptionEntry *e = catalogue::find(QString::fromLatin1(p.code));
            // A failed check returns from the slot, so the lines below may dereference the
            // pointer.
            QVERIFY2(e, p.code);
            QCOMPARE(e->rightBit(), p.bit);
            // These two lines check the table against itself, so that a mistyped row shows up even
            // when its bit index is right.
            QCOMPARE(p.bit / 8, p.byte);
            QCOMPARE(p.bit % 8, p.bitInByte);
            // Position 15 in group 0 would be bit 15, which is already gl03, the first option of
            // group 1.
            QVERIFY2(e->position < 15, p.code); // stays inside its group's bits
        }
    }

    // Suffixes must be distinguishable from codes: stripping the popup code or the desktop form
    // has to lead back to the same option.
    void codesAndPopupCopies()
    {
        for (const OptionEntry &e : catalogue::options()) {
            // stripSuffixes cuts a final p or S, so a code that itself ended in one would lose its
            // last letter when requested. The capital P of mcomP is allowed because the cut is
            // case-sensitive.
            QVERIFY2(!e.code.endsWith(u'p') && !e.code.endsWith(u'S'), qPrintable(e.code));
            QCOMPARE(launcher::stripSuffixes(e.popupCode).code, e.code);
            QCOMPARE(launcher::stripSuffixes(e.code + u'S').code, e.code);
            QVERIFY(!e.english.isEmpty() && !e.french.isEmpty());
        }
        QCOMPARE(catalogue::find("mcomP")->popupCode, QStringLiteral("mcomPp"));
        QCOMPARE(catalogue::find("pa21")->popupCode, QStringLiteral("pa21p"));
        QCOMPARE(catalogue::find("tb18")->popupCode, QStringLiteral("tb18p"));
        // Captions are compared exactly, so the double space here and the trailing space of the
        // next caption are part of the expected text.
        QCOMPARE(catalogue::find("ap10")->popupEnglish,
                 QStringLiteral("Print and  update cheques"));
        QCOMPARE(catalogue::find("ap01")->popupFrench,
                 QStringLiteral("Maintenance des fournisseurs "));
        // The literal is split after \x89 because a hex escape takes in as many hex digits as
        // follow it, and the c of the next word is one.
        QCOMPARE(catalogue::find("gl03")->french,
                 QString::fromUtf8("\xc3\x89"
                                   "critures au journal g\xc3\xa9n\xc3\xa9ral"));
        // Module 3 starts at bit 315, so its group 1 would be bits 330 to 344 and its group 3 bits
        // 360 to 374. The published table has no option in either range, and such a group must
        // give an empty list.
        QVERIFY(catalogue::optionsOf(3, 1).isEmpty());
        QVERIFY(catalogue::optionsOf(3, 3).isEmpty());
    }

    void suffixes_data()
    {
        QTest::addColumn<QString>("requested");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("fromDesktop");
        QTest::newRow("menu") << "gl03"
                              << "gl03" << false;
        QTest::newRow("popup") << "gl03p"
                               << "gl03" << false;
        QTest::newRow("capital P stays") << "mcomP"
                                         << "mcomP" << false;
        QTest::newRow("popup of mcomP") << "mcomPp"
                                        << "mcomP" << false;
        QTest::newRow("shortcut") << "ar09S"
                                  << "ar09" << true;
        QTest::newRow("list panel") << "pa101S"
                                    << "pa101" << true;
        // Only one p is cut, so the result may still end in one; the cut is not repeated until
        // none is left.
        QTest::newRow("one p only") << "gl03pp"
                                    << "gl03p" << false;
        // The p is taken off first and the S after it, so both go in one call and the desktop flag
        // is still set.
        QTest::newRow("p then S") << "gl03Sp"
                                  << "gl03" << true;
        QTest::newRow("one S only") << "gl03SS"
                                    << "gl03S" << true;
    }
    void suffixes()
    {
        QFETCH(QString, requested);
        QFETCH(QString, code);
        QFETCH(bool, fromDesktop);
        const launcher::StrippedCode s = launcher::stripSuffixes(requested);
        QCOMPARE(s.code, code);
        QCOMPARE(s.fromDesktop, fromDesktop);
    }

    // A context of "unchanged" means that the call must leave the caller's string as it was. The
    // other rows expect the module prefix, because several options are served by the shared
    // libraries gl18 and gl19, which then need to be told the module.
    void libraryNames_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("context");
        QTest::newRow("plain") << "gl03"
                               << "gl03.dll"
                               << "unchanged";
        QTest::newRow("gl18") << "gl18"
                              << "gl18.dll"
                              << "gl";
        QTest::newRow("gl19") << "gl19"
                              << "gl19.dll"
                              << "gl";
        QTest::newRow("ap07") << "ap07"
                              << "gl19.dll"
                              << "ap";
        // ap071 begins with ap07 but belongs to the other shared library, so the codes must be
        // compared whole and not by prefix. The same holds for ar091 and pa3011.
        QTest::newRow("ap071") << "ap071"
                               << "gl18.dll"
                               << "ap";
        QTest::newRow("ar09") << "ar09"
                              << "gl19.dll"
                              << "ar";
        QTest::newRow("ar091") << "ar091"
                               << "gl18.dll"
                               << "ar";
        QTest::newRow("pa301") << "pa301"
                               << "gl19.dll"
                               << "pa";
        QTest::newRow("pa3011") << "pa3011"
                                << "gl18.dll"
                                << "pa";
        // In capitals the code is not recognised as a shared option and falls back to its own name
        // plus .dll.
        QTest::newRow("case matters") << "AP07"
                                      << "AP07.dll"
                                      << "unchanged";
        QTest::newRow("mcomP") << "mcomP"
                               << "mcomP.dll"
                               << "unchanged";
    }
    void libraryNames()
    {
        QFETCH(QString, code);
        QFETCH(QString, library);
        QFETCH(QString, context);
        // Seeded with a marker instead of an empty string, so that a row can tell a context left
        // alone from one that was written.
        QString callContext = QStringLiteral("unchanged");
        QCOMPARE(launcher::optionLibraryName(code, &callContext), library);
        QCOMPARE(callContext, context);
    }

    void permittedIsAWholeLine()
    {
        // The empty string stands in the list like a menu line without a right; it must not
        // disturb the lookup of the entries after it.
        const QStringList list{"gl03", "", "ar091", "mcomP"};
        QVERIFY(launcher::isPermitted("gl03", list));
        QVERIFY(!launcher::isPermitted("ar09", list));
        QVERIFY(!launcher::isPermitted("mcomp", list));
        // A search inside the joined text would accept this, since gl0 is the start of gl03.
        QVERIFY(!launcher::isPermitted("gl0", list));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file;
// without it the meta-object code would be missing at link time.
TESS_TEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
