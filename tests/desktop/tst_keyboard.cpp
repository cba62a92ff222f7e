// The desktop without a mouse: focus moves between icons, panels and the bottom boxes;
// icons open and show their menu from the keyboard; screen readers get names and roles.
#include "CompanyFixture.h"
#include "Fixtures.h"
#include "TestMain.h"

#include "desktop/BuiltInIcons.h"
#include "desktop/DesktopKeyboard.h"
#include "desktop/ListPanels.h"
#include "desktop/TransBtn.h"
#include "desktop/Wall.h"
#include "platform/Localisation.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A window like the main one: the wallpaper with icons in a 3 x 2 grid and the five
// panels on it, a bottom panel with two boxes below.
struct Desk
{
    // Builds the scene and shows it, but leaves the wait for activation to ready(), since a window
    // system may grant activation after show() has returned. The panels are made before the icons,
    // so the icons are the newer children of the wallpaper here.
    Desk()
    {
        window.resize(750, 520);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        wall = new TWallpaper(&window);
        layout->addWidget(wall, 1);
        bottom = new QWidget(&window);
        bottom->setFixedHeight(30);
        layout->addWidget(bottom);
        first = new QComboBox(bottom);
        first->setGeometry(5, 4, 100, 22);
        second = new QComboBox(bottom);
        second->setGeometry(110, 4, 100, 22);
        panels = new desktop::ListPanels(wall, &gridMenu, &noteMenu, &window);
        const char *names[] = {"A", "B", "C", "D", "E", "F"};
        for (int i = 0; i < 6; ++i) {
            auto *icon = new TTransparentButton(wall);
            icon->setObjectName(QString::fromLatin1(names[i]));
            icon->setCaption(QString::fromLatin1(names[i]));
            // Column i % 3 and row i / 3 on a pitch of 100 pixels, with icons of 80: E is i = 4,
            // so column 1, row 1, at (120, 120). The arrow and Tab tests rest on these distances.
            icon->setGeometry(20 + (i % 3) * 100, 20 + (i / 3) * 100, 80, 80);
            // All six icons share one menu, so the menu alone does not tell which icon it was
            // opened for; popupComponent() does.
            icon->PopupMenu = &iconMenu;
            icons << icon;
        }
        keyboard = new desktop::DesktopKeyboard(&window, wall, *panels, bottom);
        window.show();
        QApplication::setActiveWindow(&window);
    }
    // Call this before a test sets the focus: QApplication::focusWidget() speaks for the active
    // window, so without activation it is null and the key clicks have no target. A timeout gives
    // false, which ends the test at its QVERIFY.
    bool ready() { return QTest::qWaitForWindowActive(&window); }
    TTransparentButton *icon(const char *name) const
    {
        return wall->findChild<TTransparentButton *>(QString::fromLatin1(name));
    }
    // An empty string means either that nothing has the focus or that the focused widget has no
    // object name. The boxes of the bottom panel have no name, so the tests that reach them also
    // compare the widget pointer.
    QString focusName() const
    {
        const QWidget *w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }

    // Parent of the wallpaper and the bottom panel, and through them of the icons and boxes; all
    // of these are deleted with it, which is why the plain pointers below need no destructor.
    QWidget window;
    TWallpaper *wall;
    QWidget *bottom;
    QComboBox *first;
    QComboBox *second;
    QMenu gridMenu, noteMenu, iconMenu;
    desktop::ListPanels *panels;
    QList<TTransparentButton *> icons;
    desktop::DesktopKeyboard *keyboard;
};

} // namespace

