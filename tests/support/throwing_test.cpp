// A test program whose cases throw, run by tst_support_testmain.
#include "TestMain.h"

#include <stdexcept>

class ThrowingTest : public QObject
{
    Q_OBJECT
private slots:
    void throws_data()
    {
        QTest::addColumn<int>("n");
        QTest::newRow("a") << 1;
        QTest::newRow("b") << 2;
    }
    void throws()
    {
        QFETCH(int, n);
        // Row b must pass, which shows that a later row of the same function still runs.
        if (n == 1)
            throw std::runtime_error("boom");
    }
    // An int is no std::exception, so this reaches the catch (...) branch.
    void throwsAnything() { throw 42; }
    void after() { QVERIFY(true); }
};

TESS_TEST_GUILESS_MAIN(ThrowingTest)
#include "throwing_test.moc"
