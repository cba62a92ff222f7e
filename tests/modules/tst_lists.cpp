// The printed lists of users and companies, run as the desktop runs them.
#include "Fixtures.h"
#include "ModuleTestCase.h"
#include "PrintedLists.h"
#include "TestMain.h"

#include "toolkit/PrintedList.h"

#include "DesktopApplication.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/Clock.h"
#include "platform/Localisation.h"
#include "platform/Passwords.h"
#include "platform/Printers.h"
#include "shell/LogoMain.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QTest>

// Runs the lists of users and companies through their dialogs and checks the rows, the PDF export,
// the choice of printer and the language. Tests go through one helper, which opens a list, hands
// the open dialog to an optional callback and returns the rows as text. Records a list should show
// are posted and their table closed before it is opened. The clock, the session language and the
// desktop's boxes are shared state, so a test sets what it depends on before opening its list.
class TestLists : public ModuleTestCase
{
    Q_OBJECT

    QList<QStringList> listOf(const QString &code, const std::function<void(QDialog &)> &also = {})
    {
        return listRows(*m_ui, code, code, also);
    }

private slots:
    void usersWithTheirRights()
    {
        platform::Table t;
        t.setDatabaseName(m_install->dataFolder());
        schemas::declare(t, schemas::user());
        t.open();
        t.append();
        t.fieldByName("User_password").setValue(platform::hashPassword("X1"));
        t.fieldByName("User_code").setValue("EVE");
        t.fieldByName("User_name").setValue("Eve");
        t.fieldByName("User_language").setValue(21062);
        t.fieldByName("User_company").setValue(1);
        QByteArray rights(200, '\0');
        // 0x06 is binary 110: two bits set, which the list reports as "2 of 12" for ar. The other
        // 199 bytes stay zero, hence "None" for the remaining modules.
        rights[13] = char(0x06); // ar01, ar091
        t.fieldByName("User_security").setValue(rights);
        t.post();
        t.close();

        const QList<QStringList> rows = listOf("ut06");
        // One row for the administrator already there and one for the user just added.
        QCOMPARE(rows.size(), 2);
        // Modules in the module box's order: gl, ar, ap, tb, sys, pa.
        QCOMPARE(rows[0], (QStringList{"ADMIN", "Administrator", "The desktop's", "All", "All",
                                       "All", "All", "All", "All"}));
        QCOMPARE(rows[1], (QStringList{"EVE", "Eve", "French", "None", "2 of 12", "None", "None",
                                       "None", "None"}));
    }

    void companiesAndTheirPasswords()
    {
        platform::Table t;
        t.setDatabaseName(m_install->dataFolder());
        schemas::declare(t, schemas::comp());
        t.open();
        t.append();
        t.fieldByName("Comp_Code").setValue(7);
        t.fieldByName("Comp_Name").setValue("Sept");
        t.fieldByName("Comp_Passwd").setValue(platform::hashPassword("k"));
        t.post();
        t.close();
        const QList<QStringList> rows = listOf("ut07");
        QCOMPARE(rows.size(), 2);
        // The third column is the data folder's text with the company's code put straight after
        // it. The last one says only whether a password is set, never its hash.
        QCOMPARE(rows[1], (QStringList{"7", "Sept", ModuleInstallation::dataText() + "7", "Yes"}));
        QCOMPARE(rows[0].last(), QStringLiteral("No"));
    }

    void exportedAsPdf()
    {
        const QString file = m_install->path() + "/companies.pdf";
        listOf("ut07", [this, file](QDialog &d) { exportPdf(*m_ui, d, file); });
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
        // The five-byte signature alone would pass for an empty document, so the size is checked
        // too.
        QVERIFY(pdf.size() > 1000);
    }

    // The save dialog opens in the user's documents folder with a name of the option, the
    // company and the day; the status bar then names the file written.
    void exportedToTheDocumentsFolder()
    {
        const QString documents = m_install->path() + "/My documents";
        QVERIFY(QDir().mkpath(documents));
        // On Linux Qt looks up the documents folder in this file, so writing it moves the folder
        // into the test's installation. It is closed before the export so that the line is on disk
        // when it is read.
        QFile dirs(qEnvironmentVariable("XDG_CONFIG_HOME") + "/user-dirs.dirs");
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
        dirs.close();
        platform::setNow(QDateTime(QDate(2026, 12, 18), QTime(9, 30)));
        QString folder, suggested;
        listOf("ut07", [&](QDialog &d) {
            // Queued from inside the list's own callback and before the click, because the click
            // opens the chooser and returns only when it has been answered.
            m_ui->queueDialog({"ExportPdf", QDialog::Accepted, [&](QDialog &chooser) {
                                   auto &files = static_cast<QFileDialog &>(chooser);
                                   folder = files.directory().absolutePath();
                                   suggested = files.selectedFiles().value(0);
                               }});
            d.findChild<QPushButton *>("Pdf")->click();
        });
        // The clock is released before the checks: a failing check returns at once and would leave
        // the fixed day to later tests.
        platform::setNow({});
        QCOMPARE(m_ui->messages, QStringList());
        QCOMPARE(folder, documents);
        // Option ut07, company 1 and the day set above.
        const QString file = documents + "/ut07_1_2026-12-18.pdf";
        QCOMPARE(suggested, file);
        QVERIFY(QFile::exists(file));
        QVERIFY(desktopApp.LogoAppForm->desktopComplete());
        QCOMPARE(desktopApp.LogoAppForm->StatusPanels[0]->text(), "Written to " + file);
    }

