#include "TestMain.h"
#include "launcher/Catalogue.h"
#include "platform/Localisation.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

// Every text shown to users has its finished French: lupdate, run over the sources into a
// copy of each library's .ts file, finds no text without French, none unconfirmed and none
// whose English is gone from the sources (an English text changed without its French). And
// the French shown comes from the catalogues the libraries carry.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void everyShownTextHasItsFrench_data();
    void everyShownTextHasItsFrench();
    void optionCaptionsHaveTheirFrench();
    void frenchComesFromTheBuiltCatalogues_data();
    void frenchComesFromTheBuiltCatalogues();
    void aTextWithoutFrenchStaysEnglish();
};

void TestTranslations::everyShownTextHasItsFrench_data()
{
    QTest::addColumn<QString>("unit"); // <ts file>:<source folder>
    for (const QString &unit : QStringLiteral(TESS_TRANSLATION_UNITS).split(u'+'))
        QTest::newRow(qPrintable(unit.section(u':', 0, 0))) << unit;
}

void TestTranslations::everyShownTextHasItsFrench()
{
    QFETCH(QString, unit);
    QProcess check;
    check.setProcessChannelMode(QProcess::MergedChannels);
    check.start(QStringLiteral(TESS_LUPDATE_DRIVER),
                {QStringLiteral("--check"), QStringLiteral("--lupdate"),
                 QStringLiteral(TESS_LUPDATE), QStringLiteral("--root"),
                 QStringLiteral(TESS_SOURCE_DIR), unit});
    QVERIFY2(check.waitForFinished(120000), "tess-lupdate did not finish");
    const QString problems = QString::fromUtf8(check.readAll());
    QVERIFY2(check.exitStatus() == QProcess::NormalExit && check.exitCode() == 0,
             qPrintable(QStringLiteral("\n%1Run `ninja update_translations`, then give these "
                                       "texts their French in the .ts file (Qt Linguist).")
                            .arg(problems)));
}

void TestTranslations::optionCaptionsHaveTheirFrench()
{
    // The catalogue holds both captions of an option on one line: data, not translations.
    QStringList missing;
    for (const OptionEntry &o : catalogue::options())
        if (o.french.trimmed().isEmpty() || o.popupFrench.trimmed().isEmpty())
            missing << o.code;
    QVERIFY2(missing.isEmpty(),
             qPrintable(QStringLiteral("launcher/catalogue.tsv: no French caption for %1")
                            .arg(missing.join(QStringLiteral(", ")))));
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
}

void TestTranslations::frenchComesFromTheBuiltCatalogues()
{
    QFETCH(QByteArray, context);
    QFETCH(QString, english);
    QFETCH(QString, french);
    auto &l10n = platform::Localisation::instance();
    l10n.reset();
    // A language asked for by id, whatever the current one (a module asks for its session's).
    QCOMPARE(l10n.translate(context, english, platform::Localisation::French), french);
    QCOMPARE(l10n.translate(context, english), english);
    QVERIFY(l10n.hasTranslation(context, english));
    QVERIFY(l10n.setCurrent(platform::Localisation::French));
    QCOMPARE(l10n.translate(context, english), french);
    QCOMPARE(l10n.translate(context, english, platform::Localisation::English), english);
    l10n.reset();
}

void TestTranslations::aTextWithoutFrenchStaysEnglish()
{
    auto &l10n = platform::Localisation::instance();
    l10n.reset();
    // Menus look for a menu's own wording before the common one.
    QVERIFY(!l10n.hasTranslation("Glmenu", QStringLiteral("Delete Shortcut")));
    QCOMPARE(
        l10n.translate("Glmenu", QStringLiteral("Delete Shortcut"), platform::Localisation::French),
        QStringLiteral("Delete Shortcut"));
    QVERIFY(!l10n.loadTranslations(QStringLiteral(":/i18n/none_fr.qm")));
}

TESS_TEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
