/*
 * Turns two tab-separated resources built into the program into one list of options held for the
 * rest of the run. The first call that needs it loads the catalogue lines, then merges the
 * keywords in by code; lookups by group or by code scan that same list. A missing resource or a
 * malformed line throws, and as the list is then not initialised, the next call tries again.
 */
#include "Catalogue.h"

#include "platform/Error.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

namespace catalogue {

const QList<ModuleEntry> &modules()
{
    // Rows follow the box, not the tags: Time and Billing sits at index 3 with tag 4, the System
    // manager at index 4 with tag 3.
    static const QList<ModuleEntry> list = {
        {0, 0, "Glmenu", "Gl_PopupMenu", "General ledger", "gl"},
        {1, 1, "Armenu", "Ar_PopupMenu", "Accounts receivable", "ar"},
        {2, 2, "Apmenu", "Ap_PopupMenu", "Accounts payable", "ap"},
        {3, 4, "tb_menu", "tb_PopupMenu", "Time and Billing", "tb"},
        {4, 3, "Sysmenu", "Sys_PopupMenu", "System manager", "ut"},
        {5, 5, "pa_menu", "Pa_PopupMenu", "Payroll", "pa"},
    };
    return list;
}

namespace {

// The lines of a tab-separated file built into the program, blank lines and comments left out.
QStringList tsvLines(const QString &resource, const QString &missing)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::Error(missing);
    QStringList lines;
    for (QString line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.isEmpty() && !line.startsWith(u'#'))
            lines.append(line);
    }
    return lines;
}

void addKeywords(QList<OptionEntry> &list)
{
    for (const QString &line :
         tsvLines(QStringLiteral(":/launcher/keywords.tsv"),
                  QStringLiteral("The option keywords are missing from the program"))) {
        const QStringList f = line.split(u'\t');
        auto e = std::find_if(list.begin(), list.end(),
                              [&](const OptionEntry &o) { return o.code == f[0]; });
        // The size test comes before f[1] and f[2] are read. A code absent from the catalogue is
        // an error too, and a repeated code overwrites the earlier keywords.
        if (f.size() < 3 || e == list.end())
            throw platform::Error(QStringLiteral("Bad keywords line: %1").arg(line));
        e->keywordsEnglish = f[1];
        e->keywordsFrench = f[2];
    }
}

QList<OptionEntry> load()
{
    QList<OptionEntry> list;
    int lastModule = -1, lastGroup = -1, position = 0;
    for (const QString &line :
         tsvLines(QStringLiteral(":/launcher/catalogue.tsv"),
                  QStringLiteral("The option catalogue is missing from the program"))) {
        const QStringList f = line.split(u'\t');
        if (f.size() < 5)
            throw platform::Error(QStringLiteral("Bad catalogue line: %1").arg(line));
        OptionEntry e;
        e.module = f[0].toInt();
        e.group = f[1].toInt();
        // Counts within a run of equal module and group: 0/0, 0/0, 0/1 give 0, 1, 0. A group's
        // lines must stay together and in order, since rightBit() uses the position: module 1,
        // group 2, position 3 is 105 + 30 + 3 = 138.
        position = e.module == lastModule && e.group == lastGroup ? position + 1 : 0;
        lastModule = e.module;
        lastGroup = e.group;
        e.position = position;
        e.code = f[2];
        e.english = f[3];
        e.french = f[4];
        // Columns five to seven are optional; value() yields an empty string past the end, so f[5]
        // is read only when it exists.
        e.popupCode = f.value(5).isEmpty() ? e.code + u'p' : f[5];
        e.popupEnglish = f.value(6).isEmpty() ? e.english : f[6];
        e.popupFrench = f.value(7).isEmpty() ? e.french : f[7];
        list.append(e);
    }
    addKeywords(list);
    return list;
}

} // namespace

const QList<OptionEntry> &options()
{
    static const QList<OptionEntry> list = load();
    return list;
}

QList<OptionEntry> optionsOf(int moduleTag, int group)
{
    QList<OptionEntry> out;
    for (const OptionEntry &e : options())
        if (e.module == moduleTag && e.group == group)
            out.append(e);
    return out;
}

// The pointer leads into the static list, so it stays valid and must not be deleted; null means no
// option has exactly this code.
const OptionEntry *find(const QString &code)
{
    for (const OptionEntry &e : options())
        if (e.code == code)
            return &e;
    return nullptr;
}

} // namespace catalogue