    void printedOnTheDesktopsPrinter()
    {
        // A printer the desktop's box offers but the system cannot reach: the list names it.
        FixedPrinters printers({"Front desk", "Office laser"});
        loginAs(*m_ui, "kivu"); // the printer box is filled at start
        desktopApp.LogoAppForm->ComboBox1->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, the signal of a user's choice, so the handler
        // is called directly.
        desktopApp.LogoAppForm->ComboBoxChange();
        listOf("ut06", [](QDialog &d) { d.findChild<QPushButton *>("Print")->click(); });
        QCOMPARE(m_ui->messages, QStringList{"The printer \"Office laser\" is not available."});
    }

    void withoutAPrinterListsGoToPdf()
    {
        FixedPrinters none({});
        // Clears a printer chosen earlier, so that neither the system's list nor the current
        // choice offers one at login.
        platform::setCurrentPrinter({});
        loginAs(*m_ui, "kivu");
        QCOMPARE(desktopApp.LogoAppForm->ComboBox1->count(), 0);
        QCOMPARE(desktopApp.LogoAppForm->ComboBox1->placeholderText(),
                 QStringLiteral("No printer: PDF only"));
        // Switched to French as a user does it, the note follows.
        QComboBox *language = desktopApp.LogoAppForm->IntlLanguagesComboBox1;
        // Looked up by the language's value, so the order of the box does not matter.
        language->setCurrentIndex(language->findData(int(platform::Localisation::French)));
        emit language->activated(language->currentIndex());
        QCOMPARE(desktopApp.LogoAppForm->ComboBox1->placeholderText(),
                 QStringLiteral("Aucune imprimante : PDF seulement"));
        // Puts the desktop back in English before the list is opened.
        language->setCurrentIndex(language->findData(int(platform::Localisation::English)));
        emit language->activated(language->currentIndex());
        // Starts as true so that the test fails if the callback never runs.
        bool printable = true;
        listOf("ut07", [&printable](QDialog &d) {
            printable = d.findChild<QPushButton *>("Print")->isEnabled();
        });
        QVERIFY(!printable);
    }

    void frenchList()
    {
        // Set straight in the session data, without the language box, and before the list opens,
        // since its title and its "Non" are worded from it.
        desktopApp.LinkSection.LanguageId = 21062;
        QString title;
        const QList<QStringList> rows = listOf("ut07", [&title](QDialog &d) {
            title = QString(d.windowTitle().constData(), d.windowTitle().size());
        });
        QCOMPARE(title, QStringLiteral("Liste des compagnies"));
        QCOMPARE(rows[0].last(), QStringLiteral("Non"));
    }

    void datedInTheSessionsLanguage_data()
    {
        // Qt runs the test once for each row. The column names and types must match those fetched
        // in the test.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("date");
        QTest::newRow("English") << int(platform::Localisation::English)
                                 << QStringLiteral("December 18, 2026");
        QTest::newRow("French") << int(platform::Localisation::French)
                                << QStringLiteral("18 d\u00e9cembre 2026");
    }
    void datedInTheSessionsLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, date);
        platform::setNow(QDateTime(QDate(2026, 12, 18), QTime(9, 30)));
        desktopApp.LinkSection.LanguageId = language;
        QString html;
        listOf("ut07", [&html](QDialog &d) {
            // The cast to a reference throws if the dialog is not a PrintedList, so a wrong window
            // cannot pass unnoticed.
            const QString text = dynamic_cast<toolkit::PrintedList &>(d).html();
            // Built from the characters themselves, so the text shares no storage with the
            // dialog's string and outlives it.
            html = QString(text.constData(), text.size());
        });
        platform::setNow({});
        QVERIFY2(html.contains(date), qPrintable(html.left(200)));
    }
};

TESS_TEST_MAIN(TestLists)
#include "tst_lists.moc"
