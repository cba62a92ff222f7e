/*
 * Exercises the writing side of a Table: field conversion, posting, cancelling, deleting,
 * transactions and record locks, with most results read back through SQL as well as through the
 * Table. The binary plays two parts: main turns into a helper process when its first argument is
 * one of the flags it knows, and runs the Qt Test suite otherwise. A test starts its own
 * executable as the rival process and, where the two must overlap, waits for a line on its
 * standard output before going on. Tests on the user table share one file, created once and
 * emptied before each run; those that need sessions, several files or special permissions build
 * their own folder.
 */
#include "TableFixture.h"
#include "Unprivileged.h"

#include "platform/Error.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using platform::Abort;
using platform::Database;
using platform::DataSource;
using platform::EngineError;
using platform::Field;
using platform::FieldType;
using platform::Table;
using platform::TableSchema;

namespace {

// The sizes matter to the tests: 30 characters for User_name and 8 bytes for User_security are the
// limits the cutting and padding rows are built around. The trailing true marks the two fields a
// post must find filled, which requiredFieldsOnPost relies on. The key is User_password, so a
// second 'PW' is a key violation.
TableSchema users()
{
    return {QStringLiteral("user.db"),
            {fixture::field(QStringLiteral("User_password"), FieldType::Text, 10, true),
             fixture::field(QStringLiteral("User_code"), FieldType::Text, 10, true),
             fixture::field(QStringLiteral("User_name"), FieldType::Text, 30),
             fixture::field(QStringLiteral("User_language"), FieldType::Int16),
             fixture::field(QStringLiteral("User_security"), FieldType::Bytes, 8),
             fixture::field(QStringLiteral("User_picture"), FieldType::Blob),
             fixture::field(QStringLiteral("User_since"), FieldType::Date),
             fixture::field(QStringLiteral("User_active"), FieldType::Logical)},
            {fixture::primary({QStringLiteral("User_password")})}};
}

// Shared by the tests and the helper processes, so both sides declare the same layout for the same
// file. Session_id is a plain integer, which means whoever inserts a row has to choose a key
// nobody else uses.
TableSchema sessions()
{
    return {QStringLiteral("session.DB"),
            {fixture::field(QStringLiteral("Session_id"), FieldType::Int32),
             fixture::field(QStringLiteral("Session_lock"), FieldType::Logical)},
            {fixture::primary({QStringLiteral("Session_id")})}};
}

// The second process of the lock test: holds the edit lock on one session row until killed.
int holdLock(const QString &folder, int sessionId)
{
    Table table(QStringLiteral("Session_table"));
    fixture::declare(table, folder, sessions());
    table.open();
    // Exit code 2 tells a missing row apart from a normal end. The parent would notice anyway,
    // since the line it waits for is never printed.
    if (!table.findKey({sessionId}))
        return 2;
    table.edit();
    // Printed after edit has taken the lock, so the parent cannot run ahead of it. The flush in
    // endl matters: standard output is a pipe here, and an unflushed line would sit in the buffer
    // while this process blocks below.
    std::cout << "held" << std::endl;
    std::getchar(); // never returns: the test kills this process
    return 0;
}

// The second process of the queue test: commits back to back, each transaction held for
// `holdMs`, until it is killed.
int commitBackToBack(const QString &folder, int holdMs)
{
    Database database;
    database.setDatabaseName(QStringLiteral("hogdb"));
    database.params() = {QStringLiteral("path=") + folder};
    Table table;
    fixture::declare(table, QStringLiteral("hogdb"), sessions());
    table.open();
    bool told = false;
    // The loop has no exit; the parent kills the process. Keys start at 1000 so that they never
    // meet the keys 1 to 3 the parent inserts, and the parent's final count can leave them out
    // with a simple comparison.
    for (int round = 0;; ++round) {
        database.startTransaction();
        table.insert();
        table.fieldByName(QStringLiteral("Session_id")).setValue(1000 + round);
        table.post();
        // Announced after the first post and before its commit, so the parent begins while a
        // transaction is really in progress. It is said once, because the parent reads a single
        // line and then leaves the pipe alone.
        if (!told) {
            std::cout << "writing" << std::endl;
            told = true;
        }
        // The pause falls between post and commit, which keeps the transaction open for nearly the
        // whole round. The next startTransaction follows the commit directly, so the folder is
        // free for barely a moment between two rounds.
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
        database.commit();
    }
}

// The second process of the wait test: marks one session row in a transaction, says
// "posted", keeps the transaction for `holdMs` and commits, then says "committed" or why not.
int postAndCommit(const QString &folder, int sessionId, int holdMs)
{
    Database database;
    database.setDatabaseName(QStringLiteral("holderdb"));
    database.params() = {QStringLiteral("path=") + folder};
    Table table;
    fixture::declare(table, QStringLiteral("holderdb"), sessions());
    table.open();
    // The transaction starts before the row is looked up and edited, so the lock taken by edit and
    // the write made by post both belong to it and last until the commit.
    database.startTransaction();
    if (!table.findKey({sessionId}))
        return 2;
    table.edit();
    table.fieldByName(QStringLiteral("Session_lock")).setValue(true);
    table.post();
    // At this point the row is written but not committed: a parent that opens the table now still
    // reads the old Session_lock, and meets a held row if it tries to edit it.
    std::cout << "posted" << std::endl;
    std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    try {
        database.commit();
        std::cout << "committed" << std::endl;
    } catch (const EngineError &e) {
        // Engine messages can span several lines. Joined into one, the message shows up whole in
        // the parent's comparison with "committed".
        std::cout << qPrintable(QString(e.message()).replace(u'\n', u' ')) << std::endl;
    }
    return 0;
}

// The second process of the queue test: says "ready", waits for a line, then edits session
// row 1 `rounds` times, keeping it `holdMs` each time and waiting up to `waitMs` for it;
// says how many edits were refused.
int takeTurns(const QString &folder, int rounds, int holdMs, int waitMs)
{
    Table table;
    fixture::declare(table, folder, sessions());
    table.open();
    // The wait is set on the table before any edit, so it governs the lock in each round below.
    table.setLockWait(waitMs);
    std::cout << "ready" << std::endl;
    // Blocks until the parent writes a line. All writers are started and have their table open
    // before the first is let go, so process start-up does not thin out the queue.
    std::getchar();
    int refused = 0;
    for (int round = 0; round < rounds; ++round) {
        // One try covers the whole turn, so an error from the lookup, the wait for the row or the
        // post counts as one refusal and the loop goes on with the next round.
        try {
            if (!table.findKey({1}))
                return 2;
            table.edit();
            Field &lock = table.fieldByName(QStringLiteral("Session_lock"));
            // Turning the value over gives each round a real change to post. The sleep that
            // follows comes after edit, so it is the time the row is kept from the others.
            lock.setValue(!lock.asBoolean());
            std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
            table.post();
        } catch (const EngineError &) {
            ++refused;
        }
    }
    std::cout << "refused " << refused << std::endl;
    return 0;
}

// The second process of the crash test: one transaction over two table files of a folder.
int commitTwoFiles(const QString &folder)
{
    Database database;
    database.setDatabaseName(QStringLiteral("twodb"));
    database.params() = {QStringLiteral("path=") + folder};
    // The same layout under a second file name, which is enough to make the commit span two files.
    TableSchema other = sessions();
    other.fileName = QStringLiteral("other.DB");
    Table first;
    fixture::declare(first, QStringLiteral("twodb"), sessions());
    Table second;
    fixture::declare(second, QStringLiteral("twodb"), other);
    first.open();
    second.open();
    database.startTransaction();
    // Both files receive one row with the same key in the same transaction. Starting from empty
    // tables, the record counts afterwards can be 0 and 0 or 1 and 1; anything else would be half
    // a commit, which is what killedCommitLeavesNoJournal looks for.
    for (Table *table : {&first, &second}) {
        table->insert();
        table->fieldByName(QStringLiteral("Session_id")).setValue(1);
        table->post();
    }
    database.commit();
    return 0;
}

// Returns the message of an EngineError, or a null string when the action went through, so
// comparing with QString() reads as "no error". Exceptions that are not an EngineError pass
// through to the caller.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EngineError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

// Writing: field rules, events, transactions and record locks.
class TestTableEdit : public QObject
{
    Q_OBJECT

private:
    fixture::Folder m_dir;
    // Full path of user.db, set once the table has been created. The SQL helpers go by this path,
    // apart from the Table objects under test.
    QString m_file;

