/*
 * Gives tests a private home, a ready installation and scripted user input. A TempHome points the
 * XDG variables at its own temporary directory. A TempInstallation then copies in a template,
 * built on the first request for its pair of options and kept until the program ends. ScriptedUi
 * registers itself as the platform's Ui and answers dialogs and file questions from queues that a
 * test must fill beforehand.
 */
#include "Fixtures.h"

#include "tools/Setup.h"

#include <QDir>
#include <QDirIterator>
#include <QTest>

#include <map>
#include <memory>

namespace {

// Builds the installation of one (sample, sessions) pair once per test program: making one
// hashes the factory password with the production cost and fills tables. Each test gets a
// copy. Returns the native folder of drive e: of that installation.
QString templateInstallation(bool sample, int sessions)
{
    static std::map<std::pair<bool, int>, std::unique_ptr<QTemporaryDir>> built;
    // A pair seen for the first time gets a null pointer here, which is the sign that its template
    // still has to be built. The reference stays valid because std::map does not move its
    // elements.
    std::unique_ptr<QTemporaryDir> &home = built[{sample, sessions}];
    const auto drive = [&] { return home->path() + QStringLiteral("/data/tessellan/drives/e"); };
    if (home)
        return drive();
    home = std::make_unique<QTemporaryDir>();
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    // By now TempHome has set this variable to the test's own folder, so it is pointed at the
    // template only while createInstallation runs and put back on both ways out.
    qputenv("XDG_DATA_HOME", QFile::encodeName(home->path() + QStringLiteral("/data")));
    SetupOptions options;
    options.sample = sample;
    options.sessions = sessions;
    try {
        createInstallation(options);
    } catch (...) {
        qputenv("XDG_DATA_HOME", data);
        // Without the reset a later call would find the pointer set and hand out a half-built
        // folder.
        home.reset();
        throw;
    }
    qputenv("XDG_DATA_HOME", data);
    return drive();
}

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QFile::setPermissions(to, QFileInfo(from).permissions());
    // Hidden and System entries are listed as well, since an entry left out here would be missing
    // from the copy without an error.
    QDirIterator it(from, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + u'/' + it.fileName();
        if (it.fileInfo().isDir())
            copyTree(source, target);
        else if (!QFile::copy(source, target))
            QTest::qFail(qPrintable(QStringLiteral("Cannot copy %1").arg(source)), __FILE__,
                         __LINE__);
    }
}

} // namespace

TempHome::TempHome() : m_oldConfig(qgetenv("XDG_CONFIG_HOME")), m_oldData(qgetenv("XDG_DATA_HOME"))
{
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path() + QStringLiteral("/data")));
}

TempHome::~TempHome()
{
    qputenv("XDG_CONFIG_HOME", m_oldConfig);
    qputenv("XDG_DATA_HOME", m_oldData);
}

QString TempHome::registryFile() const
{
    return m_dir.path() + QStringLiteral("/config/brevant/registry.ini");
}

QString TempHome::drive(char letter) const
{
    return m_dir.path() + QStringLiteral("/data/tessellan/drives/") + QChar::fromLatin1(letter);
}

TempInstallation::TempInstallation(bool sample, int sessions)
{
    // The TempHome base is already constructed, so drive('e') lies in this test's directory.
    const QString source = templateInstallation(sample, sessions);
    copyTree(source, drive('e'));
}

QString TempInstallation::programFolder() const
{
    return drive('e') + QStringLiteral("/tsdesk/bin");
}

QString TempInstallation::dataFolder() const
{
    return drive('e') + QStringLiteral("/tsdesk/data");
}

ScriptedUi::ScriptedUi()
{
    platform::setUi(this);
}

ScriptedUi::~ScriptedUi()
{
    platform::setUi(nullptr);
}

void ScriptedUi::message(const QString &text)
{
    messages << text;
}

int ScriptedUi::execDialog(QDialog &dialog)
{
    dialogsShown << dialog.objectName();
    if (m_answers.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("Unexpected dialog %1").arg(dialog.objectName())),
                     __FILE__, __LINE__);
        return QDialog::Rejected;
    }
    // The answer is used up even when its name turns out not to match.
    Answer answer = m_answers.takeFirst();
    if (!answer.dialog.isEmpty() && answer.dialog != dialog.objectName()) {
        QTest::qFail(qPrintable(QStringLiteral("Expected dialog %1, got %2")
                                    .arg(answer.dialog, dialog.objectName())),
                     __FILE__, __LINE__);
        return QDialog::Rejected;
    }
    if (answer.before)
        answer.before(dialog);
    // The dialog is never executed, so its result is set by hand for callers that read
    // dialog.result() instead of the return value.
    dialog.setResult(answer.result);
    return answer.result;
}

QString ScriptedUi::openFileName(QWidget *, const QString &, const QString &, const QString &)
{
    // An empty name is also what QFileDialog returns on cancel.
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}
