#include "CompanySwitch.h"

#include "Dialogs.h"
#include "Session.h"

#include "data/DataModules.h"
#include "platform/Passwords.h"
#include "platform/Ui.h"

#include <QLineEdit>

CompanySwitch::CompanySwitch(TCo_DataModule &companies, TUserDataModule &users,
                             TCompPasswd_frm &password)
    : m_companies(companies), m_users(users), m_password(password)
{
}

CompanySwitch::Result CompanySwitch::choose(const QString &chosen, const QString &dataFolder)
{
    Result out;
    platform::Table &comp = m_companies.Co_Table;
    const int previous = m_companies.Co_TableComp_Code->asInteger();
    for (comp.first(); !comp.eof(); comp.next())
        if (m_companies.Co_TableComp_Name->asString() == chosen)
            setLinkText(LinkSection.CompanyCode,
                        QString::number(m_companies.Co_TableComp_Code->asInteger()));

    if (comp.findKey({linkText(LinkSection.CompanyCode).toInt()})) {
        const QString stored = m_companies.Co_TableComp_Passwd->asString();
        const int home = m_users.User_tableUser_company->asInteger();
        if (!stored.isEmpty() && m_companies.Co_TableComp_Code->asInteger() != home) {
            int result = QDialog::Rejected;
            m_password.setCompany(m_companies.Co_TableComp_Name->asString());
            do {
                // A password typed before, right or wrong, is not offered again.
                m_password.Password->clear();
                result = platform::ui().execDialog(m_password);
            } while (result != QDialog::Rejected &&
                     !platform::verifyPassword(stored, m_password.Password->text()));
            if (result == QDialog::Rejected) {
                comp.findKey({previous});
                setLinkText(LinkSection.CompanyCode,
                            QString::number(m_companies.Co_TableComp_Code->asInteger()));
                out.reverted = true;
            }
        }
        setLinkText(LinkSection.CompanyName, m_companies.Co_TableComp_Name->asString());
        out.companyName = m_companies.Co_TableComp_Name->asString();
    }

    connectCompanyFolder(m_companies, dataFolder);
    return out;
}

void CompanySwitch::connectCompanyFolder(TCo_DataModule &companies, const QString &dataFolder)
{
    platform::Database &menudata = companies.Database1;
    menudata.close();
    menudata.params() = {QStringLiteral("path=") + dataFolder + linkText(LinkSection.CompanyCode)};
    menudata.open();
}
