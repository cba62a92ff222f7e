// Finding an option by typing part of its caption or its code.
#include "TestMain.h"
#include "launcher/Catalogue.h"
#include "launcher/OptionFinder.h"
#include "platform/Localisation.h"

#include <QTest>

using launcher::FinderEntry;
using launcher::OptionFinder;

namespace {

// Lists the catalogue's codes in catalogue order. Passed as the permitted codes, this list leaves
// no option out for want of a right, so the tests that use it look at matching and ranking alone.
QStringList everyCode()
{
    QStringList codes;
    for (const OptionEntry &e : catalogue::options())
        codes << e.code;
    return codes;
}

// Reduces results to their codes and keeps their order, so a single QCOMPARE with a list checks
// which options were found, how many, and in what rank.
QStringList codesOf(const QList<FinderEntry> &entries)
{
    QStringList out;
    for (const FinderEntry &e : entries)
        out << e.code;
    return out;
}

// QTest wants each cell of a row to have exactly the type of its column. As plain int constants,
// these can be streamed straight into the int "language" column.
constexpr int English = platform::Localisation::English;
constexpr int French = platform::Localisation::French;

} // namespace

// The tests share no state: each one builds its own finder, and the language goes in as an
// argument of catalogueEntries, so the Localisation singleton is neither set nor reset here.
class TestOptionFinder : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this table with firstResult() by name. Each row gives a language, the typed
    // text and the code expected at the top; an empty code means that nothing may be found.
    void firstResult_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("first");
        QTest::newRow("en word start") << English << "trial"
                                       << "gl08";
        QTest::newRow("en two words") << English << "Trial balance"
                                      << "gl08";
        // The words may come in another order than in the caption, and each may be just a
        // beginning: "maint" stands for "Maintenance".
        QTest::newRow("en any order, partial") << English << "clients maint"
                                               << "ar01";
        // The typed text begins in the middle of a word, so a search that looked at word starts
        // alone would miss it.
        QTest::newRow("en inside a word") << English << "bursement"
                                          << "ap05";
        QTest::newRow("en accent typed plain") << English << "releve 1 am"
                                               << "pa106";
        QTest::newRow("en caption start first") << English << "general"
                                                << "gl04";
        QTest::newRow("code") << English << "gl03"
                              << "gl03";
        QTest::newRow("code, other case") << English << "GL03"
                                          << "gl03";
        // A space inside a code does not count: "gl 10" has to lead to gl10.
        QTest::newRow("code with a space") << English << "gl 10"
                                           << "gl10";
        // "ar0" begins ar01, ar07 and ar091 alike. The shorter codes go ahead of ar091, and among
        // those of equal length ar01 is expected.
        QTest::newRow("code start, shortest") << English << "ar0"
                                              << "ar01";
        // Compare with the next row: "etats" alone puts glfs first, while adding "fin" moves the
        // first place to gl10. A change in ranking can break one row and leave the other passing.
        QTest::newRow("fr without accents, a plain noun: its maintenance") << French << "etats"
                                                                           << "glfs";
        QTest::newRow("fr without accents") << French << "etats fin"
                                            << "gl10";
        QTest::newRow("fr capitals and accents")
            << French << QString::fromUtf8("ÉTATS fin") << "gl10";
        QTest::newRow("fr apostrophe") << French << "fin d'annee"
                                       << "gl14";
        QTest::newRow("fr first word") << French << "ecritures"
                                       << "gl03";
        QTest::newRow("fr circumflex") << French << "age"
                                       << "ar07";
        QTest::newRow("fr accent typed") << French << QString::fromUtf8("débour") << "ap05";
        // French is the language shown, yet the English wording still finds the option.
        QTest::newRow("fr typed as in English") << French << "Maintenance of clients"
                                                << "ar01";
        QTest::newRow("nothing like it") << English << "xyzzy"
                                         << "";
        // Spaces and a hyphen leave no word to look for. The result must then be empty, not the
        // whole catalogue.
        QTest::newRow("blank") << French << "  - "
                               << "";
    }
    // What users type, with the option they meant: partial words, plurals, slips, the words
    // they use rather than the caption's, the other language.
    void realisticQueries_data()
    {
        // The columns need the same names and types as those of firstResult_data(), because
        // firstResult() fetches them for this table too.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("first");
        QTest::newRow("clie") << English << "clie"
                              << "ar01";
        QTest::newRow("client") << English << "client"
                                << "ar01";
        QTest::newRow("clients, fr") << French << "clients"
                                     << "ar01";
        // This row and the next are slips of one step from "clients": a missing "i", then "n" and
        // "e" swapped.
        QTest::newRow("clents (a letter left out)") << English << "clents"
                                                    << "ar01";
        QTest::newRow("clinets (two swapped)") << English << "clinets"
                                               << "ar01";
        // The plural changes the ending from "y" to "ies", so "company" is not simply the
        // beginning of "companies".
        QTest::newRow("company (caption says companies)") << English << "company"
                                                          << "mcomP";
        QTest::newRow("companies") << English << "companies"
                                   << "mcomP";
        QTest::newRow("compagnie, fr") << French << "compagnie"
                                       << "mcomP";
        QTest::newRow("timesheet") << English << "timesheet"
                                   << "tb03";
        QTest::newRow("time sheet") << English << "time sheet"
                                    << "tb03";
        QTest::newRow("journal entry") << English << "journal entry"
                                       << "gl03";
        // "utilisateur" and "usagers" are too far apart for slip tolerance to join them; the
        // finder has to know that they mean the same.
        QTest::newRow("utilisateur (catalogue says usagers)") << French << "utilisateur"
                                                              << "ut03";
        QTest::newRow("usager, fr") << French << "usager"
                                    << "ut03";
        QTest::newRow("users") << English << "users"
                               << "ut03";
        QTest::newRow("feuille de temps") << French << "feuille de temps"
                                          << "tb03";
        // This row and the next search across languages in both directions: the other language's
        // word counts whichever one is shown.
        QTest::newRow("English word, French shown") << French << "suppliers"
                                                    << "ap01";
        QTest::newRow("French word, English shown") << English << "fournisseurs"
                                                    << "ap01";
        QTest::newRow("accounts") << English << "accounts"
                                  << "gl01";
        QTest::newRow("supplier list") << English << "supplier list"
                                       << "ap02";
        QTest::newRow("maintenence (slip)") << English << "maintenence of users"
                                            << "ut03";
        QTest::newRow("singular finds the plural, fr") << French << "journal"
                                                       << "gl06";
        QTest::newRow("customer") << English << "customer"
                                  << "ar01";
        QTest::newRow("invoice") << English << "invoice"
                                 << "ar05";
        QTest::newRow("bank") << English << "bank"
                              << "gl12";
        QTest::newRow("trial balance") << English << "trial balance"
                                       << "gl08";
        QTest::newRow("code") << English << "tb03"
                              << "tb03";
        // "clint" lacks the "e" and "s" of "clients" and is still accepted at five letters. The
        // next row, "clnt", has four and must find nothing, so the two rows together fix where
        // tolerance for slips ends.
        QTest::newRow("clint (two left out)") << English << "clint"
                                              << "ar01";
        QTest::newRow("too short for a slip") << English << "clnt"
                                              << "";
    }
    // QFETCH reads from the row that is running, whichever function it is called in, so the body
    // of firstResult() can check this table as well.
    void realisticQueries() { firstResult(); }

    void firstResult()
    {
        QFETCH(int, language);
        QFETCH(QString, typed);
        QFETCH(QString, first);
        const OptionFinder finder(OptionFinder::catalogueEntries(language, everyCode()));
        const QList<FinderEntry> found = finder.find(typed);
        // first() may not be called on an empty list, hence the test. The null QString used
        // instead compares equal to the "" of the rows that expect no result.
        QCOMPARE(found.isEmpty() ? QString() : found.first().code, first);
    }

    // Checks the complete result list, where firstResult() looks at the top entry alone: an option
    // that matches just one of the two words would make the list too long.
    void everyResultMatches()
    {
        const OptionFinder finder(OptionFinder::catalogueEntries(French, everyCode()));
        const QList<FinderEntry> found = finder.find("rapports maint");
        // Four modules have their own report maintenance; nothing else has both words.
        QCOMPARE(codesOf(found), (QStringList{"gl18", "ar091", "ap071", "pa3011"}));
        // The comparison above has returned already if the list differs, so index 2 exists and is
        // ap071, whose module number is also 2.
        QCOMPARE(found[2].module, 2);
        QCOMPARE(found[2].caption, QStringLiteral("Maintenance des rapports"));
    }

    void onlyPermittedOptions()
    {
        // One line per menu option, empty where the right is missing; "ar091" does not
        // grant "ar09".
        const QStringList permitted{"gl01", "", "ar091", "ar08", "ap13"};
        // The empty string must not become an entry, and the four others are expected in the order
        // of the permitted list.
        const OptionFinder finder(OptionFinder::catalogueEntries(French, permitted));
        QCOMPARE(codesOf(finder.entries()), (QStringList{"gl01", "ar091", "ar08", "ap13"}));
        // With every code permitted, "etats" puts glfs first. Here glfs is not permitted, so ar08
        // is the one result left.
        QCOMPARE(codesOf(finder.find("etats")), QStringList{"ar08"});
        QCOMPARE(codesOf(finder.find("impression")), QStringList());
    }

    // Pins the form in which texts are compared: lower case, no accents, ligatures spelled out.
    void fold_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("accents") << QString::fromUtf8("Àge Déboursés Relevé")
                                 << "age debourses releve";
        // Unicode does not decompose "œ" into "o" and "e", so removing accents is not enough to
        // make "Œuvre" into "oeuvre"; the ligature needs a step of its own.
        QTest::newRow("ligature") << QString::fromUtf8("Œuvre cœur") << "oeuvre coeur";
        QTest::newRow("plain") << "GL03"
                               << "gl03";
    }
    void fold()
    {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        QCOMPARE(OptionFinder::fold(text), folded);
    }
};

TESS_TEST_GUILESS_MAIN(TestOptionFinder)
#include "tst_optionfinder.moc"
