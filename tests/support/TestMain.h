#pragma once

#include <QTest>

#include <exception>

// A test program's main, as QTEST_MAIN and its variants make it (same application object,
// same command line), except that an exception escaping a test function fails that case
// alone: QTest would log it and end the program, leaving the later cases unreported.
//   TESS_TEST_MAIN(TestX)           QApplication, QGuiApplication or QCoreApplication
//   TESS_TEST_GUILESS_MAIN(TestX)   QCoreApplication
//   TESS_TEST_APPLESS_MAIN(TestX)   no application object
#define TESS_TEST_MAIN(TestObject)                                                                 \
    QTEST_MAIN_WRAPPER(tesstest::CaughtPerCase<TestObject>, QTEST_MAIN_SETUP())
#define TESS_TEST_GUILESS_MAIN(TestObject)                                                         \
    QTEST_MAIN_WRAPPER(tesstest::CaughtPerCase<TestObject>, QTEST_QAPP_SETUP(QCoreApplication))
#define TESS_TEST_APPLESS_MAIN(TestObject) QTEST_MAIN_WRAPPER(tesstest::CaughtPerCase<TestObject>)

namespace tesstest {

// QTest calls the test functions through the object's meta-object; this one is a copy of the
// test class's own whose call function catches. Its parent is QObject's, so the test object
// does not qobject_cast to its own class.
template <class Test> class CaughtPerCase final : public Test
{
public:
    const QMetaObject *metaObject() const override { return &guarded(); }

private:
    static const QMetaObject &guarded()
    {
        static const QMetaObject copy = [] {
            QMetaObject m = Test::staticMetaObject;
            m.d.static_metacall = &call;
            return m;
        }();
        return copy;
    }

    static void call(QObject *object, QMetaObject::Call c, int id, void **arguments)
    {
        const auto original = Test::staticMetaObject.d.static_metacall;
        if (c != QMetaObject::InvokeMetaMethod) {
            original(object, c, id, arguments);
            return;
        }
        try {
            original(object, c, id, arguments);
        } catch (const std::exception &e) {
            fail(e.what());
        } catch (...) {
            fail("an exception of an unknown type");
        }
    }

    static void fail(const char *what)
    {
        QTest::qFail(QByteArray("Exception escaped the test: ").append(what).constData(), __FILE__,
                     __LINE__);
    }
};

} // namespace tesstest
