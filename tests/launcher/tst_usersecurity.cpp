// The rights block and the menus it enables.
#include "Fixtures.h"
#include "TestMain.h"

#include "data/DataModules.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "launcher/UserSecurity.h"
#include "platform/Passwords.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace {

// A menu bar laid out like the module menus: File, four groups of `perGroup` options, Help.
QMenuBar *moduleBar(int tag, int perGroup)
{
    // The caller owns the returned bar, and the bar owns its menus as their Qt parent. It has six
    // top-level items: File at index 0, the groups at 1 to 4, Help at 5.
    auto *bar = new QMenuBar;
    bar->setProperty("Tag", tag);
    bar->addMenu("File")->addAction("Exit");
    for (int g = 0; g < 4; ++g) {
        QMenu *group = bar->addMenu(QStringLiteral("Group %1").arg(g));
        // Options are named by group and position, both from 0, so a failed comparison shows which
        // right went astray: o21 is the second option of Group 2.
        for (int p = 0; p < perGroup; ++p)
            group->addAction(QStringLiteral("o%1%2").arg(g).arg(p));
    }
    bar->addMenu("Help")->addAction("About");
    return bar;
}

// Builds a 200-byte rights block with the given bits set, the lowest bit of each byte first: 15
// becomes 0x80 in byte 1, and 315 becomes 0x08 in byte 39. Bits must lie in 0 to 1599, since the
// block does not grow.
QByteArray withBits(std::initializer_list<int> bits)
{
    QByteArray block(200, '\0');
    for (int k : bits)
        block[k / 8] = char(quint8(block[k / 8]) | (1 << (k % 8)));
    return block;
}

} // namespace

// The menu tests store a user's rights block, attach the manager to the user table, move to that
// user and compare the menus with the bits. The bits they expect follow module * 105 + group * 15
// + option, each counted from 0, where the module is the bar's "Tag" property.
class TestUserSecurity : public QObject
{
    Q_OBJECT
    std::unique_ptr<TempInstallation> m_install;
    std::unique_ptr<TUserDataModule> m_users;

    // Writes through a table of its own, which is gone before the test opens User_table. A null
    // rights value makes a user without any block.
    void addUser(const QString &code, const QVariant &rights)
    {
        platform::Table t;
        t.setDatabaseName(m_install->dataFolder());
        schemas::declare(t, schemas::user());
        t.open();
        t.append();
        t.fieldByName("User_password").setValue(platform::hashPassword(code));
        t.fieldByName("User_code").setValue(code);
        t.fieldByName("User_name").setValue(code);
        t.fieldByName("User_language").setValue(0);
        t.fieldByName("User_company").setValue(1);
        t.fieldByName("User_security").setValue(rights);
        t.post();
    }

private slots:
    // QtTest runs init() and cleanup() around each test function and each data row, so users added
    // by one case are not there in the next.
    void init()
    {
        m_install = std::make_unique<TempInstallation>();
        m_users = std::make_unique<TUserDataModule>();
        m_users->User_table.setDatabaseName(m_install->dataFolder());
    }
    void cleanup()
    {
        // The user table points into the installation's data folder, so the data module must go
        // before the installation does.
        m_users.reset();
        m_install.reset();
    }

