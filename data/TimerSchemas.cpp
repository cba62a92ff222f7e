/*
 * Declares the layouts of the four time-sheet and task tables, each with one unique index made by
 * primary(). The order of the names given to primary() is the order of the key, so rows that share
 * the leading field lie together. Fields are listed in stored order, so moving one changes the
 * layout that new files are made with.
 */
#include "TimerSchemas.h"

#include "Schemas.h"

namespace schemas {

using platform::FieldDef;
using platform::FieldType;
using platform::IndexDef;
using platform::TableSchema;

namespace {

// Builds an unnamed index over the given fields, in the order given. The two flags are the same
// for the tables here; only the field list differs.
IndexDef primary(std::initializer_list<const char *> names)
{
    IndexDef index{{}, {}, true, true};
    for (const char *name : names)
        index.fields << QString::fromLatin1(name);
    return index;
}

} // namespace

TableSchema tbtmph()
{
    // The employee alone is the key, so an employee has at most one header at a time.
    return {QStringLiteral("tbtmph.db"),
            {text("Tbtmph_employee", 10, true), of("Tbtmph_date_from", FieldType::Date),
             of("Tbtmph_date_to", FieldType::Date), of("Tbtmph_total_pay", FieldType::Money),
             of("Tbtmph_total_hrs", FieldType::Float)},
            {primary({"Tbtmph_employee"})}};
}

// Keyed by employee first: the detail cursor shows the rows of one header.
// The employee code is not required here, so that a blank code reaches the header's
// own check rather than failing on the detail row.
TableSchema tbtmpd()
{
    // The self-numbering Tbtmpd_incr completes the key, so one employee can have several rows for
    // the same task and date.
    return {QStringLiteral("tbtmpd.db"),
            {text("Tbtmpd_employee", 10), of("Tbtmpd_incr", FieldType::AutoInc),
             of("Tbtmpd_task", FieldType::Int32), of("Tbtmpd_date", FieldType::Date),
             text("Tbtmpd_client", 8), of("Tbtmpd_file", FieldType::Int32),
             of("Tbtmpd_hours", FieldType::Float), of("Tbtmpd_rate", FieldType::Money),
             of("Tbtmpd_total_pay", FieldType::Money), of("Tbtmpd_total_hrs", FieldType::Float),
             of("Tbtmpd_memo", FieldType::Memo, false, 240)},
            {primary({"Tbtmpd_employee", "Tbtmpd_incr"})}};
}

TableSchema tbtask()
{
    // The task number is the whole key; the month and year totals are stored in the task's own
    // row.
    return {QStringLiteral("tbtask.db"),
            {of("Tbtask_task", FieldType::Int32, true), text("Tbtask_desc", 40),
             of("Tbtask_type", FieldType::Int32), of("Tbtask_rate", FieldType::Money),
             of("Tbtask_rate_type", FieldType::Int32), of("Tbtask_hours_mtd", FieldType::Float),
             of("Tbtask_amount_mtd", FieldType::Money), of("Tbtask_cost_mtd", FieldType::Money),
             of("Tbtask_hours_ytd", FieldType::Float), of("Tbtask_amount_ytd", FieldType::Money),
             of("Tbtask_cost_ytd", FieldType::Money), of("Tbtask_last_entry", FieldType::Date)},
            {primary({"Tbtask_task"})}};
}

TableSchema tbdos()
{
    // The file number is unique within its client only: two clients may both have a file 1.
    return {QStringLiteral("tbdos.db"),
            {text("Tbdos_client", 10, true), of("Tbdos_doss", FieldType::Int32, true),
             text("Tbdos_description", 40)},
            {primary({"Tbdos_client", "Tbdos_doss"})}};
}

} // namespace schemas
