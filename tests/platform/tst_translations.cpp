/*
 * Runs the translation checker as a child process, first on small made-up libraries whose right
 * answer is known, then on the units of the real source tree, and asks the shared Localisation
 * object for French that the built catalogues should hold. A function ending in _data fills a
 * table, and Qt Test runs the function of the same name once per row. The checker's verdict comes
 * back as an exit code, and its output serves as the failure message. The last two tests change or
 * rely on the state of the one Localisation instance, so each resets it first and does not count
 * on the order of tests.
 */
#include "TestMain.h"
#include "launcher/Catalogue.h"
#include "platform/Localisation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// tess-lupdate --check on `unit`; the problems it reports, or "failed" when it ran badly.
QString check(const QString &root, const QString &unit, int *exitCode)
{
    QProcess run;
    // Error output joins the report, so readAll() below returns both and a failing test can show
    // them.
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral(TESS_LUPDATE_DRIVER),
              {QStringLiteral("--check"), QStringLiteral("--lupdate"), QStringLiteral(TESS_LUPDATE),
               QStringLiteral("--root"), root, unit});
    // False after two minutes, and also when the program could not be started. The caller's
    // exitCode is then left alone: it stays at the -1 the callers set, which matches neither the 0
    // nor the 1 they expect.
    if (!run.waitForFinished(120000) || run.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("failed");
    *exitCode = run.exitCode();
    return QString::fromUtf8(run.readAll());
}

} // namespace

// Every text shown to users has its finished French: lupdate, run over the sources into a
// copy of each library's .ts file, finds no text without French, none unconfirmed and none
// whose English is gone from the sources (an English text changed without its French). And
// the French shown comes from the catalogues the libraries carry.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void checkFindsTextsWithoutFrench_data();
    void checkFindsTextsWithoutFrench();
    void everyShownTextHasItsFrench_data();
    void everyShownTextHasItsFrench();
    void optionCaptionsHaveTheirFrench();
    void frenchComesFromTheBuiltCatalogues_data();
    void frenchComesFromTheBuiltCatalogues();
    void aTextWithoutFrenchStaysEnglish();
};

void TestTranslations::checkFindsTextsWithoutFrench_data()
{
    // A library whose .ts has Ctx "Hello" -> "Bonjour"; its source shows `code`.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("problem"); // empty: none
    QTest::newRow("wrapped literal") << R"(tr2("Ctx", QStringLiteral("Hello"));)"
                                     << "";
    // The .ts still has "Hello" while the code shows "Hello!". The row asks only for the stale
    // entry, and other lines may stand beside it, since the test looks for the problem inside the
    // whole output.
    QTest::newRow("English changed") << R"(tr2("Ctx", QStringLiteral("Hello!"));)"
                                     << R"(Ctx "Hello": no longer in the sources)";
    QTest::newRow("new text") << R"(tr2("Ctx", QStringLiteral("Hello")); tr2("Ctx", "Bye");)"
                              << R"(Ctx "Bye" (lib/a.cpp:5): has no French translation)";
    // The expected text stops after the colon, so the row fixes the place and the context but not
    // the wording of the problem.
    QTest::newRow("same English, other context")
        << R"(tr2("Ctx", QStringLiteral("Hello")); tr2("Other", QStringLiteral("Hello"));)"
        << R"(Other "Hello" (lib/a.cpp:5): )";
    // The leading brace closes f(), and the last function is left open, because the test adds the
    // closing brace after `code`. A row that defines its own functions has to keep to this
    // pattern.
    QTest::newRow("context constant, helper") << R"(} const char *const context = "Ctx";
              QString say(const char *english) { return platform::tr2(context, QString::fromLatin1(english)); }
              void g() { say("Hello");)"
                                              << "";
    QTest::newRow("lambda over a helper")
        << R"(} QString say(const QString &english) { return toolkit::tr("Ctx", english); }
              void g() { auto t = [](const char *english) { return say(english); }; t("Hello");)"
        << "";
    QTest::newRow("marked in a table")
        << R"(static const char *const texts[] = {QT_TRANSLATE_NOOP("Ctx", "Hello")};)"
        << "";
    QTest::newRow("language asked for")
        << R"(l10n.translate("Ctx", QStringLiteral("Hello"), platform::Localisation::French);)"
        << "";
    QTest::newRow("context lupdate cannot read")
        << R"(tr2("Ctx", QStringLiteral("Hello")); tr2(name, QStringLiteral("Hello"));)"
        << R"(lib/a.cpp:5: the text "Hello" has the context name)";
    // The literal in the table carries no QT_TRANSLATE_NOOP and tr2 gets a variable, so nothing
    // ties "Hello" to Ctx and its entry counts as gone. The row "marked in a table" is the same
    // table done so that it is found.
    QTest::newRow("shown unmarked from a table")
        << R"(static const char *const texts[] = {"Hello"}; tr2("Ctx", texts[0]);)"
        << R"(Ctx "Hello": no longer in the sources)";
}

