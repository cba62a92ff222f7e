// The desktop save and restore without a main window: the parts it is made of, the rows of
// Desktop.db, and what happens to a saved desktop that cannot be read in full.
#include "CompanyFixture.h"
#include "Fixtures.h"
#include "TestMain.h"

#include "data/DataModules.h"
#include "desktop/BuiltInIcons.h"
#include "desktop/DesktopSession.h"
#include "desktop/ListPanels.h"
#include "desktop/TransBtn.h"
#include "desktop/Wall.h"
#include "platform/Component.h"
#include "platform/Error.h"
#include "platform/Localisation.h"

#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Drives a desktop session through save, restore and change detection, using a wallpaper, its
// icons, the list panels and four combo boxes. Each test builds a fresh Desk, which registers
// these parts with an owner and hands them to the session together with callbacks. A test then
// saves, alters widgets and restores or saves again. Outcomes are read from the widgets, from the
// rows in the user tables and from the event log the callbacks fill. One test rewrites the stored
// rows directly, so that the session meets a damaged desktop.
class Owner final : public platform::ComponentOwner
{
};

// The parts of a desktop in the main window's component order, and the administrator of a
// fresh installation logged in.
struct Desk
{
    // Declared first, so it is constructed before the database and user tables below and destroyed
    // after them.
    TempInstallation install;
    platform::Database menumydb{QStringLiteral("Database2")};
    TUserDataModule users;
    Owner owner;
    QWidget window;
    // The wallpaper and the boxes are children of the window, which deletes them. The panels and
    // the session are declared later, so they are gone before that happens.
    TWallpaper *wallpaper = new TWallpaper(&window);
    QMenu gridMenu, noteMenu;
    desktop::ListPanels panels{wallpaper, &gridMenu, &noteMenu};
    QComboBox *company = new QComboBox(&window);
    QComboBox *module = new QComboBox(&window);
    QComboBox *printer = new QComboBox(&window);
    QComboBox *language = new QComboBox(&window);
    // The callbacks append here as they run, so the position of an entry tells the order of the
    // restore's steps.
    QStringList events;
    std::unique_ptr<desktop::DesktopSession> session;
    // The session's company, and what choosing another in the box does.
    QString sessionCompany = QStringLiteral("Company 1");
    // Empty unless a test sets it; the callback below checks first, as calling an empty
    // std::function throws.
    std::function<void()> companyChanged;

    explicit Desk(bool sample = false) : install(sample)
    {
        menumydb.setDatabaseName(QStringLiteral("menumydb"));
        menumydb.params() = {QStringLiteral("path=e:\\tsdesk\\data")};
        users.User_table.open();
        owner.insertComponent(wallpaper);
        for (TTransparentButton *icon : desktop::createBuiltInIcons(wallpaper))
            owner.insertComponent(icon);
        for (QObject *c : panels.components())
            owner.insertComponent(c);
        // This order differs from that of the members above on purpose: it is the component order
        // that counts here, not the order of creation.
        for (QComboBox *box : {module, printer, company, language})
            owner.insertComponent(box);
        company->addItems({"Company 1"});
        // Tests choose modules by position: index 2 is "ap" and is logged as "module 2".
        module->addItems({"gl", "ar", "ap", "tb", "sys", "pa"});
        printer->addItems({"Office laser"});
        language->addItem("English", 10);
        language->addItem("French", 21062);
        language->setCurrentIndex(0);

        desktop::DesktopParts parts(owner, *wallpaper, panels, *company, *module, *printer,
                                    *language);
        parts.iconCreated = [this](TTransparentButton *icon) { events << icon->objectName(); };
        parts.componentsRestored = [this] { events << "components restored"; };
        parts.applyModule = [this](int m) { events << QStringLiteral("module %1").arg(m); };
        parts.companyName = [this] { return sessionCompany; };
        parts.companyChange = [this] {
            if (companyChanged)
                companyChanged();
        };
        // The callbacks must be set before this point, since the parts are moved into the session.
        // They capture this Desk, so it has to stay where it was built.
        session = std::make_unique<desktop::DesktopSession>(users, std::move(parts));
    }
    // Reads through a store of its own rather than through the session, so a test sees what was
    // really written.
    QList<DesktopRow> saved() { return DesktopStore(users).rows(); }
    TTransparentButton *icon(const QString &name) const
    {
        return qobject_cast<TTransparentButton *>(owner.findComponent(name));
    }
};

} // namespace

