#pragma once

#include <QDialog>

// The start-up dialogs of the shell, created once and kept for the whole run.

class TAboutBox final : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget *parent = nullptr);
};

class TPasswordDlg final : public QDialog
{
    Q_OBJECT
public:
    explicit TPasswordDlg(QWidget *parent = nullptr);
};

class TTipsDlg final : public QDialog
{
    Q_OBJECT
public:
    explicit TTipsDlg(QWidget *parent = nullptr);
};

class TCompPasswd_frm final : public QDialog
{
    Q_OBJECT
public:
    explicit TCompPasswd_frm(QWidget *parent = nullptr);
};

class TGet_password final : public QDialog
{
    Q_OBJECT
public:
    explicit TGet_password(QWidget *parent = nullptr);
};

extern TAboutBox *AboutBox;
extern TPasswordDlg *PasswordDlg;
extern TTipsDlg *TipsDlg;
extern TCompPasswd_frm *CompPasswd_frm;
extern TGet_password *Get_password;
