#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;
class QFrame;
struct Application;

// The dialogs of the shell, created once at start-up and kept for the whole run. Each
// re-reads its texts when the language changes.

class TAboutBox final : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);
    QFrame *Panel1;
    QLabel *ProgramIcon;
    QLabel *ProductName;
    QLabel *Version;
    QPushButton *OKButton;
    void retranslate();
};

class TPasswordDlg final : public QDialog
{
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget *parent = nullptr);
    QLabel *Label1;
    QLineEdit *Password;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
    QCheckBox *DesktopCheckBox;
    void retranslate();
};

class TTipsDlg final : public QDialog
{
    Q_OBJECT
public:
    explicit TTipsDlg(QWidget *parent = nullptr);
    QFrame *Panel1;
    QLabel *Image1;
    QTextEdit *Memo1;
    QCheckBox *CheckBox1;
    QPushButton *OKBtn;
    void retranslate();
};

class TCompPasswd_frm final : public QDialog
{
    Q_OBJECT
public:
    explicit TCompPasswd_frm(QWidget *parent = nullptr);
    QLabel *CompanyLabel; // which company asks: the dialog may come up unasked, at login
    QLabel *Label1;
    QLineEdit *Password;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
    // The company whose password is asked for, named above the field.
    void setCompany(const QString &name);
    void retranslate();

private:
    QString m_company;
};

class TGet_password final : public QDialog
{
    Q_OBJECT
public:
    // Writes the password into the user table of `app`, in its data folder.
    explicit TGet_password(Application &app, QWidget *parent = nullptr);
    QTextEdit *Memo1;
    QLabel *Label1;
    QLineEdit *Password;
    // The same password once more: a typing mistake in a hidden field would lock the user out.
    QLabel *Label2;
    QLineEdit *Confirm;
    QPushButton *OKBtn;
    // Ends the program with nothing changed (Escape too).
    QPushButton *CancelBtn;
    void OKBtnClick();
    void retranslate();

private:
    Application &m_app;
};

// Asked at close when the saved desktop could not be restored in full at login: Replace
// (accept) writes the desktop as it is now over it, Keep (reject, the default) leaves it.
class TReplaceDesktopDlg final : public QDialog
{
    Q_OBJECT
public:
    explicit TReplaceDesktopDlg(QWidget *parent = nullptr);
    QLabel *Label1;
    QPushButton *ReplaceBtn;
    QPushButton *KeepBtn;
    void retranslate();
};

// Makes every letter typed into `edit` upper case.
void upperCaseLetters(QLineEdit *edit);
