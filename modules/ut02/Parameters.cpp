/*
 * Checks typed settings before they are stored: a date format is split at its separator and its
 * parts counted, a currency symbol is tested character by character.
 */
#include "Parameters.h"

#include <QSet>
#include <QStringList>

namespace ut02 {

bool validDateFormat(const QString &format)
{
    if (format.size() > 20)
        return false;
    QChar separator;
    // Whatever is not a capital D, M or Y counts as the separator, so lower case letters fail.
    // "DDMMYY" has none and fails too.
    for (QChar c : format)
        if (!QStringLiteral("DMY").contains(c)) {
            if (!separator.isNull() && c != separator)
                return false;
            separator = c;
        }
    if (separator.isNull() || !QStringLiteral("/-. ").contains(separator))
        return false;
    const QStringList parts = format.split(separator);
    if (parts.size() != 3)
        return false;
    static const QSet<QString> day{QStringLiteral("D"), QStringLiteral("DD")};
    static const QSet<QString> month{QStringLiteral("M"), QStringLiteral("MM"),
                                     QStringLiteral("MMM")};
    static const QSet<QString> year{QStringLiteral("YY"), QStringLiteral("YYYY")};
    // Three parts are not enough: "DD/DD/YY" counts two days and no month, and "DD//YY" has an
    // empty part that counts as nothing.
    int days = 0, months = 0, years = 0;
    for (const QString &p : parts) {
        days += day.contains(p);
        months += month.contains(p);
        years += year.contains(p);
    }
    return days == 1 && months == 1 && years == 1;
}

bool validCurrencySymbol(const QString &symbol)
{
    if (symbol.isEmpty() || symbol.size() > 7)
        return false;
    for (QChar c : symbol)
        if (c.isDigit() || c.isSpace() || QStringLiteral("+-().,").contains(c))
            return false;
    return true;
}

} // namespace ut02
