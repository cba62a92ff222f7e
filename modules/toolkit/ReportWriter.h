#pragma once

#include "engine/TableSchema.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The report writer every module's pair of report options shares: a stored definition picks
// columns of one of the module's tables, filters its rows, sorts them and totals numbers.
// Display-free: the maintenance and print windows (gl18, gl19) sit on top of it.
namespace toolkit {

// The tables a module's reports may read, in the order the maintenance offers them; empty
// for a module without reports.
QList<platform::TableSchema> reportTables(const QString &module);
// What a report table holds, in the session's language ("Clients"); the file name for another.
QString reportTableCaption(const QString &module, const QString &fileName);
// The code of the module's print option (gl19, ar09, ap07, pa301), empty for another module.
QString reportPrintOption(const QString &module);
QString reportMaintenanceOption(const QString &module);

enum class FilterOp {
    Equal,
    NotEqual,
    Less,
    LessOrEqual,
    Greater,
    GreaterOrEqual,
    StartsWith,
    Contains
};

// The operators in the order a window lists them, with their stored token ("=", "contains").
QList<FilterOp> filterOperators();
QString filterOpToken(FilterOp op);
std::optional<FilterOp> filterOpFromToken(const QString &token);
// What a window shows for the operator, in the session's language.
QString filterOpText(FilterOp op);

// Keeps the rows whose field compares with the typed value: numbers and dates by value, money
// to the cent, texts without regard to case or accents, logicals as Yes/No in either language. An
// empty value with = or <> asks whether the field is empty.
struct ReportFilter
{
    QString field;
    FilterOp op = FilterOp::Equal;
    QString value;
    bool operator==(const ReportFilter &) const = default;
};

struct ReportDefinition
{
    QString module; // "gl", "ar", "ap", "pa"
    QString code;
    QString title;
    QString table; // the file name of one of reportTables(module)
    QStringList columns;
    QList<ReportFilter> filters;
    QString sortField; // empty: the primary index's order
    bool descending = false;
    QStringList totals; // numeric columns summed under the rows
    // Per column the heading typed, an empty one for the field's own (fieldHeading); empty
    // when no column has one.
    QStringList headings = {};
    bool operator==(const ReportDefinition &) const = default;
};

// More rows than this are not sorted in memory by a field no index orders.
constexpr int InMemorySortLimit = 100000;

struct ReportOutput
{
    QStringList headings;
    QList<QStringList> rows; // the totals line not included
    QList<int> numeric;      // columns of numbers
    // Per column: the sum in cents (money and decimals, each value rounded to the cent) or in
    // units (whole numbers); unset for a column not totalled.
    QList<std::optional<qint64>> totals;
    QStringList totalsLine; // empty when nothing is totalled
    bool sortedByIndex = true;
};

// A column heading made from a field name: "Cli_credit_limit" -> "Credit limit".
QString fieldHeading(const QString &field);
// The heading of a report's column: the one typed, else the field's.
QString columnHeading(const ReportDefinition &definition, int column);

// Checks the definition against its module's table (fields exist, filter values read as
// their field's type, totals are numeric shown columns); throws platform::Error naming what
// is wrong.
void checkReport(const ReportDefinition &definition);

// Reads the report's rows from the company folder (Windows form) through the engine.
ReportOutput runReport(const QString &companyFolder, const ReportDefinition &definition);

// The stored definitions of a module in the data folder (Windows form), by code; none while
// the folder has no report table yet.
QList<ReportDefinition> loadReports(const QString &dataFolder, const QString &module);
// Writes the definition (checked first), in place of `previousCode` when it is given; the
// report table is made at the first save in a data folder made before it existed.
void saveReport(const QString &dataFolder, const ReportDefinition &definition,
                const QString &previousCode = {});
void removeReport(const QString &dataFolder, const QString &module, const QString &code);

} // namespace toolkit
