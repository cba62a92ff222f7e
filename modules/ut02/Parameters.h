#pragma once

#include <QString>

namespace ut02 {

// A short date format the program can show: day, month and year, each once, in any
// order, between one separator ("/", "-", "." or a blank), at most 20 characters. Day is
// D or DD, month M, MM or MMM, year YY or YYYY.
bool validDateFormat(const QString &format);

// A currency symbol of 1 to 7 characters, without digits, blanks or the number's signs.
bool validCurrencySymbol(const QString &symbol);

} // namespace ut02