// A fresh Desk is built in each test function, and again for each data row, so focus, open panels
// and moved icons do not carry over. What does outlive a test is the language, a process-wide
// setting that init() puts back.
class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    // Runs before each test and data row. It is needed because accessibleNamesAndRoles ends with
    // French selected, and a test that fails half-way leaves whatever language it had reached.
    void init() { platform::Localisation::instance().reset(); }

    void arrows_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        // A B C
        // D E F
        QTest::newRow("right") << "A" << int(Qt::Key_Right) << "B";
        QTest::newRow("left") << "C" << int(Qt::Key_Left) << "B";
        QTest::newRow("down") << "B" << int(Qt::Key_Down) << "E";
        QTest::newRow("up") << "F" << int(Qt::Key_Up) << "C";
        // The same name on both sides means that the focus must stay put: at the edge of the grid
        // an arrow neither wraps round to the far side nor drops to the next row.
        QTest::newRow("nothing further right") << "C" << int(Qt::Key_Right) << "C";
        QTest::newRow("nothing above") << "A" << int(Qt::Key_Up) << "A";
    }
    void arrows()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        Desk desk;
        QVERIFY(desk.ready());
        desk.icon(qPrintable(from))->setFocus();
        // The key goes to whatever holds the focus, not to the icon by name, so the test also
        // covers that setFocus() really gave the icon the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(desk.focusName(), to);
    }

    void arrowsPassOverHiddenAndDisabled()
    {
        Desk desk;
        QVERIFY(desk.ready());
        desk.icon("B")->hide();
        desk.icon("C")->setEnabled(false);
        // Seen from A, E lies 100 pixels across and 100 down, F 200 across and 100 down. That F is
        // expected and not E shows that an icon on the exact diagonal does not count as lying
        // rightwards.
        desk.icon("A")->setFocus();
        // Neither B nor C: the nearest icon that still lies rightwards is F, below.
        QTest::keyClick(desk.icon("A"), Qt::Key_Right);
        QCOMPARE(desk.focusName(), QStringLiteral("F"));
        // C is disabled and B hidden above F, and A lies 200 pixels left but 100 up, which is too
        // far sideways to count as upwards. With no candidate left the focus stays on F.
        QTest::keyClick(desk.icon("F"), Qt::Key_Up);
        QCOMPARE(desk.focusName(), QStringLiteral("F"));
    }

    void tabWalksIconsInReadingOrder()
    {
        Desk desk;
        QVERIFY(desk.ready());
        // Moved by the user: E now stands last on the desktop, and D a little lower than F
        // but still on its row.
        desk.icon("E")->move(20, 250);
        // D now spans 150 to 230 and F 120 to 200, so they overlap by 50 pixels in height. Sorting
        // by the top edge alone would put F before D; reading order must treat them as one row and
        // go from left to right.
        desk.icon("D")->move(20, 150);
        desk.icon("C")->hide();
        desk.icon("A")->setFocus();
        QStringList forward;
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << desk.focusName();
        }
        // Five icons are visible and Tab is pressed six times, so the list also proves the wrap: E
        // is last, then A, then B again. The hidden C never appears.
        QCOMPARE(forward, (QStringList{"B", "D", "F", "E", "A", "B"}));
        // Backwards from B the first step reaches A and the second wraps round to E.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(desk.focusName(), QStringLiteral("E"));
    }

    void enterAndSpaceOpen_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("opened");
        QTest::newRow("Enter") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
        // The keypad key arrives with KeypadModifier set, and that flag must not stop it from
        // opening the icon, while Ctrl in the row for Ctrl+Space must.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
        QTest::newRow("Ctrl+Space") << int(Qt::Key_Space) << int(Qt::ControlModifier) << 0;
        QTest::newRow("a letter") << int(Qt::Key_X) << int(Qt::NoModifier) << 0;
    }
    void enterAndSpaceOpen()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, opened);
        Desk desk;
        QVERIFY(desk.ready());
        int count = 0;
        desk.icon("E")->OnDblClick = [&](QObject *sender) {
            // A failed QCOMPARE returns from this lambda and not from the test. The count is then
            // not raised, so the comparison at the end of the test notices it too.
            QCOMPARE(sender, desk.icon("E"));
            ++count;
        };
        desk.icon("E")->setFocus();
        QTest::keyClick(desk.icon("E"), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(count, opened);
    }

    // Enter on a list or note icon opens its panel on top of the others, with the focus in
    // it, drawn as the active panel until the focus leaves.
    void anOpenedPanelComesOnTopWithTheFocus_data()
    {
        QTest::addColumn<QString>("handler");
        // Panel numbers run 0 clients, 1 suppliers, 2 accounts, 3 employees, 4 note. The
        // openBefore column uses the same numbers, and the list of button names in the test is in
        // that order so that it can be indexed with them.
        QTest::addColumn<int>("panel");
        QTest::addColumn<int>("openBefore");
        QTest::newRow("note over the suppliers") << "ToDoListBtn" << 4 << 1;
        QTest::newRow("note over the clients") << "ToDoListBtn" << 4 << 0;
        QTest::newRow("clients over the note") << "ClientBtn" << 0 << 4;
        QTest::newRow("accounts over the employees") << "AccountsBtn" << 2 << 3;
    }
    void anOpenedPanelComesOnTopWithTheFocus()
    {
        QFETCH(QString, handler);
        QFETCH(int, panel);
        QFETCH(int, openBefore);
        TempInstallation install(true);
        // Declared before the desk so that it is destroyed after it: the panels are given pointers
        // to these data modules.
        CompanyTables tables(install.dataFolder() + QStringLiteral("2"));
        Desk desk;
        desk.panels->bindDataModules(&tables.ar, &tables.ap, &tables.gl, &tables.emp);
        // A list opens when its own code is among these. Without them the handlers would leave the
        // lists closed and the rows with a list would have nothing to bring to the front.
        desk.panels->permittedCodes = [] { return QStringList{"ar04", "ap03", "gl07", "pa02"}; };
        QVERIFY(desk.ready());
        const auto caption = [&desk](int number) {
            // The caption strip's first pixels, clear of the text.
            return desk.panels->panel(number)->grab().toImage().pixelColor(9, 1);
        };
        // Sampled before any panel has opened, so it is the colour of a caption without the focus.
        // It is later compared with the other panel's caption as well, since inactive captions
        // share one colour.
        const QColor inactive = caption(panel);
        const QStringList icons{"ClientBtn", "SupplierBtn", "AccountsBtn", "EmployeeBtn",
                                "ToDoListBtn"};
        desk.panels->builtInHandler(icons[openBefore])(nullptr);
        // Any icon can carry a built-in handler, as Enter simply runs OnDblClick. Using E lets the
        // end of the test check that Escape returns to the icon the panel was opened from.
        desk.icon("E")->OnDblClick = desk.panels->builtInHandler(handler);
        desk.icon("E")->setFocus();
        QTest::keyClick(desk.icon("E"), Qt::Key_Return);

        TListPanel *opened = desk.panels->panel(panel);
        QVERIFY(opened->isVisible());
        QCOMPARE(desk.panels->stackingOrder().last(), panel);
        QCOMPARE(QApplication::focusWidget(), opened->content());
        QVERIFY(opened->isActivePanel());
        QVERIFY(!desk.panels->panel(openBefore)->isActivePanel());
        QVERIFY(caption(panel) != inactive);
        // Opening the second panel must also repaint the first one as inactive; a stale caption
        // would leave two panels looking active.
        QCOMPARE(caption(openBefore), inactive);

        QTest::keyClick(opened->content(), Qt::Key_Escape);
        QCOMPARE(desk.focusName(), QStringLiteral("E"));
        QVERIFY(!opened->isActivePanel());
        QCOMPARE(caption(panel), inactive);
    }

    void f6CyclesDesktopPanelsAndBottom()
    {
        Desk desk;
        QVERIFY(desk.ready());
        desk.panels->ClientList->show();
        desk.panels->ThingsToDoList->show();
        desk.icon("E")->setFocus();
        QStringList visited;
        for (int i = 0; i < 4; ++i) {
            // Four stops, four presses: client list, note, bottom panel, desktop. Panels that are
            // closed are not stops. The first box has no object name, so its entry in the list is
            // an empty string, and the Shift+F6 step further down checks that widget by pointer.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
            visited << desk.focusName();
        }
        // Back on the desktop, at the icon it was left from.
        QCOMPARE(visited, (QStringList{"DBGrid1", "RichEdit1", desk.first->objectName(), "E"}));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), desk.first);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(desk.focusName(), QStringLiteral("RichEdit1"));
    }

    void escapeInAPanelReturnsToTheDesktop()
    {
        Desk desk;
        QVERIFY(desk.ready());
        desk.panels->SupplierList->show();
        // The icon gets the focus before the grid does, because Escape goes back to the icon that
        // last had it. Setting the focus on the grid alone would leave no icon to return to.
        desk.icon("F")->setFocus();
        desk.panels->DBGrid2->setFocus();
        QTest::keyClick(desk.panels->DBGrid2, Qt::Key_Escape);
        QCOMPARE(desk.focusName(), QStringLiteral("F"));
        // Without an icon to go back to, the desktop surface takes the focus.
        for (TTransparentButton *icon : desk.icons)
            icon->hide();
        desk.panels->DBGrid2->setFocus();
        QTest::keyClick(desk.panels->DBGrid2, Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), desk.wall);
        // The bottom boxes are not a panel: Escape stays theirs.
        desk.second->setFocus();
        QTest::keyClick(desk.second, Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), desk.second);
    }

    void menuFromTheKeyboard_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("icon, Shift+F10") << "B" << int(Qt::Key_F10) << int(Qt::ShiftModifier);
        QTest::newRow("icon, menu key") << "B" << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("grid, Shift+F10") << "DBGrid1" << int(Qt::Key_F10) << int(Qt::ShiftModifier);
        QTest::newRow("note, menu key") << "RichEdit1" << int(Qt::Key_Menu) << int(Qt::NoModifier);
    }
    void menuFromTheKeyboard()
    {
        QFETCH(QString, target);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Desk desk;
        QVERIFY(desk.ready());
        desk.panels->ClientList->show();
        desk.panels->ThingsToDoList->show();
        // Grids, note and icons are all found by object name, so one column can name any of them.
        auto *widget = desk.window.findChild<QWidget *>(target);
        QMenu *menu = target == "DBGrid1"     ? &desk.gridMenu
                      : target == "RichEdit1" ? &desk.noteMenu
                                              : &desk.iconMenu;
        menu->addAction(QStringLiteral("Properties"));
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(menu->isVisible());
        // The client grid's menu is shared by the four lists, so the commands in it depend on this
        // record of the control it was opened for. A keyboard route that showed the menu without
        // setting it would act on the wrong control.
        QCOMPARE(desktop::popupComponent(menu), widget);
        // At the control, not wherever the mouse happens to be.
        QVERIFY(widget->rect().contains(widget->mapFromGlobal(menu->pos())));
        menu->hide();
    }

    void focusFrameShows()
    {
        Desk desk;
        QVERIFY(desk.ready());
        TTransparentButton *icon = desk.icon("A");
        // Focus is parked on B so that the first picture of A is taken without a frame; the two
        // pictures then differ by the focus alone.
        desk.icon("B")->setFocus();
        const QImage without = icon->grab().toImage();
        icon->setFocus();
        const QImage with = icon->grab().toImage();
        QVERIFY(without != with);
        // The frame runs one pixel inside the edge, along all four sides.
        const int w = with.width() - 1, h = with.height() - 1;
        for (const QPoint &p :
             {QPoint(1, h / 2), QPoint(w - 1, h / 2), QPoint(w / 2, 1), QPoint(w / 2, h - 1)}) {
            // The mask drops the alpha byte before the comparison. For an icon of 80 x 80 the four
            // points are (1, 39), (78, 39), (39, 1) and (39, 78), and either black or white is
            // accepted there.
            const QRgb c = with.pixel(p) & 0xffffffu;
            QVERIFY2(c == 0xffffffu || c == 0u, qPrintable(QString::number(c, 16)));
        }
    }

    void accessibleNamesAndRoles()
    {
        Desk desk;
        auto iface = [](QObject *o) { return QAccessible::queryAccessibleInterface(o); };
        // In a caption a single & marks the shortcut letter and && stands for a real ampersand. A
        // screen reader must get the text as it is seen, with the first removed and the second
        // reduced to one.
        desk.icon("A")->setCaption(QStringLiteral("&Clients && suppliers"));
        QCOMPARE(iface(desk.icon("A"))->role(), QAccessible::Button);
        QCOMPARE(iface(desk.icon("A"))->text(QAccessible::Name),
                 QStringLiteral("Clients & suppliers"));
        QVERIFY(iface(desk.icon("A"))->state().focusable);
        QCOMPARE(iface(desk.panels->DBGrid3)->role(), QAccessible::Table);

        const QList<TTransparentButton *> builtIn = desktop::createBuiltInIcons(desk.wall);
        TTransparentButton *clients = builtIn.first();
        struct Expect
        {
            int language;
            const char *icon, *grid, *panel, *description, *note;
        };
        // In the French text the letter c is written \x63 because a hex escape in C++ takes in all
        // the hex digits that follow: \x89 followed by a plain c would be read as one longer
        // escape.
        const Expect expected[] = {
            {platform::Localisation::English, "Client List", "List of clients", "List of clients",
             "Escape returns to the desktop", "Things to do"},
            {platform::Localisation::French, "Liste des clients", "Liste des clients",
             "Liste des clients", "\xc3\x89\x63hap revient au bureau", "A Faire"},
        };
        // The widgets stay the same while the language changes, so the names have to be looked up
        // or renewed on a switch and cannot be fixed when a widget is made.
        for (const Expect &e : expected) {
            platform::Localisation::instance().setCurrent(e.language);
            QCOMPARE(iface(clients)->text(QAccessible::Name), QString::fromUtf8(e.icon));
            QCOMPARE(iface(desk.panels->DBGrid1)->text(QAccessible::Name),
                     QString::fromUtf8(e.grid));
            QCOMPARE(iface(desk.panels->ClientList)->text(QAccessible::Name),
                     QString::fromUtf8(e.panel));
            QCOMPARE(iface(desk.panels->ClientList)->text(QAccessible::Description),
                     QString::fromUtf8(e.description));
            QCOMPARE(iface(desk.panels->RichEdit1)->text(QAccessible::Name),
                     QString::fromUtf8(e.note));
        }
        // A caption a restored desktop gave the panel names its list too.
        desk.panels->AccountsList->setTitle(QStringLiteral("Comptes 2026"));
        QCOMPARE(iface(desk.panels->DBGrid3)->text(QAccessible::Name),
                 QStringLiteral("Comptes 2026"));
    }

    void iconActions()
    {
        Desk desk;
        int opened = 0;
        desk.icon("D")->OnDblClick = [&](QObject *) { ++opened; };
        desk.iconMenu.addAction(QStringLiteral("Properties"));
        QAccessibleActionInterface *actions =
            QAccessible::queryAccessibleInterface(desk.icon("D"))->actionInterface();
        QVERIFY(actions);
        // The press action of assistive technology must end in the same OnDblClick as Enter or a
        // double click, exactly once.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(opened, 1);
        actions->doAction(QAccessibleActionInterface::showMenuAction());
        QCOMPARE(desktop::popupComponent(&desk.iconMenu), desk.icon("D"));
        desk.iconMenu.hide();
    }
};

TESS_TEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
