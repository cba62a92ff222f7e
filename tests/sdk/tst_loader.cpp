/*
 * Tries platform::LibraryLoader on real shared libraries: where it searches for a name, which file
 * wins, which errno value it leaves after a failure, and how it finds exports and unloads. Several
 * tests build a temporary program folder, load from it and compare the path of the file that was
 * really mapped. Libraries are unloaded again at the end of a test, because one left in the
 * process could answer for a later load. Two tests depend on the LD_LIBRARY_PATH the process was
 * started with and are skipped without it.
 */
#include "TestMain.h"
#include "platform/LibraryLoader.h"
#include "sdk/tessellan_sdk.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>

namespace {

QString binFolder()
{
    return QCoreApplication::applicationDirPath();
}

// Resolves links and dots, so that two spellings of one file compare equal. A path that does not
// exist gives an empty string.
QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// Still mapped into the process?
bool isLoaded(const QString &path)
{
    // RTLD_NOLOAD gives a handle only when the library is already in the process and never maps
    // it. A handle gained this way still counts as a reference, so it is closed again below;
    // otherwise asking would itself keep the library loaded.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

// An ELF header of the other class than this build's, otherwise plausible.
QByteArray foreignElfHeader()
{
    // 64 bytes is the size of the 64-bit ELF header, the longer of the two. Fields not set below
    // stay zero.
    QByteArray header(64, '\0');
    std::memcpy(header.data(), ELFMAG, SELFMAG);
    // With 8-byte pointers the header claims to be 32-bit, with 4-byte ones 64-bit, so it is
    // foreign to either build.
    header[EI_CLASS] = sizeof(void *) == 8 ? ELFCLASS32 : ELFCLASS64;
    header[EI_DATA] = ELFDATA2LSB;
    header[EI_VERSION] = EV_CURRENT;
    // The type field follows the 16 identification bytes and takes two bytes. In little-endian
    // order the value goes into the first, and byte 17 stays zero.
    header[16] = ET_DYN;
    return header;
}

// What a row of loadFailures puts into the program folder. The table holds it as an int.
enum Entry { Nothing, File, Folder };

} // namespace

class TestLoader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void programFolderMatchesAnyCase_data();
    void programFolderMatchesAnyCase();
    void defaultProgramFolderIsTheProgramsOwn();
    void systemOrderAfterProgramFolder();
    void neverFromTheCurrentFolder_data();
    void neverFromTheCurrentFolder();
    void loadFailures_data();
    void loadFailures();
    void successClearsTheError();
    void exportLookup();
    void unloadRemovesTheLibrary();
};

// Runs before the other tests. The count of 0 also shows that no string is alive at the start.
void TestLoader::initTestCase()
{
    // As in the desktop, the string runtime is loaded before any module, so module
    // copies outside bin/ find it by its soname.
    QCOMPARE(tess_str_live_count(), 0L);
}

void TestLoader::programFolderMatchesAnyCase_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("requested");
    QTest::addColumn<QString>("expected");

    QTest::newRow("same case") << QStringList{"sdkprobe.dll"} << "sdkprobe.dll"
                               << "sdkprobe.dll";
    QTest::newRow("installed in capitals") << QStringList{"SDKPROBE.DLL"} << "sdkprobe.dll"
                                           << "SDKPROBE.DLL";
    QTest::newRow("asked in capitals") << QStringList{"sdkprobe.dll"} << "SdkProbe.Dll"
                                       << "sdkprobe.dll";
    // All three names match when case is ignored. The wanted one is neither first nor last, in the
    // list or in sorted order, so a loader that took the first or the last match would fail.
    QTest::newRow("exact spelling wins")
        << QStringList{"SDKPROBE.DLL", "sdkprobe.DLL", "sdkprobe.dll"} << "sdkprobe.DLL"
        << "sdkprobe.DLL";
}

void TestLoader::programFolderMatchesAnyCase()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, requested);
    QFETCH(QString, expected);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Needs a file system that keeps case apart: QFile::copy does not overwrite, so the row with
    // three spellings would otherwise fail here.
    for (const QString &name : installed)
        QVERIFY(QFile::copy(binFolder() + "/sdkprobe.dll", folder.filePath(name)));

    platform::LibraryLoader loader(folder.path());
    platform::LibraryHandle library = loader.load(requested);
    QVERIFY2(library, qPrintable(loader.lastErrorText()));
    // The path comes from the handle, so this compares the file actually loaded and not the name
    // asked for.
    QCOMPARE(canonical(platform::LibraryLoader::filePath(library)),
             canonical(folder.filePath(expected)));
    QVERIFY(loader.unload(library));
}