class TestDesktopSession : public QObject
{
    Q_OBJECT

    std::unique_ptr<ScriptedUi> m_ui;

private slots:
    // Runs before each test and each data row, so neither the language state nor the scripted
    // answers carry over from one to the next.
    void init()
    {
        platform::Localisation::instance().reset();
        m_ui = std::make_unique<ScriptedUi>();
    }
    void cleanup() { m_ui.reset(); }

    void roundTripAndTheHookAfterTheComponents()
    {
        Desk desk;
        desk.panels.RichEdit1->setPlainText("Call the bank at 10; pay rent");
        desk.icon("ClientBtn")->move(300, 200);
        desk.module->setCurrentIndex(2);
        desk.session->Save_Desktop(QRect(20, 36, 750, 520));
        // Text and module are changed away from the saved values, otherwise a restore that did
        // nothing would pass.
        desk.panels.RichEdit1->clear();
        desk.module->setCurrentIndex(0);

        desk.session->Set_Desktop();
        QVERIFY(desk.session->restoredWhole());
        QCOMPARE(desk.panels.RichEdit1->toPlainText(),
                 QStringLiteral("Call the bank at 10; pay rent"));
        // Looked up again by name: the restore makes new icons, so a pointer taken before it would
        // be stale.
        QCOMPARE(desk.icon("ClientBtn")->pos(), QPoint(300, 200));
        // Every icon is made again before the hook, and the boxes take effect after it.
        const qsizetype hook = desk.events.indexOf("components restored");
        // A missing entry gives -1 and a hook with nothing before it gives 0; both fail.
        QVERIFY(hook > 0);
        // An exact match: no icon may follow the hook, and the module is applied just once.
        QCOMPARE(desk.events.mid(hook + 1), QStringList{"module 2"});
        QVERIFY(desk.events.first().endsWith("Btn"));
    }

    void thePanelOnTopStaysOnTop()
    {
        Desk desk;
        desk.panels.panel(1)->raise();
        desk.panels.panel(3)->raise(); // 3 above 1 above the rest
        desk.session->Save_Desktop(QRect(20, 36, 750, 520));

        // Leaves 0 on top of 1, so the saved order can only come back through the restore.
        desk.panels.panel(1)->raise();
        desk.panels.panel(0)->raise();
        desk.session->Set_Desktop();
        // The list runs from bottom to top, so its last two entries are the two topmost panels.
        const QList<int> order = desk.panels.stackingOrder();
        QCOMPARE(order.mid(order.size() - 2), (QList<int>{1, 3}));
    }

