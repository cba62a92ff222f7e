/*
 * Passes records and strings between this program and sdkprobe.dll, a module loaded at run time,
 * and checks the memory layout, the values that arrive and who owns each string afterwards. One
 * loader and one handle, opened in initTestCase and closed in cleanupTestCase, serve the tests
 * that call the module. Three tests note the runtime's count of live strings at the start and
 * expect it again at the end, so a string that was not released shows up as a difference.
 */
#include "TestMain.h"
#include "platform/LibraryLoader.h"
#include "platform/ModuleString.h"
#include "sdk/CountedString.hpp"
#include "sdk/tessellan_sdk.h"

#include <QTest>

#include <cstddef>
#include <cstring>

namespace {

using ProbeNewString = const char *(*)(const char *, int32_t);
using ProbeReleaseString = void (*)(const char *);
using ProbeLiveCount = long (*)();

// Reads the reference count, which lies 8 bytes before the first character. `s` must be a string
// from the runtime and not null, since the bytes in front of it are read unchecked. The copy
// avoids reading characters through an int32_t pointer.
int32_t refcountOf(const char *s)
{
    int32_t value = 0;
    std::memcpy(&value, s - 8, sizeof value);
    return value;
}

} // namespace

// What module libraries see: the record's slots, the exports' types, and strings
// that cross the boundary in both directions.
class TestModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void slotOffsets_data();
    void slotOffsets();
    void recordArrivesSlotBySlot_data();
    void recordArrivesSlotBySlot();
    void integerResults_data();
    void integerResults();
    void moduleStringReleasedByDesktop();
    void desktopStringReleasedByModule();

private:
    platform::LibraryLoader m_loader;
    platform::LibraryHandle m_probe = nullptr;
};

void TestModule::initTestCase()
{
    m_probe = m_loader.load(QStringLiteral("sdkprobe.dll"));
    QVERIFY2(m_probe, qPrintable(m_loader.lastErrorText()));
}

void TestModule::cleanupTestCase()
{
    // Null when the load failed, and then there is nothing to unload.
    if (m_probe)
        QVERIFY(m_loader.unload(m_probe));
}

void TestModule::slotOffsets_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("slot");

// The row is named after the field, and the slot number is written by hand, so a field moved or
// inserted in the record no longer matches its number.
#define LINK_SLOT(field, number)                                                                   \
    QTest::newRow(#field) << int(offsetof(TLinkSection, field)) << number
    LINK_SLOT(EmployeeCode, 1);
    LINK_SLOT(UserName, 2);
    LINK_SLOT(Spare1, 3);
    LINK_SLOT(CompanyCode, 4);
    LINK_SLOT(CompanyName, 5);
    LINK_SLOT(LanguageId, 6);
    LINK_SLOT(Spare2, 7);
    LINK_SLOT(Spare3, 8);
    LINK_SLOT(CustomerFlag, 9);
    LINK_SLOT(ProgramFolder, 10);
    LINK_SLOT(DataFolder, 11);
    LINK_SLOT(Spare4, 12);
    LINK_SLOT(Spare5, 13);
    LINK_SLOT(Spare6, 14);
    LINK_SLOT(SessionId, 15);
    LINK_SLOT(UserDetail, 16);
    LINK_SLOT(CallContext, 17);
#undef LINK_SLOT
}

void TestModule::slotOffsets()
{
    QFETCH(int, offset);
    QFETCH(int, slot);
    // Slots count from 1 and are each one pointer wide, the integers too. With 8-byte pointers
    // UserDetail, slot 16, starts at 15 * 8 = 120.
    QCOMPARE(offset, int((slot - 1) * sizeof(void *)));
    // The offsets alone would not notice a field or padding added after the last slot.
    QCOMPARE(sizeof(TLinkSection), TESS_LINK_SECTION_SLOTS * sizeof(void *));
}

void TestModule::recordArrivesSlotBySlot_data()
{
    QTest::addColumn<bool>("filled");
    QTest::addColumn<QString>("expected");

    // What the probe writes: the slots in declared order, each followed by a bar, here with
    // accented letters and both ends of the 32-bit range.
    QTest::newRow("every slot set")
        << true
        << QStringLiteral("E7|Ren\u00e9e|s3|1|Soci\u00e9t\u00e9 1|21062|s7|s8|y|e:\\tsdesk\\bin|"
                          "e:\\tsdesk\\data|s12|s13|s14|-2147483648|2147483647|ar|");
    // A zeroed record: null strings are written as "-" and integers as 0.
    QTest::newRow("start-up record")
        << false << QStringLiteral("-|-|-|-|-|0|-|-|-|-|-|-|-|-|0|0|-|");
}