    // Declares the table by folder path rather than by a database alias. After open the cursor
    // stands on the first row if there is one, and several tests read or edit that row without
    // looking it up.
    void openUsers(Table &table)
    {
        fixture::declare(table, m_dir.path(), users());
        table.open();
    }

    void clearUsers() { fixture::query(m_file, "DELETE FROM user"); }

private slots:
    // Qt Test calls this once before the tests and runs none of them if a check in it fails. The
    // table has to exist before init runs, since init deletes from it.
    void initTestCase()
    {
        TESS_REQUIRE_BACKEND();
        QVERIFY(m_dir.isValid());
        Table::createTable(m_dir.path(), users());
        m_file = m_dir.filePath(QStringLiteral("user.db"));
    }

    // Qt Test calls this before every test function and again for each data row, so a row with key
    // 'PW' left by one data row cannot collide with the insert of the next.
    void init() { clearUsers(); }

    // The field holds 30 characters. These rows show that the count is of characters, neither
    // UTF-8 bytes nor UTF-16 units.
    void textIsCutToCharacters_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored");

        // 26 letters and 4 digits make exactly 30, so nothing may be lost.
        QTest::newRow("exact size") << "abcdefghijklmnopqrstuvwxyz0123"
                                    << "abcdefghijklmnopqrstuvwxyz0123";
        // "Pierre-Emmanuel de la Fontaine" is 30 characters long, so the cut falls right before
        // the second hyphen.
        QTest::newRow("cut") << "Pierre-Emmanuel de la Fontaine-Tremblay"
                             << "Pierre-Emmanuel de la Fontaine";
        // The expected text has 30 characters, six of them accented, which makes 36 bytes in
        // UTF-8. A cut at 30 bytes would end it too early.
        QTest::newRow("accented French")
            << QStringLiteral("\u00c9lodie B\u00e9rub\u00e9-C\u00f4t\u00e9 de "
                              "Saint-J\u00e9r\u00f4me-de-Terrebonne")
            << QStringLiteral("\u00c9lodie B\u00e9rub\u00e9-C\u00f4t\u00e9 de Saint-J\u00e9");
        // Each of these characters takes two QChars. Thirty of them are 60 UTF-16 units, so a
        // plain left(30) would keep 15 and fail here.
        QTest::newRow("characters outside the BMP count once")
            << QString::fromUcs4(U"\U0001F600").repeated(31)
            << QString::fromUcs4(U"\U0001F600").repeated(30);
        QTest::newRow("empty text is null") << "" << QString();
    }

    // The value is checked at three points: in the field right after setValue, which shows that
    // the cut does not wait for post; in the file through SQL; and through a second Table that has
    // to load it afresh.
    void textIsCutToCharacters()
    {
        QFETCH(QString, given);
        QFETCH(QString, stored);
        {
            Table table;
            openUsers(table);
            table.insert();
            table.fieldByName(QStringLiteral("User_password")).setValue(QStringLiteral("PW"));
            table.fieldByName(QStringLiteral("User_code")).setValue(QStringLiteral("C"));
            table.fieldByName(QStringLiteral("User_name")).setValue(given);
            QCOMPARE(table.fieldByName(QStringLiteral("User_name")).asString(), stored);
            table.post();
        }
        const QList<QVariantList> rows =
            fixture::query(m_file, "SELECT User_name, length(User_name) FROM user");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toString(), stored);
        // SQL's length() of NULL is NULL, which comes back as an invalid QVariant, whereas an
        // empty string would give 0. This is what tells a stored null from a stored empty text,
        // which the toString comparison above cannot do.
        QCOMPARE(rows[0][1].isValid(), !stored.isEmpty());

