// Who may read what the programs write, under the usual umask 022: the settings file and a
// one-user installation are the owner's alone; a group installation is the group's, never
// the world's.
#include "Fixtures.h"
#include "TestMain.h"

#include "platform/Error.h"
#include "platform/Registry.h"
#include "tools/Setup.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Builds installations and a settings file in a temporary home and compares their permission bits
// and group on disk with the expected ones. The Umask object sets the process mask for the length
// of a test and puts the old one back on leaving. The installation test runs once without a group
// and once with the one someGroup finds, walks the whole tree and gathers the deviations before it
// judges, so one failure lists them together.
class Umask
{
public:
    explicit Umask(mode_t mask) : m_old(::umask(mask)) {}
    ~Umask() { ::umask(m_old); }

private:
    mode_t m_old;
};

struct stat statOf(const QString &path)
{
    // The empty braces zero the struct. If lstat fails the mode stays 0, which matches neither
    // 0600 nor 0700, so a path that can't be read is reported as wrong. A symbolic link is judged
    // itself, not its target.
    struct stat st
    {
    };
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

// A group this process may give files to, other than its own where it has one.
QString someGroup()
{
    // Root may give files to any group, so the "users" group is taken when the system has one;
    // otherwise the search below applies to root too.
    if (::geteuid() == 0)
        if (const struct group *users = ::getgrnam("users"))
            return QString::fromLocal8Bit(users->gr_name);
    gid_t groups[64];
    const int n = ::getgroups(64, groups);
    gid_t chosen = ::getegid();
    // The last supplementary group that differs from the effective one wins. With none, or when
    // getgroups returns -1, the effective group stays chosen.
    for (int i = 0; i < n; ++i)
        if (groups[i] != ::getegid())
            chosen = groups[i];
    const struct group *entry = ::getgrgid(chosen);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString();
}

} // namespace

class TestPermissions : public QObject
{
    Q_OBJECT
private slots:
    void installation_data()
    {
        QTest::addColumn<QString>("group");
        QTest::newRow("one user") << QString();
        QTest::newRow("group") << someGroup();
    }
    void installation()
    {
        QFETCH(QString, group);
        // Set before the home is made, so the mask already holds for whatever is created from here
        // on; being declared first, it is also restored last.
        const Umask usual(022);
        TempHome home;
        SetupOptions options;
        options.sample = true;
        options.group = group;
        createInstallation(options);

        const bool shared = !group.isEmpty();
        const gid_t gid = shared ? ::getgrnam(group.toLocal8Bit().constData())->gr_gid : 0;
        // The leading 2 is the set-group-ID bit: on a folder it makes new entries take the
        // folder's group instead of the creator's.
        const mode_t folderMode = shared ? 02770 : 0700, fileMode = shared ? 0660 : 0600;
        const QString top = home.drive('e');
        int files = 0;
        QDirIterator it(top, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        QStringList wrong;
        // The mask 07777 drops the file type but keeps the set-ID and sticky bits, so a folder
        // with 0770 fails where 02770 is expected.
        auto check = [&](const QString &path) {
            const struct stat st = statOf(path);
            const mode_t expected = S_ISDIR(st.st_mode) ? folderMode : fileMode;
            if ((st.st_mode & 07777) != expected || (shared && st.st_gid != gid))
                wrong << QStringLiteral("%1 %2 gid %3")
                             .arg(path)
                             .arg(st.st_mode & 07777, 4, 8)
                             .arg(st.st_gid);
        };
        // The iterator yields what lies below the top folder, not the folder itself.
        check(top);
        while (it.hasNext()) {
            check(it.next());
            files += it.fileInfo().isFile();
        }
        // An empty walk would leave the list of faults empty and pass, so a minimum number of
        // files is required first.
        QVERIFY(files > 30);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
    }

    void unknownGroupIsRefusedBeforeAnythingIsWritten()
    {
        TempHome home;
        SetupOptions options;
        options.group = QStringLiteral("no-such-group-here");
        QVERIFY_THROWS_EXCEPTION(platform::Error, createInstallation(options));
        QVERIFY(!QFile::exists(home.drive('e')));
    }

    void settingsFileIsPrivate()
    {
        const Umask usual(022);
        TempHome home;
        platform::Registry().write("tsdesk", "customer", "y");
        QCOMPARE(statOf(home.registryFile()).st_mode & 07777, mode_t(0600));
        QCOMPARE(statOf(QFileInfo(home.registryFile()).absolutePath()).st_mode & 07777,
                 mode_t(0700));
        // A file made readable by an earlier version loses the world's access at the next write.
        ::chmod(QFile::encodeName(home.registryFile()).constData(), 0644);
        platform::Registry().write("tsdesk", "showtips", "N");
        // This checks the world's three bits alone; the next line checks that the rewrite kept the
        // value stored earlier.
        QCOMPARE(statOf(home.registryFile()).st_mode & 0007, mode_t(0));
        QCOMPARE(platform::Registry().read("tsdesk", "customer"), QStringLiteral("y"));
    }
};

TESS_TEST_GUILESS_MAIN(TestPermissions)
#include "tst_permissions.moc"
