// Cold start to the login: the desktop program started on a demo installation (past its
// first run) until its password dialog is painted and its event loop idle, beside a bare Qt
// program showing a dialog of the same make-up. Both write a line to a pipe at that moment;
// the clock stops when the line arrives.
// The platform is the caller's: run once with QT_QPA_PLATFORM=offscreen and once on an X
// server (QT_QPA_PLATFORM=xcb, DISPLAY set).
#include "platform/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

QString g_binDir;

// Starts `program` with the write end of a pipe as descriptor 3 and TESS_SHOWN_FD=3, and
// returns the seconds until it writes its line (negative when it ended without one).
double secondsToFirstDialog(const QString &program, pid_t &pid)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    // What the programs print (platform warnings) would bury the table.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const QByteArray path = QFile::encodeName(program);
    char *const argv[] = {const_cast<char *>(path.constData()), nullptr};
    const auto started = std::chrono::steady_clock::now();
    const int spawned = ::posix_spawn(&pid, path.constData(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // A program that hangs before its dialog counts as one that never showed it.
    pollfd ready = {fds[0], POLLIN, 0};
    char line[64];
    const ssize_t got =
        spawned == 0 && ::poll(&ready, 1, 30000) == 1 ? ::read(fds[0], line, sizeof line) : -1;
    const auto shown = std::chrono::steady_clock::now();
    ::close(fds[0]);
    if (spawned != 0)
        pid = -1;
    return got > 0 ? std::chrono::duration<double>(shown - started).count() : -1;
}

void run(benchmark::State &state, const QString &program, bool killAfter)
{
    for (auto _ : state) {
        pid_t pid = -1;
        const double seconds = secondsToFirstDialog(program, pid);
        // Nothing of what the program does after the dialog is shown is measured, and
        // nothing of it may change the installation for the next start.
        if (pid > 0 && (killAfter || seconds < 0))
            ::kill(pid, SIGKILL);
        int status = 0;
        if (pid > 0)
            ::waitpid(pid, &status, 0);
        if (seconds < 0) {
            state.SkipWithError("the program ended before showing a dialog");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

void BM_BareQtDialog(benchmark::State &state)
{
    run(state, g_binDir + QStringLiteral("/StartBareDialog"), false);
}

void BM_TessellanFirstDialog(benchmark::State &state)
{
    run(state, g_binDir + QStringLiteral("/tessellan"), true);
}

} // namespace

BENCHMARK(BM_BareQtDialog)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TessellanFirstDialog)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    QCoreApplication app(argc, argv);
    g_binDir = QCoreApplication::applicationDirPath();

    // A demo installation of its own: settings and drives under a temporary folder.
    QTemporaryDir home;
    const QByteArray root = QFile::encodeName(home.path());
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    QDir().mkpath(home.path() + QStringLiteral("/runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess setup;
    setup.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    setup.start(g_binDir + QStringLiteral("/tessellan-setup"), {QStringLiteral("--sample")});
    if (!setup.waitForFinished(120000) || setup.exitCode() != 0) {
        std::fprintf(stderr, "tessellan-setup --sample failed\n");
        return 1;
    }
    // Past the first run: the login opens on the password dialog, as at every later start.
    platform::Registry().write(QStringLiteral("tsdesk"), QStringLiteral("customer"),
                               QStringLiteral("y"));
    qputenv("TESS_SHOWN_FD", "3");

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
