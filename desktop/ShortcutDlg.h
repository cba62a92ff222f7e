#pragma once

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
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

// Renames an icon and gives it another picture.
class TPropertiesDlg final : public QDialog
{
    Q_OBJECT
public:
    explicit TPropertiesDlg(QWidget *parent = nullptr);

    QFrame *Bevel1;
    QLabel *Image1;
    QLineEdit *NewCaption;
    QLabel *DllLabel;
    QPushButton *ChangeIcon;
    QPushButton *OKBtn;
    QPushButton *CancelBtn;

    // Prepares a showing for `glyph`, `caption` and the icon's name.
    // `programFolder` (native) is where "Change icon" starts.
    void prepare(const QImage &glyph, const QString &caption, const QString &iconName,
                 const QString &programFolder);
    // "Change icon": picks a picture file in `programFolder` (a native path) for the preview.
    void ChangeIconClick(const QString &programFolder);
    bool iconChanged() const { return IconChanged; }
    // The file last picked during this showing (native path).
    const QString &pickedFile() const { return m_picked; }
    void retranslate();

private:
    bool IconChanged = false;
    QString m_picked;
    QString m_programFolder;
};

extern TShortcutDlg *ShortcutDlg;
extern TPropertiesDlg *PropertiesDlg;