    void damagedRowIsNamedAndTheSavedDesktopKept_data()
    {
        QTest::addColumn<int>("type"); // the kind of row cut short
        QTest::newRow("panel (first pass)") << int(DesktopRowType::Panel);
        QTest::newRow("icon (second pass)") << int(DesktopRowType::Icon);
        QTest::newRow("note") << int(DesktopRowType::Note);
    }
    void damagedRowIsNamedAndTheSavedDesktopKept()
    {
        QFETCH(int, type);
        Desk desk;
        desk.panels.RichEdit1->setPlainText("Call the bank at 10; pay rent");
        desk.session->Save_Desktop(QRect(20, 36, 750, 520));
        QList<DesktopRow> damaged = desk.saved();
        qsizetype at = -1;
        // Stops at the first row of the wanted type, as the restore is expected to report the
        // first one it cannot read.
        for (qsizetype i = 0; i < damaged.size() && at < 0; ++i)
            if (damaged[i].type == type)
                at = i;
        QVERIFY(at >= 0);
        damaged[at].blob.truncate(20);
        // Written past the session, which therefore learns of the damage only when it restores.
        DesktopStore(desk.users).replaceRows(damaged);

        QString error;
        try {
            desk.session->Set_Desktop();
        } catch (const platform::Error &e) {
            error = e.message();
        }
        // The message counts rows from 1, so index 0 is reported as row 1. Only its beginning is
        // compared; the reason that follows is left open.
        QVERIFY2(error.startsWith(QStringLiteral("Row %1 of %2 of your saved desktop (type %3")
                                      .arg(at + 1)
                                      .arg(damaged.size())
                                      .arg(type)),
                 qPrintable(error));
        QVERIFY(!desk.session->restoredWhole());

        // Neither the save before an option nor a close the user does not confirm replaces it.
        desk.panels.RichEdit1->setPlainText("changed since");
        QVERIFY(!desk.session->saveIfChanged(QRect(20, 36, 750, 520)));
        int asked = 0;
        QVERIFY(!desk.session->saveAtExit(QRect(20, 36, 750, 520), [&] {
            ++asked;
            return false;
        }));
        // With no function to ask, the answer counts as no; the count of one below comes from the
        // call before.
        QVERIFY(!desk.session->saveAtExit(QRect(20, 36, 750, 520), {}));
        QCOMPARE(asked, 1);
        QCOMPARE(desk.saved(), damaged);

        // Confirmed: the desktop as it is now, whole again.
        QVERIFY(desk.session->saveAtExit(QRect(20, 36, 750, 520), [] { return true; }));
        QVERIFY(desk.saved() != damaged);
        // A confirmed save alone makes the session whole again, before any further restore.
        QVERIFY(desk.session->restoredWhole());
        desk.session->Set_Desktop();
        QCOMPARE(desk.panels.RichEdit1->toPlainText(), QStringLiteral("changed since"));
    }

    // A desktop saved in another company than the user's home one: the open lists are read
    // once, in the saved company, not first in the home company and again after the switch.
    void listsOpenOnceInTheSavedCompany()
    {
        // The grids bound to the tables go first.
        std::unique_ptr<CompanyTables> company;
        // Declared before the Desk and the tables' listener is filled, because the listener writes
        // to it by reference.
        QStringList opened;
        Desk desk(true); // company 2 has clients, company 1 none
        const QString saved = QStringLiteral("path=") + desk.install.dataFolder() + u'2';
        company = std::make_unique<CompanyTables>(desk.install.dataFolder() + u'1');
        CompanyTables &tables = *company;
        desk.panels.bindDataModules(&tables.ar, &tables.ap, &tables.gl, &tables.emp);
        desk.company->addItem("Company 2");
        // Plays the main window's part in a company switch: the path is changed while the database
        // is closed, then the open lists are read again.
        desk.companyChanged = [&] {
            tables.co.Database1.close();
            tables.co.Database1.params() = {saved};
            tables.co.Database1.open();
            desk.panels.reopenTables();
        };
        TListPanel *clients = desk.panels.ClientList;
        QVERIFY(desk.panels.openList(clients));
        desk.company->setCurrentIndex(1);
        desk.session->Save_Desktop(QRect(20, 36, 750, 520));
        // As the login leaves it: the home company, the list closed.
        desk.panels.closePanel(clients);
        desk.company->setCurrentIndex(0);

        // Attached only now, so the openings made while preparing the saved desktop are not
        // counted.
        platform::DataSource::Listener listener;
        listener.activeChanged = [&] {
            // The signal also comes when the table closes; only openings are recorded, each with
            // the path in force at that moment.
            if (tables.ar.Ar_Table.active())
                opened << tables.co.Database1.params().join(u' ');
        };
        tables.ar.Ar_DataSource.addListener(std::move(listener));
        desk.session->Set_Desktop();
        // Opening in the home company first would leave two entries, the first with the path
        // ending in 1.
        QCOMPARE(opened, QStringList{saved});
        QVERIFY(!clients->isHidden());
        QCOMPARE(clients->tag(), 1);
        QVERIFY(tables.ar.Ar_Table.recordCount() > 0);
    }

