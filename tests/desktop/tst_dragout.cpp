// Rows of a list dragged into, and copied for, another program: a drop target and a clipboard
// reader in a second process (droptarget), both on an X server of the test's own (Xvfb), as
// the receiving program of a user would be.
#include "CompanyFixture.h"
#include "Fixtures.h"
#include "TestMain.h"

#include "desktop/ListPanels.h"
#include "desktop/Wall.h"
#include "platform/DragOut.h"

#include <QDeadlineTimer>
#include <QMenu>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

pid_t g_xServer = 0;

void stopXServer()
{
    if (g_xServer > 0) {
        kill(g_xServer, SIGTERM);
        waitpid(g_xServer, nullptr, 0);
        g_xServer = 0;
    }
}

// Xvfb on the first free display; it writes the number it took to the pipe it is given. It
// ends with the test, however the test ends.
bool startXServer()
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    const QByteArray fd = QByteArray::number(fds[1]);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent)
            _exit(1);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        close(fds[0]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.constData(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return false;
    }
    g_xServer = pid;
    std::atexit(stopXServer);
    QByteArray number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    if (number.isEmpty()) {
        stopXServer();
        return false;
    }
    qputenv("DISPLAY", ":" + number);
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

// Where the other program's window lies on the screen, clear of the desktop's.
const QRect targetPlace(900, 100, 200, 200);

struct Desk
{
    Desk()
    {
        wall.setGeometry(0, 0, 750, 480);
        gridMenu.setObjectName(QStringLiteral("DBGridPopupMenu"));
        noteMenu.setObjectName(QStringLiteral("ThingsToDoPopup"));
        panels = std::make_unique<desktop::ListPanels>(&wall, &gridMenu, &noteMenu);
    }
    TWallpaper wall;
    QMenu gridMenu;
    QMenu noteMenu;
    std::unique_ptr<desktop::ListPanels> panels;
};

// The real drag and clipboard; only the Ctrl key is held for the test.
class CtrlHeld final : public platform::DragOut
{
public:
    explicit CtrlHeld(bool held) : m_held(held) { platform::setDragOut(this); }
    ~CtrlHeld() override { platform::setDragOut(nullptr); }
    void startTextDrag(QWidget *source, const QStringList &lines) override
    {
        platform::systemDragOut().startTextDrag(source, lines);
    }
    void startDragOfText(QWidget *source, const QString &text) override
    {
        platform::systemDragOut().startDragOfText(source, text);
    }
    quint16 ctrlKeyState() override { return m_held ? 0x8000 : 0; }

private:
    bool m_held;
};

// The bytes of the other program's next line that begins with `word`; lines before it are
// passed over. Waits while the event loop runs: the drag's or the clipboard's owner goes on
// answering the other program meanwhile.
QByteArray received(QProcess &program, const char *word)
{
    const QByteArray prefix = QByteArray(word) + ' ';
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        while (program.canReadLine()) {
            const QByteArray line = program.readLine().trimmed() + ' ';
            if (line.startsWith(prefix))
                return QByteArray::fromHex(line.mid(prefix.size()).trimmed());
        }
        if (program.state() == QProcess::NotRunning)
            break;
        QTest::qWait(20);
    }
    qWarning() << "droptarget did not say" << word << program.readAllStandardError();
    return QByteArrayLiteral("(nothing)");
}

QString droptarget()
{
    return qEnvironmentVariable("TESSELLAN_BIN_DIR") + QStringLiteral("/droptarget");
}

} // namespace

class TestDragOut : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempInstallation> m_install;
    bool m_onX = false;
    QString company() const { return m_install->dataFolder() + QStringLiteral("2"); }

    QList<QStringList> clients() const
    {
        return readRows(company(), schemas::cli(),
                        {"Cli_code", "Cli_name", "Cli_adr1", "Cli_adr2", "Cli_city", "Cli_prov",
                         "Cli_country", "Cli_postal_code", "Cli_contact", "Cli_tel"});
    }

public:
    static void initMain()
    {
        if (!startXServer())
            qWarning("Xvfb could not be started; the cross-process cases are skipped");
    }

