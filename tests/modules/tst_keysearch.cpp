// Type-to-search in a maintenance grid on a table of a million clients, key by key as a user
// types, against the time a keystroke may take.
#include "Fixtures.h"
#include "ModuleFixture.h"
#include "TestMain.h"

#include "DesktopApplication.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/LibraryLoader.h"
#include "platform/ModuleString.h"
#include "shell/LogoMain.h"
#include "toolkit/MaintenanceWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <unistd.h>

namespace {

// Fills a client table with a million rows once, then checks that finding one of them by typing
// its code stays quick and light. Both tests type the same code into a dialog: one opens it
// through a desktop option, the other through a function resolved from a loaded library. Each
// queues the user's part before the call that opens the dialog, since that script runs while the
// call is in progress. Key times, the code found and the memory in use are gathered along the way
// and checked once the dialog has closed.
constexpr int Clients = 1000000;

// Padding to seven digits makes text order the same as number order: 1 gives C0000001, 731234
// gives C0731234 and the last client is C1000000.
QString code(int i)
{
    return QString::asprintf("C%07d", i);
}

// The process's resident memory, in MiB.
double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    // The second field of statm counts resident pages, so 25600 pages of 4096 bytes come to 100
    // MiB. A missing field reads as 0.
    return pages.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

} // namespace

class TestKeySearch : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempInstallation> m_install;
    std::unique_ptr<ScriptedUi> m_ui;

private slots:
    void initTestCase()
    {
        m_install = std::make_unique<TempInstallation>();
        m_ui = std::make_unique<ScriptedUi>();
        setAdministratorPassword(*m_install);
        platform::Database db;
        db.setDatabaseName(QStringLiteral("KEYSEARCH"));
        db.params() << QStringLiteral("path=") + m_install->dataFolder() + QStringLiteral("1");
        db.open();
        platform::Table t;
        t.setDatabaseName(QStringLiteral("KEYSEARCH"));
        schemas::declare(t, schemas::cli(),
                         {QStringLiteral("Cli_code"), QStringLiteral("Cli_name")});
        t.open();
        QElapsedTimer fill;
        fill.start();
        // One transaction spans the whole fill, so the million posts are committed together and
        // not one by one.
        db.startTransaction();
        for (int i = 1; i <= Clients; ++i) {
            t.append();
            t.fieldByName(QStringLiteral("Cli_code")).setValue(code(i));
            t.fieldByName(QStringLiteral("Cli_name")).setValue(QStringLiteral("Client %1").arg(i));
            t.post();
        }
        db.commit();
        qInfo("filled %d clients in %lld ms", Clients, fill.elapsed());
        // Qt's limit, in milliseconds, on the pause between two keys that still belong to one
        // typed search.
        QApplication::setKeyboardInputInterval(400);
    }
    void init() { loginAs(*m_ui, "kivu"); }
    void cleanupTestCase()
    {
        // The application objects go first, while the scripted answers and the installation they
        // ran with still exist.
        destroyApplicationObjects(desktopApp);
        m_ui.reset();
        m_install.reset();
    }

    void eachKeyIsASeek()
    {
        QList<qint64> times;
        QString found;
        // A failed check in here leaves only this lambda, not the test. The code found then stays
        // empty, and the comparison after RunOption fails as well.
        m_ui->queueDialog({"ar01", QDialog::Rejected, [&](QDialog &d) {
                               auto *grid = d.findChild<QTableWidget *>("Grid");
                               auto *window = dynamic_cast<toolkit::MaintenanceWindow *>(&d);
                               QVERIFY(window);
                               // The user looks at the window before typing.
                               QTRY_VERIFY_WITH_TIMEOUT(window->searchReady(), 20000);
                               grid->setFocus();
                               for (const QChar c : code(731234)) {
                                   QElapsedTimer key;
                                   key.start();
                                   // keyClick delivers the press and the release before it
                                   // returns, so the time covers the work done directly in the key
                                   // handlers.
                                   QTest::keyClick(grid, c.toLatin1());
                                   times << key.elapsed();
                               }
                               found =
                                   QString(d.findChild<QLineEdit *>("Cli_code")->text().trimmed());
                           }});
        desktopApp.LogoAppForm->RunOption("ar01");
        QCOMPARE(m_ui->pendingAnswers(), 0);
        qInfo() << "ms per key:" << times;
        QCOMPARE(found, code(731234));
        for (qint64 ms : times)
            QVERIFY2(ms <= 20, qPrintable(QString::number(ms)));
    }

    // The time clock's client lookup: the list reads the rows it shows, seeks on the code as
    // it is typed, and gives its memory back once closed.
    void aPickListOfAMillionClients()
    {
        platform::LibraryLoader loader;
        const platform::LibraryHandle library = loader.load(QStringLiteral("argetcli.dll"));
        QVERIFY(library);
        auto lookUp =
            reinterpret_cast<TArGetClient>(loader.resolve(library, TESS_EXPORT_GET_CLIENT));
        QVERIFY(lookUp);
        // A first call, so that what stays loaded for good is loaded before measuring.
        m_ui->queueDialog({"argetcli", QDialog::Rejected, {}});
        const char *result = nullptr;
        lookUp(&result, desktopApp.LinkSection);
        const double before = residentMiB();
        double during = 0;
        int rowsHeld = 0;
        QList<qint64> times;
        // Accepting the dialog makes the highlighted client the answer, so the code that comes
        // back shows where the eight keys led.
        m_ui->queueDialog({"argetcli", QDialog::Accepted, [&](QDialog &d) {
                               QTRY_VERIFY_WITH_TIMEOUT(d.property("searchReady").toBool(), 20000);
                               auto *search = d.findChild<QLineEdit *>("Search");
                               for (const QChar c : code(731234)) {
                                   QElapsedTimer key;
                                   key.start();
                                   QTest::keyClick(search, c.toLatin1());
                                   times << key.elapsed();
                               }
                               // Rows and memory are sampled while the list is still open; after
                               // the call there would be nothing left to count.
                               rowsHeld = d.findChild<QTableWidget *>("Grid")->rowCount();
                               during = residentMiB();
                           }});
        lookUp(&result, desktopApp.LinkSection);
        // The order matters: the text is read before the result is cleared, and both come before
        // the unloading of the library whose function set the pointer.
        const QString chosen = platform::fromModuleString(result);
        platform::clearModuleString(result);
        loader.unload(library);
        const double after = residentMiB();
        qInfo() << "ms per key:" << times << "MiB before, during, after:" << before << during
                << after;
        QCOMPARE(m_ui->pendingAnswers(), 0);
        QCOMPARE(chosen, code(731234));
        QVERIFY2(rowsHeld <= 300, qPrintable(QString::number(rowsHeld)));
        for (qint64 ms : times)
            QVERIFY2(ms <= 20, qPrintable(QString::number(ms)));
        // Text alone for all codes and names, about 21 characters of two bytes a client, would
        // take some 40 MiB, so a list that loaded the whole table would break this limit.
        QVERIFY2(during - before < 30, qPrintable(QString::number(during - before)));
        QVERIFY2(after - before < 10, qPrintable(QString::number(after - before)));
    }
};

TESS_TEST_MAIN(TestKeySearch)
#include "tst_keysearch.moc"
