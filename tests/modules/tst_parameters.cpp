// Maintenance of parameters: the values it accepts, and the desktop after it has run.
#include "Fixtures.h"
#include "ModuleTestCase.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "platform/Localisation.h"
#include "shell/Menus.h"
#include "tools/Backup.h"
#include "tools/Setup.h"
#include "ut02/Parameters.h"

#include <QComboBox>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds the scripted answer for one showing of the ut02 window. The two coded boxes are chosen by
// item data, while the date format and the symbol are set as text, so a test can enter values the
// window must refuse.
ScriptedUi::Answer parameters(const QString &intl, const QString &date, const QString &symbol,
                              const QString &align, int result = QDialog::Accepted)
{
    // Captured by copy because the answer waits in the queue and runs after this function has
    // returned; references to the arguments would dangle by then.
    return {"ut02", result, [=](QDialog &d) {
                auto pick = [&d](const char *name, const QString &value) {
                    auto *box = d.findChild<QComboBox *>(name);
                    // findData looks at the data behind the item, not its caption, so the choice
                    // holds in either language. A code the box lacks gives -1, which leaves it
                    // with no selection.
                    box->setCurrentIndex(box->findData(value));
                };
                pick("intl", intl);
                pick("CurrAlign", align);
                d.findChild<QComboBox *>("DateFmt")->setCurrentText(date);
                d.findChild<QComboBox *>("CurrSmbl")->setCurrentText(symbol);
            }};
}

} // namespace

// Two table-driven cases call the validators directly. The others queue their answers first, then
// let RunOption open the window, and judge it by the messages, the stored settings and the menu
// captions.
class TestParameters : public ModuleTestCase
{
    Q_OBJECT

