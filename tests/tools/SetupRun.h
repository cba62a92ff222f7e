#pragma once

// The set-up program run as a separate process in a home of its own, for the tests that
// kill it part way (tst_setupkills, tst_importkills), and what they read back afterwards.
#include "data/Schemas.h"
#include "engine/Table.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

inline QString setupProgram()
{
    return qEnvironmentVariable("TESSELLAN_BIN_DIR") + QStringLiteral("/tessellan-setup");
}

// How many kill points a run tries (TESS_KILLS, 24 when unset).
inline int kills()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TESS_KILLS", &ok);
    return ok && n > 0 ? n : 24;
}

// One run of the set-up program in a home of its own, in English.
struct Run
{
    QTemporaryDir home;
    std::unique_ptr<QProcess> process;
    QString output;

    void start(const QStringList &arguments, const QStringList &extraEnvironment = {})
    {
        process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
        for (const QString &entry : extraEnvironment)
            env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(setupProgram(), arguments);
        process->waitForStarted();
    }
    bool finish()
    {
        process->waitForFinished(120000);
        output = QString::fromLocal8Bit(process->readAll());
        return process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
    }
};

// This process's settings and data in `home` while it lives, as a run's were.
class HomeEnvironment
{
public:
    explicit HomeEnvironment(const QString &home)
        : m_config(qgetenv("XDG_CONFIG_HOME")), m_data(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/config")));
        qputenv("XDG_DATA_HOME", QFile::encodeName(home + QStringLiteral("/data")));
    }
    ~HomeEnvironment()
    {
        qputenv("XDG_CONFIG_HOME", m_config);
        qputenv("XDG_DATA_HOME", m_data);
    }

private:
    QByteArray m_config, m_data;
};

inline int rowsOf(const QString &folder, const platform::TableSchema &schema)
{
    platform::Table t;
    t.setDatabaseName(folder);
    schemas::declare(t, schema);
    t.setReadOnly(true);
    t.open();
    return t.recordCount();
}
