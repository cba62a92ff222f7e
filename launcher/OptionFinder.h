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
};

// Finds options by what the user types: words of the caption (any order, each a word's
// beginning) or the code, regardless of case and accents, best match first.
class OptionFinder final
{
public:
    explicit OptionFinder(QList<FinderEntry> entries = {});

    // The entries of the catalogue the user may run (`permitted`: the permitted-code list,
    // one code per line), captioned in `languageId`.
    static QList<FinderEntry> catalogueEntries(int languageId, const QStringList &permitted);

    void setEntries(QList<FinderEntry> entries);
    const QList<FinderEntry> &entries() const { return m_entries; }

    // Matching entries, best first; nothing for an empty or blank text.
    QList<FinderEntry> find(const QString &typed) const;

    // Lower case without accents or ligatures: "États" and "etats" fold alike.
    static QString fold(const QString &text);
    // The folded words of a text: runs of letters and digits.
    static QStringList words(const QString &text);

private:
    struct Indexed
    {
        QString code;
        QStringList words;
    };
    QList<FinderEntry> m_entries;
    QList<Indexed> m_index;
};

} // namespace launcher
