// The backup of an installation into one archive and its restore: a consistent state while
// another workstation books, every row back on either backend, a damaged archive refused
// with its reason before anything is written.
#include "Fixtures.h"
#include "ServerDatabase.h"
#include "SetupRun.h"
#include "TestMain.h"

#include "data/Installation.h"
#include "data/Schemas.h"
#include "data/TimerSchemas.h"
#include "engine/Table.h"
#include "platform/Error.h"
#include "platform/NativePath.h"
#include "platform/Registry.h"
#include "tools/Backup.h"
#include "tools/Setup.h"

#include <QCryptographicHash>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <cstring>

namespace {

// Company folders are this path with the company number appended, so company 2 lives in
// "e:\tsdesk\data2". One test below shadows the name with a local and reaches this one as ::data.
const QString data = QStringLiteral("e:\\tsdesk\\data");

// Every row of a table in cursor order, each as the texts of its fields.
QStringList rowTexts(const QString &folder, const platform::TableSchema &schema)
{
    platform::Table t;
    t.setDatabaseName(folder);
    schemas::declare(t, schema);
    t.setReadOnly(true);
    t.open();
    QStringList rows;
    // Order counts as well as content: compareInstallations compares the lists element by element,
    // so the same rows in another order are a difference.
    for (t.first(); !t.eof(); t.next()) {
        QStringList row;
        // A null gets a text of its own, so that a null that came back as an empty text, or the
        // reverse, shows up in the comparison.
        for (const platform::Field *field : t.fields())
            row << (field->isNull() ? QStringLiteral("<null>") : field->asString());
        rows << row.join(u'|');
    }
    return rows;
}

// Compares every row of every table of two installations (data folder and companies 1, 2).
void compareInstallations(const QString &a, const QString &b)
{
    // The empty suffix is the data folder itself; the others are its companies. The suffix also
    // picks which set of tables installationTables returns.
    for (const QString &suffix : {QString(), QStringLiteral("1"), QStringLiteral("2")})
        for (const platform::TableSchema &schema : installationTables(!suffix.isEmpty())) {
            const QStringList left = rowTexts(a + suffix, schema);
            // A failed QVERIFY2 returns from this helper only. The test is marked as failed with
            // the first table that differs, and its caller goes on.
            QVERIFY2(left == rowTexts(b + suffix, schema),
                     qPrintable(platform::joinFolder(b + suffix, schema.fileName)));
        }
}

// An archive's members as tar wrote them, to damage them as an editor would.
struct Member
{
    // Full path inside the archive, with the leading "tessellan-backup/" that writeMembers cuts
    // off for the list of sums.
    QString name;
    QByteArray content;
};

// Walks the archive header by header and keeps only names and contents; modes, times and header
// checksums are dropped, since writeMembers makes new ones. An archive that cannot be opened gives
// an empty list.
QList<Member> readMembers(const QString &archive)
{
    QFile f(archive);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    QList<Member> members;
    for (qsizetype at = 0; at + 512 <= bytes.size();) {
        const QByteArray h = bytes.mid(at, 512);
        // A block of 512 zero bytes marks the end of a tar archive.
        if (h.count('\0') == 512)
            break;
        // The size is eleven octal digits at offset 124: "00000001750" is 1000 bytes.
        const qint64 size = h.mid(124, 11).toLongLong(nullptr, 8);
        // The name field is padded with NULs, and reading it through constData() stops at the
        // first one.
        members.append({QString::fromUtf8(h.left(100).constData()), bytes.mid(at + 512, size)});
        // Contents are padded to whole blocks of 512. A size of 1000 advances by 512 + 1024 =
        // 1536, a size of 0 by the header alone.
        at += 512 + (size + 511) / 512 * 512;
    }
    return members;
}

// Writes members as ustar with a fresh list of sums and archive checksum: a damage that
// the sums do not give away.
void writeMembers(const QString &archive, QList<Member> members)
{
    // One line per member as sha256sum writes it: the hash in hex, two spaces, the path below the
    // archive's top folder. The old sums and archive checksum are left out because both are made
    // anew.
    QByteArray sums;
    for (const Member &m : std::as_const(members))
        if (!m.name.endsWith(QLatin1String("SHA256SUMS")) &&
            !m.name.endsWith(QLatin1String("archive.sha256")))
            sums += QCryptographicHash::hash(m.content, QCryptographicHash::Sha256).toHex() + "  " +
                    m.name.mid(int(std::strlen("tessellan-backup/"))).toUtf8() + '\n';
    // Without this the archive would hold the stale lists next to the fresh ones. The list came in
    // by value, so the caller's copy keeps them.
    members.removeIf([](const Member &m) {
        return m.name.endsWith(QLatin1String("SHA256SUMS")) ||
               m.name.endsWith(QLatin1String("archive.sha256"));
    });
    members.append({QStringLiteral("tessellan-backup/SHA256SUMS"), sums});
    QByteArray out;
    // Appends one member to `out`: header, content, padding. The order of calls is therefore the
    // order in the archive.
    auto add = [&](const Member &m) {
        QByteArray h(512, '\0');
        const QByteArray name = m.name.toUtf8();
        // No terminator is copied; the header starts out zeroed, so a shorter name is followed by
        // NULs. A name has to fit the field's 100 bytes.
        std::memcpy(h.data(), name.constData(), size_t(name.size()));
        // Writes width - 1 digits and leaves the last byte of the field as the NUL already there:
        // mode 0600 in a width of 8 becomes "0000600".
        auto octal = [&](int at, int width, qint64 v) {
            const QByteArray t = QByteArray::number(v, 8).rightJustified(width - 1, '0');
            std::memcpy(h.data() + at, t.constData(), size_t(t.size()));
        };
        // In order: mode, owner, group, size and modification time. With owner, group and time at
        // zero, the same members give the same bytes on each run.
        octal(100, 8, 0600);
        octal(108, 8, 0);
        octal(116, 8, 0);
        octal(124, 12, m.content.size());
        octal(136, 12, 0);
        // Type '0' is a regular file.
        h[156] = '0';
        // The literal is split because "\0" directly followed by "00" would be read as one octal
        // escape. The eight bytes are the magic "ustar", its NUL and the version "00".
        std::memcpy(h.data() + 257,
                    "ustar\0"
                    "00",
                    8);
        // The header checksum is defined with its own field taken as eight spaces, so this comes
        // after the other fields are filled in and before the sum.
        std::memset(h.data() + 148, ' ', 8);
        int sum = 0;
        // Summed as unsigned bytes: where char is signed, a byte above 127, as in an accented
        // name, would otherwise be subtracted.
        for (const char c : std::as_const(h))
            sum += uchar(c);
        // Six digits are enough: 512 bytes of 255 add up to 130560, octal 377000. A NUL follows
        // them, and the last byte of the field keeps its space from the memset.
        const QByteArray t = QByteArray::number(sum, 8).rightJustified(6, '0');
        std::memcpy(h.data() + 148, t.constData(), 6);
        h[154] = '\0';
        // The outer modulo matters when the content fills its blocks exactly: 1000 bytes need 24
        // of padding, but 1024 need none rather than another 512.
        out += h + m.content + QByteArray((512 - m.content.size() % 512) % 512, '\0');
    };
    for (const Member &m : std::as_const(members))
        add(m);
    // The hash is computed before add() appends anything, so it covers the members so far,
    // SHA256SUMS included, but neither itself nor the closing blocks.
    add({QStringLiteral("tessellan-backup/archive.sha256"),
         QCryptographicHash::hash(out, QCryptographicHash::Sha256).toHex() + '\n'});
    // Two zero blocks close a tar archive.
    out += QByteArray(1024, '\0');
    QFile f(archive);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(out);
}

// A file that cannot be opened reads as empty, so callers notice by the content: a missing count
// file becomes 0 writes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates first, so a shortened archive keeps no tail of the longer one it replaces.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Each employee's header totals against the sum of its details, in a restored folder.
QString headersAgainstDetails(const QString &company, int *details)
{
    QHash<QString, QPair<double, double>> sums; // hours, pay
    *details = 0;
    {
        platform::Table d;
        d.setDatabaseName(company);
        schemas::declare(d, schemas::tbtmpd());
        d.setReadOnly(true);
        d.open();
        for (d.first(); !d.eof(); d.next()) {
            // The first detail of an employee creates the pair at zero.
            auto &s = sums[d.fieldByName(QStringLiteral("Tbtmpd_employee")).asString()];
            s.first += d.fieldByName(QStringLiteral("Tbtmpd_hours")).asFloat();
            s.second += d.fieldByName(QStringLiteral("Tbtmpd_total_pay")).asFloat();
            ++*details;
        }
    }
    platform::Table h;
    h.setDatabaseName(company);
    schemas::declare(h, schemas::tbtmph());
    h.setReadOnly(true);
    h.open();
    for (h.first(); !h.eof(); h.next()) {
        const QString employee = h.fieldByName(QStringLiteral("Tbtmph_employee")).asString();
        const double hours = h.fieldByName(QStringLiteral("Tbtmph_total_hrs")).asFloat();
        const double pay = h.fieldByName(QStringLiteral("Tbtmph_total_pay")).asFloat();
        // qFuzzyCompare is relative, so close to zero even a tiny rounding rest counts as a
        // difference; adding 1 to both sides allows for it. An employee without details is
        // compared with zero.
        if (!qFuzzyCompare(1 + hours, 1 + sums.value(employee).first) ||
            !qFuzzyCompare(1 + pay, 1 + sums.value(employee).second))
            return QStringLiteral("%1: header %2 h %3 $, details %4 h %5 $")
                .arg(employee)
                .arg(hours)
                .arg(pay)
                .arg(sums.value(employee).first)
                .arg(sums.value(employee).second);
        // What is left in the map at the end has details but no header.
        sums.remove(employee);
    }
    // An empty text means that headers and details agree.
    return sums.isEmpty() ? QString() : QStringLiteral("details without a header");
}

} // namespace

