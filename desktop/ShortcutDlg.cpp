#include "ShortcutDlg.h"

#include "platform/Localisation.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

TShortcutDlg *ShortcutDlg = nullptr;
TPropertiesDlg *PropertiesDlg = nullptr;

TShortcutDlg::TShortcutDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ShortcutDlg"));
    setModal(true);
    setFixedSize(313, 291);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->move(8, 0);
    OptionNames = new QListWidget(this);
    OptionNames->setObjectName(QStringLiteral("OptionNames"));
    OptionNames->setGeometry(8, 16, 297, 217);
    OptionNames->setSelectionMode(QAbstractItemView::SingleSelection);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(151, 252, 75, 25);
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    CancelBtn = new QPushButton(this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setGeometry(231, 252, 75, 25);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    DllList = new QListWidget(this);
    DllList->setObjectName(QStringLiteral("DllList"));
    DllList->setGeometry(8, 256, 121, 33);
    DllList->setVisible(false);
    retranslate();
    connect(&platform::Localisation::instance(), &platform::Localisation::languageChanged, this,
            &TShortcutDlg::retranslate);
}

void TShortcutDlg::retranslate()
{
    setWindowTitle(platform::tr2("ShortcutDlg", QStringLiteral("Create Shortcut")));
    Label2->setText(platform::tr2("ShortcutDlg", QStringLiteral("Choose the option for the Shortcut")));
    Label2->adjustSize();
    CancelBtn->setText(platform::tr2("ShortcutDlg", QStringLiteral("Cancel")));
}

QStringList TShortcutDlg::permittedCodes() const
{
    QStringList codes;
    codes.reserve(DllList->count());
    for (int i = 0; i < DllList->count(); ++i)
        codes << DllList->item(i)->text();
    return codes;
}

void TShortcutDlg::clearLists()
{
    OptionNames->clear();
    DllList->clear();
}

void TShortcutDlg::appendOption(const QString &name, const QString &code)
{
    OptionNames->addItem(name);
    DllList->addItem(code);
}

TPropertiesDlg::TPropertiesDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PropertiesDlg"));
    setModal(true);
}