    void markMenu_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<int>("tag");
        QTest::addColumn<bool>("useEnabled");
        QTest::addColumn<QStringList>("granted");
        QTest::newRow("bit 15: gl03") << withBits({15}) << 0 << true << QStringList{"o10"};
        QTest::newRow("hide instead") << withBits({15}) << 0 << false << QStringList{"o10"};
        // Module 3 starts at bit 3 * 105 = 315, so 315 and 316 are the first two options of group
        // 0, and 346 = 315 + 2 * 15 + 1 is the second of group 2.
        QTest::newRow("module 3") << withBits({315, 316, 346}) << 3 << true
                                  << QStringList{"o00", "o01", "o21"};
        // Module 1 starts at bit 105, so bit 15, which grants o10 in module 0, must grant nothing
        // here.
        QTest::newRow("other module's bits") << withBits({15}) << 1 << true << QStringList{};
        QTest::newRow("empty block") << QByteArray() << 0 << true << QStringList{};
    }
    void markMenu()
    {
        QFETCH(QByteArray, block);
        QFETCH(int, tag);
        QFETCH(bool, useEnabled);
        QFETCH(QStringList, granted);
        // The empty row is stored as null rather than as zero bytes, to cover a user whose rights
        // were never written.
        addUser("ANNE", block.isEmpty() ? QVariant() : QVariant(block));
        TUserSecurityManager manager;
        manager.setDataSource(&m_users->User_datasource);
        manager.setBytesField(m_users->User_tableUser_security);
        m_users->User_table.open();
        QVERIFY(m_users->User_table.locate("User_code", QStringLiteral("ANNE")));
        std::unique_ptr<QMenuBar> bar(moduleBar(tag, 3));
        // The numbers are the first item to mark, the group that item stands for, and the last
        // item, included. With six items the last is 6 - 2 = 4, which leaves Help out.
        manager.MarkMenu(bar.get(), 1, 0, int(bar->actions().size()) - 2, useEnabled);
        QStringList on;
        for (int i = 1; i <= 4; ++i)
            for (QAction *a : bar->actions()[i]->menu()->actions())
                if (useEnabled ? a->isEnabled() : a->isVisible())
                    on << a->text();
        QCOMPARE(on, granted);
        // File and Help, and the top-level items themselves, are left alone.
        QVERIFY(bar->actions()[0]->menu()->actions()[0]->isEnabled());
        QVERIFY(bar->actions()[5]->menu()->actions()[0]->isEnabled());
        for (QAction *top : bar->actions())
            QVERIFY(top->isEnabled() && top->isVisible());
    }

    void systemManagerBytes()
    {
        QByteArray block(200, '\0');
        // Bytes 39 to 43 cover bits 312 to 351. Of the options laid out below, only module 3's
        // fall there, at 315 to 319 and 345 to 346: module 2's end at 241 and module 4's begin at
        // 420.
        for (int b = 39; b <= 43; ++b)
            block[b] = char(0xff);
        addUser("SYS", block);
        TUserSecurityManager manager;
        manager.setDataSource(&m_users->User_datasource);
        manager.setBytesField(m_users->User_tableUser_security);
        m_users->User_table.open();
        QVERIFY(m_users->User_table.locate("User_code", QStringLiteral("SYS")));
        // Laid out as the system manager's menus: five, none, two, none.
        const int layout[4] = {5, 0, 2, 0};
        // An enabled option counts 1 in module 3 and 100 in any other, so a total of 7 needs all
        // seven of module 3's options and none from elsewhere.
        int enabled = 0;
        for (int tag = 0; tag < 6; ++tag) {
            QMenuBar bar;
            bar.setProperty("Tag", tag);
            bar.addMenu("File");
            for (int g = 0; g < 4; ++g) {
                QMenu *group = bar.addMenu(QString::number(g));
                for (int p = 0; p < layout[g]; ++p)
                    group->addAction(QString::number(p));
            }
            bar.addMenu("Help");
            manager.MarkMenu(&bar, 1, 0, 4, true);
            for (int g = 1; g <= 4; ++g)
                for (QAction *a : bar.actions()[g]->menu()->actions())
                    enabled += a->isEnabled() ? (tag == 3 ? 1 : 100) : 0;
        }
        QCOMPARE(enabled, 7);
    }

    void rowChangeReloadsWithoutTouchingMenus()
    {
        addUser("ANNE", withBits({15}));
        addUser("BOB", withBits({0}));
        TUserSecurityManager manager;
        int reloads = 0;
        manager.OnDataChanged = [&](TUserSecurityManager *) { ++reloads; };
        manager.setDataSource(&m_users->User_datasource);
        manager.setBytesField(m_users->User_tableUser_security);
        m_users->User_table.open();
        QVERIFY(m_users->User_table.locate("User_code", QStringLiteral("ANNE")));
        std::unique_ptr<QMenuBar> bar(moduleBar(0, 3));
        manager.MarkMenu(bar.get(), 1, 0, 4, true);
        QAction *gl03 = bar->actions()[2]->menu()->actions()[0];
        QVERIFY(gl03->isEnabled());
        // Taken after the table was opened and ANNE found, so that only the move to BOB can raise
        // the count from here.
        const int before = reloads;
        QVERIFY(m_users->User_table.locate("User_code", QStringLiteral("BOB")));
        QVERIFY(reloads > before);
        // HasRight reads the current row's block: module 0, group 0, option 0 is bit 0, which BOB
        // has, while group 1, option 0 is bit 15, which only ANNE has.
        QVERIFY(manager.HasRight(0, 0, 0));
        QVERIFY(!manager.HasRight(0, 1, 0));
        QVERIFY(gl03->isEnabled()); // menus change only when MarkMenu runs
        manager.MarkMenu(bar.get(), 1, 0, 4, true);
        QVERIFY(!gl03->isEnabled());
    }

    void groupsCountFromFirstGroup()
    {
        // Bit 76 is the second option of group 5 and bit 90 the first option of group 6.
        addUser("ANNE", withBits({5 * 15 + 1, 6 * 15}));
        TUserSecurityManager manager;
        manager.setDataSource(&m_users->User_datasource);
        manager.setBytesField(m_users->User_tableUser_security);
        m_users->User_table.open();
        QVERIFY(m_users->User_table.locate("User_code", QStringLiteral("ANNE")));
        std::unique_ptr<QMenuBar> bar(moduleBar(0, 2));
        // Item 2 of the bar stands for group 5 here and item 3 for group 6, so groups are numbered
        // from the given first group and not from the item's place in the bar.
        manager.MarkMenu(bar.get(), 2, 5, 3, true);
        QVERIFY(!bar->actions()[2]->menu()->actions()[0]->isEnabled());
        QVERIFY(bar->actions()[2]->menu()->actions()[1]->isEnabled());
        QVERIFY(bar->actions()[3]->menu()->actions()[0]->isEnabled());
        // Item 1 lies outside the range; an empty range changes nothing.
        QVERIFY(bar->actions()[1]->menu()->actions()[0]->isEnabled());
        // The first item lies past the last, so nothing is marked. Had item 3 been marked as group
        // 0, its first option would now be disabled, as bit 0 is not set.
        manager.MarkMenu(bar.get(), 3, 0, 2, true);
        QVERIFY(bar->actions()[3]->menu()->actions()[0]->isEnabled());
    }

    void shortFieldRefused()
    {
        platform::Table t;
        // One byte below the minimum, beside a field of exactly the minimum, to pin the limit at
        // 200.
        platform::Field &small = t.addField({"Small", platform::FieldType::Bytes, 199, false});
        platform::Field &enough = t.addField({"Enough", platform::FieldType::Bytes, 200, false});
        TUserSecurityManager manager;
        QStringList shown;
        manager.designMessage = [&](const QString &m) { shown << m; };
        manager.setBytesField(&small);
        QCOMPARE(manager.BytesField(), nullptr);
        QVERIFY(shown.isEmpty()); // silent at run time
        manager.designing = true;
        manager.setBytesField(&small);
        QCOMPARE(shown, QStringList{"Field size must be at least 200 bytes"});
        manager.setBytesField(&enough);
        QCOMPARE(manager.BytesField(), &enough);
        // Passing the attached field to Notification makes the manager drop its pointer to it.
        manager.Notification(&enough);
        QCOMPARE(manager.BytesField(), nullptr);
        // Without any block every right reads as not granted.
        QVERIFY(!manager.HasRight(0, 0, 0));
    }
};

TESS_TEST_MAIN(TestUserSecurity)
#include "tst_usersecurity.moc"