    QString setting(const char *name)
    {
        // The default marks a setting that is absent, which keeps it apart from one stored as
        // empty.
        return platform::Registry().read("Settings", name, "<missing>");
    }

private slots:
    void dateFormats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("valid");
        QTest::newRow("default") << "DD/MM/YYYY" << true;
        QTest::newRow("iso") << "YYYY-MM-DD" << true;
        // Single letters for day and month and a two-digit year are accepted, with a separator
        // other than the slash or hyphen.
        QTest::newRow("short, dots") << "D.M.YY" << true;
        QTest::newRow("month name") << "DD MMM YYYY" << true;
        QTest::newRow("two days") << "DD/DD/YYYY" << false;
        QTest::newRow("no year") << "DD/MM" << false;
        // Both separators are allowed by themselves; the row is refused because they differ.
        QTest::newRow("mixed separators") << "DD/MM-YYYY" << false;
        QTest::newRow("no separator") << "DDMMYYYY" << false;
        QTest::newRow("three-letter year") << "DD/MM/YYY" << false;
        QTest::newRow("other letters") << "DD/MM/AAAA" << false;
        QTest::newRow("empty") << "" << false;
    }
    void dateFormats()
    {
        QFETCH(QString, format);
        QFETCH(bool, valid);
        QCOMPARE(ut02::validDateFormat(format), valid);
    }

    void currencySymbols_data()
    {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<bool>("valid");
        QTest::newRow("dollar") << "$" << true;
        QTest::newRow("euro") << "\u20ac" << true;
        // Seven characters is the longest symbol accepted; the next row, one longer, is refused.
        QTest::newRow("seven") << "ABCDEFG" << true;
        QTest::newRow("eight") << "ABCDEFGH" << false;
        QTest::newRow("digit") << "$1" << false;
        QTest::newRow("minus") << "-" << false;
        QTest::newRow("blank inside") << "C $" << false;
        QTest::newRow("empty") << "" << false;
    }
    void currencySymbols()
    {
        QFETCH(QString, symbol);
        QFETCH(bool, valid);
        QCOMPARE(ut02::validCurrencySymbol(symbol), valid);
    }

    void writtenThenTheCaptionsFollow()
    {
        // The caption before the change is pinned too, or the check after it would not prove that
        // anything moved.
        QCOMPARE(findMenuItem(*desktopApp.LogoAppForm, "gl16")->text(),
                 QStringLiteral("GST/HST and QST report"));
        // The date goes in as lower case and is expected back in capitals, so the window
        // normalises it before storing.
        m_ui->queueDialog(parameters("Y", "yyyy-mm-dd", "\u20ac", "R"));
        desktopApp.LogoAppForm->RunOption("ut02");
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(setting("intl"), QStringLiteral("Y"));
        QCOMPARE(setting("DateFmt"), QStringLiteral("YYYY-MM-DD"));
        QCOMPARE(setting("CurrSmbl"), QStringLiteral("\u20ac"));
        QCOMPARE(setting("CurrAlign"), QStringLiteral("R"));
        // The menu is read in the same session: storing intl as Y must renew the captions without
        // a restart.
        QCOMPARE(findMenuItem(*desktopApp.LogoAppForm, "gl16")->text(),
                 QStringLiteral("Tax 1 and Tax 2 report"));
        QCOMPARE(findMenuItem(*desktopApp.LogoAppForm, "ap10p")->text(),
                 QStringLiteral("Print and update checks"));
    }

    void aWrongValueIsNeverWritten()
    {
        // One RunOption uses up all three answers: a refused value brings a message and the window
        // again, and the last answer cancels to end the round.
        m_ui->queueDialog(parameters("Y", "DD/DD/YYYY", "$", "L"));
        m_ui->queueDialog(parameters("Y", "DD/MM/YYYY", "12", "L"));
        m_ui->queueDialog({"ut02", QDialog::Rejected, {}});
        desktopApp.LogoAppForm->RunOption("ut02");
        // Checked before the indexing below, since a failed QCOMPARE leaves the method.
        QCOMPARE(m_ui->messages.size(), 2);
        QVERIFY(m_ui->messages[0].startsWith("\"DD/DD/YYYY\" is not a date format"));
        QVERIFY(m_ui->messages[1].startsWith("\"12\" is not a currency symbol"));
        // The country and alignment were valid in both attempts, yet they too must be absent: one
        // wrong value holds back all four.
        for (const char *name : {"intl", "DateFmt", "CurrSmbl", "CurrAlign"})
            QCOMPARE(setting(name), QStringLiteral("<missing>"));
    }

    // The administrator backs up from the parameters: the archive is written with the bar
    // filled, said once, and restores; a cancelled file choice writes nothing.
    void backupFromTheParameters()
    {
        QTemporaryDir folder;
        const QString archive = folder.filePath(QStringLiteral("backup.tar"));
        int shownMaximum = -1;
        int shownValue = -1;
        m_ui->queueDialog({"ut02", QDialog::Rejected, [&](QDialog &d) {
                               d.show(); // as the user sees it: clicks reach its buttons
                               QVERIFY(QTest::qWaitForWindowExposed(&d));
                               auto *button = d.findChild<QPushButton *>("Backup");
                               // The file name is queued before the click because the click asks
                               // for it at once.
                               m_ui->queueFile(archive);
                               QTest::mouseClick(button, Qt::LeftButton);
                               auto *bar = d.findChild<QProgressBar *>("BackupProgress");
                               shownMaximum = bar->maximum();
                               shownValue = bar->value();
                               m_ui->queueFile(QString()); // cancelled
                               QTest::mouseClick(button, Qt::LeftButton);
                           }});
        desktopApp.LogoAppForm->RunOption("ut02");
        QCOMPARE(m_ui->messages,
                 QStringList{QStringLiteral("The installation is backed up to %1.").arg(archive)});
        // This also proves the bar was read: had the script not run, both values would still be -1
        // and the comparison below would pass.
        QVERIFY(shownMaximum > 1);
        QCOMPARE(shownValue, shownMaximum);
        // The single file shows that the cancelled choice wrote nothing and that no working file
        // was left beside the archive.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{"backup.tar"});
        // Restored to a folder of its own, so that the state checked below comes from the archive
        // and not from the running installation.
        restoreInstallation(archive, QStringLiteral("e:\\tsdesk\\restored"), false);
        SetupOptions restored;
        restored.dataFolder = QStringLiteral("e:\\tsdesk\\restored");
        QCOMPARE(installationState(restored), InstallationState::Complete);
    }

    void boxesExplainedInTheSessionsLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("dateHint");
        QTest::newRow("English") << int(platform::Localisation::English)
                                 << "How every window and list writes dates";
        QTest::newRow("French")
            << int(platform::Localisation::French)
            << "La fa\u00e7on dont chaque fen\u00eatre et chaque liste \u00e9crit "
               "les dates";
    }
    void boxesExplainedInTheSessionsLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, dateHint);
        // Set before RunOption, because the window takes its texts when it opens.
        desktopApp.LinkSection.LanguageId = language;
        QString shown;
        bool everyBox = true;
        m_ui->queueDialog({"ut02", QDialog::Rejected, [&](QDialog &d) {
                               const QString hint = d.findChild<QComboBox *>("DateFmt")->toolTip();
                               // Building from pointer and length gives the string its own buffer;
                               // a plain assignment would share the module's text, which may be
                               // gone once the window has closed.
                               shown = QString(hint.constData(), hint.size());
                               // The result is gathered here and checked after the run, so one box
                               // without a hint is enough to turn it false for good.
                               for (QComboBox *box : d.findChildren<QComboBox *>())
                                   everyBox = everyBox && !box->toolTip().isEmpty();
                           }});
        desktopApp.LogoAppForm->RunOption("ut02");
        QCOMPARE(shown, dateHint);
        QVERIFY(everyBox);
    }
};

TESS_TEST_MAIN(TestParameters)
#include "tst_parameters.moc"
