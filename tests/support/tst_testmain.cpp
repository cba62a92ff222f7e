// TESS_TEST_MAIN: an exception fails its own case and the program goes on to the next.
#include "TestMain.h"

#include <QProcess>

class TestTestMain : public QObject
{
    Q_OBJECT

    static QString run(const QStringList &arguments, int &exitCode)
    {
        QProcess p;
        // Merged, so that p.readAll() also returns what the program writes to its error output.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(qEnvironmentVariable("TESSELLAN_BIN_DIR") + "/throwing_test", arguments);
        p.waitForFinished(30000);
        // A crash gives -1, which no expected exit code here equals.
        exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        return QString::fromLocal8Bit(p.readAll());
    }

private slots:
    void laterCasesStillRun()
    {
        int exitCode = 0;
        const QString out = run({}, exitCode);
        QVERIFY2(out.contains("FAIL!  : ThrowingTest::throws(a) Exception escaped the test: boom"),
                 qPrintable(out));
        QVERIFY2(out.contains("PASS   : ThrowingTest::throws(b)"), qPrintable(out));
        QVERIFY2(out.contains("FAIL!  : ThrowingTest::throwsAnything() Exception escaped the test: "
                              "an exception of an unknown type"),
                 qPrintable(out));
        QVERIFY2(out.contains("PASS   : ThrowingTest::after()"), qPrintable(out));
        // Passed are initTestCase, throws(b), after and cleanupTestCase; failed are throws(a) and
        // throwsAnything. QTest counts its two built-in functions too, and its exit code is the
        // number of failures, hence 2 below.
        QVERIFY2(out.contains("Totals: 4 passed, 2 failed"), qPrintable(out));
        QCOMPARE(exitCode, 2);
    }

    void honoursTheCommandLine()
    {
        int exitCode = 0;
        const QString out = run({"after", "-o", "-,tap"}, exitCode);
        // With the TAP logger initTestCase is number 1, so the one function asked for is number 2.
        QVERIFY2(out.contains("ok 2 - after()"), qPrintable(out));
        QVERIFY2(!out.contains("throws"), qPrintable(out));
        QCOMPARE(exitCode, 0);
    }
};

TESS_TEST_GUILESS_MAIN(TestTestMain)
#include "tst_testmain.moc"
