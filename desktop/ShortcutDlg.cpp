#include "ShortcutDlg.h"

TShortcutDlg *ShortcutDlg = nullptr;
TPropertiesDlg *PropertiesDlg = nullptr;

TShortcutDlg::TShortcutDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShortcutDlg"));
    setModal(true);
}

TPropertiesDlg::TPropertiesDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PropertiesDlg"));
    setModal(true);
}