        Table again;
        openUsers(again);
        QCOMPARE(again.fieldByName(QStringLiteral("User_name")).asString(), stored);
        QCOMPARE(again.fieldByName(QStringLiteral("User_name")).isNull(), stored.isEmpty());
    }

    void valuesRoundTrip_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<QVariant>("read");

        // 70000 bytes in which each byte value turns up: 7 and 256 share no factor, so i * 7 runs
        // through all 256 values before repeating. The first byte is zero, and so is the one at
        // 256 (1792 = 7 * 256), so code that treats the blob as a C string loses it at once.
        QByteArray picture(70000, '\0');
        for (int i = 0; i < picture.size(); ++i)
            picture[i] = char(i * 7);
        QTest::newRow("blob with zero bytes")
            << "User_picture" << QVariant(picture) << QVariant(picture);
        // Two bytes go in and eight come back, filled up with zeros. The explicit lengths are
        // needed because QByteArray built from a bare literal stops at the first zero byte.
        QTest::newRow("bytes padded to size")
            << "User_security" << QVariant(QByteArray("\x01\x02", 2))
            << QVariant(QByteArray("\x01\x02\0\0\0\0\0\0", 8));
        // Ten bytes given, eight kept: a Bytes field has one fixed length, so longer input loses
        // its tail instead of raising an error.
        QTest::newRow("bytes cut to size") << "User_security" << QVariant(QByteArray("0123456789"))
                                           << QVariant(QByteArray("01234567"));
        QTest::newRow("date") << "User_since" << QVariant(QDate(1999, 12, 31))
                              << QVariant(QDate(1999, 12, 31));
        QTest::newRow("logical") << "User_active" << QVariant(true) << QVariant(true);
        QTest::newRow("short limits") << "User_language" << QVariant(-32768) << QVariant(-32768);
    }

    // One Table writes and another, opened after the first is gone, reads. The value compared has
    // therefore been through the file and not just through a field buffer.
    void valuesRoundTrip()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, given);
        QFETCH(QVariant, read);
        {
            Table table;
            openUsers(table);
            table.append();
            table.fieldByName(QStringLiteral("User_password")).setValue(QStringLiteral("PW"));
            table.fieldByName(QStringLiteral("User_code")).setValue(QStringLiteral("C"));
            table.fieldByName(field).setValue(given);
            table.post();
        }
        Table table;
        openUsers(table);
        QCOMPARE(table.fieldByName(field).value(), read);
        // typeof is an SQLite function, hence the exception for PostgreSQL. It checks the storage
        // class: bytes stored as text could still compare equal above and yet be cut at a zero
        // byte by another reader.
        if (read.typeId() == QMetaType::QByteArray && !fixture::onPostgres()) {
            QCOMPARE(
                fixture::scalar(m_file, QStringLiteral("SELECT typeof(%1) FROM user").arg(field))
                    .toString(),
                QStringLiteral("blob"));
        }
        // The date is stored as ISO text, year first, so ordering and comparing it in SQL follows
        // the calendar.
        if (field == QLatin1String("User_since")) {
            QCOMPARE(fixture::scalar(m_file, "SELECT User_since FROM user").toString(),
                     QStringLiteral("1999-12-31"));
        }
    }

    // Both limits of a 16-bit integer and the first value beyond each, plus one out of range given
    // as text, which has to be converted before it can be checked.
    void shortIntegersAreRangeChecked_data()
    {
        QTest::addColumn<QVariant>("given");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("max") << QVariant(32767) << true;
        QTest::newRow("min") << QVariant(-32768) << true;
        QTest::newRow("above") << QVariant(32768) << false;
        QTest::newRow("below") << QVariant(-32769) << false;
        QTest::newRow("text above") << QVariant(QStringLiteral("40000")) << false;
    }

    void shortIntegersAreRangeChecked()
    {
        QFETCH(QVariant, given);
        QFETCH(bool, accepted);
        Table table;
        openUsers(table);
        table.insert();
        Field &language = table.fieldByName(QStringLiteral("User_language"));
        // A known value to fall back on: a refused setValue has to leave this 10 in place, neither
        // clearing the field nor storing a wrapped number such as -32768 for 32768.
        language.setValue(10);
        // The range is checked by setValue itself, so the error comes at the assignment and not
        // later at the post.
        const QString error = errorOf([&] { language.setValue(given); });
        if (accepted) {
            QCOMPARE(error, QString());
            QCOMPARE(language.value(), QVariant(given.toInt()));
        } else {
            // The message has to name both the field and the table file, so that it can be traced
            // without knowing which form was open.
            QVERIFY(error.contains(QStringLiteral("'User_language'")));
            QVERIFY(error.contains(QStringLiteral("user.db")));
            QCOMPARE(language.asInteger(), 10);
        }
    }

    // Conversion fails in either direction: on writing text that is no number into an integer
    // field, and on reading a text field as a number.
    void conversionErrors()
    {
        Table table;
        openUsers(table);
        table.insert();
        // "12a" is refused as a whole; its leading digits are not taken as 12.
        QVERIFY_THROWS_EXCEPTION(
            platform::ConversionError,
            table.fieldByName(QStringLiteral("User_language")).setValue("12a"));
        table.fieldByName(QStringLiteral("User_name")).setValue(QStringLiteral("twelve"));
        QVERIFY_THROWS_EXCEPTION(platform::ConversionError,
                                 table.fieldByName(QStringLiteral("User_name")).asInteger());
        // The refused value above left the field null, and a null field reads as zero instead of
        // raising a conversion error.
        QCOMPARE(table.fieldByName(QStringLiteral("User_language")).asFloat(), 0.0);
    }

    void requiredFieldsOnPost()
    {
        Table table;
        openUsers(table);
        table.insert();
        table.fieldByName(QStringLiteral("User_password")).setValue(QStringLiteral("PW"));
        table.fieldByName(QStringLiteral("User_name")).setValue(QStringLiteral("No Code"));
        // User_code is never set, so this post is refused before anything reaches the file, as the
        // count of 0 below confirms.
        const QString error = errorOf([&] { table.post(); });
        QVERIFY2(error.contains(QStringLiteral("Field 'User_code' must have a value")),
                 qPrintable(error));
        QVERIFY(error.contains(QStringLiteral("user.db")));
        QCOMPARE(table.state(), Table::State::Insert);
        QCOMPARE(fixture::scalar(m_file, "SELECT count(*) FROM user").toInt(), 0);

        // The table is still in Insert state with the password and name already entered, so
        // filling the one field is enough for the second post. A refusal that dropped the record
        // would force the user to type it all again.
        table.fieldByName(QStringLiteral("User_code")).setValue(QStringLiteral("NC"));
        table.post();
        QCOMPARE(table.state(), Table::State::Browse);
        QCOMPARE(fixture::scalar(m_file, "SELECT User_code FROM user").toString(),
                 QStringLiteral("NC"));
    }

    // The refusal comes from the key already in the file, yet the effect is the same as for an
    // empty required field: the new row stays in Insert state until it is mended or cancelled.
    // Cancel then returns to the existing row, whose code 'A' shows that nothing of 'B' was kept.
    void keyViolationKeepsTheInsert()
    {
        fixture::query(m_file, "INSERT INTO user (User_password, User_code) VALUES ('PW', 'A')");
        Table table;
        openUsers(table);
        table.insert();
        table.fieldByName(QStringLiteral("User_password")).setValue(QStringLiteral("PW"));
        table.fieldByName(QStringLiteral("User_code")).setValue(QStringLiteral("B"));
        QVERIFY(errorOf([&] { table.post(); }).contains(QStringLiteral("Key violation")));
        QCOMPARE(table.state(), Table::State::Insert);
        table.cancel();
        QCOMPARE(table.fieldByName(QStringLiteral("User_code")).asString(), QStringLiteral("A"));
    }

    // Records the notifications of a whole session in one list and compares their exact order,
    // since handlers and bound controls depend on which comes first. The table is attached to the
    // source before it is opened, so the opening is recorded too.
    void eventsAndAbortedPost()
    {
        fixture::query(m_file, "INSERT INTO user (User_password, User_code) VALUES ('PW', 'A')");
        Table table;
        DataSource source;
        source.setDataSet(&table);
        QStringList events;
        // Logs the state as its number. As the expected list shows, 0 is closed, 1 browsing, 2
        // editing and 3 inserting.
        source.onStateChange = [&] { events << QString::number(int(table.state())); };
        // Throws Abort for a name that starts with a space. That is the quiet way to stop a post:
        // no error is reported, and the edit stays open.
        table.beforePost = [&](Table &t) {
            events << QStringLiteral("beforePost");
            if (t.fieldByName(QStringLiteral("User_name")).asString().startsWith(u' '))
                throw Abort();
        };
        table.afterPost = [&](Table &) { events << QStringLiteral("afterPost"); };
        table.afterCancel = [&](Table &) { events << QStringLiteral("afterCancel"); };
        DataSource::Listener listener;
        listener.activeChanged = [&] { events << QStringLiteral("active"); };
        listener.recordChanged = [&](Field *field) {
            events << (field ? QStringLiteral("field ") + field->name() : QStringLiteral("record"));
        };
        listener.updateData = [&] { events << QStringLiteral("updateData"); };
        const int id = source.addListener(listener);
        openUsers(table);

        table.edit();
        table.fieldByName(QStringLiteral("User_name")).setValue(QStringLiteral(" blank"));
        // The Abort does not leave post, so the caller has to look at the state to learn that
        // nothing was written: it is still Edit, and the name in the file is still null.
        table.post(); // abandoned without a word
        QCOMPARE(table.state(), Table::State::Edit);
        QVERIFY(fixture::scalar(m_file, "SELECT User_name FROM user").isNull());
        table.fieldByName(QStringLiteral("User_name")).setValue(QStringLiteral("Ann"));
        table.post();
        QCOMPARE(fixture::scalar(m_file, "SELECT User_name FROM user").toString(),
                 QStringLiteral("Ann"));
        table.insert();
        table.cancel();
        QCOMPARE(table.fieldByName(QStringLiteral("User_name")).asString(), QStringLiteral("Ann"));

        // A change of state is announced before the record that goes with it. On a post,
        // updateData precedes beforePost, so values that listeners deliver late are in the record
        // when beforePost inspects it; afterPost comes last, when the table is already browsing.
        // The aborted post therefore ends at beforePost, with no state change after it.
        const QStringList expected{"1",
                                   "active",
                                   "record", // open
                                   "2",
                                   "record",
                                   "field User_name", // edit, set
                                   "updateData",
                                   "beforePost",      // abandoned post
                                   "field User_name", // set
                                   "updateData",
                                   "beforePost",
                                   "1",
                                   "record",
                                   "afterPost", // post
                                   "3",
                                   "record", // insert
                                   "1",
                                   "record",
                                   "afterCancel"}; // cancel
        QCOMPARE(events, expected);

        // The listener is gone but onStateChange belongs to the source itself, so closing the
        // table leaves just the "0" in the list.
        source.removeListener(id);
        events.clear();
        table.close();
        QCOMPARE(events, QStringList{"0"});
    }

    // After a delete the cursor takes the row that follows: deleting B shows C. With C, the last
    // one, deleted there is none, so it falls back to A, the row before. Deleting A leaves the
    // table empty.
    void deleteMovesToTheNextRow()
    {
        fixture::query(m_file, "INSERT INTO user (User_password, User_code) VALUES "
                               "('A', '1'), ('B', '2'), ('C', '3')");
        Table table;
        openUsers(table);
        // The reference is taken once and used after every delete: a Field shows whatever row is
        // current, so it need not be fetched again as the cursor moves.
        Field &password = table.fieldByName(QStringLiteral("User_password"));
        QVERIFY(table.findKey({QStringLiteral("B")}));
        table.deleteRecord();
        QCOMPARE(password.asString(), QStringLiteral("C"));
        table.deleteRecord();
        QCOMPARE(password.asString(), QStringLiteral("A"));
        QCOMPARE(table.recordCount(), 1);
        table.deleteRecord();
        QVERIFY(table.isEmpty());
        QCOMPARE(fixture::scalar(m_file, "SELECT count(*) FROM user").toInt(), 0);
    }

    // Moving away from a row in Edit state posts it first. If the post is stopped, the move does
    // not happen either.
    void navigationPostsThePendingEdit()
    {
        fixture::query(m_file, "INSERT INTO user (User_password, User_code) VALUES "
                               "('A', '1'), ('B', '2')");
        Table table;
        table.beforePost = [](Table &t) {
            if (t.fieldByName(QStringLiteral("User_name")).asString() == QLatin1String("stop"))
                throw Abort();
        };
        openUsers(table);
        Field &name = table.fieldByName(QStringLiteral("User_name"));
        table.edit();
        name.setValue(QStringLiteral("Ann"));
        // No explicit post: next writes Ann to row A, returns to Browse and then moves on to B.
        table.next();
        QCOMPARE(table.state(), Table::State::Browse);
        QCOMPARE(table.fieldByName(QStringLiteral("User_password")).asString(),
                 QStringLiteral("B"));
        QCOMPARE(fixture::scalar(m_file, "SELECT User_name FROM user WHERE User_password = 'A'")
                     .toString(),
                 QStringLiteral("Ann"));

        table.edit();
        name.setValue(QStringLiteral("stop"));
        // Here the Abort does come out, unlike from a direct call to post: the caller asked for a
        // move and has to learn that it did not take place. The cursor is still on B, with the
        // edit open.
        QVERIFY_THROWS_EXCEPTION(Abort, table.first());
        QCOMPARE(table.state(), Table::State::Edit);
        QCOMPARE(table.fieldByName(QStringLiteral("User_password")).asString(),
                 QStringLiteral("B"));
        table.cancel();
    }

    // Another program in the middle of a write: ours waits for it instead of failing.
    void writerWaitsForAnotherWriter()
    {
        fixture::query(m_file, "INSERT INTO user (User_password, User_code) VALUES ('A', '1')");
        fixture::OtherWriter other;
        // The rival changes User_code and leaves its transaction open, while our edit changes
        // User_name on the same row. Both changes have to survive.
        QVERIFY(other.begin(m_file, QStringLiteral("UPDATE user SET User_code = '9'")));

        Table table;
        openUsers(table);
        table.edit();
        table.fieldByName(QStringLiteral("User_name")).setValue(QStringLiteral("Ann"));
        // Ours can only get through once the other has committed: the flag is raised before.
        std::atomic<bool> committing = false;
        // The pause gives the post in the main thread time to run into the open transaction and
        // start waiting.
        std::thread finish([&other, &committing] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            committing = true;
            other.commit();
        });
        const QString error = errorOf([&] { table.post(); });
        // Read straight after the post and before the join. After the join the flag would be true
        // in any case and prove nothing.
        const bool waited = committing;
        // The join has to come before the checks: they return from the function on failure, and
        // destroying a std::thread that is still joinable ends the whole program.
        finish.join();
        QCOMPARE(error, QString());
        QVERIFY(waited);
        const QList<QVariantList> rows =
            fixture::query(m_file, "SELECT User_code, User_name FROM user");
        // The code 9 shows that our post did not write back the '1' it had read before the other
        // transaction committed.
        QCOMPARE(rows, (QList<QVariantList>{{QStringLiteral("9"), QStringLiteral("Ann")}}));
    }

    // One table read through the folder's connection, written through an alias's: the
    // reader must not keep the writer of this same thread from committing.
    void writeWhileAnotherConnectionReads()
    {
        fixture::query(m_file, "INSERT INTO user (User_password, User_code) VALUES "
                               "('A', '1'), ('B', '2')");
        // Opened by folder path and moved to B, so it has an active position on a connection of
        // its own while the writer works through the alias.
        Table reader;
        openUsers(reader);
        reader.next();
        Database database;
        database.setDatabaseName(QStringLiteral("menumydb"));
        database.params() = {QStringLiteral("path=") + m_dir.path()};
        // No waiting at all: a reader still in the way fails the post at once.
        database.setBusyTimeout(0);
        Table writer;
        fixture::declare(writer, QStringLiteral("menumydb"), users());
        writer.open();
        writer.edit();
        writer.fieldByName(QStringLiteral("User_name")).setValue(QStringLiteral("Ann"));
        QCOMPARE(errorOf([&] { writer.post(); }), QString());
        // The write has not disturbed the reader, which still stands on B.
        QCOMPARE(reader.fieldByName(QStringLiteral("User_password")).asString(),
                 QStringLiteral("B"));
        // Moving back to A has to show the name just written through the other connection, so the
        // reader may not answer from rows it loaded earlier.
        reader.prior();
        QCOMPARE(reader.fieldByName(QStringLiteral("User_name")).asString(), QStringLiteral("Ann"));
    }

    void transactionOverTwoFiles_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::newRow("commit") << true;
        QTest::newRow("rollback") << false;
    }

    // One transaction writes a new row to one file and changes a row in the other; SQL on a
    // separate connection then checks both files before and after the end, for commit and for
    // rollback.
    void transactionOverTwoFiles()
    {
        QFETCH(bool, commit);
        fixture::Folder dir;
        const TableSchema header{QStringLiteral("tbtmph.db"),
                                 {fixture::field(QStringLiteral("emp"), FieldType::Text, 10),
                                  fixture::field(QStringLiteral("total"), FieldType::Float)},
                                 {fixture::primary({QStringLiteral("emp")})}};
        const TableSchema detail{QStringLiteral("tbtmpd.db"),
                                 {fixture::field(QStringLiteral("emp"), FieldType::Text, 10),
                                  fixture::field(QStringLiteral("incr"), FieldType::AutoInc),
                                  fixture::field(QStringLiteral("hours"), FieldType::Float)},
                                 {fixture::primary({QStringLiteral("incr")})}};
        Table::createTable(dir.path(), header);
        Table::createTable(dir.path(), detail);
        const QString headerFile = dir.filePath(QStringLiteral("tbtmph.db"));
        const QString detailFile = dir.filePath(QStringLiteral("tbtmpd.db"));
        fixture::query(headerFile, "INSERT INTO tbtmph VALUES ('E1', 1.0)");

        // The constructor's name and the database name are two different things: the tables below
        // find this connection by "Timerdata", the database name.
        Database database(QStringLiteral("Database1"));
        database.setDatabaseName(QStringLiteral("Timerdata"));
        database.params() = {QStringLiteral("path=") + dir.path()};
        Table table1;
        fixture::declare(table1, QStringLiteral("Timerdata"), header);
        Table table2;
        fixture::declare(table2, QStringLiteral("Timerdata"), detail);
        table1.open();
        table2.open();

        database.startTransaction();
        QVERIFY(database.inTransaction());
        // incr is the key, but it is an AutoInc field and gets no value here; the post goes
        // through without one.
        table2.insert();
        table2.fieldByName(QStringLiteral("emp")).setValue(QStringLiteral("E1"));
        table2.fieldByName(QStringLiteral("hours")).setValue(2.5);
        table2.post();
        table1.edit();
        table1.fieldByName(QStringLiteral("total")).setValue(3.5);
        table1.post();
        // Another connection sees neither write before the end of the transaction.
        QCOMPARE(fixture::scalar(detailFile, "SELECT count(*) FROM tbtmpd").toInt(), 0);
        QCOMPARE(fixture::scalar(headerFile, "SELECT total FROM tbtmph").toDouble(), 1.0);
        if (commit)
            database.commit();
        else
            database.rollback();
        QVERIFY(!database.inTransaction());

        QCOMPARE(fixture::scalar(detailFile, "SELECT count(*) FROM tbtmpd").toInt(),
                 commit ? 1 : 0);
        QCOMPARE(fixture::scalar(headerFile, "SELECT total FROM tbtmph").toDouble(),
                 commit ? 3.5 : 1.0);
        // After a rollback table1 may still hold the 3.5 it posted, so it is read again before the
        // comparison. With rollback the total goes back to 1.0.
        table1.refresh();
        QCOMPARE(table1.fieldByName(QStringLiteral("total")).asFloat(), commit ? 3.5 : 1.0);
        QCOMPARE(table2.recordCount(), commit ? 1 : 0);

        // Outside a transaction a post commits by itself.
        table1.edit();
        table1.fieldByName(QStringLiteral("total")).setValue(9.0);
        table1.post();
        QCOMPARE(fixture::scalar(headerFile, "SELECT total FROM tbtmph").toDouble(), 9.0);
        // The post above has already committed by itself and no transaction is open, so an
        // explicit commit is an error and not a silent success.
        QVERIFY_THROWS_EXCEPTION(EngineError, database.commit());
    }

    // A post the table refuses (a key taken) ends neither the transaction nor what was
    // written in it before: the user mends the row and commits the lot.
    void refusedPostKeepsTheTransaction()
    {
        fixture::query(m_file, "INSERT INTO user (User_password, User_code) VALUES ('A', '1')");
        Database database;
        database.setDatabaseName(QStringLiteral("refuseddb"));
        database.params() = {QStringLiteral("path=") + m_dir.path()};
        Table table;
        fixture::declare(table, QStringLiteral("refuseddb"), users());
        table.open();
        database.startTransaction();
        // When the post throws, the table stays in Insert state with the refused values in it. The
        // steps after the refusal rely on this.
        const auto add = [&table](const char *password) {
            table.insert();
            table.fieldByName(QStringLiteral("User_password"))
                .setValue(QString::fromLatin1(password));
            table.fieldByName(QStringLiteral("User_code")).setValue(QStringLiteral("2"));
            table.post();
        };
        add("B");
        // Key A was in the file before the transaction began. B, posted just before inside the
        // transaction, has to outlive this refusal.
        QVERIFY(errorOf([&] { add("A"); }).startsWith(QStringLiteral("Key violation.")));
        // No new insert: this changes the key of the row just refused, from A to C, and posts that
        // same row.
        table.fieldByName(QStringLiteral("User_password")).setValue(QStringLiteral("C"));
        table.post();
        QVERIFY(database.inTransaction());
        database.commit();
        const QList<QVariantList> rows =
            fixture::query(m_file, "SELECT User_password FROM user ORDER BY User_password");
        QCOMPARE(rows, (QList<QVariantList>{
                           {QStringLiteral("A")}, {QStringLiteral("B")}, {QStringLiteral("C")}}));
    }

    // A long transaction refused now and then: what was posted before and after each refusal
    // is committed, the refused rows are not.
    void refusalsInALongTransaction()
    {
        Database database;
        database.setDatabaseName(QStringLiteral("longdb"));
        database.params() = {QStringLiteral("path=") + m_dir.path()};
        Table table;
        fixture::declare(table, QStringLiteral("longdb"), users());
        table.open();
        database.startTransaction();
        QList<QVariantList> posted;
        for (int attempt = 0; attempt < 100; ++attempt) {
            // Every fifth insert repeats the key posted last.
            const bool repeat = attempt % 5 == 4;
            // Attempt 7 gives "P007". The fixed width makes the text order of the keys the same as
            // the order of posting, so the sorted query at the end can be compared with the list
            // as it stands. The first repeat is attempt 4, when P003 is already in the list, so
            // last() never meets an empty one.
            const QString password =
                repeat ? posted.last().first().toString()
                       : QStringLiteral("P%1").arg(attempt, 3, 10, QLatin1Char('0'));
            table.insert();
            table.fieldByName(QStringLiteral("User_password")).setValue(password);
            table.fieldByName(QStringLiteral("User_code")).setValue(QString::number(attempt));
            if (repeat) {
                QVERIFY(
                    errorOf([&] { table.post(); }).startsWith(QStringLiteral("Key violation.")));
                // Drops the refused row, so the next round starts a new insert instead of posting
                // this one again. The transaction stays open all the same.
                table.cancel();
                QVERIFY(database.inTransaction());
            } else {
                table.post();
                posted.append({password, QString::number(attempt)});
            }
        }
        database.commit();
        // Of 100 attempts the 20 ending in 4 or 9 are refused, which leaves 80 rows. The codes are
        // compared as well, to show that a refused row did not overwrite the one whose key it
        // repeated.
        QCOMPARE(fixture::query(m_file,
                                "SELECT User_password, User_code FROM user ORDER BY User_password"),
                 posted);
    }

    void lockIsReleased_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("post") << "post";
        QTest::newRow("cancel") << "cancel";
        QTest::newRow("close") << "close";
    }

    // Two Table objects in one process exclude each other just as two programs would. Each of the
    // three ways out of an edit has to give the row back.
    void lockIsReleased()
    {
        QFETCH(QString, how);
        fixture::Folder dir;
        Table::createTable(dir.path(), sessions());
        fixture::query(dir.filePath(QStringLiteral("session.DB")),
                       "INSERT INTO session VALUES (1, FALSE), (2, FALSE)");
        Table holder;
        fixture::declare(holder, dir.path(), sessions());
        holder.open();
        // Both tables stand on row 1 after opening, so this takes the very lock that the other
        // table asks for below.
        holder.edit();
        Table other;
        fixture::declare(other, dir.path(), sessions());
        other.open();
        QVERIFY(errorOf([&] {
                    other.edit();
                }).startsWith(QStringLiteral("Record locked by another user.")));
        // A refused edit leaves the table browsing, so it can move on to another row without a
        // cancel.
        QCOMPARE(other.state(), Table::State::Browse);
        other.next();
        other.edit(); // another row is free
        other.cancel();
        // Back to row 1, still held by holder at this point, to try it again once holder has let
        // go.
        other.first();

        if (how == QLatin1String("post"))
            holder.post();
        else if (how == QLatin1String("cancel"))
            holder.cancel();
        else
            holder.close();
        other.edit();
        QCOMPARE(other.state(), Table::State::Edit);
    }

    // A session the server ends between two writes is replaced by the next one, which goes
    // through once: whether the end has reached us before the write is sent or only after.
    void lostSessionIsTakenUpAgain_data()
    {
        QTest::addColumn<bool>("settled");
        QTest::newRow("ended before the write") << true;
        QTest::newRow("ending while it is sent") << false;
    }
    // Ends the table's server session behind its back and then posts a second row. The post has to
    // open a new session and write the row, without an error and without writing it twice.
    void lostSessionIsTakenUpAgain()
    {
        QFETCH(bool, settled);
        if (!fixture::onPostgres())
            QSKIP("a server's session only");
        fixture::postgresDrive();
        const QString pid = QString::number(QCoreApplication::applicationPid());
        const QString name = QStringLiteral("tess_lost_") + pid;
        // Registers a drive whose connection carries an application name with this process's id in
        // it. The name is how the test finds its own sessions on the server and leaves those of
        // other programs alone.
        platform::Registry().write(QStringLiteral("Drives"), QStringLiteral("l:"),
                                   fixture::postgresConnection() +
                                       QStringLiteral("&application_name=") + name);
        const QString folder = QStringLiteral("l:\\lost") + pid;
        QString schema;
        // Fills in the schema that stands for this folder on the server, which is needed to drop
        // it before and after the test.
        platform::driveConnection(folder, &schema);
        const QByteArray drop = "DROP SCHEMA IF EXISTS \"" + schema.toUtf8() + "\" CASCADE";
        fixture::postgresExec(drop);
        Table::createTable(folder, sessions());
        {
            Table table;
            fixture::declare(table, folder, sessions());
            table.open();
            table.insert();
            table.field(0).setValue(1);
            table.post();
            // The tail of two queries below: one ends the sessions, the other counts them. From
            // here to the end of the block the name hides the function sessions().
            const QByteArray sessions = "FROM pg_catalog.pg_stat_activity WHERE "
                                        "application_name = '" +
                                        name.toUtf8() + "'";
            fixture::postgresExec("SELECT pg_catalog.pg_terminate_backend(pid) " + sessions);
            // pg_terminate_backend sends a signal and does not wait for the session to end. The
            // settled case polls until the server lists none any more, so the end comes before the
            // write; the other case writes at once and may meet the session while it is ending.
            if (settled) {
                QTRY_COMPARE(fixture::scalar(folder + QStringLiteral("\\session.DB"),
                                             QStringLiteral("SELECT count(*) ") +
                                                 QString::fromUtf8(sessions))
                                 .toInt(),
                             0);
            }
            table.insert();
            table.field(0).setValue(2);
            QCOMPARE(errorOf([&] { table.post(); }), QString());
            // One row from before the loss and one from after it: 1 would mean a lost write.
            QCOMPARE(fixture::scalar(folder + QStringLiteral("\\session.DB"),
                                     QStringLiteral("SELECT count(*) FROM session"))
                         .toInt(),
                     2);
        }
        fixture::postgresExec(drop);
    }

    // A row written inside a transaction stays locked until the transaction ends: no one
    // reads a value that may still be rolled back, or overwrites it from a stale read.
    void postInsideATransactionKeepsTheLock_data()
    {
        QTest::addColumn<bool>("commit");
        QTest::newRow("commit") << true;
        QTest::newRow("rollback") << false;
    }
    // Uses two connections, the alias for the writer and the folder path for the other table, so
    // the lock is tested between users who do not share the transaction.
    void postInsideATransactionKeepsTheLock()
    {
        QFETCH(bool, commit);
        fixture::Folder dir;
        Table::createTable(dir.path(), sessions());
        fixture::query(dir.filePath(QStringLiteral("session.DB")),
                       "INSERT INTO session VALUES (1, FALSE)");
        Database database(QStringLiteral("Database1"));
        database.setDatabaseName(QStringLiteral("keeplock"));
        database.params() = {QStringLiteral("path=") + dir.path()};
        database.open();
        Table writer;
        fixture::declare(writer, QStringLiteral("keeplock"), sessions());
        writer.open();
        Table other;
        fixture::declare(other, dir.path(), sessions());
        other.open();

        database.startTransaction();
        writer.edit();
        writer.fieldByName(QStringLiteral("Session_lock")).setValue(true);
        // Outside a transaction this post would release the row. Here the refusal that follows
        // shows that it is still held.
        writer.post();
        QVERIFY(errorOf([&] {
                    other.edit();
                }).startsWith(QStringLiteral("Record locked by another user.")));
        if (commit)
            database.commit();
        else
            database.rollback();
        // The other table loaded the row while it read FALSE. After a commit it has to show true,
        // so edit must read the row again once it has the lock and not go on with the old copy.
        other.edit();
        QCOMPARE(other.fieldByName(QStringLiteral("Session_lock")).asBoolean(), commit);
        other.cancel();
    }

    // The session row of a running instance: held by another process until it dies.
    // A data folder that cannot be written is no row held by another user: the edit that
    // needs a lock file says which folder, and says it as a fault of access.
    void readOnlyFolderIsNotALockedRow()
    {
        QTemporaryDir dir; // a folder's permissions: SQLite's files on either run
        Table::createTable(dir.path(), sessions());
        fixture::query(dir.filePath(QStringLiteral("session.DB")),
                       "INSERT INTO session (Session_id) VALUES (1)");
        unprivileged::readOnly(dir.path());
        // The attempts run in a child process, and what they report comes back as one string with
        // '|' between the two messages, to be split and checked by the parent.
        const QString result = unprivileged::inChild([&] {
            Table table;
            fixture::declare(table, dir.path(), sessions());
            table.open();
            // AccessError is caught ahead of the general EngineError, so a fault of access returns
            // its bare message. Any other engine error gets a prefix, and a success returns a text
            // of its own; both then fail the startsWith check below.
            const auto attempt = [](const std::function<void()> &action) {
                try {
                    action();
                } catch (const platform::AccessError &e) {
                    return e.message();
                } catch (const EngineError &e) {
                    return QStringLiteral("other error: ") + e.message();
                }
                return QStringLiteral("no error");
            };
            const QString edit = attempt([&] { table.edit(); });
            // The insert takes another path than the edit: no existing row has to be locked, yet
            // it must end in the same message about the folder.
            const QString insert = attempt([&] {
                table.insert();
                table.fieldByName(QStringLiteral("Session_id")).setValue(2);
                table.post();
            });
            return edit + u'|' + insert;
        });
        // Done before the checks, because a failed one returns at once and the temporary folder
        // could then not be emptied: removing files needs write access to their directory.
        unprivileged::writable(dir.path());
        const QStringList errors = result.split(u'|');
        QCOMPARE(errors.size(), 2);
        for (const QString &error : errors) {
            QVERIFY2(error.startsWith(QStringLiteral("The data folder ") + dir.path() +
                                      QStringLiteral(" cannot be written")),
                     qPrintable(error));
            // The table's path closes the message, so both the folder and the file being worked on
            // are named.
            QVERIFY2(error.endsWith(QStringLiteral("\nTable: ") + dir.path() +
                                    QStringLiteral("/session.DB")),
                     qPrintable(error));
        }
    }

    // Another workstation committing back to back: a writer waiting for the file gets its
    // turn after the transaction in progress instead of polling for a free moment that
    // hardly ever comes, until its wait runs out.
    void waitingWriterGetsItsTurn()
    {
        fixture::Folder dir;
        Table::createTable(dir.path(), sessions());
        QProcess hog;
        hog.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--commit-back-to-back"), dir.path(), QStringLiteral("50")});
        QVERIFY(hog.waitForStarted());
        // The line arrives when the other process has posted inside its first transaction, so our
        // first attempt already finds the folder taken.
        QVERIFY(hog.waitForReadyRead(10000));
        QCOMPARE(hog.readLine().trimmed(), QByteArray("writing"));

        Database database;
        database.setDatabaseName(QStringLiteral("turndb"));
        database.params() = {QStringLiteral("path=") + dir.path()};
        // Ten transactions of the other: plenty for a turn, hopeless for a free moment.
        database.setBusyTimeout(500);
        Table table;
        fixture::declare(table, QStringLiteral("turndb"), sessions());
        table.open();
        QStringList errors;
        for (int entry = 1; entry <= 3; ++entry) {
            // Errors are collected here and compared after the other process has been stopped. An
            // attempt that succeeds adds a null string.
            errors.append(errorOf([&] {
                database.startTransaction();
                table.insert();
                table.fieldByName(QStringLiteral("Session_id")).setValue(entry);
                table.post();
                database.commit();
            }));
            // A failure between start and commit leaves the transaction open. It is rolled back so
            // that the next round can start one of its own and a single failure does not drag the
            // rest along.
            if (database.inTransaction())
                database.rollback();
        }
        hog.kill();
        QVERIFY(hog.waitForFinished());
        // Three null strings, one for each entry: none of the three ran out of its 500 ms.
        QCOMPARE(errors, QStringList(3));
        // The other process uses keys from 1000 up, so this counts just our own three rows.
        QCOMPARE(fixture::scalar(dir.filePath(QStringLiteral("session.DB")),
                                 "SELECT count(*) FROM session WHERE Session_id <= 3")
                     .toInt(),
                 3);
    }

    // A read of ours is still open when we wait for a row, or for the folder's turn, that
    // another workstation holds until it commits, and its commit has to wait for our read:
    // the wait lets go of the read first, so the other commits and we go on with its row.
    void waitLetsTheHolderCommit_data()
    {
        QTest::addColumn<bool>("transaction");
        QTest::newRow("edit waits for the row") << false;
        QTest::newRow("transaction waits for its turn") << true;
    }
    // The other process has row 1 written but not committed, and keeps it for 300 ms. Our open
    // read could hold up its commit while we wait for it, and then neither would get on; the test
    // passes when both finish.
    void waitLetsTheHolderCommit()
    {
        QFETCH(bool, transaction);
        fixture::Folder dir;
        Table::createTable(dir.path(), sessions());
        fixture::query(dir.filePath(QStringLiteral("session.DB")),
                       "INSERT INTO session VALUES (1, FALSE), (2, FALSE)");
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--post-and-commit"), dir.path(), QStringLiteral("1"),
                      QStringLiteral("300")});
        QVERIFY(holder.waitForStarted());
        QVERIFY(holder.waitForReadyRead(10000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("posted"));

        Database database;
        database.setDatabaseName(QStringLiteral("waitdb"));
        database.params() = {QStringLiteral("path=") + dir.path()};
        Table table;
        fixture::declare(table, QStringLiteral("waitdb"), sessions());
        table.open();
        // Ten times the 300 ms the other process holds on, so running into this limit means that
        // the two were blocking each other and not that time was short.
        table.setLockWait(3000);
        Field &lock = table.fieldByName(QStringLiteral("Session_lock"));
        QString error;
        bool seen = false;
        // In the first case the cursor rests on row 2, and starting the transaction is what has to
        // wait; the lookup of row 1 inside it must then find the committed value. In the second
        // the cursor is on row 1 and edit does the waiting.
        if (transaction) {
            QVERIFY(table.findKey({2}));
            error = errorOf([&] {
                database.startTransaction();
                seen = table.findKey({1}) && lock.asBoolean();
                database.rollback();
            });
        } else {
            QVERIFY(table.findKey({1}));
            error = errorOf([&] {
                table.edit();
                // The row was loaded before the other process committed, so a true here means that
                // edit read it again after the wait.
                seen = lock.asBoolean();
                table.cancel();
            });
        }
        QVERIFY(holder.waitForFinished(10000));
        QCOMPARE(error, QString());
        // Its first line was read earlier, so this is all that remains. An engine error in its
        // commit would stand here in place of the word.
        QCOMPARE(holder.readAll().trimmed(), QByteArray("committed"));
        QVERIFY(seen);
    }

    // A queue of writers after one row, each keeping it a moment: every one gets it in its
    // turn, however long the queue, as long as no holder keeps it for the whole wait. The
    // one who just let go comes back behind those who were already waiting.
    void queueOfWritersTakesTurns()
    {
        fixture::Folder dir;
        Table::createTable(dir.path(), sessions());
        fixture::query(dir.filePath(QStringLiteral("session.DB")),
                       "INSERT INTO session VALUES (1, FALSE)");
        // Six writers with 12 rounds each make 72 turns of 20 ms, about 1.4 seconds of holding in
        // all. That is far beyond the 200 ms each may wait, so the test passes only if the turns
        // are shared out.
        constexpr int Writers = 6;
        constexpr int Rounds = 12;
        std::vector<std::unique_ptr<QProcess>> writers;
        for (int i = 0; i < Writers; ++i) {
            auto writer = std::make_unique<QProcess>();
            // Each keeps the row 20 ms and waits 200 ms: five ahead of it take 100 ms.
            writer->start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--take-turns"), dir.path(), QString::number(Rounds),
                           QStringLiteral("20"), QStringLiteral("200")});
            QVERIFY(writer->waitForStarted());
            QVERIFY(writer->waitForReadyRead(10000));
            QCOMPARE(writer->readLine().trimmed(), QByteArray("ready"));
            writers.push_back(std::move(writer));
        }
        // Let go together once all are ready, so that they compete from the first round on.
        for (auto &writer : writers) {
            writer->write("go\n");
            QVERIFY(writer->waitForBytesWritten(5000));
        }
        QList<QByteArray> results;
        for (auto &writer : writers) {
            QVERIFY(writer->waitForFinished(60000));
            results.append(writer->readAll().trimmed());
        }
        // A single refusal in any process fails the comparison, and so does a writer that ended
        // early without its last line.
        QCOMPARE(results, QList<QByteArray>(Writers, QByteArray("refused 0")));
    }

    // What the engine keeps beside the table files (the commit file, the write queue, the
    // record locks, a new table file) gets the access the folder gives its files, as the
    // set-up program made them, not what the umask of the program at hand lets through.
    void filesBesideTheTablesTakeTheFolderAccess_data()
    {
        // The file mode is the folder's mode without the execute and set-group-id bits: 0755 gives
        // 0644, and 02770 gives 0660.
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("fileMode");
        QTest::newRow("one user") << 0700 << 0600;
        QTest::newRow("group") << 02770 << 0660;
        QTest::newRow("everyone reads") << 0755 << 0644;
    }
    void filesBesideTheTablesTakeTheFolderAccess()
    {
        if (fixture::onPostgres())
            QSKIP("files of a folder on disk only");
        QFETCH(int, folderMode);
        QFETCH(int, fileMode);
        QTemporaryDir top;
        const QString folder = top.filePath(QStringLiteral("data"));
        QVERIFY(QDir().mkdir(folder));
        // Set by chmod because mkdir applies the umask to the mode and chmod does not.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);
        // This umask takes write access from the group: 0660 would come out as 0640. The group row
        // can therefore pass only if the engine sets the mode itself after creating a file.
        const mode_t oldMask = ::umask(022);
        {
            Table::createTable(folder, sessions());
            Database database;
            database.setDatabaseName(QStringLiteral("modedb"));
            database.params() = {QStringLiteral("path=") + folder};
            Table table;
            fixture::declare(table, QStringLiteral("modedb"), sessions());
            table.open();
            // Each step brings in its share of the files: the transaction needs the commit file
            // and the write queue, and the edit further down needs the record lock.
            database.startTransaction();
            table.insert();
            table.fieldByName(QStringLiteral("Session_id")).setValue(1);
            table.post();
            database.commit();
            table.edit();
            table.cancel();
        }
        ::umask(oldMask);
        // The old umask is back in force by now, before any comparison that could return early and
        // leave the whole process with the changed one.
        QStringList modes;
        for (const QFileInfo &file :
             QDir(folder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name)) {
            struct stat st = {};
            ::stat(QFile::encodeName(file.filePath()).constData(), &st);
            // Yields entries such as "session.DB 660". The mask keeps the set-id and sticky bits
            // too, so one of those carried over from the folder to a file would show.
            modes.append(file.fileName() + u' ' + QString::number(st.st_mode & 07777, 8));
        }
        const QString mode = QString::number(fileMode, 8);
        // The whole list is compared, so a further file left in the folder fails the test just as
        // a wrong mode does. Hidden files are listed on purpose, as two of the four names begin
        // with a dot.
        QCOMPARE(modes, QStringList({QStringLiteral(".tessellan.db ") + mode,
                                     QStringLiteral(".tessellan.queue ") + mode,
                                     QStringLiteral("session.DB ") + mode,
                                     QStringLiteral("session.DB.lck ") + mode}));
    }

    // A commit over two table files killed at any of its writes: the next opening of the
    // folder finds both files as they were before it or both as after it, and the list of
    // journals SQLite writes for such a commit does not stay behind once it has done its work.
    void killedCommitLeavesNoJournal()
    {
        if (fixture::onPostgres())
            QSKIP("files of a folder on disk only");
        TableSchema other = sessions();
        other.fileName = QStringLiteral("other.DB");
        // Runs the two-file commit in a child with a preloaded library that steps in at its writes
        // and is steered by environment variables. Returns true only for a normal exit with code
        // 0, so a kill and a reported failure both count as false.
        const auto runChild = [](const QString &folder, const QStringList &environment) {
            QProcess child;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(CRASH_AT_WRITE));
            // Splits NAME=value at the first '='; section from 1 onward keeps any later '=' as
            // part of the value.
            for (const QString &entry : environment)
                env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
            child.setProcessEnvironment(env);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--commit-two-files"), folder});
            child.waitForFinished(30000);
            return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
        };
        const auto freshFolder = [&](QTemporaryDir &dir) {
            Table::createTable(dir.path(), sessions());
            Table::createTable(dir.path(), other);
        };
        // A first run without a crash counts the writes of a complete commit. That number sets how
        // many crash points the loop below goes through.
        int writes = 0;
        {
            QTemporaryDir dir;
            freshFolder(dir);
            QVERIFY(runChild(dir.path(), {QStringLiteral("TESS_WRITE_COUNT_FILE=") +
                                          dir.filePath(QStringLiteral("count"))}));
            QFile count(dir.filePath(QStringLiteral("count")));
            QVERIFY(count.open(QIODevice::ReadOnly));
            writes = count.readAll().trimmed().toInt();
        }
        // Guards the loop: had the library not been loaded, the count would be 0 and the loop
        // would pass without testing anything.
        QVERIFY(writes > 5);
        int superJournalsLeft = 0;
        // One fresh folder for each crash point, from the first write to the last, so no run
        // inherits the remains of another. The child has to fail every time, otherwise the crash
        // did not take place.
        for (int crashAt = 1; crashAt <= writes; ++crashAt) {
            QTemporaryDir dir;
            freshFolder(dir);
            QVERIFY(!runChild(dir.path(), {QStringLiteral("TESS_CRASH_AT_WRITE=%1").arg(crashAt)}));
            const QStringList superJournals = QStringList{QStringLiteral(".tessellan.db-mj*")};
            // Counted before the folder is opened again, because opening it is what should clear
            // these lists away.
            superJournalsLeft +=
                int(QDir(dir.path()).entryList(superJournals, QDir::Files | QDir::Hidden).size());
            {
                Database database;
                database.setDatabaseName(QStringLiteral("afterdb"));
                database.params() = {QStringLiteral("path=") + dir.path()};
                database.open();
                Table first;
                fixture::declare(first, QStringLiteral("afterdb"), sessions());
                Table second;
                fixture::declare(second, QStringLiteral("afterdb"), other);
                first.open();
                second.open();
                // Equal counts mean 0 and 0 or 1 and 1. Which of the two depends on where the kill
                // fell, so the test does not ask for either one.
                QCOMPARE(first.recordCount(), second.recordCount());
            }
            QCOMPARE(QDir(dir.path()).entryList(superJournals, QDir::Files | QDir::Hidden),
                     QStringList());
        }
        // Some kill fell between the writing of the commit's list and its end.
        QVERIFY(superJournalsLeft > 0);
    }

    // The folder's commit file damaged: the message names it, not the first table file that
    // happens to be opened through it, and says what to do.
    void damagedCommitFileIsNamed()
    {
        if (fixture::onPostgres())
            QSKIP("files of a folder on disk only");
        QTemporaryDir dir;
        Table::createTable(dir.path(), sessions());
        QFile commitFile(dir.filePath(QStringLiteral(".tessellan.db")));
        // Opening for writing truncates the file, and 4096 times 'x' is not a database header
        // SQLite would accept.
        QVERIFY(commitFile.open(QIODevice::WriteOnly));
        commitFile.write(QByteArray(4096, 'x'));
        commitFile.close();
        // Both the database and the table are opened inside the action, so the test does not
        // depend on which of the two steps first touches the commit file.
        const QString error = errorOf([&] {
            Database database;
            database.setDatabaseName(QStringLiteral("damageddb"));
            database.params() = {QStringLiteral("path=") + dir.path()};
            database.open();
            Table table;
            fixture::declare(table, QStringLiteral("damageddb"), sessions());
            table.open();
        });
        // The full text is compared, so the message must carry the path of the commit file and not
        // a word about session.DB.
        QCOMPARE(error, QStringLiteral("The commit file %1 of the folder is damaged. It holds no "
                                       "data: delete it, and it is made again.")
                            .arg(dir.filePath(QStringLiteral(".tessellan.db"))));
    }

    // Follows a lock across processes: refused at once with the holder's name, refused after a
    // wait, and granted when the holder has been killed.
    void lockHeldByAnotherProcess()
    {
        fixture::Folder dir;
        Table::createTable(dir.path(), sessions());
        fixture::query(dir.filePath(QStringLiteral("session.DB")),
                       "INSERT INTO session VALUES (1, FALSE), (2, FALSE), (3, FALSE)");

        QProcess child;
        // The child takes row 2, the middle one of three, which leaves a free row on either side.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--hold-lock"), dir.path(), QStringLiteral("2")});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForReadyRead(10000));
        QCOMPARE(child.readLine().trimmed(), QByteArray("held"));

        Table table(QStringLiteral("Session_table"));
        fixture::declare(table, dir.path(), sessions());
        table.open();
        Field &id = table.fieldByName(QStringLiteral("Session_id"));
        // The login's walk: the first row that can be put in edit state.
        table.next();
        QCOMPARE(id.asInteger(), 2);
        // The row by its key, and who keeps it: this machine's login, as the child runs here.
        const QString login = QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
        QCOMPARE(errorOf([&] { table.edit(); }),
                 QStringLiteral("Record locked by another user.\nRecord: Session_id 2\n"
                                "Held by: %1 on %2\nTable: %3")
                     .arg(login, QSysInfo::machineHostName(),
                          dir.filePath(QStringLiteral("session.DB"))));
        // The refused edit left the table browsing, so the walk simply goes on to row 3, which
        // nobody holds.
        table.next();
        table.edit();
        QCOMPARE(id.asInteger(), 3);
        table.cancel();

        table.findKey({2});
        table.setLockWait(300);
        QElapsedTimer waited;
        waited.start();
        QVERIFY(!errorOf([&] { table.edit(); }).isEmpty());
        // The edit has to use up its wait before it gives up. Ten milliseconds less than the 300
        // are allowed for the coarseness of the timers.
        QVERIFY(waited.elapsed() >= 290);

        child.kill(); // SIGKILL: the holder gets no chance to clean up
        QVERIFY(child.waitForFinished());
        // The kernel drops a file lock as the process dies; a server ends the dead one's
        // session a moment later, so the lock is waited for briefly.
        table.setLockWait(fixture::onPostgres() ? 3000 : 0);
        // The same row that was refused twice is now granted, with no step to clear away the dead
        // process's lock.
        QCOMPARE(errorOf([&] { table.edit(); }), QString());
        QCOMPARE(table.state(), Table::State::Edit);
        QCOMPARE(id.asInteger(), 2);
    }
};

// The helper flags are tested before Qt Test sees the arguments, since it would reject them as
// unknown. Each needs its exact number of arguments, so an ordinary test run with Qt Test's own
// options falls through to the suite. The application object comes first because the tests ask it
// for the path of this executable to start the helpers.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--hold-lock") == 0)
        return holdLock(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    if (argc == 5 && qstrcmp(argv[1], "--post-and-commit") == 0)
        return postAndCommit(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(),
                             QByteArray(argv[4]).toInt());
    if (argc == 4 && qstrcmp(argv[1], "--commit-back-to-back") == 0)
        return commitBackToBack(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    if (argc == 6 && qstrcmp(argv[1], "--take-turns") == 0)
        return takeTurns(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(),
                         QByteArray(argv[4]).toInt(), QByteArray(argv[5]).toInt());
    if (argc == 3 && qstrcmp(argv[1], "--commit-two-files") == 0)
        return commitTwoFiles(QString::fromLocal8Bit(argv[2]));
    TestTableEdit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tableedit.moc"
