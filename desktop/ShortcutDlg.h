#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

// The create-shortcut dialog. Its two lists are also the desktop's list of permitted
// options: line i of DllList is the code of line i of OptionNames, or empty when the
// user has no right to it.
class TShortcutDlg final : public QDialog
{
    Q_OBJECT
public:
    explicit TShortcutDlg(QWidget *parent = nullptr);

    QLabel *Label2;
    QListWidget *OptionNames;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;
    QListWidget *DllList;

    // The codes of DllList, line by line.
    QStringList permittedCodes() const;
    void clearLists();
    void appendOption(const QString &name, const QString &code);

    void retranslate();
};

class TPropertiesDlg final : public QDialog
{
    Q_OBJECT
public:
    explicit TPropertiesDlg(QWidget *parent = nullptr);
};

extern TShortcutDlg *ShortcutDlg;
extern TPropertiesDlg *PropertiesDlg;
