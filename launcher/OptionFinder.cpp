/*
 * Ranks menu options against typed text. Codes and captions are folded to plain lower-case letters
 * once, when the entries are set, and the query goes through the same folding, so accents and case
 * do not matter. A search scores each entry by code first and by caption words otherwise, then
 * sorts the matches best first.
 */
#include "OptionFinder.h"

#include "Catalogue.h"

#include "platform/Localisation.h"

#include <algorithm>
#include <tuple>

namespace launcher {

OptionFinder::OptionFinder(QList<FinderEntry> entries)
{
    setEntries(std::move(entries));
}

QList<FinderEntry> OptionFinder::catalogueEntries(int languageId, const QStringList &permitted)
{
    const bool french = languageId == platform::Localisation::French;
    QList<FinderEntry> out;
    for (const OptionEntry &e : catalogue::options())
        if (permitted.contains(e.code))
            out.append({e.code, french ? e.french : e.english, e.module});
    return out;
}

void OptionFinder::setEntries(QList<FinderEntry> entries)
{
    m_entries = std::move(entries);
    m_index.clear();
    // m_index runs parallel to m_entries: find uses one position for both, so they must be rebuilt
    // together.
    for (const FinderEntry &e : m_entries)
        m_index.append({fold(e.code), words(e.caption)});
}

QString OptionFinder::fold(const QString &text)
{
    QString out;
    out.reserve(text.size());
    // Form D splits an accented letter into the letter and a mark, and the mark is then dropped:
    // "é" becomes "e".
    for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // Ligatures do not decompose.
        switch (c.unicode()) {
        case 0x0152:
        case 0x0153:
            out += QLatin1String("oe");
            continue;
        case 0x00c6:
        case 0x00e6:
            out += QLatin1String("ae");
            continue;
        default:
            out += c.toCaseFolded();
        }
    }
    return out;
}

QStringList OptionFinder::words(const QString &text)
{
    QStringList out;
    QString word;
    // An accelerator's "&" is not part of a word.
    for (const QChar c : fold(QString(text).remove(u'&'))) {
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (!word.isEmpty()) {
            out.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        out.append(word);
    return out;
}

namespace {

// Higher is better, compared member by member.
using Score = std::tuple<int, int, int, int, int>;

enum Tier { NoMatch = 0, WithinWords = 1, WordStarts = 2, CodeStart = 3, ExactCode = 4 };

} // namespace

QList<FinderEntry> OptionFinder::find(const QString &typed) const
{
    const QStringList query = words(typed);
    // Without this an empty query would be a prefix of every code and match everything.
    if (query.isEmpty())
        return {};
    // Joined so that a code typed with a gap still matches: "ar 01" becomes "ar01".
    const QString compact = query.join(QString());

    struct Candidate
    {
        Score score;
        int index;
    };
    QList<Candidate> found;
    for (int i = 0; i < int(m_index.size()); ++i) {
        const Indexed &entry = m_index[i];
        Score score{NoMatch, 0, 0, 0, 0};
        if (entry.code == compact) {
            score = {ExactCode, 0, 0, 0, 0};
        } else if (entry.code.startsWith(compact)) {
            // "ar0" prefers ar01 to ar091: fewer characters left to type.
            score = {CodeStart, -int(entry.code.size()), 0, 0, 0};
        } else {
            // Each typed word needs a caption word of its own.
            QList<bool> used(entry.words.size(), false);
            int tier = WordStarts, exact = 0, inOrder = 1, last = -1, firstAt = -1;
            for (const QString &q : query) {
                int at = -1;
                for (int w = 0; w < int(entry.words.size()) && at < 0; ++w)
                    if (!used[w] && entry.words[w].startsWith(q))
                        at = w;
                // One or two letters occur inside too many words to be useful, so they match only
                // at a word's start. A single match inside a word lowers the tier of the whole
                // entry.
                if (at < 0 && q.size() >= 3) {
                    for (int w = 0; w < int(entry.words.size()) && at < 0; ++w)
                        if (!used[w] && entry.words[w].contains(q))
                            at = w;
                    if (at >= 0)
                        tier = WithinWords;
                }
                // Every typed word has to match, so one failure rejects the entry.
                if (at < 0) {
                    tier = NoMatch;
                    break;
                }
                used[at] = true;
                exact += entry.words[at] == q;
                // Stays 1 only while each match lies to the right of the one before.
                inOrder &= at > last;
                last = at;
                if (firstAt < 0)
                    firstAt = at;
            }
            if (tier != NoMatch)
                // A caption that begins with what was typed, then typed order, whole
                // words, and the shorter caption.
                score = {tier, firstAt == 0 ? 1 : 0, inOrder, exact, -int(entry.words.size())};
        }
        if (std::get<0>(score) != NoMatch)
            found.append({score, i});
    }
    // Stable: equal matches keep menu order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Candidate &a, const Candidate &b) { return a.score > b.score; });
    QList<FinderEntry> out;
    for (const Candidate &c : found)
        out.append(m_entries[c.index]);
    return out;
}

} // namespace launcher
