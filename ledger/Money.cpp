/*
 * Converts between whole cents and the doubles of money fields, and applies rates in integer
 * arithmetic, so a computed amount is rounded to the cent once.
 */
#include "Money.h"

#include <cmath>

namespace ledger {

Cents applyRate(Cents amount, qint64 numerator, qint64 denominator)
{
    // 128 bits: a large amount times a rate's numerator must not overflow before the division.
    const __int128 product = static_cast<__int128>(amount) * numerator;
    const __int128 quotient = product / denominator;
    const __int128 remainder = product % denominator;
    const __int128 twice = remainder < 0 ? -2 * remainder : 2 * remainder;
    // The product's sign gives the direction, since the quotient can be 0: -10 cents at 5/100
    // leaves remainder -50 and becomes -1.
    if (twice >= denominator)
        return static_cast<Cents>(quotient + (product < 0 ? -1 : 1));
    return static_cast<Cents>(quotient);
}

Cents centsFromStored(double value)
{
    return static_cast<Cents>(std::llround(value * 100.0));
}

double storedFromCents(Cents cents)
{
    return static_cast<double>(cents) / 100.0;
}

QString formatCents(Cents cents)
{
    const Cents whole = cents < 0 ? -cents : cents;
    return QStringLiteral("%1%2.%3")
        .arg(cents < 0 ? QStringLiteral("-") : QString())
        .arg(whole / 100)
        .arg(whole % 100, 2, 10, QLatin1Char('0'));
}

} // namespace ledger