private slots:
    void initTestCase()
    {
        m_onX = QGuiApplication::platformName() == QLatin1String("xcb");
        m_install = std::make_unique<TempInstallation>(true);
    }

    // A press on a row, a move onto the other program's window and a release there: the other
    // program receives the row (with Ctrl, every row) after the drag has returned.
    void aDropInAnotherProgramReceivesTheRows_data()
    {
        QTest::addColumn<bool>("ctrl");
        QTest::newRow("one row") << false;
        QTest::newRow("every row with Ctrl") << true;
    }
    void aDropInAnotherProgramReceivesTheRows()
    {
        QFETCH(bool, ctrl);
        if (!m_onX)
            QSKIP("needs an X server (Xvfb)");
        ScriptedUi ui;
        CtrlHeld keys(ctrl);
        CompanyTables tables(company());
        Desk desk;
        desk.panels->bindDataModules(&tables.ar, &tables.ap, &tables.gl, &tables.emp);
        desk.panels->permittedCodes = [] { return QStringList{QStringLiteral("ar04")}; };
        desk.wall.show();
        QVERIFY(QTest::qWaitForWindowExposed(&desk.wall));
        desk.panels->ClientBtnDblClick();
        TBrevantDBGrid *grid = desk.panels->DBGrid1;
        QVERIFY(grid->isVisible());

        QProcess target;
        target.start(droptarget(),
                     {QStringLiteral("drop"), QString::number(targetPlace.x()),
                      QString::number(targetPlace.y()), QString::number(targetPlace.width()),
                      QString::number(targetPlace.height())});
        QVERIFY2(target.waitForStarted(), qPrintable(target.errorString()));
        QCOMPARE(received(target, "ready"), QByteArray());

        QWindow *window = desk.wall.windowHandle();
        const QPoint row(10, grid->titleHeight() + 1 + 2 * grid->rowHeight() + 2);
        const QPoint press = grid->viewport()->mapTo(&desk.wall, row);
        const QPoint over = window->mapFromGlobal(targetPlace.center());
        bool dragging = false;
        // Runs inside the drag loop, as the user's hand would.
        QTimer::singleShot(50, this, [&] {
            dragging = true;
            QTest::mouseMove(window, press + QPoint(20, 20));
            // A position goes out once the last one was answered: the second "over" tells
            // that the answer accepting the first has come back.
            QTest::mouseMove(window, over);
            received(target, "over");
            QTest::mouseMove(window, over + QPoint(5, 5));
            received(target, "over");
            QTest::mouseRelease(window, Qt::LeftButton, {}, over + QPoint(5, 5));
        });
        QTest::mousePress(window, Qt::LeftButton, {}, press);
        QVERIFY(dragging);

        const QList<QStringList> rows = clients();
        QVERIFY(rows.size() > 3);
        QString expected;
        if (ctrl) {
            for (const QStringList &r : rows)
                expected += r.join(u'\t') + QStringLiteral("\r\n");
        } else {
            expected = rows[2].join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        }
        QCOMPARE(QString::fromUtf8(received(target, "dropped")), expected);
        QTRY_COMPARE_WITH_TIMEOUT(target.state(), QProcess::NotRunning, 10000);
        QCOMPARE(target.exitCode(), 0);
        QVERIFY(ui.messages.isEmpty());
    }

    // Each press of a double click runs a real drag loop, which takes the release; the
    // double click still reaches the list's maintenance (or its refusal) as Insert does.
    void aDoubleClickOutlivesTheDragsOfItsPresses()
    {
        if (!m_onX)
            QSKIP("needs an X server (Xvfb)");
        ScriptedUi ui;
        CompanyTables tables(company());
        Desk desk;
        desk.panels->bindDataModules(&tables.ar, &tables.ap, &tables.gl, &tables.emp);
        desk.panels->permittedCodes = [] { return QStringList{QStringLiteral("ar04")}; };
        QList<int> keys;
        desk.panels->gridKeyDown = [&](QObject *, int key) { keys << key; };
        desk.wall.show();
        QVERIFY(QTest::qWaitForWindowExposed(&desk.wall));
        desk.panels->ClientBtnDblClick();
        TBrevantDBGrid *grid = desk.panels->DBGrid1;
        QWindow *window = desk.wall.windowHandle();
        const QPoint row(10, grid->titleHeight() + 1 + 2 * grid->rowHeight() + 2);
        const QPoint at = grid->viewport()->mapTo(&desk.wall, row);
        const QPointF global = window->mapToGlobal(at);
        int t = 100000;
        const auto send = [&](QEvent::Type type, Qt::MouseButtons state) {
            qt_handleMouseEvent(window, at, global, state, Qt::LeftButton, type, {}, t += 10);
        };
        int loops = 0;
        QTimer release;
        release.setSingleShot(true);
        // Let go inside the drag loop the press started, as the hand does.
        connect(&release, &QTimer::timeout, this, [&] {
            ++loops;
            send(QEvent::MouseButtonRelease, Qt::NoButton);
        });
        release.start(50);
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        QCOMPARE(loops, 1); // let go inside the drag loop of the first press
        release.start(50);
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        QTRY_COMPARE(loops, 2);
        QCOMPARE(keys, QList<int>{Qt::Key_Insert});
        QCOMPARE(grid->activeRow(), 2);
    }

    // Ctrl+C on a row: another program reads the row from the clipboard, as a drop of it.
    void ctrlCPutsTheRowOnTheClipboard()
    {
        if (!m_onX)
            QSKIP("needs an X server (Xvfb)");
        ScriptedUi ui;
        CompanyTables tables(company());
        Desk desk;
        desk.panels->bindDataModules(&tables.ar, &tables.ap, &tables.gl, &tables.emp);
        desk.panels->permittedCodes = [] { return QStringList{QStringLiteral("ar04")}; };
        desk.wall.show();
        QVERIFY(QTest::qWaitForWindowExposed(&desk.wall));
        desk.panels->ClientBtnDblClick();
        TBrevantDBGrid *grid = desk.panels->DBGrid1;
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);

        QProcess reader;
        reader.start(droptarget(), {QStringLiteral("clipboard")});
        QVERIFY2(reader.waitForStarted(), qPrintable(reader.errorString()));
        const QList<QStringList> rows = clients();
        QCOMPARE(QString::fromUtf8(received(reader, "clipboard")),
                 rows[2].join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
        QTRY_COMPARE_WITH_TIMEOUT(reader.state(), QProcess::NotRunning, 10000);
    }
};

TESS_TEST_MAIN(TestDragOut)
#include "tst_dragout.moc"
