/* A module library for the SDK tests: the exports of the module ABI, answering
 * with what they received, and string helpers that allocate and release on the
 * module's side of the boundary. */
#include "sdk/tessellan_sdk.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static size_t append_text(char *out, size_t used, size_t size, const char *s)
{
    int n = snprintf(out + used, size - used, "%s|", s == NULL ? "-" : s);
    return n < 0 ? used : used + (size_t)n;
}

static size_t append_int(char *out, size_t used, size_t size, intptr_t value)
{
    int n = snprintf(out + used, size - used, "%ld|", (long)value);
    return n < 0 ? used : used + (size_t)n;
}

/* Every slot in declared order, "-" for a null string, each followed by '|'. */
void PaGetEmployee(const char **Result, TLinkSection Link)
{
    char out[2048];
    size_t used = 0;
    const size_t size = sizeof out;
    used = append_text(out, used, size, Link.EmployeeCode);
    used = append_text(out, used, size, Link.UserName);
    used = append_text(out, used, size, Link.Spare1);
    used = append_text(out, used, size, Link.CompanyCode);
    used = append_text(out, used, size, Link.CompanyName);
    used = append_int(out, used, size, Link.LanguageId);
    used = append_text(out, used, size, Link.Spare2);
    used = append_text(out, used, size, Link.Spare3);
    used = append_text(out, used, size, Link.CustomerFlag);
    used = append_text(out, used, size, Link.ProgramFolder);
    used = append_text(out, used, size, Link.DataFolder);
    used = append_text(out, used, size, Link.Spare4);
    used = append_text(out, used, size, Link.Spare5);
    used = append_text(out, used, size, Link.Spare6);
    used = append_int(out, used, size, Link.SessionId);
    used = append_int(out, used, size, Link.UserDetail);
    used = append_text(out, used, size, Link.CallContext);
    if (used >= size)
        used = size - 1;
    const char *text = tess_str_new(out, (int32_t)used);
    tess_str_assign(Result, text);
    tess_str_release(text);
}

/* The file number the caller put into CallContext. */
int32_t TbGetDoss(TLinkSection Link)
{
    return (int32_t)strtol(tess_str_text(Link.CallContext), NULL, 10);
}

int32_t ShowDllForm(TLinkSection Link)
{
    return (int32_t)Link.UserDetail;
}

TESS_MODULE_EXPORT const char *ProbeNewString(const char *bytes, int32_t length)
{
    return tess_str_new(bytes, length);
}

TESS_MODULE_EXPORT void ProbeReleaseString(const char *s)
{
    tess_str_release(s);
}

TESS_MODULE_EXPORT long ProbeLiveCount(void)
{
    return tess_str_live_count();
}
