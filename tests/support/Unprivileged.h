#pragma once

#include <QByteArray>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <exception>
#include <functional>

#include <sys/wait.h>
#include <unistd.h>

// Permission faults for tests that may run as root, who writes anywhere: the work runs in a
// child process that first takes the "nobody" user when it is root.
namespace unprivileged {

// Every folder under root (root included) readable but not writable, every file read-only;
// writable() undoes it.
inline void readOnly(const QString &root, bool on = true)
{
    const auto folder = on ? QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                 QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther
                           : QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const auto file = on ? QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther
                         : QFile::ReadOwner | QFile::WriteOwner;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile::setPermissions(path, it.fileInfo().isDir() ? folder : file);
    }
    QFile::setPermissions(root, folder);
}

inline void writable(const QString &root)
{
    readOnly(root, false);
}

// What work returns, computed in the child; "child: ..." when it could not run or threw.
inline QString inChild(const std::function<QString()> &work)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return QStringLiteral("child: no pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        QString result;
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            result = QStringLiteral("child: cannot leave root");
        } else {
            try {
                result = work();
            } catch (const std::exception &e) {
                result = QStringLiteral("child: ") + QString::fromUtf8(e.what());
            }
        }
        const QByteArray bytes = result.toUtf8();
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                ::write(fds[1], bytes.constData() + done, size_t(bytes.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray bytes;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        bytes.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return QString::fromUtf8(bytes);
}

} // namespace unprivileged
