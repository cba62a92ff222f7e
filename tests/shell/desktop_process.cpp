// A logged-in desktop in a process of its own: the administrator logs in with the factory
// password (this seam answers the password dialog), argv[1] is typed into the note, the
// option argv[2] (if any) is run from the program folder argv[3], "ready" is printed, and the
// program runs until it is ended.
#include "desktop/ListPanels.h"
#include "platform/Ui.h"
#include "shell/LogoMain.h"
#include "shell/SessionEnd.h"
#include "shell/Startup.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>

#include <cstdio>

namespace {

class FactoryLogin final : public platform::Ui
{
public:
    void message(const QString &text) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    int execDialog(QDialog &dialog) override
    {
        if (dialog.objectName() != QLatin1String("PasswordDlg"))
            return QDialog::Rejected;
        dialog.findChild<QLineEdit *>(QStringLiteral("Password"))
            ->setText(QStringLiteral("KIVU")); // as the field upper-cases it
        return QDialog::Accepted;
    }
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    FactoryLogin ui;
    platform::setUi(&ui);
    Application objects;
    createApplicationObjects(objects);
    TLogoAppForm *LogoAppForm = objects.LogoAppForm;
    connectSessionEnd(app, *LogoAppForm);
    LogoAppForm->show();
    LogoAppForm->FormActivate();
    if (!LogoAppForm->loggedIn())
        return 3;
    LogoAppForm->Panels->RichEdit1->setPlainText(QString::fromLocal8Bit(argv[1]));
    if (argc > 3) {
        LogoAppForm->libraryLoader().setProgramFolder(QString::fromLocal8Bit(argv[3]));
        LogoAppForm->RunOption(QString::fromLocal8Bit(argv[2]));
    }
    std::printf("ready\n");
    std::fflush(stdout);
    const int result = app.exec();
    destroyApplicationObjects(objects);
    return result;
}