// The tests build a TempInstallation of their own, back it up, and read the restored tables
// through the engine. Those that need the test server are skipped when no connection is set.
class TestBackup : public QObject
{
    Q_OBJECT

private slots:
    // Restored into an empty data folder, every row is back, the archive is private, the
    // archive's layout is what tar reads, and a second restore over it is refused.
    void backupAndRestoreOnDisk()
    {
        TempInstallation home(true);
        const QString archive = home.path() + QStringLiteral("/backup.tar");
        const QStringList made = backupInstallation(data, archive);
        // The returned lines name each table with its rows. The 300 clients of company 2 are also
        // what the forced restore and the manifest damage below count on.
        QCOMPARE(made.filter(QStringLiteral("data2/cli.DB: 300 rows")).size(), 1);
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(archive).constData(), &st), 0);
        // The mask drops the file type but keeps the special bits, so the mode has to be exactly
        // read and write for the owner.
        QCOMPARE(st.st_mode & 07777, 0600u);
        QProcess tar;
        // An outside tar lists the archive, so its layout is not judged by the program's own
        // reader alone.
        tar.start(QStringLiteral("tar"), {QStringLiteral("tf"), archive});
        QVERIFY(tar.waitForFinished());
        QCOMPARE(tar.exitCode(), 0);
        const QByteArray listed = tar.readAllStandardOutput();
        QVERIFY(listed.contains("tessellan-backup/manifest.txt\n"));
        QVERIFY(listed.contains("tessellan-backup/data2/tbtmph.db\n"));

        const QString to = QStringLiteral("e:\\tsdesk\\copy");
        restoreInstallation(archive, to, false);
        compareInstallations(data, to);
        // Equal rows are not enough: the set-up program must also recognise the restored folder as
        // a finished installation.
        SetupOptions target;
        target.dataFolder = to;
        QCOMPARE(installationState(target), InstallationState::Complete);
        QCOMPARE(factoryPasswordHash(to), factoryPasswordHash(data));
        QVERIFY_THROWS_EXCEPTION(platform::Error, restoreInstallation(archive, to, false));
    }

    // With force the installation there goes aside to a dated folder, whole, and the archive's
    // rows take its place.
    void restoreWithForceMovesTheOldAside()
    {
        TempInstallation home(true);
        const QString archive = home.path() + QStringLiteral("/backup.tar");
        backupInstallation(data, archive);
        const QString to = QStringLiteral("e:\\tsdesk\\copy");
        restoreInstallation(archive, to, false);
        // Changed after the backup: the dated folder keeps the change.
        {
            // With its first client deleted the copy holds 299 rows against the archive's 300,
            // which tells the old state from the restored one. The scope ends the table before the
            // restore moves its folder.
            platform::Table cli;
            cli.setDatabaseName(to + QStringLiteral("2"));
            schemas::declare(cli, schemas::cli());
            cli.open();
            cli.first();
            cli.deleteRecord();
        }
        const QStringList lines = restoreInstallation(archive, to, true);
        compareInstallations(data, to);
        // The end of the folder's name varies, hence the pattern; exactly one match is expected.
        const QStringList aside =
            QDir(home.drive('e') + QStringLiteral("/tsdesk"))
                .entryList({QStringLiteral("copy2.before-restore-*")}, QDir::Dirs);
        QCOMPARE(aside.size(), 1);
        QCOMPARE(
            rowTexts(home.drive('e') + QStringLiteral("/tsdesk/") + aside.first(), schemas::cli())
                .size(),
            299);
        QVERIFY(!lines.filter(QStringLiteral("moved aside")).isEmpty());
    }

    // What a damaged or foreign archive is refused for, before the target is touched.
    void damagedArchiveIsRefused_data()
    {
        // `damage` selects the branch in the test and `reason` is a part of the expected message.
        // Truncating and flipping hit the raw bytes; the other four go through writeMembers with
        // matching sums, so a check beyond the checksums has to find them.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("truncated") << "truncate"
                                   << "cut short";
        QTest::newRow("byte flipped") << "flip"
                                      << "checksum does not match its contents";
        QTest::newRow("table missing") << "drop"
                                       << "the table data2/cli.DB is missing";
        QTest::newRow("rows differ from the manifest") << "rows"
                                                       << "do not match its manifest";
        QTest::newRow("from a newer program") << "newer"
                                              << "newer program";
        QTest::newRow("unknown member") << "foreign"
                                        << "does not know";
    }
    void damagedArchiveIsRefused()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        TempInstallation home(true);
        const QString archive = home.path() + QStringLiteral("/backup.tar");
        backupInstallation(data, archive);
        const QByteArray bytes = readAll(archive);
        if (damage == QLatin1String("truncate")) {
            writeAll(archive, bytes.left(bytes.size() / 2));
        } else if (damage == QLatin1String("flip")) {
            QByteArray flipped = bytes;
            // Turns a single bit and leaves the length alone, so the archive is not merely cut
            // short.
            flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x10);
            writeAll(archive, flipped);
        } else {
            QList<Member> members = readMembers(archive);
            // If the members were not read properly, the damage below would miss its target and
            // the test would prove nothing.
            QVERIFY(members.size() > 20);
            for (Member &m : members) {
                if (!m.name.endsWith(QLatin1String("manifest.txt")))
                    continue;
                // Only the manifest is changed: it now claims 301 rows for a table that still
                // holds 300.
                if (damage == QLatin1String("rows"))
                    m.content.replace(" 1 300 ", " 1 301 ");
                if (damage == QLatin1String("newer"))
                    m.content.replace("program 1.", "program 99.");
            }
            if (damage == QLatin1String("drop"))
                members.removeIf([](const Member &m) {
                    return m.name == QLatin1String("tessellan-backup/data2/cli.DB");
                });
            // The name climbs out of the archive's folder and its sum is correct, so it has to be
            // refused for the name.
            if (damage == QLatin1String("foreign"))
                members.append({QStringLiteral("tessellan-backup/../evil"), "x"});
            writeMembers(archive, members);
        }
        const QString to = QStringLiteral("e:\\tsdesk\\copy");
        try {
            restoreInstallation(archive, to, false);
            QFAIL("the damaged archive was restored");
        } catch (const platform::Error &e) {
            QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
        }
        // A refusal leaves neither the data folder, nor a company's, nor a working folder behind.
        // The last has a name starting with a dot, so it is listed only with QDir::Hidden.
        QVERIFY(!QFileInfo::exists(platform::nativePath(to)));
        QVERIFY(!QFileInfo::exists(platform::nativePath(to + QStringLiteral("2"))));
        QVERIFY(QDir(platform::nativePath(QStringLiteral("e:\\tsdesk")))
                    .entryList({QStringLiteral(".tessellan-work-*")}, QDir::Dirs | QDir::Hidden)
                    .isEmpty());
    }

    // Backups taken while another workstation books time: each holds every header with
    // totals equal to its details, and one at least is taken in the middle of the bookings.
    void backupWhileAnotherProcessBooks_data()
    {
        QTest::addColumn<bool>("server");
        QTest::addColumn<int>("entries"); // enough to last a few backups
        QTest::newRow("files") << false << 1000;
        QTest::newRow("server") << true << 3000;
    }
    void backupWhileAnotherProcessBooks()
    {
        QFETCH(bool, server);
        QFETCH(int, entries);
        if (server && serverdb::connection().isEmpty())
            QSKIP("TESS_TEST_PG is not set");
        TempInstallation home(true);
        QString data = ::data;
        if (server) {
            // Paths on p: now lead to the test server. The installation there is made by restoring
            // a backup of the one on disk.
            platform::Registry().write(QStringLiteral("Drives"), QStringLiteral("p:"),
                                       serverdb::connection());
            data = QStringLiteral("p:\\tsdesk\\booked");
            const QString archive = home.path() + QStringLiteral("/disk.tar");
            backupInstallation(::data, archive);
            restoreInstallation(archive, data, false);
        }
        QProcess booker;
        // The booker's errors go to the test's own error output, which keeps its standard output
        // for the replies read here.
        booker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        booker.start(qEnvironmentVariable("TESSELLAN_BIN_DIR") + QStringLiteral("/timer_booker"),
                     {data, QStringLiteral("2"), QStringLiteral("E0001"), QString::number(entries),
                      QStringLiteral("0.25"), QStringLiteral("80.00")});
        // The booker reports ready and then waits for "go", so its start-up time does not use up
        // the bookings that the backups should overlap.
        QVERIFY(booker.waitForReadyRead(10000));
        QCOMPARE(booker.readLine().trimmed(), QByteArray("ready"));
        booker.write("go\n");
        QVERIFY(booker.waitForBytesWritten(5000));
        int backups = 0;
        bool midway = false;
        // Runs at least once, then until the booker has ended or 40 backups are made;
        // waitForFinished(0) only polls.
        do {
            const QString archive = home.path() + QStringLiteral("/b%1.tar").arg(backups);
            backupInstallation(data, archive);
            // The underscore keeps the number of the backup apart from the company's: "r1_2" is
            // company 2 of backup 1.
            const QString to = QStringLiteral("e:\\tsdesk\\r%1_").arg(backups);
            restoreInstallation(archive, to, false);
            int details = 0;
            const QString fault = headersAgainstDetails(to + QStringLiteral("2"), &details);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            midway = midway || (details > 0 && details < entries);
            ++backups;
        } while (!booker.waitForFinished(0) && backups < 40);
        // waitForFinished returns false for a process that has already ended, so the state is
        // asked first.
        QVERIFY(booker.state() == QProcess::NotRunning || booker.waitForFinished(60000));
        QVERIFY2(!booker.readAllStandardOutput().contains("refused"), "a booking was refused");
        QVERIFY2(midway, "no backup was taken while the bookings went on");
    }

    // On the test server: a backup from disk restored into a schema, and that one's backup
    // restored onto disk again, every row compared each way.
    void restoreOnServerAndBack()
    {
        if (serverdb::connection().isEmpty())
            QSKIP("TESS_TEST_PG is not set");
        TempInstallation home(true);
        platform::Registry().write(QStringLiteral("Drives"), QStringLiteral("p:"),
                                   serverdb::connection());
        const QString server = QStringLiteral("p:\\tsdesk\\bk");
        const QString archive = home.path() + QStringLiteral("/disk.tar");
        backupInstallation(data, archive);
        restoreInstallation(archive, server, false);
        compareInstallations(data, server);

        const QString back = home.path() + QStringLiteral("/server.tar");
        // This archive is read from the server's tables, where the first was read from files.
        backupInstallation(server, back);
        const QString disk = QStringLiteral("e:\\tsdesk\\back");
        restoreInstallation(back, disk, false);
        compareInstallations(data, disk);
        QCOMPARE(factoryPasswordHash(disk), factoryPasswordHash(data));
    }

    // The set-up program killed at each of its writes while it restores: what it leaves is
    // never taken for a finished installation unless it is whole, and the same command run
    // again restores it.
    void restoreKilledAtItsWrites()
    {
        // Stays alive to the end, because its tables are what each restored home is compared with.
        TempInstallation source(true);
        QTemporaryDir keep;
        const QString archive = keep.path() + QStringLiteral("/backup.tar");
        backupInstallation(data, archive);
        const QStringList restore{QStringLiteral("--restore"), archive};

        // An undisturbed restore with the preloaded library counting the writes, which gives the
        // range to spread the kill points over.
        Run counted;
        const QString countFile = keep.path() + QStringLiteral("/writes");
        counted.start(restore, {QStringLiteral("LD_PRELOAD=") + QStringLiteral(CRASH_AT_WRITE),
                                QStringLiteral("TESS_WRITE_COUNT_FILE=") + countFile});
        QVERIFY2(counted.finish(), qPrintable(counted.output));
        const int writes = readAll(countFile).trimmed().toInt();
        QVERIFY(writes > 10);
        for (int k = 1; k <= kills(); ++k) {
            // Spreads the kill points evenly between the first write and the last but one: with
            // 101 writes and 24 kills they run from 5 to 97 in steps of 4. The product is taken in
            // 64 bits so that it cannot overflow.
            const int at = 1 + int(qint64(writes - 1) * k / (kills() + 1));
            Run run;
            run.start(restore, {QStringLiteral("LD_PRELOAD=") + QStringLiteral(CRASH_AT_WRITE),
                                QStringLiteral("TESS_CRASH_AT_WRITE=%1").arg(at)});
            // The result is ignored, as a killed run is expected to fail.
            run.finish();
            bool whole = false;
            {
                const HomeEnvironment env(run.home.path());
                whole = installationState(SetupOptions()) == InstallationState::Complete;
            }
            // Killed once the installation was whole (writing the settings): nothing to redo.
            if (!whole) {
                // The same Run keeps its home, so this starts from what the kill left. No extra
                // environment is passed, so nothing is preloaded this time.
                run.start(restore);
                QVERIFY2(run.finish(),
                         qPrintable(QStringLiteral("after write %1: %2").arg(at).arg(run.output)));
            }
            // Declared after `run`, so the old environment is back before the run's home is
            // removed.
            const HomeEnvironment env(run.home.path());
            // Compared with the source's tables in the test's own home.
            for (const QString &suffix : {QString(), QStringLiteral("2")})
                for (const platform::TableSchema &schema : installationTables(!suffix.isEmpty()))
                    QCOMPARE(rowTexts(data + suffix, schema).size(),
                             rowTexts(source.dataFolder() + suffix, schema).size());
        }
    }
};

TESS_TEST_MAIN(TestBackup)
#include "tst_backup.moc"
