/*
 * Checks that QCoreApplication::translate() returns Qt's own texts in the program's language, by
 * looking up two of them in English, then in French, then in English again through the one shared
 * Localisation object.
 */
#include "TestMain.h"
#include "platform/Localisation.h"

#include <QCoreApplication>
#include <QTest>

// Qt's own texts (standard buttons, file dialogs) follow the program's language.
class TestLocalisation : public QObject
{
    Q_OBJECT

private slots:
    void qtTextsFollowTheLanguage_data();
    void qtTextsFollowTheLanguage();
};

void TestLocalisation::qtTextsFollowTheLanguage_data()
{
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("french");
    QTest::newRow("Cancel button") << QByteArray("QPlatformTheme") << "Cancel"
                                   << "Annuler";
    QTest::newRow("file dialog") << QByteArray("QFileDialog") << "File &name:"
                                 << "&Nom de fichier :";
}

void TestLocalisation::qtTextsFollowTheLanguage()
{
    QFETCH(QByteArray, context);
    QFETCH(QString, english);
    QFETCH(QString, french);
    auto &l10n = platform::Localisation::instance();
    // The object outlives a data row, so each row starts from a reset instead of the language the
    // row before it left.
    l10n.reset();
    QCOMPARE(QCoreApplication::translate(context, english.toUtf8()), english);
    QVERIFY(l10n.setCurrent(platform::Localisation::French));
    // simplified() turns a non-breaking space into a plain one, so either kind may stand before
    // the French colon.
    QCOMPARE(QCoreApplication::translate(context, english.toUtf8()).simplified(),
             french.simplified());
    QVERIFY(l10n.setCurrent(platform::Localisation::English));
    QCOMPARE(QCoreApplication::translate(context, english.toUtf8()), english);
}

TESS_TEST_GUILESS_MAIN(TestLocalisation)
#include "tst_localisation.moc"
