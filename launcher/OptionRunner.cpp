/*
 * Runs an option from its code to the return of its module. The code is stripped of its suffixes,
 * tested and checked, then turned into a library name, and the library is loaded, entered through
 * its exported function and unloaded again. The link section is shared with the module: the
 * calling context is put there before the call. The host's callbacks are optional, so each is
 * tested before use, and they let the desktop repaint and catch up around the run.
 */
#include "OptionRunner.h"

#include "Catalogue.h"
#include "OptionLauncher.h"

#include "engine/Table.h"
#include "platform/Localisation.h"
#include "platform/ModuleString.h"
#include "platform/Ui.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <cerrno>
#include <exception>

namespace launcher {

OptionRunner::OptionRunner(TLinkSection &link, platform::LibraryLoader &loader, OptionHost host)
    : m_link(link), m_loader(loader), m_host(std::move(host))
{
}

// The context makes a round trip through a QString because optionLibraryName() leaves it alone for
// most codes; starting from the current value means that writing it back then changes nothing.
QString OptionRunner::OptionLibraryName(const QString &code)
{
    QString context = platform::fromModuleString(m_link.CallContext);
    const QString name = optionLibraryName(code, &context);
    platform::assignModuleString(m_link.CallContext, context);
    return name;
}

platform::LibraryHandle OptionRunner::LoadOptionLibrary(const QString &code)
{
    return loadLibrary(OptionLibraryName(code));
}

platform::LibraryHandle OptionRunner::loadLibrary(const QString &name)
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    const QString folder = m_loader.programFolder();
    // The folder is part of the key, so a path remembered for one program folder is not used for
    // another.
    const QString key = folder + u'/' + name;
    platform::LibraryHandle handle = nullptr;
    const auto found = m_found.constFind(key);
    // A library found under another spelling gives way to one of the exact name.
    if (found != m_found.cend() &&
        (found->endsWith(u'/' + name) || !QFileInfo::exists(QDir(folder).filePath(name))))
        handle = m_loader.load(*found);
    // A null handle here means that nothing was remembered, that the remembered path was passed
    // over for an exact name, or that loading it failed; all three lead to a fresh search.
    if (!handle) {
        // Never found, or gone from where it was: searched for as the first time.
        m_found.remove(key);
        handle = m_loader.load(name);
        const QString path = handle ? platform::LibraryLoader::filePath(handle) : QString();
        // A library loaded from elsewhere is not remembered, so it is searched for each time and
        // one installed later in the program folder can be found.
        if (QFileInfo(path).absolutePath() == QFileInfo(folder).absoluteFilePath())
            m_found.insert(key, path);
    }
    QGuiApplication::restoreOverrideCursor();
    return handle;
}

