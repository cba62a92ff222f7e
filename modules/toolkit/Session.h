#pragma once

#include "sdk/tessellan_sdk.h"

#include <QString>

namespace toolkit {

// The session record as a module reads it: plain values, copied out of the caller's strings.
struct Session
{
    QString userName;
    QString companyCode;
    QString companyName;
    int languageId = 0;
    QString customerFlag;
    QString programFolder; // Windows form
    QString dataFolder;    // Windows form
    int sessionId = 0;
    int userDetail = 0;
    QString callContext;

    // The folder of the current company's tables (Windows form).
    QString companyFolder() const { return dataFolder + companyCode; }
    bool french() const;
};

Session sessionFrom(const TLinkSection &link);

// A short note in the desktop's status bar ("Written to ..."): delivered as a status tip to
// the application's main windows, as a menu item's tip reaches them.
void showStatus(const QString &text);

} // namespace toolkit
