#pragma once

#include "platform/LibraryLoader.h"
#include "sdk/tessellan_sdk.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace launcher {

// What running an option needs of the desktop that starts it. Every member may be empty.
struct OptionHost
{
    // The permitted-code list of the create-shortcut dialog (one line per menu option).
    std::function<QStringList()> permittedCodes;
    // "You do not have access to this option", in the desktop's current language.
    std::function<QString()> noAccessText;
    std::function<void()> repaint;
    // The desktop's catch-up after an option other than "creco" (language box, companies).
    std::function<void(const QString &code)> catchUp;
    // After "ut02", also when its library did not load: the caption variants again.
    std::function<void()> parametersChanged;
    // Right before a library is loaded: a module that crashes takes the desktop with it.
    std::function<void()> beforeLoad;
};

// One option from its code to the module library's call and back: the suffixes and the
// right, the library name and the report context, loading, the call with a copy of the
// session record, unloading, and the message a user reads when any of it fails.
class OptionRunner final
{
public:
    OptionRunner(TLinkSection &link, platform::LibraryLoader &loader, OptionHost host);

    void RunOption(const QString &requested);
    platform::LibraryHandle LoadOptionLibrary(const QString &code);
    // Sets CallContext for the report options.
    QString OptionLibraryName(const QString &code);
    void AfterOption(platform::LibraryHandle handle, const QString &code);

    const OptionHost &host() const { return m_host; }

    // The message of `library`, the option's, that did not load: the fixed first line, and
    // for a library found nowhere a second line naming the option and where it was looked for.
    QString loadFailureMessage(const QString &code, const QString &library) const;

private:
    // The library of a name OptionLibraryName gave: where it was found last, else searched.
    platform::LibraryHandle loadLibrary(const QString &name);

    TLinkSection &m_link;
    platform::LibraryLoader &m_loader;
    OptionHost m_host;
    // Where each library was found in the program folder, by program folder and name: the
    // next launch loads it from there without searching the folder again.
    QHash<QString, QString> m_found;
};

} // namespace launcher
