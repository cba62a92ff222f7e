/*
 * Turns a report definition into rows of text, a list of numeric columns and a line of totals, and
 * keeps such definitions in a table of the data folder. runReport() checks the definition, reads
 * each filter's value once into a Test, then goes through the table a single time, with an index
 * that begins with the sort field if there is one, else sorting in memory afterwards.
 * loadReports() and saveReport() must stay in step, as both know how columns, filters and totals
 * are packed into text fields. Definitions that cannot be used are refused by throwing
 * platform::Error with a translated text.
 */
#include "ReportWriter.h"

#include "toolkit/CompanyTables.h"
#include "toolkit/Entry.h"
#include "toolkit/FieldText.h"

#include "data/ReportSchemas.h"
#include "data/Schemas.h"
#include "engine/Table.h"
#include "platform/Error.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <variant>

namespace toolkit {

namespace {

// Must equal the context written in the QT_TRANSLATE_NOOP lines below, or the texts marked there
// would not be found when translated.
const char *const Context = "ReportWriter";

// Takes the English text with its markers still in place; callers apply arg() to the result, so
// that the text looked up is the one in the source.
QString tx(const QString &english)
{
    return toolkit::tr(Context, english);
}

// The tables each module's reports read, one line a table.
const struct
{
    const char *module;
    // A function rather than a schema, so that a schema is built when it is asked for and not when
    // the program starts.
    platform::TableSchema (*schema)();
    const char *caption;
} ReportTables[] = {
    {"gl", schemas::glm, QT_TRANSLATE_NOOP("ReportWriter", "Accounts")},
    {"ar", schemas::cli, QT_TRANSLATE_NOOP("ReportWriter", "Clients")},
    {"ap", schemas::sup, QT_TRANSLATE_NOOP("ReportWriter", "Suppliers")},
    {"pa", schemas::emp, QT_TRANSLATE_NOOP("ReportWriter", "Employees")},
};

const struct
{
    const char *module;
    const char *maintenance;
    const char *print;
} ReportOptions[] = {
    {"gl", "gl18", "gl19"},
    {"ar", "ar091", "ar09"},
    {"ap", "ap071", "ap07"},
    {"pa", "pa3011", "pa301"},
};

const struct
{
    FilterOp op;
    // Written into the stored filters and matched exactly when they are read back, so changing a
    // token would cut saved reports off from their filters. The order of the lines is the order
    // filterOperators() gives.
    const char *token;
    const char *text;
} Operators[] = {
    {FilterOp::Equal, "=", QT_TRANSLATE_NOOP("ReportWriter", "equals")},
    {FilterOp::NotEqual, "<>", QT_TRANSLATE_NOOP("ReportWriter", "differs from")},
    {FilterOp::Less, "<", QT_TRANSLATE_NOOP("ReportWriter", "less than")},
    {FilterOp::LessOrEqual, "<=", QT_TRANSLATE_NOOP("ReportWriter", "at most")},
    {FilterOp::Greater, ">", QT_TRANSLATE_NOOP("ReportWriter", "greater than")},
    {FilterOp::GreaterOrEqual, ">=", QT_TRANSLATE_NOOP("ReportWriter", "at least")},
    {FilterOp::StartsWith, "begins", QT_TRANSLATE_NOOP("ReportWriter", "begins with")},
    {FilterOp::Contains, "contains", QT_TRANSLATE_NOOP("ReportWriter", "contains")},
};

// Limits a report to the tables listed for its module: a definition naming another table is
// refused here, before anything is opened.
platform::TableSchema tableOf(const ReportDefinition &d)
{
    for (const platform::TableSchema &s : reportTables(d.module))
        if (s.fileName.compare(d.table, Qt::CaseInsensitive) == 0)
            return s;
    throw platform::Error(
        tx(QStringLiteral("The reports of this module cannot read the table %1.")).arg(d.table));
}

using platform::FieldType;

bool isWhole(FieldType type)
{
    return type == FieldType::Int16 || type == FieldType::Int32 || type == FieldType::AutoInc;
}

// Floating-point fields are included, so their totals are sums of values rounded to two decimals
// one by one: three rows of 0.333 add up to 0.99, not 1.00.
bool isTotalledInCents(FieldType type)
{
    return type == FieldType::Money || type == FieldType::Float;
}

// Rounding matters because most decimal amounts have no exact binary form: 0.29 times 100 comes
// out just under 29, and cutting it off would give 28.
qint64 centsOf(double value)
{
    return std::llround(value * 100.0);
}

// Takes the English and the French words whatever the session's language, so a filter typed in one
// language still reads in the other.
std::optional<bool> readLogical(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *yes : {"Yes", "Y", "Oui", "O", "1"})
        if (t.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
            return true;
    for (const char *no : {"No", "N", "Non", "0"})
        if (t.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
            return false;
    return std::nullopt;
}

// A filter with its value read once for its field's type.
struct Test
{
    ReportFilter filter;
    FieldType type = FieldType::Text;
    // The alternative held follows from the type and the operator: cents or a whole number as
    // qint64, a QString for texts and for the begins and contains operators, nothing at all when
    // `empty` is set. passes() fetches by the same rule, and std::get throws if the two ever
    // differ.
    std::variant<std::monostate, QString, qint64, double, QDate, bool> value;
    bool empty = false; // = or <> with nothing typed: whether the field is empty
};

// The readable heading with the field's real name after it: "Rptdef_title" gives "Title
// (Rptdef_title)".
QString fieldCaption(const QString &field)
{
    return QStringLiteral("%1 (%2)").arg(fieldHeading(field), field);
}

Test readFilter(const platform::TableSchema &schema, const ReportFilter &f)
{
    Test test{f, schemas::field(schema, f.field).type, {}, false};
    const bool textual = f.op == FilterOp::StartsWith || f.op == FilterOp::Contains;
    // An empty value with = or <> is a question about emptiness and suits any type of field; with
    // the other operators there is nothing to compare against.
    if (f.value.isEmpty()) {
        if (f.op != FilterOp::Equal && f.op != FilterOp::NotEqual)
            throw platform::Error(
                tx(QStringLiteral("The filter on %1 needs a value.")).arg(fieldCaption(f.field)));
        test.empty = true;
        return test;
    }
    // Begins and contains work on the text shown for the field, even for a date or an amount, so
    // the value is kept as typed and not read for the type.
    if (textual) {
        test.value = f.value;
        return test;
    }
    // Does not return: it throws. The lines after each call can therefore use the value without
    // testing it again.
    auto refuse = [&](const QString &what) {
        throw platform::Error(tx(QStringLiteral("The filter on %1: %2 is not %3."))
                                  .arg(fieldCaption(f.field), f.value, what));
    };
    switch (test.type) {
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::AutoInc: {
        bool ok = false;
        const qint64 n = f.value.trimmed().toLongLong(&ok);
        if (!ok)
            refuse(tx(QStringLiteral("a whole number")));
        test.value = n;
        break;
    }
    case FieldType::Money: {
        // Kept as whole cents, which passes() compares with the field's value rounded the same
        // way, so equality does not hang on binary fractions.
        const std::optional<qint64> cents = readCents(f.value);
        if (!cents)
            refuse(tx(QStringLiteral("an amount")));
        test.value = *cents;
        break;
    }
    case FieldType::Float: {
        const std::optional<double> n = readNumber(f.value);
        if (!n)
            refuse(tx(QStringLiteral("a number")));
        test.value = *n;
        break;
    }
    case FieldType::Date: {
        const QDate date = readDate(f.value);
        if (!date.isValid())
            refuse(tx(QStringLiteral("a date such as %1")).arg(exampleDate()));
        test.value = date;
        break;
    }
    case FieldType::Logical: {
        const std::optional<bool> b = readLogical(f.value);
        // Yes and No have no order here, so the operators for less and greater are refused as well
        // as unreadable words.
        if (!b || (f.op != FilterOp::Equal && f.op != FilterOp::NotEqual))
            refuse(tx(QStringLiteral("Yes or No with = or <>")));
        test.value = *b;
        break;
    }
    case FieldType::Text:
    case FieldType::Memo:
        test.value = f.value;
        break;
    // Other types get this far only with a typed value and a comparing operator; emptiness, begins
    // and contains have returned above.
    default:
        throw platform::Error(
            tx(QStringLiteral("%1 holds no values a filter can compare.")).arg(f.field));
    }
    return test;
}

// Needs just == and < of its type and derives the other comparisons from them. Begins and contains
// end in the default, since passes() deals with them before calling this.
template <typename T> bool compared(FilterOp op, const T &a, const T &b)
{
    switch (op) {
    case FilterOp::Equal:
        return a == b;
    case FilterOp::NotEqual:
        return !(a == b);
    case FilterOp::Less:
        return a < b;
    case FilterOp::LessOrEqual:
        return !(b < a);
    case FilterOp::Greater:
        return b < a;
    case FilterOp::GreaterOrEqual:
        return !(a < b);
    default:
        return false;
    }
}

// Letters without their accents, in lower case, as the pick lists compare them: a filter on
// "montreal" keeps the city written with its accent.
QString folded(const QString &text)
{
    QString out;
    // Form D splits an accented letter into the letter and a separate mark, and the mark is then
    // dropped: "Montréal" becomes "montreal".
    for (const QChar c : text.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            out += c.toCaseFolded();
    return out;
}

// Texts that differ by accents or case alone, such as "cote" and "Côté", come together; the plain
// comparison then settles which goes first, so they do not count as equal.
int textOrder(const QString &a, const QString &b)
{
    const int order = folded(a).compare(folded(b));
    return order != 0 ? order : a.compare(b);
}

bool passes(const Test &test, const platform::Field &field)
{
    const FilterOp op = test.filter.op;
    // A null field and a field holding an empty text both count as empty.
    if (test.empty) {
        const bool isEmpty = field.isNull() || field.asString().isEmpty();
        return op == FilterOp::Equal ? isEmpty : !isEmpty;
    }
    // An empty field meets no comparison except "differs from": a filter "<> 5" keeps the records
    // where nothing was entered, while "< 5" leaves them out.
    if (field.isNull())
        return op == FilterOp::NotEqual;
    if (op == FilterOp::StartsWith || op == FilterOp::Contains) {
        // Both sides are folded, and the field's side is the text the report itself shows, so the
        // user can filter on what is seen in the column.
        const QString shown = folded(listText(field));
        const QString typed = folded(std::get<QString>(test.value));
        return op == FilterOp::StartsWith ? shown.startsWith(typed) : shown.contains(typed);
    }
    switch (test.type) {
    case FieldType::Int16:
    case FieldType::Int32:
    case FieldType::AutoInc:
        return compared(op, qint64(field.asInteger()), std::get<qint64>(test.value));
    case FieldType::Money:
        return compared(op, centsOf(field.asFloat()), std::get<qint64>(test.value));
    case FieldType::Float:
        return compared(op, field.asFloat(), std::get<double>(test.value));
    case FieldType::Date:
        return compared(op, field.asDate(), std::get<QDate>(test.value));
    case FieldType::Logical:
        return compared(op, field.asBoolean(), std::get<bool>(test.value));
    default:
        // The texts are compared first and the sign of the result is then tested against 0: "Abel"
        // against "baker" gives a negative number, so Less holds. Case and accents do not count,
        // for equality either.
        return compared(op, folded(field.asString()).compare(folded(std::get<QString>(test.value))),
                        0);
    }
}

// The fields of an index that begins with `field`, for the cursor to run in its order.
QStringList indexBeginningWith(const platform::TableSchema &schema, const QString &field)
{
    // The first such index in the schema's order wins. All its fields are returned, not just the
    // first, because together they name the index to the cursor; the later ones order the records
    // that share a sort value.
    for (const platform::IndexDef &index : schema.indexes)
        if (!index.fields.isEmpty() &&
            index.fields.first().compare(field, Qt::CaseInsensitive) == 0)
            return index.fields;
    return {};
}

QString joined(const QStringList &names)
{
    return names.join(u';');
}

QStringList split(const QString &text)
{
    // Skipping empty parts makes an empty stored text an empty list instead of a list with one
    // empty name.
    return text.split(u';', Qt::SkipEmptyParts);
}

// The folder, the fields and the read-only mode are all set before open().
void openReports(platform::Table &t, const QString &dataFolder, bool readOnly)
{
    t.setDatabaseName(dataFolder);
    schemas::declare(t, schemas::rptdef());
    t.setReadOnly(readOnly);
    t.open();
}

} // namespace

// A module that is not in the list gets no tables, and tableOf() then refuses its reports.
QList<platform::TableSchema> reportTables(const QString &module)
{
    QList<platform::TableSchema> out;
    for (const auto &t : ReportTables)
        if (module == QLatin1String(t.module))
            out << t.schema();
    return out;
}

// Falls back on the file name, so a table missing from the list still has something to show.
QString reportTableCaption(const QString &module, const QString &fileName)
{
    for (const auto &t : ReportTables)
        if (module == QLatin1String(t.module) &&
            t.schema().fileName.compare(fileName, Qt::CaseInsensitive) == 0)
            return tx(QString::fromLatin1(t.caption));
    return fileName;
}

QString reportPrintOption(const QString &module)
{
    for (const auto &o : ReportOptions)
        if (module == QLatin1String(o.module))
            return QString::fromLatin1(o.print);
    return {};
}

QString reportMaintenanceOption(const QString &module)
{
    for (const auto &o : ReportOptions)
        if (module == QLatin1String(o.module))
            return QString::fromLatin1(o.maintenance);
    return {};
}

QList<FilterOp> filterOperators()
{
    QList<FilterOp> out;
    for (const auto &o : Operators)
        out << o.op;
    return out;
}

QString filterOpToken(FilterOp op)
{
    for (const auto &o : Operators)
        if (o.op == op)
            return QString::fromLatin1(o.token);
    return {};
}

// Nothing for an unknown token, which lets loadReports() tell it from a real operator.
std::optional<FilterOp> filterOpFromToken(const QString &token)
{
    for (const auto &o : Operators)
        if (token == QLatin1String(o.token))
            return o.op;
    return std::nullopt;
}

QString filterOpText(FilterOp op)
{
    for (const auto &o : Operators)
        if (o.op == op)
            return tx(QString::fromLatin1(o.text));
    return {};
}

QString fieldHeading(const QString &field)
{
    // Drops the part up to the first underscore, the prefix of the table's fields, and turns the
    // others into spaces: "Rptdef_title" gives "Title". A name without an underscore is used
    // whole.
    QString text = field.section(u'_', 1);
    if (text.isEmpty())
        text = field;
    text.replace(u'_', u' ');
    text = text.simplified();
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

QString columnHeading(const ReportDefinition &d, int column)
{
    // value() gives an empty text past the end of the list, so the headings may be fewer than the
    // columns, or absent, and the field's own heading fills in.
    const QString typed = d.headings.value(column).trimmed();
    return typed.isEmpty() ? fieldHeading(d.columns.value(column)) : typed;
}

// Stops at the first thing wrong and throws. It runs before a report is saved and again before it
// is run, so both can rely on known fields and readable filters.
void checkReport(const ReportDefinition &d)
{
    if (d.code.trimmed().isEmpty())
        throw platform::Error(tx(QStringLiteral("A report needs a code.")));
    const platform::TableSchema schema = tableOf(d);
    if (d.columns.isEmpty())
        throw platform::Error(tx(QStringLiteral("A report needs at least one column.")));
    // Returns the field's definition, found without regard to case, or throws; the callers that
    // want just the check ignore the result.
    auto check = [&](const QString &name) {
        for (const platform::FieldDef &f : schema.fields)
            if (f.name.compare(name, Qt::CaseInsensitive) == 0)
                return f;
        throw platform::Error(
            tx(QStringLiteral("The table %1 has no field %2.")).arg(schema.fileName, name));
    };
    for (const QString &c : d.columns)
        check(c);
    for (const ReportFilter &f : d.filters) {
        check(f.field);
        // Called for its refusals alone; the Test it returns is dropped, and runReport() reads the
        // filters again for its own use.
        readFilter(schema, f);
    }
    if (!d.sortField.isEmpty())
        check(d.sortField);
    for (const QString &t : d.totals) {
        const platform::FieldDef f = check(t);
        // Totals are gathered column by column, so a total needs its field among the columns shown
        // as well as a numeric type.
        if (!isNumber(f.type) || !d.columns.contains(t, Qt::CaseInsensitive))
            throw platform::Error(
                tx(QStringLiteral("Only a column of numbers has a total: %1 has none."))
                    .arg(fieldCaption(t)));
    }
}

ReportOutput runReport(const QString &companyFolder, const ReportDefinition &d)
{
    checkReport(d);
    const platform::TableSchema schema = tableOf(d);
    QList<Test> tests;
    for (const ReportFilter &f : d.filters)
        tests << readFilter(schema, f);

    // Only the fields the report reads, once each.
    QStringList names;
    auto need = [&names](const QString &name) {
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive))
            names << name;
    };
    for (const QString &c : d.columns)
        need(c);
    // Fields used for filtering or sorting are read even if no column shows them.
    for (const ReportFilter &f : d.filters)
        need(f.field);
    need(d.sortField);
    const QStringList index =
        d.sortField.isEmpty() ? QStringList() : indexBeginningWith(schema, d.sortField);
    // The index's further fields are added as well, as the cursor is to run on the whole index and
    // not just on the sort field.
    for (const QString &f : index)
        need(f);

    platform::Table t;
    t.setDatabaseName(companyFolder);
    schemas::declare(t, schema, names);
    t.setReadOnly(true);
    if (!index.isEmpty())
        t.setIndexFieldNames(index.join(u';'));
    t.open();

    ReportOutput out;
    // Also true when no sort field is given: the rows then stay in the order the cursor brings
    // them and nothing is sorted below.
    out.sortedByIndex = d.sortField.isEmpty() || !index.isEmpty();
    QList<platform::Field *> columns;
    for (const QString &c : d.columns) {
        // Taken once after the table is open and used for all the records: the pointers stay the
        // same while the values behind them follow the cursor.
        columns << &t.fieldByName(c);
        out.headings << columnHeading(d, int(columns.size() - 1));
        if (isNumber(columns.last()->def().type))
            out.numeric << int(columns.size() - 1);
    }
    QList<platform::Field *> filtered;
    for (const Test &test : tests)
        filtered << &t.fieldByName(test.filter.field);
    // A column without a total holds no value, which is not the same as a total of zero: a
    // totalled column starts at 0 and shows it even if no row is kept.
    out.totals = QList<std::optional<qint64>>(columns.size());
    for (int c = 0; c < columns.size(); ++c)
        if (d.totals.contains(columns[c]->name(), Qt::CaseInsensitive))
            out.totals[c] = 0;

    platform::Field *sortField = d.sortField.isEmpty() ? nullptr : &t.fieldByName(d.sortField);
    QList<QVariant> sortKeys; // only when sorting in memory
    for (t.first(); !t.eof(); t.next()) {
        bool keep = true;
        // A record must pass all the filters; testing stops at the first one it fails.
        for (int i = 0; i < tests.size() && keep; ++i)
            keep = passes(tests[i], *filtered[i]);
        if (!keep)
            continue;
        if (!out.sortedByIndex) {
            // Tested before a row is added, so a report of exactly the limit still runs and one
            // more row ends it. A report in index order, or with no sort field, has no such limit.
            if (out.rows.size() >= InMemorySortLimit)
                throw platform::Error(
                    tx(QStringLiteral("The report has more than %1 rows to sort by %2, which no "
                                      "index of the table orders: narrow it with a filter or "
                                      "sort it by another field."))
                        .arg(InMemorySortLimit)
                        .arg(fieldCaption(d.sortField)));
            // Added just before its row, so that key and row share the same position; the sort
            // below depends on it. The typed value is kept because the text shown would put 10
            // before 9.
            sortKeys << (sortField->isNull() ? QVariant() : sortField->value());
        }
        QStringList row;
        row.reserve(columns.size());
        for (int c = 0; c < columns.size(); ++c) {
            const platform::Field &f = *columns[c];
            row << listText(f);
            // Empty fields add nothing. The running total is a whole number either way, in cents
            // or in units, so adding many rows brings no binary rounding error.
            if (out.totals[c] && !f.isNull())
                *out.totals[c] +=
                    isTotalledInCents(f.def().type) ? centsOf(f.asFloat()) : qint64(f.asInteger());
        }
        out.rows << row;
    }

    if (!out.sortedByIndex) {
        const FieldType type = sortField->def().type;
        // Positions are sorted rather than the rows themselves, which keeps the keys lined up with
        // them: keys 30, 10, 20 give the order 1, 2, 0, and the rows are then copied in that
        // order.
        QList<int> order(out.rows.size());
        std::iota(order.begin(), order.end(), 0);
        auto less = [&](int a, int b) {
            const QVariant &x = sortKeys[a];
            const QVariant &y = sortKeys[b];
            // When both are empty the answer is false, so they count as equal, as the sort
            // requires.
            if (x.isNull() || y.isNull())
                return x.isNull() && !y.isNull(); // empty values first
            // Tested ahead of the other numbers so that whole values are compared exactly and not
            // by way of a double.
            if (isWhole(type))
                return x.toLongLong() < y.toLongLong();
            if (isNumber(type))
                return x.toDouble() < y.toDouble();
            if (type == FieldType::Date)
                return x.toDate() < y.toDate();
            if (type == FieldType::Logical)
                return x.toBool() < y.toBool();
            return textOrder(x.toString(), y.toString()) < 0;
        };
        // Stable, so rows with the same sort value keep the order in which the cursor read them.
        std::stable_sort(order.begin(), order.end(), less);
        QList<QStringList> sorted;
        sorted.reserve(order.size());
        for (int i : order)
            sorted << out.rows[i];
        out.rows = std::move(sorted);
    }
    // Turns the finished list round, whichever way it was ordered. Empty values, first when
    // ascending, come last, and rows with equal sort values are reversed too.
    if (d.descending)
        std::reverse(out.rows.begin(), out.rows.end());

    if (!d.totals.isEmpty()) {
        // One empty cell a column, so the line matches the rows. Without totals it stays an empty
        // list.
        out.totalsLine = QStringList(columns.size());
        bool labelled = false;
        for (int c = 0; c < columns.size(); ++c) {
            if (out.totals[c]) {
                out.totalsLine[c] =
                    isTotalledInCents(columns[c]->def().type)
                        ? centsText(*out.totals[c])
                        : QString::number(*out.totals[c]); // as the cells show whole numbers
            } else if (!labelled) {
                out.totalsLine[c] = tx(QStringLiteral("Total"));
                labelled = true;
            }
        }
    }
    return out;
}

QList<ReportDefinition> loadReports(const QString &dataFolder, const QString &module)
{
    QList<ReportDefinition> out;
    // The table is made by the first save, so its absence just means there are no reports yet.
    if (!platform::Table::exists(dataFolder, schemas::rptdef().fileName))
        return out;
    platform::Table t;
    openReports(t, dataFolder, true);
    for (t.first(); !t.eof(); t.next()) {
        if (t.fieldByName(QStringLiteral("Rptdef_module")).asString() != module)
            continue;
        ReportDefinition d;
        d.module = module;
        d.code = t.fieldByName(QStringLiteral("Rptdef_code")).asString();
        d.title = t.fieldByName(QStringLiteral("Rptdef_title")).asString();
        d.table = t.fieldByName(QStringLiteral("Rptdef_table")).asString();
        // "field" or "field=heading", one a column.
        for (const QString &column :
             split(t.fieldByName(QStringLiteral("Rptdef_columns")).asString())) {
            // Splits at the first equals sign alone, so a heading may hold one itself: "Field=A=B"
            // gives the heading "A=B".
            d.columns << column.section(u'=', 0, 0);
            d.headings << column.section(u'=', 1);
        }
        // A report whose headings are all the default ones gets an empty list back, not a list of
        // empty texts.
        if (std::all_of(d.headings.begin(), d.headings.end(),
                        [](const QString &h) { return h.isEmpty(); }))
            d.headings.clear();
        for (const QString &line :
             t.fieldByName(QStringLiteral("Rptdef_filters")).asString().split(u'\n')) {
            const QStringList parts = line.split(u'\t');
            // Field, operator and value, parted by tabs. An empty filter text splits into one
            // empty line, which is passed over here.
            if (parts.size() != 3)
                continue;
            if (const std::optional<FilterOp> op = filterOpFromToken(parts[1]))
                d.filters << ReportFilter{parts[0], *op, parts[2]};
        }
        d.sortField = t.fieldByName(QStringLiteral("Rptdef_sort")).asString();
        d.descending = t.fieldByName(QStringLiteral("Rptdef_descending")).asBoolean();
        d.totals = split(t.fieldByName(QStringLiteral("Rptdef_totals")).asString());
        out << d;
    }
    return out;
}

// An empty `previousCode` means a new report; the same code means a change in place; a different
// one means the report is renamed. The code is compared as it is given, so it should be in the
// stored form, trimmed and in capitals.
void saveReport(const QString &dataFolder, const ReportDefinition &d, const QString &previousCode)
{
    checkReport(d);
    for (const QString &heading : d.headings)
        if (heading.contains(u';') || refusedCharacter(heading, false) != QChar())
            throw platform::Error(
                tx(QStringLiteral("A column heading cannot hold a semicolon or a line break.")));
    for (const ReportFilter &f : d.filters)
        if (f.value.contains(u'\t') || f.value.contains(u'\n'))
            throw platform::Error(
                tx(QStringLiteral("A filter's value cannot hold tabs or line breaks.")));
    const QString code = d.code.trimmed().toUpper();
    if (!platform::Table::exists(dataFolder, schemas::rptdef().fileName)) {
        try {
            platform::Table::createTable(dataFolder, schemas::rptdef());
        } catch (const platform::Error &) {
            // Another workstation's first save may have made it meanwhile.
            if (!platform::Table::exists(dataFolder, schemas::rptdef().fileName))
                throw;
        }
    }
    platform::Table t;
    openReports(t, dataFolder, false);
    const bool renamed = !previousCode.isEmpty() && previousCode != code;
    if (renamed || previousCode.isEmpty()) {
        // Looked for before the record to change is, since findKey() moves the cursor and edit()
        // must act on the record of the previous code.
        if (t.findKey({d.module, code}))
            throw platform::Error(
                tx(QStringLiteral("A report with the code %1 exists already.")).arg(code));
    }
    // If the report was removed in the meantime it is added again, so the user's work is not lost.
    if (!previousCode.isEmpty() && t.findKey({d.module, previousCode})) {
        t.edit();
    } else {
        t.append();
        // Set for a new record alone; one found by its key already has this module.
        t.fieldByName(QStringLiteral("Rptdef_module")).setValue(d.module);
    }
    QStringList filters;
    for (const ReportFilter &f : d.filters)
        filters << QStringList{f.field, filterOpToken(f.op), f.value}.join(u'\t');
    t.fieldByName(QStringLiteral("Rptdef_code")).setValue(code);
    t.fieldByName(QStringLiteral("Rptdef_title")).setValue(d.title);
    // The schema's own spelling is stored, not the definition's, which may differ in case.
    t.fieldByName(QStringLiteral("Rptdef_table")).setValue(tableOf(d).fileName);
    QStringList columns;
    for (int c = 0; c < d.columns.size(); ++c) {
        const QString heading = d.headings.value(c).trimmed();
        columns << (heading.isEmpty() ? d.columns[c] : d.columns[c] + u'=' + heading);
    }
    t.fieldByName(QStringLiteral("Rptdef_columns")).setValue(joined(columns));
    t.fieldByName(QStringLiteral("Rptdef_filters")).setValue(filters.join(u'\n'));
    t.fieldByName(QStringLiteral("Rptdef_sort")).setValue(d.sortField);
    t.fieldByName(QStringLiteral("Rptdef_descending")).setValue(d.descending);
    t.fieldByName(QStringLiteral("Rptdef_totals")).setValue(joined(d.totals));
    t.post();
}

void removeReport(const QString &dataFolder, const QString &module, const QString &code)
{
    // A missing table or an unknown code is not an error: there is nothing to remove. The code is
    // looked up as given, without the trimming and capitals saveReport() applies.
    if (!platform::Table::exists(dataFolder, schemas::rptdef().fileName))
        return;
    platform::Table t;
    openReports(t, dataFolder, false);
    if (t.findKey({module, code}))
        t.deleteRecord();
}

} // namespace toolkit
