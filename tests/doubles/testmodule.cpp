// A module library for tests. It records the session record it receives and then does
// what the environment tells it, as a real option library might:
//   TESS_TESTMODULE_LOG       file to append one line per call to
//   TESS_TESTMODULE_RESULT    "raise", "terminate", or the number to return (default 1)
//   TESS_TESTMODULE_MESSAGE   the text of the error raised
//   TESS_TESTMODULE_LANGUAGE  a language id to make current
//   TESS_TESTMODULE_COMPANY   "<native comp.db path>|<code>|<name>": adds a company, through
//                             the table engine as every module library reaches its tables
#include "engine/Table.h"
#include "platform/Error.h"
#include "sdk/tessellan_sdk.h"

#include <QFileInfo>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

namespace {

const char *env(const char *name)
{
    const char *v = std::getenv(name);
    return v && *v ? v : nullptr;
}

std::string libraryName()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&ShowDllForm), &info) || !info.dli_fname)
        return "?";
    const char *slash = std::strrchr(info.dli_fname, '/');
    return slash ? slash + 1 : info.dli_fname;
}

void text(FILE *f, const char *name, const char *slot)
{
    // Tabs and line breaks never occur in what the desktop passes.
    std::fprintf(f, "\t%s=%s", name, slot ? slot : "<null>");
}

void record(const TLinkSection &l)
{
    const char *log = env("TESS_TESTMODULE_LOG");
    if (!log)
        return;
    FILE *f = std::fopen(log, "a");
    if (!f)
        return;
    std::fprintf(f, "library=%s", libraryName().c_str());
    text(f, "EmployeeCode", l.EmployeeCode);
    text(f, "UserName", l.UserName);
    text(f, "Spare1", l.Spare1);
    text(f, "CompanyCode", l.CompanyCode);
    text(f, "CompanyName", l.CompanyName);
    std::fprintf(f, "\tLanguageId=%ld", long(l.LanguageId));
    text(f, "Spare2", l.Spare2);
    text(f, "Spare3", l.Spare3);
    text(f, "CustomerFlag", l.CustomerFlag);
    text(f, "ProgramFolder", l.ProgramFolder);
    text(f, "DataFolder", l.DataFolder);
    text(f, "Spare4", l.Spare4);
    text(f, "Spare5", l.Spare5);
    text(f, "Spare6", l.Spare6);
    std::fprintf(f, "\tSessionId=%ld\tUserDetail=%ld", long(l.SessionId), long(l.UserDetail));
    text(f, "CallContext", l.CallContext);
    std::fputc('\n', f);
    std::fclose(f);
}

void addCompany(const char *request)
{
    const std::string s(request);
    const size_t a = s.find('|'), b = s.find('|', a + 1);
    if (a == std::string::npos || b == std::string::npos)
        return;
    const QFileInfo file(QString::fromStdString(s.substr(0, a)));
    platform::Table comp;
    comp.setDatabaseName(file.absolutePath());
    comp.setTableName(file.fileName());
    comp.addField({QStringLiteral("Comp_Code"), platform::FieldType::Int32, 0, true});
    comp.addField({QStringLiteral("Comp_Name"), platform::FieldType::Text, 60, false});
    try {
        comp.open();
        comp.append();
        comp.fieldByName(QStringLiteral("Comp_Code"))
            .setValue(std::atoi(s.substr(a + 1, b - a - 1).c_str()));
        comp.fieldByName(QStringLiteral("Comp_Name"))
            .setValue(QString::fromStdString(s.substr(b + 1)));
        comp.post();
    } catch (const platform::Error &e) {
        std::fprintf(stderr, "testmodule: %s\n", qPrintable(e.message()));
    }
}

[[noreturn]] void moduleTerminate()
{
    std::abort();
}

} // namespace

int32_t ShowDllForm(TLinkSection Link)
{
    record(Link);
    if (const char *language = env("TESS_TESTMODULE_LANGUAGE"))
        tess_set_language(std::atoi(language));
    if (const char *company = env("TESS_TESTMODULE_COMPANY"))
        addCompany(company);
    const char *result = env("TESS_TESTMODULE_RESULT");
    if (result && std::strcmp(result, "raise") == 0) {
        const char *message = env("TESS_TESTMODULE_MESSAGE");
        throw std::runtime_error(message ? message : "test module failure");
    }
    if (result && std::strcmp(result, "terminate") == 0) {
        // Leaves a handler that points into this library, as a careless option might.
        std::set_terminate(moduleTerminate);
        return 1;
    }
    return result ? int32_t(std::strtoll(result, nullptr, 0)) : 1;
}
