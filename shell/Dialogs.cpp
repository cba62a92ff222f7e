#include "Dialogs.h"

#include "platform/Localisation.h"

TAboutBox *AboutBox = nullptr;
TPasswordDlg *PasswordDlg = nullptr;
TTipsDlg *TipsDlg = nullptr;
TCompPasswd_frm *CompPasswd_frm = nullptr;
TGet_password *Get_password = nullptr;

namespace {
void named(QDialog *dialog, const char *name, const char *caption)
{
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setModal(true);
    dialog->setWindowTitle(platform::tr2(name, QString::fromLatin1(caption)));
}
} // namespace

TAboutBox::TAboutBox(QWidget *parent) : QDialog(parent)
{
    named(this, "AboutBox", "About");
}

TPasswordDlg::TPasswordDlg(QWidget *parent) : QDialog(parent)
{
    named(this, "PasswordDlg", "Password Dialog");
}

TTipsDlg::TTipsDlg(QWidget *parent) : QDialog(parent)
{
    named(this, "TipsDlg", "Tip");
    resize(402, 280);
}

TCompPasswd_frm::TCompPasswd_frm(QWidget *parent) : QDialog(parent)
{
    named(this, "CompPasswd_frm", "Password Dialog");
}

TGet_password::TGet_password(QWidget *parent) : QDialog(parent)
{
    named(this, "Get_password", "Your Password");
}
