/*
 * Test doubles of the time clock's four lookup libraries. One source, built once per
 * library with LOOKUP_EMPLOYEE, LOOKUP_CLIENT, LOOKUP_FILE or LOOKUP_TASK defined, so that
 * each library holds its own export and nothing else. Each call appends the record it
 * received to a log and answers what the environment says:
 *   TESS_LOOKUP_LOG       file to append one line per call to
 *   TESS_LOOKUP_EMPLOYEE  code PaGetEmployee returns (unset: nothing chosen)
 *   TESS_LOOKUP_CLIENT    code ArGetClient returns
 *   TESS_LOOKUP_FILE      number TbGetDoss returns (unset: 0)
 *   TESS_LOOKUP_TASK      code TbGetTask1 returns
 */
#include "sdk/tessellan_sdk.h"

#include <stdio.h>
#include <stdlib.h>

static const char *env(const char *name)
{
    const char *v = getenv(name);
    return v && *v ? v : NULL;
}

static void text(FILE *f, const char *name, const char *slot)
{
    fprintf(f, "\t%s=%s", name, slot ? slot : "<null>");
}

/* `result` is the caller's variable as it came in; null for the file lookup. */
static void record(const char *exportName, const char **result, TLinkSection l)
{
    const char *log = env("TESS_LOOKUP_LOG");
    FILE *f;
    if (!log)
        return;
    f = fopen(log, "a");
    if (!f)
        return;
    fprintf(f, "export=%s", exportName);
    if (result)
        text(f, "Result", *result);
    text(f, "EmployeeCode", l.EmployeeCode);
    text(f, "UserName", l.UserName);
    text(f, "Spare1", l.Spare1);
    text(f, "CompanyCode", l.CompanyCode);
    text(f, "CompanyName", l.CompanyName);
    fprintf(f, "\tLanguageId=%ld", (long)l.LanguageId);
    text(f, "CustomerFlag", l.CustomerFlag);
    text(f, "ProgramFolder", l.ProgramFolder);
    text(f, "DataFolder", l.DataFolder);
    fprintf(f, "\tSessionId=%ld\tUserDetail=%ld", (long)l.SessionId, (long)l.UserDetail);
    text(f, "CallContext", l.CallContext);
    fputc('\n', f);
    fclose(f);
}

#if defined(LOOKUP_FILE)

int32_t TbGetDoss(TLinkSection Link)
{
    const char *number = env("TESS_LOOKUP_FILE");
    record(TESS_EXPORT_GET_FILE, NULL, Link);
    return number ? (int32_t)strtol(number, NULL, 10) : 0;
}

#else

static void answer(const char *exportName, const char *variable, const char **Result,
                   TLinkSection Link)
{
    const char *code = env(variable);
    record(exportName, Result, Link);
    if (code) {
        tess_str_release(*Result);
        /* The new string's one reference goes to the caller. */
        *Result = tess_str_from_cstr(code);
    }
}

#if defined(LOOKUP_EMPLOYEE)
void PaGetEmployee(const char **Result, TLinkSection Link)
{
    answer(TESS_EXPORT_GET_EMPLOYEE, "TESS_LOOKUP_EMPLOYEE", Result, Link);
}
#elif defined(LOOKUP_CLIENT)
void ArGetClient(const char **Result, TLinkSection Link)
{
    answer(TESS_EXPORT_GET_CLIENT, "TESS_LOOKUP_CLIENT", Result, Link);
}
#elif defined(LOOKUP_TASK)
void TbGetTask1(const char **Result, TLinkSection Link)
{
    answer(TESS_EXPORT_GET_TASK, "TESS_LOOKUP_TASK", Result, Link);
}
#else
#error "define the lookup to build"
#endif

#endif
