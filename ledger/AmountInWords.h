#pragma once

#include "ledger/Money.h"

#include <QString>

// What a cheque writes out in letters: the units in words and the cents as a fraction of
// 100, "One hundred one and 00/100" or "Cent un et 00/100".
namespace ledger {

enum class WordsLanguage { English, French };

// Amounts up to 999,999,999.99; a negative amount reads as its opposite preceded by "minus"
// ("moins"). French follows the traditional spelling: "vingt et un", "quatre-vingts",
// "deux cents", "cent un", "quatre-vingt mille", "deux millions".
QString amountInWords(Cents cents, WordsLanguage language);

} // namespace ledger
