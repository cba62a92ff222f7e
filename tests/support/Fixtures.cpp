#include "Fixtures.h"

#include "tools/Setup.h"

#include <QDir>
#include <QTest>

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
    SetupOptions options;
    options.sample = sample;
    options.sessions = sessions;
    createInstallation(options);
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
    Answer answer = m_answers.takeFirst();
    if (!answer.dialog.isEmpty() && answer.dialog != dialog.objectName()) {
        QTest::qFail(qPrintable(QStringLiteral("Expected dialog %1, got %2")
                                    .arg(answer.dialog, dialog.objectName())),
                     __FILE__, __LINE__);
        return QDialog::Rejected;
    }
    if (answer.before)
        answer.before(dialog);
    dialog.setResult(answer.result);
    return answer.result;
}

QString ScriptedUi::openFileName(QWidget *, const QString &, const QString &, const QString &)
{
    return m_files.isEmpty() ? QString() : m_files.takeFirst();
}
