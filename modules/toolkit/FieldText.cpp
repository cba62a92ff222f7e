/*
 * Converts field values to the text a user sees and typed text back to values, following the
 * program's format settings. shownText and storedValue are the two directions: each chooses by the
 * field's declared type, and storedValue hands the text to readDate, readCents or readNumber.
 * Money is worked out in whole cents from the typed digits, so its rounding does not depend on how
 * a double holds the amount.
 */
#include "FieldText.h"

#include "engine/Table.h"
#include "platform/Localisation.h"

#include <QRegularExpression>

#include <QLocale>

#include <cmath>
#include <cstdlib>

namespace toolkit {

namespace {

const platform::FormatSettings &formats()
{
    return platform::Localisation::instance().programFormat();
}

// The number typed, with the program's separator written as a point.
QString pointForm(const QString &text)
{
    QString t = text.trimmed();
    const QChar sep = formats().decimalSeparator;
    // Replaced only when it occurs once and no point is present: with a comma as separator "1,5"
    // becomes "1.5", while "1,234.5" stays as typed and is refused by readNumber.
    if (sep != u'.' && t.count(sep) == 1 && !t.contains(u'.'))
        t.replace(sep, u'.');
    return t;
}

} // namespace

QString shownText(const platform::Field &field)
{
    if (field.isNull())
        return {};
    switch (field.def().type) {
    case platform::FieldType::Date:
        return platform::Localisation::instance().formatDate(field.asDate());
    case platform::FieldType::Money:
        return numberText(field.asFloat(), 2);
    case platform::FieldType::Float:
        return numberText(field.asFloat());
    default:
        return field.asString();
    }
}

QString numberText(double value, int decimals)
{
    // Negative `decimals` means up to 15 significant digits without trailing zeros, which hides
    // binary noise: 0.1 + 0.2 shows as 0.3.
    QString text =
        decimals < 0 ? QString::number(value, 'g', 15) : QString::number(value, 'f', decimals);
    return text.replace(u'.', formats().decimalSeparator);
}

// Accepts the ISO form whatever the format is, otherwise three numbers in the format's order. With
// day, month, year, "3.4.49" gives 3 April 2049 and "3.4.50" gives 3 April 1950. An impossible
// date such as 31 February comes back invalid.
QDate readDate(const QString &typed)
{
    const QString text = typed.trimmed();
    static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (iso.match(text).hasMatch())
        return QDate::fromString(text, Qt::ISODate);
    // Day, month and year in the order of the format, between any separators.
    QList<QChar> order;
    QList<int> widths;
    const QString format = formats().shortDateFormat.toUpper();
    // Each run of equal letters counts as one part, so "DD/MM/YYYY" yields D, M, Y; other
    // characters are skipped.
    for (int i = 0; i < format.size();) {
        const QChar c = format[i];
        int run = 1;
        while (i + run < format.size() && format[i + run] == c)
            ++run;
        if (c == u'D' || c == u'M' || c == u'Y') {
            order << c;
            widths << run;
        }
        i += run;
    }
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    static const QRegularExpression allowed(QStringLiteral("^[\\d\\s./-]+$"));
    if (order.size() != 3 || !allowed.match(text).hasMatch())
        return {};
    QList<QString> parts;
    for (auto it = digits.globalMatch(text); it.hasNext();)
        parts << it.next().captured();
    if (parts.size() != 3)
        return {};
    int day = 0, month = 0, year = 0;
    for (int i = 0; i < 3; ++i) {
        const int n = parts[i].toInt();
        if (order[i] == u'D')
            day = n;
        else if (order[i] == u'M')
            month = n;
        else if (parts[i].size() <= 2)
            year = n < 50 ? 2000 + n : 1900 + n; // a two-digit year, as the format writes it
        else
            year = n;
    }
    return QDate(year, month, day);
}

QString exampleDate()
{
    // The day, 31, cannot be taken for a month, so the example shows the order of the parts.
    return platform::Localisation::instance().formatDate(QDate(1980, 12, 31));
}

std::optional<double> readNumber(const QString &text)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString t = pointForm(text);
    if (!number.match(t).hasMatch())
        return std::nullopt; // "inf", "nan", "1e400" and thousands separators included
    // A very long row of digits passes the pattern yet can overflow to infinity, hence the check
    // below.
    const double value = t.toDouble();
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// Rounds half away from zero on the third decimal: "-2.675" gives 267 plus one, so -268. Going
// through a double could lose that cent, as 2.675 is held slightly below its value.
std::optional<qint64> readCents(const QString &text)
{
    if (!readNumber(text))
        return std::nullopt;
    QString t = pointForm(text);
    const bool negative = t.startsWith(u'-');
    if (negative || t.startsWith(u'+'))
        t.remove(0, 1);
    const qsizetype dot = t.indexOf(u'.');
    const QString whole = dot < 0 ? t : t.left(dot);
    QString fraction = dot < 0 ? QString() : t.mid(dot + 1);
    // Fifteen digits times 100 still fit in a qint64.
    if (whole.size() > 15)
        return std::nullopt;
    // Padding makes the three digits below exist for any input: "5" gives "000" and "5.2" gives
    // "200".
    fraction = (fraction + QStringLiteral("000")).left(3);
    qint64 cents = whole.toLongLong() * 100 + fraction.left(2).toLongLong();
    if (fraction[2] >= u'5')
        ++cents;
    return negative ? -cents : cents;
}

QVariant storedValue(const platform::FieldDef &def, const QString &text)
{
    if (text.isEmpty())
        return {};
    switch (def.type) {
    case platform::FieldType::Date:
        if (const QDate date = readDate(text); date.isValid())
            return date;
        break;
    case platform::FieldType::Money:
        if (const std::optional<qint64> cents = readCents(text))
            return double(*cents) / 100.0;
        break;
    case platform::FieldType::Float:
        if (const std::optional<double> n = readNumber(text))
            return *n;
        break;
    default:
        break;
    }
    // Text that could not be read as its type is returned as typed, which keeps it distinct from
    // the invalid QVariant of an empty entry.
    return text;
}

QChar refusedCharacter(const QString &text, bool memo)
{
    for (const QChar c : text) {
        // The line and paragraph separators are not in the control category, so they are tested by
        // name.
        const bool control = c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
                             c == QChar::ParagraphSeparator;
        if (control && !(memo && (c == u'\t' || c == u'\n' || c == u'\r')))
            return c;
    }
    return {};
}

QString centsText(qint64 cents)
{
    const QLocale locale;
    const qint64 whole = cents / 100;
    const qint64 part = std::abs(cents % 100);
    // Division truncates toward zero, so -50 cents has a whole part of 0 and would lose its sign;
    // -150 keeps it in the -1.
    QString sign = cents < 0 && whole == 0 ? QStringLiteral("-") : QString();
    return sign + locale.toString(qlonglong(whole)) + locale.decimalPoint() +
           QStringLiteral("%1").arg(part, 2, 10, QLatin1Char('0'));
}

} // namespace toolkit
