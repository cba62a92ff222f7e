/*
 * Moves the company table's cursor to the company picked by name and repeats the password question
 * until the answer matches or the dialog is cancelled. That cursor is the shared state: the name,
 * code and password fields read from the row it stands on. Connecting the company's folder is a
 * separate step, so the caller can act on the result in between.
 */
#include "CompanySwitch.h"

#include "Dialogs.h"

#include "data/DataModules.h"
#include "platform/Passwords.h"
#include "platform/Ui.h"

#include <QLineEdit>

CompanySwitch::CompanySwitch(TCo_DataModule &companies, TUserDataModule &users,
                             TCompPasswd_frm &password)
    : m_companies(companies), m_users(users), m_password(password)
{
}

CompanySwitch::Result CompanySwitch::choose(const QString &chosen, int current)
{
    Result out;
    out.companyCode = current;
    platform::Table &comp = m_companies.Co_Table;
    // Read before the scan, which leaves the cursor past the last row.
    const int previous = m_companies.Co_TableComp_Code->asInteger();
    for (comp.first(); !comp.eof(); comp.next())
        if (m_companies.Co_TableComp_Name->asString() == chosen)
            out.companyCode = m_companies.Co_TableComp_Code->asInteger();

    if (comp.findKey({out.companyCode})) {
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
                // The cursor still stands on the refused company; moving it back first makes the
                // code and name read below those of the earlier one.
                comp.findKey({previous});
                out.companyCode = m_companies.Co_TableComp_Code->asInteger();
                out.reverted = true;
            }
        }
        out.found = true;
        out.companyName = m_companies.Co_TableComp_Name->asString();
    }
    return out;
}

void CompanySwitch::connectCompanyFolder(TCo_DataModule &companies, const QString &dataFolder,
                                         int code)
{
    platform::Database &menudata = companies.Database1;
    menudata.close();
    // The number follows dataFolder with nothing between them: "x/" and 7 give "path=x/7".
    menudata.params() = {QStringLiteral("path=") + dataFolder + QString::number(code)};
    menudata.open();
}
