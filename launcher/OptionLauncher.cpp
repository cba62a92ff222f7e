/*
 * Reduces the code a caller passes in to a bare option code and maps that code to a library file
 * name. These are stateless string functions, meant to run in order: strip the suffixes, test the
 * right, check the characters, then build the name.
 */
#include "OptionLauncher.h"

namespace launcher {

StrippedCode stripSuffixes(const QString &code)
{
    // The order matters: "ut02Sp" loses "p", then "S", and gives "ut02", while "ut02pS" loses just
    // the "S" and keeps its "p".
    StrippedCode s{code, false};
    if (s.code.endsWith(u'p'))
        s.code.chop(1);
    if (s.code.endsWith(u'S')) {
        s.code.chop(1);
        s.fromDesktop = true;
    }
    return s;
}

bool isValidCode(const QString &code)
{
    if (code.isEmpty() || code.size() > 32)
        return false;
    for (const QChar c : code)
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    return true;
}

bool isPermitted(const QString &code, const QStringList &dllList)
{
    return dllList.contains(code, Qt::CaseSensitive);
}

QString optionLibraryName(const QString &code, QString *callContext)
{
    struct Shared
    {
        const char *code;
        const char *stem;
        const char *context;
    };
    static const Shared shared[] = {
        {"gl19", "gl19", "gl"},  {"gl18", "gl18", "gl"},   {"ap07", "gl19", "ap"},
        {"ap071", "gl18", "ap"}, {"ar09", "gl19", "ar"},   {"ar091", "gl18", "ar"},
        {"pa301", "gl19", "pa"}, {"pa3011", "gl18", "pa"},
    };
    // An exact match is needed: "ap071" gives "gl18.dll" with context "ap".
    for (const Shared &s : shared) {
        if (code == QLatin1String(s.code)) {
            if (callContext)
                *callContext = QString::fromLatin1(s.context);
            return QString::fromLatin1(s.stem) + QStringLiteral(".dll");
        }
    }
    return code + QStringLiteral(".dll");
}

} // namespace launcher
