#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace launcher {

// One option the finder may offer: its code, the caption the user reads and its module.
struct FinderEntry
{
    QString code;
    QString caption;
    int module = 0; // the menus' Tag
    int group = 0;  // 0 Edit (the maintenance options), 1 Transactions, 2 Reports, 3 Procedures
    // Found by these words too: the caption in the other language and the option's keywords.
    QString otherWords;
};

// Finds options by what the user types: words of either caption or of the option's keywords
// (any order, each a word's beginning, singular or plural, with a typing slip forgiven) or
// the code, regardless of case and accents, best match first.
class OptionFinder final
{
public:
    explicit OptionFinder(QList<FinderEntry> entries = {});

    // The entries of the catalogue the user may run (`permitted`: the permitted-code list,
    // one code per line), captioned in `languageId`.
    static QList<FinderEntry> catalogueEntries(int languageId, const QStringList &permitted);

    void setEntries(QList<FinderEntry> entries);
    const QList<FinderEntry> &entries() const { return m_entries; }
    // Codes of the options last run, the latest first: what an empty text lists.
    void setRecent(QStringList codes) { m_recent = std::move(codes); }

    // Matching entries, best first; for an empty or blank text the recent ones.
    QList<FinderEntry> find(const QString &typed) const;

    // Lower case without accents or ligatures: "États" and "etats" fold alike.
    static QString fold(const QString &text);
    // The folded words of a text: runs of letters and digits.
    static QStringList words(const QString &text);
    // A folded word without its plural ending: "companies" and "company" stem alike.
    static QString stem(const QString &word);

private:
    struct Indexed
    {
        QString code;
        QStringList shown; // words of the caption shown
        QStringList other; // words of the other caption and of the keywords
    };
    QList<FinderEntry> m_entries;
    QList<Indexed> m_index;
    QStringList m_recent;
};

} // namespace launcher