void OptionRunner::RunOption(const QString &requested)
{
    const StrippedCode stripped = stripSuffixes(requested);
    const QString &code = stripped.code;
    // The right is tested here only for codes that carried the "S": "ar01S" is looked up as
    // "ar01", while plain "ar01" goes straight on. Without a permittedCodes callback the list is
    // empty and a desktop start is refused.
    if (stripped.fromDesktop &&
        !isPermitted(code, m_host.permittedCodes ? m_host.permittedCodes() : QStringList())) {
        platform::ui().message(m_host.noAccessText ? m_host.noAccessText() : QString());
        return;
    }

    // Must come before the code becomes part of a library name. EINVAL is shown in the place where
    // a load failure shows the loader's error.
    if (!isValidCode(code)) {
        platform::ui().message(QStringLiteral("error loading option ") + code +
                               QStringLiteral("  ") + QString::number(EINVAL));
        return;
    }
    if (m_host.beforeLoad)
        m_host.beforeLoad();
    // The name is kept because the failure messages below quote it; this call also sets the
    // calling context that the module reads from m_link.
    const QString library = OptionLibraryName(code);
    const platform::LibraryHandle handle = loadLibrary(library);
    if (!handle) {
        platform::ui().message(loadFailureMessage(code, library));
    } else {
        if (m_host.repaint)
            m_host.repaint();
        // The option may write the tables the desktop is reading (comp.db above all).
        platform::Table::releaseCursors();
        // Taken before any call into the module, so that it is the program's own handler that gets
        // put back.
        const std::terminate_handler ownTerminate = std::get_terminate();
        QString failure;
        bool failed = false;
        if (auto show = m_loader.resolve<TShowDllForm>(handle, TESS_EXPORT_SHOW_DLL_FORM)) {
            // The module's error text is copied out before its library leaves the process.
            try {
                // Zero is the module's own refusal, separate from the test of the permitted list
                // above.
                if (show(m_link) == 0)
                    platform::ui().message(QStringLiteral("Access denied..."));
            } catch (const std::exception &e) {
                failed = true;
                failure =
                    platform::tr2("Launcher", QStringLiteral("Option %1 stopped on an error: %2"))
                        .arg(code, QString::fromUtf8(e.what()));
            } catch (...) {
                // Whatever is thrown stops here, so the unloading below still takes place. The
                // exception object is gone once its handler ends, while the library is still
                // loaded.
                failed = true;
                failure = platform::tr2("Launcher",
                                        QStringLiteral("Option %1 stopped on an unknown error."))
                              .arg(code);
            }
        } else {
            platform::ui().message(
                platform::tr2("Launcher",
                              QStringLiteral("Option %1 cannot be started: its library %2 has "
                                             "no entry point \"ShowDllForm\"."))
                    .arg(code, library));
        }
        // A handler the module left behind would point into unloaded code.
        std::set_terminate(ownTerminate);
        // Also reached when the entry point is missing or the module threw, since the library was
        // loaded in those cases too.
        AfterOption(handle, code);
        if (m_host.repaint)
            m_host.repaint();
        // Shown only now, when the library is unloaded and the desktop repainted; the text is a
        // copy and needs nothing from the module.
        if (failed) {
            platform::ui().message(failure);
            return;
        }
    }

    // optionLibraryName() does not reset the context for ordinary codes, so a value left here
    // would be seen by the next option.
    platform::clearModuleString(m_link.CallContext);
    if (code == QLatin1String("ut02") && m_host.parametersChanged)
        m_host.parametersChanged();
}

// The short text with the error number is the whole message unless the error is ENOENT; then a
// second line names the option and the full path expected in the program folder.
QString OptionRunner::loadFailureMessage(const QString &code, const QString &library) const
{
    const int error = m_loader.lastError();
    QString text = QStringLiteral("error loading option ") + code + QStringLiteral("  ") +
                   QString::number(error);
    if (error != ENOENT)
        return text;
    auto &localisation = platform::Localisation::instance();
    QString option = code;
    // A caption "&Clients" for ar01 would read "Clients (ar01)"; a code the catalogue does not
    // know stands alone.
    if (const OptionEntry *entry = catalogue::find(code)) {
        const QString caption = localisation.isFrench() ? entry->french : entry->english;
        option = QStringLiteral("%1 (%2)").arg(QString(caption).remove(u'&'), code);
    }
    const QString file = QDir(m_loader.programFolder()).filePath(library);
    return text + u'\n' +
           platform::tr2("Launcher", QStringLiteral("The option %1 cannot run: its module is not "
                                                    "installed. Tessellan looked for %2."))
               .arg(option, QDir::toNativeSeparators(file));
}

// Unloads first, so the host catches up with the module already released; "creco" is unloaded like
// the others but skips the catching up.
void OptionRunner::AfterOption(platform::LibraryHandle handle, const QString &code)
{
    m_loader.unload(handle);
    if (code == QLatin1String("creco"))
        return;
    if (m_host.catchUp)
        m_host.catchUp(code);
}

} // namespace launcher