void TestLoader::defaultProgramFolderIsTheProgramsOwn()
{
    platform::LibraryLoader loader;
    QCOMPARE(loader.programFolder(), binFolder());
    // The system loader would not match a name in other case.
    platform::LibraryHandle library = loader.load(QStringLiteral("SDKPROBE.DLL"));
    QVERIFY2(library, qPrintable(loader.lastErrorText()));
    QCOMPARE(canonical(platform::LibraryLoader::filePath(library)),
             canonical(binFolder() + "/sdkprobe.dll"));
    QVERIFY(loader.unload(library));

    // The folder need not exist, since nothing is loaded from it. An empty path afterwards brings
    // back the default.
    loader.setProgramFolder(QStringLiteral("/elsewhere"));
    QCOMPARE(loader.programFolder(), QStringLiteral("/elsewhere"));
    loader.setProgramFolder(QString());
    QCOMPARE(loader.programFolder(), binFolder());
}

void TestLoader::systemOrderAfterProgramFolder()
{
    const QString systemFolder = QStringLiteral(TESS_PROBE_SYSTEM_DIR);
    // The system loader reads this variable when the process starts, so setting it here would come
    // too late and the test can only be skipped.
    if (!qEnvironmentVariable("LD_LIBRARY_PATH").split(u':').contains(systemFolder))
        QSKIP("needs LD_LIBRARY_PATH as CTest sets it");

    QTemporaryDir emptyFolder;
    QVERIFY(emptyFolder.isValid());
    platform::LibraryLoader loader(emptyFolder.path());
    platform::LibraryHandle library = loader.load(QStringLiteral("sdksystem.dll"));
    QVERIFY2(library, qPrintable(loader.lastErrorText()));
    QCOMPARE(canonical(platform::LibraryLoader::filePath(library)),
             canonical(systemFolder + "/sdksystem.dll"));
    // Unloaded before the second search, so that the system's library, still in the process,
    // cannot answer for the copy.
    QVERIFY(loader.unload(library));

    // A copy in the program folder comes before the system's.
    QVERIFY(QFile::copy(systemFolder + "/sdksystem.dll", emptyFolder.filePath("SdkSystem.dll")));
    // The copy is spelled differently from the request, so it is found only if the search that
    // ignores case comes before the system's.
    library = loader.load(QStringLiteral("sdksystem.dll"));
    QVERIFY2(library, qPrintable(loader.lastErrorText()));
    QCOMPARE(canonical(platform::LibraryLoader::filePath(library)),
             canonical(emptyFolder.filePath("SdkSystem.dll")));
    QVERIFY(loader.unload(library));

    // Found by the system loader but no library: the number says so, not "not found".
    QCOMPARE(loader.load(QStringLiteral("sdkbroken.dll")), nullptr);
    QCOMPARE(loader.lastError(), ENOEXEC);
    // The message names the folder, so the user can tell which file is broken although only a bare
    // name was asked for.
    QVERIFY(loader.lastErrorText().contains(systemFolder));
}

void TestLoader::neverFromTheCurrentFolder_data()
{
    QTest::addColumn<QString>("fileName");
    // A bare name goes through the search path, where the empty entry stands for the current
    // folder. The two names with a slash would be opened by the system loader relative to the
    // current folder without any search.
    QTest::newRow("bare name") << "yy01.dll";
    QTest::newRow("relative path") << "./yy01.dll";
    QTest::newRow("relative folder") << "sub/yy01.dll";
}

void TestLoader::neverFromTheCurrentFolder()
{
    // CTest starts this test with an empty LD_LIBRARY_PATH entry, which the system
    // loader takes as the current folder.
    if (!qEnvironmentVariable("LD_LIBRARY_PATH").split(u':').contains(QString()))
        QSKIP("needs LD_LIBRARY_PATH as CTest sets it");
    QFETCH(QString, fileName);

    // The current folder holds a copy for each requested name and the program folder is empty, so
    // a library that loads here came from the wrong place.
    QTemporaryDir current;
    QTemporaryDir programFolder;
    QVERIFY(current.isValid() && programFolder.isValid());
    QVERIFY(QDir(current.path()).mkdir(QStringLiteral("sub")));
    QVERIFY(QFile::copy(binFolder() + "/sdkprobe.dll", current.filePath("yy01.dll")));
    QVERIFY(QFile::copy(binFolder() + "/sdkprobe.dll", current.filePath("sub/yy01.dll")));
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(current.path()));

    platform::LibraryLoader loader(programFolder.path());
    platform::LibraryHandle library = loader.load(fileName);
    // Restored, and the library unloaded, before the checks: a failed check returns at once and
    // would leave the process in a temporary folder that is about to be deleted.
    QDir::setCurrent(before);
    if (library)
        loader.unload(library);
    QCOMPARE(library, nullptr);
    // Still the error of load(), since unload() runs only when load() returned a library.
    QCOMPARE(loader.lastError(), ENOENT);
}

