#pragma once

#include "platform/Printers.h"
#include "platform/Ui.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// Where the option-library test double lies, under option file names (gl03.dll ...).
inline QString testDoubleFolder()
{
    return QStringLiteral(TESS_TESTDOUBLE_DIR);
}

// A private home for one test: XDG folders in a temporary directory, so the registry
// file and the drive folders are the test's own. Restores the environment on destruction.
class TempHome
{
public:
    TempHome();
    ~TempHome();
    QString path() const { return m_dir.path(); }
    QString registryFile() const;
    // The native folder the drive letter maps to by default.
    QString drive(char letter) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_oldConfig, m_oldData;
};

// TempHome plus an installation made by the set-up program at the default folders
// (e:\tsdesk\bin, e:\tsdesk\data).
class TempInstallation : public TempHome
{
public:
    explicit TempInstallation(bool sample = false, int sessions = 10);
    QString programFolder() const; // native
    QString dataFolder() const;    // native
};

// A scripted seam: messages are recorded, dialogs answered from a queue.
class ScriptedUi final : public platform::Ui
{
public:
    ScriptedUi();
    ~ScriptedUi() override;

    struct Answer
    {
        QString dialog; // objectName expected, empty: any
        int result = QDialog::Accepted;
        std::function<void(QDialog &)> before; // fills fields before the result
    };
    void queueDialog(Answer answer) { m_answers.append(std::move(answer)); }
    void queueFile(const QString &file) { m_files.append(file); }

    QStringList messages;
    QStringList dialogsShown;
    int pendingAnswers() const { return int(m_answers.size()); }

    void message(const QString &text) override;
    int execDialog(QDialog &dialog) override;
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override;
    // Answered from the same queue as the open dialog.
    QString saveFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter) override
    {
        return openFileName(parent, caption, folder, filter);
    }
    void showHelp(const QString &nativeFile) override { helpShown << nativeFile; }
    QStringList helpShown;

private:
    QList<Answer> m_answers;
    QStringList m_files;
};

// A printer list the test controls; installs itself for its lifetime.
class FixedPrinters final : public platform::Printers
{
public:
    explicit FixedPrinters(QStringList printers) : list(std::move(printers))
    {
        platform::setPrinters(this);
    }
    ~FixedPrinters() override { platform::setPrinters(nullptr); }
    QStringList list;
    QStringList installed() const override { return list; }
    QString defaultPrinter() const override { return list.value(0); }
};
