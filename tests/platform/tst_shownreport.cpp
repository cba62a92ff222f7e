// With TESS_SHOWN_FD set, the first dialog run through the seam reports itself to that
// descriptor: the start-up benchmark stops its clock there, so the report must come once the
// dialog is painted and the event loop has run every step the showing left for it.
#include "TestMain.h"
#include "platform/Ui.h"

#include <QDialog>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

// A dialog that leaves a chain of zero-time steps after its first paint, as a list
// counting its table after the paint does; each step notes whether the report has come.
class DeferringDialog final : public QDialog
{
public:
    explicit DeferringDialog(int readEnd) : m_readEnd(readEnd)
    {
        resize(200, 100);
        auto *watch = new QSocketNotifier(readEnd, QSocketNotifier::Read, this);
        connect(watch, &QSocketNotifier::activated, this, [this] {
            char line[32];
            const ssize_t n = ::read(m_readEnd, line, sizeof line);
            reported = QByteArray(line, n > 0 ? int(n) : 0);
            stepsAtReport = steps;
            reject();
        });
        QTimer::singleShot(10000, this, &QDialog::reject);
    }
    static constexpr int Steps = 5;
    bool painted = false;
    bool reportBeforeSteps = false;
    int steps = 0;
    int stepsAtReport = -1;
    QByteArray reported;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QDialog::paintEvent(event);
        if (!painted) {
            painted = true;
            step();
        }
    }

private:
    void step()
    {
        if (lineWaiting())
            reportBeforeSteps = true;
        if (++steps < Steps)
            QTimer::singleShot(0, this, [this] { step(); });
    }
    bool lineWaiting() const
    {
        pollfd ready = {m_readEnd, POLLIN, 0};
        return ::poll(&ready, 1, 0) == 1;
    }
    int m_readEnd;
};

} // namespace

class TestShownReport : public QObject
{
    Q_OBJECT

private slots:
    void reportComesOncePaintedAndIdle()
    {
        int fds[2];
        QVERIFY(::pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0);
        qputenv("TESS_SHOWN_FD", QByteArray::number(fds[1]));
        DeferringDialog dialog(fds[0]);
        platform::ui().execDialog(dialog);
        ::close(fds[0]);
        ::close(fds[1]);
        QCOMPARE(dialog.reported, QByteArray("exposed\n"));
        QVERIFY(dialog.painted);
        QVERIFY2(!dialog.reportBeforeSteps, "the report came before the steps the paint left");
        QCOMPARE(dialog.stepsAtReport, DeferringDialog::Steps);
    }
};

TESS_TEST_MAIN(TestShownReport)
#include "tst_shownreport.moc"
