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

} // namespace platform::Internal