void TestLoader::loadFailures_data()
{
    QTest::addColumn<bool>("inBin"); // else a fresh, empty program folder
    QTest::addColumn<int>("entry");  // made in the program folder under `fileName`
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("error");

    QTest::newRow("found nowhere") << false << int(Nothing) << QByteArray() << "zz99.dll" << ENOENT;
    // The program folder is empty, which leaves only the system search, and that compares names
    // exactly.
    QTest::newRow("system search keeps case")
        << false << int(Nothing) << QByteArray() << "SDKPROBE.DLL" << ENOENT;
    QTest::newRow("path to nothing")
        << false << int(Nothing) << QByteArray() << "/nonexistent/gl03.dll" << ENOENT;
    // A folder must count as nothing found, not as a file that is no library, which would be
    // ENOEXEC.
    QTest::newRow("folder of that name is no file")
        << false << int(Folder) << QByteArray() << "zz99.dll" << ENOENT;
    QTest::newRow("text file") << false << int(File) << QByteArray("not a library\n") << "x.dll"
                               << ENOEXEC;
    QTest::newRow("empty file") << false << int(File) << QByteArray("") << "x.dll" << ENOEXEC;
    QTest::newRow("other ELF class")
        << false << int(File) << foreignElfHeader() << "x.dll" << ENOEXEC;
    // The file itself is there; a library it depends on is not. Its own number keeps this apart
    // from ENOENT, which would send the user looking for the wrong file.
    QTest::newRow("needed library missing")
        << true << int(Nothing) << QByteArray() << "sdkprobeneeds.dll" << ELIBACC;
    // A sound library that calls a function nobody defines. It has to fail at load time and not
    // later, at the first call from a running module.
    QTest::newRow("undefined symbol")
        << true << int(Nothing) << QByteArray() << "sdkprobeundef.dll" << ELIBBAD;
    // An empty name is a bad argument, so it is told apart from a library that was not found.
    QTest::newRow("no name") << false << int(Nothing) << QByteArray() << "" << EINVAL;
}

void TestLoader::loadFailures()
{
    QFETCH(bool, inBin);
    QFETCH(int, entry);
    QFETCH(QByteArray, content);
    QFETCH(QString, fileName);
    QFETCH(int, error);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    if (entry == File) {
        // The file is closed at the end of this block, so its content is on disk before the loader
        // reads it.
        QFile file(folder.filePath(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    } else if (entry == Folder) {
        QVERIFY(QDir(folder.path()).mkdir(fileName));
    }

    platform::LibraryLoader loader(inBin ? binFolder() : folder.path());
    QCOMPARE(loader.load(fileName), nullptr);
    QCOMPARE(loader.lastError(), error);
    QVERIFY(!loader.lastErrorText().isEmpty());
}

void TestLoader::successClearsTheError()
{
    platform::LibraryLoader loader;
    // Fails on purpose first: a loader that never had an error would show 0 anyway and prove
    // nothing.
    QCOMPARE(loader.load(QStringLiteral("nosuch.dll")), nullptr);
    QCOMPARE(loader.lastError(), ENOENT);
    platform::LibraryHandle library = loader.load(QStringLiteral("sdkprobe.dll"));
    QVERIFY(library);
    QCOMPARE(loader.lastError(), 0);
    QVERIFY(loader.lastErrorText().isEmpty());
    QVERIFY(loader.unload(library));
}

void TestLoader::exportLookup()
{
    platform::LibraryLoader loader;
    platform::LibraryHandle library = loader.load(QStringLiteral("sdkprobe.dll"));
    QVERIFY(library);

    auto show = loader.resolve<TShowDllForm>(library, TESS_EXPORT_SHOW_DLL_FORM);
    QVERIFY(show);
    QCOMPARE(loader.lastError(), 0);
    // The braces zero the record, so its strings are null. ShowDllForm gives back UserDetail, so
    // the 7 shows that the address found is the right function and takes the record as declared.
    TLinkSection link{};
    link.UserDetail = 7;
    QCOMPARE(show(link), 7);

    QCOMPARE(loader.resolve(library, "NoSuchExport"), nullptr);
    QCOMPARE(loader.lastError(), ENOENT);
    QVERIFY(loader.lastErrorText().contains(QLatin1String("NoSuchExport")));
    // Exports are looked up by exact name.
    QCOMPARE(loader.resolve(library, "showdllform"), nullptr);
    // A null handle must not search the whole process.
    QCOMPARE(loader.resolve(nullptr, "tess_str_new"), nullptr);
    // The string runtime is in the process, so a search of the whole process would have found
    // tess_str_new. EINVAL says the handle was refused.
    QCOMPARE(loader.lastError(), EINVAL);

    QVERIFY(loader.unload(library));
}

void TestLoader::unloadRemovesTheLibrary()
{
    platform::LibraryLoader loader;
    platform::LibraryHandle library = loader.load(QStringLiteral("sdkprobe.dll"));
    QVERIFY(library);
    // Taken while the handle is valid; after unload() it can no longer be asked.
    const QString path = platform::LibraryLoader::filePath(library);
    QVERIFY(isLoaded(path));
    QVERIFY(loader.unload(library));
    // True only if no one else holds the library. A test that forgot to unload sdkprobe.dll would
    // make this one fail.
    QVERIFY(!isLoaded(path));

    QVERIFY(!loader.unload(nullptr));
    QCOMPARE(loader.lastError(), EINVAL);
}

TESS_TEST_GUILESS_MAIN(TestLoader)
#include "tst_loader.moc"