    void saveIfChangedWritesOnlyAChange()
    {
        Desk desk;
        // Takes the desktop as it stands for the saved state, without writing rows.
        desk.session->markSaved();
        QVERIFY(!desk.session->saveIfChanged(QRect(20, 36, 750, 520)));
        QVERIFY(desk.saved().isEmpty()); // nothing written for an unchanged desktop

        desk.panels.RichEdit1->setPlainText("Pay rent");
        QVERIFY(desk.session->saveIfChanged(QRect(20, 36, 750, 520)));
        const QList<DesktopRow> rows = desk.saved();
        QCOMPARE(rows, desk.session->currentRows());
        // The save has moved the point of comparison too, so the same desktop does not count as
        // changed twice.
        QVERIFY(!desk.session->saveIfChanged(QRect(20, 36, 750, 520)));

        desk.icon("TimerBtn")->move(10, 10);
        QVERIFY(desk.session->saveIfChanged(QRect(20, 36, 750, 520)));
        QVERIFY(desk.saved() != rows);
    }

    // The check compares what the rows are made of, read through kept copies: each kind of
    // change must still count, and the rows saved are the ones the desktop gives.
    void saveIfChangedNoticesEachKindOfChange_data()
    {
        // Each data row carries the change itself as a function, applied later to the Desk the
        // test builds.
        QTest::addColumn<std::function<void(Desk &)>>("change");
        using Change = std::function<void(Desk &)>;
        QTest::newRow("icon colour, a dynamic property")
            << Change([](Desk &d) { d.icon("ClientBtn")->setProperty("fontColor", "clRed"); });
        QTest::newRow("wallpaper value kept as given") << Change(
            [](Desk &d) { platform::writeProperty(*d.wallpaper, "BorderStyle", "bsSingle"); });
        QTest::newRow("wallpaper hint flag")
            << Change([](Desk &d) { d.wallpaper->setProperty("ShowHint", false); });
        QTest::newRow("icon caption")
            << Change([](Desk &d) { d.icon("ClientBtn")->setCaption("Customers"); });
        QTest::newRow("icon glyph of the same size") << Change([](Desk &d) {
            TTransparentButton *icon = d.icon("ClientBtn");
            QImage glyph = icon->Glyph();
            // The corner pixel always gets another colour: red becomes blue, anything else becomes
            // red. The size stays equal, so only a comparison of pixels can notice it.
            glyph.setPixelColor(0, 0, glyph.pixelColor(0, 0) == Qt::red ? Qt::blue : Qt::red);
            icon->setGlyph(glyph);
        });
        QTest::newRow("panel stacking") << Change([](Desk &d) {
            QList<int> order = d.panels.stackingOrder();
            // Each panel has its own index, so the reversed list is certain to differ from the one
            // before.
            std::reverse(order.begin(), order.end());
            d.panels.restoreStacking(order);
        });
        QTest::newRow("module box") << Change([](Desk &d) { d.module->setCurrentIndex(3); });
        QTest::newRow("icon added") << Change([](Desk &d) {
            auto *icon = new TTransparentButton(d.wallpaper);
            icon->setObjectName("Shortcut1");
            // Being a child of the wallpaper is not enough; the icon is also registered with the
            // owner, as the built-in ones are.
            d.owner.insertComponent(icon);
        });
        QTest::newRow("icon removed") << Change([](Desk &d) { delete d.icon("TimerBtn"); });
    }

    void saveIfChangedNoticesEachKindOfChange()
    {
        QFETCH(std::function<void(Desk &)>, change);
        Desk desk;
        desk.session->markSaved();
        // Shows that the fresh desktop counts as unchanged, so the later save can only be due to
        // the change under test.
        QVERIFY(!desk.session->saveIfChanged(QRect(20, 36, 750, 520)));
        const QList<DesktopRow> before = desk.session->currentRows();
        change(desk);
        QVERIFY(desk.session->currentRows() != before); // the change is one the rows carry
        QVERIFY(desk.session->saveIfChanged(QRect(20, 36, 750, 520)));
        QCOMPARE(desk.saved(), desk.session->currentRows());
        // Fails if a copy kept for the comparison were not renewed by the save.
        QVERIFY(!desk.session->saveIfChanged(QRect(20, 36, 750, 520)));
    }
};

// The test class is defined in this source file, so the moc output has to be included after it;
// without that its meta-object code would be missing at link time.
TESS_TEST_MAIN(TestDesktopSession)
#include "tst_desktopsession.moc"
