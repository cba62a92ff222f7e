// Running an option without a desktop: the host's hooks, the messages of a failed load.
#include "Fixtures.h"
#include "TestMain.h"

#include "launcher/OptionRunner.h"
#include "platform/Localisation.h"
#include "platform/ModuleString.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Each test launches through RunOption and looks at what can be seen from outside: the messages
// caught by m_ui, the hooks recorded in m_events and the context left in m_link. The folder is
// shared by all tests, so a file that one of them writes is still there for the next.
class TestOptionRunner : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder; // an empty program folder: no module is installed
    // Lives as long as the test object and is not made anew by init(), which is why cleanup() has
    // to clear its CallContext.
    TLinkSection m_link{};
    // Replaced before each row, so no row starts with the loader of the one before. runner()
    // dereferences it and so depends on init() having run.
    std::unique_ptr<platform::LibraryLoader> m_loader;
    std::unique_ptr<ScriptedUi> m_ui;
    QStringList m_events;

    // Builds a runner whose hooks write to m_events instead of touching a desktop. The hooks
    // capture this, so a runner must not outlive the test object.
    launcher::OptionRunner runner()
    {
        launcher::OptionHost host;
        // gl08 and ap07 are the only rights granted, which is what makes "gl08S" a permitted
        // shortcut and "gl03S" a refused one in the tests below.
        host.permittedCodes = [] { return QStringList{"gl08", "ap07"}; };
        host.noAccessText = [] { return QStringLiteral("no access"); };
        host.beforeLoad = [this] { m_events << "save"; };
        host.catchUp = [this](const QString &code) { m_events << "catch up " + code; };
        host.parametersChanged = [this] { m_events << "parameters"; };
        return launcher::OptionRunner(m_link, *m_loader, std::move(host));
    }
    // Gives the full path expected in a message, with the separators of the platform, since the
    // texts are compared exactly.
    QString looked(const char *file) const
    {
        return QDir::toNativeSeparators(QDir(m_folder.path()).filePath(QString::fromLatin1(file)));
    }

