/*
 * Spells the whole units of an amount and adds the cents as two digits over 100. amountInWords
 * takes off the sign and passes the units to the English or French speller, which splits them into
 * millions, thousands and a rest below 1000. The helpers under these expect a number above zero,
 * so empty groups are skipped and a total of zero is answered first. In French the `final` flag
 * travels down to decide on a plural s.
 */
#include "AmountInWords.h"

#include <QStringList>

namespace ledger {

namespace {

const char *const englishOnes[] = {"zero",    "one",     "two",       "three",    "four",
                                   "five",    "six",     "seven",     "eight",    "nine",
                                   "ten",     "eleven",  "twelve",    "thirteen", "fourteen",
                                   "fifteen", "sixteen", "seventeen", "eighteen", "nineteen"};
// The two empty places let the tens digit serve as the index; numbers below 20 come from the other
// table.
const char *const englishTens[] = {"",      "",      "twenty",  "thirty", "forty",
                                   "fifty", "sixty", "seventy", "eighty", "ninety"};

// 0 < n < 1000
QString englishHundreds(int n)
{
    QStringList parts;
    // 342 gives "three hundred", leaves 42 and ends as "three hundred forty-two".
    if (n >= 100) {
        parts << QString::fromLatin1(englishOnes[n / 100]) + QStringLiteral(" hundred");
        n %= 100;
    }
    if (n >= 20) {
        QString tens = QString::fromLatin1(englishTens[n / 10]);
        if (n % 10)
            tens += u'-' + QString::fromLatin1(englishOnes[n % 10]);
        parts << tens;
    } else if (n > 0) {
        parts << QString::fromLatin1(englishOnes[n]);
    }
    return parts.join(u' ');
}

QString englishUnits(qint64 n)
{
    if (n == 0)
        return QStringLiteral("zero");
    QStringList parts;
    // 1,234,567 splits into 1, 234 and 567. No group stands above the millions, so units must stay
    // below 1,000,000,000.
    const int millions = int(n / 1000000);
    const int thousands = int(n / 1000 % 1000);
    const int rest = int(n % 1000);
    if (millions)
        parts << englishHundreds(millions) + QStringLiteral(" million");
    if (thousands)
        parts << englishHundreds(thousands) + QStringLiteral(" thousand");
    if (rest)
        parts << englishHundreds(rest);
    return parts.join(u' ');
}

const char *const frenchOnes[] = {"z\xC3\xA9ro", "un",    "deux",     "trois",    "quatre",
                                  "cinq",        "six",   "sept",     "huit",     "neuf",
                                  "dix",         "onze",  "douze",    "treize",   "quatorze",
                                  "quinze",      "seize", "dix-sept", "dix-huit", "dix-neuf"};
// Seven repeats the word for six and nine that for eight, because French counts 70 and 90 on from
// 60 and 80.
const char *const frenchTens[] = {
    "",          "",         "vingt",    "trente",       "quarante",
    "cinquante", "soixante", "soixante", "quatre-vingt", "quatre-vingt"};

QString fr(const char *utf8)
{
    // The accented letter in the table is two UTF-8 bytes, which a Latin-1 conversion would turn
    // into two characters.
    return QString::fromUtf8(utf8);
}

// 0 < n < 100; `final` when nothing follows that would keep "quatre-vingt" without its s.
QString frenchTensAndOnes(int n, bool final)
{
    if (n < 20)
        return fr(frenchOnes[n]);
    const int t = n / 10;
    // For 75, t is 7 and u becomes 15: "soixante-quinze".
    int u = n % 10;
    if (t == 7 || t == 9)
        u += 10; // soixante-dix, quatre-vingt-onze
    QString words = fr(frenchTens[t]);
    // 70 and 90 never get here, as their u is at least 10.
    if (u == 0)
        return t == 8 && final ? words + u's' : words;
    // 21 and 71 take "et" ("soixante et onze"); 81 and 91 take a hyphen ("quatre-vingt-un").
    if ((u == 1 || u == 11) && t < 8)
        return words + QStringLiteral(" et ") + fr(frenchOnes[u]);
    return words + u'-' + fr(frenchOnes[u]);
}

// 0 < n < 1000; `final` as above: "deux cents", but "deux cent mille".
QString frenchHundreds(int n, bool final)
{
    const int h = n / 100;
    const int rest = n % 100;
    QString words;
    if (h > 0) {
        // 100 is "cent" without "un". 200 takes an s when final, while 201 is "deux cent un".
        words = h == 1 ? QStringLiteral("cent") : fr(frenchOnes[h]) + QStringLiteral(" cent");
        if (rest == 0)
            return h > 1 && final ? words + u's' : words;
        words += u' ';
    }
    return words + frenchTensAndOnes(rest, final);
}

QString frenchUnits(qint64 n)
{
    if (n == 0)
        return fr(frenchOnes[0]);
    QStringList parts;
    const int millions = int(n / 1000000);
    const int thousands = int(n / 1000 % 1000);
    const int rest = int(n % 1000);
    // "million" is a noun: what counts it keeps its plural; "mille" is not and never varies.
    if (millions)
        parts << frenchHundreds(millions, true) +
                     (millions == 1 ? QStringLiteral(" million") : QStringLiteral(" millions"));
    // One thousand is "mille" alone, so 1001 reads "mille un".
    if (thousands)
        parts << (thousands == 1 ? QStringLiteral("mille")
                                 : frenchHundreds(thousands, false) + QStringLiteral(" mille"));
    if (rest)
        parts << frenchHundreds(rest, true);
    return parts.join(u' ');
}

} // namespace

QString amountInWords(Cents cents, WordsLanguage language)
{
    const bool french = language == WordsLanguage::French;
    const bool negative = cents < 0;
    // Without the sign, division and remainder both stay positive: -150 gives 1 and 50, "Minus one
    // and 50/100".
    const Cents whole = negative ? -cents : cents;
    QString words = french ? frenchUnits(whole / 100) : englishUnits(whole / 100);
    if (negative)
        words = (french ? QStringLiteral("moins ") : QStringLiteral("minus ")) + words;
    // Zero is spelled out too, so there is a first letter. It is raised after the minus word has
    // gone in front.
    words[0] = words[0].toUpper();
    return words + (french ? QStringLiteral(" et ") : QStringLiteral(" and ")) +
           QStringLiteral("%1/100").arg(int(whole % 100), 2, 10, QLatin1Char('0'));
}

} // namespace ledger
