/*
 * Checks the reference-counted C strings of the SDK and the two layers above them, the
 * CountedString class and the conversions to and from QString. The tests look behind the
 * interface: they read the count and the length from the eight bytes ahead of the text. Each test
 * that makes strings notes tess_str_live_count() first and compares it again at the end, so it
 * must give back each reference it took. Because the start value is taken anew, strings left by a
 * failed test do not upset the next one.
 */
#include "TestMain.h"
#include "platform/ModuleString.h"
#include "sdk/CountedString.hpp"
#include "sdk/tessellan_sdk.h"

#include <QTest>

#include <cstring>

namespace {

TESS_CONST_STRING(kFlagYes, "y");

// Offsets are negative, counted back from the first byte of the text, so s must point to a string
// that has this header, not to a plain literal or null. memcpy reads the number without asking for
// any alignment of s.
int32_t headerField(const char *s, int offset)
{
    int32_t value = 0;
    std::memcpy(&value, s + offset, sizeof value);
    return value;
}

// QCOMPARE reads two char pointers as texts; identity needs plain pointers.
const void *ptr(const char *s)
{
    return s;
}

// The count lies 8 bytes ahead of the text and the length 4 bytes ahead. The string must still be
// alive: after the last release this would read freed memory.
int32_t refcountOf(const char *s)
{
    return headerField(s, -8);
}

} // namespace

class TestStrings : public QObject
{
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void referencesFreeAtZero();
    void constantsAreNeverFreed();
    void assignKeepsSelfAssignmentAlive();
    void countedStringSharesAndTakes();
    void moduleStringRoundTrip_data();
    void moduleStringRoundTrip();
    void assignModuleStringReleasesOld();
};

void TestStrings::layout_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("length");
    QTest::addColumn<QByteArray>("expected"); // null: the empty string, a null pointer

    QTest::newRow("ascii") << QByteArray("abc") << 3 << QByteArray("abc");
    // Lengths are bytes, not characters: the 17 characters take 18 bytes because the c with
    // cedilla needs two. An octal escape ends after three digits, so the letters "ais" cannot run
    // into it.
    QTest::newRow("utf-8 french") << QByteArray("Canadien Fran\303\247ais") << 18
                                  << QByteArray("Canadien Fran\303\247ais");
    // The explicit size keeps the zero byte; without it QByteArray would stop after "a".
    QTest::newRow("inner zero") << QByteArray("a\0b", 3) << 3 << QByteArray("a\0b", 3);
    // The byte after the copied part is "d" here, so the closing zero cannot come from the source.
    QTest::newRow("prefix only") << QByteArray("abcdef") << 3 << QByteArray("abc");
    // QByteArray() is null, while QByteArray("") is merely empty; layout() tells the two apart
    // with isNull().
    QTest::newRow("zero length") << QByteArray("abc") << 0 << QByteArray();
    QTest::newRow("negative length") << QByteArray("abc") << -1 << QByteArray();
    QTest::newRow("null bytes") << QByteArray() << 3 << QByteArray();
}

void TestStrings::layout()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, length);
    QFETCH(QByteArray, expected);

    const long before = tess_str_live_count();
    // constData() of a null QByteArray points to an empty text, so the null pointer has to be
    // passed explicitly.
    const char *s = tess_str_new(bytes.isNull() ? nullptr : bytes.constData(), length);
    // An empty result allocates nothing and needs no release; length and text must still accept
    // the null pointer.
    if (expected.isNull()) {
        QCOMPARE(s, nullptr);
        QCOMPARE(tess_str_live_count(), before);
        QCOMPARE(tess_str_length(s), 0);
        QCOMPARE(tess_str_text(s), "");
        return;
    }
    QVERIFY(s != nullptr);
    QCOMPARE(tess_str_live_count(), before + 1);
    QCOMPARE(headerField(s, -8), 1);
    QCOMPARE(headerField(s, -4), int32_t(expected.size()));
    // Compared by size, so that the bytes after an inner zero count too.
    QCOMPARE(QByteArray(s, expected.size()), expected);
    QCOMPARE(s[expected.size()], '\0');
    QVERIFY(s != bytes.constData());
    QCOMPARE(tess_str_length(s), int32_t(expected.size()));
    QCOMPARE(ptr(tess_str_text(s)), ptr(s));
    tess_str_release(s);
    QCOMPARE(tess_str_live_count(), before);
}

