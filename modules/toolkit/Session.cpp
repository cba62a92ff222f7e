/*
 * Fills a Session from the caller's link record, field by field, and sends short notes to the
 * application's windows. The two jobs share no state: texts of the record go through
 * platform::fromModuleString and numbers are cast to int, while a note is delivered as an event.
 */
#include "Session.h"

#include "platform/Localisation.h"
#include "platform/ModuleString.h"

#include <QApplication>
#include <QDialog>
#include <QStatusTipEvent>
#include <QWidget>

namespace toolkit {

bool Session::french() const
{
    return languageId == platform::Localisation::French;
}

Session sessionFrom(const TLinkSection &link)
{
    Session s;
    s.userName = platform::fromModuleString(link.UserName);
    s.companyCode = platform::fromModuleString(link.CompanyCode);
    s.companyName = platform::fromModuleString(link.CompanyName);
    s.languageId = int(link.LanguageId);
    s.customerFlag = platform::fromModuleString(link.CustomerFlag);
    s.programFolder = platform::fromModuleString(link.ProgramFolder);
    s.dataFolder = platform::fromModuleString(link.DataFolder);
    s.sessionId = int(link.SessionId);
    s.userDetail = int(link.UserDetail);
    s.callContext = platform::fromModuleString(link.CallContext);
    return s;
}

void showStatus(const QString &text)
{
    // The option's own dialogs are windows too, and would keep the tip to themselves.
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog *>(window))
            continue;
        QStatusTipEvent tip(text);
        // sendEvent() delivers before it returns and does not take the event over, so a tip on the
        // stack is enough, one per window.
        QCoreApplication::sendEvent(window, &tip);
    }
}

} // namespace toolkit