void TestModule::recordArrivesSlotBySlot()
{
    QFETCH(bool, filled);
    QFETCH(QString, expected);

    auto lookup = m_loader.resolve<TPaGetEmployee>(m_probe, TESS_EXPORT_GET_EMPLOYEE);
    QVERIFY(lookup);

    const long before = tess_str_live_count();
    TLinkSection link{};
    if (filled) {
        // In slot order, leaving out the integers in slots 6, 15 and 16. The slot numbers below
        // must keep the same order and the same 14 entries, since the loop walks both together.
        const char **strings[] = {&link.EmployeeCode, &link.UserName,     &link.Spare1,
                                  &link.CompanyCode,  &link.CompanyName,  &link.Spare2,
                                  &link.Spare3,       &link.CustomerFlag, &link.ProgramFolder,
                                  &link.DataFolder,   &link.Spare4,       &link.Spare5,
                                  &link.Spare6,       &link.CallContext};
        // The expected answer is also the input. Slot n is part n - 1, so CallContext, slot 17,
        // gets part 16, "ar". The closing bar yields one more part, empty and unused.
        const QStringList texts = expected.split(u'|');
        const int stringSlots[] = {1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 17};
        for (int i = 0; i < 14; ++i)
            platform::assignModuleString(*strings[i], texts[stringSlots[i] - 1]);
        link.LanguageId = 21062;
        link.SessionId = INT32_MIN;
        link.UserDetail = INT32_MAX;
    }

    {
        // Kept in its own block so that the string is released before the live strings are counted
        // below.
        tess::CountedString result;
        lookup(result.receive(), link);
        // The probe assigns its text to the result and then releases its own reference, so exactly
        // one is left, the caller's.
        QCOMPARE(refcountOf(result.get()), 1);
        QCOMPARE(platform::fromModuleString(result.get()), expected);
    }

    // The module only reads the record; its strings still belong to this side. In the start-up row
    // they are null, and clearing them must do no harm.
    for (const char **slot :
         {&link.EmployeeCode, &link.UserName, &link.Spare1, &link.CompanyCode, &link.CompanyName,
          &link.Spare2, &link.Spare3, &link.CustomerFlag, &link.ProgramFolder, &link.DataFolder,
          &link.Spare4, &link.Spare5, &link.Spare6, &link.CallContext})
        platform::clearModuleString(*slot);
    QCOMPARE(tess_str_live_count(), before);
}

// Each row tests two separate paths: the text in callContext comes back from the probe as a
// number, and userDetail comes back as it was, so their values need not be related.
void TestModule::integerResults_data()
{
    QTest::addColumn<QString>("callContext");
    QTest::addColumn<int>("userDetail");
    QTest::addColumn<int>("file");

    // With no digits to read, the probe's strtol gives 0.
    QTest::newRow("nothing chosen") << QString() << 0 << 0;
    QTest::newRow("file 42") << QStringLiteral("42") << 1 << 42;
    QTest::newRow("all 32 bits") << QStringLiteral("2147483647") << -1 << INT32_MAX;
    QTest::newRow("negative") << QStringLiteral("-5") << INT32_MIN << -5;
}

void TestModule::integerResults()
{
    QFETCH(QString, callContext);
    QFETCH(int, userDetail);
    QFETCH(int, file);

    auto getFile = m_loader.resolve<TTbGetDoss>(m_probe, TESS_EXPORT_GET_FILE);
    auto show = m_loader.resolve<TShowDllForm>(m_probe, TESS_EXPORT_SHOW_DLL_FORM);
    QVERIFY(getFile && show);

    TLinkSection link{};
    platform::assignModuleString(link.CallContext, callContext);
    link.UserDetail = userDetail;
    QCOMPARE(getFile(link), file);
    QCOMPARE(show(link), userDetail);
    platform::clearModuleString(link.CallContext);
}

void TestModule::moduleStringReleasedByDesktop()
{
    auto make = m_loader.resolve<ProbeNewString>(m_probe, "ProbeNewString");
    auto moduleCount = m_loader.resolve<ProbeLiveCount>(m_probe, "ProbeLiveCount");
    QVERIFY(make && moduleCount);

    const long before = tess_str_live_count();
    // The module creates the string with a count of 1 and passes that reference to the caller, who
    // must release it.
    const char *s = make("Horloge", 7);
    QCOMPARE(tess_str_live_count(), before + 1);
    // One runtime for both sides, or the counts would differ.
    QCOMPARE(moduleCount(), tess_str_live_count());
    QCOMPARE(refcountOf(s), 1);
    QCOMPARE(platform::fromModuleString(s), QStringLiteral("Horloge"));
    // Made in the module and released here: both sides must see the count fall back.
    tess_str_release(s);
    QCOMPARE(tess_str_live_count(), before);
    QCOMPARE(moduleCount(), before);
}

void TestModule::desktopStringReleasedByModule()
{
    auto release = m_loader.resolve<ProbeReleaseString>(m_probe, "ProbeReleaseString");
    QVERIFY(release);

    const long before = tess_str_live_count();
    tess::CountedString s = platform::toModuleString(QStringLiteral("Dossier"));
    // The copy shares the string and adds a reference, so two are held now.
    tess::CountedString copy = s;
    // take() hands the reference over without releasing it. With get() the module and the
    // destructor would both release it. The count of 1 checked next shows that `s` kept its own.
    release(copy.take());
    QCOMPARE(refcountOf(s.get()), 1);
    // The last reference goes, this time on the module's side, and the string with it.
    release(s.take());
    QCOMPARE(tess_str_live_count(), before);
}

TESS_TEST_GUILESS_MAIN(TestModule)
#include "tst_module.moc"