void TestStrings::referencesFreeAtZero()
{
    const long before = tess_str_live_count();
    // Six plain letters and a two-byte accented one make 8 bytes. The count then runs 1, 2, 1, 0,
    // and only the last release lowers the live count, which counts strings and not references.
    const char *s = tess_str_from_cstr("Employ\303\251");
    QCOMPARE(tess_str_length(s), 8);
    QCOMPARE(ptr(tess_str_addref(s)), ptr(s));
    QCOMPARE(refcountOf(s), 2);
    tess_str_release(s);
    QCOMPARE(refcountOf(s), 1);
    QCOMPARE(tess_str_live_count(), before + 1);
    tess_str_release(s);
    QCOMPARE(tess_str_live_count(), before);

    QCOMPARE(tess_str_from_cstr(""), nullptr);
    QCOMPARE(tess_str_from_cstr(nullptr), nullptr);
    QCOMPARE(tess_str_addref(nullptr), nullptr);
    tess_str_release(nullptr);
}

void TestStrings::constantsAreNeverFreed()
{
    const long before = tess_str_live_count();
    QCOMPARE(refcountOf(kFlagYes), -1);
    QCOMPARE(headerField(kFlagYes, -4), 1);
    QCOMPARE(kFlagYes[1], '\0');
    // Each pass releases once more than it adds. Were the constant counted, -1 would have drifted
    // to -4 after three passes.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(ptr(tess_str_addref(kFlagYes)), ptr(kFlagYes));
        tess_str_release(kFlagYes);
        tess_str_release(kFlagYes);
    }
    const char *slot = nullptr;
    tess_str_assign(&slot, kFlagYes);
    tess_str_assign(&slot, nullptr);
    QCOMPARE(refcountOf(kFlagYes), -1);
    QCOMPARE(QByteArray(tess_str_text(kFlagYes)), QByteArray("y"));
    QCOMPARE(tess_str_live_count(), before);
}

void TestStrings::assignKeepsSelfAssignmentAlive()
{
    const long before = tess_str_live_count();
    const char *slot = tess_str_from_cstr("gl");
    // The slot holds the only reference. If the old value were released before the new one was
    // referenced, the count would reach 0 and the slot would point to freed memory.
    tess_str_assign(&slot, slot);
    QCOMPARE(refcountOf(slot), 1);
    QCOMPARE(QByteArray(slot), QByteArray("gl"));

    const char *other = tess_str_from_cstr("ap");
    // The slot takes a reference of its own, so "ap" goes from 1 to 2 and the caller still has to
    // release the one in other.
    tess_str_assign(&slot, other);
    QCOMPARE(ptr(slot), ptr(other));
    QCOMPARE(refcountOf(other), 2);
    QCOMPARE(tess_str_live_count(), before + 1); // "gl" is gone
    tess_str_release(other);
    tess_str_assign(&slot, nullptr);
    QCOMPARE(slot, nullptr);
    QCOMPARE(tess_str_live_count(), before);
}