private slots:
    void init()
    {
        m_loader = std::make_unique<platform::LibraryLoader>(m_folder.path());
        m_ui = std::make_unique<ScriptedUi>();
        m_events.clear();
        // The localisation is one object for the whole process. Resetting it here and in cleanup()
        // keeps a row's language from reaching the next row.
        platform::Localisation::instance().reset();
    }
    // Qt Test runs this after a failed row too, so a context left behind by one failure does not
    // spoil the rows that follow.
    void cleanup()
    {
        platform::clearModuleString(m_link.CallContext);
        platform::Localisation::instance().reset();
        m_ui.reset();
    }

    void missingModuleIsExplained_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("second"); // %1: where the program looked
        QTest::addColumn<QString>("file");
        QTest::newRow("English") << "gl08" << int(platform::Localisation::English)
                                 << "The option Trial balance (gl08) cannot run: its module is "
                                    "not installed. Tessellan looked for %1."
                                 << "gl08.dll";
        // The literal is split after "\xa9" because a hex escape takes in every hex digit that
        // follows: joined to the next piece, the "e" of "lancée" would become part of the escape.
        QTest::newRow("French") << "gl08" << int(platform::Localisation::French)
                                << QString::fromUtf8(
                                       "L'option Balance de v\xc3\xa9rification (gl08) ne peut pas "
                                       "\xc3\xaatre lanc\xc3\xa9"
                                       "e : son module n'est pas install\xc3\xa9. Tessellan l'a "
                                       "cherch\xc3\xa9 ici : %1.")
                                << "gl08.dll";
        // The library the report options share, and the context it was given, cleared.
        QTest::newRow("shared library") << "ap07" << int(platform::Localisation::English)
                                        << "The option Print reports (ap07) cannot run: its "
                                           "module is not installed. Tessellan looked for %1."
                                        << "gl19.dll";
        // There is no caption to quote for an unknown code, so the message names the code alone.
        QTest::newRow("not in the catalogue")
            << "zz01" << int(platform::Localisation::English)
            << "The option zz01 cannot run: its module is not installed. Tessellan looked for %1."
            << "zz01.dll";
    }
    void missingModuleIsExplained()
    {
        QFETCH(QString, code);
        QFETCH(int, language);
        QFETCH(QString, second);
        QFETCH(QString, file);
        // The language must be set before the launch, because the message is composed while
        // RunOption runs.
        QVERIFY(platform::Localisation::instance().setCurrent(language));
        runner().RunOption(code);
        QCOMPARE(m_ui->messages.size(), 1);
        const QStringList lines = m_ui->messages[0].split(u'\n');
        // One message of exactly two lines: the short error with its number, then the explanation
        // with the path filled in for %1.
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], QStringLiteral("error loading option %1  2").arg(code));
        QCOMPARE(lines[1], second.arg(looked(file.toLatin1().constData())));
        // The failed launch still ends as a finished one: no context left behind.
        QCOMPARE(m_link.CallContext, nullptr);
    }

    void otherLoadFailuresKeepOneLine()
    {
        // A library that is there but is no library of this machine.
        QFile broken(QDir(m_folder.path()).filePath("gl03.dll"));
        // The file exists, so the search succeeds and it is the loading that fails. The "not
        // installed" explanation would be wrong here, and the message must stay on one line.
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not an ELF file");
        broken.close();
        runner().RunOption("gl03");
        QCOMPARE(m_ui->messages.size(), 1);
        QVERIFY2(!m_ui->messages[0].contains(u'\n'), qPrintable(m_ui->messages[0]));
        // The number after the two spaces is left unchecked. gl03 is not among the permitted
        // codes, yet its load is attempted: a plain code is not held back here as the shortcut
        // "gl03S" is.
        QVERIFY(m_ui->messages[0].startsWith("error loading option gl03  "));
    }

    // The events are compared as a whole list, so a "catch up" or "parameters" entry after a
    // failed load would fail the row as surely as a missing "save".
    void desktopIsSavedOnlyBeforeALoad_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("menu option") << "gl08" << QStringList{"save"};
        QTest::newRow("permitted shortcut") << "gl08S" << QStringList{"save"};
        QTest::newRow("refused shortcut") << "gl03S" << QStringList();
        // A code with path parts must be turned away before the beforeLoad hook, so nothing is
        // saved.
        QTest::newRow("invalid code") << "../gl03" << QStringList();
        QTest::newRow("not installed") << "zz01" << QStringList{"save"};
    }
    void desktopIsSavedOnlyBeforeALoad()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, events);
        runner().RunOption(code);
        QCOMPARE(m_events, events);
        // No row ends in silence: a refusal and a failed load each show exactly one message.
        QCOMPARE(m_ui->messages.size(), 1);
    }

    // A library is loaded from where it was found last only while that is still where a
    // search would find it.
    void libraryIsLookedForAgainWhenItMoved_data()
    {
        QTest::addColumn<QString>("first");  // the library's file at the first launch
        QTest::addColumn<QString>("moved");  // its new name, empty: removed
        QTest::addColumn<QString>("beside"); // a file that is no library, put beside it
        QTest::addColumn<QString>("message");
        QTest::newRow("removed") << "gl03.dll"
                                 << ""
                                 << ""
                                 << "error loading option gl03  2";
        // The second launch must succeed although the name now differs in case, so the search has
        // to ignore case when no exact name is there.
        QTest::newRow("spelled otherwise") << "gl03.dll"
                                           << "GL03.DLL"
                                           << ""
                                           << "";
        // The first launch finds "Gl03.dll" by ignoring case. Then "gl03.dll" appears, and the
        // exact name must win even though the old file still works: the error proves that the new
        // file was tried. This needs a file system that tells case apart.
        QTest::newRow("the exact spelling added") << "Gl03.dll"
                                                  << "Gl03.dll"
                                                  << "gl03.dll"
                                                  << "error loading option gl03  8";
    }
    void libraryIsLookedForAgainWhenItMoved()
    {
        QFETCH(QString, first);
        QFETCH(QString, moved);
        QFETCH(QString, beside);
        QFETCH(QString, message);
        // The environment belongs to the process and outlasts a row, so both variables are put in
        // a known state before the first launch.
        qunsetenv("TESS_TESTMODULE_LOG");
        qputenv("TESS_TESTMODULE_RESULT", "1");
        const QDir folder(m_folder.path());
        // Clears what earlier tests and rows left, such as the broken gl03.dll of
        // otherLoadFailuresKeepOneLine(), which would otherwise be found or block the copy.
        for (const QString &file : folder.entryList(QDir::Files))
            QFile::remove(folder.filePath(file));
        QVERIFY(QFile::copy(QDir(testDoubleFolder()).filePath("gl03.dll"), folder.filePath(first)));
        // One runner serves both launches; a new one for the second would not show whether a
        // remembered location is checked again.
        launcher::OptionRunner r = runner();
        r.RunOption("gl03");
        QCOMPARE(m_ui->messages, QStringList());
        // An empty name removes the library, a different one renames it, and the same name leaves
        // it in place.
        if (moved.isEmpty())
            QVERIFY(QFile::remove(folder.filePath(first)));
        else if (moved != first)
            QVERIFY(QFile::rename(folder.filePath(first), folder.filePath(moved)));
        if (!beside.isEmpty()) {
            // The file object ends with this block, which closes the file and writes its content
            // out before the second launch.
            QFile broken(folder.filePath(beside));
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("not an ELF file");
        }
        r.RunOption("gl03");
        // Only the first line is compared, which leaves the explanation out; no message at all
        // counts as the empty text of the row that succeeds.
        QCOMPARE(m_ui->messages.isEmpty() ? QString() : m_ui->messages[0].section(u'\n', 0, 0),
                 message);
    }
};

TESS_TEST_MAIN(TestOptionRunner)
#include "tst_optionrunner.moc"
