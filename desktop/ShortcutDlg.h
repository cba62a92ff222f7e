#pragma once

#include <QDialog>

// The create-shortcut dialog and the icon properties dialog.

class TShortcutDlg final : public QDialog
{
    Q_OBJECT
public:
    explicit TShortcutDlg(QWidget *parent = nullptr);
};

class TPropertiesDlg final : public QDialog
{
    Q_OBJECT
public:
    explicit TPropertiesDlg(QWidget *parent = nullptr);
};

extern TShortcutDlg *ShortcutDlg;
extern TPropertiesDlg *PropertiesDlg;