void TestStrings::countedStringSharesAndTakes()
{
    // The strings live in an inner block so that their destructors have run before the final
    // comparison.
    const long before = tess_str_live_count();
    {
        tess::CountedString a("T\303\242che");
        QCOMPARE(a.size(), 6);
        tess::CountedString b = a;
        QCOMPARE(ptr(b.get()), ptr(a.get()));
        QCOMPARE(refcountOf(a.get()), 2);
        // A move hands the reference over: the two holders are now a and c, and the count stays at
        // 2.
        tess::CountedString c = std::move(b);
        QVERIFY(b.isEmpty());
        QCOMPARE(refcountOf(a.get()), 2);
        QVERIFY(c == std::string_view("T\303\242che"));

        // take() leaves the count alone and makes raw the owner. adopt() below accepts that
        // reference without adding one, while share() adds its own: a, d and e make 3.
        const char *raw = c.take();
        QVERIFY(c.isEmpty());
        QCOMPARE(refcountOf(raw), 2);
        tess::CountedString d = tess::CountedString::adopt(raw);
        QCOMPARE(refcountOf(raw), 2);
        tess::CountedString e = tess::CountedString::share(d.get());
        QCOMPARE(refcountOf(raw), 3);

        // receive() empties first: a result stored into it replaces nothing.
        const char **variable = e.receive();
        QCOMPARE(*variable, nullptr);
        QCOMPARE(refcountOf(raw), 2);
        *variable = tess_str_from_cstr("ar");
        // The stored pointer belongs to e from here on; its destructor gives the reference back.
        QVERIFY(e == std::string_view("ar"));

        QVERIFY(tess::CountedString().isEmpty());
        QCOMPARE(tess::CountedString("").get(), nullptr);
        QCOMPARE(tess::CountedString().c_str(), "");
    }
    QCOMPARE(tess_str_live_count(), before);
}

void TestStrings::moduleStringRoundTrip_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("language") << QStringLiteral("Canadien Fran\u00e7ais");
    QTest::newRow("reset") << QStringLiteral("Mise \u00e0 z\u00e9ro");
    QTest::newRow("accents") << QStringLiteral("\u00c9\u00e9\u00e8\u00ea\u00eb\u00e0\u00e2\u00ee"
                                               "\u00ef\u00f4\u00fb\u00f9\u00e7\u0152\u0153");
    QTest::newRow("folder") << QStringLiteral("e:\\tsdesk\\data1");
    // One character outside the 16-bit range: a surrogate pair in the QString, four bytes in
    // UTF-8. With "note " that makes 7 QChars and 9 bytes.
    QTest::newRow("outside the BMP") << QString::fromUcs4(U"note \U0001F4DD");
    QTest::newRow("empty") << QString();
}

void TestStrings::moduleStringRoundTrip()
{
    QFETCH(QString, text);

    const long before = tess_str_live_count();
    {
        const tess::CountedString s = platform::toModuleString(text);
        const QByteArray utf8 = text.toUtf8();
        QCOMPARE(s.isEmpty(), text.isEmpty());
        QCOMPARE(tess_str_length(s.get()), int32_t(utf8.size()));
        QCOMPARE(QByteArray(s.c_str()), utf8);
        QCOMPARE(platform::fromModuleString(s.get()), text);
    }
    QCOMPARE(tess_str_live_count(), before);
}

void TestStrings::assignModuleStringReleasesOld()
{
    const long before = tess_str_live_count();
    // The braces set the fields to null; assigning releases the old value, so a field must hold
    // null or a valid string beforehand.
    TLinkSection link{};
    platform::assignModuleString(link.CompanyName, QStringLiteral("Soci\u00e9t\u00e9 1"));
    // Valid only until the next assignment, which frees this string.
    const char *first = link.CompanyName;
    QCOMPARE(refcountOf(first), 1);
    QCOMPARE(platform::fromModuleString(link.CompanyName), QStringLiteral("Soci\u00e9t\u00e9 1"));

    platform::assignModuleString(link.CompanyName, QStringLiteral("Acme"));
    QCOMPARE(platform::fromModuleString(link.CompanyName), QStringLiteral("Acme"));
    // One string more than at the start, not two: the first name was released when the second
    // replaced it.
    QCOMPARE(tess_str_live_count(), before + 1);

    platform::assignModuleString(link.CompanyName, QString());
    QCOMPARE(link.CompanyName, nullptr);
    QCOMPARE(tess_str_live_count(), before);

    platform::assignModuleString(link.CallContext, QStringLiteral("gl"));
    platform::clearModuleString(link.CallContext);
    QCOMPARE(link.CallContext, nullptr);
    QCOMPARE(tess_str_live_count(), before);
}

TESS_TEST_GUILESS_MAIN(TestStrings)
#include "tst_strings.moc"
