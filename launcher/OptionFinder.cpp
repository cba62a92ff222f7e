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
            out.append(
                {e.code, french ? e.french : e.english, e.module, e.group,
                 QStringList{french ? e.english : e.french, e.keywordsEnglish, e.keywordsFrench}
                     .join(u' ')});
    return out;
}

void OptionFinder::setEntries(QList<FinderEntry> entries)
{
    m_entries = std::move(entries);
    m_index.clear();
    for (const FinderEntry &e : m_entries)
        m_index.append({fold(e.code), words(e.caption), words(e.otherWords)});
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

QString OptionFinder::stem(const QString &word)
{
    if (word.size() > 4 && word.endsWith(QLatin1String("ies")))
        return word.chopped(3) + u'y';
    if (word.size() > 4 && word.endsWith(QLatin1String("aux")))
        return word.chopped(3) + QLatin1String("al");
    if (word.size() > 3 && (word.endsWith(u's') || word.endsWith(u'x')) &&
        !word.endsWith(QLatin1String("ss")))
        return word.chopped(1);
    return word;
}

namespace {

// How well one typed word matches one word of an option; higher is better.
enum WordMatch { NoWord = 0, Slip = 1, Within = 2, Start = 3, Whole = 4 };

// Edits (insertion, deletion, change, two neighbours swapped) between two short words.
int editsBetween(const QString &a, const QString &b)
{
    const int n = int(a.size()), m = int(b.size());
    QList<QList<int>> d(n + 1, QList<int>(m + 1, 0));
    for (int i = 0; i <= n; ++i)
        d[i][0] = i;
    for (int j = 0; j <= m; ++j)
        d[0][j] = j;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[n][m];
}

// The letters of `typed` in order within `word`, with at most two left out.
bool inOrderWithin(const QString &typed, const QString &word)
{
    if (typed.isEmpty() || word.isEmpty() || typed[0] != word[0] || word.size() - typed.size() > 2)
        return false;
    int at = 0;
    for (const QChar c : word)
        if (at < typed.size() && typed[at] == c)
            ++at;
    return at == typed.size();
}

WordMatch matchWord(const QString &typed, const QString &word)
{
    if (word == typed || OptionFinder::stem(word) == OptionFinder::stem(typed))
        return Whole;
    if (word.startsWith(typed))
        return Start;
    if (typed.size() >= 3 && word.contains(typed))
        return Within;
    // A slip of the fingers in a word long enough to tell: one edit, two from eight letters,
    // in the whole word or in as much of it as was typed.
    if (typed.size() >= 5) {
        const int allowed = typed.size() >= 8 ? 2 : 1;
        if (inOrderWithin(typed, word) ||
            editsBetween(OptionFinder::stem(typed), OptionFinder::stem(word)) <= allowed ||
            (word.size() > typed.size() && editsBetween(typed, word.left(typed.size())) <= allowed))
            return Slip;
    }
    return NoWord;
}

// Higher is better, compared member by member.
using Score = std::tuple<int, int, int, int, int, int, int>;

enum Tier { NoMatch = 0, ExactCode = 10, CodeStart = 9 };

} // namespace

QList<FinderEntry> OptionFinder::find(const QString &typed) const
{
    const QStringList query = words(typed);
    if (query.isEmpty()) {
        QList<FinderEntry> out;
        for (const QString &code : m_recent)
            for (const FinderEntry &e : m_entries)
                if (e.code == code)
                    out.append(e);
        return out;
    }
    const QString compact = query.join(QString());

    struct Candidate
    {
        Score score;
        int index;
    };
    QList<Candidate> found;
    for (int i = 0; i < int(m_index.size()); ++i) {
        const Indexed &entry = m_index[i];
        Score score{NoMatch, 0, 0, 0, 0, 0, 0};
        if (entry.code == compact) {
            score = {ExactCode, 0, 0, 0, 0, 0, 0};
        } else if (entry.code.startsWith(compact)) {
            // "ar0" prefers ar01 to ar091: fewer characters left to type.
            score = {CodeStart, -int(entry.code.size()), 0, 0, 0, 0, 0};
        } else {
            // Each typed word needs a word of its own, the best one left, the shown caption's
            // before the others when they match as well.
            const int shownCount = int(entry.shown.size());
            QList<bool> used(shownCount + entry.other.size(), false);
            int weakest = Whole, total = 0, inShown = 0, inOrder = 1, last = -1, firstAt = -1;
            for (const QString &q : query) {
                int at = -1, best = NoWord;
                for (int w = 0; w < int(used.size()); ++w) {
                    if (used[w])
                        continue;
                    const QString &word =
                        w < shownCount ? entry.shown[w] : entry.other[w - shownCount];
                    const int m = matchWord(q, word);
                    if (m > best) {
                        best = m;
                        at = w;
                    }
                }
                if (best == NoWord) {
                    weakest = NoWord;
                    break;
                }
                used[at] = true;
                weakest = std::min(weakest, best);
                total += best;
                if (at < shownCount) {
                    ++inShown;
                    inOrder &= at > last;
                    last = at;
                }
                if (firstAt < 0)
                    firstAt = at;
            }
            if (weakest != NoWord) {
                // Words of the caption the user reads first; then a plain noun asks for its
                // maintenance option ("clients": the clients' file rather than their labels);
                // then a caption that begins with what was typed, typed order, closer words,
                // and the shorter caption.
                const int maintenance = query.size() == 1 && m_entries[i].group == 0 ? 1 : 0;
                score = {weakest, inShown, maintenance, firstAt == 0 ? 1 : 0,
                         inOrder, total,   -shownCount};
            }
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
