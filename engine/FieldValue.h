#pragma once

#include "TableSchema.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QVariant>

// How field values look inside the engine and how they are stored. A field's value form is
// QString (text, memo), int (integers), bool (logical), QDate, double (money, float) or
// QByteArray (bytes, blob); an invalid QVariant is null.

namespace platform::Internal {

// The first `size` characters (code points, not bytes or UTF-16 units) of text.
QString cutToCharacters(const QString &text, int size);

// What Field::setValue stores: converted to the field's value form, text cut to size,
// bytes padded or cut to size, integers range-checked. An empty text or blob is null, as
// the old engine kept it.
QVariant toFieldValue(const FieldDef &def, const QVariant &value, const QString &displayPath);

QString valueAsString(const QVariant &value);
qint32 valueAsInteger(const QVariant &value);
double valueAsFloat(const QVariant &value);
bool valueAsBoolean(const QVariant &value);
QDate valueAsDate(const QVariant &value);
QByteArray valueAsBytes(const QVariant &value);

// How both backends store a date: yyyy-MM-dd, the 10 characters written to `out`. False,
// and nothing written, for a year outside 1 to 9999.
bool writeStoredDate(const QDate &date, char *out);
// The text narrowed to `out` when all of it is ASCII (codes and most names are), which is
// its own UTF-8: text.size() bytes written. False otherwise.
bool writeAscii(QStringView text, char *out);

} // namespace platform::Internal