void TestTranslations::checkFindsTextsWithoutFrench()
{
    QFETCH(QString, code);
    QFETCH(QString, problem);
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath(QStringLiteral("lib/i18n")));
    QFile ts(root.filePath(QStringLiteral("lib/i18n/lib_fr.ts")));
    QVERIFY(ts.open(QIODevice::WriteOnly));
    // A translation element without a type attribute is a finished one; type="unfinished" would
    // make it unconfirmed, and the rows that expect no problem would fail.
    ts.write(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_CA" sourcelanguage="en_CA">
<context>
    <name>Ctx</name>
    <message>
        <source>Hello</source>
        <translation>Bonjour</translation>
    </message>
</context>
</TS>
)");
    // Closing writes out the buffered text; the checker is another process and reads the file from
    // disk.
    ts.close();
    QFile source(root.filePath(QStringLiteral("lib/a.cpp")));
    QVERIFY(source.open(QIODevice::WriteOnly));
    source.write("#include \"platform/Localisation.h\"\n\nnamespace {\nvoid f()\n{ " +
                 code.toUtf8() + " }\n}\n");
    source.close();
    int exitCode = -1;
    const QString problems =
        check(root.path(), QStringLiteral("lib/i18n/lib_fr.ts:lib"), &exitCode);
    if (problem.isEmpty()) {
        QVERIFY2(exitCode == 0, qPrintable(problems));
    } else {
        // Exactly 1, not merely nonzero, so that a checker that crashed or timed out does not pass
        // for one that found the problem.
        QCOMPARE(exitCode, 1);
        QVERIFY2(problems.contains(problem), qPrintable(problems));
    }
}

void TestTranslations::everyShownTextHasItsFrench_data()
{
    QTest::addColumn<QString>("unit"); // <ts file>:<source folder>
    // One row per unit, named after its .ts file: "a.ts:x+b.ts:y" gives the rows "a.ts" and
    // "b.ts", the second with the unit "b.ts:y".
    for (const QString &unit : QStringLiteral(TESS_TRANSLATION_UNITS).split(u'+'))
        QTest::newRow(qPrintable(unit.section(u':', 0, 0))) << unit;
}

void TestTranslations::everyShownTextHasItsFrench()
{
    QFETCH(QString, unit);
    int exitCode = -1;
    const QString problems = check(QStringLiteral(TESS_SOURCE_DIR), unit, &exitCode);
    QVERIFY2(exitCode == 0,
             qPrintable(QStringLiteral("\n%1Run `ninja update_translations`, then give these "
                                       "texts their French in the .ts file (Qt Linguist).")
                            .arg(problems)));
}

void TestTranslations::optionCaptionsHaveTheirFrench()
{
    // The catalogue holds both captions of an option on one line: data, not translations.
    QStringList missing;
    // Gathers the codes of all faulty options before failing, so one run names them all. A caption
    // of spaces alone counts as missing.
    for (const OptionEntry &o : catalogue::options())
        if (o.french.trimmed().isEmpty() || o.popupFrench.trimmed().isEmpty())
            missing << o.code;
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("launcher/catalogue.tsv: no French caption for %1")
                            .arg(missing.join(QStringLiteral(", ")))));
    // Without options the loop finds nothing missing and the check above passes, so an empty
    // catalogue has to fail here.
    QVERIFY(!catalogue::options().isEmpty());
}

void TestTranslations::frenchComesFromTheBuiltCatalogues_data()
{
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");
    QTest::newRow("platform") << QByteArray("Help") << "Cannot open the help file %1."
                              << QString::fromUtf8("Impossible d'ouvrir le fichier d'aide %1.");
    QTest::newRow("shell") << QByteArray("MenuFrame") << "Delete Shortcut"
                           << QString::fromUtf8("Détruire raccourci");
    QTest::newRow("desktop") << QByteArray("ListPanels") << "List of clients"
                             << "Liste des clients";
    QTest::newRow("timeclock") << QByteArray("Timer_dlg") << "Task" << QString::fromUtf8("Tâche");
    QTest::newRow("launcher") << QByteArray("Launcher") << "Option %1 stopped on an error: %2"
                              << QString::fromUtf8("L'option %1 s'est arrêtée sur une erreur : %2");
    QTest::newRow("same words, other context") << QByteArray("pa_menu") << "About"
                                               << "A propos";
    // A French that is the English still counts: Menus prefers a menu's own wording.
    QTest::newRow("French as the English") << QByteArray("Ar_PopupMenu") << "Procedures"
                                           << "Procedures";
}

void TestTranslations::frenchComesFromTheBuiltCatalogues()
{
    QFETCH(QByteArray, context);
    QFETCH(QString, english);
    QFETCH(QString, french);
    auto &l10n = platform::Localisation::instance();
    // A failed check leaves the function at once and skips the reset at its end, so the next row
    // must not trust the state it finds.
    l10n.reset();
    // A language asked for by id, whatever the current one (a module asks for its session's).
    QCOMPARE(l10n.translate(context, english, platform::Localisation::French), french);
    // No language given means the current one, which is English after the reset. The request for
    // French just before must not have changed it.
    QCOMPARE(l10n.translate(context, english), english);
    // Asked while English is current: whether a text has French does not depend on the language in
    // use.
    QVERIFY(l10n.hasTranslation(context, english));
    QVERIFY(l10n.setCurrent(platform::Localisation::French));
    QCOMPARE(l10n.translate(context, english), french);
    // The reverse of the first check: English asked for by id while French is current.
    QCOMPARE(l10n.translate(context, english, platform::Localisation::English), english);
    l10n.reset();
}

void TestTranslations::aTextWithoutFrenchStaysEnglish()
{
    auto &l10n = platform::Localisation::instance();
    // "Delete Shortcut" does have French, but under MenuFrame, as the row "shell" above shows.
    // Asked under Glmenu it must count as untranslated and come back unchanged, or a menu would
    // never go on to look for the common wording.
    l10n.reset();
    // Menus look for a menu's own wording before the common one.
    QVERIFY(!l10n.hasTranslation("Glmenu", QStringLiteral("Delete Shortcut")));
    QCOMPARE(
        l10n.translate("Glmenu", QStringLiteral("Delete Shortcut"), platform::Localisation::French),
        QStringLiteral("Delete Shortcut"));
    // A catalogue that is not there is reported by the return value.
    QVERIFY(!l10n.loadTranslations(QStringLiteral(":/i18n/none_fr.qm")));
}

TESS_TEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
