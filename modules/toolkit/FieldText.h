#pragma once

#include "engine/TableSchema.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace platform {
class Field;
}

// How the maintenance windows show a stored value and read back what a user typed: dates in
// the program's short date format, decimals with its decimal separator, money to the cent.
namespace toolkit {

QString shownText(const platform::Field &field);

// A date typed in the program's short date format, or as yyyy-mm-dd; invalid when none.
QDate readDate(const QString &text);
// The program's short date format filled in with an example, for messages.
QString exampleDate();

// A number typed with the program's decimal separator (a point is taken too); nothing when
// the text is not a finite number. Thousands separators are not numbers.
std::optional<double> readNumber(const QString &text);
// An amount rounded half away from zero to the cent on the digits as typed (so 1.005 is
// 1.01, which the nearest double is not); nothing when not a finite number.
std::optional<qint64> readCents(const QString &text);
// An amount in cents as the lists show it: the locale's digit grouping and decimal separator,
// worked out on the integer (never through a double).
QString centsText(qint64 cents);
// A number as the window shows it: `decimals` places, or the shortest when negative.
QString numberText(double value, int decimals = -1);

// What the engine is handed for a field's typed text: a date or a number when the text
// reads as one, otherwise the text itself (the engine then names what is wrong).
QVariant storedValue(const platform::FieldDef &def, const QString &text);

// The first character a one-line text may not hold (a control character; a memo allows tabs
// and line breaks), or a null QChar.
QChar refusedCharacter(const QString &text, bool memo);

} // namespace toolkit
