#pragma once

#include <QString>
#include <QtGlobal>

// Amounts are whole cents in every computation; the engine's money fields only ever receive
// a value already rounded to the cent.
namespace ledger {

using Cents = qint64;

// amount * numerator / denominator, rounded half away from zero: a tax or a discount at a
// rate of numerator/denominator (7.5% is 75/1000). denominator must be positive.
Cents applyRate(Cents amount, qint64 numerator, qint64 denominator);

// A value read from a money field, to the cent (half away from zero).
Cents centsFromStored(double value);
// What a money field is written with: exactly the double nearest the cents.
double storedFromCents(Cents cents);

// "-1234.05": the amount in units with two decimals and a dot, as logs and messages show it.
QString formatCents(Cents cents);

} // namespace ledger
