#pragma once

#include <QList>
#include <QString>

// The options of the six modules, read from the catalogue resource: the one place that
// knows an option's code, captions, group and right bit (and, from the keywords resource,
// the other words the finder knows it by).
struct OptionEntry
{
    int module = 0;   // the menus' Tag: 0 gl, 1 ar, 2 ap, 3 sys, 4 tb, 5 pa
    int group = 0;    // 0 Edit, 1 Transactions, 2 Reports, 3 Procedures
    int position = 0; // place within the group, from 0
    QString code;
    QString english;
    QString french;
    QString popupCode;    // code + "p"
    QString popupEnglish; // where the popup copy's caption differs, else as above
    QString popupFrench;
    // Other words the option is found by (keywords.tsv), in each language.
    QString keywordsEnglish;
    QString keywordsFrench;

    int rightBit() const { return module * 105 + group * 15 + position; }
};

struct ModuleEntry
{
    int boxIndex; // place in the module box
    int tag;      // module number
    const char *menuName;
    const char *popupName;
    const char *english;
    const char *prefix;
};

namespace catalogue {

// In module-box order.
const QList<ModuleEntry> &modules();

// Every option, in menu order within each module (modules by tag).
const QList<OptionEntry> &options();
QList<OptionEntry> optionsOf(int moduleTag, int group);
const OptionEntry *find(const QString &code);

} // namespace catalogue
